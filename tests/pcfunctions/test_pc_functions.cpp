// The PC commands through ExecuteCommand, the volume mirror's steps and mute, and the guarded shutdown.
#include "ConsoleCommands.h"
#include "Globals.h"
#include "PcDoubles.h"
#include "TestSupport.h"
#include "os/RegistrySettings.h"

#include "../console/ConsoleDoubles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace zq;
using namespace zq::console;
using pctest::MixerWrite;

namespace {

// Runs PcFunctions against doubles for the mixer, the tray and the process runner. The callbacks
// write one word each into a shared list, so a test can compare which were called and in what
// order. shutdownPrompt, captureEnabled and volumeShown stay unset here, because what happens
// without them is tested too.
class PcFunctionsTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        pc.onMinimize = [this] { hooks << QStringLiteral("minimise"); };
        pc.onExit = [this] { hooks << QStringLiteral("exit"); };
        pc.onCapture = [this] { hooks << QStringLiteral("capture"); };
        pc.closeDatabase = [this] { hooks << QStringLiteral("close db"); };
        pc.reopenDatabase = [this] { hooks << QStringLiteral("reopen db"); };
        pc.showMainWindow = [this](bool shown) {
            hooks << (shown ? QStringLiteral("show") : QStringLiteral("hide"));
        };
    }

    // A mixer of 0..65535 at `volume`, the mirror set up from it.
    void initAt(qint32 volume, int muted = 0) {
        // The range, level and switch must be in place before InitVolumeControls, which reads them
        // to set the slider and the mute box. The writes are cleared last, so later comparisons
        // see only what the tested call did.
        mixer.withRange(0, 65535);
        mixer.volume = volume;
        mixer.muted = muted;
        pc.InitVolumeControls();
        mixer.writes.clear();
    }

    // Default settings rather than stored ones, so the expected command lines do not depend on the
    // registry.
    static PcSettings testSettings() { return PcSettings{}; }

    // Declaration order matters: members are built from top to bottom, and pc takes the three
    // doubles in its constructor.
    pctest::FakeMixer mixer;
    pctest::FakeCdTray tray;
    pctest::RecordingRunner runner;
    PcFunctions pc{mixer, tray, runner, testSettings()};
    QStringList hooks;
};

// The full set of effects expected from one command. An empty list is a check as well: that double
// must not have been touched.
struct TableCase {
    int commandId;
    QStringList hooks;
    QStringList tray;
    // The letter tells the kind of write, 'v' for the level and 'm' for the switch. The number is
    // in mixer units, not slider units.
    std::vector<MixerWrite> writes;
    std::vector<QStringList> started;
};

} // namespace

TEST_F(PcFunctionsTest, EachPcCommandOfExecuteCommandReachesItsFunction) {
    consoletest::RecordingSink sink;
    consoletest::RecordingCapture capture;
    // A step is 3276 slider units, about a tenth of 32767. Going up, 13276 * 65535 / 32767 =
    // 26552.4 is written as 26552; going down, 6724 gives 13448.2 and so 13448.
    const std::vector<TableCase> cases = {
        {-1, {QStringLiteral("minimise")}, {}, {}, {}},
        {-4, {}, {QStringLiteral("open")}, {}, {}},
        {-5, {}, {QStringLiteral("close")}, {}, {}},
        {-6, {}, {}, {{'v', 26552}}, {}}, // 10000 + 3276 = 13276 slider units
        {-7, {}, {}, {{'v', 13448}}, {}}, // 10000 - 3276 = 6724
        {-8, {}, {}, {{'m', 1}}, {}},
        {-9, {}, {}, {}, {{QStringLiteral("pavucontrol")}}},
        {-10, {QStringLiteral("capture")}, {}, {}, {}},
        {-2, {QStringLiteral("exit")}, {}, {}, {}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.commandId);
        initAt(20000); // position round(20000 * 32767 / 65535) = 10000
        ASSERT_EQ(pc.sliVol.Value, 10000);
        // The rows share one fixture, so whatever an earlier row changed is put back first.
        // Without this the mute row would leave the box set for the rows after it.
        pc.chkMute = 0;
        mixer.muted = 0;
        hooks.clear();
        tray.calls.clear();
        runner.started.clear();
        ControllerLink link{sink};
        ConsoleCommands cmds{link, pc, capture};
        // The values 7 to 10 are arbitrary parameters. None of them may show up in the results of
        // a PC command.
        cmds.ExecuteCommand(c.commandId, 7, 8, 9, 10, 0);
        EXPECT_EQ(hooks, c.hooks);
        EXPECT_EQ(tray.calls, c.tray);
        EXPECT_EQ(mixer.writes, c.writes);
        EXPECT_EQ(runner.started, c.started);
        // These commands act on this computer, so nothing may be queued for the controller.
        EXPECT_TRUE(link.localQueue.empty());
    }
}

