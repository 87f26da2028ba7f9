// The controller command table: conditions, frame bytes, expected answers and code bytes.
#include "ControllerCommands.h"

#include "db/Connection.h"

namespace zq::console {

bool isPcCommand(int commandId) {
    return (commandId >= -11 && commandId <= -1) || (commandId >= -103 && commandId <= -100);
}

const IrCodeRow* CodeRows::ir(int id) const {
    for (const auto& r : IrCode)
        if (r.ID == id) return &r;
    return nullptr;
}

const RsCodeRow* CodeRows::rs(int id) const {
    for (const auto& r : RsCode)
        if (r.ID == id) return &r;
    return nullptr;
}

CodeRows loadCodeRows(db::Connection& cn) {
    CodeRows rows;
    db::Recordset ir = cn.query(QStringLiteral("SELECT ID,Code FROM IrCode ORDER BY ID"));
    for (; !ir.isEOF(); ir.MoveNext())
        rows.IrCode.push_back({ir.int32(QStringLiteral("ID")), ir.bytes(QStringLiteral("Code"))});
    db::Recordset rs =
        cn.query(QStringLiteral("SELECT ID,Baud,Parity,Databit,FlowControl,Code FROM RsCode ORDER BY ID"));
    for (; !rs.isEOF(); rs.MoveNext())
        rows.RsCode.push_back({rs.int32(QStringLiteral("ID")), rs.int32(QStringLiteral("Baud")),
                               rs.int32(QStringLiteral("Parity")), rs.int32(QStringLiteral("Databit")),
                               rs.int32(QStringLiteral("FlowControl")), rs.bytes(QStringLiteral("Code"))});
    return rows;
}

namespace {
bool fitsByte(int v) { return v >= 0 && v <= 255; }

QueuedFrame plain(quint8 command, int p1, int p2, int expected) {
    return {makeFrame(command, quint8(p1), quint8(p2)), expected, {}};
}
} // namespace

quint8 irChannelByte(int model, int para1, int para4) {
    if (model == 2) return para4 == 0 ? 1 : 0;
    return para4 == 0 ? quint8(para1) : quint8(para1 & 0xC0);
}

quint8 rsConfigByte(int para1, const RsCodeRow& row) {
    int output = para1 % 3; // the sign follows Para1, as the stored positions were computed
    return quint8((((output + 1) & 3) | row.Baud | row.Parity | row.FlowControl) & 0xFF);
}

quint8 dataBitMask(int databit) {
    switch (databit) {
    case 7: return 0x80;
    case 6: return 0xC0;
    case 5: return 0xE0;
    case 4: return 0xF0;
    default: return 0;
    }
}

QString directSettingsText(const RsCodeRow& row) {
    QString baud;
    switch (row.Baud) {
    case 0: baud = QStringLiteral("9600"); break;
    case 4: baud = QStringLiteral("1200"); break;
    case 8: baud = QStringLiteral("2400"); break;
    case 12: baud = QStringLiteral("4800"); break;
    case 128: baud = QStringLiteral("14400"); break;
    case 132: baud = QStringLiteral("19200"); break;
    case 136: baud = QStringLiteral("28800"); break;
    case 140: baud = QStringLiteral("38400"); break;
    default: baud = QString::number(row.Baud); break;
    }
    QString parity = row.Parity == 16 ? QStringLiteral(",O") : row.Parity == 32 ? QStringLiteral(",E") : QStringLiteral(",n");
    return baud + parity + QStringLiteral(",") + QString::number(row.Databit) + QStringLiteral(",1");
}

std::optional<QueuedFrame> buildControllerCommand(int commandId, int para1, int para2, int para4, int model,
                                                  const CodeRows& codes, ConsoleFrames& frames) {
    switch (commandId) {
    case ckRelay:
        if (!fitsByte(para1)) return std::nullopt;
        return plain(cmd::Switch, 0x01, para1, 10);
    case ckMonitorVideo:
    case ckProjectorVideo:
        if (para1 < 0 || para1 > 5) return std::nullopt;
        return plain(cmd::Switch, commandId, para1, 10);
    case ckProjectorAudio:
    case ckMonitorAudio:
        if (para1 < 0 || para1 > 5) return std::nullopt;
        return plain(cmd::Switch, commandId == ckProjectorAudio ? 6 : 7, para1, 10);
    case ckIrSend: {
        const IrCodeRow* row = codes.ir(para2);
        if (!row || row->Code.isEmpty()) return std::nullopt;
        // The length byte counts blocks of 8: other lengths cannot be announced.
        if (row->Code.size() % 8 != 0 || row->Code.size() > kMaxIrCodeLength) return std::nullopt;
        if (model != 2 && !fitsByte(para1)) return std::nullopt;
        QueuedFrame q{
            makeFrame(cmd::IrCode, irChannelByte(model, para1, para4), quint8(row->Code.size() / 8)), 6,
            row->Code};
        return q;
    }
    case ckRsSend: {
        if (para2 == 0) return std::nullopt;
        const RsCodeRow* row = codes.rs(para2);
        if (!row || row->Code.isEmpty() || row->Code.size() > kMaxRsCodeLength) return std::nullopt;
        QByteArray code = row->Code;
        const quint8 mask = dataBitMask(row->Databit);
        for (char& c : code) c = char(quint8(c) | mask);
        return QueuedFrame{makeFrame(cmd::RsCode, rsConfigByte(para1, *row), quint8(code.size())), 6, code};
    }
    case ckPowerScreen:
        if (para1 < 1 || para1 > 7) return std::nullopt;
        return plain(cmd::Switch, 0x05, para1, 10);
    case ckPowerDelayOff:
        if (para1 < 0 || para1 > 1 || !fitsByte(para2)) return std::nullopt;
        return plain(cmd::DelayOff, para1, para2, 7);
    case ckScreenDelayStop:
        if (!fitsByte(para2)) return std::nullopt;
        return plain(cmd::DelayOff, 2, para2, 7);
    case ckDigitalVolume:
        if (!fitsByte(para1) || !fitsByte(para2)) return std::nullopt;
        return QueuedFrame{frames.DigitalVolume(quint8(para1), quint8(para2)), 7, {}};
    case ckVgaSwitch:
    case ckVgaSwitch2:
        if (para2 < 0 || para2 > 255 - 8) return std::nullopt;
        return plain(cmd::Switch, commandId == ckVgaSwitch ? 2 : 3, para2 + 8, 7);
    default: return std::nullopt;
    }
}

std::optional<QueuedFrame> buildRemoteSerialCommand(int para1, int para2, const CodeRows& codes) {
    if (para1 < 1 || para1 > 8 || para2 == 0) return std::nullopt;
    const RsCodeRow* row = codes.rs(para2);
    if (!row || row->Code.isEmpty() || row->Code.size() > kMaxRsCodeLength) return std::nullopt;
    if (!fitsByte(row->Databit)) return std::nullopt;
    quint8 config = quint8((row->Baud | row->Parity | row->FlowControl) & 0xFF);
    return QueuedFrame{
        makeRemoteComFrame(quint8(row->Databit), quint8(para1), config, quint8(row->Code.size())), 0,
        row->Code};
}

quint8 adjustVolumeCodeForMutes(quint8 code, const std::array<bool, 4>& muted) {
    switch (code) {
    case 1:
        if (muted[0] && muted[1]) return 13;
        if (muted[0]) return 7;
        if (muted[1]) return 5;
        return code;
    case 5: return muted[0] ? 13 : code;
    case 7: return muted[1] ? 13 : code;
    case 3:
        if (muted[2] && muted[3]) return 13;
        if (muted[2]) return 11;
        if (muted[3]) return 9;
        return code;
    case 9: return muted[2] ? 13 : code;
    case 11: return muted[3] ? 13 : code;
    default: return code;
    }
}

} // namespace zq::console
