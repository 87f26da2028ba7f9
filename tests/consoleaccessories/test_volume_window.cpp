// The tray volume window against the simulated controller on a pseudo-terminal: real frames, real answers.
#include "../sim/SimTestSupport.h"
#include "Settings.h"
#include "Simulator.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmSetVol.h"

#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;
using namespace zq::console;
using simtest::waitUntil;

namespace {

// A volume frame has nine bytes: seven fixed ones, the code at index 7 and the steps at index 8.
// Appending them as char keeps a step count of 0 as a real byte, so the length stays nine.
QByteArray volumeFrame(int code, int steps) { return QByteArray("ZQ2K1\n\x0B", 7) + char(code) + char(steps); }

// Each test gets its own simulator, link and volume window. The simulator is declared before main,
// so main is destroyed first even without TearDown.
class VolumeWindowTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The simulator must be running before port 1 is mapped, since its device path is what the
        // link opens. If this fails, the test body is skipped but TearDown still runs, with main
        // still null.
        ASSERT_TRUE(sim.start(path(QStringLiteral("ttyZQ"))));
        comm::setDevicePathForPort(1, sim.devicePath());
        LinkTimings t;
        t.frameTimeoutMs = 2000; // no test here waits for a time-out; a loaded machine answers late
        main = std::make_unique<frmMain>(t);
        main->link->setCommPort(1);
        main->link->start();
        main->link->MSComm1.setPortOpen(true);
        vol = new frmSetVol(*main, 2);
    }
    void TearDown() override {
        // The main window goes while the simulator still runs, so the link never faces a terminal
        // whose other end has gone.
        main.reset();
        sim.stop();
        TempFolderTest::TearDown();
    }
    // The line counts as quiet when no volume timer is running, no frame holds the link and no
    // answer is awaited. One of these alone is not enough, because they change at different
    // moments of an exchange.
    bool quiet() const {
        return !vol->tmrVol.isActive() && !main->link->gLinkBusy && !main->link->tmrOver.isActive();
    }
    // Quiet for 300 ms on end: the line is also quiet for a moment between two moves.
    bool waitQuiet(int ms = 5000) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (!waitUntil([this] { return quiet(); }, int(deadline.remainingTime()))) return false;
            // This wait is meant to time out: 300 ms without activity is the success case. If
            // something stirs, the loop starts over with whatever is left of the deadline.
            if (!waitUntil([this] { return !quiet(); }, 300)) return true;
        }
        return false;
    }
    // Picks the volume frames out of all that the simulator received, in order of arrival, so
    // other traffic on the line does not disturb the comparisons.
    std::vector<QByteArray> volumeFrames() const {
        std::vector<QByteArray> out;
        for (const QByteArray& f : sim.frames())
            if (f.size() == 9 && quint8(f[6]) == 0x0B) out.push_back(f);
        return out;
    }

    sim::Simulator sim;
    std::unique_ptr<frmMain> main;
    frmSetVol* vol = nullptr;
};

