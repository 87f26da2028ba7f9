// Rows of a code file or of a query as lines of text, so a test can tell exactly what a step changed; code
// files written row by row.
#pragma once

#include "CodeFile.h"

#include <QFileInfo>
#include <QStringList>

namespace zqtest {

// "M<id> <name>", "D<id> maker <id> type <n> <name> | <description>" and "F<device>.<id> <name> <hex>" lines in
// key order; every device of every type.
inline QStringList codeFileRows(const QString& path) {
    zq::db::Connection cf;
    zq::codefile::openCodeFile(cf, path);
    QStringList rows;
    for (const auto& m : zq::codefile::readMakers(cf)) {
        rows << QStringLiteral("M%1 %2").arg(m.MakerID).arg(m.MakerName);
        for (int type : {zq::codefile::DeviceTypeIr, zq::codefile::DeviceTypeRs})
            for (const auto& d : zq::codefile::readDevices(cf, m.MakerID, type)) {
                rows << QStringLiteral("D%1 maker %2 type %3 %4 | %5")
                            .arg(d.DeviceID)
                            .arg(d.MakerID)
                            .arg(d.DeviceType)
                            .arg(d.DeviceName, d.Description);
                for (const auto& f : zq::codefile::readFunctions(cf, d.DeviceID))
                    rows << QStringLiteral("F%1.%2 %3 %4")
                                .arg(f.DeviceID)
                                .arg(f.FunctionID)
                                .arg(f.FunctionName, QString::fromLatin1(f.Code.toHex()));
            }
    }
    return rows;
}

// Adds a device of `type` under `maker` (made when the file has no maker of that name) to the code file at
// `file` (made when missing), with `functions` codes "<device> <n>" of the bytes n, n; returns the DeviceID.
inline int addCodeFileDevice(const QString& file, const QString& maker, const QString& device, int type,
                             int functions, int baud = 0) {
    if (!QFileInfo::exists(file) && !zq::codefile::CreateCodeFile(file)) return -1;
    zq::db::Connection cf;
    zq::codefile::openCodeFile(cf, file);
    int makerId = -1;
    for (const auto& m : zq::codefile::readMakers(cf))
        if (m.MakerName == maker) makerId = m.MakerID;
    if (makerId < 0) makerId = zq::codefile::insertMaker(cf, maker);
    zq::codefile::Device d;
    d.MakerID = makerId;
    d.DeviceName = device;
    d.DeviceType = type;
    d.Description = device + QStringLiteral(" notes");
    d.CreateTime = d.LastUpdateTime = QDateTime::currentDateTime();
    d.Baud = baud;
    d.Parity = 0;
    d.Databit = 8;
    d.FlowControl = 0;
    const int deviceId = zq::codefile::insertDevice(cf, d);
    std::vector<zq::codefile::DeviceFunction> fns;
    for (int n = 1; n <= functions; ++n)
        fns.push_back({deviceId, n, QStringLiteral("%1 %2").arg(device).arg(n), QByteArray(2, char(n))});
    zq::codefile::replaceFunctions(cf, deviceId, fns);
    return deviceId;
}

// Every row of `sql`, its fields joined by " | " (bytes in hex).
inline QStringList queryRows(zq::db::Connection& cn, const QString& sql) {
    QStringList rows;
    for (zq::db::Recordset r = cn.query(sql); !r.isEOF(); r.MoveNext()) {
        QStringList fields;
        for (const QString& c : r.columns()) {
            const QVariant v = r.field(c);
            fields << (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                             : v.toString());
        }
        rows << fields.join(QStringLiteral(" | "));
    }
    return rows;
}

} // namespace zqtest
