// NetworkRelay: packets for controllers on other computers to the relay program, and packets from it.
#pragma once

#include "ConsoleCommands.h"
#include "ControllerLink.h"
#include "NetCommandPacket.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zq::console {

inline constexpr int kRelayPort = 1440;
// Longest packet: the header and the longest infrared code.
inline constexpr int kMaxNetPacketLength = kNetPacketHeaderLength + kMaxIrCodeLength;
// Rows from the network that may wait in the local queue at once; more are dropped.
inline constexpr int kMaxQueuedFromNetwork = 64;
// Sent rows kept in the network queue after their send.
inline constexpr int kKeptSentRows = 32;

// Cuts a TCP byte stream into packets by their tag and length field; bytes that begin no packet are dropped.
class NetPacketReader {
public:
    void append(const QByteArray& bytes);
    // The next whole packet; nothing until one is complete.
    std::optional<QByteArray> next();
    int dropped() const { return dropped_; } // runs of bytes thrown away
    int buffered() const { return int(buf_.size()); }

private:
    QByteArray buf_;
    int dropped_ = 0;
};

// The queue row of a received packet, only for a frame this console's controller is given from the network:
// a "ZQ2K1" frame of a switch, code, delayed-off or digital-volume command, with code bytes only where the
// command carries them and as many as its length byte says.
std::optional<LocalCommandRow> acceptNetworkPacket(const QByteArray& packet);

// An RS-232 code for a COM port of this computer: a "ZQ2KC" packet (data bits, COM port 1-8, the baud,
// parity and flow-control codes, the code's length) with as many code bytes as it announces.
struct RemoteSerialCode {
    int port = 0;
    RsCodeRow code; // ID 0
};
std::optional<RemoteSerialCode> acceptRemoteSerialPacket(const QByteArray& packet);

// A connection request is taken only from this computer itself.
bool acceptsPeer(const QHostAddress& peer, const QHostAddress& own);

// Connections taken from the listener at once; beyond it the one silent for longest gives way.
inline constexpr int kMaxNetPeers = 8;
// Dropped packets reported one by one on standard error; after that every thousandth.
inline constexpr int kDropReportsInFull = 20;

class NetworkRelay : public QObject {
    Q_OBJECT
public:
    NetworkRelay(NetworkSide& network, ControllerLink& link, QObject* parent = nullptr);
    ~NetworkRelay() override;

    int gRelayPort = kRelayPort; // the console listens on gRelayPort + 1
    int relayProbeMs = 500;      // how long FindRelayServer waits for the relay to answer
    int listenRetryMs = 5000;    // a port that could not be listened on is tried again
    int peerIdleMs = 30000; // a connection taken from the listener that sends nothing this long is closed
    QTimer tmrNet;

    // The relay program answers on gRelayPort of this computer; the connection is kept when it does.
    bool FindRelayServer();
    // The main window's load: connected to the relay, or listening with sending held back.
    void setUp();
    void tmrNet_Timer();

    // Socket events.
    void wsk_Close();
    void wsk_Connect();
    void wsk_ConnectionRequest();
    void wsk_DataArrival();
    void wsk_SendComplete();

    bool isConnected() const;
    bool isListening() const { return server_.isListening(); }
    quint16 listenPort() const { return quint16(gRelayPort + 1); }
    int peerCount() const { return int(peers_.size()); }
    int droppedPackets() const;

private:
    struct Peer;
    Peer* adopt(QTcpSocket* socket, bool outgoing);
    Peer* peerOf(const QTcpSocket* socket) const;
    void removePeer(QTcpSocket* socket);
    Peer* sendTarget() const;
    void readPeer(Peer& peer);
    void carryOut();
    void reportDrop(const QString& reason);
    void listen();
    void armIfWaiting();
    void trimSentRows();

    NetworkSide& network_;
    ControllerLink& link_;
    QTcpServer server_;
    QTimer listenRetry_;
    std::vector<std::unique_ptr<Peer>> peers_;
    QPointer<QTcpSocket> sending_; // the peer whose send is not yet reported complete
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> arrived_; // whole packets not yet carried out
    bool carrying_ = false;
    quint64 clock_ = 0; // orders arrivals and packets among the peers
    int dropped_ = 0;
    int readerDropped_ = 0; // of readers of peers gone
    int reports_ = 0;
    std::set<quint64> networkRows_; // local queue rows that came from the network
};

} // namespace zq::console
