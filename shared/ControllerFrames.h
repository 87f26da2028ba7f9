// The controller line's bytes: 9-byte frames built per call, the answers, the two programs' frame sets.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>

namespace zq {

// "ZQ2K1", 0x0A, command, first parameter, second parameter.
using ControllerFrame = QByteArray;
inline constexpr int kFrameLength = 9;

// Command bytes (frame byte 6).
namespace cmd {
inline constexpr quint8 Switch = 0x01; // relays, video, audio, power, screen, VGA
inline constexpr quint8 Learn = 0x02;
inline constexpr quint8 IrCode = 0x03;
inline constexpr quint8 RsCode = 0x04;
inline constexpr quint8 ReadCode = 0x06;
inline constexpr quint8 Link = 0x08;
inline constexpr quint8 DelayOff = 0x09;
inline constexpr quint8 Version = 0x0A;
inline constexpr quint8 Volume = 0x0B;
inline constexpr quint8 VolumeQueryCode = 0x0D; // byte 7 of a volume frame that asks for the levels
} // namespace cmd

ControllerFrame makeFrame(quint8 command, quint8 p1 = 0xFF, quint8 p2 = 0xFF);
// The frame for a COM port of another computer ("ZQ2KC"); it only travels inside a network packet.
ControllerFrame makeRemoteComFrame(quint8 dataBits, quint8 comPort, quint8 config, quint8 codeLength);
// True for 9 bytes that begin "ZQ2K1", 0x0A.
bool isControllerFrame(const QByteArray& bytes);
// Expected answer length of a frame that came from the network, by its command byte.
int networkFrameAnswerLength(quint8 command);

// The answers of the controller and of the infrared learner.
namespace answer {
inline constexpr int LinkReplyLength = 10;
inline constexpr int OkReplyLength = 7;
inline constexpr int ReadyReplyLength = 6;
inline constexpr int PcCommandRequestLength = 6;
inline constexpr int VolumeReportLength = 7;
inline constexpr int ErrorReplyLength = 7;
inline constexpr int LearnedCodeLength = 256;

// "Link", 0x0A and five status bytes.
QByteArray linkReply(const std::array<quint8, 5>& status);
QByteArray okReply();         // "ZQ2KOK", 0x0A
QByteArray readyReply();      // "Ready", 0x0A
QByteArray learnAbortReply(); // "ERROR6", 0x13
QByteArray errorReply();      // "ERROR1", 0x0A
// "W", "P", 0x0A and the levels of channel 1 left, 1 right, 2 left, 2 right.
QByteArray volumeReport(const std::array<quint8, 4>& levels);
// "R", "P" and the CommandID, 32 bits little-endian.
QByteArray pcCommandRequest(qint32 commandId);
// The CommandID of a PcCommandRequest's six bytes.
qint32 pcCommandIdOf(const QByteArray& request);
} // namespace answer

// The console's frame set and queues.
namespace console {

// One frame waiting for or on the controller line.
struct LocalCommandRow {
    quint64 id = 0; // position in the queue's life, for gCurrentQueueRow
    QString SrcIp;
    QByteArray Cmd;
    QByteArray CmdData;
    int RThreshold = 0;
    int IsSent = 0;
    QDateTime SendTime;
    QDateTime RecievedTime;
    int DelayTime = 0;
};
using LocalCommandQueue = std::deque<LocalCommandRow>;

// One packet for a controller on another computer.
struct NetworkCommandRow {
    QByteArray Cmd;
    int IsSent = 0;
    QDateTime SendTime;
    QDateTime RecievedTime;
};
using NetworkCommandQueue = std::deque<NetworkCommandRow>;

// The frames the console sends on its own. The digital-volume template keeps its last step count,
// which the volume query carries in byte 8.
struct ConsoleFrames {
    ControllerFrame LinkRequest = makeFrame(cmd::Link);
    ControllerFrame VersionRequest = makeFrame(cmd::Version);
    quint8 volumeSteps = 0xFF;

    ControllerFrame VolumeQuery() const;
    // A digital-volume frame; its step count stays for later volume queries.
    ControllerFrame DigitalVolume(quint8 code, quint8 steps);
};

// Fills the templates and empties both queues.
void InitControllerFrames(ConsoleFrames& frames, LocalCommandQueue& local, NetworkCommandQueue& network);

} // namespace console

// The designer's frame set for the infrared learner.
namespace maker {

struct MakerFrames {
    ControllerFrame LinkRequest;     // command 8
    ControllerFrame LearnRequest;    // command 2
    ControllerFrame SendCodeRequest; // command 3; the channel mask goes into byte 7 per request
    ControllerFrame ReadCodeRequest; // command 6
    QByteArray LinkReply;            // "Link", 0x0A, five 0xFF; the first five bytes are compared
    QByteArray OkReply;
    QByteArray LearnAbortReply;
    QByteArray ReadyReply;
};

// The designer's templates and patterns; InitControllerFrames sets every byte back.
MakerFrames& makerFrames();
void InitControllerFrames();

// The command-3 frame announcing a code on the given output channels.
ControllerFrame sendCodeRequest(quint8 channels);

// Answer matching as the infrared code editor compares.
bool isLinkReply(const QByteArray& bytes); // at least 5 bytes, the first five those of LinkReply
bool isOkReply(const QByteArray& bytes);
bool isLearnAbortReply(const QByteArray& bytes);
bool isReadyReply(const QByteArray& bytes);
// The 256 code bytes behind ReadyReply in the 262-byte answer to command 6; empty when it is no such answer.
QByteArray learnedCodeOf(const QByteArray& bytes);

} // namespace maker

} // namespace zq
