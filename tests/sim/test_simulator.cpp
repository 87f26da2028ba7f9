// The simulator on its terminal: each role's answers on the wire, the records, and every fault.
#include "SimTestSupport.h"
#include "TestSupport.h"

#include "ControllerFrames.h"

#include <QFileInfo>

using namespace simtest;
using zq::makeFrame;
using zq::sim::Event;
using zq::sim::Fault;
using zq::sim::Role;

namespace {

// Talks to the simulator byte by byte through a serial port and checks what comes back for both
// roles and under faults, as well as what it records. Most tests go through exchange, which clears
// the collected reads, writes the bytes and runs the event loop until enough have come back or the
// time is up. The handler connected in SetUp fills reads with the bytes and their arrival times,
// so timing can be checked too. The simulator keeps its state from frame to frame, and later
// answers in a test may show the effect of earlier commands.
class SimulatorTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(sim.start(path("com1")));
        // The order is fixed: start makes the device path, the path is mapped to port 1, and only
        // then can the port be opened on it.
        zq::comm::setDevicePathForPort(1, sim.devicePath());
        port.setCommPort(1);
        port.setPortOpen(true);
        collect(port, reads);
    }
    void TearDown() override {
        port.setPortOpen(false);
        sim.stop();
        TempFolderTest::TearDown();
    }
    // Writes `out` and waits until `count` bytes have come back (or the time is up).
    QByteArray exchange(const QByteArray& out, int count, int ms = 1000) {
        // Drops what has been collected so far; bytes still on their way would count towards this
        // exchange.
        reads.clear();
        port.Output(out);
        // Running out of time is not a failure here: the caller gets whatever has come and
        // compares it, and some tests expect nothing.
        waitUntil([&] { return reads.all().size() >= count; }, ms);
        return reads.all();
    }
    zq::sim::Simulator sim;
    zq::comm::SerialPort port;
    // The handler made by collect writes into this member, so the port is closed in TearDown,
    // before the members are destroyed.
    Reads reads;
};

QByteArray status(std::array<quint8, 5> s) { return zq::answer::linkReply(s); }

TEST_F(SimulatorTest, ControllerAnswersEachFrameKind) {
    // Relay 0 is on from the start. Relays are bits of the first status byte, so switching relay 3
    // on turns 01 into 09, and switching relay 0 off then leaves 08.
    sim.setStatus({0x01, 0x00, 0x00, 0x00, 0x00});
    struct Case {
        const char* name;
        QByteArray frame;
        QByteArray answer;
    };
    // The order of the cases matters, because the state carries over. Audio 1 and audio 2 share
    // the third byte as low and high half, so inputs 1 and 3 give 0x31. VGA 2 answers a plain OK
    // and shows up in the next link reply, where 08 has become 88. Volumes start at 16: up 3 gives
    // 19 on both sides of channel 1, while down 20 on the right of channel 2 stops at 0.
    const Case cases[] = {
        {"link", makeFrame(0x08), status({0x01, 0, 0, 0, 0})},
        {"version", makeFrame(0x0A), QByteArray("ZQ2000 V3.2")},
        {"volume query", makeFrame(0x0B, 0x0D), zq::answer::volumeReport({16, 16, 16, 16})},
        {"relay 3 on", makeFrame(0x01, 0x01, 0x13), status({0x09, 0, 0, 0, 0})},
        {"relay 0 off", makeFrame(0x01, 0x01, 0x00), status({0x08, 0, 0, 0, 0})},
        {"video 2 input 4", makeFrame(0x01, 0x03, 4), status({0x08, 4, 0, 0, 0})},
        {"video 1 input 2", makeFrame(0x01, 0x02, 2), status({0x08, 4, 0, 2, 0})},
        {"audio 1 input 1", makeFrame(0x01, 0x06, 1), status({0x08, 4, 0x01, 2, 0})},
        {"audio 2 input 3", makeFrame(0x01, 0x07, 3), status({0x08, 4, 0x31, 2, 0})},
        {"projector on", makeFrame(0x01, 0x05, 1), status({0x08, 4, 0x31, 2, 0x01})},
        {"screen down", makeFrame(0x01, 0x05, 5), status({0x08, 4, 0x31, 2, 0x09})},
        {"vga 2", makeFrame(0x01, 0x02, 10), zq::answer::okReply()},
        {"link after vga", makeFrame(0x08), status({0x88, 4, 0x31, 2, 0x09})},
        {"delayed off", makeFrame(0x09, 0x00, 6), zq::answer::okReply()},
        {"channel 1 up 3", makeFrame(0x0B, 1, 3), zq::answer::okReply()},
        {"channel 2 right down 20", makeFrame(0x0B, 12, 20), zq::answer::okReply()},
        {"levels", makeFrame(0x0B, 0x0D, 3), zq::answer::volumeReport({19, 19, 16, 0})},
        {"mute", makeFrame(0x0B, 14, 0), zq::answer::okReply()},
        {"levels muted", makeFrame(0x0B, 0x0D), zq::answer::volumeReport({0, 0, 0, 0})},
        {"unknown command", makeFrame(0x20), zq::answer::errorReply()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exchange(c.frame, int(c.answer.size())), c.answer);
    }
    // exchange returns as soon as the expected count is reached, so surplus bytes after the last
    // answer need this extra time to show up.
    pause(20);
    EXPECT_EQ(reads.all(), cases[std::size(cases) - 1].answer) << "nothing beyond the answers";
}

