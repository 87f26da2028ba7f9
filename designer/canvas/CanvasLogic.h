// Pure rules of the canvas: tree keys and texts, lamp fan-out, default object rows, popups, capture card.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace zq::designer {

// What a tree node's key selects on the canvas.
struct TreeTarget {
    enum Kind { None, MainWindow, ControlArea, Lamp, Marquee, Video, Button } kind = None;
    int index = 0; // lamp index 0-3, or the button's index in Item
    bool operator==(const TreeTarget&) const = default;
};
TreeTarget treeTarget(const QString& key);

// Texts of button nodes.
QString mainButtonNodeText(const QString& caption, int buttonId);
QString panelButtonNodeText(const QString& caption, const QString& tip, int itemIndex);
// Key and text of the node of a main-window Buttons row, or nothing for an id without a button.
struct TreeNode {
    QString key, text;
};
std::optional<TreeNode> mainButtonNode(int buttonId, const QString& caption);
// Item index of a main-window ButtonID (-1 -> 15, -2 -> 16, 0-11 -> same), -1 for any other.
int mainButtonIndex(int buttonId);
// Key, text and image key of the node of a Panels row (PanelID 1, -1 to -6); nothing for others.
struct ObjectNode {
    QString key, text, image;
};
std::optional<ObjectNode> objectNode(int panelId);

// Title of a button's popup and of the property window while it is selected: Item 15 the minimise button,
// 16 the exit button, any other a button.
QString buttonTitle(int itemIndex);

// ButtonID for the next new panel button: one above the highest, 1 when none.
int nextButtonId(const std::vector<int>& ids);

// The status-page lamps a status-lamp picture goes to, in order. Names are the image arrays'.
struct LampTarget {
    QString array; // "Led", "imgSwitchStatus", "imgVideo1Status", ...
    int index;
    bool operator==(const LampTarget&) const = default;
};
std::vector<LampTarget> dimStatusTargets();
std::vector<LampTarget> brightStatusTargets();

// The lamp objects: Led index 0-3 for PanelIDs -1 to -4.
struct LampInfo {
    int panelId;
    QString tip;        // design tooltip
    QString rowName;    // Name and Description of a new row
    QString defaultFile; // appended to SourcePath
    QString slotTitle;  // picture slot title in the property window
};
const LampInfo& lampInfo(int index);

// A default Panels row for a window object selected first in a template lacking it.
struct DefaultPanelRow {
    int panelId = 0;
    QString picture;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    QString description;
    QVariant fontSize; // null: not written
};
// Main window (0), marquee (-6), video window (-5), lamp (-1..-4). `place` is the rectangle the row takes
// (the canvas, the marquee, the video window, lamp 0); `sourcePath` the installation folder.
DefaultPanelRow defaultPanelRow(int panelId, const QString& sourcePath, int left, int top, int width, int height);

// Popup of a window object on a right-button release.
struct PopupChoice {
    bool show = false;
    QString title;
    bool picture = false;
    bool action = false;
};
enum class PopupObject { Canvas, Marquee, Video, Lamp };
PopupChoice popupFor(PopupObject object, int shift, bool objectSelected);

// The capture-card entry to select: the last whose item data equals the setting's number, -1 for none.
int captureCardChoice(const QList<int>& itemData, const QString& settingValue);

// A template name is empty when nothing is left after removing spaces (U+0020 only) at both ends.
bool isBlankTemplateName(const QString& name);

} // namespace zq::designer
