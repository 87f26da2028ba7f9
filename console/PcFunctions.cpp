// The PC commands on Linux: the mixer mirror, CD tray ioctls, the configured shutdown and mixer program.
#include "PcFunctions.h"

#include "Globals.h"
#include "os/RegistrySettings.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <linux/cdrom.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace zq::console {

namespace {

const QString kApp = QStringLiteral("ZQControl");
const QString kSection = QStringLiteral("Settings");
const QString kVolume = QStringLiteral("volume");
const QString kMute = QStringLiteral("mute");
constexpr int kShutdownTimeoutMs = 15000;

QString storedValue(const QString& key) {
    return os::GetSetting(kApp, kSection, key).trimmed();
}

// A setting that is missing or blank splits into no parts and gives the fallback. Quotes keep a
// program path with spaces together as one part.
QStringList commandOf(const QString& key, const QStringList& fallback) {
    QStringList parts = QProcess::splitCommand(storedValue(key));
    return parts.isEmpty() ? fallback : parts;
}

} // namespace

std::optional<qint64> roundHalfEven(double v, qint64 lo, qint64 hi) {
    // Infinity and NaN have no integer value, and converting them would be undefined.
    if (!std::isfinite(v)) return std::nullopt;
    // For example 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(v); // the default rounding mode: halves to the even neighbour
    // The range is checked while the value is still a double, because converting one that does not
    // fit is undefined.
    if (r < double(lo) || r > double(hi)) return std::nullopt;
    return qint64(r);
}

// Blocks until the program ends. Returns its exit code, or -1 if it did not start, ran too long or
// crashed. The timeout applies to the start and to the run separately, so a call can take about
// twice timeoutMs.
int QProcessRunner::execute(const QString& program, const QStringList& args, int timeoutMs,
                            QByteArray* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted(timeoutMs)) return -1;
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Gives the killed process a moment to end before p is destroyed.
        p.waitForFinished(1000);
        return -1;
    }
    if (output) *output = p.readAll();
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

bool QProcessRunner::startDetached(const QString& program, const QStringList& args) {
    return QProcess::startDetached(program, args);
}

// Returns at once; done is called later from the event loop with the exit code, or -1 for a failed
// start, a crash or a timeout.
void QProcessRunner::start(const QString& program, const QStringList& args, int timeoutMs,
                           std::function<void(int)> done) {
    auto* p = new QProcess(&running_);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    // Reported once, whichever of its ends comes first.
    auto report = std::make_shared<std::function<void(int)>>(std::move(done));
    auto end = [p, report](int rc) {
        // The stored function is emptied before it is called, so a second end finds nothing to
        // call. This also holds if done itself leads back here.
        if (*report) std::exchange(*report, nullptr)(rc);
        p->deleteLater();
    };
    QObject::connect(p, &QProcess::finished, p, [end](int code, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit ? code : -1);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [end](QProcess::ProcessError e) {
        // A program that fails to start gives no finished signal, so it is reported here. A crash
        // gives both signals and is left to finished.
        if (e == QProcess::FailedToStart) end(-1);
    });
    // With p as its context the timer's call is dropped once the process object is deleted.
    QTimer::singleShot(timeoutMs, p, [p] { p->kill(); }); // then it ends as crashed: -1
    p->start(program, args);
}

// Accepts 1 to 64 characters. The first must be a letter, digit or underscore, so a name cannot
// begin with a dash and be read as an option; quotes, slashes and shell signs are refused.
bool isSafeMixerControlName(const QString& name) {
    static const QRegularExpression ok(QStringLiteral(R"(^[A-Za-z0-9_][A-Za-z0-9 _,.\-]{0,63}$)"));
    return ok.match(name).hasMatch();
}

// --- CD tray ---

