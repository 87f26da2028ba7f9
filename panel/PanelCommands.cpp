// The wall panel's command catalogue, command list editing, parameter encodings and host picker lists.
#include "PanelCommands.h"

#include "db/Connection.h"

#include <algorithm>
#include <tuple>

namespace zq::panel {

namespace {
CatalogItem item(const char* text, int value) {
    return {QString::fromUtf8(text), value};
}
} // namespace

std::vector<PcFunction> readPcFunctions(db::Connection& cn) {
    std::vector<PcFunction> out;
    auto rs = cn.query(
        QStringLiteral("SELECT fld命令号, Function FROM RsCode WHERE fld状态=2 ORDER BY fld命令号 DESC"));
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.int32(QStringLiteral("fld命令号")), rs.text(QStringLiteral("Function"))});
    return out;
}

// Linear search by value. The pointer refers into commands and is void after the next
// LoadCommandCatalog, which clears that list. PC functions come last, so a built-in entry with the
// same number wins.
const CatalogItem* CommandCatalog::entryOf(int commandId) const {
    for (const auto& e : commands)
        if (e.value == commandId) return &e;
    return nullptr;
}

void LoadCommandCatalog(CommandCatalog& catalog, int controllerModel,
                        const std::vector<PcFunction>& pcFunctions) {
    catalog.commands.clear();
    catalog.rsChannels = {QStringLiteral("RS232-1"), QStringLiteral("RS232-2")};
    catalog.irChannels.clear();
    for (const char* t : {"红外通道一", "红外通道二", "红外通道三", "红外通道四", "红外通道五", "红外通道六"})
        catalog.irChannels << QString::fromUtf8(t);
    catalog.powerSelect.clear();

    const OptionList screens = {item("电动屏幕升", 6), item("电动屏幕降", 5), item("电动屏幕停", 7)};
    switch (controllerModel) {
    case 1:
        catalog.commands = {item("RELAY控制口", 1),     item("投影1视频切换", 10), item("投影2视频切换", 9),
                            item("投影1音频切换", 21),  item("投影2音频切换", 22), item("红外设备控制", 3),
                            item("RS232设备控制", 4),   item("电源/屏幕控制", 12), item("VGA投影1切换", -200),
                            item("VGA投影2切换", -300), item("音频信号切换", 11)};
        catalog.rsChannels << QStringLiteral("RS232-3") << QStringLiteral("RS232-4")
                           << QStringLiteral("RS232-5") << QStringLiteral("RS232-6");
        catalog.powerSelect = {item("投影机电源1开", 1), item("投影机电源2开", 3), item("投影机电源2关", 4)};
        catalog.powerSelect.insert(catalog.powerSelect.end(), screens.begin(), screens.end());
        catalog.projectSet = {item("投影机电源关", 0),  item("投影机电源2关", 1), item("电动屏幕停止", 2),
                              item("一号开关关闭", 3),  item("二号开关关闭", 19), item("三号开关关闭", 35),
                              item("四号开关关闭", 51), item("五号开关关闭", 67), item("六号开关关闭", 83)};
        catalog.showIrCodeType = true;
        break;
    case 2:
        catalog.commands = {item("视频信号切换", 9), item("音频信号切换", 11), item("红外设备控制", 3),
                            item("RS232设备控制", 4), item("电源/屏幕控制", 12)};
        catalog.irChannels << QString::fromUtf8("红外通道七") << QString::fromUtf8("红外通道八");
        catalog.powerSelect = screens;
        catalog.projectSet = {item("电动屏幕停止", 2)};
        catalog.showIrCodeType = false;
        break;
    case 4:
        catalog.commands = {item("投影视频切换", 9),  item("监控视频切换", 10),  item("音频信号切换", 11),
                            item("投影音频切换", 21), item("监控音频切换", 22),  item("红外设备控制", 3),
                            item("RS232设备控制", 4), item("电源/屏幕控制", 12), item("数码调音", 33)};
        catalog.rsChannels << QString::fromUtf8("控制通道三");
        catalog.irChannels << QString::fromUtf8("红外通道七") << QString::fromUtf8("红外通道八");
        catalog.powerSelect = screens;
        catalog.projectSet = {item("电动屏幕停止", 2)};
        // volumeCode adds this kind to the channel value, so the channel values step by two:
        // channel 3 gives 3 for up and 4 for down, and 5 already belongs to the next channel.
        catalog.sndChangeType = {item("增加音量", 0), item("减少音量", 1), item("静音", 2)};
        catalog.sndChannel = {item("投影音频", 1),        item("监视音频", 3),
                              item("投影音频 左声道", 5), item("投影音频 右声道", 7),
                              item("监视音频 左声道", 9), item("监视音频 右声道", 11)};
        catalog.showIrCodeType = false;
        break;
    default:
        break;
    }

    for (const auto& e : {item("发232控制码", 32), item("LED控制", 13), item("按纽释放操作", 16),
                          item("命令延迟", 14), item("电源延时关", 20)})
        catalog.commands.push_back(e);
    // The separator carries 0, which CommandListEditor::add refuses, so choosing it adds nothing.
    catalog.commands.push_back({kSeparatorText, 0});
    for (const auto& f : pcFunctions)
        catalog.commands.push_back({f.name, f.number});

    // The value is not the position: 9600 stands fourth but has value 0, so a stored rate must be
    // looked up by value.
    catalog.baud = {item("1200", 1),  item("2400", 2),  item("4800", 3),  item("9600", 0),  item("14400", 4),
                    item("19200", 5), item("38400", 6), item("57600", 7), item("115200", 8)};
    catalog.parity = {item("无", 0), item("奇校验", 48), item("偶校验", 32)};
}

