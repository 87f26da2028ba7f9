// ExecuteCommand: a button action becomes a queued frame, a network packet, or a PC function run at once.
#pragma once

#include "ConsoleInterfaces.h"
#include "ControllerCommands.h"
#include "ControllerLink.h"
#include "comm/SerialPort.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zq::db {
class Connection;
}

namespace zq::console {

// What a network action needs of its Host row.
struct HostRow {
    QString HostIP;
    int CommPort = 0;
};
using HostLookup = std::function<std::optional<HostRow>(int hostId)>;
// Reads the Host row through `cn`; nothing when there is none or the read fails.
HostLookup hostLookupFrom(db::Connection& cn);

// The network side ExecuteCommand feeds; the relay owns the flags and tmrNet.
struct NetworkSide {
    bool gNetworkAvailable = false;
    bool gNetSendPending = false;
    NetworkCommandQueue queue;
    std::function<void()> enableTmrNet;
    // An RS-232 code for a COM port of this computer, sent with its own settings (the path of a local -11).
    std::function<void(int port, const RsCodeRow& code)> sendSerialDirect;
};

// comDirect: one port object per COM port number of this computer, added on first use.
class DirectPorts {
public:
    comm::SerialPort& port(int number);
    int count() const { return int(ports_.size()); }

private:
    std::vector<std::unique_ptr<comm::SerialPort>> ports_;
};

class ConsoleCommands {
public:
    ConsoleCommands(ControllerLink& link, PcCommandExecutor& pc, VideoCapture& capture);

    CodeRows codes; // rsIrCode, rsRsCode
    bool gExitRequested = false;
    int gCaptureCardType = 0;
    NetworkSide network;
    DirectPorts comDirect;

    void setHostLookup(HostLookup lookup) { hostLookup_ = std::move(lookup); }

    void ExecuteCommand(int CommandID, int Para1, int Para2, int Para3, int Para4, int HostID);
    // Sends an RS-232 code out of COM port `Port` of this computer.
    void SendRsCodeDirect(int Port, int CodeID);
    // The same for a code given with its settings (Baud, Parity, Databit, FlowControl and Code of `row`).
    void sendCodeDirect(int Port, const RsCodeRow& row);
    // A PcCommandRequest of the controller: PC commands only, all parameters 0.
    void runControllerRequest(int commandId);

private:
    void runPcCommand(int id, int p1, int p2, int p3, int hostId);
    void queueForHost(const QueuedFrame& q, int waitMs, int hostId);

    ControllerLink& link_;
    PcCommandExecutor& pc_;
    VideoCapture& capture_;
    HostLookup hostLookup_;
};

} // namespace zq::console