TEST_F(VolumeWindowTest, MovesAreSentOneFramePerAnswerThenTheLevelsAreAsked) {
    sim.setVolumes({10, 10, 20, 20});
    ZQVol& v = *vol->atvSetVol;
    v.chkVolLink[0]->setChecked(false);
    v.SetVol(0, 10);
    // Without this the first row could leave before the third is queued, and the queue size
    // checked below would depend on timing.
    main->link->gLinkBusy = true; // the line is taken: the three moves wait in the queue
    v.sldVol[0]->setValue(v.sldVol[0]->value() - 3);
    v.sldVol[0]->setValue(v.sldVol[0]->value() + 1);
    v.sldVol[0]->setValue(v.sldVol[0]->value() - 2);
    EXPECT_EQ(vol->volumeQueue.size(), 3u);
    main->link->gLinkBusy = false;
    // The line is quiet for a moment between moves too: wait for the query to be sent and answered.
    ASSERT_TRUE(waitUntil([this] { return volumeFrames().size() >= 4; }, 5000));
    ASSERT_TRUE(waitQuiet());
    // Each move keeps its own frame; they are not merged into one of 4 steps. Code 13 is the
    // closing query, and its last byte repeats the steps of the last row sent, here 2.
    const std::vector<QByteArray> expected{volumeFrame(5, 3), volumeFrame(6, 1), volumeFrame(5, 2),
                                           volumeFrame(13, 2)};
    EXPECT_EQ(volumeFrames(), expected);
    // Each frame went out after the answer to the one before.
    std::vector<qint64> in, out;
    for (const auto& e : sim.events()) {
        if (e.kind == sim::Event::FrameIn) in.push_back(e.atUs);
        if (e.kind == sim::Event::AnswerOut) out.push_back(e.atUs);
    }
    ASSERT_EQ(in.size(), 4u);
    // Three answers are enough, as the loop reads out[0] to out[2]; the answer to the query may
    // add more.
    ASSERT_GE(out.size(), 3u);
    for (size_t k = 1; k < in.size(); ++k) EXPECT_GT(in[k], out[k - 1]) << k;
    // The report of the query is shown: line 0 went up by 4 on the controller too.
    EXPECT_EQ(v.level(0), 14);
    EXPECT_EQ(v.level(2), 20);
    EXPECT_FALSE(main->link->gVolumeWindowBusy);
    EXPECT_TRUE(vol->mnuSetVol->isEnabled());
}

TEST_F(VolumeWindowTest, TheQueryHoldsTheLineUntilItsAnswer) {
    // Called directly instead of through the timer, so the query is sent and the link taken before
    // the row is queued below.
    vol->tmrVol_Timer(); // nothing queued: the closing query
    EXPECT_TRUE(main->link->gLinkBusy);
    LocalCommandRow row;
    row.Cmd = makeFrame(cmd::Switch, 3, 1);
    main->link->enqueue(row);
    ASSERT_TRUE(waitUntil([this] { return main->link->localQueue.empty() && !main->link->gLinkBusy; }));
    const std::vector<QByteArray> frames = sim.frames();
    ASSERT_EQ(frames.size(), 2u);
    // With no row sent before it, the query carries 0xFF in place of a step count.
    EXPECT_EQ(frames[0], volumeFrame(13, 0xFF));
    EXPECT_EQ(frames[1], row.Cmd);
    std::vector<qint64> in, out;
    for (const auto& e : sim.events()) {
        if (e.kind == sim::Event::FrameIn) in.push_back(e.atUs);
        if (e.kind == sim::Event::AnswerOut) out.push_back(e.atUs);
    }
    ASSERT_EQ(in.size(), 2u);
    ASSERT_FALSE(out.empty());
    EXPECT_GT(in[1], out[0]); // the queued frame waited for the volume report
}

// The remainder comes first, then the fives: level 12 gives 2, 5, 5. A multiple of five starts
// with a row of 0 steps, so 10 gives 0, 5, 5, while level 0 gives no rows at all. The code is the
// line's own up code, 5 + 2 * line.
TEST(VolumeRows, UnmutedLevelIsRaisedInStepsOfFive) {
    struct Case {
        int line, level;
        std::vector<std::pair<int, int>> rows;
    } cases[] = {{0, 10, {{5, 0}, {5, 5}, {5, 5}}}, {3, 12, {{11, 2}, {11, 5}, {11, 5}}},
                 {1, 4, {{7, 4}}},                  {2, 0, {}}};
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const auto& r : resetVolumeRows(c.line, c.level)) got.push_back({r.Channel, r.VolChange});
        EXPECT_EQ(got, c.rows) << c.line << "/" << c.level;
    }
}

