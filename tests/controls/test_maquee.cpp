// The scrolling marquee: layout and tick arithmetic, timer control, members, saved set, events.
#include "ControlShots.h"
#include "Maquee.h"
#include "TestSupport.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

using zq::Maquee;
using zq::MarqueeMotion;

namespace {

// Sets every input before calling layout(), which derives L0, L1 and top from them; a field
// changed afterwards leaves those three stale until layout() runs again. The parameter order is
// width, two caption widths, gap, then heights, so a height can only be passed by also giving the
// gap.
MarqueeMotion sizes(double W, double w0, double w1, double g = 210, double H = 795, double h0 = 300) {
    MarqueeMotion m;
    m.W = W;
    m.H = H;
    m.w0 = w0;
    m.w1 = w1;
    m.h0 = h0;
    m.g = g;
    m.layout();
    return m;
}

// L0 centres the main copy, L1 parks the follower just outside the left edge at -w1, and top
// centres vertically. Halving rounds the difference half to even first, then drops the fraction
// towards zero: 3001 - 1000 = 2001 gives 1000, 35.5 becomes 36 and gives 18, and 300 - 303 = -3
// gives -1. A caption wider than the surface gets a negative L0, as in (1000 - 1500) / 2 = -250.
TEST(MarqueeMotion, LayoutTable) {
    struct Row {
        double W, H, w0, w1, h0;
        double L0, L1, top;
    } rows[] = {
        {3000, 795, 1000, 1000, 240, 1000, -1000, 277},
        {1000, 795, 1500, 1500, 240, -250, -1500, 277},
        {3001, 800, 1000, 900, 255, 1000, -900, 272},
        {1034.5, 300, 1000, 10, 301, 17, -10, 0}, // 34.5 rounds to 34; -1 halves to 0
        {1035.5, 300, 1000, 10, 303, 18, -10, -1},
    };
    for (const Row& r : rows) {
        MarqueeMotion m = sizes(r.W, r.w0, r.w1, 0, r.H, r.h0);
        EXPECT_EQ(m.L0, r.L0) << r.W;
        EXPECT_EQ(m.L1, r.L1) << r.W;
        EXPECT_EQ(m.top, r.top) << r.W;
    }
    MarqueeMotion m = sizes(3000, 1000, 1000);
    // Both fields are disturbed so that one layout() call shows the split: the position is
    // recomputed from the sizes, the direction survives.
    m.leftwards = true;
    m.L0 = 5;
    m.layout();
    EXPECT_TRUE(m.leftwards) << "layout keeps the bounce direction";
    EXPECT_EQ(m.L0, 1000);
}

// Style 1 moves both copies right, style 2 moves both left, style 0 bounces the main copy alone,
// and other styles move nothing. Only the magnitude of the step counts, since the style picks the
// direction.
TEST(MarqueeMotion, TickTable) {
    struct Row {
        const char* name;
        // Held by value, so a row may start from the plain layout or from a state moved by at()
        // without affecting its neighbours.
        MarqueeMotion start;
        int style, step, ticks;
        double L0, L1;
        bool leftwards;
    };
    // Takes the motion by value and skips layout(), so the positions given here are not centred
    // again. It puts the copies right beside an edge instead of ticking them there.
    auto at = [](MarqueeMotion m, double L0, double L1, bool left = false) {
        m.L0 = L0;
        m.L1 = L1;
        m.leftwards = left;
        return m;
    };
    const MarqueeMotion base = sizes(3000, 1000, 1000);
    // In style 1 a copy whose left reaches W goes back to minus its width and gap: after 20 ticks
    // 1000 + 2000 = 3000, so L0 becomes -(1000 + 210) = -1210. At most one copy wraps per tick,
    // the main one first, so a follower at 2980 runs on to 3080 and wraps a tick later. In style 2
    // a copy re-enters at W + g = 3210. There the follower is tested against w0: with w1 = 400 it
    // reaches -500 and does not wrap, because -500 is still above -1000.
    const Row rows[] = {
        {"style 1, 19 ticks", base, 1, 100, 19, 2900, 900, false},
        {"style 1, 20 ticks: main copy re-enters", base, 1, 100, 20, -1210, 1000, false},
        {"style 1, one copy per tick", at(base, 2950, 2980), 1, 100, 1, -1210, 3080, false},
        {"style 1, follower next tick", at(base, 2950, 2980), 1, 100, 2, -1110, -1210, false},
        {"style 1, follower re-enters by its own width", at(sizes(3000, 1000, 400), 1000, 2950), 1, 100, 1,
         1100, -610, false},
        {"style 2, first tick", base, 2, 100, 1, 900, 3210, false},
        {"style 2, main copy first", at(base, -950, -990), 2, 100, 1, 3210, -1090, false},
        {"style 2, follower judged by the main width", sizes(3000, 1000, 400), 2, 100, 1, 900, -500, false},
        {"bounce turns at the right edge", base, 0, 100, 10, 2000, -1000, true},
        {"bounce turns at the left edge", base, 0, 100, 30, 0, -1000, false},
        {"bounce goes right again", base, 0, 100, 31, 100, -1000, false},
        {"bounce overshoots by up to a step", sizes(3050, 1000, 1000), 0, 100, 11, 2125, -1000, true},
        {"wide caption turns every tick (1)", sizes(1000, 1500, 1500), 0, 100, 1, -150, -1500, true},
        {"wide caption turns every tick (2)", sizes(1000, 1500, 1500), 0, 100, 2, -250, -1500, false},
        {"wide caption turns every tick (7)", sizes(1000, 1500, 1500), 0, 100, 7, -150, -1500, true},
        {"style 3 stays", at(base, 123, 456), 3, 100, 5, 123, 456, false},
        {"style -1 stays", at(base, 123, 456), -1, 100, 5, 123, 456, false},
        {"step 0 stays", base, 1, 0, 5, 1000, -1000, false},
        {"negative step runs the style's way", base, 1, -100, 20, -1210, 1000, false},
        {"negative step bounces", base, 0, -100, 10, 2000, -1000, true},
    };
    // Exact comparison of doubles is sound here because the positions are whole numbers. The
    // bounce turns after the move that reaches an edge, so it can overshoot: from 1025, 11 ticks
    // give 2125, whose right end 3125 lies 75 past W = 3050.
    for (const Row& r : rows) {
        MarqueeMotion m = r.start;
        for (int i = 0; i < r.ticks; ++i)
            m.tick(r.style, r.step);
        EXPECT_EQ(m.L0, r.L0) << r.name;
        EXPECT_EQ(m.L1, r.L1) << r.name;
        EXPECT_EQ(m.leftwards, r.leftwards) << r.name;
    }
}

// Gives each test a shown host and a restored control with a known size and font. The tests call
// tmr_Timer() directly, so positions follow from the number of calls and not from elapsed time.
class MaqueeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(400, 120);
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        // The host colour is one that a see-through control must let shine through, which the
        // BackStyle test reads back pixel by pixel.
        pal.setColor(QPalette::Window, QColor(0, 96, 0));
        host.setPalette(pal);
        maq = new Maquee(&host);
        maq->setGeometry(20, 20, 320, 53); // 4800 x 795 twips
        // An empty bag makes the control take its restore defaults, with the given font as the
        // ambient one. Tests here therefore start with Speed 300 and Step 100, unlike a merely
        // constructed control.
        maq->ReadProperties({}, ctltest::captionFont(12));
        host.show();
    }
    // Converts twips to pixels at 15 to 1, rounding halves to even, so 37.5 twips is 2.5 pixels
    // and gives 2. Label positions are compared through it because they are whole pixels while the
    // motion keeps twips.
    int px(double twips) const { return int(zq::ui::roundBankers(twips / 15)); }

    QWidget host;
    Maquee* maq = nullptr;
};

