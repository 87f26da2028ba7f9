// The panel editor's key control: the picture by pointer state, the leave timer, presses and clicks,
// the Paint event and the five saved properties.
#include "PanelKeyButton.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace zq::panel;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QPixmap picture(QSize size, QColor colour) {
    QPixmap p(size);
    p.fill(colour);
    return p;
}

class KeyButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder.setGeometry(100, 100, 300, 200);
        key = new GraphicButton(&holder);
        key->move(40, 30);
        key->setBmpNormal(normal);
        holder.show();
    }
    // An event straight to the control, at a point in its own pixels.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
              Qt::KeyboardModifiers mods = {}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), QPointF(key->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(key, &e);
    }
    QWidget holder;
    GraphicButton* key = nullptr;
    const QPixmap normal = picture({48, 35}, Qt::gray), over = picture({48, 35}, Qt::white),
                  pushed = picture({48, 35}, Qt::black);
};

TEST_F(KeyButtonTest, PictureFollowsThePointerState) {
    enum Step { MoveIn, MoveOut, Press, ReleaseIn };
    struct Case {
        const char* name;
        bool hasOver, hasPushed;
        std::vector<Step> steps;
        char shown; // n normal, o over, p pushed
    } cases[] = {
        {"over", true, true, {MoveIn}, 'o'},
        {"over without its picture", false, true, {MoveIn}, 'n'},
        {"over and pressed", true, true, {MoveIn, Press}, 'p'},
        {"pressed without its picture", true, false, {MoveIn, Press}, 'n'},
        {"pressed, never over", true, true, {Press}, 'n'},
        {"released inside", true, true, {MoveIn, Press, ReleaseIn}, 'o'},
        {"moved out while held", true, true, {MoveIn, Press, MoveOut}, 'n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key->setBmpOver(c.hasOver ? over : QPixmap());
        key->setBmpPushed(c.hasPushed ? pushed : QPixmap());
        send(QEvent::MouseMove, {60, 5}); // outside: the state starts normal
        send(QEvent::MouseButtonRelease, {60, 5}, Qt::LeftButton);
        ASSERT_FALSE(key->isOver());
        ASSERT_FALSE(key->isPressed());
        for (Step s : c.steps) {
            if (s == MoveIn) send(QEvent::MouseMove, {5, 5});
            if (s == MoveOut) send(QEvent::MouseMove, {48, 5}, Qt::LeftButton);
            if (s == Press) send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
            if (s == ReleaseIn) send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
        }
        const QPixmap& want = c.shown == 'o' ? over : c.shown == 'p' ? pushed : normal;
        EXPECT_EQ(key->shownPicture().toImage(), want.toImage());
        EXPECT_EQ(key->grab().toImage().convertToFormat(QImage::Format_RGB32), want.toImage().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(KeyButtonTest, MovesInsideAreReportedAndTheLastColumnIsOutside) {
    QSignalSpy moves(key, &GraphicButton::MouseMove);
    send(QEvent::MouseMove, {47, 35}, Qt::NoButton, Qt::ShiftModifier); // last row: inside
    EXPECT_TRUE(key->isOver());
    EXPECT_TRUE(key->tmr.isActive());
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0], (QList<QVariant>{0, 1, 47.0, 35.0}));
    send(QEvent::MouseMove, {48, 10}); // last column: outside
    EXPECT_FALSE(key->isOver());
    EXPECT_FALSE(key->tmr.isActive());
    EXPECT_EQ(moves.count(), 1);
}

TEST_F(KeyButtonTest, TimerEndsTheHoverOnceThePointerIsOverAnotherWindow) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    QCursor::setPos(key->mapToGlobal(QPoint(10, 10)));
    if (QApplication::widgetAt(QCursor::pos()) != key) GTEST_SKIP() << "this platform does not place the pointer";
    key->setBmpOver(over);
    key->setBmpPushed(pushed);
    send(QEvent::MouseMove, {10, 10});
    send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(key->tmr.interval(), 10);
    // While the pointer stays over the control the ticks change nothing.
    waitUntil([] { return false; }, 60);
    EXPECT_TRUE(key->isOver());
    EXPECT_TRUE(key->isPressed());
    QCursor::setPos(holder.mapToGlobal(QPoint(250, 150)));
    ASSERT_TRUE(waitUntil([&] { return !key->tmr.isActive(); }, 20000));
    EXPECT_FALSE(key->isOver());
    EXPECT_FALSE(key->isPressed());
    EXPECT_EQ(key->shownPicture().toImage(), normal.toImage());
}

TEST_F(KeyButtonTest, PressesReportTheirButtonAndAReleaseInsideClicks) {
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        QPoint release;
        int vbButton, vbShift;
        bool click;
    } cases[] = {
        {Qt::LeftButton, {}, {5, 5}, 1, 0, true},
        {Qt::RightButton, Qt::ControlModifier, {5, 5}, 2, 2, true},
        {Qt::MiddleButton, Qt::AltModifier, {5, 35}, 4, 4, true}, // last row: inside
        {Qt::LeftButton, Qt::ShiftModifier, {48, 5}, 1, 1, false}, // last column: outside
        {Qt::LeftButton, {}, {-1, 5}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vbButton * 100 + c.release.x());
        QSignalSpy downs(key, &GraphicButton::MouseDown);
        QSignalSpy clicks(key, &GraphicButton::Click);
        bool pressedWhenReported = false;
        auto seen = QObject::connect(key, &GraphicButton::MouseDown, [&] { pressedWhenReported = key->isPressed(); });
        send(QEvent::MouseButtonPress, {7, 9}, c.button, c.mods);
        QObject::disconnect(seen);
        ASSERT_EQ(downs.count(), 1);
        EXPECT_EQ(downs[0], (QList<QVariant>{c.vbButton, c.vbShift, 7.0, 9.0}));
        EXPECT_TRUE(pressedWhenReported);
        send(QEvent::MouseButtonRelease, c.release, c.button);
        EXPECT_FALSE(key->isPressed());
        EXPECT_EQ(clicks.count(), c.click ? 1 : 0);
    }
}

