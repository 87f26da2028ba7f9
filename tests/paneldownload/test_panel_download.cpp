// Writing sets into the simulated wall panel over a pseudo-terminal.
#include "../sim/SimTestSupport.h"
#include "PanelDownload.h"
#include "PanelFrames.h"
#include "PanelImage.h"
#include "PanelState.h"
#include "Simulator.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zq::panel;
using zq::sim::Fault;

namespace {

// Runs whole panel writes against a simulated panel and compares what it received with the image
// built from rsPanelAction. WritePanelSet returns while the transfer is still going on, so the
// tests wait for the finished signal and then look at the simulator's frames and memory, the
// message boxes and the recorded signals. The helpers build command rows and the expected numbered
// frames. The panel model, the rows, the code lists and blnSending are globals, so the fixture
// sets them before each test.
PanelAction cmd(int button, int order, int index, int kind, int p1 = 0, int p2 = 0) {
    PanelAction a;
    a.ButtonID = button;
    a.PressOrder = order;
    a.ListIndex = index;
    a.CommandID = kind;
    a.Para1 = p1;
    a.Para2 = p2;
    return a;
}

// The simulator records block frames and infrared frames in one list; this picks one sort and
// keeps its order.
std::vector<QByteArray> framesStartingWith(const std::vector<QByteArray>& frames, const char* letters) {
    std::vector<QByteArray> out;
    for (const auto& f : frames)
        if (f.startsWith(letters)) out.push_back(f);
    return out;
}

// Numbers run from 0, so numbered("CIRW", 2) gives CIRW000 and CIRW001, each with its line feed.
// Comparing with the full list also catches repeated, skipped or swapped frames.
std::vector<QByteArray> numbered(const char* letters, int count) {
    std::vector<QByteArray> out;
    for (int i = 0; i < count; ++i) out.push_back(QByteArray(letters) + frameDigits(i) + '\n');
    return out;
}

// Port number 2 is mapped to the simulator's device, so PanelDownload opens it like a real serial
// port. The signals are copied into plain lists that the tests compare afterwards.
class PanelDownloadTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The frame buffers are globals and have to be filled before a write uses them.
        InitFrames();
        savedType_ = intPanelType;
        intPanelType = 1;
        rsPanelAction.clear();
        rsRsCode.clear();
        rsIrCode.clear();
        blnSending = false;
        sim.setRole(zq::sim::Role::Panel);
        ASSERT_TRUE(sim.start());
        ASSERT_TRUE(zq::comm::setDevicePathForPort(2, sim.devicePath()));
        dl.setCommPort(2);
        QObject::connect(&dl, &PanelDownload::statusChanged, [this](const QString& s) { status << s; });
        QObject::connect(&dl, &PanelDownload::writeEnabledChanged, [this](bool on) { enabled.push_back(on); });
        QObject::connect(&dl, &PanelDownload::progressChanged, [this](int v, int m) { progress.push_back({v, m}); });
        QObject::connect(&dl, &PanelDownload::finished, [this](bool ok) { results.push_back(ok); });
    }
    void TearDown() override {
        sim.stop();
        intPanelType = savedType_;
        rsPanelAction.clear();
        blnSending = false;
        TempFolderTest::TearDown();
    }
    // True as soon as results has an entry. A test that writes twice must clear results in
    // between, or the second wait ends at once with the first outcome.
    bool waitFinished(int ms = 20000) { return simtest::waitUntil([this] { return !results.empty(); }, ms); }

    int savedType_ = 1;
    zq::sim::Simulator sim;
    PanelDownload dl;
    QStringList status;
    std::vector<bool> enabled;
    std::vector<std::pair<int, int>> progress;
    std::vector<bool> results;
};

