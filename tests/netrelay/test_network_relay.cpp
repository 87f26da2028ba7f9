// The relay link on real sockets of 127.0.0.1: a stand-in relay program on one side, the console on the
// other.
#include <QStringList>

#include "../console/ConsoleDoubles.h"
#include "../sim/SimTestSupport.h"
#include "ConsoleCommands.h"
#include "Globals.h"
#include "NetCommandPacket.h"
#include "NetworkRelay.h"
#include "Simulator.h"
#include "TestSupport.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <unistd.h>

using namespace zq;
using namespace zq::console;
using simtest::pause;
using simtest::waitUntil;

namespace {

const QString kHostIp = QStringLiteral("192.168.1.12");

// Uses the address and the number that the host lookup in SetUp() returns for host 5, so the
// result can be compared byte for byte with what the console itself sends to that host.
QByteArray packet(const ControllerFrame& frame, const QByteArray& code = {}, qint32 wait = 0) {
    return buildNetCommandPacket(kHostIp, 2, frame, wait, code);
}

// A port p of 127.0.0.1 with p + 1 free as well: the relay's and the console's.
quint16 freePortPair(QTcpServer& relay) {
    // The system picks a free port for the probe, which is closed again; the relay then takes the
    // port below. If the probe got 40001, the relay listens on 40000, which is returned, and 40001
    // is left for the console. If the lower port is taken, another pair is tried, and 0 means that
    // no pair was found.
    for (int i = 0; i < 50; ++i) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) continue;
        quint16 above = probe.serverPort();
        probe.close();
        if (above > 1024 && relay.listen(QHostAddress::LocalHost, quint16(above - 1)))
            return quint16(above - 1);
    }
    return 0;
}

// Holds one console and the server that plays the relay program. After SetUp() that server is
// already listening, so a test that calls relay.setUp() gets an outgoing connection, while
// startRelayAbsent() closes the server first and makes the console listen instead.
class RelayTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        gControllerVersion = 1;
        // No controller on this computer: received rows stay in the queue to be looked at.
        comm::setDevicePathForPort(1, path(QStringLiteral("no-controller")));
        link.setCommPort(1);
        // Only host 5 is known, which is why the commands in these tests name it as their last
        // argument.
        cmds.setHostLookup([](int id) -> std::optional<HostRow> {
            if (id == 5) return HostRow{kHostIp, 2};
            return std::nullopt;
        });
        cmds.codes.IrCode = {{7, QByteArray(256, '\x11')}};
        relayPort = freePortPair(standIn);
        // A failed ASSERT in SetUp() keeps gtest from running the test body, so no test goes on
        // without its ports.
        ASSERT_NE(relayPort, 0);
        relay.gRelayPort = relayPort;
    }

    void TearDown() override {
        // The version is a global that outlives the fixture, so it is set back for the tests that
        // follow in the same process.
        gControllerVersion = 2;
        TempFolderTest::TearDown();
    }

    // The stand-in relay takes the console's connection.
    QTcpSocket* acceptConsole() {
        // Gives nullptr when no connection comes in time, and the callers assert on it. The socket
        // is a child of the server, but the callers' unique_ptr deletes it earlier; Qt takes a
        // deleted child off its parent, so it is not deleted twice.
        if (!waitUntil([this] { return standIn.hasPendingConnections(); })) return nullptr;
        return standIn.nextPendingConnection();
    }
    // The stand-in connects to the listening console.
    std::unique_ptr<QTcpSocket> connectToConsole() {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, relay.listenPort());
        if (!waitUntil([&] { return s->state() == QAbstractSocket::ConnectedState; })) return nullptr;
        // The client can be connected before the console has taken the connection from its
        // listening socket, so both ends are waited for. With another peer already connected this
        // second wait ends at once, and tests with several peers watch peerCount() instead.
        if (!waitUntil([this] { return relay.isConnected(); })) return nullptr;
        return s;
    }
    static QByteArray readBytes(QTcpSocket& s, int n) {
        QByteArray got;
        waitUntil([&] {
            got += s.readAll();
            return got.size() >= n;
        });
        // Reads on a little after the n bytes have come, so that surplus bytes appear in the
        // caller's comparison instead of staying unread in the socket. If too few come, the caller
        // gets those.
        pause(20);
        got += s.readAll();
        return got;
    }
    void startRelayAbsent() {
        // Has to come before setUp(), which would otherwise find the server and connect to it.
        standIn.close(); // no relay program
        relay.setUp();
    }

    // The order of these members matters: link refers to sink, cmds to link, pc and capture, and
    // relay to cmds and link. Each is thus built after what it uses and destroyed before it.
    consoletest::RecordingSink sink;
    consoletest::RecordingPc pc;
    consoletest::RecordingCapture capture;
    ControllerLink link{sink};
    ConsoleCommands cmds{link, pc, capture};
    NetworkRelay relay{cmds.network, link};
    QTcpServer standIn;
    quint16 relayPort = 0;
};

} // namespace

