// The amixer back-end: what it reads from amixer's report and the fixed command lines it runs.
#include "PcDoubles.h"

#include <gtest/gtest.h>

using namespace zq::console;

namespace {

// The two channels differ on purpose, 39321 against 30000, so the test can tell that the level
// comes from the first channel line carrying a value. The bare "Mono:" line above them has no
// figures and must not end the search.
const QByteArray kStereo = "Simple mixer control 'Master',0\n"
                           "  Capabilities: pvolume pswitch pswitch-joined\n"
                           "  Playback channels: Front Left - Front Right\n"
                           "  Limits: Playback 0 - 65536\n"
                           "  Mono:\n"
                           "  Front Left: Playback 39321 [60%] [on]\n"
                           "  Front Right: Playback 30000 [46%] [on]\n";

// The raw level is 27 of 87. The bracketed percentage and decibel figures stand beside it and must
// not be taken for it.
const QByteArray kMonoMuted = "Simple mixer control 'Master',0\n"
                              "  Capabilities: pvolume pvolume-joined pswitch pswitch-joined\n"
                              "  Playback channels: Mono\n"
                              "  Limits: Playback 0 - 87\n"
                              "  Mono: Playback 27 [31%] [-45.00dB] [off]\n";

// A control with a switch but no level: the limits and the level stay unset while [on] is still
// read as not muted.
const QByteArray kSwitchOnly = "Simple mixer control 'Speaker',0\n"
                               "  Capabilities: pswitch\n"
                               "  Playback channels: Mono\n"
                               "  Mono: Playback [on]\n";

// The range, level and switch here all belong to capture, so none of them may be reported as
// playback values.
const QByteArray kCaptureOnly = "Simple mixer control 'Capture',0\n"
                                "  Capabilities: cvolume cswitch\n"
                                "  Limits: Capture 0 - 63\n"
                                "  Front Left: Capture 40 [63%] [on]\n";

} // namespace

TEST(AmixerTest, ReportsAreReadForLimitsLevelAndSwitch) {
    struct Case {
        const char* name;
        QByteArray text;
        // An empty optional means the report did not give the value. It has to stay apart from 0,
        // which is a real lower limit and also means "not muted".
        std::optional<qint32> min, max, volume;
        std::optional<int> muted;
    };
    // In the garbage row the limits run from 9 down to 3. Such a range is dropped as a whole,
    // neither swapped nor half kept.
    const std::vector<Case> cases = {
        {"stereo", kStereo, 0, 65536, 39321, 0},
        {"mono muted", kMonoMuted, 0, 87, 27, 1},
        {"switch only", kSwitchOnly, std::nullopt, std::nullopt, std::nullopt, 0},
        {"capture only", kCaptureOnly, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"garbage", QByteArray("\x01\xff Playback: [[[\n Limits: Playback 9 - 3\n"), std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
        {"empty", QByteArray(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmixerReading r = parseAmixerOutput(c.text);
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.max, c.max);
        EXPECT_EQ(r.volume, c.volume);
        EXPECT_EQ(r.muted, c.muted);
    }
}

TEST(AmixerTest, CommandLinesAreFixedAndCarryOnlyTheControlAndTheValue) {
    pctest::RecordingRunner runner;
    AmixerMixer mixer{runner, QStringLiteral("Master")};
    // Replies are handed out in order: the first to findControls, the second to readVolume, the
    // third to readMute. That is why readMute answers 1 although the first two reports show the
    // switch on.
    runner.outputs = {kStereo, kStereo, kMonoMuted};
    std::optional<MixerControls> c = mixer.findControls();
    ASSERT_TRUE(c);
    // The report holds no numeric ids, so 0 and 1 come from the back-end itself.
    EXPECT_EQ(c->volumeId, 0);
    EXPECT_EQ(c->muteId, 1);
    EXPECT_EQ(c->volumeMin, 0);
    EXPECT_EQ(c->volumeMax, 65536);
    EXPECT_EQ(mixer.readVolume(), 39321);
    EXPECT_EQ(mixer.readMute(), 1);
    EXPECT_TRUE(mixer.writeVolume(1234));
    EXPECT_TRUE(mixer.writeMute(1));
    EXPECT_TRUE(mixer.writeMute(0));
    const QString sget = QStringLiteral("sget"), sset = QStringLiteral("sset"), q = QStringLiteral("-q");
    const QString prog = QStringLiteral("amixer"), ctl = QStringLiteral("Master");
    // Each read starts the program again, so nothing is cached between calls. The arguments are
    // separate list entries rather than one shell line, and the value travels as decimal text.
    const std::vector<QStringList> expected = {
        {prog, sget, ctl},
        {prog, sget, ctl},
        {prog, sget, ctl},
        {prog, q, sset, ctl, QStringLiteral("1234")},
        {prog, q, sset, ctl, QStringLiteral("mute")},
        {prog, q, sset, ctl, QStringLiteral("unmute")},
    };
    EXPECT_EQ(runner.executed, expected);
}

TEST(AmixerTest, AMissingProgramOrControlMeansNoMixer) {
    pctest::RecordingRunner runner;
    AmixerMixer mixer{runner, QStringLiteral("-D evil")}; // unusable name: back to Master
    // The codes are used up in order: -1 for a program that could not be started, then 1 for the
    // failing read and 1 for the failing write.
    runner.exitCodes = {-1, 1, 1};
    EXPECT_FALSE(mixer.findControls());
    EXPECT_FALSE(mixer.readVolume());
    EXPECT_FALSE(mixer.writeVolume(3));
    // A failed lookup does not block the later calls; read and write each still run the program
    // and fail by themselves.
    ASSERT_EQ(runner.executed.size(), 3u);
    EXPECT_EQ(runner.executed[0].at(2), QStringLiteral("Master"));
}

TEST(AmixerTest, ControlNamesThatCouldBeOptionsAreRefused) {
    struct Name {
        QString name;
        bool safe;
    };
    // Blanks, commas and digits are fine inside a name, but a leading dash, a shell character, a
    // line break or no text at all is refused. The last name has only allowed letters and fails by
    // its length of 65.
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

TEST(AmixerTest, TheRealRunnerReportsExitCodesAndMissingPrograms) {
    QProcessRunner runner;
    QByteArray out;
    // A non-zero exit does not discard the output: both the code 3 and the printed line arrive.
    EXPECT_EQ(runner.execute(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("echo hi; exit 3")}, 5000, &out),
              3);
    EXPECT_EQ(out, QByteArray("hi\n"));
    // The value -1 keeps "not started" apart from an exit code, and a caller that wants no output
    // may pass a null pointer.
    EXPECT_EQ(runner.execute(QStringLiteral("/nonexistent/amixer"), {}, 2000, nullptr), -1);
}
