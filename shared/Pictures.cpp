// Picture loading by content, the decoded-picture cache and the stretched-picture cache.
#include "Pictures.h"

#include "Helpers.h"
#include "ui/Geometry.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace zq {
namespace {

quint32 le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 le16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

// Uncompressed 24-bit bitmaps with the 40-byte header (the default pictures and most stored ones), read
// straight into the drawing format; a null image for anything else, which the image reader then takes.
QImage plainBitmap(const QByteArray& bytes) {
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 54 || d[0] != 'B' || d[1] != 'M' || le32(d + 14) != 40) return {};
    const qint64 offset = le32(d + 10);
    const qint64 width = qint32(le32(d + 18));
    const qint64 signedHeight = qint32(le32(d + 22));
    const qint64 height = qAbs(signedHeight);
    if (le16(d + 26) != 1 || le16(d + 28) != 24 || le32(d + 30) != 0) return {};
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return {};
    const qint64 stride = (width * 3 + 3) & ~qint64(3);
    if (offset < 54 || offset + stride * height > size) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    for (qint64 y = 0; y < height; ++y) {
        // Rows run from the bottom up unless the height is negative.
        const uchar* src = d + offset + stride * (signedHeight > 0 ? height - 1 - y : y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
    }
    if (const qint32 dpm = qint32(le32(d + 38)); dpm > 0) image.setDotsPerMeterX(dpm);
    if (const qint32 dpm = qint32(le32(d + 42)); dpm > 0) image.setDotsPerMeterY(dpm);
    return image;
}

QImage readImage(QIODevice* device) {
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return {};
    // One drawing format for every picture keeps stretching and blitting on the fast paths.
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   : image.convertToFormat(QImage::Format_RGB32);
}

struct StretchKey {
    qint64 picture;
    int width;
    int height;
    bool exact;
    bool operator==(const StretchKey&) const = default;
};

size_t qHash(const StretchKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.picture, k.width, k.height, k.exact);
}

// Cost in kilobytes; 64 MB of stretched pictures.
QCache<StretchKey, QImage>& stretchCache() {
    static QCache<StretchKey, QImage> cache(64 * 1024);
    return cache;
}

// A decoded file, known by its path, size and modification time: a rewritten file is read again.
struct DecodedFile {
    qint64 size;
    QDateTime modified;
    QImage picture;
};

// Cost in kilobytes; 8 MB of decoded pictures. Buttons of one template mostly share a few files; a large
// picture (a window's background, stretched to its window anyway) is not kept.
QCache<QString, DecodedFile>& decodedCache() {
    static QCache<QString, DecodedFile> cache(8 * 1024);
    return cache;
}
constexpr qint64 kLargestKeptKilobytes = 256;

} // namespace

QImage loadPicture(const QString& storedPath) {
    if (storedPath.trimmed().isEmpty()) return {};
    const QString path = NativePath(storedPath);
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    const QString key = info.absoluteFilePath();
    if (DecodedFile* hit = decodedCache().object(key);
        hit && hit->size == info.size() && hit->modified == info.lastModified())
        return hit->picture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QImage picture = loadPictureData(file.readAll());
    if (picture.isNull()) {
        decodedCache().remove(key);
        return {};
    }
    const qint64 kilobytes = qMax<qint64>(1, picture.sizeInBytes() / 1024);
    if (kilobytes <= kLargestKeptKilobytes)
        decodedCache().insert(key, new DecodedFile{info.size(), info.lastModified(), picture}, kilobytes);
    else
        decodedCache().remove(key);
    return picture;
}

QImage loadPictureData(const QByteArray& data) {
    if (data.isEmpty()) return {};
    if (QImage bitmap = plainBitmap(data); !bitmap.isNull()) return bitmap;
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return readImage(&buffer);
}

QImage stretchedPicture(const QImage& picture, const QSize& size, bool exact) {
    if (picture.isNull() || size.isEmpty()) return {};
    const bool drawable =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
    if (picture.size() == size && drawable) return picture;
    StretchKey key{picture.cacheKey(), size.width(), size.height(), exact};
    if (QImage* hit = stretchCache().object(key)) return *hit;
    QImage scaled = picture.size() == size
                        ? picture
                        : picture.scaled(size, Qt::IgnoreAspectRatio,
                                         exact ? Qt::FastTransformation : Qt::SmoothTransformation);
    if (!drawable)
        scaled = scaled.convertToFormat(scaled.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                 : QImage::Format_RGB32);
    if (scaled.isNull()) return {};
    qint64 cost = qMax<qint64>(1, scaled.sizeInBytes() / 1024);
    stretchCache().insert(key, new QImage(scaled), cost);
    return scaled;
}

QSize pictureExtentTwips(const QImage& picture) {
    if (picture.isNull()) return {};
    int tpp = ui::twipsPerPixel();
    return QSize((picture.width() + 4) * tpp, (picture.height() + 4) * tpp);
}

} // namespace zq
