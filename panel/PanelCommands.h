// The wall panel's command catalogue per controller model, the editing of a key's command lists, the
// parameter encodings of each command kind and the host command picker lists.
#pragma once

#include "PanelState.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace zq::db {
class Connection;
}

namespace zq::panel {

// A list entry: its text and its item value (ItemData).
struct CatalogItem {
    QString text;
    int value = 0;
    bool operator==(const CatalogItem&) const = default;
};
using OptionList = std::vector<CatalogItem>;

// A built-in PC function of the RS-232 code library (RsCode rows of fld状态 2).
struct PcFunction {
    int number = 0; // fld命令号, negative
    QString name;   // Function
};
// Those rows, fld命令号 descending (-1 first). Throws DbError.
std::vector<PcFunction> readPcFunctions(db::Connection& cn);

// lstCommandName and the option lists of the parameter pages, as LoadCommandCatalog leaves them.
struct CommandCatalog {
    OptionList commands;         // lstCommandName; value = CommandID, 0 = separator
    QStringList rsChannels;      // comRsChannel, by position (output = position + 1)
    QStringList irChannels;      // comIrChannel, by position
    OptionList powerSelect;      // comPowerSelect
    OptionList projectSet;       // comProjectSet
    OptionList sndChangeType;    // cboSndChangeType
    OptionList sndChannel;       // cboSndChannel
    OptionList baud;             // cboRS波特率
    OptionList parity;           // cboRs奇偶校验
    bool showIrCodeType = false; // cboHz and lblUseSpecialIr

    // First catalogue entry of the kind; nullptr when the catalogue has none.
    const CatalogItem* entryOf(int commandId) const;
};

inline const QString kSeparatorText = QStringLiteral("--------------------");

// Rebuilds the catalogue for a controller model (1, 2, 4) in place. Lists a model does not touch keep
// their previous content (the volume lists outside model 4; everything model-specific for other models).
void LoadCommandCatalog(CommandCatalog& catalog, int controllerModel,
                        const std::vector<PcFunction>& pcFunctions);

// Para1 and Para2 of a newly added command; nullopt = not set (the built-in PC functions).
std::pair<std::optional<int>, std::optional<int>> defaultParams(int commandId);

// Parameter page of a command kind: 0 video, 1 send RS-232 code, 2 audio, 3 switch, 4 power and screen,
// 5 delayed power-off, 6 LED, 7 infrared, 8 RS-232 device, 9 delay, 10 button release, 11 empty,
// 12 digital volume, 13 VGA.
int pageOfCommand(int commandId);
inline constexpr int kEmptyPage = 11;
inline constexpr int kPageCount = 14;

// Result of adding a command to a list.
struct AddResult {
    bool added = false;
    int rowIndex = -1;     // position of the new row in the table
    int listPosition = -1; // its position in the shown list
};

// A key's shown command list over rsPanelAction: one ButtonID, one PressOrder, a capacity in bytes.
class CommandListEditor {
public:
    CommandListEditor(PanelActionTable& table) : table_(table) {}

    // Shows one list: the view of the table is narrowed to it; bytes are counted again.
    void show(int buttonId, int pressOrder, int capacity);
    int buttonId() const { return buttonId_; }
    int pressOrder() const { return pressOrder_; }
    int capacity() const { return capacity_; }
    void setCapacity(int bytes) { capacity_ = bytes; }
    int bytesUsed() const { return bytesUsed_; }

    // Table row positions of the shown list, ascending ListIndex.
    std::vector<int> rows() const { return table_.indicesOf(buttonId_, pressOrder_); }

    // Adds a command after list position `selected` (-1: first). Refused when the list would overfill.
    AddResult add(int psetId, int commandId, int selected);
    // Removes the command at list position `position`; the rest is numbered again from 0.
    bool remove(int position);

private:
    PanelActionTable& table_;
    int buttonId_ = 0;
    int pressOrder_ = 0;
    int capacity_ = 0;
    int bytesUsed_ = 0;
};

// Encodings of the parameter pages (Para values kept within 0..255).
namespace params {
// Delay in milliseconds from Para1 (high byte) and Para2 (low byte), and back; above 65535 clamps.
int delayOf(int para1, int para2);
std::pair<int, int> splitDelay(int milliseconds);
// Switch command: index 0..5 in bits 0-3, bit 4 = on.
int switchWith(int para1, int index);
int switchOn(int para1, bool on);
// RS-232 device output list position for Para1 (-1: none) with `outputs` outputs listed; and Para1 for a
// chosen position (bits 6-7 cleared, bits 2-5 kept).
int rsOutputPosition(int para1, int outputs);
int rsOutputWith(int para1, int position);
// Infrared: channel in bits 0-2, bit 3 special code.
int irChannelWith(int para1, int channel);
int irSpecialWith(int para1, bool special);
// LED: key code in bits 0-5, status in bits 6-7 (0 off, 1 on, 2 blink).
int ledWith(int keyCode, int para1);
int ledStatusWith(int para1, int status);
// Digital volume: 14 = mute, else channel value + kind (0 up, 1 down).
inline constexpr int kVolumeMute = 14;
int volumeCode(int channelValue, int kind);
// Delayed power-off time in 10 s units, 0..255.
int clampByte(int value);
} // namespace params

// Commands of the host command picker for a controller model (value 0 = heading or empty line).
OptionList hostPickerCommands(int controllerModel);

} // namespace zq::panel
