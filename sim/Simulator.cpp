// The simulator's terminal, its line pacing, the answers of its roles and the faults.
#include "Simulator.h"

#include "ControllerFrames.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <deque>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace zq::sim {

// Plays a device on the far side of a pseudo-terminal, so that a program can talk to it as to a
// serial port. Bytes read by the Worker are delayed to line speed if pacing is on, cut into frames
// by feed or feedPanel, answered through replyTo or the panel code, altered by any armed faults,
// and written out by pump. Simulator is the front: its getters and setters work on the Shared
// block under one mutex, while work on the terminal goes through call to the worker's thread. That
// mutex is not recursive, so the Worker's helpers that lock it must be called without holding it.
qint64 nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

QString hexLine(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QByteArray defaultLearnedCode() {
    QByteArray code;
    for (int i = 0; i < answer::LearnedCodeLength / 2; ++i) {
        // Produces a fixed, repeatable pattern: even places run from 560 to 1040, odd ones from
        // 560 to 800. The first three values are 560, 600 and 800. Each is stored low byte first,
        // so 560 (0x0230) becomes 30 02.
        quint16 d = quint16(i % 2 ? 560 + (i % 7) * 40 : 560 + (i % 5) * 120);
        code.append(char(d & 0xFF));
        code.append(char(d >> 8));
    }
    return code;
}

namespace {

void adjustVolumes(std::array<quint8, 4>& v, int code, int steps) {
    static const std::vector<int> kLines[] = {{0, 1}, {2, 3}, {0}, {1}, {2}, {3}};
    int group = (code - 1) / 2;
    int delta = (code % 2 == 1) ? steps : -steps;
    // Clamped as int before the cast: 30 plus 4 stays at 31, and 2 minus 5 gives 0 instead of
    // wrapping round.
    for (int line : kLines[group]) v[line] = quint8(std::clamp(int(v[line]) + delta, 0, 31));
}

// Applies one switching command to the five status bytes and answers with the new status, except
// for the VGA source, which gets a plain ok. An unknown command or value gives the error answer
// and leaves the status as it was.
Reply switchReply(quint8 p1, quint8 p2, SimSettings& s) {
    auto& st = s.status;
    Reply link{answer::linkReply(st), 0, 0};
    switch (p1) {
    case 1: {
        // The low four bits name the relay and 0x10 means on: 0x13 sets bit 3 of st[0], 0x03
        // clears it. Relays end at 5 because bits 6 and 7 of the same byte hold the VGA source.
        int relay = p2 & 0x0F;
        if (relay > 5) return {answer::errorReply(), 0, 0};
        if (p2 & 0x10) st[0] = quint8(st[0] | (1 << relay));
        else st[0] = quint8(st[0] & ~(1 << relay));
        break;
    }
    case 2:
    case 3:
        if (p2 >= 8) { // VGA source
            // Values from 8 up select source 0, 1 or 2, with larger ones held at 2: p2 = 9 puts 1
            // in the top two bits (0x40), and the relay bits stay.
            st[0] = quint8((st[0] & 0x3F) | ((std::min(p2 - 8, 2)) << 6));
            return {answer::okReply(), 0, 0};
        }
        if (p1 == 2) st[3] = p2; // video 1 (status byte 8)
        else st[1] = p2;         // video 2 (status byte 6)
        break;
    // Commands 6 and 7 share st[2], one nibble each, and must keep the other's: with 0xA3 stored,
    // command 7 with value 5 gives 0x53.
    case 6: st[2] = quint8((st[2] & 0xF0) | (p2 & 0x0F)); break;
    case 7: st[2] = quint8((st[2] & 0x0F) | ((p2 & 0x0F) << 4)); break;
    case 5:
        switch (p2) {
        case 1: st[4] |= 0x01; break;
        case 3: st[4] |= 0x02; break;
        case 4: st[4] &= quint8(~0x02); break;
        // Bits 2 and 3 form one field, so down and up clear both before setting their own; stop is
        // both bits together.
        case 5: st[4] = quint8((st[4] & ~0x0C) | 0x08); break; // down
        case 6: st[4] = quint8((st[4] & ~0x0C) | 0x04); break; // up
        case 7: st[4] |= 0x0C; break;                          // stop
        default: return {answer::errorReply(), 0, 0};
        }
        break;
    default: return {answer::errorReply(), 0, 0};
    }
    // Built again here because the answer made on entry still shows the status before the change.
    link.bytes = answer::linkReply(st);
    return link;
}

} // namespace

// Works out the answer to one complete frame, of which at least nine bytes must be present. The
// Reply carries the bytes to send, the number of code bytes to take in afterwards, and a delay in
// milliseconds. Volume and switch commands change settings, so the caller holds the mutex around
// the call.
Reply replyTo(const QByteArray& frame, SimSettings& settings) {
    const quint8 command = quint8(frame[6]), p1 = quint8(frame[7]), p2 = quint8(frame[8]);
    if (settings.role == Role::Learner) {
        switch (command) {
        case cmd::Link: return {answer::linkReply({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0, 0};
        case cmd::Learn:
            return {settings.learnAborts ? answer::learnAbortReply() : answer::okReply(), 0,
                    std::max(0, settings.learnDelayMs)};
        case cmd::ReadCode: {
            QByteArray code = settings.learnedCode.isEmpty() ? defaultLearnedCode() : settings.learnedCode;
            // Brings the code to exactly LearnedCodeLength, since a test may supply any length: a
            // short one is filled with zero bytes, a long one is cut.
            code = code.leftJustified(answer::LearnedCodeLength, '\0', true);
            return {answer::readyReply() + code, 0, 0};
        }
        case cmd::IrCode: return {answer::readyReply(), answer::LearnedCodeLength, 0};
        default: return {answer::errorReply(), 0, 0};
        }
    }
    switch (command) {
    case cmd::Link: return {answer::linkReply(settings.status), 0, 0};
    case cmd::Version: return {settings.versionText, 0, 0};
    case cmd::Volume:
        if (p1 == cmd::VolumeQueryCode) return {answer::volumeReport(settings.volumes), 0, 0};
        if (p1 >= 1 && p1 <= 12) {
            adjustVolumes(settings.volumes, p1, p2);
            return {answer::okReply(), 0, 0};
        }
        if (p1 == 14) {
            settings.volumes = {0, 0, 0, 0};
            return {answer::okReply(), 0, 0};
        }
        return {answer::errorReply(), 0, 0};
    case cmd::Switch: return switchReply(p1, p2, settings);
    // Here p2 counts groups of eight bytes, so p2 = 3 announces 24; for RsCode below it is the
    // byte count itself. With 0 nothing is taken in, and the ready answer is the only one.
    case cmd::IrCode: return {answer::readyReply(), p2 * 8, 0};
    case cmd::RsCode: return {answer::readyReply(), p2, 0};
    case cmd::DelayOff: return {answer::okReply(), 0, 0};
    default: return {answer::errorReply(), 0, 0};
    }
}

namespace panel {

// Reads the three digits of an eight-byte panel frame, so "CMDW012\n" with "CMDW" gives 12.
// Anything else gives -1: another length, other letters, a non-digit or a missing line feed.
int numberOf(const QByteArray& frame, const char* letters) {
    if (frame.size() != 8 || frame[7] != '\n' || !frame.startsWith(letters) || qstrlen(letters) != 4) return -1;
    int n = 0;
    for (int i = 4; i < 7; ++i) {
        if (frame[i] < '0' || frame[i] > '9') return -1;
        n = n * 10 + (frame[i] - '0');
    }
    return n;
}

QByteArray numbered(const char* letters, int n) {
    // Fills up to three digits (7 becomes 007) and cuts longer numbers, so n has to stay below
    // 1000 to be sent correctly.
    return QByteArray(letters) + QByteArray::number(n).rightJustified(3, '0', true) + '\n';
}

QByteArray end(const char* letters) { return QByteArray(letters) + '\n'; }

} // namespace panel

// State shared by the Simulator and its Worker, to be touched only with m held. It belongs to the
// Simulator rather than to a running Worker, so settings, faults and records survive stop and can
// be prepared before start.
struct Simulator::Shared {
    mutable std::mutex m;
    QByteArray panelMemory = QByteArray(panel::PanelMemorySize, char(0xFF));
    std::map<int, QByteArray> panelIr;
    std::vector<int> panelBlocks;
    SimSettings s;
    std::array<int, kFaultCount> faults{}; // remaining answers per Fault; -1 without end
    std::vector<Event> events;
    std::vector<Received> received;
    int lineCloses = 0;
    QString terminal;
    QString link;
};

// Lives on the simulator's thread; owns the terminal's master side.
class Worker : public QObject {
public:
    // The timers are children of the Worker so that moveToThread takes them along; without a
    // parent they would stay with the creating thread and could not be started from the worker's.
    Worker(Simulator& sim, std::shared_ptr<Simulator::Shared> shared)
        : sim_(sim), sh_(std::move(shared)), pump_(this), inTimer_(this), reopenPoll_(this) {
        for (QTimer* t : {&pump_, &inTimer_, &reopenPoll_}) {
            // Gaps between bytes are a millisecond or so; Qt's default coarse timers may be
            // several per cent off.
            t->setTimerType(Qt::PreciseTimer);
            t->setSingleShot(true);
        }
        connect(&pump_, &QTimer::timeout, this, &Worker::pump);
        connect(&inTimer_, &QTimer::timeout, this, &Worker::feedDue);
        connect(&reopenPoll_, &QTimer::timeout, this, &Worker::readAll);
    }
    ~Worker() override { closeTerminal(); }

    // Must run on the worker's thread, because the notifier created here belongs to the thread
    // that creates it. Anything left from an earlier terminal is closed first.
    bool openTerminal() {
        closeTerminal();
        // Non-blocking, since readAll reads until the terminal reports that it is empty; a
        // blocking read would hold up the event loop there.
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) return false;
        char name[128];
        if (::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0 || ::ptsname_r(fd_, name, sizeof name) != 0) {
            closeTerminal();
            return false;
        }
        // A raw 9600 8N1 line until the computer sets its own: no echo, no line editing.
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B9600);
        ::tcsetattr(fd_, TCSANOW, &t);
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Worker::readAll);
        QString link;
        {
            std::lock_guard lock(sh_->m);
            sh_->terminal = QString::fromLocal8Bit(name);
            link = sh_->link;
        }
        if (!link.isEmpty()) {
            QFileInfo fi(link);
            // Only a symbolic link is replaced, including one whose target is gone, for which
            // exists() is false. An ordinary file stays, and symlink then fails and so does the
            // opening.
            if (fi.isSymLink() || !fi.exists()) QFile::remove(link);
            if (::symlink(name, QFile::encodeName(link).constData()) != 0) return false;
        }
        return true;
    }

    void closeTerminal() {
        // The notifier goes before the descriptor is closed, so that it does not watch a number
        // the system may hand out again.
        delete notifier_;
        notifier_ = nullptr;
        pump_.stop();
        inTimer_.stop();
        reopenPoll_.stop();
        out_.clear();
        in_.clear();
        frameBuf_.clear();
        intake_ = 0;
        panelCode_.clear();
        outFreeAt_ = inFreeAt_ = 0;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        QString link;
        {
            std::lock_guard lock(sh_->m);
            sh_->terminal.clear();
            link = sh_->link;
        }
        if (!link.isEmpty() && QFileInfo(link).isSymLink()) QFile::remove(link);
    }

    // The Worker and the stored link path stay, so reappear can open a new terminal behind the
    // same link.
    void vanish() { closeTerminal(); }

    // For bytes the device sends of its own accord: they are recorded as an answer and paced, but
    // pass by the faults, which are applied in answer.
    void sendRequest(const QByteArray& bytes) {
        if (fd_ < 0) return;
        record(Event::AnswerOut, bytes);
        emit sim_.logLine(QStringLiteral("TX ") + hexLine(bytes));
        queueOut(bytes, 0);
    }

private:
    // Speed and stop bits the port side has set (a terminal keeps 8 data bits and no parity).
    std::pair<int, int> lineSettings() const {
        termios t{};
        if (fd_ < 0 || ::tcgetattr(fd_, &t) != 0) return {0, 1};
        return {int(speedToBaud(::cfgetospeed(&t))), (t.c_cflag & CSTOPB) ? 2 : 1};
    }

    qint64 byteTimeUs() {
        auto [baud, stop] = lineSettings();
        std::lock_guard lock(sh_->m);
        // A speed in the settings wins, then the port's own, then 9600. With a start bit, 8 data
        // bits and one stop bit, 9600 gives 10 * 1000000 / 9600 = 1041 µs for a byte; with two
        // stop bits it is 1145.
        int pace = sh_->s.baud > 0 ? sh_->s.baud : (baud > 0 ? baud : 9600);
        const int bits = 1 + 8 + stop;
        return qint64(bits) * 1000000 / pace;
    }

    // The B constants are codes that need not equal the speed, hence the table. A speed not listed
    // gives 0 and leads to the 9600 fallback.
    static long speedToBaud(speed_t s) {
        switch (s) {
        case B50: return 50;
        case B110: return 110;
        case B300: return 300;
        case B600: return 600;
        case B1200: return 1200;
        case B2400: return 2400;
        case B4800: return 4800;
        case B9600: return 9600;
        case B19200: return 19200;
        case B38400: return 38400;
        case B57600: return 57600;
        case B115200: return 115200;
        case B230400: return 230400;
        default: return 0;
        }
    }

    bool pacing() const {
        std::lock_guard lock(sh_->m);
        return sh_->s.pacing;
    }

    void record(Event::Kind kind, const QByteArray& bytes, qint64 at = 0) {
        std::lock_guard lock(sh_->m);
        sh_->events.push_back({at ? at : nowUs(), kind, bytes});
    }

    bool isLearnFrame(const QByteArray& frame) const {
        return role() == Role::Learner && quint8(frame[6]) == cmd::Learn;
    }

    // Uses up one occurrence of a fault: a count of 2 hits the next two times it is asked for, and
    // -1 hits without end. Asking is what counts it down, so the order of the calls decides which
    // answer is affected.
    bool takeFault(Fault f) {
        std::lock_guard lock(sh_->m);
        int& n = sh_->faults[size_t(f)];
        if (n == 0) return false;
        if (n > 0) --n;
        return true;
    }

    void readAll() {
        if (fd_ < 0) return;
        char buf[4096];
        for (;;) {
            ssize_t r = ::read(fd_, buf, sizeof buf);
            if (r > 0) {
                if (slaveClosed_) {
                    slaveClosed_ = false;
                    notifier_->setEnabled(true);
                }
                received(QByteArray(buf, int(r)));
                continue;
            }
            // Nothing to read, but the other side is open. After a closed spell this is how a
            // reopening without data is noticed.
            if (r < 0 && errno == EAGAIN) {
                if (slaveClosed_) {
                    slaveClosed_ = false;
                    notifier_->setEnabled(true);
                }
                return;
            }
            // No one holds the terminal's other side: nobody listens until it opens again, and a block or
            // code the panel was ready for is forgotten.
            if (!slaveClosed_) {
                slaveClosed_ = true;
                // A hung-up terminal keeps reporting itself as readable, and the notifier would
                // fire without pause. A 2 ms poll takes its place until a read shows that the port
                // is open again.
                notifier_->setEnabled(false);
                out_.clear();
                in_.clear();
                frameBuf_.clear();
                intake_ = 0;
                std::lock_guard lock(sh_->m);
                ++sh_->lineCloses;
            }
            reopenPoll_.start(2);
            return;
        }
    }

    void received(const QByteArray& bytes) {
        const qint64 now = nowUs();
        auto [baud, stop] = lineSettings();
        {
            std::lock_guard lock(sh_->m);
            // Logged on arrival with the port's settings of that moment, before pacing delays the
            // bytes.
            sh_->received.push_back({now, bytes, baud, stop});
        }
        if (!pacing()) {
            feed(bytes);
            return;
        }
        // A chunk counts as received once its last byte would have come over a real line. Two
        // chunks of 8 bytes arriving together at 1041 µs a byte are due after 8328 and 16656 µs,
        // the second waiting for the first.
        inFreeAt_ = std::max(now, inFreeAt_) + bytes.size() * byteTimeUs();
        in_.push_back({inFreeAt_, bytes});
        if (!inTimer_.isActive()) scheduleIn();
    }

    void scheduleIn() {
        if (in_.empty()) return;
        qint64 wait = in_.front().first - nowUs();
        // Timers take whole milliseconds, so the wait is rounded up (1041 µs becomes 2 ms); an
        // overdue chunk gives 0.
        inTimer_.start(int(std::max<qint64>(0, (wait + 999) / 1000)));
    }

    void feedDue() {
        const qint64 now = nowUs();
        // The 500 µs of tolerance spares another timer round for a chunk that is almost due.
        while (!in_.empty() && in_.front().first <= now + 500) {
            QByteArray b = in_.front().second;
            in_.pop_front();
            feed(b);
        }
        scheduleIn();
    }

    Role role() const {
        std::lock_guard lock(sh_->m);
        return sh_->s.role;
    }

    // The panel reads 8-byte frames ending in a line feed, then the block or code it announced.
    void feedPanel(const QByteArray& bytes) {
        QByteArray stray;
        auto flush = [&] {
            if (!stray.isEmpty()) record(Event::StrayIn, stray);
            stray.clear();
        };
        for (char c : bytes) {
            if (intake_ > 0) {
                // While a block or code is expected every byte belongs to it, line feeds included,
                // so no frame is looked for.
                panelCode_.append(c);
                if (--intake_ == 0) {
                    flush();
                    panelTaken();
                }
                continue;
            }
            frameBuf_.append(c);
            if (c == '\n') {
                stray += frameBuf_.left(std::max<qsizetype>(0, frameBuf_.size() - 8));
                QByteArray frame = frameBuf_.right(8);
                frameBuf_.clear();
                flush();
                // A line that is no known frame, or is shorter than eight bytes, ends up among the
                // stray bytes.
                if (!handlePanelFrame(frame)) stray += frame;
            } else if (frameBuf_.size() >= 8) {
                // Eight bytes without a line feed cannot be a frame, so the oldest drops out. With
                // "XCMDW003\n" the X leaves at the eighth byte, and the line feed then completes
                // "CMDW003\n".
                stray.append(frameBuf_[0]);
                frameBuf_.remove(0, 1);
            }
        }
        flush();
    }

    bool handlePanelFrame(const QByteArray& frame) {
        int block = panel::numberOf(frame, "CMDW");
        int ir = panel::numberOf(frame, "CIRW");
        const bool isBlock = block >= 0 && block < panel::PanelMemorySize / panel::BlockLength;
        const bool isIr = ir >= 0 && ir <= panel::MaxIrCode;
        if (!isBlock && !isIr) return false;
        record(Event::FrameIn, frame);
        emit sim_.logLine(QStringLiteral("RX ") + hexLine(frame));
        // True because the frame was understood, though nobody answers. No intake is set, so a
        // block sent regardless is searched for frames as usual.
        if (takeFault(Fault::Silence)) return true;
        panelBlock_ = isBlock;
        panelNo_ = isBlock ? block : ir;
        intake_ = isBlock ? panel::BlockLength : panel::IrCodeLength;
        panelCode_.clear();
        // The error is a wrong number: block 5 is confirmed as 006, and 999 as 000. The intake is
        // set all the same, so a sender that carries on still gets its block stored.
        const int digits = takeFault(Fault::ErrorAnswers) ? (panelNo_ + 1) % 1000 : panelNo_;
        answer(panel::numbered(isBlock ? "PMDW" : "PIRW", digits), 0);
        return true;
    }

    void panelTaken() {
        record(Event::CodeIn, panelCode_);
        {
            std::lock_guard lock(sh_->m);
            if (panelBlock_) {
                // panelCode_ is exactly one block long here, so the replacement keeps the size of
                // the memory. A block sent twice overwrites its content but is listed twice in
                // panelBlocks.
                sh_->panelMemory.replace(panelNo_ * panel::BlockLength, panel::BlockLength, panelCode_);
                sh_->panelBlocks.push_back(panelNo_);
            } else {
                sh_->panelIr[panelNo_] = panelCode_;
            }
        }
        panelCode_.clear();
        // Silence is asked for a second time here, after storing: the data is in the memory
        // although the sender gets no confirmation.
        if (takeFault(Fault::Silence)) return;
        answer(panel::end(panelBlock_ ? "PMDWEND" : "PIRWEND"), 0);
    }

    // Cuts the stream into controller frames or hands it to the panel. An unfinished frame stays
    // in frameBuf_ and the expected count in intake_, so a frame or code may arrive in any number
    // of pieces; a code split over several calls is recorded as several CodeIn events.
    void feed(const QByteArray& bytes) {
        if (role() == Role::Panel) {
            feedPanel(bytes);
            return;
        }
        static const QByteArray kHeader("ZQ2K1\n", 6);
        QByteArray stray, code;
        auto flush = [&] {
            if (!stray.isEmpty()) record(Event::StrayIn, stray);
            if (!code.isEmpty()) record(Event::CodeIn, code);
            stray.clear();
            code.clear();
        };
        for (char c : bytes) {
            if (intake_ > 0) {
                code.append(c);
                if (--intake_ == 0) {
                    // Flushed first, so that the code stands before its answer in the event list.
                    flush();
                    answer(answer::okReply(), 0);
                }
                continue;
            }
            frameBuf_.append(c);
            // Drops bytes from the front until the rest could be the start of a header. For "ZQZ"
            // both "ZQZ" and "QZ" fail and "Z" remains, so a header right after a broken one is
            // still found.
            while (!frameBuf_.isEmpty() &&
                   frameBuf_.left(kHeader.size()) != kHeader.left(std::min<int>(frameBuf_.size(), kHeader.size()))) {
                stray.append(frameBuf_[0]);
                frameBuf_.remove(0, 1);
            }
            if (frameBuf_.size() == kFrameLength) {
                flush();
                QByteArray frame = frameBuf_;
                frameBuf_.clear();
                handleFrame(frame);
            }
        }
        flush();
    }

    void handleFrame(const QByteArray& frame) {
        record(Event::FrameIn, frame);
        emit sim_.logLine(QStringLiteral("RX ") + hexLine(frame));
        // Taken before replyTo, so an unanswered command changes neither status nor volumes.
        if (takeFault(Fault::Silence)) return;
        Reply r;
        {
            std::lock_guard lock(sh_->m);
            r = replyTo(frame, sh_->s);
        }
        if (isLearnFrame(frame)) {
            if (takeFault(Fault::LearnSilence)) return;
            if (takeFault(Fault::LearnAbort)) r.bytes = answer::learnAbortReply();
        }
        // Comes after replyTo, so the command has already taken effect although the answer reports
        // an error. The new Reply also drops the intake, and code bytes sent anyway are treated as
        // ordinary input.
        if (takeFault(Fault::ErrorAnswers)) r = {answer::errorReply(), 0, 0};
        // Must be set before feed goes on to the next byte, which may already belong to the code.
        intake_ = r.intake;
        answer(r.bytes, r.delayMs);
    }

    // The exit for answers to frames, codes and blocks, where the faults on the bytes themselves
    // apply: garbage in front, a second message joined behind, then the split. The record shows
    // the altered bytes, not the plain answer.
    void answer(QByteArray bytes, int delayMs) {
        if (takeFault(Fault::Garbage)) {
            std::lock_guard lock(sh_->m);
            bytes.prepend(sh_->s.garbage);
        }
        if (takeFault(Fault::Joined)) {
            std::lock_guard lock(sh_->m);
            bytes.append(sh_->s.joinedExtra.isEmpty() ? answer::linkReply(sh_->s.status) : sh_->s.joinedExtra);
        }
        record(Event::AnswerOut, bytes);
        emit sim_.logLine(QStringLiteral("TX ") + hexLine(bytes));
        if (takeFault(Fault::Split) && bytes.size() > 1) {
            int gap = 0;
            {
                std::lock_guard lock(sh_->m);
                gap = sh_->s.splitGapMs;
            }
            int half = int(bytes.size()) / 2;
            queueOut(bytes.left(half), qint64(delayMs) * 1000);
            // Both delays count from now, not from the end of the first half. With pacing, four
            // bytes at 9600 take about 4.2 ms, so a gap of 10 ms leaves some 5.8 ms of silence.
            queueOut(bytes.mid(half), qint64(delayMs + gap) * 1000);
            return;
        }
        queueOut(bytes, qint64(delayMs) * 1000);
    }

    void queueOut(const QByteArray& bytes, qint64 delayUs) {
        if (bytes.isEmpty()) return;
        const qint64 now = nowUs();
        const bool paced = pacing();
        const qint64 byteUs = paced ? byteTimeUs() : 0;
        // Starting no earlier than outFreeAt_ keeps the queue in order of time, which pump relies
        // on when it looks only at the front. Three paced bytes on a free line are due after 1041,
        // 2082 and 3123 µs; without pacing all three are due at once.
        qint64 at = std::max(now + delayUs, outFreeAt_);
        for (char c : bytes) {
            if (paced) at += byteUs;
            out_.push_back({at, c});
        }
        outFreeAt_ = at;
        pump();
    }

    void pump() {
        const qint64 now = nowUs();
        QByteArray due;
        while (!out_.empty() && out_.front().first <= now + 200) {
            due.append(out_.front().second);
            out_.pop_front();
        }
        // Bytes that fall due while the other side is closed are taken from the queue and lost, as
        // on a line where nobody listens.
        if (!due.isEmpty() && fd_ >= 0 && !slaveClosed_) {
            const char* p = due.constData();
            qsizetype left = due.size();
            while (left > 0) {
                ssize_t w = ::write(fd_, p, size_t(left));
                if (w <= 0) break;
                p += w;
                left -= w;
            }
        }
        if (!out_.empty()) {
            qint64 wait = out_.front().first - nowUs();
            pump_.start(int(std::max<qint64>(0, (wait + 999) / 1000)));
        }
    }

    Simulator& sim_;
    std::shared_ptr<Simulator::Shared> sh_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool slaveClosed_ = false;
    QTimer pump_, inTimer_, reopenPoll_;
    std::deque<std::pair<qint64, char>> out_;
    std::deque<std::pair<qint64, QByteArray>> in_;
    qint64 outFreeAt_ = 0, inFreeAt_ = 0;
    QByteArray frameBuf_;
    int intake_ = 0;
    bool panelBlock_ = true; // the panel takes an image block (else an infrared code)
    int panelNo_ = 0;
    QByteArray panelCode_;
};

