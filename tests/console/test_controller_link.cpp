// The controller link against the simulated controller on a pseudo-terminal: real bytes, real timers.
#include "../pcfunctions/PcDoubles.h"
#include "../sim/SimTestSupport.h"
#include "ConsoleCommands.h"
#include "ConsoleDoubles.h"
#include "Globals.h"
#include "Simulator.h"
#include "TestSupport.h"
#include "os/Cp936.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zq;
using namespace zq::console;
using simtest::pause;
using simtest::waitUntil;
using zq::sim::Event;
using zq::sim::Fault;

namespace {

// The digits are read in pairs, so a frame tail needs six of them for three bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }
QByteArray frame(const char* tail) { return QByteArray("ZQ2K1\n", 6) + hex(tail); }

// Bytes stay below 0x80, which lets a set top bit reveal masking. The values differ from neighbour
// to neighbour, so lost or swapped bytes show in a comparison.
QByteArray pattern(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char((i * 13 + 5) & 0x7F);
    return b;
}

// timeouts() counts exact matches of this text, so it is tied to port 1 and to the wording of the
// link's tip.
const QString kTimeoutTip = QStringLiteral("ZQ 智能中央控制 通讯超时...Com1");

// Fields not set here keep their defaults, reopenMs among them. A delay period of 100 ms lets a
// 350 ms wait run through several periods, and the 200 ms open retry is checked as a timer
// interval further down.
LinkTimings fastTimings() {
    LinkTimings t;
    t.frameTimeoutMs = 400;
    t.linkTimeoutMs = 500;
    t.codeTimeoutMs = 600;
    t.openRetryMs = 200;
    t.delayPeriodMs = 100;
    return t;
}

class LinkTest : public zqtest::TempFolderTest {
protected:
    // The simulator has to run before its device path can be assigned to port 1, and the link is
    // built last because it is started at once.
    void SetUp() override {
        TempFolderTest::SetUp();
        // Infrared frames depend on this global: version 1 puts the channel itself in the frame,
        // while version 2 would turn the expected 21 into 01. TearDown sets 2 again for tests that
        // follow.
        gControllerVersion = 1;
        ASSERT_TRUE(sim.start(path(QStringLiteral("ttyZQ"))));
        comm::setDevicePathForPort(1, sim.devicePath());
        makeLink(fastTimings());
    }
    // The teardown runs against the order of construction: cmds was built on *link and goes first,
    // and the link goes while its device still exists.
    void TearDown() override {
        cmds.reset();
        link.reset();
        sim.stop();
        gControllerVersion = 2;
        TempFolderTest::TearDown();
    }

    // Tests call this again to change the timings. The sink is not replaced, so tips, trays and
    // menu entries recorded under an earlier link remain.
    void makeLink(LinkTimings t) {
        cmds.reset();
        link = std::make_unique<ControllerLink>(sink, t);
        cmds = std::make_unique<ConsoleCommands>(*link, pc, capture);
        cmds->setHostLookup([](int) { return std::nullopt; });
        cmds->codes.IrCode = {{7, pattern(256)}, {8, pattern(64)}};
        cmds->codes.RsCode = {{3, 0, 0, 7, 0, QByteArray("POWER ON\r")}};
        // The port is chosen before start().
        link->setCommPort(1);
        link->start();
    }

