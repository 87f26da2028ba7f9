// The dispatcher of button actions and the direct send of RS-232 codes from this computer's ports.
#include "ConsoleCommands.h"

#include "Globals.h"
#include "NetCommandPacket.h"
#include "db/Connection.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>

namespace zq::console {

// Routes each button action to one of three places: a PC function run at once, the local
// controller link's queue, or the network queue for another host. ExecuteCommand makes that choice
// from the command number and HostID, and requests from the controller enter through it too. Host
// rows come from a lookup that captures the connection by reference, so the connection must
// outlive it. RS-232 codes for this computer's own ports bypass the queues and are written
// directly.
HostLookup hostLookupFrom(db::Connection& cn) {
    return [&cn](int hostId) -> std::optional<HostRow> {
        try {
            db::Recordset rs = cn.query(QStringLiteral("SELECT HostIP, CommPort FROM Host WHERE HostID=?"), {hostId});
            if (rs.isEOF()) return std::nullopt;
            return HostRow{rs.text(QStringLiteral("HostIP")), rs.int32(QStringLiteral("CommPort"))};
        } catch (const db::DbError&) {
            return std::nullopt;
        }
    };
}

comm::SerialPort& DirectPorts::port(int number) {
    for (auto& p : ports_)
        if (p->CommPort() == number) return *p;
    ports_.push_back(std::make_unique<comm::SerialPort>());
    ports_.back()->setCommPort(number);
    // The reference stays valid when more ports are added, because the vector holds pointers and
    // growing it does not move the port objects.
    return *ports_.back();
}

ConsoleCommands::ConsoleCommands(ControllerLink& link, PcCommandExecutor& pc, VideoCapture& capture)
    : link_(link), pc_(pc), capture_(capture), hostLookup_(hostLookupFrom(cnMain)) {
    // Both callbacks capture this object, so it must stay at its address and must not be destroyed
    // while the link can still call the handler.
    link_.setPcCommandHandler([this](int id) { runControllerRequest(id); });
    network.sendSerialDirect = [this](int port, const RsCodeRow& row) { sendCodeDirect(port, row); };
}

void ConsoleCommands::runControllerRequest(int commandId) {
    // Controller commands are ignored here, so the controller cannot make the console queue frames
    // back to it.
    if (isPcCommand(commandId)) ExecuteCommand(commandId, 0, 0, 0, 0, 0);
}

void ConsoleCommands::ExecuteCommand(int CommandID, int Para1, int Para2, int Para3, int Para4, int HostID) {
    // Once exit has begun nothing more is run or queued, whether it comes from a button or from
    // the controller.
    if (gExitRequested) return;
    if (isPcCommand(CommandID)) {
        runPcCommand(CommandID, Para1, Para2, Para3, HostID);
        return;
    }
    // Para3 is not part of the frame. It is the wait that goes with it: DelayTime in the local
    // row, or waitMs in the network packet.
    std::optional<QueuedFrame> q =
        buildControllerCommand(CommandID, Para1, Para2, Para4, gControllerVersion, codes, link_.frames);
    // No frame could be built for this command and its parameters, so nothing is queued.
    if (!q) return;
    if (HostID != 0) {
        queueForHost(*q, Para3, HostID);
        return;
    }
    LocalCommandRow row;
    row.RecievedTime = QDateTime::currentDateTime();
    row.IsSent = 0;
    row.DelayTime = Para3;
    row.RThreshold = q->expectedLength;
    row.Cmd = q->frame;
    row.CmdData = q->codeBytes;
    link_.enqueue(std::move(row));
}

void ConsoleCommands::queueForHost(const QueuedFrame& q, int waitMs, int hostId) {
    // Without a network the action is dropped, not kept for later; an unknown host ends the same
    // way.
    if (!network.gNetworkAvailable) return;
    std::optional<HostRow> host = hostLookup_ ? hostLookup_(hostId) : std::nullopt;
    if (!host) return;
    NetworkCommandRow row;
    row.RecievedTime = QDateTime::currentDateTime();
    row.IsSent = 0;
    row.Cmd = buildNetCommandPacket(host->HostIP, host->CommPort, q.frame, waitMs, q.codeBytes);
    network.queue.push_back(std::move(row));
    // While a send is pending the timer is left alone and the new row just waits in the queue.
    if (!network.gNetSendPending && network.enableTmrNet) network.enableTmrNet();
}

void ConsoleCommands::runPcCommand(int id, int p1, int p2, int p3, int hostId) {
    switch (id) {
    case ckMinimizeMain: pc_.minimizeMain(); return;
    case ckExitConsole:
        // Set before the exit routine runs, so that commands arriving while it is at work are
        // already refused.
        gExitRequested = true;
        pc_.cmdExit_Click();
        return;
    case ckShutdownPC: pc_.ShutdownComputer(); return;
    case ckOpenCdTray: pc_.OpenCdTray(); return;
    case ckCloseCdTray: pc_.CloseCdTray(); return;
    case ckPcVolumeUp: pc_.StepVolumeUp(); return;
    case ckPcVolumeDown: pc_.StepVolumeDown(); return;
    case ckPcMute: pc_.ToggleMute(); return;
    case ckPcVolumeAdjust:
        if (!pc_.startVolumeMixer())
            ui::MsgBox(QStringLiteral("没有找到音量调节组件，不能调节音量！"), ui::vbExclamation);
        return;
    case ckMonitorFullScreen: pc_.mnuCapture_Click(); return;
    case ckSerialDirect:
        // Host 0 means a COM port of this computer: p1 is the port and p2 the code. For another
        // host the code is packed and queued, with p3 as the wait.
        if (hostId == 0) {
            SendRsCodeDirect(p1, p2);
        } else if (auto q = buildRemoteSerialCommand(p1, p2, codes)) {
            queueForHost(*q, p3, hostId);
        }
        return;
    default: break;
    }
    // -100 to -103: the video window's capture control, while its menu item is enabled.
    if (!pc_.captureMenuEnabled()) return;
    // Card types other than 1, -1 and 2 have no video window to control.
    if (gCaptureCardType != 1 && gCaptureCardType != -1 && gCaptureCardType != 2) return;
    switch (id) {
    case ckMonitorStandard: capture_.standard(p1); break;
    case ckMonitorInput: capture_.input(p1); break;
    case ckMonitorOperation: capture_.operation(p1); break;
    case ckMonitorSettings: capture_.settings(p1); break;
    default: break;
    }
}

void ConsoleCommands::SendRsCodeDirect(int Port, int CodeID) {
    const RsCodeRow* row = codes.rs(CodeID);
    if (!row || row->Code.isEmpty()) return;
    sendCodeDirect(Port, *row);
}

void ConsoleCommands::sendCodeDirect(int Port, const RsCodeRow& row) {
    if (row.Code.isEmpty()) return;
    comm::SerialPort& port = comDirect.port(Port);
    try {
        // The port object is reused between codes and may still be open with another code's
        // settings, so it is closed before the new ones are set.
        if (port.PortOpen()) port.setPortOpen(false);
        port.setSettings(directSettingsText(row));
        port.setPortOpen(true);
        port.Output(row.Code);
        QCoreApplication::processEvents();
        // Closing waits until the code has gone out.
        port.setPortOpen(false);
    } catch (const comm::CommError&) {
        // Closed before the message box, which blocks until answered, so the port is not held open
        // meanwhile.
        port.setPortOpen(false);
        ui::MsgBox(QStringLiteral("通讯出现错误，请检查你的计算机配置及模板设置！"), ui::vbExclamation);
    }
}

} // namespace zq::console
