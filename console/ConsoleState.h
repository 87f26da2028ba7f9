// The console's process-wide state, its start-up decisions and the action lists of template buttons.
#pragma once

#include "db/Connection.h"

#include <QString>
#include <vector>

// The template on show (setting "DefaultTemplate" at start, then each LoadTemplate).
extern int gCurrentTemplateID;

namespace zq::console {

inline const QString kConsoleCaption = QStringLiteral("ZQ智能中央控制系统");

extern int gRelayPort; // TCP port of the relay program; the console itself listens one above
extern bool gStarting; // true while the splash window is up
extern int gCaptureCardType;
extern int gVideoDisplayMode;
extern int gVideoLeft, gVideoTop;        // twips
extern int gVideoWidth, gVideoHeight;    // pixels for card types 1 and -1, twips for type 2
extern int gFrameOffsetX, gFrameOffsetY; // twips added to positions on the main window
extern int gSelectedItem;                // the main button pressed last that had press actions

// "ZQControlNeedPassword": any non-zero number asks for the login.
bool loginRequired(const QString& setting);
// "DefaultTemplate": 0, empty or not a number start on template 1.
int startTemplateId(const QString& setting);
struct VideoSize {
    int width = 0, height = 0;
};
// Default size of the video window by capture card type.
VideoSize defaultVideoSize(int cardType);
// Sizing-frame width and height in pixels: the console window and the designer's canvas are frameless here.
int sizingFramePixels();

// One MouseAction row as the button events run it.
struct ButtonAction {
    int ButtonID = 0;
    int ActionType = 0; // 0 release, 1 press
    int CommandID = 0, Para1 = 0, Para2 = 0, Para3 = 0, Para4 = 0, HostID = 0;
    bool operator==(const ButtonAction&) const = default;
};

// An ordered, read-only list of actions with a cursor that stays between presses.
class ActionList {
public:
    ActionList() = default;
    explicit ActionList(std::vector<ButtonAction> rows) : rows_(std::move(rows)) {}
    int count() const { return int(rows_.size()); }
    bool isEOF() const { return pos_ >= rows_.size(); }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() {
        if (pos_ < rows_.size()) ++pos_;
    }
    const ButtonAction& current() const { return rows_[pos_]; }
    const std::vector<ButtonAction>& rows() const { return rows_; }
    // The rows of one button and kind, in their order.
    std::vector<ButtonAction> narrowed(int buttonId, int actionType) const;

private:
    std::vector<ButtonAction> rows_;
    std::size_t pos_ = 0;
};

// MouseAction rows of one template and panel in ActionID order: of one button and kind, or (buttonId < -100)
// of every button and both kinds. Throws DbError.
ActionList loadActions(db::Connection& cn, int templateId, int panelId, int buttonId, int actionType);
ActionList loadPanelActions(db::Connection& cn, int templateId, int panelId);

// A rotating panel button: the 1-based action the press runs, and the position the next press starts from.
struct RotateStep {
    int run = 0;
    int next = 0;
};
RotateStep rotatePanelStep(int position, int actionCount);

} // namespace zq::console