std::pair<std::optional<int>, std::optional<int>> defaultParams(int commandId) {
    switch (commandId) {
    case 1:
    case 9:
    case 10:
    case 11:
    case 21:
    case 22:
        return {0, 255};
    case 12:
        return {1, 255};
    case 13:
        return {47, 255};
    case 16:
        return {255, 255};
    case 3:
    case 14:
    case 20:
    case 32:
        return {0, 0};
    case 4:
        // 13 is binary 1101: the low two bits give output 1, so rsOutputPosition returns 0, the
        // first entry; bits 2 and 3 survive a later change of output.
        return {13, 0};
    case 33:
        return {1, 1};
    case -200:
    case -300:
        return {8, 0};
    default:
        return {std::nullopt, std::nullopt};
    }
}

int pageOfCommand(int commandId) {
    switch (commandId) {
    case 9:
    case 10:
        return 0;
    case 11:
    case 21:
    case 22:
        return 2;
    case 1:
        return 3;
    case 12:
        return 4;
    case 20:
        return 5;
    case 13:
        return 6;
    case 3:
        return 7;
    case 4:
        return 8;
    case 14:
        return 9;
    case 16:
        return 10;
    case 32:
        return 1;
    case -200:
    case -300:
        return 13;
    case 33:
        return 12;
    default:
        return kEmptyPage;
    }
}

// The byte count is taken from the table only here; add and remove then keep it in step by
// themselves, so rows changed by other means need a new show.
void CommandListEditor::show(int buttonId, int pressOrder, int capacity) {
    buttonId_ = buttonId;
    pressOrder_ = pressOrder;
    capacity_ = capacity;
    table_.setView(PanelActionTable::View{buttonId, pressOrder});
    bytesUsed_ = table_.areaBytes(buttonId, pressOrder);
}

// Gives back added = false and both positions -1 when refused. selected must be -1 or more, since
// the shift starts at selected + 1.
AddResult CommandListEditor::add(int psetId, int commandId, int selected) {
    AddResult r;
    if (commandId == 0) return r;
    const int len = CommandLength(commandId);
    // A list may be filled exactly: with 60 of 64 bytes used, a command of 4 bytes fits and one of
    // 5 is refused.
    if (bytesUsed_ + len > capacity_) return r;
    auto list = rows();
    // A selection past the end means append; in an empty list it becomes -1, so the new row gets
    // ListIndex 0.
    if (selected >= int(list.size())) selected = int(list.size()) - 1;
    auto& all = table_.rows();
    // Room after the selected command; everything moves down when none is selected.
    for (int k = selected + 1; k < int(list.size()); ++k)
        all[list[k]].ListIndex += 1;
    PanelAction a;
    a.ID = -1;
    a.PSetID = psetId;
    a.ButtonID = buttonId_;
    a.PressOrder = pressOrder_;
    // The shift has just freed this index: with three commands and selected 0, the rows at 1 and 2
    // moved to 2 and 3 and the new one takes 1.
    a.ListIndex = selected + 1;
    a.CommandID = commandId;
    std::tie(a.Para1, a.Para2) = defaultParams(commandId);
    all.push_back(a);
    bytesUsed_ += len;
    r.added = true;
    r.rowIndex = int(all.size()) - 1;
    r.listPosition = selected + 1;
    return r;
}

