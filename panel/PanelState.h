// ZQPanel's process-wide state: the open set and its commands in memory, the models in use, the code
// snapshots, the per-panel-model constants and the command sizes.
#pragma once

#include "db/Connection.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zq::panel {

inline const QString kMainCaption = QStringLiteral("ZQ多媒体控制面板设置");

// One PanelButtonAction row. ButtonID -1 holds the set's start-up commands; PressOrder 0 is the first
// command area of a key (128 bytes), 1 the second (64 bytes).
struct PanelAction {
    qint64 ID = -1; // key of the stored row; -1 = added in memory, not stored yet
    int PSetID = 0;
    int ButtonID = 0;
    int PressOrder = 0;
    int ListIndex = 0;
    int CommandID = 0;
    // Parameters; no value where a command kind sets none (the built-in PC functions, and Para3/Para4 of
    // every command the editor adds).
    std::optional<int> Para1, Para2, Para3, Para4;
    bool Updated = false;
    // What the parameter pages and the image take for a missing value.
    int para1() const { return Para1.value_or(0); }
    int para2() const { return Para2.value_or(0); }
    std::optional<int> HostID, HostCommandID; // read with the rest, never written here
    bool operator==(const PanelAction&) const = default;
};

// rsPanelAction: the open set's commands in memory, in the order read (areas interleaved). The editor
// narrows its view to one key and area; the save clears and restores that view.
class PanelActionTable {
public:
    struct View {
        int ButtonID = 0;
        int PressOrder = 0;
        bool operator==(const View&) const = default;
    };

    std::vector<PanelAction>& rows() { return rows_; }
    const std::vector<PanelAction>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    void clear() { rows_.clear(); view_.reset(); }

    const std::optional<View>& view() const { return view_; }
    void setView(std::optional<View> v) { view_ = v; }

    // Row positions of one key and area, ascending ListIndex.
    std::vector<int> indicesOf(int buttonId, int pressOrder) const;
    // Copies of those rows, ascending ListIndex.
    std::vector<PanelAction> commandsOf(int buttonId, int pressOrder) const;
    // Replaces the rows of one key and area by the given list: rows keep their ID when they carry one,
    // ListIndex is renumbered from 0 in the given order, PSetID/ButtonID/PressOrder are set.
    void replaceCommands(int psetId, int buttonId, int pressOrder, const std::vector<PanelAction>& list);
    // Bytes the commands of one key and area take in the panel memory.
    int areaBytes(int buttonId, int pressOrder) const;

private:
    std::vector<PanelAction> rows_;
    std::optional<View> view_;
};

// One IrCode row (rsIrCode, ascending ID).
struct IrCodeRow {
    int ID = 0;
    QString Machine, Function;
    QByteArray Code;
};

// One RsCode row (rsRsCode, ascending ID); CommandNo is fld命令号 (built-in PC functions: negative).
struct RsCodeRow {
    int ID = 0;
    int Baud = 0, Databit = 8, Parity = 0, FlowControl = 0;
    QString Machine, Function;
    QByteArray Code;
    int CommandNo = 0;
};

// Per-panel-model constants, indexed by intPanelType 0..2 (row 0 is a copy of row 2).
struct PanelTypeRow {
    int MaxButton = 0;
    int MaxKey = 0;
    int RsCodeBase = 0;
    int SecondAreaBase = 0;
    int StartupBase = 0;
    int BlockCount = 0;
    bool operator==(const PanelTypeRow&) const = default;
};
using PanelTypeTableT = std::array<PanelTypeRow, 3>;
PanelTypeTableT makePanelTypeTable();
// The row of a panel model; models outside 0..2 use the row of model 1.
const PanelTypeRow& panelTypeRow(int panelType);

// Bytes one command of the kind takes in a command area (command byte and parameters).
int CommandLength(int kind);
// Capacity of an area: 128 / 64 for keys; start-up commands 256 (panel model 1), 512 (2), 128 (0).
int areaCapacity(int panelType, int buttonId, int pressOrder);
// What the start-up commands may take in the editor: their capacity, within the bytes the panel receives
// from its start-up stream on, less the two-byte marks of the keys that have second-area commands.
int startupCapacity(int panelType, const PanelActionTable& actions);

// Module state (one instance per process).
extern int lngControllerType; // controller model 1, 2 or 4
extern int intPanelType;      // panel model 0, 1 or 2
extern int lngCurrentPSetId;  // -1 = no set open
extern int intDeviceGroup;    // device group chosen on the panel picture, 0 = none
extern bool blnSending;       // true while a download runs
extern PanelActionTable rsPanelAction;
extern std::vector<IrCodeRow> rsIrCode;
extern std::vector<RsCodeRow> rsRsCode;
extern PanelTypeTableT PanelTypeTable;

// Snapshots of the code tables, ascending ID. Throw DbError.
std::vector<IrCodeRow> loadIrCodes(db::Connection& cn);
std::vector<RsCodeRow> loadRsCodes(db::Connection& cn);

// Start-up readings of the registry: PanelType (default 1; a stored 0 is rewritten "1"), Version with
// the given default.
int readPanelTypeSetting();
int readControllerTypeSetting(int fallback);

} // namespace zq::panel
