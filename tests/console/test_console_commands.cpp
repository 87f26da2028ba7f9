// ExecuteCommand without a line: queue rows, the PC-command dispatch, capture, the network branch.
#include "ConsoleCommands.h"
#include "ConsoleDoubles.h"
#include "Globals.h"
#include "NetCommandPacket.h"
#include "PrepareDatabase.h"
#include "Schema.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::console;
using consoletest::CaptureCall;

namespace {

class ExecuteCommandTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        gControllerVersion = 1;
        cmds.codes.IrCode = {{7, QByteArray(256, '\x11')}};
        cmds.codes.RsCode = {{3, 4, 32, 7, 0, QByteArray("AB")}};
        cmds.setHostLookup([this](int id) -> std::optional<HostRow> {
            lookups.push_back(id);
            if (id == 5) return HostRow{QStringLiteral("10.0.0.5"), 2};
            return std::nullopt;
        });
        cmds.network.enableTmrNet = [this] { ++tmrNetEnabled; };
    }
    void TearDown() override {
        gControllerVersion = 2;
        TempFolderTest::TearDown();
    }

    consoletest::RecordingSink sink;
    consoletest::RecordingPc pc;
    consoletest::RecordingCapture capture;
    ControllerLink link{sink};
    ConsoleCommands cmds{link, pc, capture};
    std::vector<int> lookups;
    int tmrNetEnabled = 0;
};

} // namespace

TEST_F(ExecuteCommandTest, LocalCommandBecomesAQueueRowAndArmsTheSenderWhenTheLineIsFree) {
    cmds.ExecuteCommand(ckIrSend, 0x3F, 7, 2500, 0, 0);
    ASSERT_EQ(link.localQueue.size(), 1u);
    const LocalCommandRow& row = link.localQueue.front();
    EXPECT_TRUE(row.SrcIp.isEmpty());
    EXPECT_EQ(row.Cmd, makeFrame(cmd::IrCode, 0x3F, 0x20));
    EXPECT_EQ(row.CmdData, QByteArray(256, '\x11'));
    EXPECT_EQ(row.RThreshold, 6);
    EXPECT_EQ(row.DelayTime, 2500);
    EXPECT_EQ(row.IsSent, 0);
    EXPECT_TRUE(row.RecievedTime.isValid());
    EXPECT_TRUE(link.tmrLocal.isActive());

    link.tmrLocal.stop();
    link.gLinkBusy = true;
    cmds.ExecuteCommand(ckRelay, 17, 0, 0, 0, 0);
    ASSERT_EQ(link.localQueue.size(), 2u);
    EXPECT_TRUE(link.localQueue.back().CmdData.isEmpty());
    EXPECT_FALSE(link.tmrLocal.isActive());
}

TEST_F(ExecuteCommandTest, RefusedCommandsAndAnExitingConsoleQueueNothing) {
    struct Case {
        int id, p1, p2, p4;
    } refused[] = {{ckProjectorVideo, 6, 0, 0}, {ckIrSend, 1, 99, 0}, {ckRsSend, 1, 0, 0},
                   {ckPowerDelayOff, 2, 1, 0},  {ckRelay, 300, 0, 0}, {42, 0, 0, 0}};
    for (const auto& c : refused) cmds.ExecuteCommand(c.id, c.p1, c.p2, 0, c.p4, 0);
    EXPECT_TRUE(link.localQueue.empty());
    EXPECT_FALSE(link.tmrLocal.isActive());

    cmds.gExitRequested = true;
    cmds.ExecuteCommand(ckRelay, 1, 0, 0, 0, 0);
    cmds.ExecuteCommand(ckMinimizeMain, 0, 0, 0, 0, 0);
    cmds.ExecuteCommand(ckRelay, 1, 0, 0, 0, 5);
    EXPECT_TRUE(link.localQueue.empty());
    EXPECT_TRUE(pc.calls.empty());
    EXPECT_TRUE(cmds.network.queue.empty());
}

