// The status page's layout in twips: the designer's positions, shown rows closed up, shrunk to the page.
#include "StatusPageLayout.h"

#include <algorithm>
#include <cmath>

namespace zq::console {

namespace {

constexpr int kMargin = 150;     // left of the design, kept on the right and at the bottom
constexpr int kNumbersTop = 450; // the relay numbers above the rows, below a title strip of the picture
constexpr int kFirstRow = 780;   // top of the first row
constexpr int kCaptionWidth = 900;
constexpr int kTextHeight = 255;
constexpr int kFirstLamp = 1200;

struct Builder {
    StatusPageLayout out;
    QSize lamp;
    int pitchX, pitchY;

    void label(const QString& name, int index, const QString& text, QRect r, bool shown,
               bool besideLamp = true) {
        // Text and lamp share a middle line when the lamp is the taller.
        if (besideLamp && lamp.height() > r.height()) r.translate(0, (lamp.height() - r.height()) / 2);
        out.items.push_back({name, index, text, r, shown});
    }
    void lampAt(const QString& name, int index, QPoint at, bool shown) {
        out.items.push_back({name, index, QString(), QRect(at, lamp), shown});
    }
    int rowTop(int k) const { return kFirstRow + pitchY * k; }
};

} // namespace

const StatusPageItem* StatusPageLayout::find(const QString& name, int index) const {
    for (const StatusPageItem& item : items)
        if (item.name == name && item.index == index) return &item;
    return nullptr;
}

StatusPageLayout layoutStatusPage(int model, QSize pageTwips, QSize lampTwips) {
    const bool switches = model != 2 && model != 4;
    const bool second = model != 2; // video 2 and audio 2
    const bool vgaAndPower = model != 2 && model != 4;
    const bool oneOfEach = model == 2; // "视 频" / "音 频"

    Builder b;
    b.lamp = lampTwips.isValid() && !lampTwips.isEmpty() ? lampTwips : QSize(255, 255);
    b.pitchX = std::max(500, b.lamp.width() + 120);
    b.pitchY = std::max(390, b.lamp.height() + 120);

    // Left: a caption and six lamps per row; the relay numbers stand over the lamp columns.
    for (int n = 0; n < 6; ++n) {
        const int x = kFirstLamp + b.pitchX * n + b.lamp.width() / 2 - 150;
        b.label(QStringLiteral("labSwitch"), n, QString::number(n + 1), QRect(x, kNumbersTop, 300, 240),
                switches, false);
    }
    struct Row {
        const char* caption;
        const char* name;
        const char* lamps;
        bool shown;
    };
    const Row rows[] = {
        {"开  关", "lblSwitch", "imgSwitchStatus", switches},
        {oneOfEach ? "视 频" : "视频一", "lblVideo1", "imgVideo1Status", true},
        {"视频二", "lblVideo2", "imgVideo2Status", second},
        {oneOfEach ? "音 频" : "音频一", "lblAudio1", "imgAudio1Status", true},
        {"音频二", "lblAudio2", "imgAudio2Status", second},
    };
    int k = 0;
    for (const Row& r : rows) {
        const int top = b.rowTop(k);
        b.label(QString::fromUtf8(r.name), -1, QString::fromUtf8(r.caption),
                QRect(kMargin, top, kCaptionWidth, kTextHeight), r.shown);
        for (int n = 0; n < 6; ++n)
            b.lampAt(QString::fromUtf8(r.lamps), n, QPoint(kFirstLamp + b.pitchX * n, top), r.shown);
        if (r.shown) ++k;
    }

    // Right: power, the screen under its heading, the VGA sources.
    const int right = kFirstLamp + 6 * b.pitchX + 450;
    k = 0;
    for (int i = 0; i < 2; ++i) {
        const int top = b.rowTop(k);
        b.label(QStringLiteral("lblPower"), i, QStringLiteral("POWER %1").arg(i + 1),
                QRect(right, top, 1000, kTextHeight), vgaAndPower);
        b.lampAt(QStringLiteral("imgPower"), i, QPoint(right + 1050, top), vgaAndPower);
        if (vgaAndPower) ++k;
    }
    b.label(QStringLiteral("lblScreen"), -1, QStringLiteral("屏幕状态"),
            QRect(right, b.rowTop(k), 1200, kTextHeight), true);
    ++k;
    const int screenStep = std::max(700, 300 + b.lamp.width() + 145);
    const char* screen[] = {"升", "降", "停"};
    for (int i = 0; i < 3; ++i) {
        b.label(QStringLiteral("lblScreenStatus"), i, QString::fromUtf8(screen[i]),
                QRect(right + screenStep * i, b.rowTop(k), 300, kTextHeight), true);
        b.lampAt(QStringLiteral("imgScreen"), i, QPoint(right + 300 + screenStep * i, b.rowTop(k)), true);
    }
    ++k;
    constexpr int vgaWidth = 800;
    const int vgaStep = std::max(1150, vgaWidth + b.lamp.width() + 150);
    const char* vga[] = {"台式电脑", "手提电脑", "数字展台"};
    for (int i = 0; i < 3; ++i) {
        const int left = right - 450 + vgaStep * i;
        b.label(QStringLiteral("labVGA"), i, QString::fromUtf8(vga[i]),
                QRect(left, b.rowTop(k), vgaWidth, kTextHeight), vgaAndPower);
        b.lampAt(QStringLiteral("imgVGA"), i, QPoint(left + vgaWidth, b.rowTop(k)), vgaAndPower);
    }

    // Shrunk as a whole when the page is smaller than the design with its margins.
    int extentX = 0, extentY = 0;
    for (const StatusPageItem& item : b.out.items)
        if (item.shown) {
            extentX = std::max(extentX, item.twips.right() + 1);
            extentY = std::max(extentY, item.twips.bottom() + 1);
        }
    if (pageTwips.width() <= 0 || pageTwips.height() <= 0) return b.out;
    const double s = std::min({1.0, double(pageTwips.width()) / (extentX + kMargin),
                               double(pageTwips.height()) / (extentY + kMargin)});
    b.out.scale = s;
    for (StatusPageItem& item : b.out.items) {
        QRect& r = item.twips;
        if (s < 1)
            r = QRect(int(std::floor(r.x() * s)), int(std::floor(r.y() * s)),
                      std::max(1, int(std::floor(r.width() * s))),
                      std::max(1, int(std::floor(r.height() * s))));
        // Rounding never puts an item past the page's edge.
        r.moveRight(std::min(r.right(), pageTwips.width() - 1));
        r.moveBottom(std::min(r.bottom(), pageTwips.height() - 1));
        r.moveLeft(std::max(r.left(), 0));
        r.moveTop(std::max(r.top(), 0));
    }
    return b.out;
}

} // namespace zq::console
