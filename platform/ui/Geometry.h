// Twips and pixels, and colours stored as 0x00BBGGRR values.
#pragma once

#include <QColor>
#include <QRect>

namespace zq::ui {

// Stored geometry uses 15 twips per pixel (96 dpi); a screen with another density may set its own factor.
constexpr int kStoredTwipsPerPixel = 15;
int twipsPerPixel();
void setTwipsPerPixel(int twips);

// Integer division, as the stored geometry is converted (the "\" operator of the Windows version).
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QRect twipsToPixels(const QRect& twips);

// Round half to even, the rounding of the Windows version's integer conversions.
long long roundBankers(double value);
// Integer division of the Windows version ("\"): both sides rounded half to even, the quotient
// truncated toward zero (34.5 \ 2 = 17, 35.5 \ 2 = 18, -7 \ 2 = -3); a divisor rounding to 0 gives 0.
long long intDivide(double dividend, double divisor);

// 0x00BBGGRR, or 0x800000nn for system colour nn.
QColor oleColor(quint32 value);
quint32 oleFromColor(const QColor& color);
bool isSystemColor(quint32 value);

// Common system colour values.
constexpr quint32 kSysButtonFace = 0x8000000F;
constexpr quint32 kSysButtonText = 0x80000012;
constexpr quint32 kSysWindow = 0x80000005;
constexpr quint32 kSysWindowText = 0x80000008;
constexpr quint32 kSysGrayText = 0x80000011;

} // namespace zq::ui
