// The PC volume on ALSA's mixer library: through a stand-in for its calls, and the real library without a
// card.
#include "AlsaMixer.h"
#include "ConsoleCommands.h"
#include "PcDoubles.h"
#include "TestSupport.h"

#include "../console/ConsoleDoubles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zq;
using namespace zq::console;

namespace {

// Tests have no running event loop, so events are pumped here by hand until the condition holds.
// The condition is tested before the deadline, and one that is already true returns without
// processing any event.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(300);
    }
    return true;
}

// One simple element on a card that is not there; its poll descriptor is a pipe, a byte in it is an event.
class FakeAlsaCalls : public AlsaMixerCalls {
public:
    FakeAlsaCalls() {
        // If no pipe can be made, both ends become -1, and a later raiseEvent fails its assertion
        // on the write.
        if (::pipe(pipe_) != 0) pipe_[0] = pipe_[1] = -1;
    }
    ~FakeAlsaCalls() override {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }

    int openResult = 0;
    QByteArray element = "Master";
    unsigned elementIndex = 0;
    bool volumeControl = true, switchControl = true;
    long min = 0, max = 87, value = 0;
    int on = 1;
    bool eventsFail = false;
    // Only open, close, find and the two setters are recorded. Reads leave no trace, so after a
    // clear an empty list means that nothing was written to the card.
    QStringList calls;
    int handled = 0;
    // What another program sets; it lands when the event is handled.
    std::optional<std::pair<long, int>> pending;

    // The new state is stored before the byte goes out, so it is in place when the descriptor
    // becomes readable. ASSERT_EQ here leaves only this helper; the calling test runs on. A second
    // call before the first is handled replaces the pending state.
    void raiseEvent(long newValue, int newOn) {
        pending = {newValue, newOn};
        ASSERT_EQ(::write(pipe_[1], "e", 1), 1);
    }

    int open(const QByteArray& device) override {
        calls << QStringLiteral("open ") + QString::fromUtf8(device);
        return openResult;
    }
    void close() override { calls << QStringLiteral("close"); }
    bool findElement(const QByteArray& name, unsigned index) override {
        calls << QStringLiteral("find %1,%2").arg(QString::fromUtf8(name)).arg(index);
        return name == element && index == elementIndex;
    }
    bool hasPlaybackVolume() override { return volumeControl; }
    bool hasPlaybackSwitch() override { return switchControl; }
    int playbackVolumeRange(long& lo, long& hi) override {
        lo = min;
        hi = max;
        return 0;
    }
    int playbackVolume(long& v) override {
        v = value;
        return 0;
    }
    int setPlaybackVolumeAll(long v) override {
        calls << QStringLiteral("volume %1").arg(v);
        value = v;
        return 0;
    }
    int playbackSwitch(int& s) override {
        s = on;
        return 0;
    }
    int setPlaybackSwitchAll(int s) override {
        calls << QStringLiteral("switch %1").arg(s);
        on = s;
        return 0;
    }
    std::vector<pollfd> pollDescriptors() override { return {pollfd{pipe_[0], POLLIN, 0}}; }
    // The count goes up first, so refused and failing calls are included in it.
    int handleEvents(const std::vector<pollfd>& ready) override {
        ++handled;
        if (ready.size() != 1 || ready[0].fd != pipe_[0] || !(ready[0].revents & POLLIN)) return -EINVAL;
        char c = 0;
        // Taking the byte empties the pipe; left there, it would keep the descriptor readable and
        // raise the same event again.
        if (::read(pipe_[0], &c, 1) != 1) return -EIO;
        // Failure returns before the pending state is applied, so value and on keep what they had.
        if (eventsFail) return -ENODEV;
        if (pending) std::tie(value, on) = *pending;
        pending.reset();
        return 1;
    }

private:
    // Index 0 is the read end handed out for polling, index 1 the end raiseEvent writes to. This
    // object owns both.
    int pipe_[2] = {-1, -1};
};

// Each test builds its mixer and PcFunctions as locals over these members, so they are destroyed
// before the fakes they refer to and before the pipe closes.
class AlsaMixerTest : public zqtest::TempFolderTest {
protected:
    FakeAlsaCalls alsa;
    pctest::FakeCdTray tray;
    pctest::RecordingRunner runner;
};

} // namespace