TEST_F(PcFunctionsTest, VolumeStepsStopAtTheSliderBoundsAndWriteTheMixerValue) {
    struct Step {
        int start;
        bool up;
        int position;
        std::vector<MixerWrite> writes;
    };
    // Up from 30000 the sum 33276 is cut to 32767, which is the mixer's 65535; down from 2000 the
    // result -1276 is cut to 0. In the middle, 16383 + 3276 = 19659 gives 39318.6 and so 39319,
    // while 16384 - 3276 = 13108 gives 26216.4 and so 26216.
    const std::vector<Step> steps = {
        {30000, true, 32767, {{'v', 65535}}}, // the sum is cut to Max
        {32767, true, 32767, {}},             // at Max: nothing
        {2000, false, 0, {{'v', 0}}},         // cut to Min
        {0, false, 0, {}},                    // at Min: nothing
        {16383, true, 19659, {{'v', 39319}}},
        {16384, false, 13108, {{'v', 26216}}},
    };
    mixer.withRange(0, 65535);
    pc.InitVolumeControls();
    // The scale is slider units per mixer unit: a mixer level is multiplied by it to get a
    // position, and a position is divided by it to get a level.
    EXPECT_DOUBLE_EQ(pc.gVolumeScale, 32767.0 / 65535.0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.start);
        mixer.writes.clear();
        // The writes were cleared before this assignment, so the two rows that already stand at a
        // bound also show that setting the slider by hand writes nothing.
        pc.sliVol.Value = s.start;
        s.up ? pc.StepVolumeUp() : pc.StepVolumeDown();
        EXPECT_EQ(pc.sliVol.Value, s.position);
        EXPECT_EQ(mixer.writes, s.writes);
    }
}

TEST_F(PcFunctionsTest, SetUpMirrorsTheMixerAndMuteTogglesBothWays) {
    initAt(65535, 1);
    EXPECT_EQ(pc.sliVol.Value, 32767);
    EXPECT_EQ(pc.chkMute, 1);
    EXPECT_TRUE(mixer.writes.empty());

    pc.ToggleMute();
    EXPECT_EQ(pc.chkMute, 0);
    pc.ToggleMute();
    EXPECT_EQ(pc.chkMute, 1);
    // Each toggle writes the new state once, first 0 and then 1, so the box and the mixer end up
    // equal.
    EXPECT_EQ(mixer.writes, (std::vector<MixerWrite>{{'m', 0}, {'m', 1}}));
    EXPECT_EQ(mixer.muted, 1);
}

