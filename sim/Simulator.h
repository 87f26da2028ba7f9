// The controller simulator: a pseudo-terminal that answers as the controller, the infrared learner or the
// wall panel taking a download.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace zq::sim {

// Microseconds of the monotonic clock the records use.
qint64 nowUs();

enum class Role {
    Controller, // the console's controller box
    Learner,    // the designer's infrared learner
    Panel,      // a wall panel taking a download: CMDWnnn / CIRWnnn frames, image blocks, infrared codes
};

enum class Fault {
    Silence,      // frames get no answer (a panel leaves a taken block or code unanswered too)
    ErrorAnswers, // every answer is "ERROR1", 0x0A; a panel's ready answers carry the digits of the next number
    Split,        // each answer goes out in two writes, splitGapMs apart
    Joined,       // each answer goes out joined with the next bytes (joinedExtra)
    Garbage,      // garbage bytes go out before each answer
    LearnAbort,   // a learner ends the learning with "ERROR6", 0x13 (counted per learn frame)
    LearnSilence, // a learner takes the learn frame and never answers it (counted per learn frame)
};
inline constexpr int kFaultCount = 7;

struct Event {
    enum Kind {
        FrameIn,  // a 9-byte frame received
        CodeIn,   // code bytes taken after a ReadyReply
        StrayIn,  // received bytes that are neither
        AnswerOut // bytes queued for the line (an answer with its faults, or a request)
    };
    qint64 atUs = 0; // when the last byte was on the line (paced) or read (not paced)
    Kind kind = FrameIn;
    QByteArray bytes;
};

// One read from the line: every received byte with its time.
struct Received {
    qint64 atUs = 0;
    QByteArray bytes;
    int baud = 0;     // the line's speed as the port side had set it
    int stopBits = 1; // likewise
};

struct SimSettings {
    Role role = Role::Controller;
    int model = 2;
    std::array<quint8, 5> status{0x00, 0x00, 0x00, 0x00, 0x00}; // LinkReply bytes 5-9
    QByteArray versionText = QByteArray("ZQ2000 V3.2");
    std::array<quint8, 4> volumes{16, 16, 16, 16};
    int learnDelayMs = 500;
    bool learnAborts = false; // learning ends with "ERROR6", 0x13
    QByteArray learnedCode;   // 256 bytes; a pattern of durations when empty
    bool pacing = false;      // answers and reception at the line's speed
    int baud = 0;             // pacing speed; 0: the speed the port side set
    int splitGapMs = 80;
    QByteArray garbage = QByteArray("\x00\x13\x7F\x33\xA5", 5);
    QByteArray joinedExtra; // empty: a LinkReply with the current status
};

class Worker;

// Thread-safe: every member may be called from any thread while the simulator runs.
class Simulator : public QObject {
    Q_OBJECT
public:
    Simulator();
    ~Simulator() override;

    // Opens a pseudo-terminal and answers on it: on a thread of its own, or on the caller's (the program).
    // With `linkPath`, a symbolic link there points at the terminal.
    bool start(const QString& linkPath = {}, bool ownThread = true);
    void stop();
    // The path the computer opens: the link when there is one, else the terminal.
    QString devicePath() const;
    QString terminalPath() const;

    SimSettings settings() const;
    void setSettings(const SimSettings& s);
    void setRole(Role role);
    void setStatus(const std::array<quint8, 5>& status);
    std::array<quint8, 5> status() const;
    void setVolumes(const std::array<quint8, 4>& volumes);
    std::array<quint8, 4> volumes() const;
    void setPacing(bool on, int baud = 0);
    void setLearnDelayMs(int ms);
    void setLearnAborts(bool aborts);
    QByteArray learnedCode() const;

    // A fault for the next `count` answers (-1: until cleared).
    void setFault(Fault fault, int count = -1);
    void clearFault(Fault fault);
    void clearFaults();

    // A PcCommandRequest, as a wall-panel key makes the controller send.
    void sendPcCommandRequest(qint32 commandId);
    void sendRaw(const QByteArray& bytes);
    // The device goes away: the terminal closes and the link is removed. reappear() brings a new one.
    void vanish();
    bool reappear();

    // Panel role: the memory the downloads wrote (PanelMemorySize bytes, 0xFF where nothing came), the
    // infrared codes taken by number, and the block numbers in the order they were taken.
    QByteArray panelMemory() const;
    std::map<int, QByteArray> panelIrCodes() const;
    std::vector<int> panelBlocks() const;
    void resetPanel();

    std::vector<Event> events() const;
    std::vector<Received> received() const;
    QByteArray receivedBytes() const;
    std::vector<QByteArray> frames() const;
    void clearRecords();
    // How often the simulator has seen the computer's side of the line closed. A close followed at once by
    // an open may go unseen; whoever needs the line's state reset waits for this count to grow.
    int lineCloses() const;

signals:
    // "RX ..." and "TX ..." hex lines, for the program's log (emitted on the simulator's thread).
    void logLine(const QString& line);

private:
    friend class Worker;
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Worker* worker_ = nullptr;
    QThread* thread_ = nullptr;
    bool ownThread_ = true;
    void call(std::function<void(Worker&)> fn, bool wait);
};

// The answer a controller or learner gives to one frame, with the settings it changes (no faults, no timing).
struct Reply {
    QByteArray bytes;
    int intake = 0;      // code bytes expected after `bytes` (a ReadyReply), then an OkReply
    int delayMs = 0;     // learning takes this long
};
Reply replyTo(const QByteArray& frame, SimSettings& settings);

// The wall panel's side of a download.
namespace panel {
constexpr int PanelMemorySize = 32768;
constexpr int BlockLength = 128;
constexpr int IrCodeLength = 256;
constexpr int MaxIrCode = 382;
// "CMDW" and three digits and a line feed; the number, or -1 when `frame` is no such frame.
int numberOf(const QByteArray& frame, const char* letters);
QByteArray numbered(const char* letters, int n); // e.g. numbered("PMDW", 7) is "PMDW007", 0x0A
QByteArray end(const char* letters);             // e.g. end("PMDWEND") is "PMDWEND", 0x0A
} // namespace panel
// The default learned code: 128 durations alternating high and low.
QByteArray defaultLearnedCode();
QString hexLine(const QByteArray& bytes);

} // namespace zq::sim
