// NetCommandPacket: a controller frame, its wait and code bytes, for the console of another computer.
#pragma once

#include "ControllerFrames.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zq::console {

inline constexpr int kNetPacketHeaderLength = 39;

// "NETCMDS", u16 LE length - 7, address text (16, zero-filled), COM port, frame, i32 LE wait, code bytes.
QByteArray buildNetCommandPacket(const QString& hostIp, int commPort, const ControllerFrame& frame, qint32 waitMs,
                                 const QByteArray& codeBytes);

// The queue row a received packet becomes; nothing for fewer than 39 bytes. The length field and the port
// byte are not read.
std::optional<LocalCommandRow> parseNetCommandPacket(const QByteArray& packet);

} // namespace zq::console