TEST_F(RelayTest, WithTheRelayPresentPacketsGoOutInQueueOrder) {
    relay.setUp();
    // Already true when setUp() returns, although the test has not yet accepted the connection:
    // the system completes it while the server has it waiting.
    EXPECT_TRUE(cmds.network.gNetworkAvailable);
    EXPECT_FALSE(cmds.network.gNetSendPending);
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    EXPECT_FALSE(relay.isListening());

    cmds.ExecuteCommand(ckRelay, 0x13, 0, 700, 0, 5);
    cmds.ExecuteCommand(ckIrSend, 0x3F, 7, 0, 0, 5);
    const QByteArray first = packet(makeFrame(cmd::Switch, 1, 0x13), {}, 700);
    const QByteArray second = packet(makeFrame(cmd::IrCode, 0x3F, 0x20), QByteArray(256, '\x11'));
    // The length fields checked below count all but the seven tag bytes. 39 - 7 is 32, or 0x20;
    // 295 - 7 is 288, or 0x120, written low byte first as 20 01.
    ASSERT_EQ(first.size(), 39);
    EXPECT_EQ(first.mid(7, 2), QByteArray("\x20\x00", 2));
    ASSERT_EQ(second.size(), 295);
    EXPECT_EQ(second.mid(7, 2), QByteArray("\x20\x01", 2)); // 288

    EXPECT_EQ(readBytes(*peer, 39 + 295), first + second);
    ASSERT_TRUE(waitUntil([this] { return !cmds.network.gNetSendPending; }));
    ASSERT_EQ(cmds.network.queue.size(), 2u);
    // Sent rows are marked and given a time, not taken out of the queue at once.
    for (const NetworkCommandRow& row : cmds.network.queue) {
        EXPECT_EQ(row.IsSent, 1);
        EXPECT_TRUE(row.SendTime.isValid());
    }
}

TEST_F(RelayTest, PacketsFromTheRelayArriveAsLocalQueueRows) {
    relay.setUp();
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    const QByteArray ir = packet(makeFrame(cmd::IrCode, 1, 1), QByteArray(8, '\x42'), 2500);
    const QByteArray sw = packet(makeFrame(cmd::Switch, 1, 0x13));
    // Split and joined arrivals alike.
    peer->write(ir.left(20));
    // The flush and the pause let the first 20 bytes arrive by themselves; otherwise both writes
    // could reach the console in one piece and nothing would be split.
    peer->flush();
    pause(30);
    peer->write(ir.mid(20) + sw);
    ASSERT_TRUE(waitUntil([this] { return link.localQueue.size() == 2; }));
    const LocalCommandRow& row = link.localQueue.front();
    EXPECT_EQ(row.SrcIp, kHostIp);
    EXPECT_EQ(row.Cmd, makeFrame(cmd::IrCode, 1, 1));
    EXPECT_EQ(row.CmdData, QByteArray(8, '\x42'));
    EXPECT_EQ(row.DelayTime, 2500);
    EXPECT_EQ(row.RThreshold, 6);
    EXPECT_EQ(link.localQueue.back().Cmd, makeFrame(cmd::Switch, 1, 0x13));
    // A frame without code bytes gets 10 here, while the infrared frame with its code gets 6.
    EXPECT_EQ(link.localQueue.back().RThreshold, 10);
}

