// Helpers of the simulator tests: waiting on the event loop, a port on the simulator's terminal.
#pragma once

#include "Simulator.h"
#include "comm/SerialPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace simtest {

inline bool waitUntil(const std::function<bool()>& done, int ms = 2000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(300);
    }
    return true;
}

inline void pause(int ms) {
    waitUntil([] { return false; }, ms);
}

// Bytes read from a port, each read with its time.
struct Reads {
    std::vector<std::pair<qint64, QByteArray>> chunks;
    QByteArray all() const {
        QByteArray b;
        for (const auto& c : chunks) b += c.second;
        return b;
    }
    void clear() { chunks.clear(); }
};

// Collects whatever arrives on `port` (receive event at every byte).
inline void collect(zq::comm::SerialPort& port, Reads& reads) {
    port.setRThreshold(1);
    QObject::connect(&port, &zq::comm::SerialPort::OnComm, [&port, &reads] {
        QByteArray b = port.Input();
        if (!b.isEmpty()) reads.chunks.push_back({zq::sim::nowUs(), b});
    });
}

} // namespace simtest
