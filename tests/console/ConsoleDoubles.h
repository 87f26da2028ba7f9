// Test doubles of the console's windows: a recording status sink, PC executor and capture control.
#pragma once

#include "ConsoleInterfaces.h"

#include <QString>
#include <functional>
#include <vector>

namespace consoletest {

class RecordingSink : public zq::console::LinkStatusSink {
public:
    std::vector<zq::console::TrayState> trays;
    std::vector<zq::console::LampStates> lamps;
    std::vector<std::array<int, 4>> volumes;
    std::vector<bool> volumeMenu;
    std::array<bool, 4> muted{};
    int beeps = 0;
    int mainEnabled = 0;

    void trayChanged(const zq::console::TrayState& s) override { trays.push_back(s); }
    void showControllerStatus(const zq::console::LampStates& l) override { lamps.push_back(l); }
    void setVolumes(const std::array<int, 4>& v) override { volumes.push_back(v); }
    void setVolumeMenuEnabled(bool on) override { volumeMenu.push_back(on); }
    bool isMuted(int line) const override { return muted[size_t(line)]; }
    void beep() override { ++beeps; }
    void enableMainWindow() override { ++mainEnabled; }

    QStringList tips() const {
        QStringList out;
        for (const auto& t : trays) out << t.tip;
        return out;
    }
};

// Records each PC function by its CommandID; `during` runs inside a call (a modal window's event loop).
class RecordingPc : public zq::console::PcCommandExecutor {
public:
    std::vector<int> calls;
    bool mixerStarts = true;
    bool captureEnabled = true;
    std::function<void(int)> during;

    void minimizeMain() override { record(-1); }
    void cmdExit_Click() override { record(-2); }
    void ShutdownComputer() override { record(-3); }
    void OpenCdTray() override { record(-4); }
    void CloseCdTray() override { record(-5); }
    void StepVolumeUp() override { record(-6); }
    void StepVolumeDown() override { record(-7); }
    void ToggleMute() override { record(-8); }
    bool startVolumeMixer() override {
        record(-9);
        return mixerStarts;
    }
    void mnuCapture_Click() override { record(-10); }
    bool captureMenuEnabled() const override { return captureEnabled; }

private:
    void record(int id) {
        calls.push_back(id);
        if (during) during(id);
    }
};

struct CaptureCall {
    int commandId;
    int choice;
    bool operator==(const CaptureCall&) const = default;
};

class RecordingCapture : public zq::console::VideoCapture {
public:
    std::vector<CaptureCall> calls;
    void standard(int c) override { calls.push_back({-100, c}); }
    void input(int c) override { calls.push_back({-101, c}); }
    void operation(int c) override { calls.push_back({-102, c}); }
    void settings(int c) override { calls.push_back({-103, c}); }
};

} // namespace consoletest
