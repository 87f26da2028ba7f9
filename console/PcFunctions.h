// PcFunctions: the console's PC commands on Linux: shutdown, CD tray, master volume and mute, mixer program.
#pragma once

#include "ConsoleInterfaces.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zq::console {

// Starts outside programs. Program and arguments come from configuration, never from an action.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Runs to its end: the exit code, or -1 when it did not start, crashed or ran past timeoutMs.
    virtual int execute(const QString& program, const QStringList& args, int timeoutMs,
                        QByteArray* output) = 0;
    // Starts it without waiting; false when it cannot start.
    virtual bool startDetached(const QString& program, const QStringList& args) = 0;
    // Starts it and reports its end later with what execute() would return; by default it waits for it.
    virtual void start(const QString& program, const QStringList& args, int timeoutMs,
                       std::function<void(int)> done) {
        done(execute(program, args, timeoutMs, nullptr));
    }
};

class QProcessRunner : public ProgramRunner {
public:
    int execute(const QString& program, const QStringList& args, int timeoutMs, QByteArray* output) override;
    bool startDetached(const QString& program, const QStringList& args) override;
    // The event loop goes on while it runs.
    void start(const QString& program, const QStringList& args, int timeoutMs,
               std::function<void(int)> done) override;

private:
    QObject running_; // the programs started, until they end
};

// A run-time failure of the mixer back-end, reported with its number and description.
struct MixerError {
    int number = 0;
    QString description;
};

// The master line's controls as the mixer reports them.
struct MixerControls {
    std::optional<qint64> volumeId; // control identifiers; nothing when the line has no such control
    std::optional<qint64> muteId;
    qint32 volumeMin = 0;
    qint32 volumeMax = 0;
};

// The sound card's master volume and mute; one value for all channels together.
class Mixer {
public:
    virtual ~Mixer() = default;
    // Nothing when there is no mixer or no master line. May throw MixerError.
    virtual std::optional<MixerControls> findControls() = 0;
    // False when findControls found no mixer to open at all (no sound card).
    virtual bool opened() const { return true; }
    virtual std::optional<qint32> readVolume() = 0;
    virtual bool writeVolume(qint32 value) = 0;
    virtual std::optional<int> readMute() = 0; // 1 muted, 0 not
    virtual bool writeMute(int muted) = 0;
    // Calls `changed` from the event loop when another program changes the mixer; false when it cannot.
    virtual bool watch(std::function<void()> changed) { return false; }
    virtual void unwatch() {}
};

// A simple-control name as the setting MixerControl may give it: letters, digits, blanks, '-', '_', ',', '.'.
bool isSafeMixerControlName(const QString& name);

// The CD tray of one drive.
class CdTray {
public:
    virtual ~CdTray() = default;
    virtual bool open() = 0;
    virtual bool close() = 0;
};

// CDROMEJECT / CDROMCLOSETRAY on the configured device.
class IoctlCdTray : public CdTray {
public:
    explicit IoctlCdTray(QString device) : device_(std::move(device)) {}
    bool open() override;
    bool close() override;

private:
    bool command(unsigned long request);
    QString device_;
};

// Registry values (application ZQControl, section Settings) of the PC functions.
namespace pcsetting {
inline const QString ShutdownCommand = QStringLiteral("ShutdownCommand");
inline const QString CdDevice = QStringLiteral("CdDevice");
inline const QString VolumeMixerProgram = QStringLiteral("VolumeMixerProgram");
inline const QString MixerControl = QStringLiteral("MixerControl");
} // namespace pcsetting

struct PcSettings {
    QStringList shutdownCommand{QStringLiteral("systemctl"), QStringLiteral("poweroff")};
    QString cdDevice = QStringLiteral("/dev/cdrom");
    QStringList mixerProgram{QStringLiteral("pavucontrol")};
    QString mixerControl = QStringLiteral("Master");
};
// The stored values, each falling back to its default when missing or unusable.
PcSettings readPcSettings();

// sliVol: the hidden slider that stands for the master volume.
struct VolumeSlider {
    int Min = 0;
    int Max = 32767;
    int LargeChange = 3276;
    int SmallChange = 327;
    int Value = 0;
};

class PcFunctions : public QObject, public PcCommandExecutor {
    Q_OBJECT
public:
    PcFunctions(Mixer& mixer, CdTray& cdTray, ProgramRunner& runner, PcSettings settings = readPcSettings(),
                QObject* parent = nullptr);

    // Hooks of the main window.
    std::function<void()> onMinimize;
    std::function<void()> onExit;    // cmdExit_Click
    std::function<void()> onCapture; // mnuCapture_Click
    std::function<bool()> captureEnabled;
    // The shutdown prompt shown modally: true when it ran out or was told to shut down now, false when
    // cancelled. Without it the computer is not shut down.
    std::function<bool()> shutdownPrompt;
    std::function<void()> closeDatabase;  // cnMain closed before the shutdown
    std::function<void()> reopenDatabase; // the shutdown did not go through
    std::function<void(bool shown)> showMainWindow;
    std::function<void()> volumeShown; // sliVol or chkMute took a new value

    VolumeSlider sliVol;
    int chkMute = 0;

    // Mixer state.
    qint16 gVolumeControlID = -1;
    qint16 gMuteControlID = -1;
    qint32 gVolumeMin = 0;
    qint32 gVolumeMax = 0;
    double gVolumeScale = 0;
    bool gUpdatingVolume = false;
    bool gUpdatingMute = false;

    void InitVolumeControls();
    void InitMixer();
    // sControl "volume" or "mute" (exact), sAction "get" or "set" (any letter case); -1 when nothing was read
    // or set.
    qint32 GetSetControls(const QString& sControl, const QString& sAction, qint32 lValue);
    void SubclassVolumeSlider(bool flag);
    void ReleaseVolumeSlider();
    // The mixer changed: the mirror follows without writing back.
    void MixerChanged();
    void sliVol_Scroll();
    void chkMute_Click();
    // Sets chkMute like a click on it: a change raises chkMute_Click.
    void setMuteState(int state);
    void EnableShutdownPrivilege();

    // PcCommandExecutor
    void minimizeMain() override;
    void cmdExit_Click() override;
    void ShutdownComputer() override;
    void OpenCdTray() override;
    void CloseCdTray() override;
    void StepVolumeUp() override;
    void StepVolumeDown() override;
    void ToggleMute() override;
    bool startVolumeMixer() override;
    void mnuCapture_Click() override;
    bool captureMenuEnabled() const override;

    const PcSettings& settings() const { return settings_; }
    // A shutdown prompt is open or the shutdown command runs: another request adds nothing.
    bool shutdownUnderWay() const { return shutdownUnderWay_; }

private:
    void shutdownFailed();
    void reportMixerError(const MixerError& e);
    // False, after saying so once, when there is no mixer at all: the volume commands do nothing then.
    bool volumeAvailable();
    bool noMixerTold_ = false;
    void showVolume(qint32 volume);
    void notifyShown();

    Mixer& mixer_;
    CdTray& cdTray_;
    ProgramRunner& runner_;
    PcSettings settings_;
    bool shutdownUnderWay_ = false;
};

// Rounds to the nearest integer, halves to the even neighbour; nothing outside [lo, hi] or for NaN.
std::optional<qint64> roundHalfEven(double v, qint64 lo, qint64 hi);

} // namespace zq::console
