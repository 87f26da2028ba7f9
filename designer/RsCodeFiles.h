// The older RS-232 code file of fixed 318-byte records, and what the code editor needs of code files.
#pragma once

#include "db/Connection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace zq::designer::rscode {

inline constexpr int kLegacyRecordSize = 318;

struct LegacyCodeRecord {
    QString DeviceText;   // 30 bytes, padded with blanks
    QString FunctionText; // 30 bytes
    int BaudCode = 0;
    int ParityCode = 0;
    QString CodeText; // 256 bytes: hex entries or a text between double quotes
};

// Records the list shows: file length / 318, rounded half to even.
int legacyRecordCount(qint64 fileLength);
// Record n (from 1) of the file's bytes; a record the file holds only in part is filled with blanks.
// No value when the record starts past the end.
std::optional<LegacyCodeRecord> legacyRecord(const QByteArray& file, int number);
// Whether the file holds record n whole.
bool legacyRecordComplete(qint64 fileLength, int number);

// The code bytes of a record's CodeText.
struct LegacyBytes {
    enum Kind { Bytes, NoClosingQuote, BadHex } kind = Bytes;
    QByteArray bytes;
};
LegacyBytes legacyCodeBytes(const QString& codeText);

// Description, protection password (null when empty) and update time of an existing device.
void updateExportedDevice(db::Connection& cn, int deviceId, const QString& description,
                          const QByteArray& password, const QDateTime& when);

} // namespace zq::designer::rscode
