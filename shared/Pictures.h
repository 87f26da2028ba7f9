// Pictures of buttons and templates: loaded by their content, stretched through a shared cache.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace zq {

// The picture of a stored path ("\" separators allowed), recognised by its content whatever the extension
// says (default pictures are bitmaps under .JPG names). A missing or unreadable file gives a null image.
// A small picture read before and unchanged since (size, modification time) gives the same shared image.
QImage loadPicture(const QString& storedPath);
// The same for picture bytes held in memory.
QImage loadPictureData(const QByteArray& data);

// `picture` stretched to `size`; `exact` keeps every pixel's colour (nearest neighbour), as mask drawing
// needs. Results are cached per picture and size, so buttons sharing a picture share one stretched copy.
QImage stretchedPicture(const QImage& picture, const QSize& size, bool exact);

// The size in twips the designer gives an object from its picture: (picture pixels + 4) x twips per pixel.
QSize pictureExtentTwips(const QImage& picture);

} // namespace zq
