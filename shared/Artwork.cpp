// Procedural artwork, so the installation needs no bitmap files for its own windows.
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zq::artwork {

// Paints the splash, the icons and the template pictures with QPainter at run time, from
// coordinates and colours held in the code. The splash and the program icon scale their shapes
// from the wanted size, while the login, template and tool pictures use fixed pixel grids.
// templatePicture() turns a name into a call of one of the drawing helpers, which share blank()
// for the canvas and bevel() for raised or sunken edges. No state is kept between calls, so each
// call draws its picture anew.
QPixmap splashPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(0x12, 0x3a, 0x7a));
    sky.setColorAt(0.62, QColor(0x3d, 0x7c, 0xc9));
    sky.setColorAt(1.0, QColor(0xe8, 0xf0, 0xfa));
    p.fillRect(pm.rect(), sky);

    // Stylised projection screen and controller box.
    const int w = size.width(), h = size.height();
    // Positions are fractions of the size, so the layout follows the window: at 500 x 300 the
    // screen starts at (280, 36) and measures 180 x 90. Pen widths, corner radii and the lamps'
    // radius stay in pixels.
    QRectF screen(w * 0.56, h * 0.12, w * 0.36, h * 0.30);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(screen, 4, 4);
    QRectF box(w * 0.62, h * 0.47, w * 0.24, h * 0.08);
    p.setBrush(QColor(30, 30, 40, 200));
    p.drawRoundedRect(box, 3, 3);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? QColor(0x4c, 0xe0, 0x6a) : QColor(0xff, 0xb0, 0x30));
        // The five centres run from 0.15 to 0.83 of the box's width in steps of 0.17; even ones
        // are amber, odd ones green.
        p.drawEllipse(QPointF(box.left() + box.width() * (0.15 + i * 0.17), box.center().y()), 3, 3);
    }

    QFont title(QStringLiteral("WenQuanYi Micro Hei"));
    // An eleventh of the height, but at least 12 pixels: a height of 300 gives 27, while 100 would
    // give 9 and is raised to 12.
    title.setPixelSize(qMax(12, h / 11));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(w * 0.06, h * 0.14, w * 0.5, h * 0.3), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("ZQ智能\n中央控制系统"));
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.drawLine(QPointF(w * 0.06, h * 0.62), QPointF(w * 0.94, h * 0.62));
    return pm;
}

QIcon appIcon() {
    QIcon icon;
    // Each size is drawn from its own proportions instead of scaling one bitmap, so edges are
    // smoothed for the size in which they appear.
    for (int s : {16, 32, 48, 64}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x12, 0x3a, 0x7a));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0.5, s * 0.2, s - 1.0, s * 0.6), s * 0.12, s * 0.12);
        p.setBrush(QColor(0x4c, 0xe0, 0x6a));
        p.drawEllipse(QPointF(s * 0.28, s * 0.5), s * 0.09, s * 0.09);
        p.setBrush(QColor(0xff, 0xb0, 0x30));
        p.drawEllipse(QPointF(s * 0.52, s * 0.5), s * 0.09, s * 0.09);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.68, s * 0.42, s * 0.2, s * 0.16));
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap loginPicture() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xb0, 0x80, 0x10), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 16), 6, 6);
    // The shaft starts at x = 16, the right edge of the ring (centre 10, radius 6); the two teeth
    // hang down from it.
    p.drawLine(QPointF(16, 16), QPointF(29, 16));
    p.drawLine(QPointF(25, 16), QPointF(25, 21));
    p.drawLine(QPointF(29, 16), QPointF(29, 21));
    return pm;
}

} // namespace zq::artwork