TEST_F(PcFunctionsTest, ChangesByAnotherProgramAreFollowedWithoutWritingBack) {
    initAt(0, 0);
    int shown = 0;
    pc.volumeShown = [&] { ++shown; };
    // The fields are set directly, which neither records a write nor raises the change event. The
    // mirror therefore learns of the change only through the MixerChanged call below.
    mixer.volume = 32768; // another program's change
    mixer.muted = 1;
    pc.MixerChanged();
    // 32768 * 32767 / 65535 = 16383.75, which rounds to 16384.
    EXPECT_EQ(pc.sliVol.Value, 16384);
    EXPECT_EQ(pc.chkMute, 1);
    // Writing the rounded position back would replace the other program's exact level with a
    // nearby one.
    EXPECT_TRUE(mixer.writes.empty());
    // Two values changed, the level and the switch, and the display is told twice.
    EXPECT_EQ(shown, 2);
    // Both flags must be down again when MixerChanged returns; they mark only the time of the
    // update itself.
    EXPECT_FALSE(pc.gUpdatingVolume);
    EXPECT_FALSE(pc.gUpdatingMute);
}

TEST_F(PcFunctionsTest, TheMirrorFollowsChangeEventsWhileSetUpAndStopsAtRelease) {
    mixer.withRange(0, 100);
    pc.InitVolumeControls();
    // InitVolumeControls installs this callback. From then on a change in the mixer reaches the
    // slider without a direct call to MixerChanged.
    ASSERT_TRUE(mixer.changed);
    mixer.changeBy(50, 1);
    EXPECT_EQ(pc.sliVol.Value, 16384); // 50 * 327.67 = 16383.5, to the even 16384
    EXPECT_EQ(pc.chkMute, 1);
    EXPECT_TRUE(mixer.writes.empty());
    pc.ReleaseVolumeSlider();
    // The callback must be gone after the release, so the change to 0 below leaves the slider at
    // 16384.
    EXPECT_FALSE(mixer.changed);
    mixer.changeBy(0, 0);
    EXPECT_EQ(pc.sliVol.Value, 16384);
}

TEST_F(PcFunctionsTest, WithoutASoundCardTheVolumeCommandsSaySoOnceAndDoNothing) {
    zqtest::MsgBoxRecorder boxes;
    consoletest::RecordingSink sink;
    consoletest::RecordingCapture capture;
    ControllerLink link{sink};
    ConsoleCommands cmds{link, pc, capture};
    // Has to be set before InitVolumeControls, which looks for the card.
    mixer.noCard = true;
    pc.InitVolumeControls();
    pc.sliVol.Value = 100;
    // Four commands of three kinds, the first one repeated at the end, yet only one message is
    // expected: the notice is given once, not once per command or per kind.
    for (int id : {-6, -7, -8, -6})
        cmds.ExecuteCommand(id, 0, 0, 0, 0, 0);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("没有找到音量控制设备，不能调节音量！")});
    EXPECT_EQ(boxes.calls()[0].icon(), ui::vbExclamation);
    // Here the slider must stay put. This differs from a card that merely lacks the controls,
    // where the slider still moves.
    EXPECT_EQ(pc.sliVol.Value, 100);
    EXPECT_EQ(pc.chkMute, 0);
    EXPECT_TRUE(mixer.writes.empty());
    EXPECT_FALSE(mixer.changed);
}

TEST_F(PcFunctionsTest, GetSetControlsMatchesTheControlExactlyAndTheActionInAnyCase) {
    initAt(1234, 0);
    struct Call {
        QString control, action;
        qint32 value;
        qint32 result;
        std::vector<MixerWrite> writes;
    };
    // A get returns the mixer's own level, 1234, not the slider position. A set returns the value
    // it wrote, and -1 means refused with no write. Both ends of the range are tried: 65535 is
    // accepted, 65536 and -1 are not. A wrong letter case is forgiven in the action but not in the
    // control name.
    const std::vector<Call> calls = {
        {QStringLiteral("volume"), QStringLiteral("GET"), 0, 1234, {}},
        {QStringLiteral("Volume"), QStringLiteral("get"), 0, -1, {}},
        {QStringLiteral("volume"), QStringLiteral("Set"), 65535, 65535, {{'v', 65535}}},
        {QStringLiteral("volume"), QStringLiteral("set"), 65536, -1, {}},
        {QStringLiteral("volume"), QStringLiteral("set"), -1, -1, {}},
        {QStringLiteral("mute"), QStringLiteral("SET"), 1, 1, {{'m', 1}}},
        {QStringLiteral("mute"), QStringLiteral("set"), 2, -1, {}},
        {QStringLiteral("Mute"), QStringLiteral("set"), 0, -1, {}},
        {QStringLiteral("mute"), QStringLiteral("toggle"), 0, -1, {}},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE((c.control + QLatin1Char('/') + c.action).toStdString());
        mixer.writes.clear();
        EXPECT_EQ(pc.GetSetControls(c.control, c.action, c.value), c.result);
        EXPECT_EQ(mixer.writes, c.writes);
    }
    // The value 10 lies within the range, so this -1 comes from the mixer refusing the write, not
    // from the range check.
    mixer.writesFail = true;
    EXPECT_EQ(pc.GetSetControls(QStringLiteral("volume"), QStringLiteral("set"), 10), -1);
}

