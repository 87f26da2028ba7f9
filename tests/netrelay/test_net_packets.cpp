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

// Overwrites the length field, low byte first, in a copy of the packet. The field counts
// everything after the seven-byte tag, its own two bytes included: a packet without code is 39
// bytes long and says 32.
QByteArray withLength(QByteArray p, quint16 length) {
    p[7] = char(length & 0xFF);
    p[8] = char(length >> 8);
    return p;
}

} // namespace

TEST(NetPacketReaderTest, StreamsAreCutByTagAndLength) {
    // Without code bytes a packet is 39 bytes long, so this one is 39 and the next, with 16 code
    // bytes, is 55.
    const QByteArray a = packet(makeFrame(cmd::Switch, 1, 0x13));
    const QByteArray b = packet(makeFrame(cmd::IrCode, 0x3F, 2), QByteArray(16, '\x22'));
    struct Case {
        const char* name;
        std::vector<QByteArray> chunks;
        std::vector<QByteArray> packets;
        bool drops;
    };
    // The first split falls inside the tag and the second between the two length bytes; 45 bytes
    // of the longer packet are its header and 6 code bytes. The junk "xyzNETC" ends like the start
    // of a tag, so the reader must give up those four letters once the real tag follows. A length
    // of 31 is one less than the shortest packet has. An unfinished packet waits and does not
    // count as dropped.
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
            // One chunk can complete several packets, so the reader is emptied before the next
            // chunk goes in.
            while (auto p = r.next())
                got.push_back(*p);
        }
        EXPECT_EQ(got, c.packets);
        // Only whether something was dropped is compared, not how much.
        EXPECT_EQ(r.dropped() > 0, c.drops);
    }
}

TEST(NetPacketReaderTest, ABufferOfJunkDoesNotGrow) {
    NetPacketReader r;
    for (int i = 0; i < 1000; ++i) {
        // Each chunk repeats one byte value, so the stream never contains the tag, and next() has
        // nothing to return.
        r.append(QByteArray(1000, char(i)));
        EXPECT_FALSE(r.next());
    }
    // The tag has seven bytes. At most six bytes at the end can still be the beginning of one, and
    // the rest need not be kept.
    EXPECT_LT(r.buffered(), 7);
}