Simulator::Simulator() : shared_(std::make_shared<Shared>()) {}

Simulator::~Simulator() { stop(); }

// Runs fn on the worker's thread, or directly if there is none or the caller is already on it,
// where a blocking call would deadlock. Without a worker nothing happens. A function that refers
// to the caller's locals needs wait = true, since otherwise it may run after they are gone.
void Simulator::call(std::function<void(Worker&)> fn, bool wait) {
    if (!worker_) return;
    if (!ownThread_ || QThread::currentThread() == thread_) {
        fn(*worker_);
        return;
    }
    QMetaObject::invokeMethod(
        worker_, [w = worker_, fn] { fn(*w); }, wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

bool Simulator::start(const QString& linkPath, bool ownThread) {
    stop();
    {
        std::lock_guard lock(shared_->m);
        shared_->link = linkPath;
    }
    ownThread_ = ownThread;
    worker_ = new Worker(*this, shared_);
    if (ownThread) {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("zqsim"));
        worker_->moveToThread(thread_);
        thread_->start();
    }
    bool ok = false;
    // ok starts as false and the call blocks, so its value is final when it is tested below.
    call([&ok](Worker& w) { ok = w.openTerminal(); }, true);
    if (!ok) stop();
    return ok;
}

void Simulator::stop() {
    if (!worker_) return;
    if (thread_) {
        // The timers and the notifier must be destroyed on the thread they live on, while its
        // event loop still runs; only then is the thread ended. Call this from another thread,
        // because a blocking call to one's own never returns.
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { delete w; }, Qt::BlockingQueuedConnection);
        thread_->quit();
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    } else {
        delete worker_;
    }
    worker_ = nullptr;
}

