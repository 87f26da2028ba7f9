// Waveform geometry, raw code text and the older infrared code file.
#include "TestSupport.h"

#include "ircodes/IrWaveform.h"
#include "os/Cp936.h"

#include <QFile>

using namespace zq::ir;

namespace {

QByteArray durations(std::initializer_list<int> ds) {
    QByteArray b;
    for (int d : ds) {
        b.append(static_cast<char>(d & 0xFF));
        b.append(static_cast<char>(d >> 8));
    }
    return b;
}

TEST(IrWaveform, WidthAndLevelsFromDurations) {
    struct Case {
        QByteArray code;
        int width;
    } cases[] = {
        {durations({760, 760}), 20},  // 10 + 10 twips
        {durations({114, 0}), 2},     // 1.5 rounds to 2
        {durations({190, 0}), 2},     // 2.5 rounds to the even 2
        {durations({0, 0, 0, 0}), 0}, // all zero ends at x = 0
        {durations({65535}), 862},    // 862.3
        {QByteArray(256, '\0'), 0},
    };
    for (const Case& c : cases) {
        const Waveform w = waveformOf(c.code);
        EXPECT_EQ(w.width, c.width) << c.code.toHex().toStdString();
        EXPECT_EQ(w.highY, 66);
        EXPECT_EQ(w.lowY, 528);
        ASSERT_GE(w.points.size(), 2u);
        EXPECT_EQ(w.points[1], QPoint(66, 528)); // lead-in along the low level
    }
    // First duration high, second low.
    const Waveform w = waveformOf(durations({760, 760}));
    ASSERT_EQ(w.points.size(), 6u);
    EXPECT_EQ(w.points[3], QPoint(10, 66));
    EXPECT_EQ(w.points[5], QPoint(20, 528));
}

// A code from a file may be of several megabytes: its strip is drawn from its first part and stays in range.
TEST(IrWaveform, AHugeCodeIsDrawnFromItsFirstPart) {
    const QByteArray huge(8 * 1024 * 1024, char(0xFF));
    const Waveform w = waveformOf(huge);
    const Waveform first = waveformOf(huge.left(kMaxDrawnCodeBytes));
    EXPECT_GT(w.width, 0);
    EXPECT_EQ(w.width, first.width);
    EXPECT_EQ(w.points.size(), std::size_t(2 + kMaxDrawnCodeBytes));
    EXPECT_GT(fitStrips(w.width, 0).scrollMax, 0);
}

TEST(IrWaveform, StripWidthsAndScrollRange) {
    struct Case {
        int upper, lower;
        StripWidths want;
    } cases[] = {
        {0, 0, {9735, 9735, 0}},              // narrower than the viewport: both take its width
        {5000, 20000, {9735, 9735, 0}},       // upper narrower than viewport wins over a wide lower
        {20000, 9735, {20000, 20000, 1026}},  // 1026.5 halves to even
        {20000, 30000, {20000, 30000, 1026}}, // a wider lower strip leaves the range to the upper one
        {9735, 9735, {9735, 9735, 0}},
    };
    for (const Case& c : cases) {
        const StripWidths s = fitStrips(c.upper, c.lower);
        EXPECT_EQ(s.upper, c.want.upper) << c.upper << "/" << c.lower;
        EXPECT_EQ(s.lower, c.want.lower) << c.upper << "/" << c.lower;
        EXPECT_EQ(s.scrollMax, c.want.scrollMax) << c.upper << "/" << c.lower;
    }
}

TEST(IrRawCode, TextOfBytes) {
    EXPECT_EQ(rawCodeText(QByteArray("\x0A\xFF\x00", 3)), "0A,FF,00");
    EXPECT_EQ(rawCodeText(QByteArray()), "");
}

TEST(IrRawCode, ParsedText) {
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"", QByteArray(2, '\0')},
        {"0A,0B,0C", QByteArray("\x0A\x0B\x0C\x00", 4)},
        {"0A,0B,", QByteArray("\x0A\x0B", 2)},
        {",0A", QByteArray("\x00\x0A", 2)},
        {" ff , 1 0", QByteArray("\xFF\x10", 2)},
        {"1G,2", QByteArray("\x01\x02", 2)},
        {"zz,ab", QByteArray("\x00\xAB", 2)},
        {"100,01", std::nullopt},
        {"0A,FFF", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRawCode(c.text), c.bytes) << c.text.toStdString();
}

class LegacyFileTest : public zqtest::TempFolderTest {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
};

TEST_F(LegacyFileTest, RecordsAndRefusedLengths) {
    QByteArray three;
    for (int n = 1; n <= 3; ++n)
        three += legacyRecordBytes(
            {QStringLiteral("电视%1").arg(n), QStringLiteral("开机"), QByteArray(256, char(n))});
    ASSERT_EQ(three.size(), 3 * 316);
    struct Case {
        QByteArray bytes;
        LegacyStatus status;
        std::size_t count;
    } cases[] = {{three, LegacyStatus::Ok, 3},
                 {QByteArray(500, 'x'), LegacyStatus::Malformed, 0},
                 {QByteArray(100, 'x'), LegacyStatus::Empty, 0},
                 {QByteArray(), LegacyStatus::Empty, 0}};
    int i = 0;
    for (const Case& c : cases) {
        const LegacyIrCodeFile f = readLegacyIrCodeFile(write(QString("f%1.cod").arg(i++), c.bytes));
        EXPECT_EQ(f.status, c.status) << i;
        EXPECT_EQ(f.records.size(), c.count) << i;
    }
    const LegacyIrCodeFile f = readLegacyIrCodeFile(path("f0.cod"));
    ASSERT_EQ(f.records.size(), 3u);
    // Texts keep their blank padding to 30 bytes (two bytes per Chinese character).
    EXPECT_EQ(f.records[1].Machine, QStringLiteral("电视2") + QString(30 - 5, ' '));
    EXPECT_EQ(f.records[1].Function, QStringLiteral("开机") + QString(26, ' '));
    EXPECT_EQ(f.records[2].Code, QByteArray(256, char(3)));
    EXPECT_EQ(readLegacyIrCodeFile(path("missing.cod")).status, LegacyStatus::Unreadable);
}

} // namespace