    // The queue is empty and the line is free.
    bool idle() const {
        // An empty queue alone is not enough: the last frame may still be waiting for its answer
        // under tmrOver, or its wait may still be running under tmrDelay.
        return link->localQueue.empty() && !link->gLinkBusy && !link->tmrDelay.isActive() &&
               !link->tmrOver.isActive();
    }
    bool waitIdle(int ms = 5000) {
        return waitUntil([this] { return idle(); }, ms);
    }
    // The start-up exchange has ended (with or without a volume report).
    bool startUp(int ms = 5000) {
        // An entry in volumeMenu marks the end of the exchange. Entries of an earlier start are
        // not removed here, so a test that starts twice and depends on this sign must clear
        // volumeMenu in between.
        link->StartLink();
        return waitUntil([this] { return !sink.volumeMenu.empty() && idle(); }, ms);
    }
    std::vector<Event> eventsOf(Event::Kind kind) const {
        std::vector<Event> out;
        for (const auto& e : sim.events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    int timeouts() const { return int(sink.tips().count(kTimeoutTip)); }

    // Members are destroyed in reverse order, so cmds and link go before the doubles and the
    // simulator they work with, even if TearDown did not get that far.
    zq::sim::Simulator sim;
    consoletest::RecordingSink sink;
    consoletest::RecordingPc pc;
    consoletest::RecordingCapture capture;
    std::unique_ptr<ControllerLink> link;
    std::unique_ptr<ConsoleCommands> cmds;
};

// The wait is not part of a row; it is passed as 0 for all of them.
struct WireCase {
    const char* name;
    int id, p1, p2, p4;
    const char* tail;   // frame bytes 6-8
    QByteArray codeIn;  // bytes the controller takes after its ReadyReply
};

} // namespace

// In the infrared row 256 / 8 = 0x20 blocks, and the short one has 64 / 8 = 08. The RS-232 row
// uses output 1, which gives 02 with zero settings, and a code of 9 bytes.
TEST_F(LinkTest, EachFrameKindGoesOnTheWireAndIsAnswered) {
    const WireCase cases[] = {
        {"relay on", ckRelay, 17, 0, 0, "010111", {}},
        {"monitor video", ckMonitorVideo, 3, 0, 0, "010203", {}},
        {"projector video", ckProjectorVideo, 2, 0, 0, "010302", {}},
        {"projector audio", ckProjectorAudio, 1, 0, 0, "010601", {}},
        {"monitor audio", ckMonitorAudio, 4, 0, 0, "010704", {}},
        {"power on", ckPowerScreen, 1, 0, 0, "010501", {}},
        {"screen down", ckPowerScreen, 5, 0, 0, "010505", {}},
        {"delayed off", ckPowerDelayOff, 0, 3, 0, "090003", {}},
        {"screen delayed stop", ckScreenDelayStop, 0, 2, 0, "090202", {}},
        {"digital volume", ckDigitalVolume, 1, 2, 0, "0B0102", {}},
        {"vga", ckVgaSwitch, 0, 1, 0, "010209", {}},
        {"vga 2", ckVgaSwitch2, 0, 2, 0, "01030A", {}},
        {"infrared", ckIrSend, 0x21, 7, 0, "032120", pattern(256)},
        {"infrared short", ckIrSend, 0x01, 8, 1, "030008", pattern(64)},
        {"rs-232", ckRsSend, 1, 3, 0, "040209", QByteArray("POWER ON\r")},
    };
    std::vector<QByteArray> expectedFrames;
    std::vector<QByteArray> expectedCode;
    for (const auto& c : cases) {
        // Commands are only queued here. Nothing is sent until the event loop runs in waitIdle,
        // which is why the queue size can be compared with the table.
        cmds->ExecuteCommand(c.id, c.p1, c.p2, 0, c.p4, 0);
        expectedFrames.push_back(frame(c.tail));
        if (!c.codeIn.isEmpty()) expectedCode.push_back(c.codeIn);
    }
    // Seven data bits: bit 7 of every RS-232 code byte is set.
    for (char& ch : expectedCode.back()) ch = char(quint8(ch) | 0x80);
    ASSERT_EQ(link->localQueue.size(), std::size(cases));
    ASSERT_TRUE(waitIdle(10000));

    EXPECT_EQ(sim.frames(), expectedFrames);
    std::vector<QByteArray> code;
    for (const auto& e : eventsOf(Event::CodeIn)) code.push_back(e.bytes);
    EXPECT_EQ(code, expectedCode);
    // Stray bytes would mean that code arrived without a frame that announced it.
    EXPECT_TRUE(eventsOf(Event::StrayIn).empty());
    EXPECT_EQ(timeouts(), 0);
    // The controller's state came back in its LinkReplies and volume levels.
    ASSERT_FALSE(sink.lamps.empty());
    // Relay 16 is the first lamp, so relay 17 is index 1.
    EXPECT_TRUE(sink.lamps.back().imgSwitchStatus[1]);
    EXPECT_TRUE(sink.lamps.back().imgPower[0]);
    EXPECT_TRUE(sink.lamps.back().imgScreen[1]);
    EXPECT_TRUE(sink.lamps.back().imgVideo1Status[3]);
    // Volume code 1 covers the first two lines, so two steps leave them at 18 while the other two
    // stay at 16.
    EXPECT_EQ(sim.volumes(), (std::array<quint8, 4>{18, 18, 16, 16}));
}

// The comparison is on raw received bytes, so even one extra byte between the three requests fails
// it. The volume query ends in FF because no digital-volume frame has been built yet.
TEST_F(LinkTest, StartUpExchangeIsLinkVersionAndVolumeExactly) {
    sim.setStatus({0x3F, 0x02, 0x31, 0x00, 0x05});
    sim.setVolumes({1, 2, 3, 31});
    ASSERT_TRUE(startUp());
    EXPECT_EQ(sim.receivedBytes(), frame("08FFFF") + frame("0AFFFF") + frame("0B0DFF"));
    EXPECT_TRUE(link->gLinked);
    EXPECT_EQ(link->gControllerVersionText, QStringLiteral("ZQ2000 V3.2"));
    EXPECT_EQ(sink.volumes, (std::vector<std::array<int, 4>>{{1, 2, 3, 31}}));
    EXPECT_EQ(sink.volumeMenu, std::vector<bool>{true});
    ASSERT_EQ(sink.lamps.size(), 1u);
    EXPECT_EQ(sink.lamps[0].imgSwitchStatus, (std::array<bool, 6>{1, 1, 1, 1, 1, 1}));
    // The audio byte 31 has 3 in its high half, which is index 3 of audio 2.
    EXPECT_EQ(sink.lamps[0].imgAudio2Status[3], true);
    EXPECT_TRUE(sink.tips().contains(QStringLiteral("COM1联机成功！")));
    EXPECT_EQ(sink.trays.back(), (TrayState{TrayIcon::imgRun, QStringLiteral("ZQ 智能中央控制联机正常... Com1")}));
    EXPECT_TRUE(link->MSComm1.PortOpen());
}

// One relay is queued before the exchange has begun to run and one about 20 ms into it. Both must
// stay behind the volume query. A relay is answered with a LinkReply too, so a relay frame in
// between would mix its answer with those of the exchange.
TEST_F(LinkTest, StartUpHoldsTheLineForFramesQueuedMeanwhile) {
    link->StartLink();
    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    pause(20);
    cmds->ExecuteCommand(ckRelay, 17, 0, 0, 0, 0);
    ASSERT_TRUE(waitUntil([this] { return !sink.volumeMenu.empty() && idle(); }, 5000));
    EXPECT_EQ(sim.frames(), (std::vector<QByteArray>{frame("08FFFF"), frame("0AFFFF"), frame("0B0DFF"),
                                                     frame("010110"), frame("010111")}));
    EXPECT_EQ(link->gControllerVersionText, QStringLiteral("ZQ2000 V3.2"));
    EXPECT_EQ(sink.volumeMenu, std::vector<bool>{true});
    EXPECT_EQ(timeouts(), 0);
}

// With a period of 100 ms the 350 ms wait is split into 50 ms and three full periods. It belongs
// to the second relay and therefore delays the infrared frame after it.
TEST_F(LinkTest, ActionListGoesOneFramePerAnswerInOrderWithItsWaits) {
    ASSERT_TRUE(startUp());
    sim.clearRecords();
    // A button's press list: the wait after the second action spans several periods plus a remainder.
    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    cmds->ExecuteCommand(ckRelay, 17, 0, 350, 0, 0);
    cmds->ExecuteCommand(ckIrSend, 1, 7, 0, 0, 0);
    cmds->ExecuteCommand(ckRelay, 18, 0, 0, 0, 0);
    ASSERT_TRUE(waitIdle());

    const std::vector<Event> ev = sim.events();
    std::vector<Event::Kind> kinds;
    for (const auto& e : ev) kinds.push_back(e.kind);
    using K = Event::Kind;
    // Each relay makes two events and the infrared command four: frame, ReadyReply, code, OK
    // reply. That is 3 * 2 + 4 = 10, and it fixes the indexes used below.
    EXPECT_EQ(kinds, (std::vector<K>{K::FrameIn, K::AnswerOut, K::FrameIn, K::AnswerOut, K::FrameIn, K::AnswerOut,
                                     K::CodeIn, K::AnswerOut, K::FrameIn, K::AnswerOut}));
    ASSERT_EQ(ev.size(), 10u);
    EXPECT_EQ(ev[0].bytes, frame("010110"));
    EXPECT_EQ(ev[2].bytes, frame("010111"));
    EXPECT_EQ(ev[4].bytes, frame("030120"));
    EXPECT_EQ(ev[5].bytes, answer::readyReply());
    EXPECT_EQ(ev[6].bytes, pattern(256));
    EXPECT_EQ(ev[7].bytes, answer::okReply());
    EXPECT_EQ(ev[8].bytes, frame("010112"));
    // The wait runs from the answer of the second frame to the third frame, never shorter.
    const qint64 waitedMs = (ev[4].atUs - ev[3].atUs) / 1000;
    EXPECT_GE(waitedMs, 350);
    EXPECT_LT(waitedMs, 350 + 400);
    EXPECT_TRUE(sink.tips().contains(QStringLiteral("ZQ 智能中央控制 正在进行延时... Com1")));
}

// Code may follow a ReadyReply and nothing else. Silence ends in a time-out and an error answer
// ends the command early; in both cases the code must stay unsent.
TEST_F(LinkTest, CodeBytesGoOnlyAfterReady) {
    ASSERT_TRUE(startUp());
    sim.clearRecords();
    sim.setFault(Fault::Silence, 1);
    cmds->ExecuteCommand(ckIrSend, 1, 7, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sim.frames(), std::vector<QByteArray>{frame("030120")});
    EXPECT_TRUE(eventsOf(Event::CodeIn).empty());
    EXPECT_EQ(timeouts(), 1);

    sim.setFault(Fault::ErrorAnswers, 1);
    cmds->ExecuteCommand(ckRsSend, 0, 3, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(eventsOf(Event::CodeIn).empty());
    EXPECT_EQ(timeouts(), 1); // an error answer ends the command like an acknowledgement

    cmds->ExecuteCommand(ckRsSend, 0, 3, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    // The records are not cleared between the steps, so a count of one covers the two failed
    // commands as well.
    ASSERT_EQ(eventsOf(Event::CodeIn).size(), 1u);
    EXPECT_EQ(eventsOf(Event::CodeIn)[0].bytes.size(), 9);
}

TEST_F(LinkTest, TimeOutDropsOnlyItsRowClosesThePortAndTheNextRowReopensIt) {
    ASSERT_TRUE(startUp());
    sim.clearRecords();
    sim.setFault(Fault::Silence, 1);
    std::vector<bool> openAfterTimeout;
    // Qt calls slots in the order they were connected. The link's own handler was connected
    // earlier, so this one sees the port after the link has dealt with the time-out.
    QObject::connect(&link->tmrOver, &QTimer::timeout, [&] { openAfterTimeout.push_back(link->MSComm1.PortOpen()); });
    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    cmds->ExecuteCommand(ckRelay, 17, 0, 0, 0, 0);
    cmds->ExecuteCommand(ckRelay, 18, 0, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(openAfterTimeout, std::vector<bool>{false});
    // The first frame did reach the controller, so seeing it exactly once shows that a timed-out
    // row is not sent again.
    EXPECT_EQ(sim.frames(), (std::vector<QByteArray>{frame("010110"), frame("010111"), frame("010112")}));
    EXPECT_EQ(timeouts(), 1);
    EXPECT_TRUE(link->MSComm1.PortOpen());
    ASSERT_FALSE(sink.lamps.empty());
    // The first lamp stays dark because the silenced command was not carried out; relays 17 and 18
    // light the next two.
    EXPECT_EQ(sink.lamps.back().imgSwitchStatus, (std::array<bool, 6>{0, 1, 1, 0, 0, 0}));
}

// The faults share one start-up, so a fault that left the link out of step would also disturb the
// rounds after it. The infrared command sits in the middle to test its two-stage exchange between
// ordinary frames.
TEST_F(LinkTest, EachFaultOfTheLineLeavesEveryCommandSentOnceInOrder) {
    struct Case {
        Fault fault;
        const char* name;
        bool codeSent;
    } cases[] = {{Fault::Split, "split", true},
                 {Fault::Joined, "joined", true},
                 {Fault::Garbage, "garbage", true},
                 {Fault::ErrorAnswers, "error answers", false}};
    ASSERT_TRUE(startUp());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        sim.setFault(c.fault);
        cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
        cmds->ExecuteCommand(ckIrSend, 1, 8, 0, 0, 0);
        cmds->ExecuteCommand(ckRelay, 17, 0, 0, 0, 0);
        cmds->ExecuteCommand(ckPowerDelayOff, 0, 1, 0, 0, 0);
        ASSERT_TRUE(waitIdle());
        // Faults are removed before the next round, so that two of them never overlap.
        sim.clearFaults();
        EXPECT_EQ(sim.frames(),
                  (std::vector<QByteArray>{frame("010110"), frame("030108"), frame("010111"), frame("090001")}));
        // An error answer takes the place of the ReadyReply, so in that round no code may follow.
        EXPECT_EQ(eventsOf(Event::CodeIn).size(), c.codeSent ? 1u : 0u);
        EXPECT_EQ(timeouts(), 0);
    }
}

// Negative ids are PC commands and run at once, without a row in the queue. The prompt for -3
// pumps events itself, so the link can receive bytes while its handler has not returned; the
// request must not be taken from the buffer a second time.
TEST_F(LinkTest, PcCommandRequestsFromTheLineRunOnceAndOnlyForPcCommands) {
    ASSERT_TRUE(startUp());
    // The shutdown prompt runs an event loop of its own while more bytes arrive on the line.
    pc.during = [this](int id) {
        if (id != -3) return;
        // Seven bytes are above the scanner's minimum of six, so they cause a real scan inside the
        // nested event loop.
        sim.sendRaw(QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7));
        pause(250);
    };
    sim.sendPcCommandRequest(-3);
    ASSERT_TRUE(waitUntil([this] { return !pc.calls.empty(); }));
    // This is longer than the 250 ms of the prompt, so the nested loop has ended before the next
    // requests go out.
    pause(300);
    sim.sendPcCommandRequest(5);  // a controller command from the line is dropped
    sim.sendPcCommandRequest(-12); // no such PC command
    sim.sendPcCommandRequest(-1);
    ASSERT_TRUE(waitUntil([this] { return pc.calls.size() >= 2; }));
    // A third call would be wrong, and this gives it time to appear.
    pause(200);
    EXPECT_EQ(pc.calls, (std::vector<int>{-3, -1}));
    EXPECT_TRUE(link->localQueue.empty());
    EXPECT_EQ(sim.frames().size(), 3u); // the start-up exchange only
}

// Here the real PcFunctions runs with faked devices, because the guard against a second prompt
// lies there and not in the link. Both requests must reach the handler while one prompt opens.
TEST_F(LinkTest, RepeatedShutdownRequestsFromTheLineOpenOnePrompt) {
    ASSERT_TRUE(startUp());
    pctest::FakeMixer mixer;
    pctest::FakeCdTray cd;
    pctest::RecordingRunner runner;
    PcSettings settings;
    PcFunctions computer{mixer, cd, runner, settings};
    computer.closeDatabase = [] {};
    computer.reopenDatabase = [] {};
    ConsoleCommands withComputer{*link, computer, capture};
    int requests = 0, prompts = 0;
    link->setPcCommandHandler([&](int id) {
        ++requests;
        withComputer.runControllerRequest(id);
    });
    // The controller asks again while the count-down runs (the prompt's own event loop).
    computer.shutdownPrompt = [&] {
        // Only the first prompt sends another request; otherwise a missing guard would make
        // prompts open without end.
        if (++prompts == 1) sim.sendPcCommandRequest(-3);
        // Waiting here keeps the first prompt open until the second request has really been
        // handled inside it.
        waitUntil([&] { return requests >= 2; }, 5000);
        return false; // cancelled
    };
    sim.sendPcCommandRequest(-3);
    ASSERT_TRUE(waitUntil([&] { return requests >= 2 && !computer.shutdownUnderWay(); }, 5000));
    // A second prompt that was merely postponed would open during this pause.
    pause(100);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(runner.executed.empty());
}

// The longer frame time-out leaves room for the 150 ms gap, so the test can tell an answer from a
// time-out by the clock.
TEST_F(LinkTest, ErrorReplySplitAfterItsFirstByteStillEndsTheCommand) {
    makeLink([] {
        LinkTimings t = fastTimings();
        t.frameTimeoutMs = 1500;
        return t;
    }());
    ASSERT_TRUE(startUp());
    sim.setFault(Fault::Silence, 1);
    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    // Three frames come from the start-up, and the fourth is the relay.
    ASSERT_TRUE(waitUntil([this] { return sim.frames().size() == 4; }));
    QElapsedTimer clock;
    clock.start();
    // Six bytes are enough for a scan: five are dropped and the E has to stay as the possible
    // start of an ErrorReply. If it were lost, the second part would match nothing and the command
    // would time out. The literal is split before E because \x05E would be read as one escape.
    sim.sendRaw(QByteArray("\x01\x02\x03\x04\x05" "E", 6));
    pause(150);
    sim.sendRaw(QByteArray("RROR1\n"));
    ASSERT_TRUE(waitIdle());
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(timeouts(), 0);
    EXPECT_TRUE(link->RxBuffer.isEmpty());
}

// Two losses are covered: one while the line is free, where the port closes by itself, and one
// while an answer is awaited, where the time-out has to end the command.
TEST_F(LinkTest, VanishedDeviceComesBackForTheNextCommand) {
    ASSERT_TRUE(startUp());
    sim.vanish();
    ASSERT_TRUE(waitUntil([this] { return !link->MSComm1.PortOpen(); }));
    ASSERT_TRUE(sim.reappear());
    sim.clearRecords();
    cmds->ExecuteCommand(ckRelay, 17, 0, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sim.frames(), std::vector<QByteArray>{frame("010111")});
    EXPECT_EQ(timeouts(), 0);

    // Gone while a frame waits for its answer: the time-out ends it, the device is then invalid.
    sim.setFault(Fault::Silence, 1);
    cmds->ExecuteCommand(ckRelay, 18, 0, 0, 0, 0);
    // Relay 17 is the first frame since the records were cleared and relay 18 the second, so the
    // device disappears only after the frame has arrived.
    ASSERT_TRUE(waitUntil([this] { return sim.frames().size() == 2; }));
    sim.vanish();
    ASSERT_TRUE(waitUntil([this] { return timeouts() == 1; }));
    // The time-out has closed the port. This command forces a new attempt to open it, which finds
    // the path gone and marks the port invalid.
    cmds->ExecuteCommand(ckRelay, 19, 0, 0, 0, 0);
    ASSERT_TRUE(waitUntil([this] { return link->portMarkedInvalid(); }));
    EXPECT_EQ(sink.trays.back(),
              (TrayState{TrayIcon::imgStop, QStringLiteral("ZQ 智能中央控制 通讯失败(无效端口 COM1)...")}));
    // Back again: a new link start sends what waited.
    ASSERT_TRUE(sim.reappear());
    sim.clearRecords();
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(waitIdle());
    // Relay 19 is 0x13. It stayed in the queue while the port was invalid and goes out behind the
    // new start-up exchange.
    EXPECT_EQ(sim.frames().back(), frame("010113"));
    EXPECT_FALSE(link->portMarkedInvalid());
}

// StartLink is the user's own action and therefore shows a message box. A command queued later
// must neither open another box nor keep the send timer polling.
TEST_F(LinkTest, InvalidPortShowsTheFailureAndNothingSpins) {
    comm::setDevicePathForPort(1, path(QStringLiteral("nowhere")));
    zqtest::MsgBoxRecorder boxes;
    link->StartLink();
    ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("联机不成功!\n\nZQ 智能中央控制 通讯失败(无效端口 COM1)...")});
    EXPECT_EQ(boxes.calls()[0].icon(), ui::vbExclamation);
    EXPECT_EQ(sink.trays.back().icon, TrayIcon::imgStop);
    EXPECT_TRUE(link->portMarkedInvalid());

    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    // This is shorter than the 500 ms link time-out, so the row must still be waiting, unsent,
    // instead of having been given up.
    pause(300);
    EXPECT_FALSE(link->tmrLocal.isActive());
    ASSERT_EQ(link->localQueue.size(), 1u);
    EXPECT_EQ(link->localQueue.front().IsSent, 0);
    EXPECT_TRUE(sim.frames().empty());
    EXPECT_EQ(boxes.calls().size(), 1u);
}

// A path that exists but cannot be opened as a port is treated differently from a missing one: the
// port is not marked invalid, and tmrLocal keeps trying at the openRetryMs interval.
TEST_F(LinkTest, OtherOpenFailuresAreRetriedAtABoundedRateUntilThePortOpens) {
    LinkTimings t = fastTimings();
    t.linkTimeoutMs = 60000; // the row stays fresh while the retries are counted
    makeLink(t);
    // A plain file is there but is no serial device.
    const QString file = path(QStringLiteral("notaport"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    comm::setDevicePathForPort(1, file);
    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    int ticks = 0;
    QObject::connect(&link->tmrLocal, &QTimer::timeout, [&] { ++ticks; });
    pause(700);
    EXPECT_FALSE(link->MSComm1.PortOpen());
    EXPECT_FALSE(link->portMarkedInvalid());
    EXPECT_TRUE(link->tmrLocal.isActive());
    EXPECT_EQ(link->tmrLocal.interval(), 200);
    // 700 ms at one try per 200 ms is about three ticks, with one either way for timing. Polling
    // at the usual 50 ms would give about 14.
    EXPECT_LE(ticks, 4);
    EXPECT_GE(ticks, 2);

    comm::setDevicePathForPort(1, sim.devicePath());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sim.frames(), std::vector<QByteArray>{frame("010110")});
}

// A row may wait for the port no longer than linkTimeoutMs, here 500 ms. After that it is dropped
// and counted, so an old key press does not take effect much later.
TEST_F(LinkTest, RowsOlderThanTheLinkTimeOutAreGivenUpWhileThePortCannotOpen) {
    const QString file = path(QStringLiteral("notaport"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    comm::setDevicePathForPort(1, file);
    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    ASSERT_TRUE(waitUntil([this] { return link->localQueue.empty(); }, 5000));
    EXPECT_EQ(link->droppedWhileAway(), 1);
    EXPECT_EQ(sink.trays.back().icon, TrayIcon::imgStop);
    EXPECT_TRUE(sink.trays.back().tip.endsWith(QStringLiteral(" 已取消 1 个过时的命令")))
        << sink.trays.back().tip.toStdString();
    comm::setDevicePathForPort(1, sim.devicePath());
    cmds->ExecuteCommand(ckRelay, 17, 0, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sim.frames(), std::vector<QByteArray>{frame("010111")});
    // The count describes one absence and returns to zero once the port works again.
    EXPECT_EQ(link->droppedWhileAway(), 0);
}

// The short reopenMs lets tmrReopen restore the link without a user action. The link time-out is
// raised to 1000 ms, which gives the last command time to survive until the device is back.
TEST_F(LinkTest, AVanishedDeviceIsRelinkedByItselfAndNothingPressedMeanwhileGoesOutLate) {
    LinkTimings t = fastTimings();
    t.linkTimeoutMs = 1000;
    t.reopenMs = 200;
    makeLink(t);
    ASSERT_TRUE(startUp());
    sim.vanish(); // the link path is gone
    ASSERT_TRUE(waitUntil([this] { return !link->MSComm1.PortOpen(); }));
    EXPECT_EQ(sink.trays.back(),
              (TrayState{TrayIcon::imgStop, QStringLiteral("ZQ 智能中央控制 通讯失败(COM1 设备已断开)...")}));
    EXPECT_TRUE(link->tmrReopen.isActive());
    sim.clearRecords();

    // Screen down, screen up: pressed while the device is away, given up once they waited a link time-out.
    cmds->ExecuteCommand(ckPowerScreen, 5, 0, 0, 0, 0);
    cmds->ExecuteCommand(ckPowerScreen, 6, 0, 0, 0, 0);
    ASSERT_TRUE(waitUntil([this] { return link->localQueue.empty(); }, 5000));
    EXPECT_EQ(link->droppedWhileAway(), 2);
    // The text now names an invalid port instead of a lost device, because attempts to reopen have
    // meanwhile found no path.
    EXPECT_EQ(
        sink.trays.back(),
        (TrayState{TrayIcon::imgStop,
                   QStringLiteral("ZQ 智能中央控制 通讯失败(无效端口 COM1)... 已取消 2 个过时的命令")}));

    // Pressed just before the device comes back: still in time, it goes out after the new link.
    cmds->ExecuteCommand(ckRelay, 20, 0, 0, 0, 0);
    ASSERT_TRUE(sim.reappear()); // the link path is back
    // volumeMenu still holds the entry of the first start, so the stopped reopen timer and the
    // emptied queue are what show that the new link is complete.
    ASSERT_TRUE(waitUntil(
        [this] { return !link->tmrReopen.isActive() && !sink.volumeMenu.empty() && idle(); }, 5000));
    const std::vector<QByteArray> frames = sim.frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], frame("08FFFF")); // the link request
    EXPECT_EQ(frames[3], frame("010114"));
    // Screen commands begin with 0105 after the six fixed bytes, so neither of the two dropped
    // ones may appear among the frames.
    for (const QByteArray& f : frames)
        EXPECT_NE(f.mid(6, 2), hex("0105")) << f.toHex().toStdString();
    EXPECT_FALSE(link->portMarkedInvalid());
    EXPECT_EQ(sink.trays.back().icon, TrayIcon::imgRun);

    cmds->ExecuteCommand(ckRelay, 21, 0, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sim.frames().back(), frame("010115"));
}

// With reopenMs at ten minutes, tmrReopen cannot link before StartLink is called. The age limit
// must then apply to rows that StartLink itself finds waiting.
TEST_F(LinkTest, ADoubleClickLinkAfterTheDeviceCameBackSendsOnlyWhatIsStillInTime) {
    LinkTimings t = fastTimings();
    t.reopenMs = 600000; // only the double-click links here
    makeLink(t);
    comm::setDevicePathForPort(1, path(QStringLiteral("nowhere")));
    {
        zqtest::MsgBoxRecorder boxes;
        link->StartLink();
        ASSERT_EQ(boxes.calls().size(), 1u);
    }
    cmds->ExecuteCommand(ckRelay, 16, 0, 0, 0, 0);
    // 600 ms pass against a limit of 500, so relay 16 is out of date while relay 17, queued
    // afterwards, is still fresh.
    pause(t.linkTimeoutMs + 100);
    cmds->ExecuteCommand(ckRelay, 17, 0, 0, 0, 0);
    comm::setDevicePathForPort(1, sim.devicePath());
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sim.frames().back(), frame("010111"));
    EXPECT_EQ(sim.frames().size(), 4u); // link, version, volume and the one in time
}

// The default timings are used here so that the real waits are covered as well. The first start
// gets no answer to its link request and must fail with a beep and a closed port; the second gets
// no version text, which must not stop the start-up.
TEST_F(LinkTest, StartUpWithTheRealIntervals) {
    makeLink(LinkTimings{});
    sim.setFault(Fault::Silence, 1); // the link request goes unanswered
    QElapsedTimer clock;
    clock.start();
    link->StartLink();
    ASSERT_TRUE(waitUntil([this] { return sink.beeps == 1; }, 6000));
    EXPECT_GE(clock.elapsed(), 3000);
    EXPECT_FALSE(link->MSComm1.PortOpen());
    EXPECT_EQ(sink.mainEnabled, 1);
    EXPECT_EQ(sink.trays.back(),
              (TrayState{TrayIcon::imgNotFound, QStringLiteral("ZQ 智能中央控制 没有找到控制主机... Com1")}));

    // Started again with a silent version request: its 1000 ms pass, then the volume query goes.
    sim.clearRecords();
    // An empty version text makes the simulator leave the version request unanswered.
    sim.setSettings([this] {
        auto s = sim.settings();
        s.versionText.clear();
        return s;
    }());
    ASSERT_TRUE(startUp(6000));
    const auto frames = eventsOf(Event::FrameIn);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].bytes, frame("0B0DFF"));
    // frames[1] is the version request and frames[2] the volume query, so their distance is the
    // time spent waiting for the version.
    EXPECT_GE((frames[2].atUs - frames[1].atUs) / 1000, 1000);
    EXPECT_TRUE(link->gControllerVersionText.isEmpty());
    EXPECT_EQ(sink.volumeMenu, std::vector<bool>{true});

    // A queued command with the real 50 ms poll and 1 ms sender.
    cmds->ExecuteCommand(ckRelay, 20, 0, 0, 0, 0);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sim.frames().back(), frame("010114"));
    // Still one beep: the missing version does not count as a failed link.
    EXPECT_EQ(sink.beeps, 1);
}

