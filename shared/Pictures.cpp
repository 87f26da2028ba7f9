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

// Cost in kilobytes; 16 MB of decoded pictures. Buttons of one template mostly share a few files.
QCache<QString, DecodedFile>& decodedCache() {
    static QCache<QString, DecodedFile> cache(16 * 1024);
    return cache;
}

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
    QImage picture = readImage(&file);
    if (picture.isNull()) {
        decodedCache().remove(key);
        return {};
    }
    decodedCache().insert(key, new DecodedFile{info.size(), info.lastModified(), picture},
                          qMax<qint64>(1, picture.sizeInBytes() / 1024));
    return picture;
}

QImage loadPictureData(const QByteArray& data) {
    if (data.isEmpty()) return {};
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