TEST_F(PcFunctionsTest, WithoutMixerControlsTheCommandsMoveOnlyTheMirror) {
    zqtest::MsgBoxRecorder boxes;
    // Without a withRange call the double offers no controls, and both ids stay at -1, the mark
    // for "none".
    pc.InitVolumeControls(); // no mixer at all
    EXPECT_EQ(pc.gVolumeControlID, -1);
    EXPECT_EQ(pc.gMuteControlID, -1);
    EXPECT_EQ(pc.GetSetControls(QStringLiteral("volume"), QStringLiteral("get"), 0), -1);
    pc.sliVol.Value = 100;
    pc.StepVolumeUp();
    pc.ToggleMute();
    // 100 + 3276 = 3376: the step is taken on the slider alone, with no write and no message.
    EXPECT_EQ(pc.sliVol.Value, 3376);
    EXPECT_EQ(pc.chkMute, 1);
    EXPECT_TRUE(mixer.writes.empty());
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_FALSE(mixer.changed);
}

TEST_F(PcFunctionsTest, MixerRunTimeFailuresAreShownWithTheMainWindowHidden) {
    // Each row fails in one of two ways: an error thrown during the lookup, or a lookup that
    // succeeds with an id that cannot be used.
    struct Failure {
        std::optional<MixerError> thrown;
        std::optional<qint64> volumeId;
        QString text;
    };
    // 40000 is above 32767, the largest 16-bit signed number, so storing the id ends in overflow
    // error 6. In the second row the id 0 would be fine, and the thrown error 5 is what gets
    // shown.
    const std::vector<Failure> failures = {
        {std::nullopt, 40000, QStringLiteral("音量控制初始化出错. \n\n[6]溢出")},
        {MixerError{5, QStringLiteral("无效的过程调用或参数")}, 0,
         QStringLiteral("音量控制初始化出错. \n\n[5]无效的过程调用或参数")},
    };
    for (const Failure& f : failures) {
        zqtest::MsgBoxRecorder boxes;
        hooks.clear();
        // withRange must come first, because the next line changes the id inside the controls it
        // provides.
        mixer.withRange(0, 100);
        mixer.controls->volumeId = f.volumeId;
        mixer.throwOnFind = f.thrown;
        pc.InitMixer();
        ASSERT_EQ(boxes.prompts(), QStringList{f.text});
        EXPECT_EQ(boxes.calls()[0].buttons(), ui::vbOKOnly);
        // The window is hidden before the message and shown again afterwards, also on this error
        // path.
        EXPECT_EQ(hooks, (QStringList{QStringLiteral("hide"), QStringLiteral("show")}));
        // After either failure no volume id is kept, so later calls see a mixer without that
        // control.
        EXPECT_EQ(pc.gVolumeControlID, -1);
    }
}