TEST_F(RelayTest, WithoutTheRelayTheConsoleListensAboveAndSendsOnceTheRelayConnects) {
    startRelayAbsent();
    EXPECT_TRUE(relay.isListening());
    EXPECT_TRUE(cmds.network.gNetSendPending);
    cmds.ExecuteCommand(ckRelay, 1, 0, 0, 0, 5);
    // Leaves time for a mistaken send, so that the row's unsent mark means something.
    pause(50);
    EXPECT_EQ(cmds.network.queue.front().IsSent, 0);

    std::unique_ptr<QTcpSocket> peer = connectToConsole();
    ASSERT_TRUE(peer);
    EXPECT_TRUE(relay.isListening()); // for other connections too
    // The packet that waited goes out without another button press.
    EXPECT_EQ(readBytes(*peer, 39), packet(makeFrame(cmd::Switch, 1, 1)));

    peer->write(packet(makeFrame(cmd::DelayOff, 0, 6)));
    ASSERT_TRUE(waitUntil([this] { return link.localQueue.size() == 1; }));
    EXPECT_EQ(link.localQueue.front().Cmd, makeFrame(cmd::DelayOff, 0, 6));
}

TEST_F(RelayTest, AClosedConnectionFallsBackToListeningAndTakesTheRelayAgain) {
    relay.setUp();
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    peer->close();
    // The console notices the closed socket only in its event loop, which waitUntil keeps running.
    ASSERT_TRUE(waitUntil([this] { return relay.isListening(); }));
    EXPECT_TRUE(cmds.network.gNetSendPending);
    EXPECT_FALSE(relay.isConnected());

    // The relay now comes to the console, on the console's own port. Nothing was waiting in the
    // queue, so the pending mark is cleared by the connection alone.
    std::unique_ptr<QTcpSocket> again = connectToConsole();
    ASSERT_TRUE(again);
    EXPECT_FALSE(cmds.network.gNetSendPending);
    cmds.ExecuteCommand(ckRelay, 2, 0, 0, 0, 5);
    EXPECT_EQ(readBytes(*again, 39), packet(makeFrame(cmd::Switch, 1, 2)));
}

TEST_F(RelayTest, MalformedPacketsAreDroppedAndTheLinkStaysUp) {
    relay.setUp();
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    // The first two entries hold no tag. The next four are cut correctly and refused for what they
    // contain; the infrared one announces 9 groups of eight and brings 8 bytes. The last claims a
    // length of 65535, and the reader must not wait for so many bytes.
    const std::vector<QByteArray> bad = {
        QByteArray("hello"),
        QByteArray(38, '\xFF'),
        packet(makeFrame(cmd::Link)),
        packet(makeRemoteComFrame(8, 2, 0, 4), QByteArray("ABC")),  // announces 4 code bytes
        packet(makeRemoteComFrame(8, 12, 0, 3), QByteArray("ABC")), // no such COM port
        packet(makeFrame(cmd::IrCode, 1, 9), QByteArray(8, '\x01')),
        QByteArray("NETCMDS\xFF\xFF", 9) + QByteArray(100, 'x'),
    };
    for (const QByteArray& b : bad) {
        peer->write(b);
        peer->flush();
        pause(10);
    }
    const QByteArray good = packet(makeFrame(cmd::Volume, 1, 2));
    peer->write(good);
    ASSERT_TRUE(waitUntil([this] { return !link.localQueue.empty(); }));
    // Gives a wrongly accepted packet time to show up as a second row.
    pause(50);
    ASSERT_EQ(link.localQueue.size(), 1u);
    EXPECT_EQ(link.localQueue.front().Cmd, makeFrame(cmd::Volume, 1, 2));
    // Four whole packets are refused for their contents. How many drops the runs of junk add
    // depends on how they are cut, so only the lower bound is checked.
    EXPECT_GE(relay.droppedPackets(), 4);
    EXPECT_TRUE(relay.isConnected());
    EXPECT_EQ(peer->state(), QAbstractSocket::ConnectedState);
}

