// Queue throughput on the simulated controller paced at 9600 baud: 200 relay commands and 20 infrared
// codes queued at once, each kind's time per command beside the figure the line and the 50 ms poll allow.
#include "ConsoleCommands.h"
#include "ControllerLink.h"
#include "Simulator.h"
#include "comm/SerialPort.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>

using namespace zq;
using namespace zq::console;

namespace {

constexpr int kBaud = 9600;
constexpr int kBitsPerByte = 10; // 8N1
constexpr int kRelays = 200;
constexpr int kIrCodes = 20;
constexpr int kIrCodeBytes = 256;

class QuietSink : public LinkStatusSink {
public:
    int volumeSteps = 0;
    void trayChanged(const TrayState&) override {}
    void showControllerStatus(const LampStates&) override {}
    void setVolumes(const std::array<int, 4>&) override {}
    void setVolumeMenuEnabled(bool) override { ++volumeSteps; }
    bool isMuted(int) const override { return false; }
    void beep() override {}
    void enableMainWindow() override {}
};

class NoPc : public PcCommandExecutor {
public:
    void minimizeMain() override {}
    void cmdExit_Click() override {}
    void ShutdownComputer() override {}
    void OpenCdTray() override {}
    void CloseCdTray() override {}
    void StepVolumeUp() override {}
    void StepVolumeDown() override {}
    void ToggleMute() override {}
    bool startVolumeMixer() override { return false; }
    void mnuCapture_Click() override {}
    bool captureMenuEnabled() const override { return false; }
};

bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return true;
}

// One exchange: bytes on the line both ways, then the wait for the next poll.
double exchangeMs(int bytesOut, int bytesBack, int pollMs) {
    const double lineMs = double(bytesOut + bytesBack) * kBitsPerByte * 1000.0 / kBaud;
    return std::ceil(lineMs / pollMs) * pollMs;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    ui::setMsgBoxHandler([](const ui::MsgBoxCall& c) {
        std::fprintf(stderr, "message: %s\n", qPrintable(c.prompt));
        return int(ui::vbOK);
    });

    sim::Simulator controller;
    controller.setPacing(true, kBaud);
    if (!controller.start()) {
        std::fprintf(stderr, "bench_queue: no pseudo-terminal\n");
        return 1;
    }
    comm::setDevicePathForPort(1, controller.devicePath());

    QuietSink sink;
    NoPc pc;
    NullVideoCapture capture;
    ControllerLink link(sink);
    ConsoleCommands commands(link, pc, capture);
    commands.setHostLookup([](int) { return std::nullopt; });
    QByteArray code(kIrCodeBytes, '\0');
    for (int i = 0; i < code.size(); ++i) code[i] = char((i * 31 + 7) & 0xFF);
    commands.codes.IrCode = {{1, code}};
    link.setCommPort(1);
    link.start();
    link.StartLink();
    if (!runUntil([&] { return sink.volumeSteps > 0 && !link.gLinkBusy; }, 10000)) {
        std::fprintf(stderr, "bench_queue: the start-up exchange did not end\n");
        return 1;
    }

    const int poll = link.timings().receivePollMs;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRelays; ++i) commands.ExecuteCommand(ckRelay, (i % 6) + (i % 2 ? 16 : 0), 0, 0, 0, 0);
    for (int i = 0; i < kIrCodes; ++i) commands.ExecuteCommand(ckIrSend, 1, 1, 0, 0, 0);
    if (link.localQueue.size() != size_t(kRelays + kIrCodes)) {
        std::fprintf(stderr, "bench_queue: %zu rows queued\n", link.localQueue.size());
        return 1;
    }
    qint64 relaysDoneMs = -1;
    const bool done = runUntil(
        [&] {
            if (relaysDoneMs < 0 && link.localQueue.size() <= size_t(kIrCodes)) relaysDoneMs = clock.elapsed();
            return link.localQueue.empty() && !link.gLinkBusy;
        },
        120000);
    const qint64 totalMs = clock.elapsed();
    if (!done) {
        std::fprintf(stderr, "bench_queue: %zu rows left after %lld ms\n", link.localQueue.size(),
                     static_cast<long long>(totalMs));
        return 1;
    }

    // Relay: 9-byte frame, 10-byte LinkReply. Infrared: frame and ReadyReply, then code and OkReply.
    const double relayModel = exchangeMs(9, 10, poll);
    const double irModel = exchangeMs(9, 6, poll) + exchangeMs(kIrCodeBytes, 7, poll);
    const double relayMs = double(relaysDoneMs) / kRelays;
    const double irMs = double(totalMs - relaysDoneMs) / kIrCodes;
    const double totalModel = relayModel * kRelays + irModel * kIrCodes;

    std::printf("queue throughput at %d baud, %d ms poll (%d relay commands, %d infrared codes of %d bytes)\n",
                kBaud, poll, kRelays, kIrCodes, kIrCodeBytes);
    std::printf("  %-16s %12s %12s %8s\n", "kind", "measured ms", "model ms", "ratio");
    std::printf("  %-16s %12.2f %12.2f %8.3f\n", "relay / command", relayMs, relayModel, relayMs / relayModel);
    std::printf("  %-16s %12.2f %12.2f %8.3f\n", "infrared / code", irMs, irModel, irMs / irModel);
    std::printf("  %-16s %12lld %12.0f %8.3f\n", "whole queue", static_cast<long long>(totalMs), totalModel,
                double(totalMs) / totalModel);
    std::printf("  frames on the wire: %zu (goal: ratio <= 1.05)\n", controller.frames().size());
    controller.stop();
    return 0;
}
