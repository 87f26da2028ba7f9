/*
 * Builds and compares the eight-byte frames of the panel protocol and translates between LED
 * numbers and key codes. InitFrames must run before Frames or KeyMap is used, since until then
 * they hold no usable content; setFrameDigits then writes the current number into a request, and
 * matchesNumbered checks an answer against its template. makeKeyMap joins the key tables into one
 * map with a row for each panel type, which keyToIndex and keyCodeOf read in opposite directions.
 */
#include "PanelFrames.h"

#include "PanelState.h"

namespace zq::panel {

PanelFrames Frames;
KeyMapT KeyMap{};

namespace {

QByteArray numberedBuffer(const char* letters) {
    QByteArray b(letters, 4);
    // Placeholders for the number; matchesNumbered does not compare them.
    b.append(3, char(0xFF));
    b.append('\n');
    return b;
}

QByteArray endBuffer(const char* letters) { return QByteArray(letters, 7) + '\n'; }

constexpr std::array<quint8, 51> kModel1 = {
    47, 45, 43, 41, 8,  46, 44, 42, 40, 16, //
    50, 49, 48, 32, 24, 1,  2,  3,  4,  0,  //
    9,  17, 25, 33, 10, 11, 12, 18, 19, 20, //
    26, 27, 28, 34, 35, 36, 5,  6,  7,  13, //
    14, 15, 21, 22, 23, 29, 30, 31, 37, 38, //
    39};

constexpr std::array<quint8, 32> kModel2 = {
    50, 51, 52, 53, 49, 48, 40, 32, 24, 41, //
    42, 43, 33, 34, 35, 25, 26, 27, 54, 55, //
    44, 36, 28, 45, 46, 47, 37, 38, 39, 29, //
    30, 31};

} // namespace

KeyMapT makeKeyMap() {
    KeyMapT m{};
    for (size_t i = 0; i < kModel1.size(); ++i) m[1][i] = kModel1[i];
    for (size_t i = 0; i < kModel2.size(); ++i) m[2][i] = kModel2[i];
    // Type 0 uses the same keys as type 2, and entries past the end of a table stay 0.
    for (size_t i = 0; i < kModel2.size(); ++i) m[0][i] = m[2][i];
    return m;
}

void InitFrames() {
    Frames.CMDW = numberedBuffer("CMDW");
    Frames.PMDW = numberedBuffer("PMDW");
    Frames.PMDWEND = endBuffer("PMDWEND");
    Frames.CIRW = numberedBuffer("CIRW");
    Frames.PIRW = numberedBuffer("PIRW");
    Frames.PIRWEND = endBuffer("PIRWEND");
    KeyMap = makeKeyMap();
}

QByteArray frameDigits(int n) {
    // Limited so that the result has three digits: 7 gives 007 and 1200 gives 999.
    n = std::clamp(n, 0, 999);
    return QByteArray::number(n).rightJustified(3, '0');
}

void setFrameDigits(QByteArray& frame, int n) {
    if (frame.size() != PanelFrameLength) return;
    frame.replace(4, 3, frameDigits(n));
}

bool matchesNumbered(const QByteArray& answer, const QByteArray& buffer, int n) {
    if (answer.size() != PanelFrameLength || buffer.size() != PanelFrameLength) return false;
    return answer.left(4) == buffer.left(4) && answer.mid(4, 3) == frameDigits(n) && answer[7] == buffer[7];
}

// A result of 0 means either the first key or no match, so the caller cannot tell them apart.
quint8 keyToIndex(int panelType, quint8 code) {
    if (panelType < 0 || panelType > 2) return 0;
    const int maxKey = std::min(panelTypeRow(panelType).MaxKey, 50);
    for (int i = 0; i <= maxKey; ++i)
        if (KeyMap[size_t(panelType)][size_t(i)] == code) return quint8(i);
    return 0;
}

quint8 KeyToIndex(quint8 code) { return keyToIndex(intPanelType, code); }

quint8 keyCodeOf(int panelType, int ledNumber) {
    if (ledNumber < 0 || ledNumber > 50) return 0;
    const int column = panelType == 0 ? 2 : panelType;
    if (column < 1 || column > 2) return 0;
    return KeyMap[size_t(column)][size_t(ledNumber)];
}

} // namespace zq::panel