// Covers the state between construction and ReadProperties. The timer already runs although Step
// is 0, whereas a later setStep(0) stops it.
TEST(MaqueeCreation, DesignDefaults) {
    Maquee m;
    EXPECT_EQ(m.size(), QSize(320, 53));
    EXPECT_EQ(m.Caption(), QStringLiteral("云岚科技开发有限公司"));
    EXPECT_EQ(m.Style(), 0);
    EXPECT_EQ(m.Step(), 0);
    EXPECT_EQ(m.Speed(), 100);
    EXPECT_TRUE(m.tmr->isActive()) << "ticks at the design interval, moving nothing";
    const double L0 = m.motion().L0;
    m.tmr_Timer();
    EXPECT_EQ(m.motion().L0, L0);
}

TEST_F(MaqueeTest, RestoredDefaultsBounceFromTheCentre) {
    EXPECT_EQ(maq->Caption(), QStringLiteral("江州云岚科技开发有限公司"));
    EXPECT_EQ(maq->Speed(), 300);
    EXPECT_EQ(maq->Step(), 100);
    EXPECT_EQ(maq->BackColor(), zq::ui::kSysButtonFace);
    EXPECT_EQ(maq->ForeColor(), zq::ui::kSysButtonText);
    EXPECT_TRUE(maq->tmr->isActive());
    EXPECT_FALSE(maq->lbl[1]->isVisible());
    EXPECT_EQ(maq->lbl[1]->text(), maq->Caption());

    const MarqueeMotion& m = maq->motion();
    EXPECT_EQ(m.W, 4800);
    EXPECT_EQ(m.H, 795);
    // The caption width comes from the label's real pixel width, so the expected values follow
    // whatever font the machine supplies.
    EXPECT_EQ(m.w0, maq->lbl[0]->width() * 15);
    EXPECT_EQ(m.L0, double(zq::ui::intDivide(m.W - m.w0, 2)));
    EXPECT_EQ(maq->lbl[0]->x(), px(m.L0));
    EXPECT_EQ(maq->lbl[0]->y(), px(m.top));
    // The QWidget:: qualifier picks the widget's own font; the caption font is set separately
    // through Maquee's setFont().
    const double gap = QFontMetricsF(maq->QWidget::font()).horizontalAdvance(QStringLiteral("汉")) * 15;
    EXPECT_EQ(m.g, gap) << "the gap is measured in the surface's font";

    // A copy of the number, needed as the fixed origin for the ticks that follow.
    const double start = m.L0;
    for (int i = 1; i <= 3; ++i) {
        maq->tmr_Timer();
        EXPECT_EQ(maq->motion().L0, start + 100 * i);
        EXPECT_EQ(maq->lbl[0]->x(), px(start + 100 * i));
    }
    // Ticks until the right end reaches the edge, then back.
    int guard = 0;
    // The guard ends the loop if the direction never flips. A hundred ticks of 100 twips cover
    // 10000, well beyond the 4800 width, so a working bounce ends it first.
    while (!maq->motion().leftwards && guard++ < 100)
        maq->tmr_Timer();
    EXPECT_GE(maq->motion().L0 + maq->motion().w0, 4800);
    // The turn comes on the first tick that reaches the edge, so the overshoot stays below one
    // step of 100.
    EXPECT_LT(maq->motion().L0 + maq->motion().w0, 4900);
}