TEST_F(SimulatorTest, CodeFramesTakeExactlyTheAnnouncedBytesAfterReady) {
    // Infrared: the length byte counts blocks of 8.
    EXPECT_EQ(exchange(makeFrame(0x03, 0x3F, 2), 6), zq::answer::readyReply());
    // Two blocks of 8 make 16 bytes. 0x5A is also the first byte of a frame, so the intake has to
    // go by count and not look for frame starts.
    QByteArray code(16, '\x5A');
    EXPECT_TRUE(exchange(code.left(15), 1, 100).isEmpty()) << "no answer before the last code byte";
    EXPECT_EQ(exchange(code.right(1), 7), zq::answer::okReply());
    // RS-232: the length byte counts bytes; the code may hold frame-like bytes.
    EXPECT_EQ(exchange(makeFrame(0x04, 0x02, 9), 6), zq::answer::readyReply());
    // A frame is 9 bytes long, which fills the announced length exactly; it is taken as code and
    // answered with OK instead of a status.
    EXPECT_EQ(exchange(makeFrame(0x08), 7), zq::answer::okReply());
    std::vector<Event> ev = sim.events();
    std::vector<QByteArray> code_in;
    for (const Event& e : ev)
        if (e.kind == Event::CodeIn) code_in.push_back(e.bytes);
    QByteArray joined;
    for (const auto& b : code_in) joined += b;
    EXPECT_EQ(joined, code + makeFrame(0x08));
    // Only the two code requests count as frames; the link frame sent as code is not among them.
    EXPECT_EQ(sim.frames().size(), 2u);
}

TEST_F(SimulatorTest, RecordsEveryByteWithItsTimeAndMarksStrayBytes) {
    qint64 before = zq::sim::nowUs();
    exchange(QByteArray("\x01\x02") + makeFrame(0x08), 10);
    exchange(makeFrame(0x09, 1, 2), 7);
    std::vector<zq::sim::Received> rx = sim.received();
    ASSERT_FALSE(rx.empty());
    // The terminal may cut the stream into reads anywhere, so the bytes are joined and compared as
    // a whole.
    QByteArray all;
    qint64 last = before;
    for (const auto& r : rx) {
        // Equal times are allowed, since two reads may fall within the same microsecond.
        EXPECT_GE(r.atUs, last);
        last = r.atUs;
        all += r.bytes;
        EXPECT_EQ(r.baud, 9600);
    }
    EXPECT_EQ(all, QByteArray("\x01\x02") + makeFrame(0x08) + makeFrame(0x09, 1, 2));
    EXPECT_EQ(sim.receivedBytes(), all);
    std::vector<Event> ev = sim.events();
    // One stray run, two frames and two answers make five; the stray bytes may be split and add
    // more.
    ASSERT_GE(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, Event::StrayIn);
    EXPECT_EQ(ev[0].bytes, QByteArray("\x01\x02"));
    EXPECT_EQ(ev[1].kind, Event::FrameIn);
    EXPECT_EQ(ev[2].kind, Event::AnswerOut);
    sim.clearRecords();
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(sim.events().empty());
}

TEST_F(SimulatorTest, SilenceForACountOfFramesThenAnswersAgain) {
    // The fault wears off after one frame, so the second link request gets its 10 bytes.
    sim.setFault(Fault::Silence, 1);
    EXPECT_TRUE(exchange(makeFrame(0x08), 10, 150).isEmpty());
    EXPECT_EQ(exchange(makeFrame(0x08), 10).size(), 10);
    EXPECT_EQ(sim.frames().size(), 2u) << "the silent frame is still recorded";
}

TEST_F(SimulatorTest, ErrorAnswersReplaceEveryAnswer) {
    sim.setFault(Fault::ErrorAnswers);
    EXPECT_EQ(exchange(makeFrame(0x08), 7), zq::answer::errorReply());
    EXPECT_EQ(exchange(makeFrame(0x03, 1, 1), 7), zq::answer::errorReply());
    // Eight bytes are the one block announced above; had the refused request opened the intake,
    // they would have drawn another answer.
    EXPECT_TRUE(exchange(QByteArray(8, 'x'), 1, 100).isEmpty()) << "no code intake after an error";
    sim.clearFaults();
    EXPECT_EQ(exchange(makeFrame(0x09, 0, 1), 7), zq::answer::okReply());
}

TEST_F(SimulatorTest, SplitAnswersArriveInTwoReadsAGapApart) {
    zq::sim::SimSettings s = sim.settings();
    s.splitGapMs = 120;
    sim.setSettings(s);
    sim.setFault(Fault::Split, 1);
    QByteArray got = exchange(makeFrame(0x08), 10);
    EXPECT_EQ(got, status({0, 0, 0, 0, 0}));
    ASSERT_GE(reads.chunks.size(), 2u);
    EXPECT_EQ(reads.chunks[0].second, got.left(5));
    // Times are in microseconds. The gap is set to 120 ms and checked against 100 ms, which leaves
    // room for a late first read.
    EXPECT_GE(reads.chunks.back().first - reads.chunks.front().first, 100000);
}

