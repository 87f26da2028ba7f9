// Unit conversions shared by the designer and the console.
#include "Geometry.h"

#include <cmath>

namespace zq::ui {
namespace {
int gTwipsPerPixel = kStoredTwipsPerPixel;

// The classic Windows defaults of the system colours, index nn of 0x800000nn.
constexpr quint32 kSystemColors[] = {
    0xC8D0D4, // 0 scroll bar
    0xA56E3A, // 1 desktop
    0x6A240A, // 2 active caption
    0x808080, // 3 inactive caption
    0xC8D0D4, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xC8D0D4, // 10 active border
    0xC8D0D4, // 11 inactive border
    0x808080, // 12 application workspace
    0x6A240A, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xC8D0D4, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 gray text
    0x000000, // 18 button text
    0xC8D0D4, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x404040, // 21 3D dark shadow
    0xC8D0D4, // 22 3D light
    0x000000, // 23 tooltip text
    0xE1FFFF, // 24 tooltip background
};
} // namespace

int twipsPerPixel() { return gTwipsPerPixel; }
void setTwipsPerPixel(int twips) { gTwipsPerPixel = twips > 0 ? twips : kStoredTwipsPerPixel; }

int twipsToPixels(int twips) { return twips / gTwipsPerPixel; }
int pixelsToTwips(int pixels) { return pixels * gTwipsPerPixel; }
QRect twipsToPixels(const QRect& twips) {
    return QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

long long roundBankers(double value) { return static_cast<long long>(std::nearbyint(value)); }

long long intDivide(double dividend, double divisor) {
    long long d = roundBankers(divisor);
    return d == 0 ? 0 : roundBankers(dividend) / d;
}

bool isSystemColor(quint32 value) { return (value & 0xFF000000u) == 0x80000000u; }

QColor oleColor(quint32 value) {
    if (isSystemColor(value)) {
        quint32 index = value & 0xFFu;
        value = index < std::size(kSystemColors) ? kSystemColors[index] : 0;
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 oleFromColor(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace zq::ui
