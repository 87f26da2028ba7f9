// Action tab logic without widgets.
#include "PropertyActionsLogic.h"

#include "Helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::designer {

namespace {

// The captions are UTF-8 literals, so they are decoded with fromUtf8; a Latin-1 conversion would
// garble the Chinese text.
ListEntry line(const char* text, int data) {
    return {QString::fromUtf8(text), data};
}

// Tail that commandCatalogue appends for each model. Headers and blank separators carry data 0,
// which catalogueOffers and actionText skip, so they can never be taken for a command.
std::vector<ListEntry> sharedLines() {
    return {line("", 0),
            line("====界面控制====", 0),
            line("主界面最小化", ckMinimizeMain),
            line("退出PC控制", ckExitConsole),
            line("关闭计算机", ckShutdownPC),
            line("打开光驱", ckOpenCdTray),
            line("关闭光驱", ckCloseCdTray),
            line("增大音量", ckPcVolumeUp),
            line("减少音量", ckPcVolumeDown),
            line("电脑静音", ckPcMute),
            line("电脑音量调节", ckPcVolumeAdjust),
            line("", 0),
            line("====视频监视====", 0),
            line("视频监视全屏幕", ckMonitorFullScreen),
            line("视频监视窗口制式", ckMonitorStandard),
            line("视频监视信号源", ckMonitorInput),
            line("视频监视操作", ckMonitorOperation),
            line("视频监视设置", ckMonitorSettings)};
}

} // namespace

ControllerModel modelOf(int controlType) {
    if (controlType == 2) return ControllerModel::QlxD;
    if (controlType == 4) return ControllerModel::QlxE;
    return ControllerModel::QVPro;
}

// Compares the text exactly, without parsing a number: "2" gives QlxD, while "02" or " 2" falls
// through to QVPro, as empty text does.
ControllerModel modelOfTag(const QString& tagText) {
    if (tagText == QLatin1String("2")) return ControllerModel::QlxD;
    if (tagText == QLatin1String("4")) return ControllerModel::QlxE;
    return ControllerModel::QVPro;
}

// Builds the list from three parts: one controller header, the model's own commands, then the
// shared lines. Line order is display order, and callers identify a command by its data, since the
// same caption can stand for different commands on different models.
std::vector<ListEntry> commandCatalogue(ControllerModel model) {
    std::vector<ListEntry> out{line("====控制器命令====", 0)};
    switch (model) {
    case ControllerModel::QVPro:
        out.insert(out.end(), {line("RELAY控制口", ckRelay), line("投影视频控制", ckProjectorVideo),
                               line("监控视频控制", ckMonitorVideo), line("投影音频控制", ckProjectorAudio),
                               line("监控音频控制", ckMonitorAudio), line("红外设备控制", ckIrSend),
                               line("RS232设备控制", ckRsSend), line("电源/屏幕控制", ckPowerScreen),
                               line("电源延时关", ckPowerDelayOff), line("电动屏幕延时停", ckScreenDelayStop),
                               line("串口直接控制", ckSerialDirect), line("VGA信号切换", ckVgaSwitch)});
        break;
    case ControllerModel::QlxD:
        // The plain video caption maps to ckMonitorVideo here but to ckProjectorVideo on QlxE, so
        // an action's id depends on the model it was picked under.
        out.insert(out.end(),
                   {line("视频信号控制", ckMonitorVideo), line("音频信号控制", ckProjectorAudio),
                    line("红外设备控制", ckIrSend), line("RS232设备控制", ckRsSend),
                    line("电源/屏幕控制", ckPowerScreen), line("电动屏幕延时停", ckScreenDelayStop),
                    line("串口直接控制", ckSerialDirect)});
        break;
    case ControllerModel::QlxE:
        out.insert(out.end(),
                   {line("视频信号控制", ckProjectorVideo), line("音频信号控制", ckProjectorAudio),
                    line("红外设备控制", ckIrSend), line("RS232设备控制", ckRsSend),
                    line("电源/屏幕控制", ckPowerScreen), line("电源延时关", ckPowerDelayOff),
                    line("电动屏幕延时停", ckScreenDelayStop), line("串口直接控制", ckSerialDirect),
                    line("", 0), line("====数码调音====", 0), line("音量调节", ckDigitalVolume)});
        break;
    }
    // Held in a named vector because begin() and end() must come from the same object; two calls
    // to sharedLines() would yield iterators into two separate temporaries.
    const std::vector<ListEntry> shared = sharedLines();
    out.insert(out.end(), shared.begin(), shared.end());
    return out;
}

