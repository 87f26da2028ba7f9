// The eight-byte ASCII frames of the panel download and the key map (LED number to key code per panel model).
#pragma once

#include <QByteArray>
#include <array>

namespace zq::panel {

constexpr int PanelFrameLength = 8;

// A PanelFrame buffer: four letters, three digits and 0x0A (numbered) or seven letters and 0x0A (end).
struct PanelFrames {
    QByteArray CMDW, PMDW, PMDWEND, CIRW, PIRW, PIRWEND;
};
extern PanelFrames Frames;

// KeyMap(panel model 0..2, LED number 0..50): the key code the panel's LED command carries; 0 where unset.
using KeyMapT = std::array<std::array<quint8, 51>, 3>;
extern KeyMapT KeyMap;

// Fills the six frame buffers (numbered frames with 0xFF digits) and KeyMap. Once after the login.
void InitFrames();
KeyMapT makeKeyMap();

// Three decimal digits of n (0 to 999), zeros on the left: 7 gives "007".
QByteArray frameDigits(int n);
// Writes the digits of n into bytes 4-6 of a numbered frame buffer.
void setFrameDigits(QByteArray& frame, int n);
// True when `answer` is the numbered frame `buffer` (its letters and line feed) carrying the digits of n.
bool matchesNumbered(const QByteArray& answer, const QByteArray& buffer, int n);

// LED number whose key code on the panel model equals `code`; 0 when none does.
quint8 keyToIndex(int panelType, quint8 code);
// The same for the panel model in use (intPanelType).
quint8 KeyToIndex(quint8 code);
// Key code of an LED number on the panel model (model 0 reads the entries of model 2); 0 outside the map.
quint8 keyCodeOf(int panelType, int ledNumber);

} // namespace zq::panel