namespace zq::artwork {
namespace {

// RGB888 has no alpha channel, so whatever later drawing leaves uncovered shows `fill`, as the
// black around a lamp's disc does.
QImage blank(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(fill);
    return img;
}

// Light on the top and left looks raised; swapping the two colours makes the same rectangle look
// sunken. The dark lines come last and so own the top-right and bottom-left corners, which both
// pairs share.
void bevel(QPainter& p, const QRect& r, QColor light, QColor dark) {
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Works on its own by-value `img`, so the caller must use the returned picture. The text is three
// fifths of the plate's height, at least 9 pixels: a plate of 40 gives 24, one of 20 gives 12.
QImage titlePlate(QImage img, const QRect& plate, const QString& text) {
    QPainter p(&img);
    p.fillRect(plate, QColor(0x50, 0x58, 0x64));
    bevel(p, plate, QColor(0xd8, 0xdc, 0xe0), QColor(0x28, 0x2c, 0x30));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(qMax(9, plate.height() * 3 / 5));
    p.setFont(f);
    p.setPen(QColor(0xf0, 0xf0, 0xf0));
    p.drawText(plate, Qt::AlignCenter, text);
    return img;
}

QImage mainForm() {
    QImage img = blank(596, 553, QColor(0x9a, 0xa0, 0xa8));
    {
        // The braces end this painter before titlePlate() receives the picture and opens a painter
        // of its own.
        QPainter p(&img);
        bevel(p, img.rect().adjusted(0, 0, -1, -1), QColor(0xe4, 0xe8, 0xec), QColor(0x40, 0x44, 0x48));
        // Dark and light change places here, so the inner edge looks sunken and the band between
        // the two bevels reads as a raised frame.
        bevel(p, img.rect().adjusted(6, 6, -7, -7), QColor(0x50, 0x54, 0x58), QColor(0xd0, 0xd4, 0xd8));
        // Columns of the function buttons.
        p.fillRect(QRect(40, 80, 110, 220), Qt::black);
        // Mirrors the left column: 446 + 110 leaves 40 pixels to the right edge of 596, the same
        // margin as on the left.
        p.fillRect(QRect(446, 80, 110, 220), Qt::black);
        // Video window with its caption strip.
        p.fillRect(QRect(170, 80, 256, 196), QColor(0x20, 0x20, 0x28));
        p.setPen(QPen(QColor(0xc0, 0xc4, 0xc8), 2));
        p.drawRect(QRect(170, 80, 256, 196));
        p.fillRect(QRect(170, 284, 256, 18), QColor(0x30, 0x34, 0x3a));
        // Lower field for the control area.
        p.fillRect(QRect(30, 318, 536, 206), Qt::black);
    }
    // Centred by its numbers (150 + 296 + 150 = 596), so a new picture width needs a new plate
    // position.
    return titlePlate(img, QRect(150, 14, 296, 40), QStringLiteral("ZQ智能中央控制系统"));
}

QImage controlPanel() {
    QImage img = blank(521, 184, QColor(0x9a, 0xa0, 0xa8));
    {
        QPainter p(&img);
        bevel(p, img.rect().adjusted(0, 0, -1, -1), QColor(0xe4, 0xe8, 0xec), QColor(0x40, 0x44, 0x48));
        p.fillRect(QRect(10, 30, 501, 144), Qt::black);
    }
    return titlePlate(img, QRect(180, 5, 161, 20), QStringLiteral("控制区"));
}

QImage lamp(bool bright) {
    QImage img = blank(17, 16, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the disc's centre (8.5, 8), which puts the
    // highlight off-centre like light falling on a round lamp.
    QRadialGradient g(QPointF(7, 6.5), 8);
    g.setColorAt(0, bright ? QColor(0xff, 0xa0, 0xa0) : QColor(0x70, 0x18, 0x18));
    g.setColorAt(1, bright ? QColor(0xe0, 0x10, 0x10) : QColor(0x40, 0x08, 0x08));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1.5, 1, 14, 14));
    return img;
}

QImage buttonFace(bool down) {
    QImage img = blank(200, 67, down ? QColor(0x88, 0x8c, 0x90) : QColor(0xb8, 0xbc, 0xc0));
    QPainter p(&img);
    const QRect r = img.rect().adjusted(0, 0, -1, -1);
    if (down) {
        // Two nested bevels make a two-pixel edge; dark at the top left gives the pressed look,
        // light there the raised one.
        bevel(p, r, QColor(0x50, 0x54, 0x58), QColor(0xc8, 0xcc, 0xd0));
        bevel(p, r.adjusted(1, 1, -1, -1), QColor(0x68, 0x6c, 0x70), QColor(0xa0, 0xa4, 0xa8));
    } else {
        bevel(p, r, QColor(0xf0, 0xf2, 0xf4), QColor(0x50, 0x54, 0x58));
        bevel(p, r.adjusted(1, 1, -1, -1), QColor(0xd8, 0xdc, 0xe0), QColor(0x80, 0x84, 0x88));
    }
    return img;
}

// Both states carry the same green frame; only the background changes.
QImage smallFrame(bool over) {
    QImage img = blank(20, 25, over ? QColor(0xff, 0x00, 0xff) : Qt::black);
    QPainter p(&img);
    p.setPen(QPen(QColor(0xb0, 0xe0, 0x30), 2));
    p.drawRect(QRect(4, 6, 11, 12));
    return img;
}

} // namespace

// Must stay in step with templatePicture(): a name listed here without a branch there yields a
// null image. The twelve names share eight distinct pictures.
QStringList templatePictureNames() {
    return {QStringLiteral("MainForm"),   QStringLiteral("ControlPanel"), QStringLiteral("GrayPointer"),
            QStringLiteral("LightPointer"), QStringLiteral("GrayLed"),    QStringLiteral("LightLed"),
            QStringLiteral("NormalButton"), QStringLiteral("DownButton"), QStringLiteral("MinNormal"),
            QStringLiteral("MinOver"),    QStringLiteral("ExitNormal"),   QStringLiteral("ExitOver")};
}

QImage templatePicture(const QString& name) {
    // Names match exactly, including case, so "mainform" falls through to the null image at the
    // end.
    if (name == QLatin1String("MainForm")) return mainForm();
    if (name == QLatin1String("ControlPanel")) return controlPanel();
    if (name == QLatin1String("GrayPointer") || name == QLatin1String("GrayLed")) return lamp(false);
    if (name == QLatin1String("LightPointer") || name == QLatin1String("LightLed")) return lamp(true);
    if (name == QLatin1String("NormalButton")) return buttonFace(false);
    if (name == QLatin1String("DownButton")) return buttonFace(true);
    if (name == QLatin1String("MinNormal") || name == QLatin1String("ExitNormal")) return smallFrame(false);
    if (name == QLatin1String("MinOver") || name == QLatin1String("ExitOver")) return smallFrame(true);
    return {};
}

// An unknown name is no error: no branch draws, and the result is a fully transparent icon that is
// not null. The dark two-pixel pen set before the branches is the default outline.
QIcon toolIcon(const QString& name) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x30, 0x50), 2));
    if (name == QLatin1String("select")) {
        QPolygonF arrow({{9, 5}, {9, 25}, {14, 20}, {18, 28}, {21, 27}, {17, 19}, {24, 19}});
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
    } else if (name == QLatin1String("add")) {
        p.setBrush(QColor(0xb8, 0xbc, 0xc0));
        p.drawRect(QRectF(4, 9, 20, 14));
        // The pen changes only after the box is drawn, so the box keeps the dark outline and just
        // the plus sign is green.
        p.setPen(QPen(QColor(0x10, 0x90, 0x20), 3));
        p.drawLine(QPointF(24, 18), QPointF(24, 30));
        p.drawLine(QPointF(18, 24), QPointF(30, 24));
    } else if (name == QLatin1String("delete")) {
        p.setBrush(QColor(0xb8, 0xbc, 0xc0));
        p.drawRect(QRectF(4, 9, 20, 14));
        p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 3));
        p.drawLine(QPointF(18, 18), QPointF(29, 29));
        p.drawLine(QPointF(29, 18), QPointF(18, 29));
    } else if (name == QLatin1String("lock")) {
        p.setBrush(QColor(0xe0, 0xb0, 0x30));
        p.drawRoundedRect(QRectF(8, 15, 16, 13), 2, 2);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180
        // * 16 is the upper half turn: the shackle. Its ends lie at y = 14, just above the body's
        // top at 15.
        p.drawArc(QRectF(11, 6, 10, 16), 0, 180 * 16);
    } else if (name == QLatin1String("fullscreen")) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 7, 22, 18));
        // Two corner marks inside the frame, one at the top left and one at the bottom right.
        p.drawLine(QPointF(8, 10), QPointF(13, 10));
        p.drawLine(QPointF(8, 10), QPointF(8, 14));
        p.drawLine(QPointF(24, 22), QPointF(19, 22));
        p.drawLine(QPointF(24, 22), QPointF(24, 18));
    }
    return QIcon(pm);
}

} // namespace zq::artwork