TEST_F(MaqueeTest, CaptionWritesAndTheTimer) {
    QSignalSpy notices(maq, &Maquee::PropertyChanged);
    maq->tmr_Timer();
    maq->tmr_Timer();
    const double moved = maq->motion().L0;
    // Two ticks have moved the caption off centre, so a needless layout would show up as a jump
    // back.
    maq->setCaption(maq->Caption());
    EXPECT_EQ(maq->motion().L0, moved) << "the same caption lays out nothing";
    EXPECT_EQ(notices.count(), 0);

    // Blank means only spaces as well as empty. The text is still stored and copied to the
    // follower; just the timer stops, and the next non-blank caption starts it again.
    maq->setCaption(QStringLiteral("   "));
    EXPECT_FALSE(maq->tmr->isActive()) << "a blank caption stops the motion";
    EXPECT_EQ(maq->lbl[1]->text(), QStringLiteral("   "));
    maq->setCaption(QStringLiteral("欢迎光临"));
    EXPECT_TRUE(maq->tmr->isActive());
    EXPECT_EQ(maq->lbl[1]->text(), QStringLiteral("欢迎光临"));
    EXPECT_EQ(maq->motion().L0, double(zq::ui::intDivide(4800 - maq->lbl[0]->width() * 15, 2))) << "laid out";
    // One notice each for the blank and the new caption; the equal one gave none.
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices[1][0].toString(), "Caption");

    maq->setStep(0);
    EXPECT_FALSE(maq->tmr->isActive());
    // With Step at 0 the timer must stay stopped, and rewriting the same caption must not wake it.
    maq->setCaption(QStringLiteral("欢迎光临"));
    EXPECT_FALSE(maq->tmr->isActive()) << "an equal caption leaves the timer alone";
    maq->setStep(40);
    EXPECT_TRUE(maq->tmr->isActive());
    EXPECT_EQ(notices.count(), 2) << "Step gives no notice";
}

