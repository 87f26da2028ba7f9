// The designer's learning requests against the simulator's infrared learner.
#include "SimTestSupport.h"
#include "TestSupport.h"

#include "ControllerFrames.h"
#include "LearningRequests.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

using namespace simtest;
using zq::maker::LearningRequests;

namespace {

// Runs the designer's learning requests through a serial port against the simulator in its learner
// role, and checks the frames written, the receive thresholds, the time-outs and the calls on the
// editor. LearningRequests works on a port, a timer and an editor that belong to the fixture; the
// fake editor writes down its calls in order. A request returns once its frame is sent, without
// waiting for the answer. In the full exchanges the test's own OnComm handler takes the answer,
// stops the timer and picks the next step, all while waitUntil keeps the event loop running.
struct FakeEditor : zq::maker::LearningEditor {
    QStringList calls;
    // Kept apart from calls, so clearing the list between cases does not lose whether the prompt
    // is up.
    bool promptUp = false;
    void showLearningPrompt() override {
        promptUp = true;
        calls << "prompt";
    }
    void hideLearningPrompt() override {
        promptUp = false;
        calls << "hide";
    }
    void setStatusText(const QString& text) override { calls << "status " + text; }
    void restoreButtons() override { calls << "buttons"; }
};

class LearningTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // If the terminal cannot be made, the fatal failure leaves SetUp here and googletest skips
        // the test body, though TearDown still runs.
        ASSERT_TRUE(sim.start(path("com3")));
        sim.setRole(zq::sim::Role::Learner);
        sim.setLearnDelayMs(40);
        // The mapping has to be in place before a request opens port 3; the failure test changes
        // it later to a path that does not exist.
        zq::comm::setDevicePathForPort(3, sim.devicePath());
        MSComm1.setCommPort(3);
        timOver.setSingleShot(true);
        zq::maker::InitControllerFrames();
    }
    void TearDown() override {
        // Closed before the simulator stops, so the terminal does not disappear under an open
        // port.
        MSComm1.setPortOpen(false);
        sim.stop();
        TempFolderTest::TearDown();
    }
    // LearningRequests is a local of the test bodies and refers to the members below, which
    // outlive it.
    zq::sim::Simulator sim;
    zq::comm::SerialPort MSComm1;
    QTimer timOver;
    FakeEditor editor;
};

