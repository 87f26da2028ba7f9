// Files of the Windows version: Jet databases told by their header page, its password, and the reasons a
// Jet file is refused.
#pragma once

#include "DbError.h"

#include <QByteArray>
#include <QString>

namespace zq::db {

enum class JetVersion { None, Jet3, Jet4 };

// Why a Jet file was not read or converted.
enum class JetFailure {
    NotFound,      // missing or unreadable
    NotJet,        // no Jet 3 or Jet 4 header
    WrongPassword, // the file keeps another database password
    Damaged,       // its pages do not hold together
    NoKnownTables, // none of the tables the caller takes
    TargetExists,  // the converted file would replace an existing one
};

// Carries the kind the callers already decide on for our own files: NotFound for a missing file, WrongKey
// for another password or a damaged file or none of ours, Other for the rest.
class JetError : public DbError {
public:
    JetError(JetFailure failure, const QString& text);
    JetFailure failure() const { return failure_; }

private:
    JetFailure failure_;
};

// "Standard Jet DB" at byte 4 and the version byte at 20 (0 Jet 3, 1 Jet 4) of a file's first bytes.
JetVersion jetVersionOf(const QByteArray& head);
// Reads the first bytes of the file; None for a missing, unreadable or short file.
JetVersion jetVersionOfFile(const QString& path);
// 2048 for Jet 3, 4096 for Jet 4, 0 otherwise.
int jetPageSize(JetVersion version);

// RC4 with a four-byte key, in place: Jet obscures part of its header page with it and, in an encoded
// file, every other page with a key made of the file's key and the page number.
void jetRc4(const unsigned char key[4], unsigned char* data, int length);

// The database password kept in a header page as stored in the file; empty when the file has none.
QString jetHeaderPassword(const QByteArray& headerPage, JetVersion version);

} // namespace zq::db