TEST_F(MaqueeTest, SpeedIsAbsoluteAndZeroStops) {
    QSignalSpy notices(maq, &Maquee::PropertyChanged);
    maq->setSpeed(-500);
    EXPECT_EQ(maq->Speed(), 500);
    EXPECT_TRUE(maq->tmr->isActive());
    maq->setSpeed(0);
    EXPECT_EQ(maq->Speed(), 0);
    EXPECT_FALSE(maq->tmr->isActive()) << "an interval of 0 stops, it does not spin";
    maq->setSpeed(250);
    EXPECT_TRUE(maq->tmr->isActive());
    EXPECT_EQ(maq->tmr->interval(), 250);
    // INT_MIN has no positive counterpart in int, so a plain abs() would overflow. The test asks
    // only for a positive result, not for a particular value.
    maq->setSpeed(INT_MIN);
    EXPECT_GT(maq->Speed(), 0);
    // Every write counts, including the one to 0: -500, 0, 250 and INT_MIN.
    EXPECT_EQ(notices.count(), 4);
    EXPECT_EQ(notices[0][0].toString(), "Speed");

    struct Row {
        QVariant speed;
        int interval;
        // The rows run in order on one control, so each restore must also undo the last: the row
        // without a speed follows the stopped one and has to fall back to 300 and restart the
        // timer.
        bool running;
    } rows[] = {{-500, 500, true}, {0, 0, false}, {QVariant(), 300, true}, {40, 40, true}};
    for (const Row& r : rows) {
        QVariantMap bag;
        // An invalid QVariant stands for a missing key, which is not the same as a stored 0.
        if (r.speed.isValid()) bag["Speed"] = r.speed;
        maq->ReadProperties(bag);
        EXPECT_EQ(maq->Speed(), r.interval);
        EXPECT_EQ(maq->tmr->isActive(), r.running) << r.interval;
    }
}

TEST_F(MaqueeTest, StyleRecentresAndShowsTheFollower) {
    QSignalSpy notices(maq, &Maquee::PropertyChanged);
    // Ends only while the style is 0 and the step is not 0, as SetUp leaves them. The extra tick
    // after it moves the caption off the edge, so the recentring can be seen.
    while (!maq->motion().leftwards)
        maq->tmr_Timer();
    maq->tmr_Timer();
    const double top = maq->motion().top;
    maq->setStyle(1);
    const MarqueeMotion& m = maq->motion();
    EXPECT_EQ(m.L0, double(zq::ui::intDivide(m.W - m.w0, 2)));
    EXPECT_EQ(m.top, top);
    EXPECT_TRUE(m.leftwards) << "the bounce direction is kept";
    // isVisible() also needs shown ancestors, which is why SetUp shows the host.
    EXPECT_TRUE(maq->lbl[1]->isVisible());
    EXPECT_EQ(m.L1, -m.w1);
    EXPECT_EQ(maq->lbl[1]->x(), px(-m.w1));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].toString(), "Style");

    maq->tmr_Timer();
    EXPECT_EQ(maq->motion().L1, -m.w1 + 100);
    // A style change parks the follower at -w1 again. The next tick takes it past the left limit,
    // so it wraps to W + g at once.
    maq->setStyle(2);
    maq->tmr_Timer();
    EXPECT_EQ(maq->motion().L1, m.W + m.g) << "the follower enters one gap beyond the right edge";
    EXPECT_EQ(maq->lbl[1]->x(), px(m.W + m.g));
    maq->setStyle(0);
    EXPECT_FALSE(maq->lbl[1]->isVisible());

    // An unknown style is accepted and simply holds both copies still.
    maq->setStyle(7);
    const double L0 = maq->motion().L0, L1 = maq->motion().L1;
    maq->tmr_Timer();
    EXPECT_EQ(maq->motion().L0, L0);
    EXPECT_EQ(maq->motion().L1, L1);
}

