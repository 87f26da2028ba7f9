// The link state machine: sender, 50 ms receive poll, answer scan, waits, time-outs and the tray state.
#include "ControllerLink.h"

#include "ControllerCommands.h"
#include "os/Cp936.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QMetaObject>

namespace zq::console {

namespace {
const QString kInvalidPortTag = QStringLiteral("无效端口");
const QString kFirst = QStringLiteral("First");
const QString kVersion = QStringLiteral("VERSION");
const QString kWp = QStringLiteral("WP");
} // namespace

QString trayBaseTip(TrayIcon icon) {
    switch (icon) {
    case TrayIcon::imgWorking: return QStringLiteral("ZQ 智能中央控制 正在通讯...");
    case TrayIcon::imgRun: return QStringLiteral("ZQ 智能中央控制联机正常...");
    case TrayIcon::imgTime: return QStringLiteral("ZQ 智能中央控制 正在进行延时...");
    case TrayIcon::imgNotFound: return QStringLiteral("ZQ 智能中央控制 没有找到控制主机...");
    case TrayIcon::imgStop: return QStringLiteral("ZQ 智能中央控制 端口打开失败...");
    }
    return {};
}

DelaySplit splitDelay(int delayMs, int periodMs) {
    if (delayMs <= 0 || periodMs <= 0) return {};
    DelaySplit s{delayMs % periodMs, delayMs / periodMs};
    if (s.firstInterval == 0) {
        s.firstInterval = periodMs;
        --s.periods;
    }
    return s;
}

ControllerLink::ControllerLink(LinkStatusSink& sink, LinkTimings timings, QObject* parent)
    : QObject(parent), sink_(sink), t_(timings) {
    MSComm1.setSettings(QStringLiteral("9600,n,8,1"));
    MSComm1.setInBufferSize(1024);
    for (QTimer* t : {&tmrLocal, &tmrOver, &tmr接收, &tmrDelay}) t->setTimerType(Qt::PreciseTimer);
    tmrReopen.setInterval(t_.reopenMs);
    tmrLocal.setInterval(t_.tmrLocalMs);
    tmr接收.setInterval(t_.receivePollMs);
    connect(&tmrLocal, &QTimer::timeout, this, &ControllerLink::tmrLocal_Timer);
    connect(&tmrOver, &QTimer::timeout, this, &ControllerLink::tmrOver_Timer);
    connect(&tmr接收, &QTimer::timeout, this, &ControllerLink::tmr接收_Timer);
    connect(&tmrDelay, &QTimer::timeout, this, &ControllerLink::tmrDelay_Timer);
    connect(&tmrReopen, &QTimer::timeout, this, &ControllerLink::tmrReopen_Timer);
    connect(&MSComm1, &comm::SerialPort::OnComm, this, &ControllerLink::MSComm1_OnComm);
    connect(&MSComm1, &comm::SerialPort::deviceLost, this, &ControllerLink::onDeviceLost);
}

void ControllerLink::setCommPort(int port) {
    if (MSComm1.PortOpen()) MSComm1.setPortOpen(false);
    MSComm1.setCommPort(port);
}

void ControllerLink::start() {
    MSComm1.setRThreshold(4);
    tmr接收.start(t_.receivePollMs);
}

QString ControllerLink::portText() const { return QString::number(MSComm1.CommPort()); }
QString ControllerLink::overTag() const { return ui::tag(&tmrOver); }
void ControllerLink::setOverTag(const QString& tag) { ui::setTag(&tmrOver, tag); }
bool ControllerLink::portMarkedInvalid() const { return ui::tag(&MSComm1) == kInvalidPortTag; }

void ControllerLink::setTray(TrayIcon icon, const QString& tip) {
    TrayState next{icon, tip};
    if (next == trayState) return;
    trayState = next;
    sink_.trayChanged(trayState);
}

void ControllerLink::setTrayIcon(TrayIcon icon) { setTray(icon, trayState.tip); }

void ControllerLink::baseState(TrayIcon icon) { setTray(icon, trayBaseTip(icon) + QStringLiteral(" Com") + portText()); }

void ControllerLink::releaseLine() {
    gLinkBusy = false;
    tmrLocal.start(t_.tmrLocalMs);
}

void ControllerLink::writeFrame(const QByteArray& bytes) {
    try {
        MSComm1.Output(bytes);
    } catch (const comm::CommError&) {
        // The armed time-out ends the exchange as if no answer came.
        MSComm1.setPortOpen(false);
    }
}

void ControllerLink::flushInput() {
    RxBuffer.clear();
    try {
        if (MSComm1.PortOpen()) MSComm1.setInBufferCount(0);
    } catch (const comm::CommError&) {
    }
}

LocalCommandRow* ControllerLink::findRow(quint64 id) {
    for (auto& r : localQueue)
        if (r.id == id) return &r;
    return nullptr;
}

void ControllerLink::deleteRow(quint64 id) {
    for (auto it = localQueue.begin(); it != localQueue.end(); ++it)
        if (it->id == id) {
            localQueue.erase(it);
            return;
        }
}

void ControllerLink::enqueue(LocalCommandRow row) {
    row.id = nextRowId_++;
    localQueue.push_back(std::move(row));
    if (!gLinkBusy) tmrLocal.start(t_.tmrLocalMs);
}

bool ControllerLink::OpenControllerPort() {
    if (MSComm1.PortOpen()) return true;
    const bool wasAway = portMarkedInvalid() || tmrReopen.isActive();
    if (wasAway) dropStaleRows();
    try {
        MSComm1.setPortOpen(true);
        ui::setTag(&MSComm1, QString());
        tmrReopen.stop();
        droppedWhileAway_ = 0;
        return true;
    } catch (const comm::CommError& e) {
        QString tip;
        if (e.number() == comm::comPortInvalid) {
            ui::setTag(&MSComm1, kInvalidPortTag);
            tip = QStringLiteral("ZQ 智能中央控制 通讯失败(无效端口 COM") + portText() + QStringLiteral(")...");
        } else {
            tip = QStringLiteral("ZQ 智能中央控制 通讯失败(COM") + portText() + e.description() +
                  QStringLiteral(")...");
        }
        portAway(tip);
        ui::MsgBox(QStringLiteral("联机不成功!\n\n") + tip, ui::vbExclamation);
    }
    return MSComm1.PortOpen();
}

void ControllerLink::portAway(const QString& tip) {
    awayTip_ = tip;
    setTray(TrayIcon::imgStop, withDropped(tip));
    if (!tmrReopen.isActive()) tmrReopen.start(t_.reopenMs);
}

QString ControllerLink::withDropped(const QString& tip) const {
    if (droppedWhileAway_ == 0) return tip;
    return tip + QStringLiteral(" 已取消 %1 个过时的命令").arg(droppedWhileAway_);
}

void ControllerLink::dropStaleRows() {
    const QDateTime now = QDateTime::currentDateTime();
    const auto stale = [&](const LocalCommandRow& r) {
        return r.IsSent == 0 && (!r.RecievedTime.isValid() || r.RecievedTime.msecsTo(now) > t_.linkTimeoutMs);
    };
    const int dropped = int(std::erase_if(localQueue, stale));
    if (dropped == 0) return;
    droppedWhileAway_ += dropped;
    if (gCurrentQueueRow && !findRow(*gCurrentQueueRow)) gCurrentQueueRow.reset();
}

void ControllerLink::tmrReopen_Timer() {
    if (MSComm1.PortOpen()) {
        tmrReopen.stop();
        return;
    }
    dropStaleRows();
    try {
        MSComm1.setPortOpen(true);
    } catch (const comm::CommError&) {
        portAway(awayTip_); // shows the count of rows given up so far
        return;
    }
    // The device is back: the link starts again by itself.
    ui::setTag(&MSComm1, QString());
    tmrReopen.stop();
    droppedWhileAway_ = 0;
    StartLink();
}

// The device went away while open (a USB adapter off the bus, the controller's line unplugged).
void ControllerLink::onDeviceLost(int, const QString&) {
    portAway(QStringLiteral("ZQ 智能中央控制 通讯失败(COM") + portText() + QStringLiteral(" 设备已断开)..."));
}

void ControllerLink::StartLink() {
    if (!OpenControllerPort()) return;
    // A frame still on the line is given up: its answer would be taken for the link's.
    tmrDelay.stop();
    tmrOver.stop();
    gDelayPeriods = 0;
    if (gCurrentQueueRow) {
        LocalCommandRow* row = findRow(*gCurrentQueueRow);
        if (row && row->IsSent) deleteRow(row->id);
    }
    gCurrentQueueRow.reset();
    CurrentHasCode = false;
    sendPending_ = false;
    gLinkBusy = true;
    startupHold_ = true;
    flushInput();
    writeFrame(frames.LinkRequest);
    tmrOver.setInterval(t_.linkTimeoutMs);
    setOverTag(kFirst);
    tmrOver.start();
}

void ControllerLink::ShowControllerStatus(const QByteArray& linkReply) {
    lamps_ = decodeControllerStatus(linkReply, lamps_);
    sink_.showControllerStatus(lamps_);
}

void ControllerLink::tmrLocal_Timer() {
    if (gVolumeWindowBusy) return;
    tmrLocal.stop();
    // The line is taken: whoever frees it arms the sender again.
    if (gLinkBusy && !sendPending_) return;
    sendPending_ = false;
    auto it = std::find_if(localQueue.begin(), localQueue.end(), [](const auto& r) { return r.IsSent == 0; });
    if (it == localQueue.end()) {
        if (!gCurrentQueueRow && !tmrOver.isActive() && !tmrDelay.isActive() && !startupHold_) gLinkBusy = false;
        return;
    }
    gLinkBusy = true;
    gCurrentQueueRow = it->id;
    CurrentHasCode = it->Cmd.size() > 6 && (quint8(it->Cmd[6]) == cmd::IrCode || quint8(it->Cmd[6]) == cmd::RsCode);

    if (!MSComm1.PortOpen()) {
        // The rows wait for the reopen, which gives up those that waited too long.
        auto waitForReopen = [this] {
            gCurrentQueueRow.reset();
            gLinkBusy = false;
            if (!tmrReopen.isActive()) tmrReopen.start(t_.reopenMs);
        };
        if (portMarkedInvalid()) {
            waitForReopen();
            return;
        }
        if (tmrReopen.isActive()) dropStaleRows();
        try {
            MSComm1.setPortOpen(true);
            tmrReopen.stop();
            droppedWhileAway_ = 0;
            sendPending_ = true;
            tmrLocal.start(t_.tmrLocalMs);
        } catch (const comm::CommError& e) {
            if (e.number() == comm::comPortInvalid) {
                ui::setTag(&MSComm1, kInvalidPortTag);
                portAway(QStringLiteral("ZQ 智能中央控制 通讯失败(无效端口 COM") + portText() +
                         QStringLiteral(")..."));
                waitForReopen();
            } else {
                dropStaleRows();
                setTray(TrayIcon::imgStop,
                        withDropped(QStringLiteral("ZQ 智能中央控制 通讯失败(COM") + portText() +
                                    e.description() + QStringLiteral(")...")));
                sendPending_ = true;
                tmrLocal.start(t_.openRetryMs);
            }
        }
        return;
    }

    it->SendTime = QDateTime::currentDateTime();
    it->IsSent = 1;
    QByteArray frame = it->Cmd;
    if (frame.size() > 7 && quint8(frame[6]) == cmd::Volume) {
        std::array<bool, 4> muted{};
        for (int line = 0; line < 4; ++line) muted[line] = sink_.isMuted(line);
        frame[7] = char(adjustVolumeCodeForMutes(quint8(frame[7]), muted));
    }
    setOverTag(QString());
    tmrOver.start(t_.frameTimeoutMs);
    baseState(TrayIcon::imgWorking);
    writeFrame(frame);
}

void ControllerLink::MSComm1_OnComm() { setTrayIcon(TrayIcon::imgWorking); }

void ControllerLink::tmr接收_Timer() {
    if (!MSComm1.PortOpen() || MSComm1.InBufferCount() <= 0) return;
    setTrayIcon(TrayIcon::imgRun);
    try {
        RxBuffer += MSComm1.Input();
    } catch (const comm::CommError&) {
        return;
    }
    if (RxBuffer.size() > kRxBufferLimit) RxBuffer.remove(0, RxBuffer.size() - kRxBufferLimit);
    if (RxBuffer.size() > 5) ParseControllerAnswers();
}

void ControllerLink::ParseControllerAnswers() {
    if (parsing_) return;
    parsing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{parsing_};

    if (overTag() == kVersion) {
        gControllerVersionText = os::fromCp936(RxBuffer.left(kVersionTextLimit * 2)).left(kVersionTextLimit);
        RxBuffer.clear();
        gLinkBusy = true;
        setOverTag(kWp);
        writeFrame(frames.VolumeQuery());
        tmrOver.start(t_.frameTimeoutMs);
        return;
    }

    while (RxBuffer.size() > 5) {
        ScanResult r = scanControllerAnswer(RxBuffer);
        if (r.consumed <= 0) break;
        // The answer's bytes are gone before anything it causes runs.
        RxBuffer.remove(0, r.consumed);
        switch (r.kind) {
        case AnswerKind::None: break;
        case AnswerKind::LinkReply:
            gLinked = true;
            setTray(TrayIcon::imgRun, QStringLiteral("COM") + portText() + QStringLiteral("联机成功！"));
            ShowControllerStatus(r.answer);
            CompleteCommand();
            if (overTag() == kFirst) {
                setOverTag(kVersion);
                tmrOver.setInterval(t_.frameTimeoutMs);
                writeFrame(frames.VersionRequest);
                tmrOver.start();
                return;
            }
            break;
        case AnswerKind::OkReply:
        case AnswerKind::ErrorReply: CompleteCommand(); break;
        case AnswerKind::ReadyReply:
            if (CurrentHasCode && gCurrentQueueRow) {
                LocalCommandRow* row = findRow(*gCurrentQueueRow);
                if (row && !row->CmdData.isEmpty()) {
                    // Once per frame: a repeated Ready does not send the code again.
                    CurrentHasCode = false;
                    writeFrame(row->CmdData);
                    tmrOver.start(t_.codeTimeoutMs);
                }
            }
            break;
        case AnswerKind::PcCommandRequest: {
            const int id = answer::pcCommandIdOf(r.answer);
            if (isPcCommand(id) && pcHandler_)
                QMetaObject::invokeMethod(
                    this, [this, id] { pcHandler_(id); }, Qt::QueuedConnection);
            break;
        }
        case AnswerKind::VolumeReport: {
            const bool endsStartup = overTag() == kWp;
            setOverTag(QString());
            std::array<int, 4> levels{};
            for (int i = 0; i < 4; ++i) levels[i] = quint8(r.answer[3 + i]);
            sink_.setVolumes(levels);
            sink_.setVolumeMenuEnabled(true);
            if (endsStartup) startupHold_ = false;
            CompleteCommand();
            break;
        }
        }
    }
}

void ControllerLink::CompleteCommand() {
    // Nothing on the line while a wait runs: a stray answer does not cut it short.
    if (tmrDelay.isActive()) return;
    tmrOver.stop();
    CurrentHasCode = false;
    LocalCommandRow* row = gCurrentQueueRow ? findRow(*gCurrentQueueRow) : nullptr;
    if (!row) {
        gCurrentQueueRow.reset();
        baseState(TrayIcon::imgRun);
        if (!startupHold_) releaseLine();
        return;
    }
    const quint64 id = row->id;
    DelaySplit wait = splitDelay(row->DelayTime, t_.delayPeriodMs);
    if (wait.firstInterval > 0) {
        gDelayPeriods = wait.periods;
        baseState(TrayIcon::imgTime);
        tmrDelay.start(wait.firstInterval);
    } else {
        baseState(TrayIcon::imgRun);
        releaseLine();
    }
    deleteRow(id);
    gCurrentQueueRow.reset();
}

void ControllerLink::tmrDelay_Timer() {
    if (gDelayPeriods > 0) {
        --gDelayPeriods;
        tmrDelay.start(t_.delayPeriodMs);
        return;
    }
    tmrDelay.stop();
    baseState(TrayIcon::imgRun);
    tmrOver.stop();
    releaseLine();
}

void ControllerLink::tmrOver_Timer() {
    tmrOver.stop();
    const QString tag = overTag();
    if (tag.isEmpty()) {
        CurrentHasCode = false;
        if (gCurrentQueueRow) deleteRow(*gCurrentQueueRow);
        gCurrentQueueRow.reset();
        setTray(TrayIcon::imgNotFound, QStringLiteral("ZQ 智能中央控制 通讯超时...Com") + portText());
        RxBuffer.clear();
        MSComm1.setPortOpen(false);
        releaseLine();
    } else if (tag == kVersion) {
        setOverTag(kWp);
        gLinkBusy = true;
        flushInput();
        MSComm1.setRThreshold(7);
        writeFrame(frames.VolumeQuery());
        tmrOver.start(t_.frameTimeoutMs);
    } else if (tag == kWp) {
        setOverTag(QString());
        sink_.setVolumeMenuEnabled(false);
        startupHold_ = false;
        releaseLine();
    } else {
        setOverTag(QString());
        flushInput();
        MSComm1.setRThreshold(0);
        MSComm1.setPortOpen(false);
        sink_.enableMainWindow();
        sink_.beep();
        baseState(TrayIcon::imgNotFound);
        startupHold_ = false;
        releaseLine();
    }
    // The volume window's exchange asks for the levels again.
    if (gVolumeWindowBusy && MSComm1.PortOpen() && !tmrOver.isActive()) {
        flushInput();
        MSComm1.setRThreshold(7);
        gLinkBusy = true;
        writeFrame(frames.VolumeQuery());
        tmrOver.start(t_.frameTimeoutMs);
    }
}

} // namespace zq::console