TEST_F(LearningTest, EachRequestWritesItsFrameWithThresholdAndTimeOut) {
    LearningRequests req(MSComm1, timOver, editor);
    struct Case {
        const char* name;
        std::function<bool()> send;
        QByteArray frame;
        // How many bytes must be waiting before OnComm fires, matched to the expected answer: 10
        // for a link reply, 7 for OK, 6 for ready, and 262 for a ready reply followed by 256 code
        // bytes.
        int threshold;
        int timeout;
    };
    const Case cases[] = {
        {"link", [&] { return req.LinkLearner(); }, QByteArray::fromHex("5A51324B310A08FFFF"), 10, 1000},
        {"learn", [&] { return req.StartLearning(); }, QByteArray::fromHex("5A51324B310A02FFFF"), 7, 15000},
        {"read", [&] { return req.ReadLearnedCode(); }, QByteArray::fromHex("5A51324B310A06FFFF"), 262, 1000},
        // Last: the learner then waits for the code bytes.
        {"test", [&] { return req.SendIrCodeRequest(7, 1); }, QByteArray::fromHex("5A51324B310A0301FF"), 6, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        ASSERT_TRUE(c.send());
        EXPECT_TRUE(MSComm1.PortOpen());
        EXPECT_EQ(MSComm1.RThreshold(), c.threshold);
        EXPECT_TRUE(timOver.isActive());
        EXPECT_EQ(timOver.interval(), c.timeout);
        // The simulator records the frame some time after send has returned, so frames()[0] may be
        // read only once the list has an entry.
        ASSERT_TRUE(waitUntil([&] { return !sim.frames().empty(); }));
        EXPECT_EQ(sim.frames()[0], c.frame);
        // No receive handler is connected in this test, so the timer is stopped by hand; otherwise
        // isActive in the next case could be true from this one.
        timOver.stop();
        pause(80); // the learner's answer arrives and is dropped by the next request
    }
    // Of the four requests only learning touches the editor when it succeeds; the others add
    // nothing to the list.
    EXPECT_EQ(editor.calls, QStringList({"prompt", "status 正在学习红外码..."}));
}

TEST_F(LearningTest, LearningExchangeTakesTheChunkedCodeAsOneAnswer) {
    sim.setPacing(true); // 262 bytes at 9600 baud come in many reads over ~270 ms
    zq::maker::LearningTimeouts t;
    // With 2 seconds in place of the usual 15, a missing learning answer shows up as a time-out
    // within the 4-second wait below.
    t.learnMs = 2000;
    LearningRequests req(MSComm1, timOver, editor, t);
    QSignalSpy timedOut(&timOver, &QTimer::timeout);
    std::vector<QByteArray> answers;
    QByteArray learned;
    bool learning = false;
    QObject::connect(&MSComm1, &zq::comm::SerialPort::OnComm, [&] {
        QByteArray a = MSComm1.Input();
        answers.push_back(a);
        // Stopped before the next request goes out, since that request starts the same timer again
        // with its own limit.
        timOver.stop();
        // The size check makes sure that the whole reply came in one event and not just its
        // recognisable beginning.
        if (zq::maker::isLinkReply(a) && a.size() == 10) {
            learning = true;
            req.StartLearning();
        } else if (learning && zq::maker::isOkReply(a)) {
            req.ReadLearnedCode();
        } else if (a.size() == 262) {
            learned = zq::maker::learnedCodeOf(a);
            editor.hideLearningPrompt();
            MSComm1.setPortOpen(false);
        }
    });
    ASSERT_TRUE(req.LinkLearner());
    ASSERT_TRUE(waitUntil([&] { return !learned.isEmpty(); }, 4000));
    EXPECT_EQ(learned, sim.learnedCode());
    // This holds because each request raises the threshold to the size of its answer; with a
    // threshold of 1 the paced 262 bytes would come as many events.
    ASSERT_EQ(answers.size(), 3u) << "one receive event per answer";
    EXPECT_EQ(answers[1], zq::answer::okReply());
    EXPECT_EQ(timedOut.count(), 0);
    EXPECT_FALSE(editor.promptUp);
    std::vector<QByteArray> frames = sim.frames();
    ASSERT_EQ(frames.size(), 3u);
    // Byte 6 is the command, after the five bytes 5A 51 32 4B 31 and the 0A. Link, learn and read
    // are 08, 02 and 06, in that order.
    EXPECT_EQ(quint8(frames[0][6]), 0x08);
    EXPECT_EQ(quint8(frames[1][6]), 0x02);
    EXPECT_EQ(quint8(frames[2][6]), 0x06);
}

TEST_F(LearningTest, TestExchangeSendsTheCodeAfterReadyAndEndsWithOk) {
    LearningRequests req(MSComm1, timOver, editor);
    const QByteArray code = sim.learnedCode();
    QByteArray ending;
    QObject::connect(&MSComm1, &zq::comm::SerialPort::OnComm, [&] {
        QByteArray a = MSComm1.Input();
        timOver.stop();
        if (zq::maker::isLinkReply(a)) {
            req.SendIrCodeRequest(0, 1);
        } else if (zq::maker::isReadyReply(a)) {
            // The ready reply was awaited with a threshold of 6, but the OK that ends the exchange
            // has 7 bytes. The threshold is raised before the code goes out, or the ending could
            // be taken one byte short.
            MSComm1.setRThreshold(7);
            MSComm1.Output(code);
        } else {
            ending = a;
        }
    });
    ASSERT_TRUE(req.LinkLearner());
    ASSERT_TRUE(waitUntil([&] { return !ending.isEmpty(); }));
    EXPECT_TRUE(zq::maker::isOkReply(ending));
    // The code may be recorded in several pieces, so they are joined before the comparison.
    QByteArray taken;
    for (const auto& e : sim.events())
        if (e.kind == zq::sim::Event::CodeIn) taken += e.bytes;
    EXPECT_EQ(taken, code);
}

TEST_F(LearningTest, InterruptedLearningAnswersLearnAbort) {
    sim.setLearnAborts(true);
    LearningRequests req(MSComm1, timOver, editor);
    QByteArray answer;
    QObject::connect(&MSComm1, &zq::comm::SerialPort::OnComm, [&] { answer = MSComm1.Input(); });
    ASSERT_TRUE(req.StartLearning());
    ASSERT_TRUE(waitUntil([&] { return !answer.isEmpty(); }));
    // Success and abort both come back to the same learn request, so the bytes themselves have to
    // tell them apart.
    EXPECT_TRUE(zq::maker::isLearnAbortReply(answer));
    EXPECT_FALSE(zq::maker::isOkReply(answer));
}

TEST_F(LearningTest, StaleBytesAreDroppedBeforeEachRequest) {
    LearningRequests req(MSComm1, timOver, editor);
    ASSERT_TRUE(req.LinkLearner());
    // With no handler connected yet, the 10 reply bytes stay in the input buffer, and the 10 raw
    // ones below bring it to 20.
    ASSERT_TRUE(waitUntil([&] { return MSComm1.InBufferCount() == 10; }));
    sim.sendRaw("late bytes");
    ASSERT_TRUE(waitUntil([&] { return MSComm1.InBufferCount() == 20; }));
    QByteArray answer;
    QObject::connect(&MSComm1, &zq::comm::SerialPort::OnComm, [&] { answer = MSComm1.Input(); });
    ASSERT_TRUE(req.SendIrCodeRequest(0, 1));
    ASSERT_TRUE(waitUntil([&] { return !answer.isEmpty(); }));
    // The exact match is the point: old bytes left in the buffer would stand in front of the ready
    // reply.
    EXPECT_EQ(answer, zq::answer::readyReply());
}

TEST_F(LearningTest, ShortenedLearnTimeOutFiresWhenTheLearnerIsSilent) {
    sim.setFault(zq::sim::Fault::Silence);
    zq::maker::LearningTimeouts t;
    t.learnMs = 60;
    LearningRequests req(MSComm1, timOver, editor, t);
    QSignalSpy timedOut(&timOver, &QTimer::timeout);
    // The request still succeeds, because writing works; what is missing is the answer, and only
    // the timer notices that.
    ASSERT_TRUE(req.StartLearning());
    EXPECT_EQ(timOver.interval(), 60);
    ASSERT_TRUE(waitUntil([&] { return timedOut.count() == 1; }, 1000));
}

TEST_F(LearningTest, AnyFailedRequestEndsTheExchangeTheSameWay) {
    zq::comm::setDevicePathForPort(3, path("unplugged"));
    LearningRequests req(MSComm1, timOver, editor);
    struct Case {
        const char* name;
        std::function<bool()> send;
    };
    const Case cases[] = {
        {"link", [&] { return req.LinkLearner(); }},
        {"learn", [&] { return req.StartLearning(); }},
        {"test", [&] { return req.SendIrCodeRequest(0, 1); }},
        {"read", [&] { return req.ReadLearnedCode(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.calls.clear();
        timOver.start(5000); // a time-out left from before is stopped too
        // A new recorder for each case, so the count of 1 covers this request alone.
        zqtest::MsgBoxRecorder boxes;
        EXPECT_FALSE(c.send());
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].prompt, "打开通讯端口失败！\n\n端口号无效 (COM3)");
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
        EXPECT_FALSE(timOver.isActive());
        EXPECT_FALSE(MSComm1.PortOpen());
        EXPECT_FALSE(editor.promptUp);
        // Asks only for the last call, since a request may have made other editor calls before it
        // failed.
        EXPECT_EQ(editor.calls.back(), "buttons");
    }
    EXPECT_TRUE(sim.receivedBytes().isEmpty()) << "nothing written";

    // A device that vanishes while open fails the write the same way, prompt included.
    zq::comm::setDevicePathForPort(3, sim.devicePath());
    ASSERT_TRUE(req.LinkLearner());
    sim.vanish();
    ASSERT_TRUE(waitUntil([&] { return !MSComm1.PortOpen(); }));
    editor.calls.clear();
    zqtest::MsgBoxRecorder boxes;
    EXPECT_FALSE(req.StartLearning());
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_FALSE(editor.promptUp);
    EXPECT_EQ(editor.calls.back(), "buttons");
}

} // namespace
