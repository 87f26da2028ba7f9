// The picture button: caption placement, state transitions, drawing per state, mask, notices, saved set.
#include "ControlShots.h"
#include "GraphicButton.h"
#include "TestSupport.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

using zq::ButtonStates;
using zq::GraphicButton;

namespace {

// ---- caption placement ----

TEST(GraphicButtonCaption, PlacementTable) {
    // The room left over is rounded to a whole number, ties to even, then halved toward zero: 75 -
    // 40 = 35 gives x 17, and 25 - 12 = 13 gives y 6. The state then scales y alone, by 0.9 for
    // hover (5.4) and by 1.25 for pressed (7.5).
    struct Row {
        QSizeF client, caption;
        int state;
        double x, y;
    } rows[] = {
        {{75, 25}, {40, 12}, ButtonStates::Normal, 17, 6},
        {{75, 25}, {40, 12}, ButtonStates::Hover, 17, 5.4},
        {{75, 25}, {40, 12}, ButtonStates::Pressed, 17, 7.5},
        {{75, 25}, {40, 12}, ButtonStates::Disabled, 17, 6},
        {{75, 25}, {40.5, 12}, ButtonStates::Normal, 17, 6},    // 34.5 rounds to 34
        {{75, 25}, {39.5, 12}, ButtonStates::Normal, 18, 6},    // 35.5 rounds to 36
        {{40, 20}, {47, 20}, ButtonStates::Normal, -3, 0},      // 7 wider: -7 halves toward zero
        {{40, 20}, {48, 26}, ButtonStates::Pressed, -4, -3.75}, // -6 \ 2 = -3, x 1.25
        {{40, 20}, {48, 26}, ButtonStates::Hover, -4, -2.7},
        {{100, 40}, {0, 18}, ButtonStates::Normal, 50, 11},
        {{0, 0}, {10, 10}, ButtonStates::Normal, -5, -5},
    };
    for (const Row& r : rows) {
        QPointF at = GraphicButton::captionPosition(r.client, r.caption, r.state);
        EXPECT_DOUBLE_EQ(at.x(), r.x) << r.client.width() << "/" << r.caption.width() << " state " << r.state;
        // The vertical factor 0.9 has no exact binary form, so y is compared with a tolerance,
        // while x stays a whole number.
        EXPECT_NEAR(at.y(), r.y, 1e-9)
            << r.client.height() << "/" << r.caption.height() << " state " << r.state;
    }
}

// ---- state transitions (logic) ----

struct Op {
    // One step of a scripted input sequence. The meaning of a and b depends on the kind, so the
    // helper functions below build the steps instead of the tables filling the fields by hand.
    enum Kind { Press, Move, Release, Leave, KeyDown, KeyUp, Enable } kind;
    int a = 0; // button(s), key code, enabled
    int b = 0; // shift, cursor over
    // The default point is away from 0, 0, because a press or release exactly there raises no
    // event and would change the expected result.
    float x = 5, y = 5;
};

// Button 1 is the left button and 2 the right.
Op press(int button, float x = 5, float y = 5) {
    return {Op::Press, button, 0, x, y};
}
// Takes the set of buttons held down, not one button: 0 is none, 1 left, 2 right and 3 both.
Op move(int buttons) {
    return {Op::Move, buttons};
}
// Whether the cursor is over the button is passed separately from the point, so a row can set the
// two independently.
Op release(bool over, float x = 5, float y = 5) {
    return {Op::Release, 0, over, x, y};
}
Op leave() {
    return {Op::Leave};
}
// The shift value is a bit set: 1 for Shift, 2 for Ctrl and 4 for Alt. In the table, Space or
// Enter presses the look when this is 0.
Op keyDown(int code, int shift) {
    return {Op::KeyDown, code, shift};
}
Op keyUp(int code, bool over) {
    return {Op::KeyUp, code, over};
}
Op enable(bool on) {
    return {Op::Enable, on};
}

// Drives ButtonStates directly, without a widget, so neither cursor nor painting is involved. For
// "press and release over", the move gives Hover, the press Pressed with a D, and the release
// Hover with a U: three changes and "DU".
TEST(GraphicButtonStates, TransitionTable) {
    struct Row {
        const char* name;
        std::vector<Op> ops;
        int state;
        std::string raised; // D MouseDown, U MouseUp
        // Counts the steps that report a change, which is not the same as the number of different
        // states: two leaves in a row count 2 although the state stays Normal.
        int repaints;
    } rows[] = {
        {"hover then leave", {move(0), leave()}, ButtonStates::Normal, "", 2},
        {"moves repaint once", {move(0), move(0), move(0)}, ButtonStates::Hover, "", 1},
        {"press and release over", {move(0), press(1), release(true)}, ButtonStates::Hover, "DU", 3},
        {"release after dragging off",
         {press(1), move(1), release(false, 90, 5)},
         ButtonStates::Normal,
         "DU",
         2},
        {"press at 0,0 raises nothing", {press(1, 0, 0), release(true, 0, 0)}, ButtonStates::Hover, "", 2},
        {"press at 0,3 raises", {press(1, 0, 3), release(true, 0, 3)}, ButtonStates::Hover, "DU", 2},
        {"right press has no pressed look", {press(2)}, ButtonStates::Normal, "D", 0},
        {"moving with the right button held hovers", {press(2), move(2)}, ButtonStates::Hover, "D", 1},
        {"left and right held hovers", {move(3)}, ButtonStates::Hover, "", 1},
        {"left held is pressed", {move(0), move(1)}, ButtonStates::Pressed, "", 2},
        {"space presses, release away", {keyDown(32, 0), keyUp(32, false)}, ButtonStates::Normal, "", 2},
        {"enter presses, release over", {keyDown(13, 0), keyUp(13, true)}, ButtonStates::Hover, "", 2},
        {"shift+enter no press, release re-evaluates",
         {keyDown(13, 1), keyUp(13, true)},
         ButtonStates::Hover,
         "",
         1},
        {"ctrl+space no press", {keyDown(32, 2)}, ButtonStates::Normal, "", 0},
        {"alt+space no press", {move(0), keyDown(32, 4)}, ButtonStates::Hover, "", 1},
        {"other keys change nothing", {keyDown(65, 0), keyUp(65, true)}, ButtonStates::Normal, "", 0},
        {"leave always repaints", {leave(), leave()}, ButtonStates::Normal, "", 2},
        {"disable, leave keeps disabled", {move(0), enable(false), leave()}, ButtonStates::Disabled, "", 2},
        {"disabled takes no input",
         {enable(false), press(1), move(0), release(true), keyDown(32, 0)},
         ButtonStates::Disabled,
         "",
         1},
        {"re-enable returns to normal", {move(0), enable(false), enable(true)}, ButtonStates::Normal, "", 3},
    };
    for (const Row& r : rows) {
        // Each row starts from a new object in the Normal state, so the rows do not depend on
        // their order.
        ButtonStates s;
        std::string raised;
        int repaints = 0;
        for (const Op& op : r.ops) {
            bool changed = false;
            switch (op.kind) {
            case Op::Press: {
                // A press gives two separate answers. A right press raises the event without
                // changing the look, and a left press at 0, 0 changes the look without raising the
                // event.
                auto out = s.press(op.a, op.x, op.y);
                changed = out.changed;
                if (out.raise) raised += 'D';
                break;
            }
            case Op::Move:
                changed = s.move(op.a);
                break;
            case Op::Release: {
                // The release point decides whether MouseUp is raised, and the over flag decides
                // between Hover and Normal. A release at 90, 5 off the button therefore still adds
                // a U.
                auto out = s.release(op.b != 0, op.x, op.y);
                changed = out.changed;
                if (out.raise) raised += 'U';
                break;
            }
            case Op::Leave:
                changed = s.leave();
                break;
            case Op::KeyDown:
                changed = s.keyDown(op.a, op.b);
                break;
            case Op::KeyUp:
                changed = s.keyUp(op.a, op.b != 0);
                break;
            case Op::Enable:
                changed = s.setEnabled(op.a != 0);
                break;
            }
            // The bool adds 1 for a step that asks for a repaint and 0 otherwise.
            repaints += changed;
        }
        EXPECT_EQ(s.state(), r.state) << r.name;
        EXPECT_EQ(raised, r.raised) << r.name;
        EXPECT_EQ(repaints, r.repaints) << r.name;
    }
}

// ---- the widget ----

const QColor kHost(0, 96, 0);
// Colour of the picture frames and, in the mask test, the see-through colour. It differs from the
// fills and the caption colours, so a pixel count cannot mix them up.
const QColor kMagenta(255, 0, 255);
const QColor kNormalFill(200, 0, 0), kOverFill(0, 0, 200), kDownFill(0, 150, 150), kDisabledFill(90, 90, 90);
// These are OLE colours with red in the lowest byte, unlike the QColor constants above: 0x00FFFF
// is yellow and 0xFFFF00 is cyan. They need zq::ui::oleColor before being compared with pixels.
constexpr quint32 kWhite = 0xFFFFFF, kYellow = 0x00FFFF, kCyanish = 0xFFFF00, kGrey = 0xC0C0C0, kBlack = 0;

// Gives each test a shown host window with one button inside. The host is the button's parent and
// deletes it, so btn must not be deleted by a test or used after the fixture is gone.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(140, 70);
        // The host has to paint its own colour, since the mask test recognises see-through pixels
        // by finding kHost there.
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, kHost);
        host.setPalette(pal);
        btn = new GraphicButton(&host);
        btn->setGeometry(10, 10, 100, 40);
        // Unsmoothed text has pixels of exactly the caption colour; blended edge pixels would
        // escape the exact colour counts.
        btn->setFont(ctltest::captionFont(14));
        btn->setForeColor(kWhite);
        btn->setOverColor(kYellow);
        btn->setDownColor(kCyanish);
        btn->setDisabledColor(kGrey);
        host.move(200, 200);
        host.show();
        // The cursor is parked after the host has been placed and shown, because the target is
        // computed from the host's position on screen. A cursor left over the button could turn a
        // release into Hover.
        awayFromButton();
    }

    // The pictures are stretched from 50 by 20 to the button's 100 by 40, so the 2-pixel frame
    // becomes 4 pixels wide. Pixel 0, 0 is then frame and pixel 5, 5 is fill, and the fill colour
    // tells which state's picture was drawn.
    void setAllPictures() {
        btn->setPicture(ctltest::framedPicture({50, 20}, kNormalFill, kMagenta, 2));
        btn->setOverPicture(ctltest::framedPicture({50, 20}, kOverFill, kMagenta, 2));
        btn->setDownPicture(ctltest::framedPicture({50, 20}, kDownFill, kMagenta, 2));
        btn->setDisabledPicture(ctltest::framedPicture({50, 20}, kDisabledFill, kMagenta, 2));
    }

    // Delivers the event straight to the button before returning. The real cursor does not move,
    // so tests place it themselves with overButton or awayFromButton before a release.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = {}) {
        QMouseEvent e(type, QPointF(at), QPointF(btn->mapToGlobal(at)), button, buttons, mods);
        QApplication::sendEvent(btn, &e);
    }
    // The point is the middle of the 100 by 40 button.
    void overButton() { QCursor::setPos(btn->mapToGlobal(QPoint(50, 20))); }
    // Host point 130, 65 lies outside the button, which covers x 10 to 109 and y 10 to 49, but
    // still inside the 140 by 70 host.
    void awayFromButton() { QCursor::setPos(host.mapToGlobal(QPoint(130, 65))); }
    // Sends just the enter event and leaves the real cursor where it is.
    void enter() {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(btn->mapToGlobal(QPoint(5, 5))));
        QApplication::sendEvent(btn, &e);
    }
    void leaveEvt() {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(btn, &e);
    }
    // Grabs the button by itself, whereas hostShot also catches what shows through its masked
    // pixels.
    QImage shot() { return btn->grab().toImage(); }
    QImage hostShot() { return host.grab().toImage(); }

    QWidget host;
    GraphicButton* btn = nullptr;
};

