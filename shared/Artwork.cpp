// Procedural artwork, so the installation needs no bitmap files for its own windows.
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zq::artwork {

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
        p.drawEllipse(QPointF(box.left() + box.width() * (0.15 + i * 0.17), box.center().y()), 3, 3);
    }

    QFont title(QStringLiteral("WenQuanYi Micro Hei"));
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
    p.drawLine(QPointF(16, 16), QPointF(29, 16));
    p.drawLine(QPointF(25, 16), QPointF(25, 21));
    p.drawLine(QPointF(29, 16), QPointF(29, 21));
    return pm;
}

} // namespace zq::artwork
