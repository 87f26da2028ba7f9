// The status page's lamps as the five status bytes of a LinkReply set them.
#pragma once

#include <QByteArray>
#include <array>

namespace zq::console {

// true = bright (ledon), false = dim (ledoff).
struct LampStates {
    std::array<bool, 6> imgSwitchStatus{};
    std::array<bool, 3> imgVGA{};
    std::array<bool, 6> imgVideo2Status{};
    std::array<bool, 6> imgVideo1Status{};
    std::array<bool, 6> imgAudio1Status{};
    std::array<bool, 6> imgAudio2Status{};
    std::array<bool, 2> imgPower{};
    std::array<bool, 3> imgScreen{}; // up, down, stop
    bool operator==(const LampStates&) const = default;
};

// Lamps after a LinkReply (10 bytes, status in 5 to 9); VGA code 11 keeps the VGA lamps of `previous`.
LampStates decodeControllerStatus(const QByteArray& linkReply, const LampStates& previous);

} // namespace zq::console