bool IoctlCdTray::command(unsigned long request) {
    if (device_.isEmpty()) return false;
    // O_NONBLOCK lets the drive be opened with no disc in it or with the tray out, which is when
    // these commands are needed.
    int fd = ::open(QFile::encodeName(device_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::ioctl(fd, request, 0) == 0;
    ::close(fd);
    return ok;
}

bool IoctlCdTray::open() {
    return command(CDROMEJECT);
}
bool IoctlCdTray::close() {
    return command(CDROMCLOSETRAY);
}

// --- settings ---

PcSettings readPcSettings() {
    PcSettings s;
    // The defaults of PcSettings are passed as fallbacks, so an unset command keeps its default.
    s.shutdownCommand = commandOf(pcsetting::ShutdownCommand, s.shutdownCommand);
    s.mixerProgram = commandOf(pcsetting::VolumeMixerProgram, s.mixerProgram);
    QString device = storedValue(pcsetting::CdDevice);
    // An empty or relative path is ignored and the default device stays.
    if (!device.isEmpty() && QDir::isAbsolutePath(device)) s.cdDevice = device;
    QString control = storedValue(pcsetting::MixerControl);
    if (isSafeMixerControlName(control)) s.mixerControl = control;
    return s;
}

// --- PcFunctions ---

PcFunctions::PcFunctions(Mixer& mixer, CdTray& cdTray, ProgramRunner& runner, PcSettings settings,
                         QObject* parent)
    : QObject(parent), mixer_(mixer), cdTray_(cdTray), runner_(runner), settings_(std::move(settings)) {}

void PcFunctions::reportMixerError(const MixerError& e) {
    if (showMainWindow) showMainWindow(false);
    // Lets the hidden window take effect on screen before the message box blocks.
    QCoreApplication::processEvents();
    ui::MsgBox(QStringLiteral("音量控制初始化出错. \n\n[") + QString::number(e.number) + QStringLiteral("]") +
                   e.description,
               ui::vbOKOnly);
    if (showMainWindow) showMainWindow(true);
}

void PcFunctions::InitMixer() {
    // An id of -1 means the control is absent; GetSetControls and SubclassVolumeSlider test for
    // it. Set before the search, so a failed search leaves both controls off.
    gVolumeControlID = -1;
    gMuteControlID = -1;
    try {
        std::optional<MixerControls> c = mixer_.findControls();
        if (!c) return;
        // Ids must fit in 16 bits: 32767 passes, 32768 throws and is reported below. If the mute
        // id is the one that fails, the volume control found before it stays in use.
        auto asId = [](qint64 id) {
            if (id < std::numeric_limits<qint16>::min() || id > std::numeric_limits<qint16>::max())
                throw MixerError{6, QStringLiteral("溢出")};
            return qint16(id);
        };
        if (c->volumeId) {
            gVolumeControlID = asId(*c->volumeId);
            gVolumeMin = c->volumeMin;
            gVolumeMax = c->volumeMax;
            // Slider steps per mixer unit: with a slider Max of 100 and a mixer maximum of 400 it
            // is 0.25, and volume 200 shows at 50. A scale of 0 makes sliVol_Scroll return before
            // it divides.
            gVolumeScale = gVolumeMax > 0 ? double(sliVol.Max) / double(gVolumeMax) : 0.0;
        }
        if (c->muteId) gMuteControlID = asId(*c->muteId);
    } catch (const MixerError& e) {
        reportMixerError(e);
    }
}

// Returns the value read or written, or -1 if the control is absent, the action is unknown, the
// value is refused or the mixer fails. The action may be in any case, the control name must match
// exactly.
qint32 PcFunctions::GetSetControls(const QString& sControl, const QString& sAction, qint32 lValue) {
    qint32 result = -1;
    const QString action = sAction.toLower();
    try {
        if (sControl == kVolume && gVolumeControlID != -1) {
            if (action == QStringLiteral("get")) {
                if (std::optional<qint32> v = mixer_.readVolume()) result = *v;
            } else if (action == QStringLiteral("set")) {
                // A volume outside the mixer's range is refused, not moved to the nearest limit.
                if (lValue >= gVolumeMin && lValue <= gVolumeMax && mixer_.writeVolume(lValue))
                    result = lValue;
            }
        } else if (sControl == kMute && gMuteControlID != -1) {
            if (action == QStringLiteral("get")) {
                if (std::optional<int> m = mixer_.readMute()) result = *m;
            } else if (action == QStringLiteral("set")) {
                if ((lValue == 0 || lValue == 1) && mixer_.writeMute(lValue)) result = lValue;
            }
        }
    } catch (const MixerError& e) {
        reportMixerError(e);
    }
    return result;
}

void PcFunctions::notifyShown() {
    if (volumeShown) volumeShown();
}

// A read of -1 means nothing was read: the slider keeps its position.
void PcFunctions::showVolume(qint32 volume) {
    if (volume == -1) return;
    std::optional<qint64> pos =
        roundHalfEven(double(volume) * gVolumeScale, std::numeric_limits<qint16>::min(),
                      std::numeric_limits<qint16>::max());
    // An unchanged position ends here too, so listeners hear of real changes.
    if (!pos || *pos < sliVol.Min || *pos > sliVol.Max || *pos == sliVol.Value) return;
    sliVol.Value = int(*pos);
    notifyShown();
}

void PcFunctions::InitVolumeControls() {
    // Must come first: the reads below need the ids and the scale it sets. Watching begins last,
    // once the slider and the mute box show the mixer's state.
    InitMixer();
    showVolume(GetSetControls(kVolume, QStringLiteral("get"), 0));
    qint32 mute = GetSetControls(kMute, QStringLiteral("get"), 0);
    if (mute == 0 || mute == 1) setMuteState(mute);
    SubclassVolumeSlider(true);
}

// The mixer's change events stand in for the slider's window messages.
void PcFunctions::SubclassVolumeSlider(bool flag) {
    // The old watch goes first, so calling this twice with true does not rely on the mixer
    // replacing it.
    mixer_.unwatch();
    if (flag && (gVolumeControlID != -1 || gMuteControlID != -1)) mixer_.watch([this] { MixerChanged(); });
}

void PcFunctions::ReleaseVolumeSlider() {
    SubclassVolumeSlider(false);
}

void PcFunctions::MixerChanged() {
    // Keeps a listener that calls sliVol_Scroll from writing the rounded position back. At scale
    // 0.25 a volume of 203 shows at 51, and writing that back would set 204.
    gUpdatingVolume = true;
    showVolume(GetSetControls(kVolume, QStringLiteral("get"), 0));
    gUpdatingVolume = false;
    qint32 mute = GetSetControls(kMute, QStringLiteral("get"), 0);
    if (mute == 0 || mute == 1) {
        // setMuteState ends in chkMute_Click, which returns while this is set, so a state just
        // read is not written to the mixer again.
        gUpdatingMute = true;
        setMuteState(mute);
        gUpdatingMute = false;
    }
}

void PcFunctions::sliVol_Scroll() {
    if (gUpdatingVolume || gVolumeScale == 0) return;
    // The reverse of showVolume: at scale 0.25 position 50 becomes volume 200.
    std::optional<qint64> v =
        roundHalfEven(double(sliVol.Value) / gVolumeScale, std::numeric_limits<qint32>::min(),
                      std::numeric_limits<qint32>::max());
    if (v) GetSetControls(kVolume, QStringLiteral("set"), qint32(*v));
}

void PcFunctions::chkMute_Click() {
    if (gUpdatingMute) return;
    GetSetControls(kMute, QStringLiteral("set"), chkMute);
}

void PcFunctions::setMuteState(int state) {
    // Ends the round trip: the change event after our own write brings the state already shown.
    if (state == chkMute) return;
    chkMute = state;
    notifyShown();
    chkMute_Click();
}

bool PcFunctions::volumeAvailable() {
    if (mixer_.opened()) return true;
    // The message comes once; later calls just return false, so repeated volume commands do not
    // pile up boxes.
    if (!noMixerTold_) {
        noMixerTold_ = true;
        ui::MsgBox(QStringLiteral("没有找到音量控制设备，不能调节音量！"), ui::vbExclamation);
    }
    return false;
}

void PcFunctions::StepVolumeUp() {
    if (!volumeAvailable()) return;
    // At the end of the range nothing is shown or written.
    if (sliVol.Value >= sliVol.Max) return;
    // The last step is shortened: from 95 with a LargeChange of 10 and a Max of 100 it stops at
    // 100.
    sliVol.Value = std::min(sliVol.Value + sliVol.LargeChange, sliVol.Max);
    notifyShown();
    sliVol_Scroll();
}

void PcFunctions::StepVolumeDown() {
    if (!volumeAvailable()) return;
    if (sliVol.Value <= sliVol.Min) return;
    sliVol.Value = std::max(sliVol.Value - sliVol.LargeChange, sliVol.Min);
    notifyShown();
    sliVol_Scroll();
}

void PcFunctions::ToggleMute() {
    if (!volumeAvailable()) return;
    setMuteState(chkMute == 1 ? 0 : 1);
}

// The shutdown's rights are the system's (polkit, sudoers): nothing to ask for here, nothing to report.
void PcFunctions::EnableShutdownPrivilege() {}

void PcFunctions::ShutdownComputer() {
    if (shutdownUnderWay_) return;
    // Set before the prompt, so a second request while the question is open returns at once.
    // Refusal, failure and a successful command each clear it.
    shutdownUnderWay_ = true;
    // Without a prompt callback nobody can agree, and nothing is shut down.
    if (!shutdownPrompt || !shutdownPrompt()) {
        shutdownUnderWay_ = false;
        return;
    }
    // The database is closed before the command starts, since the system may end this process at
    // any moment after that. shutdownFailed asks for it to be reopened.
    if (closeDatabase)
        closeDatabase();
    else
        cnMain.close();
    EnableShutdownPrivilege();
    const QStringList& cmd = settings_.shutdownCommand;
    if (cmd.isEmpty()) {
        shutdownFailed();
        return;
    }
    // The window goes on answering while the command runs; on success the system ends the console.
    QPointer<PcFunctions> self(this);
    runner_.start(cmd.front(), cmd.mid(1), kShutdownTimeoutMs, [self](int rc) {
        // The command can outlive this object; the pointer is then null and nothing is touched.
        if (!self) return;
        if (rc == 0) {
            self->shutdownUnderWay_ = false;
            return;
        }
        self->shutdownFailed();
    });
}

void PcFunctions::shutdownFailed() {
    // Done before the message box, so the console has its database again while the box is open.
    // The flag is cleared after the box, which holds off a new request until it is closed.
    if (reopenDatabase) reopenDatabase();
    ui::MsgBox(QStringLiteral("不能关闭计算机，请检查计算机的关机设置！"), ui::vbExclamation);
    shutdownUnderWay_ = false;
}

void PcFunctions::OpenCdTray() {
    cdTray_.open();
}
void PcFunctions::CloseCdTray() {
    cdTray_.close();
}

bool PcFunctions::startVolumeMixer() {
    const QStringList& cmd = settings_.mixerProgram;
    // Does not wait for the program; false means there is no command or it did not start.
    return !cmd.isEmpty() && runner_.startDetached(cmd.front(), cmd.mid(1));
}

void PcFunctions::minimizeMain() {
    if (onMinimize) onMinimize();
}
void PcFunctions::cmdExit_Click() {
    if (onExit) onExit();
}
void PcFunctions::mnuCapture_Click() {
    if (onCapture) onCapture();
}
bool PcFunctions::captureMenuEnabled() const {
    // Without a callback the menu entry counts as disabled.
    return captureEnabled && captureEnabled();
}

} // namespace zq::console
