// The relay link: tmrNet's sender, the listening and connected socket, and the receive into the local queue.
#include "NetworkRelay.h"

#include <QtEndian>
#include <algorithm>

namespace zq::console {

namespace {

const QByteArray kTag("NETCMDS", 7);

bool isAcceptedCommand(quint8 command) {
    switch (command) {
    case cmd::Switch:
    case cmd::IrCode:
    case cmd::RsCode:
    case cmd::DelayOff:
    case cmd::Volume:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- packet reader ---

void NetPacketReader::append(const QByteArray& bytes) {
    buf_ += bytes;
}

std::optional<QByteArray> NetPacketReader::next() {
    for (;;) {
        qsizetype at = buf_.indexOf(kTag);
        if (at < 0) {
            // Keep what could be the start of a tag.
            qsizetype keep = std::min<qsizetype>(buf_.size(), kTag.size() - 1);
            while (keep > 0 && !kTag.startsWith(buf_.right(keep)))
                --keep;
            if (buf_.size() > keep) {
                ++dropped_;
                buf_ = buf_.right(keep);
            }
            return std::nullopt;
        }
        if (at > 0) {
            ++dropped_;
            buf_.remove(0, at);
        }
        if (buf_.size() < 9) return std::nullopt;
        const int total = 7 + qFromLittleEndian<quint16>(buf_.constData() + 7);
        if (total < kNetPacketHeaderLength || total > kMaxNetPacketLength) {
            ++dropped_;
            buf_.remove(0, 1); // look for the next tag
            continue;
        }
        if (buf_.size() < total) return std::nullopt;
        QByteArray packet = buf_.left(total);
        buf_.remove(0, total);
        return packet;
    }
}

// --- what the network may give the controller ---

std::optional<LocalCommandRow> acceptNetworkPacket(const QByteArray& packet) {
    if (packet.size() < kNetPacketHeaderLength || packet.size() > kMaxNetPacketLength) return std::nullopt;
    if (!packet.startsWith(kTag)) return std::nullopt;
    std::optional<LocalCommandRow> row = parseNetCommandPacket(packet);
    if (!row || !isControllerFrame(row->Cmd)) return std::nullopt;
    const quint8 command = quint8(row->Cmd[6]);
    const quint8 length = quint8(row->Cmd[8]);
    const int n = int(row->CmdData.size());
    if (!isAcceptedCommand(command)) return std::nullopt;
    if (command == cmd::IrCode) {
        if (n == 0 || n % 8 != 0 || n > kMaxIrCodeLength || n / 8 != length) return std::nullopt;
    } else if (command == cmd::RsCode) {
        if (n == 0 || n > kMaxRsCodeLength || n != length) return std::nullopt;
    } else if (n != 0) {
        return std::nullopt;
    }
    if (row->DelayTime < 0) row->DelayTime = 0;
    return row;
}

bool acceptsPeer(const QHostAddress& peer, const QHostAddress& own) {
    return !peer.isNull() && peer.isLoopback() && peer.isEqual(own, QHostAddress::ConvertV4MappedToIPv4);
}

// --- relay ---

NetworkRelay::NetworkRelay(NetworkSide& network, ControllerLink& link, QObject* parent)
    : QObject(parent), network_(network), link_(link) {
    tmrNet.setInterval(1);
    tmrNet.setSingleShot(false);
    connect(&tmrNet, &QTimer::timeout, this, &NetworkRelay::tmrNet_Timer);
    connect(&server_, &QTcpServer::newConnection, this, &NetworkRelay::wsk_ConnectionRequest);
    listenRetry_.setSingleShot(true);
    connect(&listenRetry_, &QTimer::timeout, this, [this] {
        if (!socket_) listen();
    });
}

NetworkRelay::~NetworkRelay() {
    network_.enableTmrNet = nullptr;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

bool NetworkRelay::isConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool NetworkRelay::FindRelayServer() {
    auto* s = new QTcpSocket(this);
    s->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(gRelayPort));
    if (!s->waitForConnected(relayProbeMs)) {
        s->abort();
        delete s;
        return false;
    }
    adopt(s);
    return true;
}

void NetworkRelay::setUp() {
    network_.gNetworkAvailable = true;
    network_.enableTmrNet = [this] { tmrNet.start(); };
    if (FindRelayServer()) {
        network_.gNetSendPending = false;
    } else {
        network_.gNetSendPending = true;
        listen();
    }
    tmrNet.start();
}

void NetworkRelay::listen() {
    network_.gNetSendPending = true;
    if (server_.isListening()) return;
    if (!server_.listen(QHostAddress(QHostAddress::LocalHost), listenPort()) && listenRetryMs > 0)
        listenRetry_.start(listenRetryMs);
}

void NetworkRelay::adopt(QTcpSocket* s) {
    s->setParent(this);
    socket_ = s;
    connect(s, &QTcpSocket::connected, this, &NetworkRelay::wsk_Connect);
    connect(s, &QTcpSocket::readyRead, this, &NetworkRelay::wsk_DataArrival);
    connect(s, &QTcpSocket::bytesWritten, this, [this, s] {
        if (s == socket_ && s->bytesToWrite() == 0) wsk_SendComplete();
    });
    connect(s, &QTcpSocket::disconnected, this, [this, s] {
        if (s == socket_) wsk_Close();
    });
    connect(s, &QTcpSocket::errorOccurred, this, [this, s] {
        if (s == socket_ && s->state() == QAbstractSocket::UnconnectedState) wsk_Close();
    });
}

void NetworkRelay::armIfWaiting() {
    bool waiting = std::any_of(network_.queue.begin(), network_.queue.end(),
                               [](const NetworkCommandRow& r) { return r.IsSent == 0; });
    if (waiting) tmrNet.start();
}

void NetworkRelay::trimSentRows() {
    int sent = int(std::count_if(network_.queue.begin(), network_.queue.end(),
                                 [](const NetworkCommandRow& r) { return r.IsSent != 0; }));
    for (auto it = network_.queue.begin(); sent > kKeptSentRows && it != network_.queue.end();) {
        if (it->IsSent != 0) {
            it = network_.queue.erase(it);
            --sent;
        } else {
            ++it;
        }
    }
}

void NetworkRelay::tmrNet_Timer() {
    tmrNet.stop();
    auto row = std::find_if(network_.queue.begin(), network_.queue.end(),
                            [](const NetworkCommandRow& r) { return r.IsSent == 0; });
    if (row == network_.queue.end()) return;
    if (!isConnected()) return; // waits for the next arming
    if (socket_->write(row->Cmd) != row->Cmd.size()) return;
    network_.gNetSendPending = true;
    row->IsSent = 1;
    row->SendTime = QDateTime::currentDateTime();
    trimSentRows();
}

void NetworkRelay::wsk_Close() {
    if (socket_) {
        QTcpSocket* s = socket_;
        socket_ = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    listen();
}

void NetworkRelay::wsk_Connect() {
    network_.gNetSendPending = false;
    armIfWaiting();
}

void NetworkRelay::wsk_ConnectionRequest() {
    while (QTcpSocket* incoming = server_.nextPendingConnection()) {
        if (!acceptsPeer(incoming->peerAddress(), incoming->localAddress())) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        if (socket_) {
            QTcpSocket* old = socket_;
            socket_ = nullptr;
            old->disconnect(this);
            old->abort();
            old->deleteLater();
        }
        reader_ = NetPacketReader{};
        adopt(incoming);
        server_.close(); // one connection at a time; a close listens again
        network_.gNetSendPending = false;
        armIfWaiting();
        if (incoming->bytesAvailable() > 0) wsk_DataArrival();
    }
}

void NetworkRelay::wsk_DataArrival() {
    if (!socket_) return;
    reader_.append(socket_->readAll());
    while (std::optional<QByteArray> packet = reader_.next()) {
        std::optional<LocalCommandRow> row = acceptNetworkPacket(*packet);
        std::erase_if(networkRows_, [this](quint64 id) {
            return std::none_of(link_.localQueue.begin(), link_.localQueue.end(),
                                [id](const LocalCommandRow& r) { return r.id == id && r.IsSent == 0; });
        });
        if (!row || int(networkRows_.size()) >= kMaxQueuedFromNetwork) {
            ++dropped_;
            continue;
        }
        link_.enqueue(std::move(*row));
        networkRows_.insert(link_.localQueue.back().id);
    }
}

void NetworkRelay::wsk_SendComplete() {
    network_.gNetSendPending = false;
    tmrNet.start();
}

} // namespace zq::console
