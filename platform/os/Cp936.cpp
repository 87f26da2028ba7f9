// Code page 936 conversion with iconv; column widths cached per character.
#include "Cp936.h"

#include <QList>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace zq::os {
namespace {

// Converts text to and from code page 936 one character at a time and tells how many columns a
// character takes. Converter wraps an iconv descriptor; one for each direction is created on first
// use and then shared. The three public functions take gMutex before they touch a descriptor or
// the width cache. ASCII bypasses iconv, and what cannot be converted is replaced by a substitute
// character instead of failing the whole text.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts one unit; false when iconv refuses it.
    bool convert(const char* in, size_t inLen, std::string* out) {
        // Puts the descriptor back in its initial state, so a unit refused earlier cannot affect
        // this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* src = const_cast<char*>(in);
        char* dst = buffer;
        size_t left = sizeof buffer;
        // Refused or incomplete input returns here, before anything is appended to out.
        if (iconv(cd_, &src, &inLen, &dst, &left) == static_cast<size_t>(-1)) return false;
        out->append(buffer, sizeof buffer - left);
        return true;
    }
    iconv_t handle() const { return cd_; }

private:
    iconv_t cd_;
};

// Not recursive, so encodedLength() takes no lock itself and relies on its caller holding it.
std::mutex gMutex;

Converter& encoder() {
    static Converter c("CP936", "UTF-32LE");
    return c;
}

Converter& decoder() {
    static Converter c("UTF-32LE", "CP936");
    return c;
}

// Encoded length of one character, 0 when it has no code page 936 form.
int encodedLength(char32_t ch) {
    std::string out;
    // Low byte first, as UTF-32LE demands on any host: U+4E2D becomes 2D 4E 00 00.
    char in[4] = {char(ch & 0xFF), char((ch >> 8) & 0xFF), char((ch >> 16) & 0xFF), char((ch >> 24) & 0xFF)};
    if (!encoder().ok() || !encoder().convert(in, 4, &out)) return 0;
    return static_cast<int>(out.size());
}

} // namespace

QByteArray toCp936(const QString& text) {
    std::lock_guard lock(gMutex);
    QByteArray out;
    out.reserve(text.size() * 2);
    for (char32_t ch : text.toUcs4()) {
        if (ch < 0x80) {
            out += char(ch);
            continue;
        }
        std::string enc;
        char in[4] = {char(ch & 0xFF), char((ch >> 8) & 0xFF), char((ch >> 16) & 0xFF), char((ch >> 24) & 0xFF)};
        if (encoder().ok() && encoder().convert(in, 4, &enc))
            out.append(enc.data(), static_cast<qsizetype>(enc.size()));
        else
            out += '?';
    }
    return out;
}

QString fromCp936(const QByteArray& bytes) {
    std::lock_guard lock(gMutex);
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        std::string dec;
        bool done = false;
        // A non-ASCII byte is tried with its successor as a pair, and four output bytes mean
        // exactly one code point: D6 D0 gives U+4E2D.
        if (i + 1 < bytes.size() && decoder().ok() && decoder().convert(bytes.constData() + i, 2, &dec) &&
            dec.size() == 4) {
            char32_t ch = char32_t(uint8_t(dec[0])) | char32_t(uint8_t(dec[1])) << 8 |
                          char32_t(uint8_t(dec[2])) << 16 | char32_t(uint8_t(dec[3])) << 24;
            out += QString::fromUcs4(&ch, 1);
            i += 2;
            done = true;
        }
        if (!done) {
            out += QChar(QChar::ReplacementCharacter);
            // Skips only one byte, so an ASCII byte after a bad one is still read.
            ++i;
        }
    }
    return out;
}

int cp936Columns(char32_t ch) {
    if (ch == 0) return 2;
    if (ch < 0x80) return 1;
    static std::vector<uint8_t> cache(0x10000, 0);
    std::lock_guard lock(gMutex);
    // Zero marks an entry not yet computed, since stored widths are 1 or 2.
    if (ch < 0x10000 && cache[ch]) return cache[ch];
    // A character with no encoding has length 0 and counts as one column, matching the single '?'
    // toCp936() writes for it.
    int columns = encodedLength(ch) >= 2 ? 2 : 1;
    if (ch < 0x10000) cache[ch] = static_cast<uint8_t>(columns);
    return columns;
}

} // namespace zq::os