TEST_F(ExecuteCommandTest, PcCommandsRunAtOnceAndExitIsFlaggedFirst) {
    bool exitFlagSeen = false;
    pc.during = [&](int id) {
        if (id == -2) exitFlagSeen = cmds.gExitRequested;
    };
    for (int id : {-1, -3, -4, -5, -6, -7, -8, -9, -10}) cmds.ExecuteCommand(id, 0, 0, 0, 0, 0);
    EXPECT_EQ(pc.calls, (std::vector<int>{-1, -3, -4, -5, -6, -7, -8, -9, -10}));
    EXPECT_FALSE(cmds.gExitRequested);
    cmds.ExecuteCommand(ckExitConsole, 0, 0, 0, 0, 0);
    EXPECT_TRUE(exitFlagSeen);
    EXPECT_TRUE(cmds.gExitRequested);
    EXPECT_TRUE(link.localQueue.empty());
}

TEST_F(ExecuteCommandTest, MixerThatCannotStartIsReported) {
    pc.mixerStarts = false;
    zqtest::MsgBoxRecorder boxes;
    cmds.ExecuteCommand(ckPcVolumeAdjust, 0, 0, 0, 0, 0);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("没有找到音量调节组件，不能调节音量！"));
    EXPECT_EQ(boxes.calls()[0].icon(), ui::vbExclamation);
}

TEST_F(ExecuteCommandTest, VideoCommandsReachTheCaptureControlByCardTypeWhileTheMenuIsEnabled) {
    struct Case {
        int cardType;
        bool menu;
        bool reaches;
    } cases[] = {{1, true, true}, {-1, true, true}, {2, true, true}, {0, true, false}, {3, true, false},
                 {1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cardType << " menu " << c.menu);
        capture.calls.clear();
        cmds.gCaptureCardType = c.cardType;
        pc.captureEnabled = c.menu;
        cmds.ExecuteCommand(ckMonitorStandard, 1, 0, 0, 0, 0);
        cmds.ExecuteCommand(ckMonitorInput, 2, 0, 0, 0, 0);
        cmds.ExecuteCommand(ckMonitorOperation, 4, 0, 0, 0, 0);
        cmds.ExecuteCommand(ckMonitorSettings, 3, 0, 0, 0, 0);
        std::vector<CaptureCall> expected;
        if (c.reaches) expected = {{-100, 1}, {-101, 2}, {-102, 4}, {-103, 3}};
        EXPECT_EQ(capture.calls, expected);
    }
}

TEST_F(ExecuteCommandTest, NetworkCommandBecomesAPacketRowForItsHost) {
    cmds.network.gNetworkAvailable = true;
    cmds.ExecuteCommand(ckRelay, 18, 0, 700, 0, 5);
    EXPECT_TRUE(link.localQueue.empty());
    ASSERT_EQ(cmds.network.queue.size(), 1u);
    const NetworkCommandRow& row = cmds.network.queue.front();
    EXPECT_EQ(row.IsSent, 0);
    EXPECT_TRUE(row.RecievedTime.isValid());
    EXPECT_EQ(row.Cmd, buildNetCommandPacket(QStringLiteral("10.0.0.5"), 2, makeFrame(1, 1, 18), 700, {}));
    EXPECT_EQ(tmrNetEnabled, 1);

    // A packet already on its way: the row waits, the timer is not armed again.
    cmds.network.gNetSendPending = true;
    cmds.ExecuteCommand(ckIrSend, 0x01, 7, 0, 0, 5);
    ASSERT_EQ(cmds.network.queue.size(), 2u);
    EXPECT_EQ(cmds.network.queue.back().Cmd.mid(39), QByteArray(256, '\x11'));
    EXPECT_EQ(tmrNetEnabled, 1);

    // No Host row, no network: nothing.
    cmds.ExecuteCommand(ckRelay, 18, 0, 0, 0, 6);
    cmds.network.gNetworkAvailable = false;
    cmds.ExecuteCommand(ckRelay, 18, 0, 0, 0, 5);
    EXPECT_EQ(cmds.network.queue.size(), 2u);
    EXPECT_EQ(lookups, (std::vector<int>{5, 5, 6}));
}

