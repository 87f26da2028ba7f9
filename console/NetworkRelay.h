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
#include <optional>
#include <set>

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

// A connection request is taken only from this computer itself.
bool acceptsPeer(const QHostAddress& peer, const QHostAddress& own);

class NetworkRelay : public QObject {
    Q_OBJECT
public:
    NetworkRelay(NetworkSide& network, ControllerLink& link, QObject* parent = nullptr);
    ~NetworkRelay() override;

    int gRelayPort = kRelayPort; // the console listens on gRelayPort + 1
    int relayProbeMs = 500;      // how long FindRelayServer waits for the relay to answer
    int listenRetryMs = 5000;    // a port that could not be listened on is tried again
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
    int droppedPackets() const { return dropped_ + reader_.dropped(); }

private:
    void adopt(QTcpSocket* socket);
    void listen();
    void armIfWaiting();
    void trimSentRows();

    NetworkSide& network_;
    ControllerLink& link_;
    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QTimer listenRetry_;
    NetPacketReader reader_;
    int dropped_ = 0;
    std::set<quint64> networkRows_; // local queue rows that came from the network
};

} // namespace zq::console