TEST_F(MaqueeTest, FontAndColourReachBothCopies) {
    QSignalSpy notices(maq, &Maquee::PropertyChanged);
    const int narrow = maq->lbl[0]->width();
    const QFont big = ctltest::captionFont(30);
    maq->setFont(big);
    EXPECT_GT(maq->lbl[0]->width(), narrow);
    EXPECT_EQ(maq->lbl[1]->width(), maq->lbl[0]->width());
    EXPECT_EQ(maq->Font().pixelSize(), 30);
    EXPECT_EQ(maq->motion().L0, double(zq::ui::intDivide(4800 - maq->lbl[0]->width() * 15, 2)));
    const double gap = QFontMetricsF(maq->QWidget::font()).horizontalAdvance(QStringLiteral("汉")) * 15;
    EXPECT_EQ(maq->motion().g, gap) << "the caption font does not change the gap";

    // Colours keep red in the lowest byte, so 0x0000FF is red, while 0xFF0000 in the BackStyle
    // test is blue.
    maq->setForeColor(0x0000FF);
    for (QLabel* l : maq->lbl)
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(maq->ForeColor(), 0x0000FFu);
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices[0][0].toString(), "Font");
    EXPECT_EQ(notices[1][0].toString(), "ForeColor");
}

TEST_F(MaqueeTest, BackStyleOpaqueShowsTheBackColour) {
    // A single narrow letter, centred, leaves the sampled corner free of caption pixels. The point
    // is in host coordinates because the host is what gets grabbed.
    maq->setCaption(QStringLiteral("Z"));
    const QPoint corner = maq->pos() + QPoint(2, 2);
    EXPECT_EQ(host.grab().toImage().pixelColor(corner), QColor(0, 96, 0)) << "see-through by default";
    maq->setBackColor(0x00FF0000);
    maq->setBackStyle(1);
    EXPECT_EQ(host.grab().toImage().pixelColor(corner), QColor(0, 0, 255));
    EXPECT_EQ(maq->WriteProperties().value("BackStyle").toInt(), 1);
}

TEST_F(MaqueeTest, MouseEventsInTwipsAndNoneFromTheCaptions) {
    QSignalSpy down(maq, &Maquee::MouseDown), up(maq, &Maquee::MouseUp), moved(maq, &Maquee::MouseMove);
    maq->setStep(0);
    maq->setCaption(QStringLiteral("字"));
    // sendEvent() delivers at once to the named widget without hit testing, so the position need
    // not lie over anything. Shift is held in every event. The last argument is the button state
    // after the event, hence NoButton for the release.
    auto send = [](QWidget* w, QEvent::Type t, QPoint at, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, QPointF(at), QPointF(w->mapToGlobal(at)), b, bs, Qt::ShiftModifier);
        QApplication::sendEvent(w, &e);
    };
    send(maq, QEvent::MouseButtonPress, {10, 4}, Qt::LeftButton, Qt::LeftButton);
    send(maq, QEvent::MouseMove, {12, 4}, Qt::NoButton, Qt::LeftButton);
    send(maq, QEvent::MouseButtonRelease, {12, 5}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), 1);
    EXPECT_EQ(down[0][1].toInt(), 1);
    // Pixels times 15: x 10 gives 150 and y 4 gives 60.
    EXPECT_EQ(down[0][2].toFloat(), 150.0f);
    EXPECT_EQ(down[0][3].toFloat(), 60.0f);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][2].toFloat(), 180.0f);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up[0][3].toFloat(), 75.0f);

    // Qt passes a mouse event that a child ignores on to its parent, so unchanged counts show that
    // a press on a caption does not reach the control that way either.
    send(maq->lbl[0], QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    send(maq->lbl[0], QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(down.count(), 1) << "the captions raise nothing";
    EXPECT_EQ(up.count(), 1);
}

TEST_F(MaqueeTest, DisabledTakesNoInputButKeepsMoving) {
    QSignalSpy notices(maq, &Maquee::PropertyChanged);
    maq->setEnabled(false);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].toString(), "Enabled");
    EXPECT_FALSE(maq->Enabled());
    const double L0 = maq->motion().L0;
    maq->tmr_Timer();
    // Disabling blocks input only; the restored bounce still goes right by its step of 100.
    EXPECT_EQ(maq->motion().L0, L0 + 100);
    EXPECT_TRUE(maq->tmr->isActive());
}

