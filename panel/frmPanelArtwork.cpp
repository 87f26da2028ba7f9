// The panel pictures: faces, group frames, captions and key pictures.
#include "frmPanelArtwork.h"

#include "ui/Fonts.h"
#include "ui/Geometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zq::panel {

namespace {

PanelCaption caption(const char* text, const char* english, QRect twips, KeyGroup group) {
    return {QString::fromUtf8(text), QString::fromUtf8(english), twips, group, false};
}

PanelCaption brand(const char* text, QRect twips, bool large) {
    return {QString::fromUtf8(text), {}, twips, {}, large};
}

// Captions of one line get this room at most (twips).
constexpr int kOneLineHeight = 300;
constexpr int kGroupMargin = 45;

const QColor kFace(0x2a, 0x34, 0x48), kFaceLow(0x1c, 0x24, 0x33), kFrame(0x5a, 0x6e, 0x8c),
    kCaption(0xf2, 0xf2, 0xf2), kEnglish(0xb8, 0xc8, 0xe0), kBrand(0xe8, 0xc0, 0x40);

// The editor's font at the largest pixel size up to `most` whose ink of `text` fits `room`.
QFont fittedFont(const QString& text, QSize room, int most, bool bold = false) {
    QFont f(ui::substituteFontFamily(QStringLiteral("宋体")));
    f.setBold(bold);
    for (int px = std::max(6, most); px > 6; --px) {
        f.setPixelSize(px);
        const QRect ink = QFontMetrics(f).tightBoundingRect(text);
        if (ink.height() <= room.height() && ink.width() <= room.width()) return f;
    }
    f.setPixelSize(6);
    return f;
}

void drawCaption(QPainter& p, const PanelCaption& c) {
    const QRect r = ui::twipsToPixels(c.twips);
    if (c.large || c.english.isEmpty()) {
        p.setPen(c.large ? kBrand : kCaption);
        p.setFont(fittedFont(c.text, r.size(), r.height(), c.large));
        p.drawText(r, Qt::AlignCenter, c.text);
        return;
    }
    if (c.twips.height() < kOneLineHeight) {
        // Low room between two rows: Chinese and English side by side.
        const int gap = 4;
        QFont cn = fittedFont(c.text, r.size(), r.height());
        QFont en = cn;
        en.setPixelSize(std::max(6, cn.pixelSize() - 2));
        auto width = [&] {
            return QFontMetrics(cn).horizontalAdvance(c.text) + gap + QFontMetrics(en).horizontalAdvance(c.english);
        };
        while (width() > r.width() && en.pixelSize() > 6) {
            cn.setPixelSize(cn.pixelSize() - 1);
            en.setPixelSize(en.pixelSize() - 1);
        }
        int x = r.x() + (r.width() - width()) / 2;
        p.setFont(cn);
        p.setPen(kCaption);
        p.drawText(QRect(x, r.y(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter, c.text);
        x += QFontMetrics(cn).horizontalAdvance(c.text) + gap;
        p.setFont(en);
        p.setPen(kEnglish);
        p.drawText(QRect(x, r.y(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter, c.english);
        return;
    }
    const QRect top(r.x(), r.y(), r.width(), r.height() * 11 / 20);
    const QRect bottom(r.x(), top.bottom() + 1, r.width(), r.height() - top.height());
    p.setFont(fittedFont(c.text, top.size() - QSize(0, 2), top.height()));
    p.setPen(kCaption);
    p.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, c.text);
    p.setFont(fittedFont(c.english, bottom.size() - QSize(0, 2), bottom.height()));
    p.setPen(kEnglish);
    p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, c.english);
}

} // namespace

QRect panelPictureTwips() {
    return {0, 0, 7800, 4335};
}

std::vector<PanelCaption> panelCaptions(int panelType) {
    if (panelType == 1)
        return {
            brand("ZQ", {1300, 300, 1900, 1150}, true),
            caption("信号切换", "SOURCE SWITCH", {360, 1480, 2940, 430}, {false, 0, 9}),
            caption("环境控制", "STATUS CONTROL", {360, 3300, 2940, 420}, {false, 10, 14}),
            caption("投影电源", "PJ-POWER", {3480, 460, 2340, 440}, {false, 15, 18}),
            caption("设备控制", "DEV-CONTROL", {3480, 1395, 2340, 180}, {false, 19, 23}),
            caption("投影机控制", "PRO-CONTROL", {4125, 1650, 1680, 480}, {true, 0, 11}),
            caption("灯光控制", "LIGHTING", {6015, 460, 1740, 440}, {false, 84, 86}),
            caption("灯光控制", "LIGHTING", {6015, 1355, 1740, 140}, {false, 87, 89}),
            caption("音量控制", "VOLUME", {6015, 2200, 1740, 440}, {false, 90, 92}),
            caption("电动窗帘", "CURTAIN", {6015, 3095, 1740, 140}, {false, 93, 95}),
            caption("电动屏幕", "SCREEN", {6015, 3635, 1740, 140}, {false, 96, 98}),
        };
    if (panelType == 0)
        return {
            brand("ZQ36", {5100, 200, 2600, 880}, true),
            brand("维朗科技", {5100, 1090, 2600, 330}, false),
            caption("投影控制", "P_Control", {1260, 200, 3360, 460}, {false, 23, 26}),
            caption("设备选择控制", "DEV-CONTROL", {1935, 1380, 2040, 440}, {false, 27, 36}),
            caption("投影机控制", "PRO-CONTROL", {1935, 2020, 2040, 460}, {true, 9, 17}),
            caption("环 境 控 制", "STATUS-CONTROL", {5100, 1860, 2610, 470}, {false, 37, 39}),
            caption("电动屏幕", "SCREEN", {5100, 3030, 1740, 470}, {false, 40, 42}),
            caption("系统控制", "SYSTEM", {5100, 4180, 2610, 150}, {false, 43, 45}),
        };
    return {};
}

std::vector<KeyGroup> panelKeyGroups(int panelType) {
    switch (panelType) {
    case 1:
        return {{false, 0, 9}, {false, 10, 14}, {false, 15, 18}, {false, 19, 23}, {true, 0, 11},
                {false, 84, 89}, {false, 90, 98}};
    case 2:
        return {{false, 0, 3}, {false, 4, 13}, {true, 0, 8}, {false, 14, 22}};
    default:
        return {{false, 23, 26}, {false, 27, 36}, {true, 9, 17}, {false, 37, 45}};
    }
}

QRect groupTwips(int panelType, const KeyGroup& group) {
    QRect box;
    for (const PanelKey& k : panelKeys(panelType))
        if (group.holds(k)) box = box.united(k.twips);
    return box;
}

QRect groupFrameTwips(int panelType, const KeyGroup& group) {
    const QRect box = groupTwips(panelType, group);
    return box.isEmpty() ? box : box.adjusted(-kGroupMargin, -kGroupMargin, kGroupMargin, kGroupMargin);
}

QPixmap panelPicture(int panelType) {
    QPixmap pic(ui::twipsToPixels(panelPictureTwips()).size());
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient face(0, 0, 0, pic.height());
    face.setColorAt(0, kFace);
    face.setColorAt(1, kFaceLow);
    p.fillRect(pic.rect(), face);
    p.setPen(QPen(kFrame.darker(130), 2));
    p.drawRoundedRect(QRectF(pic.rect()).adjusted(1, 1, -1, -1), 8, 8);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    for (const KeyGroup& g : panelKeyGroups(panelType)) {
        const QRect frame = groupFrameTwips(panelType, g);
        if (!frame.isEmpty()) p.drawRoundedRect(QRectF(ui::twipsToPixels(frame)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    for (const PanelCaption& c : panelCaptions(panelType)) drawCaption(p, c);
    return pic;
}

QPixmap keyPicture(QSize size, bool small, bool over) {
    QPixmap pic(size);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = over ? QColor(0xff, 0xff, 0xff) : small ? QColor(0xc8, 0xcc, 0xd4) : QColor(0xe6, 0xe8, 0xec);
    const QColor low = over ? QColor(0xd0, 0xe4, 0xff) : small ? QColor(0x90, 0x96, 0xa2) : QColor(0xaa, 0xb0, 0xba);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, low);
    p.setBrush(g);
    p.setPen(QPen(QColor(0x10, 0x14, 0x1c), 1));
    p.drawRoundedRect(QRectF(pic.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    return pic;
}

QPixmap startKeyPicture(QSize size) {
    QPixmap pic(size);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x70, 0xd0, 0x70));
    g.setColorAt(1, QColor(0x2c, 0x8a, 0x3c));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x10, 0x30, 0x14), 1));
    p.drawRoundedRect(QRectF(pic.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    return pic;
}

} // namespace zq::panel