TEST_F(PcFunctionsTest, ShutdownRunsTheConfiguredCommandOnlyAfterThePromptRanOut) {
    consoletest::RecordingSink sink;
    consoletest::RecordingCapture capture;
    ControllerLink link{sink};
    ConsoleCommands cmds{link, pc, capture};

    // No prompt: never shut down without the count-down.
    cmds.ExecuteCommand(ckShutdownPC, 0, 0, 0, 0, 0);
    EXPECT_TRUE(runner.executed.empty());

    // The prompt reads this variable by reference, so changing it later changes the answer without
    // installing a new prompt.
    bool goAhead = false;
    pc.shutdownPrompt = [&] {
        hooks << QStringLiteral("prompt");
        return goAhead;
    };
    cmds.ExecuteCommand(ckShutdownPC, 0, 0, 0, 0, 0);
    // After a refusal the list holds the prompt alone: the database was not closed.
    EXPECT_EQ(hooks, QStringList{QStringLiteral("prompt")});
    EXPECT_TRUE(runner.executed.empty());

    hooks.clear();
    goAhead = true;
    // Called while the command runs, which puts the command into the same list as the callbacks.
    // This proves that the database is closed before the command starts and is not reopened after
    // a success.
    runner.during = [this] { hooks << QStringLiteral("command"); };
    // Parameters of the action never reach the command line.
    cmds.ExecuteCommand(ckShutdownPC, 1, 2, 3, 4, 0);
    EXPECT_EQ(hooks,
              (QStringList{QStringLiteral("prompt"), QStringLiteral("close db"), QStringLiteral("command")}));
    // One run in total over the three requests, so neither the missing prompt nor the refusal
    // started anything.
    ASSERT_EQ(runner.executed.size(), 1u);
    EXPECT_EQ(runner.executed[0], (QStringList{QStringLiteral("systemctl"), QStringLiteral("poweroff")}));
}

TEST_F(PcFunctionsTest, AFailedShutdownReopensTheDatabaseAndSaysSo) {
    zqtest::MsgBoxRecorder boxes;
    pc.shutdownPrompt = [] { return true; };
    // 1 is a command that ran and failed, -1 one that could not be started. Both have to bring the
    // database back, or the program would go on without it.
    for (int rc : {1, -1}) {
        SCOPED_TRACE(rc);
        hooks.clear();
        runner.exitCodes = {rc};
        // The second round also shows that a failed attempt does not block the next one.
        pc.ShutdownComputer();
        EXPECT_EQ(hooks, (QStringList{QStringLiteral("close db"), QStringLiteral("reopen db")}));
    }
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("不能关闭计算机，请检查计算机的关机设置！"));
    EXPECT_EQ(boxes.calls()[0].icon(), ui::vbExclamation);
}

TEST_F(PcFunctionsTest, TheShutdownCommandRunsBesideTheWindowAndAFailureIsToldWhenItEnds) {
    zqtest::MsgBoxRecorder boxes;
    // A shutdown command that ends, failing, only once the test lets it.
    const QString go = path(QStringLiteral("go")), running = path(QStringLiteral("running"));
    PcSettings s = testSettings();
    // With sh -c the first argument after the script is $0 and the next is $1, so $0 is `go` and
    // $1 is `running`; swapping them would break the handshake. The script ends with 1 to take the
    // failure path.
    s.shutdownCommand = {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                         QStringLiteral(": > \"$1\"; while [ ! -e \"$0\" ]; do sleep 0.02; done; exit 1"), go,
                         running};
    QProcessRunner real;
    PcFunctions shutdown{mixer, tray, real, s};
    shutdown.closeDatabase = [this] { hooks << QStringLiteral("close db"); };
    shutdown.reopenDatabase = [this] { hooks << QStringLiteral("reopen db"); };
    int prompts = 0;
    shutdown.shutdownPrompt = [&] {
        ++prompts;
        return true;
    };
    shutdown.ShutdownComputer();
    // Back at once, with the command still running.
    EXPECT_EQ(hooks, QStringList{QStringLiteral("close db")});
    EXPECT_TRUE(boxes.calls().empty());
    // The request counts as under way until the process has ended, not just until ShutdownComputer
    // returns.
    EXPECT_TRUE(shutdown.shutdownUnderWay());
    shutdown.ShutdownComputer(); // a second request meanwhile opens no prompt
    EXPECT_EQ(prompts, 1);
    // The event loop runs while the command does.
    QDeadlineTimer started(10000);
    // The start is awaited by running the event loop. The limit of ten seconds turns a hang into a
    // failed assertion.
    while (!QFile::exists(running) && !started.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(QFile::exists(running));
    EXPECT_TRUE(boxes.calls().empty());

    // Creating the empty file is the signal that lets the command end; its content does not
    // matter.
    QFile f(go);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDeadlineTimer deadline(10000);
    // The end of the process is handled from the event loop, so the message can appear only while
    // events are processed here.
    while (boxes.calls().empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("不能关闭计算机，请检查计算机的关机设置！")});
    // The database is reopened only now, after the command has failed, and not when
    // ShutdownComputer returned.
    EXPECT_EQ(hooks, (QStringList{QStringLiteral("close db"), QStringLiteral("reopen db")}));
    EXPECT_FALSE(shutdown.shutdownUnderWay());
}