TEST_F(AlsaMixerTest, TheSettingsElementIsReadSetAndMutedThroughTheMixerCalls) {
    // The element and its state are set before InitVolumeControls, which finds the element and
    // takes over its volume and switch.
    alsa.element = "PCM";
    alsa.value = 27;
    alsa.on = 0;
    AlsaMixer mixer{alsa, QStringLiteral("PCM")};
    PcFunctions pc{mixer, tray, runner};
    pc.InitVolumeControls();
    EXPECT_TRUE(mixer.opened());
    EXPECT_EQ(pc.gVolumeMax, 87);
    EXPECT_EQ(pc.sliVol.Value, 10169); // 27 * 32767 / 87 = 10169.07
    EXPECT_EQ(pc.chkMute, 1);          // switch off: muted
    // Taking the mute state raises chkMute_Click, which writes the same state back.
    EXPECT_EQ(alsa.calls.join(QLatin1Char(';')), QStringLiteral("open default;find PCM,0;switch 0"));

    alsa.calls.clear();
    // The slider moves by 3276, from 10169 to 13445. The result is rounded to the nearest card
    // step, giving 36 where cutting off would give 35.
    pc.StepVolumeUp();   // 13445 / 376.63 = 35.70
    pc.ToggleMute();     // unmuted: switch on
    pc.StepVolumeDown(); // back to 10169: 27
    EXPECT_EQ(alsa.calls.join(QLatin1Char(';')), QStringLiteral("volume 36;switch 1;volume 27"));
    // The get command answers in the card's own units, 27 of 87, not in slider units. For mute, 0
    // means audible, the reverse of the card's switch, which is 1 here.
    EXPECT_EQ(pc.GetSetControls(QStringLiteral("volume"), QStringLiteral("get"), 0), 27);
    EXPECT_EQ(pc.GetSetControls(QStringLiteral("mute"), QStringLiteral("get"), 0), 0);
}

TEST_F(AlsaMixerTest, AChangeEventOnThePollDescriptorIsFollowedWithoutWritingBack) {
    AlsaMixer mixer{alsa, QStringLiteral("Master")};
    PcFunctions pc{mixer, tray, runner};
    pc.InitVolumeControls();
    ASSERT_TRUE(mixer.watching());
    alsa.calls.clear();
    alsa.raiseEvent(87, 0);
    // One event carries both changes: 87 is the top of the range, so the slider reaches 32767, and
    // switch 0 reads as muted.
    ASSERT_TRUE(waitUntil([&] { return pc.sliVol.Value == 32767 && pc.chkMute == 1; }));
    EXPECT_TRUE(alsa.calls.isEmpty()) << alsa.calls.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(pc.gUpdatingVolume);

    // A card that goes away: the mixer stops listening instead of spinning on its descriptor.
    alsa.eventsFail = true;
    // These values never land, because the fake fails first. That is why the slider is still
    // expected at 32767 below.
    alsa.raiseEvent(0, 1);
    ASSERT_TRUE(waitUntil([&] { return !mixer.watching(); }));
    const int handled = alsa.handled;
    QCoreApplication::processEvents();
    EXPECT_EQ(alsa.handled, handled);
    EXPECT_EQ(pc.sliVol.Value, 32767);

    pc.ReleaseVolumeSlider();
    EXPECT_FALSE(mixer.watching());
}

TEST_F(AlsaMixerTest, ControlsTheElementLacksAreLeftOut) {
    struct Case {
        const char* name;
        int openResult;
        QByteArray element;
        bool volume, sw;
        long min, max;
        // opened is about the card and found about the element, so a card that opens without the
        // named element gives true and false.
        bool opened, found;
        std::optional<qint64> volumeId, muteId;
    };
    // Volume has id 0 and mute id 1, and a control that can't be used has no id. The upper limit
    // 1L << 40 doesn't fit the 32-bit volume range, so volume is dropped while mute stays; the
    // shift itself needs a 64-bit long.
    const std::vector<Case> cases = {
        {"both", 0, "Master", true, true, 0, 87, true, true, 0, 1},
        {"switch only", 0, "Master", false, true, 0, 87, true, true, std::nullopt, 1},
        {"volume only", 0, "Master", true, false, -10, 10, true, true, 0, std::nullopt},
        {"range beyond 32 bits", 0, "Master", true, true, 0, 1L << 40, true, true, std::nullopt, 1},
        {"no such element", 0, "Speaker", true, true, 0, 87, true, false, std::nullopt, std::nullopt},
        {"no card", -ENOENT, "Master", true, true, 0, 87, false, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAlsaCalls calls;
        calls.openResult = c.openResult;
        calls.element = c.element;
        calls.volumeControl = c.volume;
        calls.switchControl = c.sw;
        calls.min = c.min;
        calls.max = c.max;
        AlsaMixer mixer{calls, QStringLiteral("Master")};
        std::optional<MixerControls> found = mixer.findControls();
        EXPECT_EQ(mixer.opened(), c.opened);
        ASSERT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_EQ(found->volumeId, c.volumeId);
            EXPECT_EQ(found->muteId, c.muteId);
        }
        // Watching depends on the card alone: it also succeeds in the row where the element isn't
        // found.
        EXPECT_EQ(mixer.watch([] {}), c.opened);
    }
}