QString Simulator::devicePath() const {
    std::lock_guard lock(shared_->m);
    // The link is preferred because it stays the same across vanish and reappear, whereas the
    // terminal's own name may change.
    return shared_->link.isEmpty() ? shared_->terminal : shared_->link;
}

QString Simulator::terminalPath() const {
    std::lock_guard lock(shared_->m);
    return shared_->terminal;
}

SimSettings Simulator::settings() const {
    std::lock_guard lock(shared_->m);
    return shared_->s;
}

void Simulator::setSettings(const SimSettings& s) {
    std::lock_guard lock(shared_->m);
    shared_->s = s;
}

void Simulator::setRole(Role role) {
    std::lock_guard lock(shared_->m);
    shared_->s.role = role;
}

void Simulator::setStatus(const std::array<quint8, 5>& status) {
    std::lock_guard lock(shared_->m);
    shared_->s.status = status;
}

std::array<quint8, 5> Simulator::status() const {
    std::lock_guard lock(shared_->m);
    return shared_->s.status;
}

void Simulator::setVolumes(const std::array<quint8, 4>& volumes) {
    std::lock_guard lock(shared_->m);
    shared_->s.volumes = volumes;
}

std::array<quint8, 4> Simulator::volumes() const {
    std::lock_guard lock(shared_->m);
    return shared_->s.volumes;
}

