// Pictures by content, stored paths, the stretch cache, and the integer halving of placements.
#include "ControlShots.h"
#include "Pictures.h"
#include "TestSupport.h"
#include "ui/Geometry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

// Content and name are kept apart here: encoded() makes the bytes in a chosen format and write()
// stores them under whatever name a test gives, so an extension can contradict what the file
// holds.
class PicturesTest : public zqtest::TempFolderTest {
protected:
    // Makes the parent folders first, since QFile::open() creates a file but no folders. The file
    // is closed when f goes out of scope, so the bytes are on disk before the caller reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    static QByteArray encoded(const QImage& img, const char* format) {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, format);
        return bytes;
    }
    // Green at the middle (6,4) and magenta at the corner (0,0); the tests probe these two points
    // to tell a correct decode from one that merely has the right size.
    const QImage sample = ctltest::framedPicture({12, 8}, QColor(10, 200, 30), QColor(255, 0, 255), 2);
};

TEST_F(PicturesTest, FormatComesFromTheContentNotTheExtension) {
    struct Row {
        const char* name;
        const char* format;
    } rows[] = {
        {"Template/Default/Btn.JPG", "BMP"}, {"pic.bmp", "PNG"}, {"pic.gif", "JPG"}, {"noext", "BMP"}};
    for (const Row& r : rows) {
        QImage img = zq::loadPicture(write(r.name, encoded(sample, r.format)));
        ASSERT_FALSE(img.isNull()) << r.name;
        EXPECT_EQ(img.size(), QSize(12, 8)) << r.name;
        // JPEG is lossy, so exact colours are compared for the other formats alone.
        if (QByteArray(r.format) != "JPG") {
            EXPECT_EQ(img.pixelColor(6, 4), QColor(10, 200, 30)) << r.name;
            EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 255)) << r.name;
        }
    }
}

TEST_F(PicturesTest, StoredPathWithBackslashesIsRead) {
    write("Template/Default/Main.JPG", encoded(sample, "BMP"));
    QString stored = dir_.path() + QStringLiteral("\\Template\\Default\\Main.JPG");
    EXPECT_EQ(zq::loadPicture(stored).size(), QSize(12, 8));
}

TEST_F(PicturesTest, MissingOrUnreadableFilesGiveNoPicture) {
    QByteArray bmp = encoded(sample, "BMP");
    // A null picture is the one sign of failure, whatever the cause. The 30 bytes of cut.bmp end
    // inside the bitmap's 54 bytes of headers, so there is a signature but no complete description
    // of the picture.
    const QString cases[] = {
        QString(),
        QStringLiteral("   "),
        path("missing.jpg"),
        dir_.path(), // a folder
        write("garbage.jpg", QByteArray("this is no picture at all")),
        write("empty.bmp", QByteArray()),
        write("cut.bmp", bmp.left(30)),
    };
    for (const QString& c : cases)
        EXPECT_TRUE(zq::loadPicture(c).isNull()) << c.toStdString();
    EXPECT_TRUE(zq::loadPictureData(QByteArray("junk")).isNull());
    EXPECT_EQ(zq::loadPictureData(bmp).size(), QSize(12, 8));
}

TEST_F(PicturesTest, AFileReadAgainIsSharedUntilItChanges) {
    const QString file = write("Template/Default/Btn.JPG", encoded(sample, "BMP"));
    const QImage first = zq::loadPicture(file);
    ASSERT_FALSE(first.isNull());
    // Equal cache keys mean that both images share the same pixel data; comparing pixels would
    // also pass for a second decode.
    EXPECT_EQ(zq::loadPicture(file).cacheKey(), first.cacheKey()) << "twelve buttons, one decoded picture";

    // Rewritten with another picture of the same byte size: the later modification time tells.
    const QImage other = ctltest::framedPicture({12, 8}, QColor(200, 10, 10), QColor(0, 0, 255), 2);
    write("Template/Default/Btn.JPG", encoded(other, "BMP"));
    QFile f(file);
    // setFileTime() needs an open file, and ReadWrite opens it without truncating the bytes just
    // written. The five added seconds make the time differ even where the file system's clock is
    // coarse.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QFileInfo(file).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(zq::loadPicture(file).pixelColor(6, 4), QColor(200, 10, 10));

    // Cut short: no picture, and not the one read before.
    write("Template/Default/Btn.JPG", encoded(other, "BMP").left(30));
    EXPECT_TRUE(zq::loadPicture(file).isNull());
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(zq::loadPicture(file).isNull());
}