TEST_F(KeyButtonTest, EveryRepaintEndsWithPaint) {
    auto* bare = new GraphicButton(&holder); // without pictures it still reports its repaints
    bare->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    for (GraphicButton* b : {key, bare}) {
        QSignalSpy paints(b, &GraphicButton::Paint);
        b->repaint();
        EXPECT_EQ(paints.count(), 1);
        b->grab();
        EXPECT_EQ(paints.count(), 2);
    }
}

TEST_F(KeyButtonTest, FiveSavedPropertiesInTheirOrder) {
    key->setBmpOver(over);
    key->SoundOver = 3;
    key->SoundClick = 7;
    const PropertyBag written = key->WriteProperties();
    std::vector<QString> names;
    for (const auto& [name, value] : written) names.push_back(name);
    EXPECT_EQ(names, (std::vector<QString>{"bmpNormal", "bmpOver", "bmpPushed", "SoundOver", "SoundClick"}));
    EXPECT_EQ(written[1].second.value<QPixmap>().toImage(), over.toImage());
    EXPECT_TRUE(written[2].second.value<QPixmap>().isNull());
    EXPECT_EQ(written[4].second.toInt(), 7);

    // Read back into a fresh control: bmpNormal sizes it; SoundClick is missing (default 0); a bmpPushed
    // that is no picture and a SoundOver that is no number are skipped.
    GraphicButton fresh(&holder);
    fresh.resize(10, 10);
    fresh.setBmpPushed(pushed);
    fresh.SoundOver = 9;
    fresh.SoundClick = 9;
    fresh.ReadProperties({{"bmpNormal", picture({48, 35}, Qt::red)},
                          {"bmpOver", QPixmap()},
                          {"bmpPushed", QStringLiteral("pushed.bmp")},
                          {"SoundOver", QStringLiteral("loud")}});
    EXPECT_EQ(fresh.size(), QSize(48, 35)); // 720 x 525 twips at 15 twips a pixel
    EXPECT_EQ(fresh.bmpNormal().toImage(), picture({48, 35}, Qt::red).toImage());
    EXPECT_TRUE(fresh.bmpOver().isNull());
    EXPECT_EQ(fresh.bmpPushed().toImage(), pushed.toImage());
    EXPECT_EQ(fresh.SoundOver, 9);
    EXPECT_EQ(fresh.SoundClick, 0);
    // A written set restores an equal control.
    GraphicButton copy(&holder);
    copy.ReadProperties(written);
    EXPECT_EQ(copy.size(), key->size());
    EXPECT_EQ(copy.bmpOver().toImage(), over.toImage());
    EXPECT_EQ(copy.SoundOver, 3);
    EXPECT_EQ(copy.SoundClick, 7);
}

TEST_F(KeyButtonTest, ShowingTakesTheNormalPicturesSize) {
    key->hide();
    key->resize(10, 12);
    key->show();
    EXPECT_EQ(key->size(), QSize(48, 35));
    GraphicButton bare(&holder);
    bare.resize(30, 20);
    bare.show();
    EXPECT_EQ(bare.size(), QSize(30, 20));
}

} // namespace