void Simulator::setPacing(bool on, int baud) {
    std::lock_guard lock(shared_->m);
    shared_->s.pacing = on;
    shared_->s.baud = baud;
}

void Simulator::setLearnDelayMs(int ms) {
    std::lock_guard lock(shared_->m);
    shared_->s.learnDelayMs = ms;
}

void Simulator::setLearnAborts(bool aborts) {
    std::lock_guard lock(shared_->m);
    shared_->s.learnAborts = aborts;
}

QByteArray Simulator::learnedCode() const {
    std::lock_guard lock(shared_->m);
    // Gives the built-in pattern when none was set. A code that was set comes back at its own
    // length, not filled or cut as replyTo sends it.
    return shared_->s.learnedCode.isEmpty() ? defaultLearnedCode() : shared_->s.learnedCode;
}

// A positive count is the number of times the fault strikes, 0 switches it off and -1 keeps it on.
void Simulator::setFault(Fault fault, int count) {
    std::lock_guard lock(shared_->m);
    shared_->faults[size_t(fault)] = count;
}

void Simulator::clearFault(Fault fault) { setFault(fault, 0); }

void Simulator::clearFaults() {
    std::lock_guard lock(shared_->m);
    shared_->faults.fill(0);
}

void Simulator::sendPcCommandRequest(qint32 commandId) { sendRaw(answer::pcCommandRequest(commandId)); }