TEST_F(ButtonTest, CreationDefaults) {
    GraphicButton fresh;
    EXPECT_EQ(fresh.state(), ButtonStates::Normal);
    EXPECT_EQ(fresh.ForeColor(), 0u);
    EXPECT_EQ(fresh.OverColor(), 0u);
    EXPECT_EQ(fresh.DownColor(), 0u);
    EXPECT_EQ(fresh.DisabledColor(), 0u);
    EXPECT_EQ(fresh.TextAlign(), 0);
    EXPECT_EQ(fresh.BorderStyle(), 0);
    EXPECT_EQ(fresh.BackColor(), zq::ui::kSysWindow);
    EXPECT_TRUE(fresh.Caption().isEmpty());
    EXPECT_TRUE(fresh.Picture().isNull());
    EXPECT_FALSE(fresh.UseMaskColor());

    // Disabled through its container, at creation or later.
    QWidget off;
    // The container is disabled before the button is made, so the constructor itself has to pick
    // up the inherited state; no later change event would tell it.
    off.setEnabled(false);
    GraphicButton inside(&off);
    EXPECT_EQ(inside.state(), ButtonStates::Disabled);
    // Here the button already exists and has to follow its parent's change in both directions.
    host.setEnabled(false);
    EXPECT_EQ(btn->state(), ButtonStates::Disabled);
    host.setEnabled(true);
    EXPECT_EQ(btn->state(), ButtonStates::Normal);
}

