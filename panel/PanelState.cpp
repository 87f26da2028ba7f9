/*
 * Holds the process-wide panel state and answers questions of size and capacity about it. Commands
 * sit in one flat table; each query filters it by key and area, and an edit replaces a whole area
 * at once. Byte counts come from the command kinds, limits from the per-model constants. The
 * loaders copy the code tables out of the database, and two readers fetch the stored models from
 * the registry settings.
 */
#include "PanelState.h"

#include "Helpers.h"
#include "Settings.h"

#include <algorithm>

namespace zq::panel {

int lngControllerType = 1;
int intPanelType = 1;
int lngCurrentPSetId = -1;
int intDeviceGroup = 0;
bool blnSending = false;
PanelActionTable rsPanelAction;
std::vector<IrCodeRow> rsIrCode;
std::vector<RsCodeRow> rsRsCode;
PanelTypeTableT PanelTypeTable = makePanelTypeTable();

// The stable sort keeps rows with equal ListIndex in table order. The positions go stale as soon
// as rows are added or erased, for instance by replaceCommands.
std::vector<int> PanelActionTable::indicesOf(int buttonId, int pressOrder) const {
    std::vector<int> out;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[i].ButtonID == buttonId && rows_[i].PressOrder == pressOrder) out.push_back(i);
    std::stable_sort(out.begin(), out.end(),
                     [this](int a, int b) { return rows_[a].ListIndex < rows_[b].ListIndex; });
    return out;
}

std::vector<PanelAction> PanelActionTable::commandsOf(int buttonId, int pressOrder) const {
    std::vector<PanelAction> out;
    for (int i : indicesOf(buttonId, pressOrder)) out.push_back(rows_[i]);
    return out;
}

// The old rows of the area are erased and the new ones appended at the end of the table, so an
// empty list clears the area. commandsOf hands out copies, so its result can be edited and passed
// back in.
void PanelActionTable::replaceCommands(int psetId, int buttonId, int pressOrder,
                                       const std::vector<PanelAction>& list) {
    std::erase_if(rows_, [&](const PanelAction& a) { return a.ButtonID == buttonId && a.PressOrder == pressOrder; });
    int index = 0;
    for (PanelAction a : list) {
        a.PSetID = psetId;
        a.ButtonID = buttonId;
        a.PressOrder = pressOrder;
        a.ListIndex = index++;
        rows_.push_back(a);
    }
}

int PanelActionTable::areaBytes(int buttonId, int pressOrder) const {
    int n = 0;
    for (const PanelAction& a : rows_)
        if (a.ButtonID == buttonId && a.PressOrder == pressOrder) n += CommandLength(a.CommandID);
    return n;
}

PanelTypeTableT makePanelTypeTable() {
    PanelTypeTableT t{};
    // The values follow the field order of PanelTypeRow: here MaxButton is 98, StartupBase 22400
    // and BlockCount 176.
    t[1] = {98, 50, 12800, 16000, 22400, 176};
    t[2] = {112, 31, 16384, 19584, 27776, 221};
    t[0] = t[2];
    return t;
}

const PanelTypeRow& panelTypeRow(int panelType) {
    if (panelType < 0 || panelType > 2) panelType = 1;
    return PanelTypeTable[panelType];
}

// Kinds not listed take 0 bytes. An area holding kinds 1, 3 and 8 thus takes 2 + 3 + 1 = 6 bytes
// in areaBytes.
int CommandLength(int kind) {
    if (kind < 0) return 3;
    switch (kind) {
    case 1: case 9: case 10: case 11: case 12: case 13: case 21: case 22: return 2;
    case 3: case 4: case 14: case 20: case 32: case 33: return 3;
    case 8: case 16: return 1;
    default: return 0;
    }
}

int areaCapacity(int panelType, int buttonId, int pressOrder) {
    if (buttonId == -1) {
        switch (panelType) {
        case 2: return 512;
        case 0: return 128;
        default: return 256;
        }
    }
    return pressOrder == 0 ? 128 : 64;
}

int startupCapacity(int panelType, const PanelActionTable& actions) {
    const PanelTypeRow& t = panelTypeRow(panelType);
    // Button IDs run from 0 to MaxButton inclusive, hence the extra element. The flags count a key
    // once, however many second-area commands it has.
    std::vector<bool> marked(size_t(t.MaxButton) + 1, false);
    for (const PanelAction& a : actions.rows())
        if (a.PressOrder == 1 && a.ButtonID >= 0 && a.ButtonID <= t.MaxButton) marked[size_t(a.ButtonID)] = true;
    // Model 1 leaves 176 * 128 - 22400 = 128 bytes; ten marked keys cut that to 108, which is
    // below the area's 256 and so becomes the result.
    const int room = t.BlockCount * 128 - t.StartupBase - 2 * int(std::count(marked.begin(), marked.end(), true));
    return std::max(0, std::min(areaCapacity(panelType, -1, 0), room));
}

std::vector<IrCodeRow> loadIrCodes(db::Connection& cn) {
    std::vector<IrCodeRow> out;
    auto rs = cn.query(QStringLiteral("SELECT ID, Machine, Function, Code FROM IrCode ORDER BY ID"));
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.int32("ID"), rs.text("Machine"), rs.text("Function"), rs.bytes("Code")});
    return out;
}

std::vector<RsCodeRow> loadRsCodes(db::Connection& cn) {
    std::vector<RsCodeRow> out;
    auto rs = cn.query(QStringLiteral("SELECT ID, Baud, Databit, Parity, FlowControl, Machine, Function, Code, "
                                      "fld命令号 FROM RsCode ORDER BY ID"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        RsCodeRow r;
        r.ID = rs.int32("ID");
        r.Baud = rs.int32("Baud");
        r.Databit = rs.int32("Databit");
        r.Parity = rs.int32("Parity");
        r.FlowControl = rs.int32("FlowControl");
        r.Machine = rs.text("Machine");
        r.Function = rs.text("Function");
        r.Code = rs.bytes("Code");
        r.CommandNo = rs.int32(QStringLiteral("fld命令号"));
        out.push_back(r);
    }
    return out;
}

int readPanelTypeSetting() {
    int v = ValInt(GetRegSetting(Reg::PanelType, QStringLiteral("1")));
    if (v == 0) {
        SaveRegSetting(Reg::PanelType, QStringLiteral("1"));
        v = 1;
    }
    // Values without a row in the tables fall back to the default model.
    if (v < 0 || v > 2) v = 1;
    return v;
}

int readControllerTypeSetting(int fallback) {
    return ValInt(GetRegSetting(Reg::Version, QString::number(fallback)));
}

} // namespace zq::panel
