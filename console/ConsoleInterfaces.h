// What the controller engine needs of the console's windows: tray and status page, PC functions, capture.
#pragma once

#include "ControllerStatus.h"

#include <QString>
#include <array>

namespace zq::console {

// The hidden images of frmMain whose pictures the tray icon takes.
enum class TrayIcon { imgWorking, imgRun, imgTime, imgNotFound, imgStop };

struct TrayState {
    TrayIcon icon = TrayIcon::imgRun;
    QString tip;
    bool operator==(const TrayState&) const = default;
};

// Base tips: the tool-tip texts of the five images.
QString trayBaseTip(TrayIcon icon);

// The tray icon, the status page and the volume window as the link drives them.
class LinkStatusSink {
public:
    virtual ~LinkStatusSink() = default;
    virtual void trayChanged(const TrayState& state) = 0;
    virtual void showControllerStatus(const LampStates& lamps) = 0;
    // SetVol of the volume window's four lines (0-31 each).
    virtual void setVolumes(const std::array<int, 4>& levels) = 0;
    // The volume window's menu item mnuSetVol.
    virtual void setVolumeMenuEnabled(bool enabled) = 0;
    // IsMute of the volume window's line 0-3.
    virtual bool isMuted(int line) const = 0;
    virtual void beep() = 0;
    // frmMain.Enabled = True after a failed link.
    virtual void enableMainWindow() = 0;
};

// The PC functions ExecuteCommand runs at once.
class PcCommandExecutor {
public:
    virtual ~PcCommandExecutor() = default;
    virtual void minimizeMain() = 0;               // -1
    virtual void cmdExit_Click() = 0;              // -2, after gExitRequested is set
    virtual void ShutdownComputer() = 0;           // -3
    virtual void OpenCdTray() = 0;                 // -4
    virtual void CloseCdTray() = 0;                // -5
    virtual void StepVolumeUp() = 0;               // -6
    virtual void StepVolumeDown() = 0;             // -7
    virtual void ToggleMute() = 0;                 // -8
    virtual bool startVolumeMixer() = 0;           // -9: the configured mixer program; false when it cannot start
    virtual void mnuCapture_Click() = 0;           // -10
    virtual bool captureMenuEnabled() const = 0;   // -100 to -103 run only while mnuCapture is enabled
};

// The video window's capture control, by the operations the video commands name.
class VideoCapture {
public:
    virtual ~VideoCapture() = default;
    virtual void standard(int choice) = 0;  // -100
    virtual void input(int choice) = 0;     // -101
    virtual void operation(int choice) = 0; // -102: 0-4
    virtual void settings(int choice) = 0;  // -103: 0-3
};

// No capture card: every operation does nothing.
class NullVideoCapture : public VideoCapture {
public:
    void standard(int) override {}
    void input(int) override {}
    void operation(int) override {}
    void settings(int) override {}
};

} // namespace zq::console