TEST_F(ButtonTest, MouseSequencesOnTheWidget) {
    QSignalSpy down(btn, &GraphicButton::MouseDown), up(btn, &GraphicButton::MouseUp),
        moved(btn, &GraphicButton::MouseMove), click(btn, &GraphicButton::Click);

    // Hover by entering and moving, then a left click released over the button.
    enter();
    EXPECT_EQ(btn->state(), ButtonStates::Hover);
    // Counts are compared with a value taken just before the step, because the fixture's setters
    // and the enter above have already caused redraws.
    int before = btn->redrawCount();
    mouse(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(btn->redrawCount(), before) << "a move in the same state does not repaint";
    EXPECT_EQ(moved.count(), 1);
    // Placed before the press so that the release afterwards finds the cursor over the button and
    // returns to Hover.
    overButton();
    mouse(QEvent::MouseButtonPress, {7, 9}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(btn->state(), ButtonStates::Pressed);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), 1);
    // Ctrl was held, which is reported as shift value 2.
    EXPECT_EQ(down[0][1].toInt(), 2);
    EXPECT_EQ(down[0][2].toFloat(), 7.0f);
    EXPECT_EQ(down[0][3].toFloat(), 9.0f);
    mouse(QEvent::MouseButtonRelease, {7, 9}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(btn->state(), ButtonStates::Hover);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(click.count(), 1);

    // Dragged off and released away: normal, no click.
    mouse(QEvent::MouseButtonPress, {7, 9}, Qt::LeftButton, Qt::LeftButton);
    // Point 150 is beyond the 100-pixel width, but the left button is still held, so the pressed
    // look stays.
    mouse(QEvent::MouseMove, {150, 9}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(btn->state(), ButtonStates::Pressed);
    awayFromButton();
    mouse(QEvent::MouseButtonRelease, {150, 9}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(btn->state(), ButtonStates::Normal);
    // MouseUp is raised even for a release off the button; Click is not.
    EXPECT_EQ(up.count(), 2);
    EXPECT_EQ(click.count(), 1);

    // A right press: MouseDown, no pressed look, no click.
    overButton();
    mouse(QEvent::MouseButtonPress, {30, 9}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(btn->state(), ButtonStates::Normal);
    // Three presses so far: the click, the drag and this right press, which counts although the
    // look stays Normal.
    EXPECT_EQ(down.count(), 3);
    EXPECT_EQ(down.last()[0].toInt(), 2);
    // A move with just the right button held gives the hover look, as in the transition table.
    mouse(QEvent::MouseMove, {31, 9}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(btn->state(), ButtonStates::Hover);
    mouse(QEvent::MouseButtonRelease, {31, 9}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(click.count(), 1);

    // A press at exactly (0, 0): pressed look, no MouseDown or MouseUp.
    mouse(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(btn->state(), ButtonStates::Pressed);
    mouse(QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
    // Both counts stay at 3, the right release above having raised the third MouseUp. The press
    // and release at 0, 0 changed the look and raised nothing.
    EXPECT_EQ(down.count(), 3);
    EXPECT_EQ(up.count(), 3);

    leaveEvt();
    EXPECT_EQ(btn->state(), ButtonStates::Normal);
}

// Qt sends press, release, double click, release. The double click takes the place of the second
// MouseDown, and the release after it raises MouseUp but no second Click, hence 1 down, 2 up, 1
// click and 1 double click.
TEST_F(ButtonTest, DoubleClickRaisesDblClickInPlaceOfTheSecondPress) {
    QSignalSpy down(btn, &GraphicButton::MouseDown), up(btn, &GraphicButton::MouseUp),
        click(btn, &GraphicButton::Click), dbl(btn, &GraphicButton::DblClick);
    overButton();
    mouse(QEvent::MouseButtonPress, {7, 9}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {7, 9}, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, {7, 9}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {7, 9}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(up.count(), 2);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(dbl.count(), 1);
}

TEST_F(ButtonTest, SpaceAndEnterPressTheLookOnly) {
    QSignalSpy down(btn, &GraphicButton::MouseDown), up(btn, &GraphicButton::MouseUp),
        click(btn, &GraphicButton::Click), keyDown(btn, &GraphicButton::KeyDown),
        keyUp(btn, &GraphicButton::KeyUp), keyPress(btn, &GraphicButton::KeyPress);
    // Rows with Shift, Ctrl or Alt keep the look they had on key down, yet the key release still
    // looks at the cursor: Shift+Space starts Normal and ends in Hover. Keypad Enter carries a
    // modifier in Qt that is reported as 0, so it presses like Return.
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool startHover, overOnRelease;
        int code, shift;
        int pressedLook; // state after the press
        int afterRelease;
    } rows[] = {
        {Qt::Key_Space, Qt::NoModifier, false, false, 32, 0, ButtonStates::Pressed, ButtonStates::Normal},
        {Qt::Key_Return, Qt::NoModifier, false, true, 13, 0, ButtonStates::Pressed, ButtonStates::Hover},
        {Qt::Key_Enter, Qt::KeypadModifier, false, false, 13, 0, ButtonStates::Pressed, ButtonStates::Normal},
        {Qt::Key_Space, Qt::ShiftModifier, false, true, 32, 1, ButtonStates::Normal, ButtonStates::Hover},
        {Qt::Key_Return, Qt::AltModifier, true, false, 13, 4, ButtonStates::Hover, ButtonStates::Normal},
        {Qt::Key_Space, Qt::ControlModifier, true, true, 32, 2, ButtonStates::Hover, ButtonStates::Hover},
        {Qt::Key_A, Qt::NoModifier, false, true, 65, 0, ButtonStates::Normal, ButtonStates::Normal},
    };
    for (const Row& r : rows) {
        // The key spies are emptied for each row so that first and last refer to this row's keys.
        // The mouse spies are left to add up for the check after the loop.
        keyDown.clear();
        keyUp.clear();
        // Resets the look left by the previous row before this row's start state is set.
        btn->MouseLeave();
        if (r.startHover) enter();
        QTest::keyPress(btn, r.key, r.mods);
        EXPECT_EQ(btn->state(), r.pressedLook) << r.code << "/" << r.shift;
        // QTest presses a modifier key first and releases it last: take the row's own key.
        ASSERT_FALSE(keyDown.isEmpty());
        EXPECT_EQ(keyDown.last()[0].toInt(), r.code);
        EXPECT_EQ(keyDown.last()[1].toInt(), r.shift);
        // The cursor moves between press and release because the release decides between Hover and
        // Normal by where it is then.
        r.overOnRelease ? overButton() : awayFromButton();
        QTest::keyRelease(btn, r.key, r.mods);
        EXPECT_EQ(btn->state(), r.afterRelease) << r.code << "/" << r.shift;
        ASSERT_FALSE(keyUp.isEmpty());
        // The row's own key is released before its modifier, so it is the first entry here,
        // whereas on the press it was the last.
        EXPECT_EQ(keyUp.first()[0].toInt(), r.code);
    }
    EXPECT_EQ(down.count() + up.count() + click.count(), 0) << "keys raise no mouse event and no click";
    ASSERT_GE(keyPress.count(), 1);
    // This spy is not cleared in the loop, so its first entry comes from the first row, Space,
    // which is 32.
    EXPECT_EQ(keyPress[0][0].toInt(), 32);
}

TEST_F(ButtonTest, EachStateDrawsItsPictureAndCaptionColour) {
    setAllPictures();
    btn->setCaption(QStringLiteral("Abc"));
    // The order of the rows is fixed: the index is compared with the button's state and used for
    // tops. Disabled comes last because a disabled button takes no further mouse input.
    struct Row {
        const char* name;
        std::function<void()> enterState;
        QColor fill;
        quint32 caption;
    } rows[] = {
        {"normal", [&] { btn->MouseLeave(); }, kNormalFill, kWhite},
        {"hover", [&] { enter(); }, kOverFill, kYellow},
        {"pressed",
         [&] {
             // A press at 0, 0 gives the pressed look without raising MouseDown.
             mouse(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
         },
         kDownFill, kCyanish},
        {"disabled", [&] { btn->setEnabled(false); }, kDisabledFill, kGrey},
    };
    const quint32 all[] = {kWhite, kYellow, kCyanish, kGrey};
    int tops[4] = {};
    for (int i = 0; i < 4; ++i) {
        rows[i].enterState();
        QImage img = shot();
        EXPECT_EQ(btn->state(), i) << rows[i].name;
        EXPECT_EQ(img.pixelColor(5, 5), rows[i].fill) << rows[i].name;
        EXPECT_EQ(img.pixelColor(0, 0), kMagenta) << rows[i].name << ": the frame, stretched";
        // Checks that the state's own caption colour is present and the other three are absent, so
        // drawing a second caption or leaving an old one behind would fail.
        for (quint32 c : all) {
            int n = ctltest::countColour(img, img.rect(), zq::ui::oleColor(c));
            if (c == rows[i].caption)
                EXPECT_GT(n, 20) << rows[i].name;
            else
                EXPECT_EQ(n, 0) << rows[i].name;
        }
        // Topmost caption row, and the longest run of caption colour (the hover underline).
        const QColor cc = zq::ui::oleColor(rows[i].caption);
        // Stays -1 until a caption pixel is met; the rows are scanned from the top, so the first
        // hit is the topmost one.
        int top = -1, longest = 0;
        for (int y = 0; y < img.height(); ++y) {
            int run = 0;
            for (int x = 0; x < img.width(); ++x) {
                // Another colour ends the run, and x restarts it on every row, so longest is an
                // unbroken horizontal stretch.
                run = img.pixelColor(x, y) == cc ? run + 1 : 0;
                longest = std::max(longest, run);
                if (run && top < 0) top = y;
            }
        }
        tops[i] = top;
        // An underline runs along nearly the whole text width, while the strokes of the letters
        // are short. The limits of 0.8 and 0.6 of the width leave a gap between the two cases.
        const double advance = QFontMetricsF(btn->Font()).horizontalAdvance(QStringLiteral("Abc"));
        if (i == ButtonStates::Hover)
            EXPECT_GE(longest, advance * 0.8) << "hover underlines";
        else
            EXPECT_LT(longest, advance * 0.6) << rows[i].name;
        ctltest::saveShot(*btn, QStringLiteral("button_pixels_%1").arg(rows[i].name));
    }
    // Hover scales the top offset by 0.9 and pressed by 1.25. With an 18-pixel caption in this
    // 40-pixel height the offset is 11 normally, 9.9 in hover and 13.75 when pressed. Pixel
    // rounding may hide the small hover shift, so equality is allowed there.
    EXPECT_LE(tops[ButtonStates::Hover], tops[ButtonStates::Normal]);
    EXPECT_GE(tops[ButtonStates::Pressed], tops[ButtonStates::Normal] + 2);
    EXPECT_EQ(tops[ButtonStates::Disabled], tops[ButtonStates::Normal]);
    btn->setEnabled(true);
    EXPECT_EQ(btn->state(), ButtonStates::Normal);
    EXPECT_EQ(shot().pixelColor(5, 5), kNormalFill);
}

TEST_F(ButtonTest, MissingStatePicturesFallBackToPicture) {
    btn->setPicture(ctltest::framedPicture({50, 20}, kNormalFill, kMagenta, 2));
    // A null image given to the setter must behave like a picture that was not set, or the
    // disabled button would be drawn without a background.
    btn->setDisabledPicture(QImage()); // an empty picture is none
    enter();
    EXPECT_EQ(shot().pixelColor(5, 5), kNormalFill);
    mouse(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(shot().pixelColor(5, 5), kNormalFill);
    btn->setEnabled(false);
    EXPECT_EQ(shot().pixelColor(5, 5), kNormalFill) << "a disabled button still draws Picture";
}

TEST_F(ButtonTest, LeaveWhileDisabledKeepsTheDisabledLook) {
    setAllPictures();
    enter();
    btn->setEnabled(false);
    // Both ways of leaving are tried, the Qt event and the direct MouseLeave call, since either
    // could reset the state to Normal.
    leaveEvt();
    btn->MouseLeave();
    EXPECT_EQ(btn->state(), ButtonStates::Disabled);
    EXPECT_EQ(shot().pixelColor(5, 5), kDisabledFill);
}

TEST_F(ButtonTest, MaskColourPixelsAreSeeThroughCaptionIncluded) {
    // A thick frame of the mask colour: the caption reaches into it.
    btn->setPicture(ctltest::framedPicture({100, 40}, kNormalFill, kMagenta, 13));
    // A 22-pixel font is taller than the 14-pixel fill, which forces the caption into the frame
    // above or below it.
    btn->setFont(ctltest::captionFont(22));
    btn->setCaption(QStringLiteral("WWWW"));
    btn->setMaskColor(zq::ui::oleFromColor(kMagenta));
    btn->setUseMaskColor(true);
    const QRect inner(13, 13, 74, 14);
    EXPECT_FALSE(btn->mask().isEmpty());
    EXPECT_FALSE(btn->mask().contains(QPoint(2, 2)));
    // Point 50, 5 lies in the top frame in the middle of the button, where a caption could reach.
    EXPECT_FALSE(btn->mask().contains(QPoint(50, 5)));
    EXPECT_TRUE(btn->mask().contains(QPoint(20, 20)));

    // The button's own image still holds the caption pixels over the frame. Finding some here is a
    // precondition: without them the zero counts in the host picture would prove nothing.
    const QImage own = btn->image();
    const QColor white = zq::ui::oleColor(kWhite);
    const QRect frameRows(0, 0, 100, 13);
    // The lower frame starts at row 27, which is 13 rows of frame plus 14 of fill.
    const QRect lowerRows(0, 27, 100, 13);
    ASSERT_GT(ctltest::countColour(own, frameRows, white) + ctltest::countColour(own, lowerRows, white), 0)
        << "the caption is drawn over the frame";

    QImage screen = hostShot();
    const QPoint o = btn->pos();
    EXPECT_EQ(screen.pixelColor(o + QPoint(1, 1)), kHost) << "mask pixels show what lies behind";
    EXPECT_EQ(screen.pixelColor(o + QPoint(20, 20)), kNormalFill);
    // The mask also cuts the caption pixels drawn over the frame, although their own colour is not
    // the mask colour.
    EXPECT_EQ(ctltest::countColour(screen, frameRows.translated(o), white), 0);
    EXPECT_EQ(ctltest::countColour(screen, lowerRows.translated(o), white), 0);
    EXPECT_GT(ctltest::countColour(screen, inner.translated(o), white), 0) << "caption shows on the picture";
    EXPECT_EQ(ctltest::countColour(screen, QRect(o, btn->size()), kMagenta), 0);

    // Without the mask colour the button is a full rectangle again, and the frame shows in its
    // real colour.
    btn->setUseMaskColor(false);
    EXPECT_TRUE(btn->mask().isEmpty());
    EXPECT_EQ(hostShot().pixelColor(o + QPoint(1, 1)), kMagenta);
}

TEST_F(ButtonTest, AutoRedrawFalseSuspendsDrawingUntilSetTrue) {
    btn->setPicture(ctltest::framedPicture({50, 20}, kNormalFill, kMagenta, 2));
    btn->setAutoRedraw(false);
    // Taken after drawing is suspended, so the changes below must leave the count exactly here.
    const int before = btn->redrawCount();
    btn->setCaption(QStringLiteral("Abc"));
    btn->setForeColor(kYellow);
    btn->setPicture(ctltest::framedPicture({50, 20}, kOverFill, kMagenta, 2));
    btn->resize(90, 30);
    enter();
    EXPECT_EQ(btn->redrawCount(), before);
    EXPECT_EQ(shot().pixelColor(5, 5), kNormalFill) << "the old image stays";
    // Turning drawing back on makes one redraw that takes in the caption, colour, picture, size
    // and state changed meanwhile.
    btn->setAutoRedraw(true);
    EXPECT_EQ(btn->redrawCount(), before + 1);
    QImage img = shot();
    // The expected colour belongs to the new Picture set above. No OverPicture is set, so the
    // hovering button falls back to Picture.
    EXPECT_EQ(img.pixelColor(5, 5), kOverFill);
    EXPECT_EQ(img.size(), QSize(90, 30));
}

// The rows run in order on one button, so a "same" row repeats the value of the row before it or
// one set by the fixture. Three properties differ from the rest: Font redraws and notifies even
// for an equal font, BorderStyle notifies without a redraw even when unchanged, and TextAlign
// redraws on change without a notice.
TEST_F(ButtonTest, SettersRepaintAndNotifyOnlyOnChange) {
    QSignalSpy notices(btn, &GraphicButton::PropertyChanged);
    struct Row {
        const char* name;
        std::function<void()> set;
        int redraws;
        QString notice; // empty: none
    } rows[] = {
        {"same ForeColor", [&] { btn->setForeColor(kWhite); }, 0, {}},
        {"ForeColor", [&] { btn->setForeColor(kBlack); }, 1, "ForeColor"},
        {"same OverColor", [&] { btn->setOverColor(kYellow); }, 0, {}},
        {"OverColor", [&] { btn->setOverColor(kBlack); }, 1, "OverColor"},
        {"DownColor", [&] { btn->setDownColor(kBlack); }, 1, "DownColor"},
        {"DisabledColor", [&] { btn->setDisabledColor(kBlack); }, 1, "DisabledColor"},
        {"Caption", [&] { btn->setCaption("Go"); }, 1, "Caption"},
        {"same Caption", [&] { btn->setCaption("Go"); }, 0, {}},
        {"BackColor", [&] { btn->setBackColor(0x123456); }, 1, "BackColor"},
        {"same BackColor", [&] { btn->setBackColor(0x123456); }, 0, {}},
        {"same Font", [&] { btn->setFont(btn->Font()); }, 1, "Font"},
        {"BorderStyle", [&] { btn->setBorderStyle(1); }, 0, "BorderStyle"},
        {"same BorderStyle", [&] { btn->setBorderStyle(1); }, 0, "BorderStyle"},
        {"TextAlign", [&] { btn->setTextAlign(2); }, 1, {}},
        {"same TextAlign", [&] { btn->setTextAlign(2); }, 0, {}},
        {"MaskColor", [&] { btn->setMaskColor(0x00FF00); }, 1, "MaskColor"},
        {"same MaskColor", [&] { btn->setMaskColor(0x00FF00); }, 0, {}},
        {"UseMaskColor", [&] { btn->setUseMaskColor(true); }, 1, "UseMaskColor"},
        {"same UseMaskColor", [&] { btn->setUseMaskColor(true); }, 0, {}},
        {"OverPicture while normal", [&] { btn->setOverPicture(QImage(4, 4, QImage::Format_RGB32)); }, 0,
         "OverPicture"},
        {"DownPicture while normal", [&] { btn->setDownPicture(QImage(4, 4, QImage::Format_RGB32)); }, 0,
         "DownPicture"},
        {"DisabledPicture", [&] { btn->setDisabledPicture(QImage(4, 4, QImage::Format_RGB32)); }, 0,
         "DisabledPicture"},
        {"Picture", [&] { btn->setPicture(QImage(4, 4, QImage::Format_RGB32)); }, 1, "Picture"},
        {"Picture none", [&] { btn->setPicture(QImage()); }, 1, "Picture"},
        {"AutoRedraw True", [&] { btn->setAutoRedraw(true); }, 1, {}},
    };
    for (const Row& r : rows) {
        // Notices and the redraw baseline are taken anew for each row, while the button keeps the
        // values set by earlier rows.
        notices.clear();
        const int before = btn->redrawCount();
        r.set();
        EXPECT_EQ(btn->redrawCount() - before, r.redraws) << r.name;
        if (r.notice.isEmpty()) {
            EXPECT_EQ(notices.count(), 0) << r.name;
        } else {
            // Stops the test when the count is wrong, since the next line reads the first entry.
            ASSERT_EQ(notices.count(), 1) << r.name;
            EXPECT_EQ(notices[0][0].toString(), r.notice) << r.name;
        }
    }
}

// The counterpart of the setter table, where OverPicture and DownPicture cause no redraw in the
// Normal state: here each is set while its own state is showing and has to be drawn at once.
TEST_F(ButtonTest, StatePictureWritesRepaintOnlyInTheirState) {
    btn->setPicture(ctltest::framedPicture({50, 20}, kNormalFill, kMagenta, 2));
    enter();
    int before = btn->redrawCount();
    btn->setOverPicture(ctltest::framedPicture({50, 20}, kOverFill, kMagenta, 2));
    EXPECT_EQ(btn->redrawCount(), before + 1);
    EXPECT_EQ(shot().pixelColor(5, 5), kOverFill) << "shown at once while hovering";
    mouse(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    // Taken again after the press, whose own redraw must not be counted for the setter.
    before = btn->redrawCount();
    btn->setDownPicture(ctltest::framedPicture({50, 20}, kDownFill, kMagenta, 2));
    EXPECT_EQ(btn->redrawCount(), before + 1);
    EXPECT_EQ(shot().pixelColor(5, 5), kDownFill);
}

TEST_F(ButtonTest, ClearingPictureDropsTheKeptBackground) {
    btn->setBackColor(0x00FF0000); // blue
    btn->setPicture(ctltest::framedPicture({50, 20}, kNormalFill, kMagenta, 2));
    EXPECT_EQ(shot().pixelColor(5, 5), kNormalFill);
    btn->setPicture(QImage());
    // Both the former fill and the former frame pixel must show BackColor, which proves that no
    // part of the old picture is kept under the new drawing.
    EXPECT_EQ(shot().pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(shot().pixelColor(0, 0), QColor(0, 0, 255));
}

TEST_F(ButtonTest, TextAlignAndBorderStyleLeaveTheDrawingAlone) {
    setAllPictures();
    btn->setCaption(QStringLiteral("Abc"));
    const QImage reference = btn->image();
    // 7 and -3 are included to show that unusual values leave the drawing alone as well.
    for (int v : {0, 1, 2, 4, 7, -3}) {
        btn->setTextAlign(v);
        btn->setBorderStyle(short(v));
        EXPECT_EQ(btn->image(), reference) << v;
    }
}

TEST_F(ButtonTest, SavedSetRoundTripsAndDefaults) {
    const QFont ambient = ctltest::captionFont(13);
    GraphicButton restored(&host);
    // Reading an empty set applies the stored defaults, which differ from those of a new button:
    // ForeColor becomes kSysButtonFace instead of 0 and TextAlign 4 instead of 0. The font comes
    // from the ambient argument.
    restored.ReadProperties({}, ambient);
    EXPECT_EQ(restored.WriteProperties(), GraphicButton::defaultProperties(ambient));
    EXPECT_EQ(restored.ForeColor(), zq::ui::kSysButtonFace);
    EXPECT_EQ(restored.TextAlign(), 4);

    setAllPictures();
    btn->setCaption(QStringLiteral("系统开机"));
    btn->setMaskColor(0x00FF00FF);
    btn->setUseMaskColor(true);
    btn->setBorderStyle(1);
    btn->setTextAlign(1);
    btn->setBackColor(0x00112233);
    const QVariantMap saved = btn->WriteProperties();
    // The set has a fixed size, so a property added to or dropped from WriteProperties has to be
    // matched here.
    EXPECT_EQ(saved.size(), 15);
    GraphicButton copy(&host);
    copy.resize(btn->size());
    copy.ReadProperties(saved, ambient);
    EXPECT_EQ(copy.WriteProperties(), saved);
    EXPECT_EQ(copy.Caption(), QStringLiteral("系统开机"));
    EXPECT_EQ(copy.Picture(), btn->Picture());

    // Colours stored as signed 32-bit values read back as the same colour.
    QVariantMap signedColours = saved;
    // As a signed int, 0x8000000F is -2147483633. Reading it back must keep the bit pattern, since
    // the high bit marks a system colour.
    signedColours["ForeColor"] = int(0x8000000F);
    copy.ReadProperties(signedColours, ambient);
    EXPECT_EQ(copy.ForeColor(), 0x8000000Fu);
}

TEST_F(ButtonTest, RestoredButtonStaysBlankUntilAutoRedraw) {
    setAllPictures();
    const QVariantMap saved = btn->WriteProperties();
    GraphicButton* copy = new GraphicButton(&host);
    // Same place as btn, whose picture has the same fill; the copy is raised above it and grabbed
    // by itself.
    copy->setGeometry(10, 10, 100, 40);
    copy->ReadProperties(saved);
    copy->show();
    copy->raise();
    // ReadProperties leaves drawing suspended, so neither reading nor showing the button makes an
    // image. Code that restores a button has to call setAutoRedraw(true) to make it appear.
    EXPECT_EQ(copy->redrawCount(), 0);
    EXPECT_TRUE(copy->image().isNull());
    EXPECT_EQ(copy->grab().toImage().pixelColor(5, 5), zq::ui::oleColor(copy->BackColor()));
    copy->setAutoRedraw(true);
    EXPECT_EQ(copy->redrawCount(), 1);
    EXPECT_EQ(copy->grab().toImage().pixelColor(5, 5), kNormalFill);
}

TEST_F(ButtonTest, CopyDesignSettingsGivesTheSameLook) {
    setAllPictures();
    btn->setCaption(QStringLiteral("Abc"));
    GraphicButton* other = new GraphicButton(&host);
    // Size is set separately, because the two images can be equal only when both buttons have the
    // same dimensions.
    other->resize(btn->size());
    other->copyDesignSettings(*btn);
    // Drawing is switched on after the settings are copied, so that image() reflects them.
    other->setAutoRedraw(true);
    EXPECT_EQ(other->image(), btn->image());
}

TEST(GraphicButtonBadInput, OddPicturesNeverFail) {
    GraphicButton b;
    b.resize(60, 20);
    // No picture, one bit per pixel, very wide and flat, and greyscale. The pixels are left unset,
    // so the test checks the size of the result and not its colours.
    const QImage odd[] = {QImage(), QImage(1, 1, QImage::Format_Mono), QImage(3000, 2, QImage::Format_ARGB32),
                          QImage(5, 5, QImage::Format_Grayscale8)};
    for (const QImage& p : odd) {
        b.setPicture(p);
        b.setOverPicture(p);
        // The flag flips on each pass, so the null and the wide picture are drawn with the mask
        // colour on, the other two with it off.
        b.setUseMaskColor(!b.UseMaskColor());
        EXPECT_EQ(b.image().size(), QSize(60, 20));
    }
    QVariantMap bag;
    // The three entries fail in different ways: a path without a file, bytes that are not an
    // image, and a number where a font belongs. Reading them must leave Picture null and the
    // button still able to draw.
    bag["Picture"] = QStringLiteral("/no/such/picture.jpg");
    bag["OverPicture"] = QByteArray("not a picture");
    bag["Font"] = 42;
    b.ReadProperties(bag);
    b.setAutoRedraw(true);
    EXPECT_TRUE(b.Picture().isNull());
    EXPECT_EQ(b.image().size(), QSize(60, 20));
}

// ---- screenshots for a person to look at ----

TEST(GraphicButtonShots, EachStateIsWritten) {
    QWidget host;
    host.resize(200, 80);
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 60));
    host.setPalette(pal);
    for (bool masked : {false, true}) {
        GraphicButton* b = new GraphicButton(&host);
        b->setGeometry(20, 16, 160, 48);
        QFont f = ctltest::captionFont(18);
        // Puts normal smoothing back, because these files are for viewing and no pixel is counted
        // in them.
        f.setStyleStrategy(QFont::PreferDefault);
        b->setFont(f);
        b->setCaption(QStringLiteral("系统开机"));
        b->setForeColor(0xFFFFFF);
        b->setOverColor(0x00FFFF);
        b->setDownColor(0xFFFF80);
        b->setDisabledColor(0xA0A0A0);
        // The same magenta as the mask colour set below, so the ring vanishes in the masked pass
        // and stays visible in the other.
        const QColor ring(255, 0, 255);
        b->setPicture(ctltest::gradientPicture({80, 24}, QColor(80, 120, 220), QColor(20, 40, 120), ring, 2));
        b->setOverPicture(
            ctltest::gradientPicture({80, 24}, QColor(120, 170, 255), QColor(40, 80, 180), ring, 2));
        b->setDownPicture(
            ctltest::gradientPicture({80, 24}, QColor(20, 40, 120), QColor(80, 120, 220), ring, 2));
        b->setDisabledPicture(
            ctltest::gradientPicture({80, 24}, QColor(150, 150, 150), QColor(90, 90, 90), ring, 2));
        b->setMaskColor(0x00FF00FF);
        b->setUseMaskColor(masked);
        host.show();
        b->show();
        // Gives the masked pass its own file names; otherwise it would overwrite the shots of the
        // first pass.
        const QString suffix = masked ? QStringLiteral("_mask") : QString();
        // Disabled stands last, since a disabled button would ignore the enter and press events.
        // The lambdas refer to b, so they must run before it is deleted at the end of the pass.
        std::vector<std::pair<QString, std::function<void()>>> states = {
            {"normal", [&] { b->MouseLeave(); }},
            {"hover",
             [&] {
                 QEnterEvent e({5, 5}, {5, 5}, {5, 5});
                 QApplication::sendEvent(b, &e);
             }},
            {"pressed",
             [&] {
                 QMouseEvent e(QEvent::MouseButtonPress, {0, 0}, {0, 0}, Qt::LeftButton, Qt::LeftButton, {});
                 QApplication::sendEvent(b, &e);
             }},
            {"disabled", [&] { b->setEnabled(false); }},
        };
        for (auto& [name, go] : states) {
            go();
            // The host is saved instead of the button, so that its background shows where the mask
            // cuts the ring away.
            const QString file = ctltest::saveShot(host, "button_" + name + suffix);
            // saveShot returns an empty name on failure; its size reads as 0, so the check fails
            // then too.
            EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
        }
        // Removes the button from the host before the next pass puts a new one in the same place.
        delete b;
    }
}

} // namespace