// A 24-bit bitmap as older programs wrote them: rows bottom-up (or top-down), each padded to 4 bytes.
QByteArray bitmapBytes(int width, int height, bool topDown, int bitsPerPixel = 24) {
    // Rounds the row up to a multiple of 4: width 3 needs 9 bytes and takes (9 + 3) & ~3 = 12,
    // while width 4 needs 12 and stays at 12.
    const int stride = (width * 3 + 3) & ~3;
    // 14 bytes of file header and 40 of info header come before the pixels. The zero fill also
    // serves the fields not set below, such as compression, and the padding at the row ends.
    QByteArray b(54 + stride * height, '\0');
    // Writes the low byte first, as bitmaps require, whatever the byte order of the machine.
    auto put32 = [&b](int at, qint32 v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, b.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A negative height is how a bitmap says that its first stored row is the top one.
    put32(22, topDown ? -height : height);
    b[26] = 1;
    b[28] = char(bitsPerPixel);
    put32(38, 3780);
    put32(42, 3780);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bottom-up with height 3, y = 0 goes to stored row 2 and y = 2 to row 0.
            const int row = topDown ? y : height - 1 - y;
            char* px = b.data() + 54 + row * stride + x * 3;
            // Blue follows x, green follows y and red both, so swapped channels, mirrored columns
            // or flipped rows change the result. Values above 255 wrap: x = 16 gives 647, stored
            // as 135.
            px[0] = char(x * 40 + 7); // blue
            px[1] = char(y * 50 + 3); // green
            px[2] = char(x * y + 100); // red
        }
    return b;
}