bool catalogueOffers(ControllerModel model, int commandId) {
    // Without this check 0 would match the header and blank lines and be reported as an offered
    // command.
    if (commandId == 0) return false;
    const std::vector<ListEntry> lines = commandCatalogue(model);
    return std::any_of(lines.begin(), lines.end(), [&](const ListEntry& e) { return e.data == commandId; });
}

std::vector<ListEntry> rsPortEntries(ControllerModel model) {
    // Data equals the position in both variants, so the list can be read by position. Keep that
    // when adding or reordering ports; on the other models "RS232-1" is 0 and "RS232-6" is 5.
    if (model == ControllerModel::QlxD) return {line("投影控制", 0), line("展台控制", 1)};
    std::vector<ListEntry> out;
    for (int i = 0; i < 6; ++i)
        out.push_back({QStringLiteral("RS232-%1").arg(i + 1), i});
    return out;
}

std::vector<ListEntry> powerEntries(ControllerModel model) {
    // The data follows neither position nor ascending order: screen up is 6 and sits at position 0
    // on the QLX models but at position 3 on QVPro. Selecting an entry therefore has to go by
    // data.
    std::vector<ListEntry> screen{line("电动屏幕升", 6), line("电动屏幕降", 5), line("电动屏幕停", 7)};
    if (model != ControllerModel::QVPro) return screen;
    std::vector<ListEntry> out{line("投影机电源开", 1), line("备用电源开", 3), line("备用电源关", 4)};
    out.insert(out.end(), screen.begin(), screen.end());
    return out;
}

std::optional<std::vector<ListEntry>> volumeKindEntries(ControllerModel model) {
    if (model != ControllerModel::QlxE) return std::nullopt;
    return std::vector<ListEntry>{line("增加音量", 0), line("减少音量", 1), line("静音", 2)};
}

std::optional<std::vector<ListEntry>> volumeChannelEntries(ControllerModel model) {
    if (model != ControllerModel::QlxE) return std::nullopt;
    return std::vector<ListEntry>{line("音频一", 1),        line("音频二", 3),
                                  line("音频一 左声道", 5), line("音频一 右声道", 7),
                                  line("音频二 左声道", 9), line("音频二 右声道", 11)};
}

int irChannelCount(ControllerModel model) {
    return model == ControllerModel::QVPro ? 6 : 8;
}

// Each box is placed from the one before it, so the loop must run in ascending order. With box 1
// at left 100 and width 900 on QVPro, box 2 starts at 100 + 900 + 130 = 1130, and box 4 (k = 3)
// returns to left 100 in the second row. The tops 480 and 740 are fixed, not derived from box 1.
std::array<QRect, 8> irChannelLayout(ControllerModel model, const QRect& box1) {
    const bool qlx = model != ControllerModel::QVPro;
    const int perRow = qlx ? 4 : 3;
    const int gap = qlx ? 10 : 130;
    QRect first = box1;
    if (qlx) first.moveLeft(50);
    std::array<QRect, 8> out;
    out[0] = first;
    for (int k = 1; k < 8; ++k) {
        // Boxes past the second row (7 and 8 on QVPro) are hidden; they stay in line after box 6.
        const int row = std::min(k / perRow, 1);
        // Counts on past the row's end once row is capped: on QVPro box 7 (k = 6) gets row 1,
        // column 3, so it follows box 6 instead of wrapping to the left edge.
        const int col = k - row * perRow;
        const int left = col == 0 ? first.left() : out[k - 1].left() + first.width() + gap;
        out[k] = QRect(left, row == 0 ? 480 : 740, first.width(), first.height());
    }
    return out;
}

