// Older RS-232 code file records and the device update of an export.
#include "RsCodeFiles.h"

#include "RsCodeText.h"
#include "os/Cp936.h"

#include <cmath>

namespace zq::designer::rscode {

// Reads fixed-size code records from a file's bytes, turns their code text into bytes and updates
// an exported device's row. The record count is rounded, so the last listed record may be
// incomplete: 800 bytes give 2.52, shown as 3, and legacyRecord fills the gap with blanks.
int legacyRecordCount(qint64 fileLength) {
    return static_cast<int>(std::nearbyint(static_cast<double>(fileLength) / kLegacyRecordSize));
}

bool legacyRecordComplete(qint64 fileLength, int number) {
    // Integer division drops a partial record: 800 bytes hold 2 whole ones, so record 3 is not
    // complete.
    return number >= 1 && fileLength / kLegacyRecordSize >= number;
}

std::optional<LegacyCodeRecord> legacyRecord(const QByteArray& file, int number) {
    const qint64 start = qint64(number - 1) * kLegacyRecordSize;
    if (number < 1 || start >= file.size()) return std::nullopt;
    QByteArray rec = file.mid(start, kLegacyRecordSize);
    // Makes the record full length so the fixed offsets below, ending at 62 + 256 = 318, stay in
    // range.
    rec.append(QByteArray(kLegacyRecordSize - rec.size(), ' '));
    LegacyCodeRecord r;
    r.DeviceText = os::fromCp936(rec.mid(0, 30));
    r.FunctionText = os::fromCp936(rec.mid(30, 30));
    // The cast keeps bytes above 127 positive: 0x80 becomes 128, not -128.
    r.BaudCode = static_cast<unsigned char>(rec[60]);
    r.ParityCode = static_cast<unsigned char>(rec[61]);
    r.CodeText = os::fromCp936(rec.mid(62, 256));
    return r;
}

LegacyBytes legacyCodeBytes(const QString& codeText) {
    if (codeText.startsWith(QLatin1Char('"'))) {
        const int close = codeText.indexOf(QLatin1Char('"'), 1);
        if (close < 0) return {LegacyBytes::NoClosingQuote, {}};
        // For "AB" the closing quote is at 3, so two characters are taken; the blanks that pad the
        // field after it are dropped.
        return {LegacyBytes::Bytes, os::toCp936(codeText.mid(1, close - 1))};
    }
    const std::optional<QByteArray> bytes = parseHex(codeText, true);
    if (!bytes) return {LegacyBytes::BadHex, {}};
    return {LegacyBytes::Bytes, *bytes};
}

void updateExportedDevice(db::Connection& cn, int deviceId, const QString& description,
                          const QByteArray& password, const QDateTime& when) {
    cn.execute(
        QStringLiteral("UPDATE Device SET Description=?, CodePassword=?, LastUpdateTime=? WHERE DeviceID=?"),
        {description.isEmpty() ? QVariant() : QVariant(description),
         password.isEmpty() ? QVariant() : QVariant(password), when, deviceId});
}

} // namespace zq::designer::rscode
