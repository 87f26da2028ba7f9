// The controller command table: conditions, frame bytes, expected answers and code bytes.
#include "ControllerCommands.h"

#include "db/Connection.h"

namespace zq::console {

bool isPcCommand(int id) { return (id >= -11 && id <= -1) || (id >= -103 && id <= -100); }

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

std::optional<QueuedFrame> buildControllerCommand(int id, int p1, int p2, int p4, int model, const CodeRows& codes,
                                                  ConsoleFrames& frames) {
    switch (id) {
    case ckRelay:
        if (!fitsByte(p1)) return std::nullopt;
        return plain(cmd::Switch, 0x01, p1, 10);
    case ckMonitorVideo:
    case ckProjectorVideo:
        if (p1 < 0 || p1 > 5) return std::nullopt;
        return plain(cmd::Switch, id, p1, 10);
    case ckProjectorAudio:
    case ckMonitorAudio:
        if (p1 < 0 || p1 > 5) return std::nullopt;
        return plain(cmd::Switch, id == ckProjectorAudio ? 6 : 7, p1, 10);
    case ckIrSend: {
        const IrCodeRow* row = codes.ir(p2);
        if (!row || row->Code.isEmpty()) return std::nullopt;
        // The length byte counts blocks of 8: other lengths cannot be announced.
        if (row->Code.size() % 8 != 0 || row->Code.size() > kMaxIrCodeLength) return std::nullopt;
        if (model != 2 && !fitsByte(p1)) return std::nullopt;
        QueuedFrame q{makeFrame(cmd::IrCode, irChannelByte(model, p1, p4), quint8(row->Code.size() / 8)), 6,
                      row->Code};
        return q;
    }
    case ckRsSend: {
        if (p2 == 0) return std::nullopt;
        const RsCodeRow* row = codes.rs(p2);
        if (!row || row->Code.isEmpty() || row->Code.size() > kMaxRsCodeLength) return std::nullopt;
        QByteArray code = row->Code;
        const quint8 mask = dataBitMask(row->Databit);
        for (char& c : code) c = char(quint8(c) | mask);
        return QueuedFrame{makeFrame(cmd::RsCode, rsConfigByte(p1, *row), quint8(code.size())), 6, code};
    }
    case ckPowerScreen:
        if (p1 < 1 || p1 > 7) return std::nullopt;
        return plain(cmd::Switch, 0x05, p1, 10);
    case ckPowerDelayOff:
        if (p1 < 0 || p1 > 1 || !fitsByte(p2)) return std::nullopt;
        return plain(cmd::DelayOff, p1, p2, 7);
    case ckScreenDelayStop:
        if (!fitsByte(p2)) return std::nullopt;
        return plain(cmd::DelayOff, 2, p2, 7);
    case ckDigitalVolume:
        if (!fitsByte(p1) || !fitsByte(p2)) return std::nullopt;
        return QueuedFrame{frames.DigitalVolume(quint8(p1), quint8(p2)), 7, {}};
    case ckVgaSwitch:
    case ckVgaSwitch2:
        if (p2 < 0 || p2 > 255 - 8) return std::nullopt;
        return plain(cmd::Switch, id == ckVgaSwitch ? 2 : 3, p2 + 8, 7);
    default: return std::nullopt;
    }
}

std::optional<QueuedFrame> buildRemoteSerialCommand(int p1, int p2, const CodeRows& codes) {
    if (p1 < 1 || p1 > 8 || p2 == 0) return std::nullopt;
    const RsCodeRow* row = codes.rs(p2);
    if (!row || row->Code.isEmpty() || row->Code.size() > kMaxRsCodeLength) return std::nullopt;
    if (!fitsByte(row->Databit)) return std::nullopt;
    quint8 config = quint8((row->Baud | row->Parity | row->FlowControl) & 0xFF);
    return QueuedFrame{makeRemoteComFrame(quint8(row->Databit), quint8(p1), config, quint8(row->Code.size())), 0,
                       row->Code};
}

quint8 adjustVolumeCodeForMutes(quint8 code, const std::array<bool, 4>& m) {
    switch (code) {
    case 1:
        if (m[0] && m[1]) return 13;
        if (m[0]) return 7;
        if (m[1]) return 5;
        return code;
    case 5: return m[0] ? 13 : code;
    case 7: return m[1] ? 13 : code;
    case 3:
        if (m[2] && m[3]) return 13;
        if (m[2]) return 11;
        if (m[3]) return 9;
        return code;
    case 9: return m[2] ? 13 : code;
    case 11: return m[3] ? 13 : code;
    default: return code;
    }
}

} // namespace zq::console