bool CommandListEditor::remove(int position) {
    auto list = rows();
    if (position < 0 || position >= int(list.size())) return false;
    auto& all = table_.rows();
    bytesUsed_ -= CommandLength(all[list[position]].CommandID);
    all.erase(all.begin() + list[position]);
    // Erasing moves later table rows down by one, so the positions taken before are stale.
    list = rows();
    // Closes the gap, for example 0, 2, 3 becomes 0, 1, 2; add relies on ListIndex being equal to
    // the list position.
    for (int k = 0; k < int(list.size()); ++k)
        all[list[k]].ListIndex = k;
    return true;
}

namespace params {
int delayOf(int para1, int para2) {
    return para1 * 256 + para2;
}
// The limits come first so that both parts fit a byte: 500 gives 1 and 244, 70000 gives 255 and
// 255, and a negative delay gives 0 and 0.
std::pair<int, int> splitDelay(int milliseconds) {
    if (milliseconds > 65535) return {255, 255};
    if (milliseconds < 0) milliseconds = 0;
    return {milliseconds / 256, milliseconds % 256};
}
// Replaces the low four bits: index 3 with Para1 16 gives 19, still on.
int switchWith(int para1, int index) {
    return index + (para1 & 240);
}
// Off keeps the index alone, clearing bits 5-7 together with bit 4: 19 becomes 3.
int switchOn(int para1, bool on) {
    return on ? (para1 | 16) : (para1 & 15);
}
// The output is in the low two bits. 0 gives -1, and an output beyond the list falls back to the
// last entry: output 3 with 2 outputs gives position 1.
int rsOutputPosition(int para1, int outputs) {
    const int m = para1 & 3;
    if (outputs < m) return outputs - 1;
    return m - 1;
}
int rsOutputWith(int para1, int position) {
    return position + 1 + (para1 & 60);
}
// The channel must be 0..7, otherwise the addition spills into the special bit; channel 5 with
// Para1 8 gives 13.
int irChannelWith(int para1, int channel) {
    return channel + (para1 & 248);
}
int irSpecialWith(int para1, bool special) {
    return special ? (para1 | 8) : (para1 & ~8 & 255);
}
// The mask keeps a key code above 63 out of the status bits; code 47 with a blinking Para1 of 128
// gives 175.
int ledWith(int keyCode, int para1) {
    return (keyCode & 63) + (para1 & 192);
}
int ledStatusWith(int para1, int status) {
    return status * 64 + (para1 & 63);
}
// Mute ignores the channel. The highest channel value in the catalogue, 11, gives 12 at most, so
// no up or down code meets 14.
int volumeCode(int channelValue, int kind) {
    return kind == 2 ? kVolumeMute : channelValue + kind;
}
int clampByte(int value) {
    return std::clamp(value, 0, 255);
}
} // namespace params

// These values are a numbering of their own: infrared control is 5 here but command 3 in the
// catalogue, so the two must not be exchanged. Model 1 and unknown models share the last branch.
OptionList hostPickerCommands(int controllerModel) {
    OptionList l{item("====控制器命令====", 0)};
    if (controllerModel == 2) {
        for (const auto& e : {item("视频信号控制", 2), item("音频信号控制", 4), item("红外设备控制", 5),
                              item("RS232设备控制", 6), item("电源/屏幕控制", 7), item("电动屏幕延时停", 9),
                              item("串口直接控制", -11)})
            l.push_back(e);
    } else if (controllerModel == 4) {
        for (const auto& e :
             {item("投影视频控制", 2), item("监控视频信号控制", 3), item("投影音频控制", 4),
              item("监控音频控制", 10), item("红外设备控制", 5), item("RS232设备控制", 6),
              item("电源/屏幕控制", 7), item("投影机电源延时关", 8), item("电动屏幕延时停", 9),
              item("串口直接控制", -11), item("", 0), item("====数码调音====", 0), item("音量调节", 11)})
            l.push_back(e);
    } else {
        for (const auto& e : {item("RELAY控制口", 1), item("投影视频控制", 2), item("监控视频信号控制", 3),
                              item("投影音频控制", 4), item("监控音频控制", 10), item("红外设备控制", 5),
                              item("RS232设备控制", 6), item("电源/屏幕控制", 7), item("投影机电源延时关", 8),
                              item("电动屏幕延时停", 9), item("串口直接控制", -11)})
            l.push_back(e);
    }
    for (const auto& e :
         {item("", 0), item("====界面控制====", 0), item("主界面最小化", -1), item("退出PC控制", -2),
          item("", 0), item("====视频监视====", 0), item("视频监视全屏幕", -10),
          item("视频监视窗口制式", -100), item("视频监视信号源", -101), item("视频监视操作", -102),
          item("视频监视设置", -103)})
        l.push_back(e);
    return l;
}

} // namespace zq::panel
