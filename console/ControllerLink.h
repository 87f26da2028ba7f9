// ControllerLink: the console's controller line, its local command queue, answers, waits and time-outs.
#pragma once

#include "AnswerScanner.h"
#include "ConsoleInterfaces.h"
#include "ControllerFrames.h"
#include "ControllerStatus.h"
#include "comm/SerialPort.h"

#include <QTimer>
#include <functional>
#include <optional>

namespace zq::console {

// Timer intervals and time-outs in ms; tests shorten them.
struct LinkTimings {
    int tmrLocalMs = 1;
    int receivePollMs = 50; // tmr接收
    int frameTimeoutMs = 1000;
    int linkTimeoutMs = 3000;
    int codeTimeoutMs = 3000; // after the code bytes of an infrared or RS-232 frame
    int openRetryMs = 1000;   // a port that fails to open for another reason than an invalid number
    int delayPeriodMs = 65535;
    int reopenMs = 3000; // a port that went away is tried again; the link starts when it opens
};

// A wait of `delayMs` as tmrDelay runs it: the first interval, then `periods` whole periods.
struct DelaySplit {
    int firstInterval = 0;
    int periods = 0;
};
DelaySplit splitDelay(int delayMs, int periodMs);

// Most bytes kept unconsumed; older ones give way.
inline constexpr int kRxBufferLimit = 4096;
// Longest version text kept, in characters.
inline constexpr int kVersionTextLimit = 64;

class ControllerLink : public QObject {
    Q_OBJECT
public:
    explicit ControllerLink(LinkStatusSink& sink, LinkTimings timings = {}, QObject* parent = nullptr);

    // The controller's port: 9600,n,8,1, 1024-byte receive buffer.
    comm::SerialPort MSComm1;
    QTimer tmrLocal;
    QTimer tmrOver; // its Tag names the awaited answer: "", "First", "VERSION", "WP"
    QTimer tmr接收;
    QTimer tmrDelay;
    // Runs while the port cannot be opened: drops rows older than the link time-out, opens the port again,
    // and starts the link when it opens.
    QTimer tmrReopen;

    // Link state.
    bool gLinkBusy = false;
    std::optional<quint64> gCurrentQueueRow;
    bool CurrentHasCode = false;
    QByteArray RxBuffer;
    int gDelayPeriods = 0;
    bool gLinked = false;
    QString gControllerVersionText;
    bool gVolumeWindowBusy = false; // owned by the volume window
    TrayState trayState;            // TrayState

    LocalCommandQueue localQueue;
    ConsoleFrames frames;

    // Runs for each PcCommandRequest of the controller, after the scan that found it.
    void setPcCommandHandler(std::function<void(int)> handler) { pcHandler_ = std::move(handler); }
    void setCommPort(int port);
    // The main window's load: receive threshold 4, the 50 ms poll running.
    void start();

    // A new row at the end of the queue; the sender is armed when the line is free.
    void enqueue(LocalCommandRow row);
    // Opens the port, drops waiting input, writes the LinkRequest and awaits the LinkReply (Tag "First").
    // The line stays held for queued rows until the volume step of the exchange ends.
    void StartLink();
    bool OpenControllerPort();
    void ShowControllerStatus(const QByteArray& linkReply);
    void ParseControllerAnswers();
    void CompleteCommand();

    void tmrLocal_Timer();
    void tmr接收_Timer();
    void tmrOver_Timer();
    void tmrDelay_Timer();
    void tmrReopen_Timer();
    void MSComm1_OnComm();
    // Rows waiting longer than the link time-out while the port could not be opened.
    int droppedWhileAway() const { return droppedWhileAway_; }

    // The port's Tag is "无效端口": the sender does not retry until a link start opens it.
    bool portMarkedInvalid() const;
    const LampStates& lamps() const { return lamps_; }
    const LinkTimings& timings() const { return t_; }

private:
    void setTray(TrayIcon icon, const QString& tip);
    void setTrayIcon(TrayIcon icon);
    void baseState(TrayIcon icon);
    void releaseLine();
    void writeFrame(const QByteArray& bytes);
    void flushInput();
    LocalCommandRow* findRow(quint64 id);
    void deleteRow(quint64 id);
    QString portText() const;
    QString overTag() const;
    void setOverTag(const QString& tag);
    // The port cannot be opened: the tray says why (and how many commands were given up), the reopen runs.
    void portAway(const QString& tip);
    // Unsent rows older than the link time-out go; a command is never carried out late.
    void dropStaleRows();
    QString withDropped(const QString& tip) const;
    void onDeviceLost(int number, const QString& description);

    LinkStatusSink& sink_;
    LinkTimings t_;
    std::function<void(int)> pcHandler_;
    LampStates lamps_;
    quint64 nextRowId_ = 1;
    bool startupHold_ = false; // the start-up exchange holds the line
    bool sendPending_ = false; // the sender's next tick may take the line it holds (port just opened, retry)
    bool parsing_ = false;
    QString awayTip_; // why the port cannot be opened, without the count of dropped rows
    int droppedWhileAway_ = 0;
};

} // namespace zq::console