TEST_F(VolumeWindowTest, UnmutingALineSendsItsLevelBack) {
    sim.setVolumes({10, 10, 16, 16});
    ZQVol& v = *vol->atvSetVol;
    v.chkVolLink[0]->setChecked(false);
    v.SetVol(0, 10);
    v.chkMute[0]->click();
    ASSERT_TRUE(waitQuiet());
    EXPECT_TRUE(main->isMuted(0));
    // The controller has no mute of its own in this exchange: the steps down bring its level to 0,
    // and unmuting has to raise it from there.
    EXPECT_EQ(sim.volumes()[0], 0);
    // Drops the frames of the muting, so that the comparison below sees only those of the
    // unmuting.
    sim.clearRecords();
    v.chkMute[0]->click();
    ASSERT_TRUE(waitQuiet());
    // The level of 10 goes back as steps 0, 5 and 5. The closing query repeats the last step
    // count, 5.
    const std::vector<QByteArray> expected{volumeFrame(5, 0), volumeFrame(5, 5), volumeFrame(5, 5),
                                           volumeFrame(13, 5)};
    EXPECT_EQ(volumeFrames(), expected);
    EXPECT_EQ(sim.volumes()[0], 10);
    EXPECT_EQ(v.level(0), 10);
    EXPECT_FALSE(main->isMuted(0));
}

TEST_F(VolumeWindowTest, VolumeMenuDropsWaitingRows) {
    // A busy link keeps the row in the queue, so the menu click has something to drop.
    main->link->gLinkBusy = true;
    vol->atvSetVol->sldVol[3]->setValue(5);
    ASSERT_FALSE(vol->volumeQueue.empty());
    vol->mnuSetVol_Click();
    EXPECT_TRUE(vol->volumeQueue.empty());
    EXPECT_TRUE(vol->isVisible());
}

// The volume item's enabled state is the gate for the left click: it stays grey until the
// controller has reported its levels, so the window cannot open on levels nobody reported.
TEST_F(VolumeWindowTest, TrayClicksShowTheWindowOnlyAfterAReport) {
    vol->Form_MouseMove(0, 0, kTrayLeftUp, 0);
    EXPECT_FALSE(vol->isVisible());
    vol->Form_MouseMove(0, 0, kTrayRightUp, 0); // the menu opens, its volume item greyed
    EXPECT_EQ(vol->menuPopups(), 1);
    EXPECT_FALSE(vol->mnuSetVol->isEnabled());
    vol->mnuMain->hide();
    // With nothing queued, the timer sends just the query.
    vol->tmrVol.start(); // the query's report enables the item
    ASSERT_TRUE(waitQuiet());
    ASSERT_TRUE(vol->mnuSetVol->isEnabled());
    vol->Form_MouseMove(0, 0, kTrayLeftUp, 0);
    EXPECT_TRUE(vol->isVisible());
    vol->Form_MouseMove(0, 0, 512, 0); // any other message is ignored
    EXPECT_EQ(vol->menuPopups(), 1);
}

TEST_F(VolumeWindowTest, CloseBoxHidesAndAutoHideFollowsTheBox) {
    vol->show();
    // close() returns false because the window refuses to close and merely hides. The same object
    // stays in use, as instance() shows.
    EXPECT_FALSE(vol->close());
    EXPECT_FALSE(vol->isVisible());
    EXPECT_EQ(frmSetVol::instance(), vol);

    vol->chkAutoHide->click(); // unticked
    EXPECT_EQ(GetRegSetting(Reg::AutoHideVolPannel), QStringLiteral("0"));
    vol->show();
    // Losing the focus hides the window only while the box is ticked. Each click on the box is
    // stored at once as "0" or "1".
    vol->Form_Deactivate();
    EXPECT_TRUE(vol->isVisible());
    vol->chkAutoHide->click();
    EXPECT_EQ(GetRegSetting(Reg::AutoHideVolPannel), QStringLiteral("1"));
    vol->Form_Deactivate();
    EXPECT_FALSE(vol->isVisible());

    // Written past the box, which is still ticked, so an unticked box afterwards proves that the
    // menu click read the setting.
    SaveRegSetting(Reg::AutoHideVolPannel, QStringLiteral("0"));
    vol->mnuSetVol_Click(); // reads the stored state again
    EXPECT_FALSE(vol->chkAutoHide->isChecked());
}

