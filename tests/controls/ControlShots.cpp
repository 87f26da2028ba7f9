// Made-up pictures, pixel counts and screenshot files of the control tests.
#include "ControlShots.h"

#include <QDir>
#include <QPainter>
#include <QWidget>

namespace ctltest {

// Makes the pictures that the button tests draw with, counts exact colours in the results and
// saves widget grabs as PNG files. Both picture makers fill the whole image with the border colour
// and then paint the inner rectangle over it, so a 50 by 20 picture with frame 2 has a 46 by 16
// fill at 2, 2.
QImage framedPicture(const QSize& size, const QColor& fill, const QColor& border, int frame) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(border);
    QPainter p(&img);
    p.fillRect(QRect(QPoint(frame, frame), size - QSize(2 * frame, 2 * frame)), fill);
    return img;
}

QImage gradientPicture(const QSize& size, const QColor& top, const QColor& bottom, const QColor& border,
                       int frame) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(border);
    QPainter p(&img);
    QRect inner(QPoint(frame, frame), size - QSize(2 * frame, 2 * frame));
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(inner, g);
    return img;
}

QFont captionFont(int pixelSize) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

int countColour(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    // Clipping keeps pixelColor inside the image; an area wholly outside gives an empty rectangle
    // and a count of 0.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) ++n;
    return n;
}

QString saveShot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(ZQ_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) return {};
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget.grab().save(file) ? file : QString();
}

} // namespace ctltest
