// The relay link: tmrNet's sender, the listening and connected socket, and the receive into the local queue.
#include "NetworkRelay.h"

#include <QtEndian>
#include <algorithm>
#include <cstdio>

namespace zq::console {

namespace {

// NetPacketReader searches for these bytes, and both accept functions check them again because
// they can be called with packets that did not pass the reader.
const QByteArray kTag("NETCMDS", 7);

// A list of what is let through: a command missing here is refused by acceptNetworkPacket even
// when its frame is well formed, so a new network command has to be added here as well.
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

// Each turn of the loop brings a tag to the front of the buffer, reads the length behind it and
// cuts the packet off. Incomplete data stays in the buffer for the next append, so callers call
// this until it returns nothing.
std::optional<QByteArray> NetPacketReader::next() {
    for (;;) {
        qsizetype at = buf_.indexOf(kTag);
        if (at < 0) {
            // Keep what could be the start of a tag.
            qsizetype keep = std::min<qsizetype>(buf_.size(), kTag.size() - 1);
            // The longest tail that matches the beginning of the tag survives. With "xxNETC" keep
            // falls from 6 to 4 and "NETC" stays, so a tag split over two reads is still found.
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
        // The length field ends at byte 9; before that the total cannot be read.
        if (buf_.size() < 9) return std::nullopt;
        const int total = 7 + qFromLittleEndian<quint16>(buf_.constData() + 7);
        // A field of 32 gives 39, the shortest packet. The upper limit keeps a false length from
        // making the reader wait for up to 65542 bytes.
        if (total < kNetPacketHeaderLength || total > kMaxNetPacketLength) {
            ++dropped_;
            // Taking one byte breaks the tag at the front, or the loop would find the same one
            // forever. A packet that begins inside the rejected bytes is still found; what lies
            // before it counts as a further dropped run.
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
        // An infrared code comes in groups of eight bytes and the frame's length byte counts
        // groups: 24 code bytes need a length byte of 3.
        if (n == 0 || n % 8 != 0 || n > kMaxIrCodeLength || n / 8 != length) return std::nullopt;
    } else if (command == cmd::RsCode) {
        // For a serial code the length byte counts single bytes, so 24 code bytes need 24.
        if (n == 0 || n > kMaxRsCodeLength || n != length) return std::nullopt;
    } else if (n != 0) {
        return std::nullopt;
    }
    // A negative wait from the sender becomes no wait; the packet is still accepted.
    if (row->DelayTime < 0) row->DelayTime = 0;
    return row;
}

std::optional<RemoteSerialCode> acceptRemoteSerialPacket(const QByteArray& packet) {
    // A packet of just the header is refused here: a serial packet needs at least one code byte.
    if (packet.size() <= kNetPacketHeaderLength || packet.size() > kNetPacketHeaderLength + kMaxRsCodeLength)
        return std::nullopt;
    if (!packet.startsWith(kTag)) return std::nullopt;
    const QByteArray frame = packet.mid(26, kFrameLength);
    if (!frame.startsWith(QByteArray("ZQ2KC", 5))) return std::nullopt;
    const int dataBits = quint8(frame[5]);
    const int port = quint8(frame[6]);
    const quint8 config = quint8(frame[7]);
    const int length = quint8(frame[8]);
    const QByteArray code = packet.mid(kNetPacketHeaderLength);
    if (port < 1 || port > 8 || dataBits < 4 || dataBits > 8) return std::nullopt;
    // Baud codes use bits 7, 3 and 2, parity 4 and 5 (not both), XON/XOFF 6; the output bits stay clear.
    if ((config & 0x03) != 0 || (config & 0x30) == 0x30) return std::nullopt;
    if (length != code.size()) return std::nullopt;
    RemoteSerialCode out;
    out.port = port;
    out.code.Baud = config & 0x8C;
    out.code.Parity = config & 0x30;
    out.code.FlowControl = config & 0x40;
    out.code.Databit = dataBits;
    out.code.Code = code;
    return out;
}

bool acceptsPeer(const QHostAddress& peer, const QHostAddress& own) {
    return !peer.isNull() && peer.isLoopback() && peer.isEqual(own, QHostAddress::ConvertV4MappedToIPv4);
}

// --- relay ---

// One connection: the relay program's, or one taken from the listener, each with its own reader.
struct NetworkRelay::Peer {
    QPointer<QTcpSocket> socket;
    NetPacketReader reader;
    QTimer idle;           // taken from the listener: closed when nothing arrives for peerIdleMs
    bool outgoing = false; // this console connected to the relay program
    // Values of clock_, a counter and not a time: the larger one is the later event.
    quint64 taken = 0;
    quint64 lastActive = 0;
    quint64 lastPacket = 0; // 0 until it delivered a packet that was carried out
};

NetworkRelay::NetworkRelay(NetworkSide& network, ControllerLink& link, QObject* parent)
    : QObject(parent), network_(network), link_(link) {
    // The timer repeats every millisecond until tmrNet_Timer stops it, which it does first thing,
    // so one start gives one attempt to send.
    tmrNet.setInterval(1);
    tmrNet.setSingleShot(false);
    connect(&tmrNet, &QTimer::timeout, this, &NetworkRelay::tmrNet_Timer);
    connect(&server_, &QTcpServer::newConnection, this, &NetworkRelay::wsk_ConnectionRequest);
    listenRetry_.setSingleShot(true);
    connect(&listenRetry_, &QTimer::timeout, this, &NetworkRelay::listen);
}

NetworkRelay::~NetworkRelay() {
    // The callback set in setUp captures this object, and network_ may be used after it is gone.
    network_.enableTmrNet = nullptr;
    for (auto& p : peers_)
        if (p->socket) {
            // Disconnected before the abort, because the abort's disconnected signal would call
            // removePeer and change peers_ during this loop.
            p->socket->disconnect(this);
            p->socket->abort();
            delete p->socket;
        }
}

bool NetworkRelay::isConnected() const {
    return std::any_of(peers_.begin(), peers_.end(), [](const auto& p) {
        return p->socket && p->socket->state() == QAbstractSocket::ConnectedState;
    });
}

int NetworkRelay::droppedPackets() const {
    // Counts of readers already gone are kept in readerDropped_, so the total does not fall when a
    // peer leaves.
    int n = dropped_ + readerDropped_;
    for (const auto& p : peers_)
        n += p->reader.dropped();
    return n;
}

// Blocks the caller for up to relayProbeMs. The socket is adopted after it has connected, so
// wsk_Connect does not run for it and setUp clears gNetSendPending itself.
bool NetworkRelay::FindRelayServer() {
    auto* s = new QTcpSocket(this);
    s->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(gRelayPort));
    if (!s->waitForConnected(relayProbeMs)) {
        s->abort();
        delete s;
        return false;
    }
    adopt(s, true);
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
    // Also reached from wsk_Close and the retry timer, when incoming peers may still be connected;
    // sending is held back just when none is.
    if (!isConnected()) network_.gNetSendPending = true;
    if (server_.isListening()) return;
    // A port that is taken is tried again through listenRetry_, which calls this method. A
    // listenRetryMs of 0 or less turns the retry off.
    if (!server_.listen(QHostAddress(QHostAddress::LocalHost), listenPort()) && listenRetryMs > 0)
        listenRetry_.start(listenRetryMs);
}

// Takes over a connected socket: the relay becomes its parent and peers_ owns the Peer. The
// returned pointer is good until removePeer or wsk_Close erases that entry.
NetworkRelay::Peer* NetworkRelay::adopt(QTcpSocket* socket, bool outgoing) {
    socket->setParent(this);
    auto peer = std::make_unique<Peer>();
    Peer* p = peer.get();
    p->socket = socket;
    p->outgoing = outgoing;
    p->taken = p->lastActive = ++clock_;
    p->idle.setSingleShot(true);
    if (!outgoing) {
        // Removed after the timer's signal: the timer goes with its peer.
        connect(&p->idle, &QTimer::timeout, this, [this, guard = QPointer<QTcpSocket>(socket)] {
            // The guard turns null if the socket is deleted before the queued call runs, and
            // removePeer returns at once on null.
            QMetaObject::invokeMethod(
                this, [this, guard] { removePeer(guard); }, Qt::QueuedConnection);
        });
        if (peerIdleMs > 0) p->idle.start(peerIdleMs);
    }
    peers_.push_back(std::move(peer));
    connect(socket, &QTcpSocket::connected, this, &NetworkRelay::wsk_Connect);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (Peer* q = peerOf(socket)) readPeer(*q);
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        // bytesWritten can come several times for one packet; the send is complete when nothing is
        // left in the socket's buffer.
        if (socket == sending_ && socket->bytesToWrite() == 0) wsk_SendComplete();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { removePeer(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        // An error that leaves the socket open does not cost the peer its connection.
        if (socket->state() == QAbstractSocket::UnconnectedState) removePeer(socket);
    });
    return p;
}

NetworkRelay::Peer* NetworkRelay::peerOf(const QTcpSocket* socket) const {
    for (const auto& p : peers_)
        if (p->socket == socket) return p.get();
    return nullptr;
}

// May be called twice for one socket, by the error and by the disconnect: the second call finds no
// entry and returns. The entry is erased and the signals are cut before the abort, so the abort
// cannot lead back in here.
void NetworkRelay::removePeer(QTcpSocket* socket) {
    if (!socket) return;
    auto it =
        std::find_if(peers_.begin(), peers_.end(), [socket](const auto& p) { return p->socket == socket; });
    if (it == peers_.end()) return;
    const bool outgoing = (*it)->outgoing;
    // Taken over before the erase destroys the reader and its count.
    readerDropped_ += (*it)->reader.dropped();
    peers_.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    // Without the relay program or any peer the state is reset and listening resumes. If other
    // peers remain, just a send to the leaving one needs attention.
    if (outgoing || peers_.empty()) {
        wsk_Close();
        return;
    }
    // Whatever was on its way to the peer that left goes to another one.
    if (socket == sending_) {
        sending_ = nullptr;
        network_.gNetSendPending = false;
        armIfWaiting();
    }
}

NetworkRelay::Peer* NetworkRelay::sendTarget() const {
    // The peer that last brought a packet is the relay; before any did, the newest connection.
    Peer* best = nullptr;
    for (const auto& p : peers_) {
        if (!p->socket || p->socket->state() != QAbstractSocket::ConnectedState) continue;
        // Compared by last packet, then by time of connection. A peer with (7, 2) beats one with
        // (0, 5), though the second connected later.
        if (!best || std::pair(p->lastPacket, p->taken) > std::pair(best->lastPacket, best->taken))
            best = p.get();
    }
    return best;
}

void NetworkRelay::armIfWaiting() {
    bool waiting = std::any_of(network_.queue.begin(), network_.queue.end(),
                               [](const NetworkCommandRow& r) { return r.IsSent == 0; });
    if (waiting) tmrNet.start();
}

// Removes the oldest sent rows from the front and steps over waiting ones: with 33 sent rows the
// first of them goes. Rows with IsSent 0 are left alone however many there are.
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
    // One row goes out per run. wsk_SendComplete starts the timer again for the next, so rows
    // leave in queue order, one after the other.
    tmrNet.stop();
    auto row = std::find_if(network_.queue.begin(), network_.queue.end(),
                            [](const NetworkCommandRow& r) { return r.IsSent == 0; });
    if (row == network_.queue.end()) return;
    Peer* target = sendTarget();
    if (!target) return; // waits for the next arming
    // If the socket does not take the whole row, IsSent stays 0 and a later arming tries the row
    // again.
    if (target->socket->write(row->Cmd) != row->Cmd.size()) return;
    sending_ = target->socket;
    network_.gNetSendPending = true;
    row->IsSent = 1;
    row->SendTime = QDateTime::currentDateTime();
    // Comes last because erasing from the queue may leave row invalid.
    trimSentRows();
}

void NetworkRelay::wsk_Close() {
    // The relay program's connection, or the last one taken, is gone: listen for the next.
    for (auto& p : peers_)
        if (p->outgoing && p->socket) {
            QTcpSocket* s = p->socket;
            readerDropped_ += p->reader.dropped();
            // As in the destructor, the signals are cut first so that removePeer does not change
            // peers_ during the loop.
            s->disconnect(this);
            s->abort();
            s->deleteLater();
        }
    // Also clears out entries whose socket has been deleted elsewhere, which leaves the QPointer
    // null.
    std::erase_if(peers_, [](const auto& p) { return p->outgoing || !p->socket; });
    sending_ = nullptr;
    network_.gNetSendPending = peers_.empty();
    listen();
    // Peers taken from the listener outlast the relay program's connection and can carry the
    // waiting rows.
    if (!peers_.empty()) armIfWaiting();
}

void NetworkRelay::wsk_Connect() {
    network_.gNetSendPending = false;
    armIfWaiting();
}

void NetworkRelay::wsk_ConnectionRequest() {
    // One newConnection signal may stand for several waiting connections, so all of them are
    // taken.
    while (QTcpSocket* incoming = server_.nextPendingConnection()) {
        if (!acceptsPeer(incoming->peerAddress(), incoming->localAddress())) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        if (std::count_if(peers_.begin(), peers_.end(), [](const auto& p) { return !p->outgoing; }) >=
            kMaxNetPeers) {
            auto quietest = std::min_element(peers_.begin(), peers_.end(), [](const auto& a, const auto& b) {
                // False sorts before true, so the relay program's connection is not chosen: at
                // this point at least kMaxNetPeers others exist. Among those the smallest
                // lastActive has been silent for longest.
                return std::pair(a->outgoing, a->lastActive) < std::pair(b->outgoing, b->lastActive);
            });
            removePeer((*quietest)->socket);
        }
        Peer* p = adopt(incoming, false);
        // While a send to another peer is under way the flag stays set, and wsk_SendComplete
        // clears it.
        if (!sending_) network_.gNetSendPending = false;
        armIfWaiting();
        // Bytes that arrived before adopt connected readyRead gave no signal to this object and
        // would lie unread until more came.
        if (incoming->bytesAvailable() > 0) readPeer(*p);
    }
}

void NetworkRelay::wsk_DataArrival() {
    for (auto& p : peers_)
        if (p->socket && p->socket->bytesAvailable() > 0) readPeer(*p);
}

void NetworkRelay::readPeer(Peer& peer) {
    QTcpSocket* s = peer.socket;
    if (!s) return;
    const QByteArray bytes = s->readAll();
    if (bytes.isEmpty()) return;
    peer.lastActive = ++clock_;
    // Any bytes restart the idle time, even those that form no packet.
    if (!peer.outgoing && peerIdleMs > 0) peer.idle.start(peerIdleMs);
    const int droppedBefore = peer.reader.dropped();
    peer.reader.append(bytes);
    while (std::optional<QByteArray> packet = peer.reader.next())
        arrived_.push_back({s, *packet});
    for (int n = peer.reader.dropped() - droppedBefore; n > 0; --n)
        reportDrop(QStringLiteral("收到的字节不是命令包"));
    // Comes after the last use of peer: carrying out a packet can run an event loop in which this
    // peer is removed.
    carryOut();
}

// Packets in order of arrival; a message box of a direct send lets more arrive meanwhile, and they queue
// here.
void NetworkRelay::carryOut() {
    // A call from inside a running send returns here; the outer loop goes on until arrived_ is
    // empty and takes the new packets too. This keeps the order of arrival.
    if (carrying_) return;
    carrying_ = true;
    while (!arrived_.empty()) {
        // Copied out and erased before it is acted on, since arrived_ can grow during the send.
        auto [from, packet] = arrived_.front();
        arrived_.erase(arrived_.begin());
        bool done = false;
        if (std::optional<RemoteSerialCode> serial = acceptRemoteSerialPacket(packet)) {
            if (network_.sendSerialDirect) network_.sendSerialDirect(serial->port, serial->code);
            done = true;
        } else if (std::optional<LocalCommandRow> row = acceptNetworkPacket(packet)) {
            // Ids of rows that were sent or have left the local queue are forgotten first, so the
            // limit counts rows that still wait.
            std::erase_if(networkRows_, [this](quint64 id) {
                return std::none_of(link_.localQueue.begin(), link_.localQueue.end(),
                                    [id](const LocalCommandRow& r) { return r.id == id && r.IsSent == 0; });
            });
            if (int(networkRows_.size()) >= kMaxQueuedFromNetwork) {
                ++dropped_;
                reportDrop(QStringLiteral("等待的网络命令已满 %1 条").arg(kMaxQueuedFromNetwork));
            } else {
                link_.enqueue(std::move(*row));
                // The id is read from the queued row, after enqueue, because the row was moved
                // away.
                networkRows_.insert(link_.localQueue.back().id);
                done = true;
            }
        } else {
            ++dropped_;
            reportDrop(QStringLiteral("命令包不是本机控制器能执行的命令"));
        }
        // The peer is looked up again by its socket, as it may have left meanwhile. The new
        // lastPacket makes it the first choice of sendTarget.
        if (done)
            if (Peer* p = peerOf(from)) p->lastPacket = ++clock_;
    }
    carrying_ = false;
}

void NetworkRelay::reportDrop(const QString& reason) {
    ++reports_;
    // Reports 1 to 20 are written, then 1000, 2000 and so on, so a flood of bad packets does not
    // flood standard error.
    if (reports_ <= kDropReportsInFull || reports_ % 1000 == 0) {
        const QByteArray line =
            QStringLiteral("ZQConsole: 丢弃网络命令包（%1），共 %2 个\n").arg(reason).arg(reports_).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
}

void NetworkRelay::wsk_SendComplete() {
    sending_ = nullptr;
    network_.gNetSendPending = false;
    // Started without looking at the queue: with no row waiting, tmrNet_Timer just stops it again.
    tmrNet.start();
}

} // namespace zq::console