namespace {
// A second simulator stands for a device on the computer's own port 3, so bytes sent directly can
// be told apart from bytes sent to the controller on port 1.
class DirectSendTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(other.start());
        comm::setDevicePathForPort(3, other.devicePath());
        // This replaces the table set in makeLink, so id 3 no longer means the "POWER ON" code in
        // these tests.
        cmds->codes.RsCode = {{1, 4, 0, 8, 0, pattern(200)},    // 1200,n,8,1
                              {2, 4, 32, 7, 0, pattern(10)},    // 1200,E,7,1: a terminal has no 7-bit characters
                              {3, 0, 0, 4, 0, pattern(10)},     // 4 data bits cannot be set
                              {4, 0, 0, 8, 0, {}},
                              {5, 8, 0, 8, 0, pattern(30)}}; // 2400,n,8,1
    }
    void TearDown() override {
        other.stop();
        LinkTest::TearDown();
    }
    zq::sim::Simulator other;
};
} // namespace

// Direct codes bypass the controller queue completely. The port object for a number is kept after
// sending and gets the settings of the next code, so two sends leave a count of one.
TEST_F(DirectSendTest, CodeGoesOutOfTheComputersPortWithItsSettingsAndThePortIsReused) {
    cmds->ExecuteCommand(ckSerialDirect, 3, 1, 0, 0, 0);
    EXPECT_EQ(cmds->comDirect.count(), 1);
    // The port is already closed when ExecuteCommand returns, yet all 200 bytes must still arrive
    // at the other end.
    EXPECT_FALSE(cmds->comDirect.port(3).PortOpen());
    ASSERT_TRUE(waitUntil([this] { return other.receivedBytes().size() >= 200; }));
    EXPECT_EQ(other.receivedBytes(), pattern(200));
    // What the device was set to (a terminal restores its own settings when the port closes).
    EXPECT_EQ(cmds->comDirect.port(3).device().baudRate(), 1200);
    EXPECT_EQ(cmds->comDirect.port(3).device().parity(), QSerialPort::NoParity);

    cmds->ExecuteCommand(ckSerialDirect, 3, 5, 0, 0, 0);
    ASSERT_TRUE(waitUntil([this] { return other.receivedBytes().size() >= 230; }));
    EXPECT_EQ(other.receivedBytes(), pattern(200) + pattern(30));
    EXPECT_EQ(cmds->comDirect.port(3).device().baudRate(), 2400);
    EXPECT_EQ(cmds->comDirect.count(), 1);
    EXPECT_TRUE(link->localQueue.empty());
    EXPECT_TRUE(sim.frames().empty());
}

