// Pure rules of the canvas.
#include "CanvasLogic.h"

#include "Helpers.h"

#include <algorithm>
#include <limits>

namespace zq::designer {

// Translates between tree keys, ButtonIDs, PanelIDs and Item indexes, and supplies the fixed
// texts, lamp lists and default rows the canvas works with. Keys built by mainButtonNode and
// objectNode are read back by treeTarget, so a key string has to change on both sides together.
// Lamp index and PanelID are tied by index = -1 - panelId, which defaultPanelRow uses to look up
// lampInfo. Apart from the constant lamp table nothing is kept between calls, so no order of calls
// is needed.
TreeTarget treeTarget(const QString& key) {
    if (key == QLatin1String("root")) return {TreeTarget::MainWindow, 0};
    if (key == QStringLiteral("控制区")) return {TreeTarget::ControlArea, 0};
    if (key == QStringLiteral("亮指示灯")) return {TreeTarget::Lamp, 1};
    if (key == QStringLiteral("暗指示灯")) return {TreeTarget::Lamp, 0};
    if (key == QStringLiteral("亮状态灯")) return {TreeTarget::Lamp, 3};
    if (key == QStringLiteral("暗状态灯")) return {TreeTarget::Lamp, 2};
    if (key == QStringLiteral("字幕")) return {TreeTarget::Marquee, 0};
    if (key == QStringLiteral("视频监视")) return {TreeTarget::Video, 0};
    // What is left must be a button key: a four-letter prefix followed by the Item index, so
    // MBTN15 gives Button 15. Both prefixes lead to the same kind of target, and other keys give
    // kind None.
    if (!key.startsWith(QLatin1String("MBTN")) && !key.startsWith(QLatin1String("CBTN"))) return {};
    bool ok = false;
    const int index = key.mid(4).toInt(&ok);
    // A prefix without a number, a negative number or one above 32767 selects nothing.
    if (!ok || index < 0 || index > std::numeric_limits<short>::max()) return {};
    return {TreeTarget::Button, index};
}

QString mainButtonNodeText(const QString& caption, int buttonId) {
    return caption.isEmpty() ? QStringLiteral("控制按钮 ") + QString::number(buttonId) : caption;
}

QString panelButtonNodeText(const QString& caption, const QString& tip, int itemIndex) {
    if (!caption.isEmpty()) return caption;
    if (!tip.isEmpty()) return tip;
    // Numbering starts after Item 16, so Item 20 without caption and tip is shown with the number
    // 4.
    return QStringLiteral("按钮 ") + QString::number(itemIndex - 16);
}

int mainButtonIndex(int buttonId) {
    if (buttonId == -1) return 15;
    if (buttonId == -2) return 16;
    if (buttonId >= 0 && buttonId <= 11) return buttonId;
    return -1;
}

// Accepts the same ids as mainButtonIndex and puts that Item index into the key: -2 gives MBTN16,
// 5 gives MBTN5. The caption counts only for ids 0 to 11; the two negative ids have fixed texts.
std::optional<TreeNode> mainButtonNode(int buttonId, const QString& caption) {
    if (buttonId == -1) return TreeNode{QStringLiteral("MBTN15"), QStringLiteral("最小化")};
    if (buttonId == -2) return TreeNode{QStringLiteral("MBTN16"), QStringLiteral("关闭")};
    if (buttonId >= 0 && buttonId <= 11)
        return TreeNode{QStringLiteral("MBTN") + QString::number(buttonId), mainButtonNodeText(caption, buttonId)};
    return std::nullopt;
}

// The key has to equal a string in treeTarget exactly: PanelID -3 gives a key that treeTarget
// reads as lamp 2. The four lamps share one image key.
std::optional<ObjectNode> objectNode(int panelId) {
    switch (panelId) {
    case 1: return ObjectNode{QStringLiteral("控制区"), QStringLiteral("控制区"), QStringLiteral("控制区")};
    case -1: return ObjectNode{QStringLiteral("暗指示灯"), QStringLiteral("暗指示灯"), QStringLiteral("指示灯")};
    case -2: return ObjectNode{QStringLiteral("亮指示灯"), QStringLiteral("亮指示灯"), QStringLiteral("指示灯")};
    case -3: return ObjectNode{QStringLiteral("暗状态灯"), QStringLiteral("暗状态灯"), QStringLiteral("指示灯")};
    case -4: return ObjectNode{QStringLiteral("亮状态灯"), QStringLiteral("亮状态灯"), QStringLiteral("指示灯")};
    case -5: return ObjectNode{QStringLiteral("视频监视"), QStringLiteral("视频监视"), QStringLiteral("视频监视")};
    case -6: return ObjectNode{QStringLiteral("字幕"), QStringLiteral("字幕"), QStringLiteral("字幕")};
    default: return std::nullopt;
    }
}

QString buttonTitle(int itemIndex) {
    if (itemIndex == 15) return QStringLiteral("最小化按钮属性");
    if (itemIndex == 16) return QStringLiteral("退出按钮属性");
    return QStringLiteral("按钮属性");
}

// Gaps are not filled: ids 2 and 7 give 8.
int nextButtonId(const std::vector<int>& ids) {
    if (ids.empty()) return 1;
    return *std::max_element(ids.begin(), ids.end()) + 1;
}

// Gives 29 targets: one Led, 25 from the three loops and three single ones. None of them is in
// brightStatusTargets, so a dim and a bright picture never go to the same lamp.
std::vector<LampTarget> dimStatusTargets() {
    std::vector<LampTarget> out{{QStringLiteral("Led"), 2}};
    for (int n = 1; n <= 5; ++n) {
        out.push_back({QStringLiteral("imgAudio1Status"), n});
        out.push_back({QStringLiteral("imgAudio2Status"), n});
    }
    for (int n = 1; n <= 5; ++n) out.push_back({QStringLiteral("imgSwitchStatus"), n});
    for (int n = 1; n <= 5; ++n) {
        out.push_back({QStringLiteral("imgVideo1Status"), n});
        out.push_back({QStringLiteral("imgVideo2Status"), n});
    }
    out.push_back({QStringLiteral("imgPower"), 1});
    // For imgScreen the dim elements are 1 and 0 and the bright one is 2; in the other img arrays
    // element 0 is the bright one.
    out.push_back({QStringLiteral("imgScreen"), 1});
    out.push_back({QStringLiteral("imgScreen"), 0});
    return out;
}

std::vector<LampTarget> brightStatusTargets() {
    return {{QStringLiteral("Led"), 3},           {QStringLiteral("imgAudio1Status"), 0},
            {QStringLiteral("imgAudio2Status"), 0}, {QStringLiteral("imgPower"), 0},
            {QStringLiteral("imgScreen"), 2},     {QStringLiteral("imgVideo1Status"), 0},
            {QStringLiteral("imgVideo2Status"), 0}, {QStringLiteral("imgSwitchStatus"), 0}};
}

// The order of the entries is the lamp index, and PanelIDs fall as it rises. An index outside 0 to
// 3 gets the nearest entry. The table is static, so the returned reference stays valid.
const LampInfo& lampInfo(int index) {
    static const LampInfo lamps[4] = {
        {-1, QStringLiteral("功能区暗指示灯"), QStringLiteral("暗指示灯"), QStringLiteral("\\Template\\Default\\IndicatorOff.bmp"),
         QStringLiteral("暗指示灯图片")},
        {-2, QStringLiteral("功能区亮指示灯"), QStringLiteral("亮指示灯"), QStringLiteral("\\Template\\Default\\IndicatorOn.bmp"),
         QStringLiteral("亮指示灯图片")},
        {-3, QStringLiteral("电源指示暗状态灯"), QStringLiteral("暗状态灯"), QStringLiteral("\\Template\\Default\\LedOff.bmp"),
         QStringLiteral("暗状态灯图片")},
        {-4, QStringLiteral("电源状态亮状态灯"), QStringLiteral("亮状态灯"), QStringLiteral("\\Template\\Default\\LedOn.bmp"),
         QStringLiteral("亮状态灯图片")},
    };
    return lamps[std::clamp(index, 0, 3)];
}

DefaultPanelRow defaultPanelRow(int panelId, const QString& sourcePath, int left, int top, int width, int height) {
    DefaultPanelRow row;
    row.panelId = panelId;
    row.left = left;
    row.top = top;
    row.width = width;
    row.height = height;
    switch (panelId) {
    case 0:
        row.picture = StoredPath(sourcePath, QStringLiteral("\\Template\\Default\\Main.bmp"));
        row.name = QStringLiteral("Main Form");
        row.description = QStringLiteral("ZQ智能中央控制系统");
        // The main window and the lamps start at 0, 0 whatever place was passed; the marquee and
        // the video window keep theirs.
        row.left = row.top = 0;
        break;
    case -6:
        row.name = QStringLiteral("Maquee");
        row.description = QStringLiteral("字幕位置");
        break;
    case -5:
        row.name = QStringLiteral("Video Preivew"); // stored spelling
        row.description = QStringLiteral("视频预监窗口");
        // This 0 is a value to be written, unlike the null that the other rows leave in fontSize.
        row.fontSize = 0;
        break;
    default: {
        // PanelID -3 gives -1 + 3 = 2, the entry of the dim status lamp.
        const LampInfo& lamp = lampInfo(-1 - panelId);
        row.picture = StoredPath(sourcePath, lamp.defaultFile);
        row.name = lamp.rowName;
        row.description = lamp.rowName;
        row.left = row.top = 0;
        break;
    }
    }
    return row;
}

// The canvas needs both a selection and no shift state, video and lamps need only the selection,
// and the marquee always gets its popup. A default PopupChoice has show false, so an empty return
// means no popup.
PopupChoice popupFor(PopupObject object, int shift, bool objectSelected) {
    switch (object) {
    case PopupObject::Canvas:
        if (shift != 0 || !objectSelected) return {};
        return {true, QStringLiteral("主界面属性"), true, false};
    case PopupObject::Marquee:
        return {true, QStringLiteral("字幕属性"), false, false};
    case PopupObject::Video:
        if (!objectSelected) return {};
        return {true, QStringLiteral("视频窗口属性"), false, false};
    case PopupObject::Lamp:
        if (!objectSelected) return {};
        return {true, QStringLiteral("状态指示灯属性"), true, false};
    }
    return {};
}

int captureCardChoice(const QList<int>& itemData, const QString& settingValue) {
    const int wanted = ValInt(settingValue);
    int choice = -1;
    // The loop runs on after a match, so the last one wins: item data 0, 1, 1 and a setting of 1
    // give entry 2.
    for (int i = 0; i < itemData.size(); ++i)
        if (itemData[i] == wanted) choice = i;
    return choice;
}

// One character other than U+0020 makes the name usable, a tab included; an empty name is blank.
bool isBlankTemplateName(const QString& name) {
    for (QChar c : name)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

} // namespace zq::designer