void Simulator::sendRaw(const QByteArray& bytes) {
    // Not waited for: the bytes are copied into the call and, with a thread of its own, may go out
    // after this returns.
    call([bytes](Worker& w) { w.sendRequest(bytes); }, false);
}

void Simulator::vanish() {
    call([](Worker& w) { w.vanish(); }, true);
}

bool Simulator::reappear() {
    // Stays false if the simulator was never started or has been stopped, as call then does
    // nothing.
    bool ok = false;
    call([&ok](Worker& w) { ok = w.openTerminal(); }, true);
    return ok;
}

QByteArray Simulator::panelMemory() const {
    std::lock_guard lock(shared_->m);
    return shared_->panelMemory;
}

std::map<int, QByteArray> Simulator::panelIrCodes() const {
    std::lock_guard lock(shared_->m);
    return shared_->panelIr;
}

std::vector<int> Simulator::panelBlocks() const {
    std::lock_guard lock(shared_->m);
    return shared_->panelBlocks;
}

void Simulator::resetPanel() {
    std::lock_guard lock(shared_->m);
    shared_->panelMemory = QByteArray(panel::PanelMemorySize, char(0xFF));
    shared_->panelIr.clear();
    shared_->panelBlocks.clear();
}

std::vector<Event> Simulator::events() const {
    std::lock_guard lock(shared_->m);
    return shared_->events;
}

std::vector<Received> Simulator::received() const {
    std::lock_guard lock(shared_->m);
    return shared_->received;
}

QByteArray Simulator::receivedBytes() const {
    std::lock_guard lock(shared_->m);
    QByteArray all;
    for (const auto& r : shared_->received) all += r.bytes;
    return all;
}

std::vector<QByteArray> Simulator::frames() const {
    std::lock_guard lock(shared_->m);
    std::vector<QByteArray> out;
    for (const auto& e : shared_->events)
        if (e.kind == Event::FrameIn) out.push_back(e.bytes);
    return out;
}

int Simulator::lineCloses() const {
    std::lock_guard lock(shared_->m);
    return shared_->lineCloses;
}

// Clears the events and the received chunks only; the count of line closings, the faults and the
// panel's content stay.
void Simulator::clearRecords() {
    std::lock_guard lock(shared_->m);
    shared_->events.clear();
    shared_->received.clear();
}

} // namespace zq::sim
