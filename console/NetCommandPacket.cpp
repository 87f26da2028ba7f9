// Building and receiving network command packets.
#include "NetCommandPacket.h"

#include "os/Cp936.h"

#include <QtEndian>

namespace zq::console {

QByteArray buildNetCommandPacket(const QString& hostIp, int commPort, const ControllerFrame& frame, qint32 waitMs,
                                 const QByteArray& codeBytes) {
    QByteArray p(kNetPacketHeaderLength + codeBytes.size(), '\0');
    p.replace(0, 7, QByteArray("NETCMDS", 7));
    // The field leaves out the seven tag bytes but counts itself: a packet without code bytes is
    // 39 long and stores 32. NetPacketReader adds the 7 back.
    qToLittleEndian<quint16>(quint16(p.size() - 7), p.data() + 7);
    // A shorter address leaves the zero fill behind it; one of 16 bytes fills the field and has no
    // terminator.
    QByteArray ip = os::toCp936(hostIp).left(16);
    p.replace(9, ip.size(), ip);
    p[25] = char(quint8(commPort));
    p.replace(26, kFrameLength, frame.left(kFrameLength));
    qToLittleEndian<qint32>(waitMs, p.data() + 35);
    if (!codeBytes.isEmpty()) p.replace(kNetPacketHeaderLength, codeBytes.size(), codeBytes);
    return p;
}

std::optional<LocalCommandRow> parseNetCommandPacket(const QByteArray& packet) {
    if (packet.size() < kNetPacketHeaderLength) return std::nullopt;
    LocalCommandRow row;
    QByteArray ip = packet.mid(9, 16);
    // No zero means the address fills the field, and all 16 bytes are kept.
    int zero = ip.indexOf('\0');
    if (zero >= 0) ip.truncate(zero);
    row.SrcIp = os::fromCp936(ip);
    row.Cmd = packet.mid(26, kFrameLength);
    // Frame byte 6 is packet byte 32, which the size check above has made sure exists.
    row.RThreshold = networkFrameAnswerLength(quint8(row.Cmd[6]));
    row.DelayTime = qFromLittleEndian<qint32>(packet.constData() + 35);
    if (packet.size() > kNetPacketHeaderLength) row.CmdData = packet.mid(kNetPacketHeaderLength);
    row.RecievedTime = QDateTime::currentDateTime();
    row.IsSent = 0;
    return row;
}

} // namespace zq::console