TEST_F(PanelDownloadTest, WholeImageGoesOutBlockByBlockOnEachModel) {
    for (int type : {1, 2}) {
        intPanelType = type;
        sim.resetPanel();
        sim.clearRecords();
        results.clear();
        enabled.clear();
        // One command for each area: the first area of key 0, the second area of key 4 and, with
        // button -1, the start-up commands.
        rsPanelAction.rows() = {cmd(0, 0, 0, 13, 7), cmd(4, 1, 0, 16), cmd(-1, 0, 0, 14, 2, 3)};
        zqtest::MsgBoxRecorder boxes;
        dl.WritePanelSet();
        ASSERT_TRUE(waitFinished()) << type;
        // 176 blocks of 128 bytes are 22528 bytes, 221 blocks are 28288. The rest of the image is
        // not sent, so the panel's memory must still hold 0xFF there.
        const int blocks = type == 1 ? 176 : 221;
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(sim.frames(), numbered("CMDW", blocks)) << type;
        std::vector<int> order(blocks);
        for (int i = 0; i < blocks; ++i) order[i] = i;
        EXPECT_EQ(sim.panelBlocks(), order);
        EXPECT_EQ(sim.panelMemory().left(blocks * 128), bytPanelImage.left(blocks * 128));
        EXPECT_EQ(sim.panelMemory().mid(blocks * 128), QByteArray(PanelImageSize - blocks * 128, char(0xFF)));
        // Kind 13 with its parameter 7, then the 0xFF that follows the last command of an area.
        EXPECT_EQ(sim.panelMemory().mid(0, 3), QByteArray::fromHex("0d07ff"));
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("面板设置数据下载完成！"));
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbInformation);
        // Writing is disabled once at the start and enabled once at the end.
        EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
        EXPECT_FALSE(blnSending);
        EXPECT_FALSE(dl.busy());
        EXPECT_FALSE(dl.MSComm().PortOpen());
        EXPECT_EQ(progress.front(), std::make_pair(0, blocks));
        // Progress carries the block number, not a count of finished blocks, so with 176 blocks it
        // peaks at 175. It goes back to 0 at the end.
        int maxSeen = 0;
        for (auto [v, m] : progress) maxSeen = std::max(maxSeen, v);
        EXPECT_EQ(maxSeen, blocks - 1);
        EXPECT_EQ(progress.back().first, 0);
        progress.clear();
    }
    // The status list is not cleared between the two models, so its first three entries belong to
    // the first write.
    EXPECT_EQ(status.mid(0, 3), (QStringList{QStringLiteral("| | | | | 正在准备数据..."),
                                             QStringLiteral("| | | | | 数据准备完成，下载数据..."),
                                             QStringLiteral("| | | | |  传送面板设置  > > >")}));
    EXPECT_EQ(status.last(), QStringLiteral("| | | | |  就绪 > > >"));
}

TEST_F(PanelDownloadTest, InfraredCodesFollowTheImageCutOrPaddedTo256Bytes) {
    const QByteArray shortCode("0123456789");
    QByteArray longCode(300, 'L');
    // Marks the last byte that fits, so a cut one byte too early shows up.
    longCode[255] = 'E';
    rsIrCode = {{4, "a", "b", longCode}, {9, "c", "d", shortCode}};
    // Code 9 is used by two commands but sent once. Numbers follow the ascending ID, so code 4 is
    // number 0 and code 9 number 1; that number, not the ID, is the third byte of each record.
    rsPanelAction.rows() = {cmd(0, 0, 0, 3, 1, 9), cmd(1, 0, 0, 3, 1, 4), cmd(2, 0, 0, 3, 2, 9)};
    zqtest::MsgBoxRecorder boxes;
    dl.WritePanelSet();
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(framesStartingWith(sim.frames(), "CIRW"), numbered("CIRW", 2));
    EXPECT_EQ(framesStartingWith(sim.frames(), "CMDW").size(), 176u);
    const auto codes = sim.panelIrCodes();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes.at(0), longCode.left(256));
    EXPECT_EQ(codes.at(1), shortCode + QByteArray(246, '\0'));
    EXPECT_EQ(sim.panelMemory().mid(0, 3), QByteArray::fromHex("030101"));
    EXPECT_EQ(sim.panelMemory().mid(128, 3), QByteArray::fromHex("030100"));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("面板设置数据下载完成！")});
    EXPECT_TRUE(status.contains(QStringLiteral("| | | | |  传送红外设备控制码  > > >")));
    EXPECT_TRUE(std::find(progress.begin(), progress.end(), std::make_pair(1, 2)) != progress.end());
    EXPECT_EQ(progress.back().first, 0);
    EXPECT_FALSE(dl.MSComm().PortOpen());
}

