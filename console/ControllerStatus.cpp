// Status byte map: relays and VGA in byte 5, video 2 in 6, audio 1/2 in 7, video 1 in 8, power and screen in 9.
#include "ControllerStatus.h"

namespace zq::console {

namespace {
void oneOf(std::array<bool, 6>& lamps, int value) {
    for (int i = 0; i < 6; ++i) lamps[i] = i == value;
}
} // namespace

LampStates decodeControllerStatus(const QByteArray& linkReply, const LampStates& previous) {
    LampStates s = previous;
    if (linkReply.size() < 10) return s;
    auto at = [&](int i) { return quint8(linkReply[i]); };
    for (int k = 0; k < 6; ++k) s.imgSwitchStatus[k] = (at(5) >> k) & 1;
    int vga = at(5) >> 6;
    if (vga != 3)
        for (int k = 0; k < 3; ++k) s.imgVGA[k] = k == vga;
    oneOf(s.imgVideo2Status, at(6));
    oneOf(s.imgVideo1Status, at(8));
    oneOf(s.imgAudio1Status, at(7) & 0x0F);
    oneOf(s.imgAudio2Status, at(7) >> 4);
    s.imgPower[0] = at(9) & 1;
    s.imgPower[1] = (at(9) >> 1) & 1;
    int screen = (at(9) >> 2) & 3;
    s.imgScreen = {screen == 1, screen == 2, screen == 3};
    return s;
}

} // namespace zq::console
