// Older RS-232 code file records and the device update of an export.
#include "RsCodeFiles.h"

#include "RsCodeText.h"
#include "os/Cp936.h"

#include <QFileInfo>
#include <algorithm>

namespace zq::designer::rscode {

// Decodes fixed-size records, decides whether a whole file consists of them, and does the database
// work around opening and exporting code files. readLegacyCodeFile runs legacyRecord over the file
// and checks each result with isSerialSetting; CodeText stays raw until legacyCodeBytes converts
// it. For an export, exportChoices turns typed names into list positions, while
// updateExportedDevice writes by DeviceID.
std::optional<LegacyCodeRecord> legacyRecord(const QByteArray& file, int number) {
    // Widened before multiplying so a large number cannot overflow int. Record 2 starts at 318 and
    // needs a file of at least 636 bytes.
    const qint64 start = qint64(number - 1) * kLegacyRecordSize;
    if (number < 1 || start + kLegacyRecordSize > file.size()) return std::nullopt;
    const QByteArray rec = file.mid(start, kLegacyRecordSize);
    LegacyCodeRecord r;
    r.DeviceText = os::fromCp936(rec.mid(0, 30));
    r.FunctionText = os::fromCp936(rec.mid(30, 30));
    // Without the cast, a byte such as 200 would read as -56 where char is signed.
    r.BaudCode = static_cast<unsigned char>(rec[60]);
    r.ParityCode = static_cast<unsigned char>(rec[61]);
    r.CodeText = os::fromCp936(rec.mid(62, 256));
    return r;
}

namespace {
bool listed(const std::vector<SettingEntry>& entries, int code) {
    return std::any_of(entries.begin(), entries.end(), [code](const SettingEntry& e) { return e.value == code; });
}
} // namespace

bool isSerialSetting(int baud, int parity, int databit, int flowControl) {
    return listed(baudEntries(), baud) && listed(parityEntries(), parity) && listed(databitEntries(), databit) &&
           listed(flowControlEntries(), flowControl);
}

LegacyCodeFile readLegacyCodeFile(const QByteArray& file) {
    LegacyCodeFile f;
    if (file.isEmpty()) return f;
    // Set ahead of the checks so that each early return below reports it, with records still empty
    // because they gather in a local vector.
    f.status = LegacyCodeFile::Malformed;
    if (file.size() % kLegacyRecordSize != 0) return f;
    std::vector<LegacyCodeRecord> records;
    for (int n = 1; n <= file.size() / kLegacyRecordSize; ++n) {
        std::optional<LegacyCodeRecord> r = legacyRecord(file, n);
        if (!r || !isSerialSetting(r->BaudCode, r->ParityCode)) return f;
        records.push_back(*r);
    }
    f.status = LegacyCodeFile::Ok;
    f.records = std::move(records);
    return f;
}

std::unique_ptr<db::Connection> openEditorCodeFile(const QString& path, bool forReading) {
    // QFileInfo gives size 0 for a missing file too, so that path also ends here.
    if (QFileInfo(path).size() <= 0) return nullptr;
    auto cn = std::make_unique<db::Connection>();
    try {
        if (forReading) {
            codefile::openCodeFileForReading(*cn, path);
        } else {
            codefile::openCodeFile(*cn, path);
            // Caught separately from a failed open: the connection is still returned when the
            // column cannot be added.
            try {
                codefile::ensureCodePasswordColumn(*cn);
            } catch (const db::DbError&) {
            }
        }
    } catch (const db::DbError&) {
        return nullptr;
    }
    return cn;
}

LegacyBytes legacyCodeBytes(const QString& codeText) {
    if (codeText.startsWith(QLatin1Char('"'))) {
        // The search starts past the opening quote. For "AB" close is 3 and two characters are
        // taken; whatever follows the closing quote, such as padding, is ignored.
        const int close = codeText.indexOf(QLatin1Char('"'), 1);
        if (close < 0) return {LegacyBytes::NoClosingQuote, {}};
        return {LegacyBytes::Bytes, os::toCp936(codeText.mid(1, close - 1))};
    }
    const std::optional<QByteArray> bytes = parseHex(codeText, true);
    if (!bytes) return {LegacyBytes::BadHex, {}};
    return {LegacyBytes::Bytes, *bytes};
}

ExportChoices exportChoices(db::Connection& cn, const QString& makerText, const QString& deviceText,
                            int deviceType) {
    ExportChoices c;
    c.makers = codefile::readMakers(cn);
    // Stops at the first match, so a duplicate name picks the earlier entry. Only the typed name
    // is trimmed.
    for (std::size_t i = 0; i < c.makers.size() && c.maker < 0; ++i)
        if (c.makers[i].MakerName == makerText.trimmed()) c.maker = static_cast<int>(i);
    if (c.maker < 0) return c;
    c.devices = codefile::readDevices(cn, c.makers[static_cast<std::size_t>(c.maker)].MakerID, deviceType);
    for (std::size_t i = 0; i < c.devices.size() && c.device < 0; ++i)
        if (c.devices[i].DeviceName == deviceText.trimmed()) c.device = static_cast<int>(i);
    return c;
}

void updateExportedDevice(db::Connection& cn, int deviceId, const QString& description,
                          const QByteArray& password, const QDateTime& when) {
    // Values bind by position, so their order must follow the placeholders. An empty description
    // is stored as null as well.
    cn.execute(
        QStringLiteral("UPDATE Device SET Description=?, CodePassword=?, LastUpdateTime=? WHERE DeviceID=?"),
        {description.isEmpty() ? QVariant() : QVariant(description),
         password.isEmpty() ? QVariant() : QVariant(password), when, deviceId});
}

} // namespace zq::designer::rscode