TEST_F(PanelDownloadTest, UnavailablePortIsToldAndNothingStarts) {
    ASSERT_TRUE(zq::comm::setDevicePathForPort(2, path("no-such-tty")));
    zqtest::MsgBoxRecorder boxes;
    dl.WritePanelSet();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("指定通信端口不可用！"));
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbCritical);
    // The port is tried before anything else changes, so writing was never disabled and no end of
    // a write has to be told.
    EXPECT_TRUE(enabled.empty());
    EXPECT_FALSE(blnSending);
    EXPECT_FALSE(dl.busy());
}

TEST_F(PanelDownloadTest, PanelUnpluggedDuringTheWriteIsToldInChineseAndEndsTheWrite) {
    rsPanelAction.rows() = {cmd(0, 0, 0, 16)};
    zqtest::MsgBoxRecorder boxes;
    dl.WritePanelSet();
    // Waits until blocks have arrived, so the device goes away in the middle of a running transfer
    // and not before it starts.
    ASSERT_TRUE(simtest::waitUntil([&] { return sim.panelBlocks().size() >= 3; }));
    sim.vanish();
    ASSERT_TRUE(waitFinished(10000));
    EXPECT_EQ(results, std::vector<bool>{false});
    // Just one box: the loss of the device must not also bring up the time-out message.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("指定通信端口不可用！\n\n端口设备已断开"));
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbCritical);
    EXPECT_FALSE(blnSending);
    EXPECT_FALSE(dl.busy());
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(status.last(), QStringLiteral("| | | | |  就绪 > > >"));
}

TEST_F(PanelDownloadTest, RefusedSetClosesThePortAndSendsNothing) {
    // Kind 4 with Para2 0 has no control code, which makes the image builder refuse the set.
    rsPanelAction.rows() = {cmd(0, 0, 0, 4, 1, 0)};
    zqtest::MsgBoxRecorder boxes;
    dl.WritePanelSet();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains(QStringLiteral("1 条RS232设备控制命令没有定义控制码")));
    // No wait is needed, since the refusal comes before WritePanelSet returns.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(dl.MSComm().PortOpen());
    // Gives stray bytes time to reach the simulator; without the pause the check could pass too
    // early.
    simtest::pause(100);
    EXPECT_TRUE(sim.receivedBytes().isEmpty());
}

TEST_F(PanelDownloadTest, AnswersThatDoNotMatchEndTheWriteByTimeOutAndTheNextStartsAtBlockZero) {
    const struct {
        const char* name;
        Fault fault;
    } cases[] = {{"wrong digits", Fault::ErrorAnswers}, {"silence", Fault::Silence}, {"garbage", Fault::Garbage}};
    for (const auto& c : cases) {
        dl.timOver().setInterval(400); // the faulty answers end by time-out soon
        sim.clearFaults();
        sim.clearRecords();
        sim.resetPanel();
        results.clear();
        enabled.clear();
        rsPanelAction.rows() = {cmd(0, 0, 0, 16)};
        zqtest::MsgBoxRecorder boxes;
        // Taken before the write, so the wait further down sees the close that belongs to this
        // round.
        const int closesBefore = sim.lineCloses();
        // A few blocks go through, then every answer has the fault.
        dl.WritePanelSet();
        ASSERT_TRUE(simtest::waitUntil([&] { return sim.panelBlocks().size() >= 3; }));
        sim.setFault(c.fault, -1);
        ASSERT_TRUE(waitFinished(5000)) << c.name;
        EXPECT_EQ(results, std::vector<bool>{false}) << c.name;
        ASSERT_EQ(boxes.calls().size(), 1u) << c.name;
        EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("未连接到ZQ面板！！！"));
        EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("连接失败……"));
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
        EXPECT_FALSE(blnSending);
        EXPECT_FALSE(dl.MSComm().PortOpen());
        EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
        EXPECT_EQ(status.last(), QStringLiteral("| | | | |  就绪 > > >"));
        EXPECT_LT(sim.panelBlocks().size(), 176u) << c.name;

        // A panel that answered ready waits for its block until it sees the line closed; the next write
        // starts once it has (as a user's second click comes long after the message box).
        ASSERT_TRUE(simtest::waitUntil([&] { return sim.lineCloses() > closesBefore; }, 20000)) << c.name;
        sim.clearFaults();
        // Drops the frames of the broken write. The full list from CMDW000 on then proves that the
        // next write starts over and does not resume at the block where the last one stopped.
        sim.clearRecords();
        results.clear();
        dl.timOver().setInterval(5000); // the clean rewrite must not time out on a loaded machine
        dl.WritePanelSet();
        ASSERT_TRUE(waitFinished(20000)) << c.name;
        EXPECT_EQ(results, std::vector<bool>{true}) << c.name;
        EXPECT_EQ(sim.frames(), numbered("CMDW", 176)) << c.name;
    }
}