TEST_F(RelayTest, NoMoreRowsFromTheNetworkWaitThanTheLimit) {
    relay.setUp();
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    QByteArray flood;
    for (int i = 0; i < kMaxQueuedFromNetwork + 10; ++i)
        flood += packet(makeFrame(cmd::Switch, 1, quint8(i)));
    peer->write(flood);
    // The refused packets come last in the stream, so once ten are counted the queue has taken all
    // it is going to take.
    ASSERT_TRUE(waitUntil([&] { return relay.droppedPackets() >= 10; }));
    EXPECT_EQ(int(link.localQueue.size()), kMaxQueuedFromNetwork);
    // The rows that came first are kept and the later ones dropped, so the last row is that of
    // packet number limit - 1.
    EXPECT_EQ(link.localQueue.back().Cmd, makeFrame(cmd::Switch, 1, quint8(kMaxQueuedFromNetwork - 1)));
}

TEST_F(RelayTest, TheConsoleListensOnThisComputerOnly) {
    startRelayAbsent();
    ASSERT_TRUE(relay.isListening());
    int tried = 0;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        // Loopback addresses are the ones that must work, and they are tried at the end. A
        // computer without any other IPv4 address tries none, which the printed count makes
        // visible.
        if (a.isLoopback() || a.protocol() != QAbstractSocket::IPv4Protocol) continue;
        ++tried;
        QTcpSocket s;
        s.connectToHost(a, relay.listenPort());
        EXPECT_FALSE(s.waitForConnected(500)) << a.toString().toStdString();
    }
    std::cout << "outside addresses tried: " << tried << "\n";
    // Lets the console handle whatever might have reached it before its state is checked.
    pause(20);
    EXPECT_TRUE(relay.isListening());
    EXPECT_TRUE(cmds.network.gNetSendPending);
    EXPECT_TRUE(connectToConsole()); // this computer still gets in
}

TEST_F(RelayTest, SentRowsKeptAreBounded) {
    relay.setUp();
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    const int n = kKeptSentRows + 8;
    for (int i = 0; i < n; ++i)
        cmds.ExecuteCommand(ckRelay, i, 0, 0, 0, 5);
    // All the packets must go out, also those whose rows are no longer kept afterwards.
    EXPECT_EQ(readBytes(*peer, 39 * n).size(), 39 * n);
    ASSERT_TRUE(waitUntil([this] { return !cmds.network.gNetSendPending; }));
    EXPECT_EQ(int(cmds.network.queue.size()), kKeptSentRows);
}

// The whole path: a packet from the relay becomes a frame on the controller's line.
TEST_F(RelayTest, AReceivedFrameIsCarriedOutByThisComputersController) {
    zq::sim::Simulator sim;
    ASSERT_TRUE(sim.start(path(QStringLiteral("ttyZQ"))));
    // Replaces the path that SetUp() gave port 1, and does so before link.start(), so that the
    // link opens the simulator's line.
    comm::setDevicePathForPort(1, sim.devicePath());
    link.start();
    relay.setUp();
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    peer->write(packet(makeFrame(cmd::Switch, 1, 0x13)));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& e : sim.events())
                if (e.kind == zq::sim::Event::FrameIn && e.bytes == makeFrame(cmd::Switch, 1, 0x13))
                    return true;
            return false;
        },
        5000));
    // The queue must be empty and the link idle before the simulator stops, or the link could lose
    // its line in the middle of an exchange.
    EXPECT_TRUE(waitUntil([this] { return link.localQueue.empty() && !link.gLinkBusy; }, 5000));
    sim.stop();
}