// Settings the terminal cannot take and a port without a device give one message box per call. An
// empty code (4) or an unknown one (99) ends quietly, before a port is looked up.
TEST_F(DirectSendTest, SettingsOrPortsThatCannotBeUsedGiveTheCommunicationMessage) {
    const QString message = QStringLiteral("通讯出现错误，请检查你的计算机配置及模板设置！");
    struct Case {
        int port, code;
        int boxes;
    } cases[] = {{3, 2, 1}, {3, 3, 1}, {5, 1, 1}, {3, 4, 0}, {3, 99, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "COM" << c.port << " code " << c.code);
        zqtest::MsgBoxRecorder boxes;
        cmds->ExecuteCommand(ckSerialDirect, c.port, c.code, 0, 0, 0);
        QStringList expected;
        for (int i = 0; i < c.boxes; ++i) expected << message;
        EXPECT_EQ(boxes.prompts(), expected);
    }
    // A missing or empty code touches no port; the failed ones are kept for the next call.
    EXPECT_EQ(cmds->comDirect.count(), 2);
    EXPECT_FALSE(cmds->comDirect.port(3).PortOpen());
    pause(100);
    // A refused setting must stop the send before the first byte, not send the code with other
    // settings.
    EXPECT_TRUE(other.receivedBytes().isEmpty());
}

// The limit counts characters after decoding, not bytes: 100 two-byte characters are cut to
// kVersionTextLimit whole ones, so no character is split.
TEST_F(LinkTest, VersionTextIsReadAsCodePage936AndCapped) {
    struct Case {
        QString text;
        QString kept;
    } cases[] = {
        {QStringLiteral("控制主机 V3.2"), QStringLiteral("控制主机 V3.2")},
        {QString(100, QChar(0x7248)), QString(kVersionTextLimit, QChar(0x7248))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto s = sim.settings();
        s.versionText = os::toCp936(c.text);
        sim.setSettings(s);
        // Without this, the entry of the first round would let startUp return before the second
        // exchange has shown its own sign of completion.
        sink.volumeMenu.clear();
        ASSERT_TRUE(startUp());
        EXPECT_EQ(link->gControllerVersionText, c.kept);
        EXPECT_EQ(sink.volumeMenu, std::vector<bool>{true});
    }
}
