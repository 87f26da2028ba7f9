// Jet header page: the version test, the obscured region and the database password in it.
#include "JetFile.h"

#include "os/Cp936.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zq::db {
namespace {

constexpr int kHeadSize = 0x18;
constexpr char kMagic[] = "Standard Jet DB";
constexpr int kVersionOffset = 0x14;
// Page 0 is obscured from here on with a fixed key: 128 bytes in Jet 4, 126 in Jet 3.
constexpr int kObscuredOffset = 0x18;
constexpr unsigned char kHeaderKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
constexpr int kPasswordOffset = 0x42;
// Jet 4 also masks its password with the whole days of the creation date kept at 0x72.
constexpr int kCreationDateOffset = 0x72;

DbErrorKind kindOf(JetFailure failure) {
    switch (failure) {
    case JetFailure::NotFound:
        return DbErrorKind::NotFound;
    case JetFailure::NotJet:
    case JetFailure::WrongPassword:
    case JetFailure::Damaged:
    case JetFailure::NoKnownTables:
        return DbErrorKind::WrongKey;
    case JetFailure::TargetExists:
        break;
    }
    return DbErrorKind::Other;
}

} // namespace

JetError::JetError(JetFailure failure, const QString& text)
    : DbError(kindOf(failure), 0, text), failure_(failure) {}

JetVersion jetVersionOf(const QByteArray& head) {
    if (head.size() < kHeadSize || head.at(0) != 0) return JetVersion::None;
    if (std::memcmp(head.constData() + 4, kMagic, sizeof kMagic) != 0) return JetVersion::None;
    switch (static_cast<unsigned char>(head.at(kVersionOffset))) {
    case 0:
        return JetVersion::Jet3;
    case 1:
        return JetVersion::Jet4;
    default:
        return JetVersion::None;
    }
}

JetVersion jetVersionOfFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return JetVersion::None;
    return jetVersionOf(f.read(kHeadSize));
}

int jetPageSize(JetVersion version) {
    switch (version) {
    case JetVersion::Jet3:
        return 2048;
    case JetVersion::Jet4:
        return 4096;
    case JetVersion::None:
        break;
    }
    return 0;
}

void jetRc4(const unsigned char key[4], unsigned char* data, int length) {
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

QString jetHeaderPassword(const QByteArray& headerPage, JetVersion version) {
    const int obscured = version == JetVersion::Jet4 ? 128 : 126;
    if (version == JetVersion::None || headerPage.size() < kObscuredOffset + obscured) return {};
    QByteArray page = headerPage.left(kObscuredOffset + obscured);
    auto* bytes = reinterpret_cast<unsigned char*>(page.data());
    jetRc4(kHeaderKey, bytes + kObscuredOffset, obscured);

    if (version == JetVersion::Jet3) {
        QByteArray stored(page.constData() + kPasswordOffset, 20);
        const int end = stored.indexOf('\0');
        return os::fromCp936(end < 0 ? stored : stored.left(end));
    }
    double created = 0;
    std::memcpy(&created, bytes + kCreationDateOffset, sizeof created);
    // A hostile header may hold any double here: one outside the days a 32-bit number counts masks with 0.
    const double whole = std::isfinite(created) ? std::trunc(created) : 0.0;
    const qint32 day = whole >= double(INT32_MIN) && whole <= double(INT32_MAX) ? static_cast<qint32>(whole) : 0;
    const auto days = static_cast<quint32>(day);
    const unsigned char mask[4] = {static_cast<unsigned char>(days), static_cast<unsigned char>(days >> 8),
                                   static_cast<unsigned char>(days >> 16),
                                   static_cast<unsigned char>(days >> 24)};
    // Some writers leave the field zero, unmasked, for no password.
    const unsigned char* field = bytes + kPasswordOffset;
    if (std::all_of(field, field + 40, [](unsigned char b) { return b == 0; })) return {};
    QString password;
    for (int i = 0; i < 40; i += 2) {
        const char16_t ch =
            static_cast<char16_t>((field[i] ^ mask[i % 4]) | ((field[i + 1] ^ mask[(i + 1) % 4]) << 8));
        if (ch == 0) break;
        password += QChar(ch);
    }
    return password;
}

} // namespace zq::db