TEST_F(PanelDownloadTest, SplitAnswersStillDriveTheWrite) {
    sim.setFault(Fault::Split, -1);
    // Takes the current settings, changes only the gap between the parts of an answer, and hands
    // them back.
    sim.setSettings([&] {
        auto s = sim.settings();
        s.splitGapMs = 2;
        return s;
    }());
    zqtest::MsgBoxRecorder boxes;
    dl.WritePanelSet();
    // The gaps slow down every one of the 176 answers, hence the longer limit. With no rows the
    // whole image is still sent.
    ASSERT_TRUE(waitFinished(60000));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(sim.panelBlocks().size(), 176u);
}

TEST_F(PanelDownloadTest, SecondWriteWhileOneRunsDoesNothing) {
    zqtest::MsgBoxRecorder boxes;
    int releases = 0;
    // Starts as true so that the check below fails if the release function never runs.
    bool openAtRelease = true;
    dl.setPortRelease([&] {
        ++releases;
        openAtRelease = dl.MSComm().PortOpen();
    });
    dl.WritePanelSet();
    EXPECT_TRUE(blnSending);
    // The second call comes right after the first, the third when blocks are already on their way.
    // Neither may release the port again, restart the numbering or show a box; the single box is
    // the one that tells the end.
    dl.WritePanelSet();
    simtest::waitUntil([&] { return sim.panelBlocks().size() >= 3; });
    dl.WritePanelSet();
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(openAtRelease);
    EXPECT_EQ(sim.frames(), numbered("CMDW", 176));
    EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST_F(PanelDownloadTest, ClearedSetWritesAnImageWithoutCommands) {
    rsPanelAction.rows() = {cmd(0, 0, 0, 16), cmd(-1, 0, 0, 16), cmd(3, 1, 0, 13, 1)};
    // The table shows key 3 only, yet clearing has to remove the rows of the other keys and the
    // start-up commands too.
    rsPanelAction.setView(PanelActionTable::View{3, 1});
    ClearPanelSet();
    EXPECT_EQ(rsPanelAction.count(), 0);
    EXPECT_TRUE(rsPanelAction.commandsOf(-1, 0).empty());
    zqtest::MsgBoxRecorder boxes;
    dl.WritePanelSet();
    ASSERT_TRUE(waitFinished());
    QByteArray expected(176 * 128, char(0xFF));
    // The 100 slots of 32 bytes run from 12800 to 15999, with the length in the last byte: slot 0
    // has it at 12831, slot 99 at 15999.
    for (int s = 0; s < 100; ++s) expected[12800 + s * 32 + 31] = 0;
    // 22400 is 175 * 128, so the start-up stream begins exactly at the last block sent.
    expected[22400] = 19;
    EXPECT_EQ(sim.panelMemory().left(176 * 128), expected);
}

} // namespace
