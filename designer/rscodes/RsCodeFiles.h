// The older RS-232 code file of fixed 318-byte records, and what the code editors need of code files.
#pragma once

#include "CodeFile.h"
#include "db/Connection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace zq::designer::rscode {

inline constexpr int kLegacyRecordSize = 318;

struct LegacyCodeRecord {
    QString DeviceText;   // 30 bytes, padded with blanks
    QString FunctionText; // 30 bytes
    int BaudCode = 0;
    int ParityCode = 0;
    QString CodeText; // 256 bytes: hex entries or a text between double quotes
};

// Record n (from 1) of the file's bytes; no value when the file does not hold it whole.
std::optional<LegacyCodeRecord> legacyRecord(const QByteArray& file, int number);

// Whether the serial settings are codes of the library's setting boxes.
bool isSerialSetting(int baud, int parity, int databit = 8, int flowControl = 0);

// An older code file is taken only when its length is a whole number of records and every record carries a
// baud and a parity code of the library's: anything else (another kind of file, a cut one) is no such file.
struct LegacyCodeFile {
    enum Status { Ok, Empty, Malformed } status = Empty;
    std::vector<LegacyCodeRecord> records;
};
LegacyCodeFile readLegacyCodeFile(const QByteArray& file);

// A code file opened for a code editor: for reading, or for writing with the CodePassword column added where
// it is missing. An empty file is never opened (that would write a database header into it); null when the
// file does not open.
std::unique_ptr<db::Connection> openEditorCodeFile(const QString& path, bool forReading);

// The code bytes of a record's CodeText.
struct LegacyBytes {
    enum Kind { Bytes, NoClosingQuote, BadHex } kind = Bytes;
    QByteArray bytes;
};
LegacyBytes legacyCodeBytes(const QString& codeText);

// The makers of a code file, the devices of one type of the maker named `makerText`, and the entries the typed
// names pick there (outer blanks ignored, letter case kept; -1 when none): an export always writes into the
// file it names.
struct ExportChoices {
    std::vector<codefile::Maker> makers;
    std::vector<codefile::Device> devices;
    int maker = -1;
    int device = -1;
};
ExportChoices exportChoices(db::Connection& cn, const QString& makerText, const QString& deviceText,
                            int deviceType);

// Description, protection password (null when empty) and update time of an existing device.
void updateExportedDevice(db::Connection& cn, int deviceId, const QString& description,
                          const QByteArray& password, const QDateTime& when);

} // namespace zq::designer::rscode