QString actionText(int commandId, std::optional<int> hostControlType,
                   const std::vector<ListEntry>& catalogue) {
    const bool video = commandId == ckMonitorVideo || commandId == ckProjectorVideo;
    const bool audio = commandId == ckProjectorAudio || commandId == ckMonitorAudio;
    if (video || audio) {
        // An action whose controller type is unknown is named as on QVPro.
        const ControllerModel m = hostControlType ? modelOf(*hostControlType) : ControllerModel::QVPro;
        if (m != ControllerModel::QVPro) return QString::fromUtf8(video ? "视频信号控制" : "音频信号控制");
        switch (commandId) {
        case ckMonitorVideo:
            return QString::fromUtf8("监控视频控制");
        case ckProjectorVideo:
            return QString::fromUtf8("投影视频控制");
        case ckProjectorAudio:
            return QString::fromUtf8("投影音频控制");
        // Only ckMonitorAudio gets here, as the enclosing test admits just the four video and
        // audio ids.
        default:
            return QString::fromUtf8("监控音频控制");
        }
    }
    auto find = [commandId](const std::vector<ListEntry>& lines) -> std::optional<QString> {
        for (const ListEntry& e : lines)
            if (e.data != 0 && e.data == commandId) return e.text;
        return std::nullopt;
    };
    // The listed catalogue wins; QVPro and then QlxE serve as fallbacks. QlxD needs no search of
    // its own because QVPro has all its commands, while ckDigitalVolume is found only in QlxE. An
    // id in none of them is shown as its number.
    if (auto t = find(catalogue)) return *t;
    if (auto t = find(commandCatalogue(ControllerModel::QVPro))) return *t;
    if (auto t = find(commandCatalogue(ControllerModel::QlxE))) return *t;
    return QString::number(commandId);
}

QString codeEntryText(int id, const QString& machine, const QString& function) {
    return FitColumns(QString::number(id), 4) + FitColumns(machine, 10) + function;
}

QString hostEntryText(const QString& hostName, int controlType) {
    // Repeats the mapping of modelOf, so a new control type has to be added in both places.
    const char* model = controlType == 2 ? "QLX-D" : controlType == 4 ? "QLX-E" : "QVPRO";
    return FitColumns(hostName, 10) + QString::fromLatin1(model);
}

// Copies the longest numeric prefix into `number` and ignores the rest: "12abc" gives 12, "1d3"
// gives 1000, "abc" gives 0 and "3000000000" gives an empty result.
std::optional<qint32> typedNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The bound is tested first, so the scans below may ask about an index at or past the end.
    auto digit = [&](qsizetype k) {
        return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) number += text[i++];
    bool digits = false;
    while (digit(i)) {
        number += text[i++];
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += text[i++];
        while (digit(i)) {
            number += text[i++];
            digits = true;
        }
    }
    // Covers empty text and a lone sign or point, such as "-" or "."; these count as 0, not as a
    // failure.
    if (!digits) return 0;
    if (i < n && QStringLiteral("eEdD").contains(text[i])) {
        qsizetype k = i + 1;
        QString exponent = QStringLiteral("e");
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))) exponent += text[k++];
        if (digit(k)) {
            while (digit(k))
                exponent += text[k++];
            number += exponent;
        }
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // Ties go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
    const double r = std::nearbyint(v); // the default rounding mode: half to even
    // Tested after rounding and before the cast, because converting an out-of-range double to an
    // integer is undefined. 2147483647.4 still fits, while 2147483647.5 rounds up to 2147483648
    // and is refused.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(r);
}

// For ckVgaSwitch, Para2 values up to 2 are stored unchanged, while 4 becomes ckVgaSwitch2 with 1.
// Other commands pass through untouched, whatever their Para2.
StoredCommand storedCommand(qint32 commandId, qint32 para2) {
    if (commandId == ckVgaSwitch && para2 > 2) return {ckVgaSwitch2, para2 - 3};
    return {commandId, para2};
}

// Must stay the exact inverse of storedCommand: ckVgaSwitch2 with 1 reads back as ckVgaSwitch with
// 4. Changing the offset in one function alone would shift the source on each save and load.
StoredCommand readCommand(qint32 storedId, qint32 storedPara2) {
    if (storedId == ckVgaSwitch2) return {ckVgaSwitch, storedPara2 + 3};
    return {storedId, storedPara2};
}

} // namespace zq::designer
