// Password verifiers kept in the database: libsodium hash strings, with older clear values still read.
#pragma once

#include <QByteArray>
#include <QString>

namespace zq::os {

// The stored form of a password: an Argon2id hash string; the empty password is stored as no bytes.
QByteArray hashPassword(const QString& password);
// True when `typed` is the password of `stored` (a hash, or an older clear value in code page 936).
bool verifyPassword(const QByteArray& stored, const QString& typed);
// True when `stored` holds a clear value of an older database rather than a hash.
bool isLegacyClearPassword(const QByteArray& stored);

} // namespace zq::os
