// Infrared code logic without widgets: waveform geometry, raw hex text, the older fixed-record code file.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

namespace zq::ir {

inline constexpr int kStripHeight = 660; // twips
inline constexpr int kStripStartWidth = 200000;
inline constexpr int kViewportWidth = 9735;
inline constexpr int kDurationPerTwip = 76; // duration units per twip of strip width
inline constexpr int kCodeLength = 256;
// Bytes of a code that are drawn: a code from a file may be of any size, its strip stays within an int.
inline constexpr int kMaxDrawnCodeBytes = 65536;

// A code drawn on a strip: the polyline in twips (from the lead-in on) and the strip's final width.
struct Waveform {
    std::vector<QPoint> points;
    int width = 0;
    int highY = 0;
    int lowY = 0;
};
// Durations are 16-bit little-endian pairs, alternating high (even) and low (odd); an odd last byte is left
// out, and so is everything after the first kMaxDrawnCodeBytes.
Waveform waveformOf(const QByteArray& code, int stripHeight = kStripHeight);

// Widths of the two strips after the upper (0) or the lower (1) was drawn, and the scroll maximum.
struct StripWidths {
    int upper = 0;
    int lower = 0;
    int scrollMax = 0;
};
StripWidths fitStrips(int upperWidth, int lowerWidth, int viewportWidth = kViewportWidth);

// "0A,FF,00": two upper-case hex digits per byte, separated by commas.
QString rawCodeText(const QByteArray& code);
// Tokens between commas read as hex numbers (blanks skipped, reading stops at another character, no digit =
// 0); an odd count gets a zero byte. Empty when a token's value exceeds 255.
std::optional<QByteArray> parseRawCode(const QString& text);

// The code cut or filled with zero bytes to 256.
QByteArray fittedCode(const QByteArray& code);

// The older infrared code file: 316-byte records of 30 bytes device text, 30 bytes function text
// (code page 936, blank padded) and 256 code bytes.
inline constexpr int kLegacyRecordLength = 316;
struct LegacyIrCodeRecord {
    QString Machine;
    QString Function;
    QByteArray Code;
};
enum class LegacyStatus { Ok, Unreadable, Empty, Malformed };
struct LegacyIrCodeFile {
    LegacyStatus status = LegacyStatus::Unreadable;
    std::vector<LegacyIrCodeRecord> records;
};
LegacyIrCodeFile readLegacyIrCodeFile(const QString& path);
LegacyIrCodeRecord legacyRecordOf(const QByteArray& record);
// One record's bytes (texts cut or padded with blanks to 30 bytes).
QByteArray legacyRecordBytes(const LegacyIrCodeRecord& record);

} // namespace zq::ir