TEST_F(PcFunctionsTest, ACancelledPromptLetsTheNextRequestAskAgain) {
    int prompts = 0;
    pc.shutdownPrompt = [&] {
        ++prompts;
        // Asks again from inside the prompt. Were the request not already marked as under way,
        // this would call the prompt without end.
        pc.ShutdownComputer(); // asked again while the count-down runs: nothing more
        return false;
    };
    pc.ShutdownComputer();
    EXPECT_EQ(prompts, 1);
    // The refusal must clear the mark again, otherwise the next request would be ignored and the
    // count would stay at 1.
    EXPECT_FALSE(pc.shutdownUnderWay());
    pc.ShutdownComputer();
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(runner.executed.empty());
}

TEST_F(PcFunctionsTest, TheMixerProgramThatCannotStartGetsTheMessage) {
    zqtest::MsgBoxRecorder boxes;
    consoletest::RecordingSink sink;
    consoletest::RecordingCapture capture;
    ControllerLink link{sink};
    ConsoleCommands cmds{link, pc, capture};
    // The runner now reports that the start failed; the command answers with a message and throws
    // nothing.
    runner.startsOk = false;
    cmds.ExecuteCommand(ckPcVolumeAdjust, 0, 0, 0, 0, 0);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("没有找到音量调节组件，不能调节音量！")});

    // The real runner with a program that does not exist.
    QProcessRunner real;
    PcSettings s = testSettings();
    // The path lies in the test's own folder, where nothing of that name was created, so the start
    // fails on every machine.
    s.mixerProgram = {path(QStringLiteral("no-such-mixer"))};
    PcFunctions missing{mixer, tray, real, s};
    EXPECT_FALSE(missing.startVolumeMixer());
}

TEST_F(PcFunctionsTest, TheRealRunnerReportsExitCodesAndMissingPrograms) {
    QProcessRunner real;
    QByteArray out;
    // The script prints before it exits with 3, so both the output and the code must come back.
    EXPECT_EQ(real.execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo hi; exit 3")},
                           5000, &out),
              3);
    EXPECT_EQ(out, QByteArray("hi\n"));
    EXPECT_EQ(real.execute(QStringLiteral("/nonexistent/program"), {}, 2000, nullptr), -1);
}

TEST_F(PcFunctionsTest, CaptureRunsOnlyWhileItsMenuIsEnabled) {
    // Without a captureEnabled callback the answer is no, so capture stays off until something
    // allows it.
    EXPECT_FALSE(pc.captureMenuEnabled());
    bool enabled = true;
    // The callback is asked at each call. A change of `enabled` therefore shows at once, with no
    // stored copy to refresh.
    pc.captureEnabled = [&] { return enabled; };
    EXPECT_TRUE(pc.captureMenuEnabled());
    enabled = false;
    EXPECT_FALSE(pc.captureMenuEnabled());
}

