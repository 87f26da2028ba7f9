// Cutting the relay's byte stream into packets, and which received frames reach the controller.
#include "NetCommandPacket.h"
#include "NetworkRelay.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::console;

namespace {

QByteArray packet(const ControllerFrame& frame, const QByteArray& code = {}, qint32 wait = 0,
                  const QString& ip = QStringLiteral("192.168.1.12")) {
    return buildNetCommandPacket(ip, 1, frame, wait, code);
}

QByteArray withLength(QByteArray p, quint16 length) {
    p[7] = char(length & 0xFF);
    p[8] = char(length >> 8);
    return p;
}

} // namespace

TEST(NetPacketReaderTest, StreamsAreCutByTagAndLength) {
    const QByteArray a = packet(makeFrame(cmd::Switch, 1, 0x13));
    const QByteArray b = packet(makeFrame(cmd::IrCode, 0x3F, 2), QByteArray(16, '\x22'));
    struct Case {
        const char* name;
        std::vector<QByteArray> chunks;
        std::vector<QByteArray> packets;
        bool drops;
    };
    const std::vector<Case> cases = {
        {"whole", {a}, {a}, false},
        {"split in the header", {a.left(5), a.mid(5, 3), a.mid(8)}, {a}, false},
        {"split in the code", {b.left(45), b.mid(45)}, {b}, false},
        {"two joined", {a + b}, {a, b}, false},
        {"junk before", {QByteArray("xyzNETC"), a}, {a}, true},
        {"junk between", {a + QByteArray(5, '\x00') + b}, {a, b}, true},
        {"length below the header", {withLength(a, 31) + b}, {b}, true},
        {"length beyond the longest code", {withLength(a, 0xFFFF) + b}, {b}, true},
        {"short tail waits", {a.left(38)}, {}, false},
        {"no tag at all", {QByteArray(100, 'Q')}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetPacketReader r;
        std::vector<QByteArray> got;
        for (const QByteArray& chunk : c.chunks) {
            r.append(chunk);
            while (auto p = r.next())
                got.push_back(*p);
        }
        EXPECT_EQ(got, c.packets);
        EXPECT_EQ(r.dropped() > 0, c.drops);
    }
}

TEST(NetPacketReaderTest, ABufferOfJunkDoesNotGrow) {
    NetPacketReader r;
    for (int i = 0; i < 1000; ++i) {
        r.append(QByteArray(1000, char(i)));
        EXPECT_FALSE(r.next());
    }
    EXPECT_LT(r.buffered(), 7);
}

TEST(NetPacketAcceptTest, OnlyControllerFramesWithFittingCodeBytesAreQueued) {
    QByteArray remoteCom = packet(makeRemoteComFrame(8, 2, 0, 3), QByteArray("ABC"));
    QByteArray badTag = packet(makeFrame(cmd::Switch, 1, 1));
    badTag[0] = 'X';
    struct Case {
        const char* name;
        QByteArray packet;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"relay", packet(makeFrame(cmd::Switch, 1, 0x13)), true},
        {"infrared 256", packet(makeFrame(cmd::IrCode, 0x3F, 32), QByteArray(256, '\x11')), true},
        {"rs-232 9", packet(makeFrame(cmd::RsCode, 2, 9), QByteArray("POWER ON\r")), true},
        {"delayed off", packet(makeFrame(cmd::DelayOff, 0, 6)), true},
        {"digital volume", packet(makeFrame(cmd::Volume, 1, 3)), true},
        {"link request", packet(makeFrame(cmd::Link)), false},
        {"learn request", packet(makeFrame(cmd::Learn)), false},
        {"read learned code", packet(makeFrame(cmd::ReadCode)), false},
        {"version request", packet(makeFrame(cmd::Version)), false},
        {"remote com frame", remoteCom, false},
        {"infrared without code", packet(makeFrame(cmd::IrCode, 1, 0)), false},
        {"infrared length byte wrong", packet(makeFrame(cmd::IrCode, 1, 31), QByteArray(256, '\x11')), false},
        {"infrared not whole eights", packet(makeFrame(cmd::IrCode, 1, 1), QByteArray(12, '\x11')), false},
        {"rs-232 length byte wrong", packet(makeFrame(cmd::RsCode, 2, 4), QByteArray("POWER ON\r")), false},
        {"code on a relay frame", packet(makeFrame(cmd::Switch, 1, 1), QByteArray("x")), false},
        {"not a frame", packet(QByteArray("ABCDEFGHI")), false},
        {"wrong tag", badTag, false},
        {"short", packet(makeFrame(cmd::Switch, 1, 1)).left(38), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(acceptNetworkPacket(c.packet).has_value(), c.accepted);
    }
}

TEST(NetPacketAcceptTest, AnAcceptedPacketBecomesItsQueueRow) {
    std::optional<LocalCommandRow> row =
        acceptNetworkPacket(packet(makeFrame(cmd::RsCode, 2, 2), QByteArray("OK"), 70000));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->SrcIp, QStringLiteral("192.168.1.12"));
    EXPECT_EQ(row->Cmd, makeFrame(cmd::RsCode, 2, 2));
    EXPECT_EQ(row->CmdData, QByteArray("OK"));
    EXPECT_EQ(row->RThreshold, 6);
    EXPECT_EQ(row->DelayTime, 70000);
    EXPECT_EQ(row->IsSent, 0);

    row = acceptNetworkPacket(packet(makeFrame(cmd::Switch, 1, 1), {}, -5));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->DelayTime, 0);
    EXPECT_TRUE(row->CmdData.isEmpty());
}

TEST(NetPacketAcceptTest, ConnectionsAreTakenFromThisComputerOnly) {
    const QHostAddress lo(QHostAddress::LocalHost);
    struct Case {
        QHostAddress peer, own;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {lo, lo, true},
        {QHostAddress(QStringLiteral("::ffff:127.0.0.1")), lo, true},
        {QHostAddress(QStringLiteral("192.168.1.12")), QHostAddress(QStringLiteral("192.168.1.12")), false},
        {QHostAddress(QStringLiteral("10.0.0.9")), lo, false},
        {QHostAddress(), lo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer.toString().toStdString());
        EXPECT_EQ(acceptsPeer(c.peer, c.own), c.accepted);
    }
}