TEST_F(MaqueeTest, SavedSetRoundTrips) {
    const QFont ambient = ctltest::captionFont(16);
    Maquee fresh;
    fresh.ReadProperties({}, ambient);
    // Restoring from nothing and saving again must equal the default set for the same ambient
    // font, which ties the reading defaults to defaultProperties().
    EXPECT_EQ(fresh.WriteProperties(), Maquee::defaultProperties(ambient));

    // Each value differs from its restored default, so a property lost on saving or reading cannot
    // go unnoticed.
    maq->setBackColor(0x00102030);
    maq->setForeColor(0x00FFFFFF);
    maq->setFont(ctltest::captionFont(22));
    maq->setCaption(QStringLiteral("今日会议：三楼"));
    maq->setBackStyle(1);
    maq->setStyle(2);
    maq->setSpeed(150);
    maq->setStep(60);
    const QVariantMap saved = maq->WriteProperties();
    Maquee copy(&host);
    copy.resize(maq->size());
    copy.ReadProperties(saved, ambient);
    EXPECT_EQ(copy.WriteProperties(), saved);
    // isVisibleTo() asks whether the label would show if the copy did, so the check holds even if
    // the copy itself is not shown.
    EXPECT_TRUE(copy.lbl[1]->isVisibleTo(&copy)) << "a restored running style shows its follower";
    EXPECT_EQ(copy.motion().L1, -copy.motion().w1);

    QVariantMap negative = saved;
    // The sign is stored in the bag, but a tick uses only the size of the step: 60 twips left, as
    // style 2 demands.
    negative["Step"] = -60;
    copy.ReadProperties(negative, ambient);
    const double L0 = copy.motion().L0;
    copy.tmr_Timer();
    EXPECT_EQ(copy.motion().L0, L0 - 60) << "style 2 runs left whatever the sign of Step";
}

// Writes pictures for a person to look at; the test itself checks only that each file exists and
// is not empty.
TEST(MaqueeShots, EachStyleIsWritten) {
    QWidget host;
    host.resize(360, 90);
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 60));
    host.setPalette(pal);
    Maquee* m = new Maquee(&host);
    m->setGeometry(20, 18, 320, 53);
    QFont f = ctltest::captionFont(22);
    // Replaces whatever style strategy captionFont() chose with Qt's default one, for these
    // pictures only.
    f.setStyleStrategy(QFont::PreferDefault);
    QVariantMap bag = Maquee::defaultProperties(f);
    bag["BackStyle"] = 1;
    bag["BackColor"] = 0x00402010;
    bag["ForeColor"] = 0x0000FFFF;
    m->ReadProperties(bag, f);
    host.show();
    struct Shot {
        int style, ticks;
    } shots[] = {{0, 0}, {0, 12}, {1, 10}, {1, 40}, {2, 10}, {2, 40}};
    // One control serves all the shots, so the bounce direction carries over from one to the next.
    for (const Shot& s : shots) {
        m->setStyle(s.style);
        for (int i = 0; i < s.ticks; ++i)
            m->tmr_Timer();
        const QString file =
            ctltest::saveShot(host, QStringLiteral("maquee_style%1_tick%2").arg(s.style).arg(s.ticks));
        EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
    }
}

} // namespace