namespace {

// Standard error of the process into a file while it lives.
class StandardErrorCapture {
public:
    // Descriptor 2 is kept as a duplicate and then pointed at the temporary file. The flush comes
    // first, so that text written earlier still goes to the old place.
    StandardErrorCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    // Puts standard error back even when a failed ASSERT leaves the test before text() is called.
    ~StandardErrorCapture() { restore(); }
    // Ends the capture, so it gives the text once, and later output goes to the real standard
    // error again. The duplicated descriptor shares its position with the file, which stands at
    // the end after the writes and has to go back to the start for reading.
    QString text() {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    void restore() {
        // Makes a second call do nothing, as when the destructor runs after text().
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

// A second console: the one that receives what the first one's actions name.
struct ReceivingConsole {
    consoletest::RecordingSink sink;
    consoletest::RecordingPc pc;
    consoletest::RecordingCapture capture;
    ControllerLink link{sink};
    ConsoleCommands cmds{link, pc, capture};
    NetworkRelay relay{cmds.network, link};
};

} // namespace

// The sending console's -11 for host 5 reaches the receiving console, which sends the code out of its COM3
// with the code's own settings, as its own -11 would.
TEST_F(RelayTest, ARemoteSerialCodeGoesOutOfTheNamedComPortOfTheReceivingComputer) {
    zq::sim::Simulator com3;
    ASSERT_TRUE(com3.start());
    // The device path is set by port number and not for one console, so the receiving console's
    // COM3 opens this simulator.
    comm::setDevicePathForPort(3, com3.devicePath());
    cmds.codes.RsCode = {{9, 8, 0, 8, 0, QByteArray("POWER ON\r")}}; // 2400,n,8,1

    relay.setUp();
    std::unique_ptr<QTcpSocket> fromSender(acceptConsole());
    ASSERT_TRUE(fromSender);
    // Code 9 for COM3 on host 5: it goes out as a packet and not to a port of the sending
    // computer.
    cmds.ExecuteCommand(ckSerialDirect, 3, 9, 0, 0, 5);
    const QByteArray packetBytes = readBytes(*fromSender, 39 + 9);
    ASSERT_EQ(packetBytes.size(), 48);
    EXPECT_EQ(packetBytes.mid(26, 5), QByteArray("ZQ2KC"));

    // This console has been given no serial codes. The bytes and the settings it uses can
    // therefore only come from the packet.
    ReceivingConsole other;
    QTcpServer probe;
    const quint16 pair = freePortPair(probe);
    ASSERT_NE(pair, 0);
    probe.close(); // no relay program beside the receiving console: it listens one above
    other.relay.gRelayPort = pair;
    other.relay.setUp();
    ASSERT_TRUE(other.relay.isListening());
    QTcpSocket toReceiver;
    toReceiver.connectToHost(QHostAddress::LocalHost, other.relay.listenPort());
    ASSERT_TRUE(waitUntil([&] { return toReceiver.state() == QAbstractSocket::ConnectedState; }));
    toReceiver.write(packetBytes);

    ASSERT_TRUE(waitUntil([&] { return com3.receivedBytes().size() >= 9; }));
    EXPECT_EQ(com3.receivedBytes(), QByteArray("POWER ON\r"));
    // What the device was set to (a terminal restores its own settings when the port closes).
    EXPECT_EQ(other.cmds.comDirect.port(3).device().baudRate(), 2400);
    EXPECT_EQ(other.cmds.comDirect.count(), 1);
    // The port does not stay open after the code has been sent.
    EXPECT_FALSE(other.cmds.comDirect.port(3).PortOpen());
    EXPECT_TRUE(other.link.localQueue.empty()); // nothing for its controller
    EXPECT_EQ(other.relay.droppedPackets(), 0);
    com3.stop();
}

TEST_F(RelayTest, AnIdlePeerBlocksNeitherOtherPeersNorThePort) {
    startRelayAbsent();
    std::unique_ptr<QTcpSocket> idle = connectToConsole();
    ASSERT_TRUE(idle);
    EXPECT_TRUE(relay.isListening());
    // No other program can take the console's port while a peer is connected.
    QTcpServer squatter;
    EXPECT_FALSE(squatter.listen(QHostAddress::LocalHost, relay.listenPort()));

    std::vector<std::unique_ptr<QTcpSocket>> others;
    // Connected by hand, because connectToConsole() waits for isConnected(), which the idle peer
    // already makes true.
    for (int k = 0; k < 2; ++k) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, relay.listenPort());
        ASSERT_TRUE(waitUntil([&] { return s->state() == QAbstractSocket::ConnectedState; }));
        others.push_back(std::move(s));
    }
    ASSERT_TRUE(waitUntil([this] { return relay.peerCount() == 3; }));
    // Each peer has its own reader: halves of packets from two peers do not mix.
    const QByteArray a = packet(makeFrame(cmd::Switch, 1, 0x11));
    const QByteArray b = packet(makeFrame(cmd::Switch, 1, 0x12));
    others[0]->write(a.left(20));
    others[0]->flush();
    others[1]->write(b);
    ASSERT_TRUE(waitUntil([this] { return link.localQueue.size() == 1; }));
    others[0]->write(a.mid(20));
    ASSERT_TRUE(waitUntil([this] { return link.localQueue.size() == 2; }));
    // The second packet was complete first and so stands first in the queue, although the other
    // one was begun earlier.
    EXPECT_EQ(link.localQueue.front().Cmd, makeFrame(cmd::Switch, 1, 0x12));
    EXPECT_EQ(link.localQueue.back().Cmd, makeFrame(cmd::Switch, 1, 0x11));
    EXPECT_EQ(relay.droppedPackets(), 0);
    EXPECT_EQ(idle->state(), QAbstractSocket::ConnectedState);
}

TEST_F(RelayTest, APeerThatSaysNothingIsClosedAndTheConsoleListensOn) {
    // Set before the console starts listening, and short, so the test need not wait out the usual
    // time.
    relay.peerIdleMs = 300;
    startRelayAbsent();
    std::unique_ptr<QTcpSocket> idle = connectToConsole();
    ASSERT_TRUE(idle);
    ASSERT_TRUE(waitUntil([&] { return idle->state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(relay.peerCount(), 0);
    EXPECT_TRUE(relay.isListening());
    // Without a peer the console is back where it was before the first connection: listening, with
    // sending put off until somebody connects.
    EXPECT_TRUE(cmds.network.gNetSendPending);
    std::unique_ptr<QTcpSocket> next = connectToConsole();
    ASSERT_TRUE(next);
    next->write(packet(makeFrame(cmd::Switch, 1, 3)));
    ASSERT_TRUE(waitUntil([this] { return link.localQueue.size() == 1; }));
}

TEST_F(RelayTest, PacketsGoToThePeerThatBringsPacketsNotToALaterIdleOne) {
    startRelayAbsent();
    std::unique_ptr<QTcpSocket> relayProgram = connectToConsole();
    ASSERT_TRUE(relayProgram);
    // This packet is what distinguishes the first peer; the later one connects but never sends
    // anything.
    relayProgram->write(packet(makeFrame(cmd::Switch, 1, 1)));
    ASSERT_TRUE(waitUntil([this] { return link.localQueue.size() == 1; }));
    auto later = std::make_unique<QTcpSocket>();
    later->connectToHost(QHostAddress::LocalHost, relay.listenPort());
    ASSERT_TRUE(waitUntil([&] { return relay.peerCount() == 2; }));

    cmds.ExecuteCommand(ckRelay, 7, 0, 0, 0, 5);
    EXPECT_EQ(readBytes(*relayProgram, 39), packet(makeFrame(cmd::Switch, 1, 7)));
    // Gives a wrongly sent copy time to reach the later peer before its socket is read.
    simtest::pause(50);
    EXPECT_TRUE(later->readAll().isEmpty());

    // The relay program leaves: the packets wait for, then go to, the one still there.
    relayProgram->close();
    // The console must have noticed the departure before the next command, or it might still
    // choose the peer that is leaving.
    ASSERT_TRUE(waitUntil([this] { return relay.peerCount() == 1; }));
    cmds.ExecuteCommand(ckRelay, 8, 0, 0, 0, 5);
    EXPECT_EQ(readBytes(*later, 39), packet(makeFrame(cmd::Switch, 1, 8)));
}

TEST_F(RelayTest, DroppedPacketsAreReportedOnStandardError) {
    relay.setUp();
    std::unique_ptr<QTcpSocket> peer(acceptConsole());
    ASSERT_TRUE(peer);
    StandardErrorCapture err;
    peer->write(packet(makeFrame(cmd::Link)));
    peer->write(QByteArray("junk between packets"));
    peer->write(packet(makeFrame(cmd::Switch, 1, 2)));
    // The good packet comes last on the same connection, so when its row appears both drops before
    // it have already been reported.
    ASSERT_TRUE(waitUntil([this] { return link.localQueue.size() == 1; }));
    const QString text = err.text();
    // One line for the refused link request and one for the run of junk, which counts once
    // although it is 20 bytes long.
    EXPECT_EQ(text.count(QStringLiteral("ZQConsole: 丢弃网络命令包")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("命令包不是本机控制器能执行的命令"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("收到的字节不是命令包"))) << text.toStdString();
}