TEST_F(PcFunctionsTest, SettingsComeFromTheRegistryAndUnusableValuesKeepTheDefaults) {
    // Read before anything is saved, so these are the built-in values that the fallbacks below are
    // compared with.
    PcSettings defaults = readPcSettings();
    EXPECT_EQ(defaults.shutdownCommand,
              (QStringList{QStringLiteral("systemctl"), QStringLiteral("poweroff")}));
    EXPECT_EQ(defaults.cdDevice, QStringLiteral("/dev/cdrom"));
    EXPECT_EQ(defaults.mixerControl, QStringLiteral("Master"));

    // The lambda returns nothing because ASSERT_TRUE leaves by a plain return. It ends only the
    // lambda, not the test around it.
    auto save = [](const QString& key, const QString& value) {
        ASSERT_TRUE(os::SaveSetting(QStringLiteral("ZQControl"), QStringLiteral("Settings"), key, value));
    };
    // The stored line is split into words at the blanks; the quotes group a word and are removed,
    // so "now" arrives as now.
    save(pcsetting::ShutdownCommand, QStringLiteral("/sbin/shutdown -h \"now\""));
    save(pcsetting::VolumeMixerProgram, QStringLiteral("alsamixer"));
    save(pcsetting::CdDevice, QStringLiteral("/dev/sr1"));
    save(pcsetting::MixerControl, QStringLiteral("PCM"));
    PcSettings s = readPcSettings();
    EXPECT_EQ(s.shutdownCommand,
              (QStringList{QStringLiteral("/sbin/shutdown"), QStringLiteral("-h"), QStringLiteral("now")}));
    EXPECT_EQ(s.mixerProgram, QStringList{QStringLiteral("alsamixer")});
    EXPECT_EQ(s.cdDevice, QStringLiteral("/dev/sr1"));
    EXPECT_EQ(s.mixerControl, QStringLiteral("PCM"));

    // Three unusable values: a device that is no absolute path, a control name that looks like an
    // option, and a command made of blanks, which has no words.
    save(pcsetting::CdDevice, QStringLiteral("sr0"));
    save(pcsetting::MixerControl, QStringLiteral("--help"));
    save(pcsetting::ShutdownCommand, QStringLiteral("   "));
    s = readPcSettings();
    // The fallback is the built-in default, not the good value /dev/sr1 that was read before.
    EXPECT_EQ(s.cdDevice, QStringLiteral("/dev/cdrom"));
    EXPECT_EQ(s.mixerControl, QStringLiteral("Master"));
    EXPECT_EQ(s.shutdownCommand, defaults.shutdownCommand);
}

TEST_F(PcFunctionsTest, TheTrayIoctlsFailQuietlyOnWhatIsNoDrive) {
    QFile plain(path(QStringLiteral("not-a-drive")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Three ways of not being a drive: a path that does not exist, an ordinary file that opens but
    // has no tray, and an empty name.
    for (const QString& device : {path(QStringLiteral("missing")), plain.fileName(), QString()}) {
        SCOPED_TRACE(device.toStdString());
        IoctlCdTray t{device};
        EXPECT_FALSE(t.open());
        EXPECT_FALSE(t.close());
    }
}

TEST_F(PcFunctionsTest, RoundingTakesHalvesToTheEvenNeighbourAndRefusesOverflow) {
    struct R {
        double v;
        std::optional<qint64> r;
    };
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 16383.5 gives 16384. The range
    // is checked after rounding, so 32767.4 still fits while 32767.5 would become 32768 and gives
    // no value. A NaN gives none either.
    const std::vector<R> rows = {{0.5, 0},
                                 {1.5, 2},
                                 {2.5, 2},
                                 {-0.5, 0},
                                 {16383.5, 16384},
                                 {32767.4, 32767},
                                 {32767.5, std::nullopt},
                                 {std::nan(""), std::nullopt}};
    for (const R& row : rows) {
        SCOPED_TRACE(row.v);
        EXPECT_EQ(roundHalfEven(row.v, -32768, 32767), row.r);
    }
}