// The yardstick for the bitmap tests: Qt's own decoder, brought to RGB32 so that images can be
// compared directly. Undecodable bytes give a null image, which the conversion leaves null. The
// data is set before open() because QBuffer ignores setData() on an open buffer.
QImage readerDecoded(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

TEST(Bitmaps, TwentyFourBitPicturesReadAsTheImageReaderReadsThem) {
    // The widths cover all four paddings: 4 needs none, 1, 5 and 17 need one byte, 2 needs two and
    // 3 needs three.
    struct Row {
        int width, height;
        bool topDown;
    } rows[] = {{1, 1, false}, {3, 2, false}, {5, 4, true}, {4, 3, false}, {17, 16, false}, {2, 7, true}};
    for (const Row& r : rows) {
        const QByteArray bytes = bitmapBytes(r.width, r.height, r.topDown);
        const QImage ours = zq::loadPictureData(bytes);
        const QImage reference = readerDecoded(bytes);
        // Without this, two failed decodes would compare as equal null images.
        ASSERT_FALSE(reference.isNull()) << r.width << "x" << r.height;
        EXPECT_EQ(ours.size(), reference.size()) << r.width << "x" << r.height;
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        EXPECT_EQ(ours, reference) << r.width << "x" << r.height << (r.topDown ? " top-down" : "");
        EXPECT_EQ(ours.pixelColor(r.width - 1, 0), QColor(100, 3, ((r.width - 1) * 40 + 7) & 0xff))
            << "the top row comes first";
    }
}

TEST(Bitmaps, DamagedBitmapsFareAsWithTheImageReader) {
    const QByteArray whole = bitmapBytes(8, 8, false);
    const QByteArray cases[] = {
        whole.left(54 + 10),  // pixel rows cut short
        whole.left(53),       // header cut short
        [&] {                 // a width the data cannot hold
            QByteArray b = whole;
            // Byte 19 is the second byte of the width, so 8 becomes 8 + 127 * 256 = 32520 while
            // the pixel data stays that of 8 columns.
            b[19] = char(0x7f);
            return b;
        }(),
    };
    for (const QByteArray& c : cases) {
        // No fixed outcome is demanded for damaged data, just the same one as the image reader's:
        // a null picture, or one of the same size.
        EXPECT_EQ(zq::loadPictureData(c).isNull(), readerDecoded(c).isNull()) << c.size();
        EXPECT_EQ(zq::loadPictureData(c).size(), readerDecoded(c).size()) << c.size();
    }
    // Other depths go to the image reader.
    QImage indexed(6, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
    // Fills with palette index 1, so the colour (200,100,0) below comes out only if the palette is
    // applied.
    indexed.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(indexed.save(&buffer, "BMP"));
    const QImage read = zq::loadPictureData(bytes);
    EXPECT_EQ(read.size(), QSize(6, 3));
    EXPECT_EQ(read.pixelColor(5, 2), QColor(200, 100, 0));
}

TEST(Stretch, ExactStretchKeepsColoursAndIsShared) {
    QImage pic = ctltest::framedPicture({10, 10}, Qt::blue, QColor(255, 0, 255), 1);
    QImage a = zq::stretchedPicture(pic, {100, 40}, true);
    ASSERT_EQ(a.size(), QSize(100, 40));
    EXPECT_EQ(a.pixelColor(0, 0), QColor(255, 0, 255));
    EXPECT_EQ(a.pixelColor(50, 20), QColor(Qt::blue));
    // A smoothing scaler could mix magenta and blue at the frame; here the top row may hold the
    // two source colours and nothing between them.
    for (int x = 0; x < 100; ++x) {
        QRgb c = a.pixel(x, 0);
        EXPECT_TRUE(c == QColor(255, 0, 255).rgb() || c == QColor(Qt::blue).rgb())
            << "no blended pixel at " << x;
    }
    EXPECT_EQ(zq::stretchedPicture(pic, {100, 40}, true).cacheKey(), a.cacheKey()) << "second use is cached";
    EXPECT_TRUE(zq::stretchedPicture(QImage(), {10, 10}, false).isNull());
    EXPECT_TRUE(zq::stretchedPicture(pic, {0, 10}, false).isNull());
}

TEST(Stretch, AnyFormatBecomesDrawable) {
    QImage rgb888(8, 8, QImage::Format_RGB888);
    rgb888.fill(QColor(1, 2, 3));
    QImage indexed = rgb888.convertToFormat(QImage::Format_Indexed8);
    for (const QImage& in : {rgb888, indexed}) {
        // One size equals the source and one does not, so the conversion to RGB32 has to happen
        // even when there is nothing to stretch.
        for (QSize size : {QSize(8, 8), QSize(16, 4)}) {
            QImage out = zq::stretchedPicture(in, size, true);
            EXPECT_EQ(out.format(), QImage::Format_RGB32);
            EXPECT_EQ(out.size(), size);
            EXPECT_EQ(out.pixelColor(1, 1), QColor(1, 2, 3));
        }
    }
}

TEST(Stretch, ExtentOfAPictureInTwips) {
    // The extent adds 4 pixels to width and height before turning them into twips at 15 a pixel:
    // 60 x 20 becomes 64 x 24, that is 960 x 360.
    EXPECT_EQ(zq::pictureExtentTwips(QImage(60, 20, QImage::Format_RGB32)), QSize(64 * 15, 24 * 15));
    EXPECT_FALSE(zq::pictureExtentTwips(QImage()).isValid());
}

TEST(Geometry, IntegerDivisionRoundsHalfToEvenThenTruncates) {
    // Both operands are rounded first, then the quotient is cut toward zero. 34.5 rounds to 34 and
    // gives 17, 35.5 rounds to 36 and gives 18, and -7 / 2 gives -3. The divisor 2.5 becomes 2, so
    // 7 gives 3; 0.4 becomes 0, and a zero divisor yields 0.
    struct Row {
        double dividend, divisor;
        long long quotient;
    } rows[] = {{35, 2, 17},     {13, 2, 6},    {34.5, 2, 17}, {35.5, 2, 18}, {-7, 2, -3},
                {-7.5, 2, -4},   {-6.5, 2, -3}, {0.5, 2, 0},   {1.5, 2, 1},   {2000, 2, 1000},
                {-500, 2, -250}, {7, 2.5, 3},   {7, 0.4, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(zq::ui::intDivide(r.dividend, r.divisor), r.quotient) << r.dividend;
}

} // namespace