TEST_F(ExecuteCommandTest, SerialCodeForAnotherComputerTakesComPortsOneToEight) {
    cmds.network.gNetworkAvailable = true;
    for (int port : {0, 1, 3, 8, 9}) cmds.ExecuteCommand(ckSerialDirect, port, 3, 250, 0, 5);
    ASSERT_EQ(cmds.network.queue.size(), 3u);
    const int ports[] = {1, 3, 8};
    for (int i = 0; i < 3; ++i) {
        const QByteArray& p = cmds.network.queue[size_t(i)].Cmd;
        EXPECT_EQ(p.mid(26, 9), makeRemoteComFrame(7, quint8(ports[i]), 4 | 32, 2));
        EXPECT_EQ(p.mid(39), QByteArray("AB"));
    }
    EXPECT_TRUE(link.localQueue.empty());
}

TEST_F(ExecuteCommandTest, ControllerRequestsRunOnlyPcCommands) {
    for (int id : {-1, 0, 5, 1, -12, -99, -104, -8, -100}) cmds.runControllerRequest(id);
    EXPECT_EQ(pc.calls, (std::vector<int>{-1, -8}));
    EXPECT_EQ(capture.calls.size(), 0u); // capture type 0: no control
    EXPECT_TRUE(link.localQueue.empty());
}

namespace {
class ProjectDatabaseTest : public zqtest::TempFolderTest {};
} // namespace

TEST_F(ProjectDatabaseTest, HostRowsAndCodeRowsComeFromTheProjectDatabase) {
    const QString file = path(QStringLiteral("Corvane.cfg"));
    createStartingDatabase(file, zqtest::databasePassword());
    db::Connection cn;
    cn.open(file, zqtest::databasePassword());
    ASSERT_EQ(PrepareDatabase(cn, dir_.path(), nullptr, 2).status, PrepareStatus::Ready);
    cn.execute(QStringLiteral("DELETE FROM IrCode"));
    cn.execute(QStringLiteral("DELETE FROM RsCode"));
    cn.execute(QStringLiteral("INSERT INTO Host (HostID, HostName, HostIP, ControlType, CommPort) "
                              "VALUES (4, 'room 4', '192.168.3.4', 2, 3)"));
    cn.execute(QStringLiteral("INSERT INTO IrCode (ID, Machine, Function, Code) VALUES (9, 'tv', 'on', ?)"),
               {QByteArray("\x10\x02\x30\x04", 4)});
    cn.execute(QStringLiteral("INSERT INTO IrCode (ID, Machine, Function, Code) VALUES (2, 'tv', 'off', ?)"),
               {QByteArray("\x01\x02", 2)});
    cn.execute(QStringLiteral("INSERT INTO RsCode (ID, Machine, Function, Code, Baud, Databit, Parity, FlowControl) "
                              "VALUES (5, 'projector', 'on', ?, 4, 7, 32, 64)"),
               {QByteArray("PWR1\r")});

    HostLookup lookup = hostLookupFrom(cn);
    std::optional<HostRow> host = lookup(4);
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(host->HostIP, QStringLiteral("192.168.3.4"));
    EXPECT_EQ(host->CommPort, 3);
    EXPECT_FALSE(lookup(5).has_value());

    CodeRows rows = loadCodeRows(cn);
    ASSERT_EQ(rows.IrCode.size(), 2u);
    EXPECT_EQ(rows.IrCode[0].ID, 2); // in ID order
    EXPECT_EQ(rows.ir(9)->Code, QByteArray("\x10\x02\x30\x04", 4));
    ASSERT_NE(rows.rs(5), nullptr);
    EXPECT_EQ(rows.rs(5)->Baud, 4);
    EXPECT_EQ(rows.rs(5)->Databit, 7);
    EXPECT_EQ(rows.rs(5)->Parity, 32);
    EXPECT_EQ(rows.rs(5)->FlowControl, 64);
    EXPECT_EQ(rows.rs(5)->Code, QByteArray("PWR1\r"));

    // A closed database gives no Host row rather than an error.
    cn.close();
    EXPECT_FALSE(lookup(4).has_value());
}
