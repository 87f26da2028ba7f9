// Frame codec, answer vocabulary and the two programs' InitControllerFrames.
#include "ControllerFrames.h"

#include <QtEndian>

namespace zq {

namespace {
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values) out.append(char(quint8(v)));
    return out;
}
} // namespace

ControllerFrame makeFrame(quint8 command, quint8 p1, quint8 p2) {
    return bytes({'Z', 'Q', '2', 'K', '1', 0x0A, command, p1, p2});
}

ControllerFrame makeRemoteComFrame(quint8 dataBits, quint8 comPort, quint8 config, quint8 codeLength) {
    return bytes({'Z', 'Q', '2', 'K', 'C', dataBits, comPort, config, codeLength});
}

bool isControllerFrame(const QByteArray& bytes) {
    return bytes.size() == kFrameLength && bytes.startsWith("ZQ2K1\n");
}

int networkFrameAnswerLength(quint8 command) {
    switch (command) {
    case 1: return 10;
    case 3:
    case 4: return 6;
    case 5:
    case 9:
    case 11: return 7;
    default: return 10;
    }
}

namespace answer {

QByteArray linkReply(const std::array<quint8, 5>& status) {
    return bytes({'L', 'i', 'n', 'k', 0x0A, status[0], status[1], status[2], status[3], status[4]});
}
QByteArray okReply() { return QByteArray("ZQ2KOK\n", 7); }
QByteArray readyReply() { return QByteArray("Ready\n", 6); }
QByteArray learnAbortReply() { return QByteArray("ERROR6\x13", 7); }
QByteArray errorReply() { return QByteArray("ERROR1\n", 7); }

QByteArray volumeReport(const std::array<quint8, 4>& levels) {
    return bytes({'W', 'P', 0x0A, levels[0], levels[1], levels[2], levels[3]});
}

QByteArray pcCommandRequest(qint32 commandId) {
    QByteArray out("RP", 2);
    char le[4];
    qToLittleEndian<qint32>(commandId, le);
    out.append(le, 4);
    return out;
}

qint32 pcCommandIdOf(const QByteArray& request) {
    if (request.size() < PcCommandRequestLength) return 0;
    return qFromLittleEndian<qint32>(request.constData() + 2);
}

} // namespace answer

namespace console {

ControllerFrame ConsoleFrames::VolumeQuery() const { return makeFrame(cmd::Volume, cmd::VolumeQueryCode, volumeSteps); }

ControllerFrame ConsoleFrames::DigitalVolume(quint8 code, quint8 steps) {
    volumeSteps = steps;
    return makeFrame(cmd::Volume, code, steps);
}

void InitControllerFrames(ConsoleFrames& frames, LocalCommandQueue& local, NetworkCommandQueue& network) {
    frames.LinkRequest = makeFrame(cmd::Link);
    frames.VersionRequest = makeFrame(cmd::Version);
    frames.volumeSteps = 0xFF;
    local.clear();
    network.clear();
}

} // namespace console

namespace maker {

namespace {
MakerFrames buildMakerFrames() {
    MakerFrames f;
    f.LinkRequest = makeFrame(cmd::Link);
    f.LearnRequest = makeFrame(cmd::Learn);
    f.SendCodeRequest = makeFrame(cmd::IrCode);
    f.ReadCodeRequest = makeFrame(cmd::ReadCode);
    f.LinkReply = answer::linkReply({0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    f.OkReply = answer::okReply();
    f.LearnAbortReply = answer::learnAbortReply();
    f.ReadyReply = answer::readyReply();
    return f;
}
} // namespace

MakerFrames& makerFrames() {
    static MakerFrames frames = buildMakerFrames();
    return frames;
}

void InitControllerFrames() { makerFrames() = buildMakerFrames(); }

ControllerFrame sendCodeRequest(quint8 channels) { return makeFrame(cmd::IrCode, channels); }

bool isLinkReply(const QByteArray& bytes) {
    return bytes.size() >= 5 && bytes.startsWith(QByteArray("Link\n", 5));
}
bool isOkReply(const QByteArray& bytes) { return bytes == answer::okReply(); }
bool isLearnAbortReply(const QByteArray& bytes) { return bytes == answer::learnAbortReply(); }
bool isReadyReply(const QByteArray& bytes) { return bytes == answer::readyReply(); }

QByteArray learnedCodeOf(const QByteArray& bytes) {
    if (bytes.size() != answer::ReadyReplyLength + answer::LearnedCodeLength ||
        !bytes.startsWith(answer::readyReply()))
        return {};
    return bytes.mid(answer::ReadyReplyLength);
}

} // namespace maker

} // namespace zq
