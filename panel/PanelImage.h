// The panel memory image: a set's commands, RS-232 code slots and start-up stream as the wall panel stores
// them, with the RS-232 and infrared codes the image refers to.
#pragma once

#include "PanelState.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zq::panel {

constexpr int PanelImageSize = 32768;
constexpr int FirstAreaSize = 128;
constexpr int SecondAreaSize = 64;
constexpr int RsCodeSlotCount = 100;
constexpr int RsCodeSlotSize = 32;
constexpr int RsCodeMaxLength = 30;
// Infrared code numbers a command can name (its code number is one byte).
constexpr int MaxIrCodes = 256;
constexpr quint8 SecondAreaMark = 19;

// A row of rsRsSend (numbered from 1) or rsIrSend (numbered from 0); Code empty = no code.
struct SendCode {
    int ID = 0;
    QByteArray Code;
    bool operator==(const SendCode&) const = default;
};

struct PanelImage {
    QByteArray bytes;               // bytPanelImage, PanelImageSize bytes
    std::vector<SendCode> rsRsSend; // RS-232 codes of the slots
    std::vector<SendCode> rsIrSend; // infrared codes sent after the image
    int blockCount = 0;             // 128-byte blocks sent
};

// The outcome of a build: an image, or the message that refuses the set.
struct PanelImageBuild {
    std::optional<PanelImage> image;
    QString refusal;
};

// OR mask an RS-232 code's bytes get for its data bits (7: 0x80, 6: 0xC0, 5: 0xE0, 4: 0xF0, else 0).
quint8 dataBitMask(int databit);
// Bytes one command takes as a record in the image (kind byte and stored parameters).
int recordLength(int kind);

// Builds the image of `actions` (a copy of the set's rows; the set itself is never touched) for the panel
// model. Refused: commands of kind 3 or 4 without a code, and sets the panel cannot hold (an area over its
// size, a start-up stream past the bytes sent, more than 99 RS-232 or 256 infrared codes, a parameter
// outside 0-255, a key the panel does not have).
PanelImageBuild buildPanelImage(std::vector<PanelAction> actions, const std::vector<RsCodeRow>& rsCodes,
                                const std::vector<IrCodeRow>& irCodes, int panelType);

// Writes the 100 RS-232 code slots of `image` for the panel model from `codes` (slot s holds ID s).
void FillRsCodeSlots(QByteArray& image, const std::vector<SendCode>& codes, int panelType);

// Module state of the last build.
extern QByteArray bytPanelImage;
extern std::vector<SendCode> rsRsSend;
extern std::vector<SendCode> rsIrSend;

// Builds from rsPanelAction, rsRsCode, rsIrCode and intPanelType into the module state, under the hourglass,
// with the status texts through `status`. A refused set is told in a warning box; the result is then false
// and the module state is left as it was.
bool PreparePanelImage(const std::function<void(const QString&)>& status = {}, QWidget* parent = nullptr);

} // namespace zq::panel
