// Recording stand-ins for the mixer, the CD tray and the program runner.
#pragma once

#include "PcFunctions.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace pctest {

struct MixerWrite {
    char what; // 'v' volume, 'm' mute
    qint32 value;
    bool operator==(const MixerWrite&) const = default;
};

class FakeMixer : public zq::console::Mixer {
public:
    std::optional<zq::console::MixerControls> controls;
    qint32 volume = 0;
    int muted = 0;
    bool writesFail = false;
    std::optional<zq::console::MixerError> throwOnFind;
    std::vector<MixerWrite> writes;

    // A master line with volume and mute controls over [lo, hi].
    void withRange(qint32 lo, qint32 hi) { controls = zq::console::MixerControls{0, 1, lo, hi}; }

    std::optional<zq::console::MixerControls> findControls() override {
        if (throwOnFind) throw *throwOnFind;
        return controls;
    }
    std::optional<qint32> readVolume() override { return volume; }
    bool writeVolume(qint32 v) override {
        writes.push_back({'v', v});
        if (writesFail) return false;
        volume = v;
        return true;
    }
    std::optional<int> readMute() override { return muted; }
    bool writeMute(int m) override {
        writes.push_back({'m', m});
        if (writesFail) return false;
        muted = m;
        return true;
    }

    // No sound card: findControls found nothing to open.
    bool noCard = false;
    bool opened() const override { return !noCard; }
    // The change events the mirror listens to; another program's change is `changeBy`.
    std::function<void()> changed;
    bool watch(std::function<void()> c) override {
        changed = std::move(c);
        return true;
    }
    void unwatch() override { changed = nullptr; }
    void changeBy(qint32 v, int m) {
        volume = v;
        muted = m;
        if (changed) changed();
    }
};

class FakeCdTray : public zq::console::CdTray {
public:
    QStringList calls;
    bool open() override {
        calls << QStringLiteral("open");
        return false; // no drive: the console does not look
    }
    bool close() override {
        calls << QStringLiteral("close");
        return false;
    }
};

class RecordingRunner : public zq::console::ProgramRunner {
public:
    std::vector<QStringList> executed; // program followed by its arguments
    std::vector<QStringList> started;
    std::deque<int> exitCodes;      // then 0
    std::deque<QByteArray> outputs; // then empty
    bool startsOk = true;
    std::function<void()> during;

    int execute(const QString& program, const QStringList& args, int, QByteArray* output) override {
        executed.push_back(QStringList{program} + args);
        if (during) during();
        if (output) {
            *output = outputs.empty() ? QByteArray() : outputs.front();
            if (!outputs.empty()) outputs.pop_front();
        }
        if (exitCodes.empty()) return 0;
        int rc = exitCodes.front();
        exitCodes.pop_front();
        return rc;
    }
    bool startDetached(const QString& program, const QStringList& args) override {
        started.push_back(QStringList{program} + args);
        return startsOk;
    }
};

} // namespace pctest
