// Command kinds, the code rows, and the frame each controller command becomes.
#pragma once

#include "CommandKinds.h"
#include "ControllerFrames.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace zq::db {
class Connection;
}

namespace zq::console {

using enum zq::CommandKind;

// -1 to -11 and -100 to -103: the commands that run on this computer.
bool isPcCommand(int commandId);

struct IrCodeRow {
    int ID = 0;
    QByteArray Code;
};

struct RsCodeRow {
    int ID = 0;
    int Baud = 0;   // code of the serial configuration byte
    int Parity = 0; // likewise
    int Databit = 8;
    int FlowControl = 0;
    QByteArray Code;
};

// The code rows the console reads once at start-up, in ID order.
struct CodeRows {
    std::vector<IrCodeRow> IrCode;
    std::vector<RsCodeRow> RsCode;
    const IrCodeRow* ir(int id) const;
    const RsCodeRow* rs(int id) const;
};
// rsIrCode and rsRsCode; throws DbError.
CodeRows loadCodeRows(db::Connection& cn);

// What a controller command puts into the queue.
struct QueuedFrame {
    ControllerFrame frame;
    int expectedLength = 0;
    QByteArray codeBytes; // infrared and RS-232 codes only
};

// Longest infrared code whose length byte (length / 8) can announce it.
inline constexpr int kMaxIrCodeLength = 2040;
inline constexpr int kMaxRsCodeLength = 255;

// Channel byte of an infrared frame by controller model and code kind (Para4).
quint8 irChannelByte(int model, int para1, int para4);
// ((Para1 mod 3) + 1) AND 3, OR the row's baud, parity and flow-control codes.
quint8 rsConfigByte(int para1, const RsCodeRow& row);
// Bits above the data bits, set in every RS-232 code byte.
quint8 dataBitMask(int databit);
// "1200,E,7,1" from the row's codes, for a COM port of this computer.
QString directSettingsText(const RsCodeRow& row);

// The frame of controller command `commandId` (1 to 13), or nothing when its condition fails, a parameter
// does not fit its byte, or its code is missing or too long to announce. A digital-volume frame leaves its
// step count in `frames`.
std::optional<QueuedFrame> buildControllerCommand(int commandId, int para1, int para2, int para4, int model,
                                                  const CodeRows& codes, ConsoleFrames& frames);
// The "ZQ2KC" frame of -11 for another computer: Para1 is its COM port 1-8.
std::optional<QueuedFrame> buildRemoteSerialCommand(int para1, int para2, const CodeRows& codes);

// Byte 7 of a digital-volume frame adjusted to the muted lines (0/1 channel 1 left/right, 2/3 channel 2).
quint8 adjustVolumeCodeForMutes(quint8 code, const std::array<bool, 4>& muted);

} // namespace zq::console
