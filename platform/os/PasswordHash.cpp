// Password hashing with libsodium's crypto_pwhash_str (Argon2id).
#include "PasswordHash.h"

#include "Cp936.h"

#include <sodium.h>
#include <stdexcept>

namespace zq::os {
namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not start");
}

bool looksLikeHash(const QByteArray& stored) {
    return stored.startsWith(crypto_pwhash_STRPREFIX) && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace

QByteArray hashPassword(const QString& password) {
    if (password.isEmpty()) return {};
    ensureSodium();
    QByteArray clear = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    int rc = crypto_pwhash_str(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                               crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    if (rc != 0) throw std::runtime_error("out of memory while hashing a password");
    return QByteArray(out);
}

bool verifyPassword(const QByteArray& stored, const QString& typed) {
    if (stored.isEmpty()) return typed.isEmpty();
    if (!looksLikeHash(stored)) return fromCp936(stored) == typed;
    ensureSodium();
    QByteArray hash = stored + '\0';
    QByteArray clear = typed.toUtf8();
    bool ok = crypto_pwhash_str_verify(hash.constData(), clear.constData(),
                                       static_cast<unsigned long long>(clear.size())) == 0;
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    return ok;
}

bool isLegacyClearPassword(const QByteArray& stored) { return !stored.isEmpty() && !looksLikeHash(stored); }

} // namespace zq::os
