// Waveform geometry, raw code text and the older infrared code file.
#include "IrWaveform.h"

#include "os/Cp936.h"

#include <QFile>
#include <cmath>
#include <limits>

namespace zq::ir {

namespace {
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
} // default rounding: halves to even

// The limit of 30 counts bytes after conversion, not characters: twenty Chinese characters make 40
// bytes in code page 936, and 15 of them stay.
QByteArray padded(const QString& text) {
    QByteArray b = os::toCp936(text).left(30);
    if (b.size() < 30) b.append(QByteArray(30 - b.size(), ' '));
    return b;
}
} // namespace

Waveform waveformOf(const QByteArray& code, int stripHeight) {
    Waveform w;
    w.highY = roundEven(0.1 * stripHeight);
    w.lowY = roundEven(0.8 * stripHeight);
    const int leadIn = roundEven(0.1 * stripHeight);
    w.points.push_back({0, w.lowY});
    w.points.push_back({leadIn, w.lowY});
    double x = 0;
    // At most 32768 pairs of up to 862 twips each are added, which makes 28246016, so x always
    // fits an int.
    const int pairs = static_cast<int>(std::min<qsizetype>(code.size(), kMaxDrawnCodeBytes) / 2);
    int cx = leadIn;
    for (int i = 0; i < pairs; ++i) {
        // The quint8 casts keep bytes from 0x80 up from counting as negative where char is signed.
        // Hex bytes 10 27 give 16 + 256 * 39 = 10000, or 131.58 twips, which moves x from 0 to
        // 132.
        const int d = static_cast<quint8>(code[2 * i]) + 256 * static_cast<quint8>(code[2 * i + 1]);
        x = roundEven(x + static_cast<double>(d) / kDurationPerTwip);
        const int y = (i % 2 == 0) ? w.highY : w.lowY;
        w.points.push_back({cx, y});
        cx = static_cast<int>(x);
        w.points.push_back({cx, y});
    }
    w.width = static_cast<int>(x);
    return w;
}

StripWidths fitStrips(int upperWidth, int lowerWidth, int viewportWidth) {
    StripWidths s{upperWidth, lowerWidth, 0};
    if (s.upper > s.lower)
        s.lower = s.upper;
    else if (s.upper < viewportWidth)
        s.upper = s.lower = viewportWidth;
    // One scroll step is 10 twips: an upper width of 20000 gives (20000 - 9735) / 10 = 1026.5,
    // rounded to the even 1026. A width below the viewport gives a negative number, which the
    // clamp turns into 0.
    const double max = std::nearbyint((s.upper - viewportWidth) / 10.0);
    s.scrollMax = static_cast<int>(std::clamp(max, 0.0, 32767.0));
    return s;
}

QString rawCodeText(const QByteArray& code) {
    QStringList parts;
    parts.reserve(code.size());
    for (char c : code)
        parts << QStringLiteral("%1").arg(static_cast<quint8>(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(','));
}

std::optional<QByteArray> parseRawCode(const QString& text) {
    QString rest = text.trimmed();
    QByteArray out;
    while (true) {
        const int comma = rest.indexOf(QLatin1Char(','));
        const QString token = comma < 0 ? rest : rest.left(comma);
        qint64 value = 0;
        for (QChar ch : token) {
            if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') ||
                ch == QLatin1Char('\r'))
                continue;
            const int digit = QStringLiteral("0123456789ABCDEF").indexOf(ch.toUpper());
            if (digit < 0) break;
            value = value * 16 + digit;
            // Tested after each digit, so a long token stops before value can overflow: 1FF runs
            // through 1, 31 and 511 and fails.
            if (value > 255) return std::nullopt;
        }
        out.append(static_cast<char>(value));
        if (comma < 0) break;
        rest = rest.mid(comma + 1);
        // A trailing comma adds no byte, but an empty token between commas, or an empty text, adds
        // a zero: 0A,,FF becomes 0A 00 FF, then 00 for the even count.
        if (rest.isEmpty()) break;
    }
    if (out.size() % 2) out.append('\0');
    return out;
}

QByteArray fittedCode(const QByteArray& code) {
    QByteArray b = code.left(kCodeLength);
    if (b.size() < kCodeLength) b.append(QByteArray(kCodeLength - b.size(), '\0'));
    return b;
}

LegacyIrCodeRecord legacyRecordOf(const QByteArray& record) {
    auto text = [](const QByteArray& b) {
        QString s = os::fromCp936(b);
        s.replace(QChar(0), QLatin1Char(' '));
        return s;
    };
    return {text(record.mid(0, 30)), text(record.mid(30, 30)), fittedCode(record.mid(60, kCodeLength))};
}

QByteArray legacyRecordBytes(const LegacyIrCodeRecord& record) {
    return padded(record.Machine) + padded(record.Function) + fittedCode(record.Code);
}

LegacyIrCodeFile readLegacyIrCodeFile(const QString& path) {
    LegacyIrCodeFile f;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return f;
    const QByteArray all = file.readAll();
    const qsizetype count = all.size() / kLegacyRecordLength;
    // A file shorter than one record counts as empty. With 700 bytes count is 2, but 2 * 316 =
    // 632, so the file is malformed and none of its records are returned.
    if (count == 0) {
        f.status = LegacyStatus::Empty;
    } else if (all.size() != count * kLegacyRecordLength) {
        f.status = LegacyStatus::Malformed;
    } else {
        f.status = LegacyStatus::Ok;
        for (qsizetype n = 0; n < count; ++n)
            f.records.push_back(legacyRecordOf(all.mid(n * kLegacyRecordLength, kLegacyRecordLength)));
    }
    return f;
}

} // namespace zq::ir