TEST_F(VolumeWindowTest, AboutTextCarriesTheControllerVersion) {
    main->link->gControllerVersionText = QStringLiteral("ZQ2000 V3.2 build 2004-01-15 extra");
    const QString text = vol->aboutText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("ZQ版本:"))) << text.toStdString();
    // The version is cut after its first 18 characters, so what follows "build " does not appear.
    EXPECT_TRUE(text.contains(QStringLiteral("@ZQ2000 V3.2 build \r\n"))) << text.toStdString();
}

// The side on which the work area falls short of the screen gives the taskbar's place. The margin
// of 3 is not applied on every edge: with the taskbar on the right, x is 980 - 240 = 740 without
// it and y is 768 - 240 - 3 = 525 with it. An area cut on several sides fits no case, and the
// position passed in, (7, 9), comes back.
TEST(PlaceNearTray, FollowsTheTaskbar) {
    const QSize screen(1024, 768), w(240, 240);
    const int m = 3;
    struct Case {
        QRect work;
        QPoint expected;
    } cases[] = {
        {QRect(0, 0, 1024, 738), QPoint(1024 - 240 - 3, 738 - 240 - 3)}, // bottom
        {QRect(0, 0, 1024, 768), QPoint(1024 - 240 - 3, 768 - 240 - 3)}, // hidden
        {QRect(0, 0, 980, 768), QPoint(980 - 240, 768 - 240 - 3)},       // right
        {QRect(0, 30, 1024, 738), QPoint(1024 - 240, 30)},               // top
        {QRect(60, 0, 964, 768), QPoint(60, 768 - 240 - 3)},             // left
        {QRect(60, 30, 900, 700), QPoint(7, 9)},                         // unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(placeNearTray(c.work, screen, w, QPoint(7, 9), m), c.expected);
}

TEST_F(VolumeWindowTest, AMutedLineStaysMutedThroughALinkedMoveAndComesBackToItsLevel) {
    sim.setVolumes({12, 12, 16, 16});
    ZQVol& v = *vol->atvSetVol;
    v.SetVol(0, 12);
    v.SetVol(1, 12);
    v.chkVolLink[0]->setChecked(false);
    v.chkMute[0]->click();
    ASSERT_TRUE(waitQuiet());
    ASSERT_EQ(sim.volumes()[0], 0);
    // Relinking after the mute gives a pair with one muted line, which muting a linked pair would
    // not.
    v.chkVolLink[0]->setChecked(true);
    sim.clearRecords();

    v.sldVol[1]->setValue(v.sldVol[1]->value() - 2); // line 1 up by 2, channel 1 linked
    ASSERT_TRUE(waitQuiet());
    ASSERT_FALSE(volumeFrames().empty());
    EXPECT_EQ(volumeFrames().front(), volumeFrame(7, 2)); // line 1 alone
    EXPECT_EQ(sim.volumes()[0], 0);
    EXPECT_EQ(sim.volumes()[1], 14);
    EXPECT_TRUE(v.chkMute[0]->isChecked());

    v.chkVolLink[0]->setChecked(false);
    v.chkMute[0]->click();
    ASSERT_TRUE(waitQuiet());
    EXPECT_EQ(sim.volumes()[0], 12); // the level before muting
    EXPECT_EQ(v.level(0), 12);
}

TEST_F(VolumeWindowTest, MutedLinesAreLeftOutOfQueuedVolumeCommands) {
    ZQVol& v = *vol->atvSetVol;
    v.chkVolLink[0]->setChecked(false);
    v.chkMute[1]->click();
    ASSERT_TRUE(waitQuiet());
    sim.clearRecords();
    LocalCommandRow row;
    row.Cmd = main->link->frames.DigitalVolume(1, 3); // channel 1 both lines up
    main->link->enqueue(row);
    ASSERT_TRUE(waitUntil([this] { return main->link->localQueue.empty(); }));
    ASSERT_EQ(volumeFrames().size(), 1u);
    EXPECT_EQ(quint8(volumeFrames()[0][7]), 5); // only line 0 goes up
}

} // namespace