TEST_F(SimulatorTest, JoinedAndGarbageFaultsShapeTheAnswerBytes) {
    sim.setFault(Fault::Joined, 1);
    // With joinedExtra left as it is, the 7 bytes of OK are followed by a 10-byte link reply, 17
    // bytes for one request.
    EXPECT_EQ(exchange(makeFrame(0x09, 0, 1), 17), zq::answer::okReply() + status({0, 0, 0, 0, 0}));
    zq::sim::SimSettings s = sim.settings();
    s.joinedExtra = zq::answer::pcCommandRequest(-1);
    sim.setSettings(s);
    sim.setFault(Fault::Joined, 1);
    EXPECT_EQ(exchange(makeFrame(0x09, 0, 1), 13), zq::answer::okReply() + zq::answer::pcCommandRequest(-1));
    sim.setFault(Fault::Garbage, 1);
    // The garbage comes in front of the answer, and the answer itself stays whole.
    EXPECT_EQ(exchange(makeFrame(0x09, 0, 1), 12), s.garbage + zq::answer::okReply());
    EXPECT_EQ(exchange(makeFrame(0x09, 0, 1), 7), zq::answer::okReply());
}

TEST_F(SimulatorTest, PacedLineTakesTheTimeOfItsBytesAtThePortsSpeed) {
    port.setSettings("1200,n,8,1");
    sim.setPacing(true);
    // 9 bytes out and 10 back at 1200 baud: 19 x 10 bits = 158 ms.
    qint64 t0 = zq::sim::nowUs();
    QByteArray got = exchange(makeFrame(0x08), 10);
    qint64 paced = zq::sim::nowUs() - t0;
    EXPECT_EQ(got.size(), 10);
    // A little under the computed 158 ms. Only a lower bound makes sense, as a busy machine can
    // make the exchange slower.
    EXPECT_GE(paced, 150000);
    EXPECT_GT(reads.chunks.size(), 1u) << "a paced answer trickles in";
    sim.setPacing(false);
    t0 = zq::sim::nowUs();
    exchange(makeFrame(0x08), 10);
    EXPECT_LT(zq::sim::nowUs() - t0, paced);
    // A fixed speed overrides the port's.
    sim.setPacing(true, 600);
    t0 = zq::sim::nowUs();
    exchange(makeFrame(0x08), 10);
    // The same 19 bytes at 600 baud take about 317 ms, although the port is still set to 1200.
    EXPECT_GE(zq::sim::nowUs() - t0, 300000);
}

TEST_F(SimulatorTest, VanishedDeviceLeavesNoPathAndReappearsBehindTheSameLink) {
    const QString link = sim.devicePath();
    sim.vanish();
    EXPECT_FALSE(QFileInfo::exists(link));
    // The port closes itself once it notices the loss, which needs the event loop to run; it can
    // be opened again only after that.
    ASSERT_TRUE(waitUntil([&] { return !port.PortOpen(); }));
    ASSERT_TRUE(sim.reappear());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Port 1 is still mapped to the link, so the new terminal is reached without mapping it again.
    port.setPortOpen(true);
    EXPECT_EQ(exchange(makeFrame(0x08), 10).size(), 10);
}

TEST_F(SimulatorTest, PcCommandRequestGoesOutAsAWallPanelKeyMakesIt) {
    reads.clear();
    sim.sendPcCommandRequest(-3);
    ASSERT_TRUE(waitUntil([&] { return reads.all().size() == 6; }));
    // The number goes out as 32 bits in two's complement, low byte first, so -3 is FD FF FF FF
    // after the letters RP.
    EXPECT_EQ(reads.all(), QByteArray("RP\xFD\xFF\xFF\xFF", 6));
}

TEST_F(SimulatorTest, LearnerAnswersLinkLearnReadAndTest) {
    sim.setRole(Role::Learner);
    sim.setLearnDelayMs(60);
    EXPECT_EQ(exchange(makeFrame(0x08), 10), QByteArray("Link\n\xFF\xFF\xFF\xFF\xFF", 10));
    qint64 t0 = zq::sim::nowUs();
    EXPECT_EQ(exchange(makeFrame(0x02), 7), zq::answer::okReply());
    // The limit is 5 ms below the 60 ms set, because timers may fire slightly early.
    EXPECT_GE(zq::sim::nowUs() - t0, 55000) << "learning takes its delay";
    QByteArray code = exchange(makeFrame(0x06), 262);
    EXPECT_EQ(code, zq::answer::readyReply() + sim.learnedCode());
    EXPECT_EQ(exchange(makeFrame(0x03, 0x01), 6), zq::answer::readyReply());
    EXPECT_EQ(exchange(sim.learnedCode(), 7), zq::answer::okReply());
    sim.setLearnAborts(true);
    EXPECT_EQ(exchange(makeFrame(0x02), 7), zq::answer::learnAbortReply());
}

} // namespace