TEST(NetPacketAcceptTest, OnlyControllerFramesWithFittingCodeBytesAreQueued) {
    // A well-formed packet that acceptRemoteSerialPacket() would take; here it must be refused
    // because it is not for the controller.
    QByteArray remoteCom = packet(makeRemoteComFrame(8, 2, 0, 3), QByteArray("ABC"));
    QByteArray badTag = packet(makeFrame(cmd::Switch, 1, 1));
    badTag[0] = 'X';
    struct Case {
        const char* name;
        QByteArray packet;
        bool accepted;
    };
    // The last frame byte must fit the code bytes. For infrared it counts groups of eight, so 32
    // goes with 256 bytes and 31 does not, and 12 bytes fit no count at all. For RS-232 it counts
    // single bytes: "POWER ON\r" has 9. Frames of other kinds may carry no code.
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

TEST(NetPacketAcceptTest, ARemoteSerialPacketNamesItsPortSettingsAndCode) {
    const QByteArray code("POWER ON\r");
    struct Case {
        const char* name;
        QByteArray packet;
        bool accepted;
        // The defaults let the refused cases leave these out; they are compared only for an
        // accepted packet.
        int port = 0, baud = 0, parity = 0, flow = 0, databit = 0;
    };
    // The third argument holds the baud value, the parity and the flow control in separate bits.
    // 140 | 32 | 64 is 236 and must come back as 140, 32 and 64. Parity is 16 for odd and 32 for
    // even, so 48 claims both and is refused. A code of 256 bytes does not fit the length byte,
    // where it would read as 0.
    const std::vector<Case> cases = {
        {"2400,n,8 on COM3", packet(makeRemoteComFrame(8, 3, 8, 9), code), true, 3, 8, 0, 0, 8},
        {"38400,E,7 xon on COM1", packet(makeRemoteComFrame(7, 1, 140 | 32 | 64, 9), code), true, 1, 140, 32,
         64, 7},
        {"1200,O,8 on COM8", packet(makeRemoteComFrame(8, 8, 4 | 16, 9), code), true, 8, 4, 16, 0, 8},
        {"length byte wrong", packet(makeRemoteComFrame(8, 3, 0, 8), code), false},
        {"no code", packet(makeRemoteComFrame(8, 3, 0, 0)), false},
        {"port 0", packet(makeRemoteComFrame(8, 0, 0, 9), code), false},
        {"port 9", packet(makeRemoteComFrame(8, 9, 0, 9), code), false},
        {"3 data bits", packet(makeRemoteComFrame(3, 3, 0, 9), code), false},
        {"output bits set", packet(makeRemoteComFrame(8, 3, 1, 9), code), false},
        {"odd and even", packet(makeRemoteComFrame(8, 3, 48, 9), code), false},
        {"a controller frame", packet(makeFrame(cmd::RsCode, 2, 9), code), false},
        {"code too long", packet(makeRemoteComFrame(8, 3, 0, 0), QByteArray(256, 'x')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RemoteSerialCode> got = acceptRemoteSerialPacket(c.packet);
        ASSERT_EQ(got.has_value(), c.accepted);
        // A "ZQ2KC" packet is never queued for this computer's controller.
        if (c.packet.mid(26, 5) == "ZQ2KC") {
            // This covers the refused packets too: a remote serial packet with a mistake in it
            // must not slip in by the other way.
            EXPECT_FALSE(acceptNetworkPacket(c.packet).has_value());
        }
        if (!got) continue;
        EXPECT_EQ(got->port, c.port);
        EXPECT_EQ(got->code.Baud, c.baud);
        EXPECT_EQ(got->code.Parity, c.parity);
        EXPECT_EQ(got->code.FlowControl, c.flow);
        EXPECT_EQ(got->code.Databit, c.databit);
        EXPECT_EQ(got->code.Code, code);
    }
    // What the sending console builds for -11 comes back as the same code and settings.
    CodeRows codes;
    // Code 4 with baud value 132, parity 16, 7 data bits and flow control 64. The values differ
    // from one another, so a mix-up of two fields on the way would show.
    codes.RsCode = {{4, 132, 16, 7, 64, QByteArray("STANDBY")}};
    const std::optional<QueuedFrame> q = buildRemoteSerialCommand(5, 4, codes);
    ASSERT_TRUE(q);
    const auto back = acceptRemoteSerialPacket(
        buildNetCommandPacket(QStringLiteral("10.0.0.2"), 1, q->frame, 0, q->codeBytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->port, 5);
    EXPECT_EQ(directSettingsText(back->code), QStringLiteral("19200,O,7,1"));
    EXPECT_EQ(back->code.FlowControl, 64);
    EXPECT_EQ(back->code.Code, QByteArray("STANDBY"));
}

TEST(NetPacketAcceptTest, AnAcceptedPacketBecomesItsQueueRow) {
    // A wait of 70000 is more than 16 bits can hold, so it shows that the packet carries the full
    // 32-bit value.
    std::optional<LocalCommandRow> row =
        acceptNetworkPacket(packet(makeFrame(cmd::RsCode, 2, 2), QByteArray("OK"), 70000));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->SrcIp, QStringLiteral("192.168.1.12"));
    EXPECT_EQ(row->Cmd, makeFrame(cmd::RsCode, 2, 2));
    EXPECT_EQ(row->CmdData, QByteArray("OK"));
    EXPECT_EQ(row->RThreshold, 6);
    EXPECT_EQ(row->DelayTime, 70000);
    EXPECT_EQ(row->IsSent, 0);

    // A negative wait is taken as no wait.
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
    // The second case is the loopback address in the IPv6 form that a socket serving both
    // protocols may report. In the third, peer and own address are equal but not loopback, and
    // equality alone does not let a peer in.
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