namespace {

TEST_F(VolumeWindowTest, WithoutATrayTheWindowShowsTheLinkStateAndOffersTheTraysMenu) {
    main->addTrayIcon(false);
    QLabel* lamp = main->linkLamp;
    // isVisibleTo asks whether the lamp would show if the main window did, so the window itself
    // need not be on screen.
    ASSERT_TRUE(lamp->isVisibleTo(main.get()));
    EXPECT_EQ(main->tray, nullptr);
    EXPECT_TRUE(main->rect().contains(lamp->geometry()));
    EXPECT_EQ(lamp->toolTip(), QStringLiteral("ZQ 智能中央控制 正在查找控制器..."));

    // The tip follows the link as the tray's would.
    main->link->MSComm1.setPortOpen(false);
    // Starts from a closed port, so the link has to open it and go through its start again. The
    // enabled volume item below shows that the levels were reported as well.
    main->link->StartLink();
    ASSERT_TRUE(waitUntil([&] { return !main->link->gLinkBusy && vol->mnuSetVol->isEnabled(); }, 5000));
    EXPECT_EQ(lamp->toolTip(), QStringLiteral("ZQ 智能中央控制联机正常... Com1"));
    const QImage running = lamp->pixmap().toImage();
    // Port 1 now leads to a path that does not exist, so the next attempt to open it fails.
    comm::setDevicePathForPort(1, path(QStringLiteral("unplugged")));
    main->link->MSComm1.setPortOpen(false);
    {
        zqtest::MsgBoxRecorder boxes;
        main->Form_DblClick();
        ASSERT_EQ(boxes.calls().size(), 1u);
    }
    EXPECT_EQ(lamp->toolTip(), QStringLiteral("ZQ 智能中央控制 通讯失败(无效端口 COM1)..."));
    // The picture has to change along with the tip; the earlier one was kept as an image for this
    // comparison.
    EXPECT_NE(lamp->pixmap().toImage(), running);

    // A press on the lamp opens the tray's menu, a right click on the window too.
    QTest::mouseClick(lamp, Qt::RightButton);
    EXPECT_EQ(vol->menuPopups(), 1);
    QStringList items;
    for (QAction* a : vol->mnuMain->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items, (QStringList{"音量(&V)", "关于(&A)", "退出(&X)"}));
    vol->mnuMain->hide();
    main->Form_MouseUp(2, 0, 0, 0);
    EXPECT_EQ(vol->menuPopups(), 2);
    vol->mnuMain->hide();
    // Once the controller reported its levels, a left press shows the volume window as the tray's click does.
    ASSERT_TRUE(vol->mnuSetVol->isEnabled());
    QTest::mouseClick(lamp, Qt::LeftButton);
    EXPECT_TRUE(vol->isVisible());
    EXPECT_EQ(vol->menuPopups(), 2);
}

TEST_F(VolumeWindowTest, WithATrayTheWindowKeepsItsLook) {
    main->addTrayIcon(true);
    EXPECT_NE(main->tray, nullptr);
    EXPECT_FALSE(main->linkLamp->isVisibleTo(main.get()));
    // The tray icon holds the menu itself, so a right click on the window has nothing to open and
    // the count stays 0.
    EXPECT_EQ(main->tray->contextMenu(), vol->mnuMain);
    main->Form_MouseUp(2, 0, 0, 0); // no template menu, and no other menu either
    EXPECT_EQ(vol->menuPopups(), 0);
}

} // namespace