TEST_F(AlsaMixerTest, TheRealLibraryWithoutASoundCardDisablesTheVolumeAndSaysSoOnce) {
    QStringList devices{QStringLiteral("hw:99")};
    // The system's own default device, where this computer has no card (as the build machines).
    QFile cards(QStringLiteral("/proc/asound/cards"));
    // An unreadable list counts as no card. Where a card is listed, the default device is left
    // out, since it could open and the expectations below would fail.
    if (!cards.open(QIODevice::ReadOnly) || cards.readAll().contains("no soundcards"))
        devices << QStringLiteral("default");
    for (const QString& device : devices) {
        SCOPED_TRACE(device.toStdString());
        zqtest::MsgBoxRecorder boxes;
        LibAsoundMixerCalls calls;
        AlsaMixer mixer{calls, QStringLiteral("Master"), device.toUtf8()};
        PcFunctions pc{mixer, tray, runner};
        consoletest::RecordingSink sink;
        consoletest::RecordingCapture capture;
        ControllerLink link{sink};
        ConsoleCommands cmds{link, pc, capture};
        pc.InitVolumeControls();
        EXPECT_FALSE(mixer.opened());
        EXPECT_FALSE(mixer.watching());
        EXPECT_EQ(pc.gVolumeControlID, -1);
        EXPECT_TRUE(boxes.calls().empty());
        // Five commands over three ids, two of them repeated, must together raise a single message
        // box. Initialising raised none.
        for (int id : {-6, -7, -8, -6, -8})
            cmds.ExecuteCommand(id, 0, 0, 0, 0, 0);
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("没有找到音量控制设备，不能调节音量！")});
        EXPECT_EQ(pc.sliVol.Value, 0);
        EXPECT_EQ(pc.chkMute, 0);
    }
}

TEST(MixerElementNameTest, TheSettingNamesASimpleElementAndItsIndex) {
    struct Case {
        QString setting;
        MixerElementName name;
    };
    // Blanks around the name and the index are trimmed, and quotes are removed while the space
    // inside them stays. Without a comma the index is 0.
    const std::vector<Case> cases = {
        {QStringLiteral("Master"), {"Master", 0}},
        {QStringLiteral(" PCM "), {"PCM", 0}},
        {QStringLiteral("Headphone,1"), {"Headphone", 1}},
        {QStringLiteral("'Master Front',0"), {"Master Front", 0}},
        {QStringLiteral("Front, 2"), {"Front", 2}},
        {QStringLiteral(""), {"Master", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        EXPECT_EQ(mixerElementName(c.setting), c.name);
    }
}

TEST(MixerElementNameTest, SettingValuesThatAreNoElementNameAreRefused) {
    struct Name {
        QString name;
        bool safe;
    };
    // A space, a comma and digits pass; a leading dash, a semicolon and a line break do not.
    // Length is limited too: 14 characters pass and 65 are refused, but the rows don't pin the
    // exact limit.
    const std::vector<Name> names = {
        {QStringLiteral("Master"), true},
        {QStringLiteral("PCM"), true},
        {QStringLiteral("Master Front,0"), true},
        {QStringLiteral("-D"), false},
        {QStringLiteral(""), false},
        {QStringLiteral("a;rm"), false},
        {QStringLiteral("x\ny"), false},
        {QString(65, QLatin1Char('a')), false},
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.name.toStdString());
        EXPECT_EQ(isSafeMixerControlName(n.name), n.safe);
    }
}
