// The volume control's events from slider moves and mute boxes, SetVol and IsMute, on the real widget.
#include "ZQVol.h"
#include "ui/Tag.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>
#include <gtest/gtest.h>

using zq::console::ZQVol;

namespace {

using Events = std::vector<std::pair<int, int>>;

// The lambdas hold this and the connections have no context object, so they last as long as the
// widget. Declare a Recorder after its ZQVol and never copy or move it, or the events go to the
// wrong object.
struct Recorder {
    Events changes, resets;
    explicit Recorder(ZQVol& v) {
        QObject::connect(&v, &ZQVol::Change, [this](int c, int n) { changes.push_back({c, n}); });
        QObject::connect(&v, &ZQVol::ResetVol, [this](int c, int n) { resets.push_back({c, n}); });
    }
};

struct MoveCase {
    const char* name;
    bool link1, link2;
    int line;
    int startLevel; // SetVol on every line first
    int moveBy;     // positive: up (louder)
    Events expected;
    std::array<int, 4> levels; // levels shown afterwards
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, RaisesStepEvents) {
    const MoveCase& c = GetParam();
    ZQVol vol;
    vol.chkVolLink[0]->setChecked(c.link1);
    vol.chkVolLink[1]->setChecked(c.link2);
    for (int i = 0; i < 4; ++i) vol.SetVol(i, c.startLevel);
    Recorder rec(vol);
    QSlider* s = vol.sldVol[size_t(c.line)];
    // Slider values run against levels: value = 31 - level. Level 10 sits at 21, and moving up by
    // 3 sets 18, which is level 13. setValue emits before it returns, so the events can be checked
    // straight away.
    s->setValue(s->value() - c.moveBy);
    EXPECT_EQ(rec.changes, c.expected);
    EXPECT_TRUE(rec.resets.empty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vol.level(i), c.levels[size_t(i)]) << "line " << i;
    EXPECT_TRUE(vol.busyMark().isEmpty());
}

// Long moves arrive in parts that add up to the whole move: 20 gives 15 and 5, and 16 gives 15 and
// 1. A move of 31 gives 15 and 16, so a last part can be 16.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(
        MoveCase{"line0Up3", false, false, 0, 10, 3, {{5, 3}}, {13, 10, 10, 10}},
        MoveCase{"line0Down20", false, false, 0, 25, -20, {{6, 15}, {6, 5}}, {5, 25, 25, 25}},
        MoveCase{"line3Up2", false, false, 3, 10, 2, {{11, 2}}, {10, 10, 10, 12}},
        MoveCase{"line2Down1", false, false, 2, 10, -1, {{10, 1}}, {10, 10, 9, 10}},
        MoveCase{"line1Down4Linked", true, false, 1, 10, -4, {{2, 4}}, {6, 6, 10, 10}},
        MoveCase{"line2Up5Linked", false, true, 2, 10, 5, {{3, 5}}, {10, 10, 15, 15}},
        MoveCase{"wholeRangeDown", false, false, 1, 31, -31, {{8, 15}, {8, 16}}, {31, 0, 31, 31}},
        MoveCase{"sixteenUp", false, false, 0, 0, 16, {{5, 15}, {5, 1}}, {16, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VolumeControl, LinkedPartnerStopsAtTheEnd) {
    ZQVol vol;
    vol.SetVol(0, 2);
    vol.SetVol(1, 10);
    Recorder rec(vol);
    vol.sldVol[1]->setValue(vol.sldVol[1]->value() + 4); // line 1 down by 4
    EXPECT_EQ(rec.changes, (Events{{2, 4}}));
    EXPECT_EQ(vol.level(1), 6);
    EXPECT_EQ(vol.level(0), 0); // held at Max
    EXPECT_EQ(vol.LastValue[0], 31);
}

TEST(VolumeControl, MutingALinkedLineMutesItsPartnerFirst) {
    ZQVol vol;
    Recorder rec(vol);
    vol.chkMute[2]->click();
    // Muting sends 10 + 10 + 10 + 5 = 35 steps down, more than the 31 of the range, so a line
    // reaches zero from wherever it stood.
    const Events partner{{12, 10}, {12, 10}, {12, 10}, {12, 5}};
    const Events own{{10, 10}, {10, 10}, {10, 10}, {10, 5}};
    Events expected = partner;
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(rec.changes, expected);
    EXPECT_TRUE(vol.IsMute(2));
    EXPECT_TRUE(vol.IsMute(3));
    EXPECT_FALSE(vol.IsMute(0));
    EXPECT_FALSE(vol.sldVol[3]->isEnabled());
}

TEST(VolumeControl, UnmutingResetsToTheLevelsBeforeMuting) {
    ZQVol vol;
    vol.SetVol(2, 20);
    vol.SetVol(3, 25);
    vol.chkMute[2]->click();
    vol.SetVol(2, 3); // reports while muted are not shown
    Recorder rec(vol);
    vol.chkMute[2]->click();
    EXPECT_EQ(rec.resets, (Events{{3, 25}, {2, 20}}));
    EXPECT_TRUE(rec.changes.empty());
    EXPECT_FALSE(vol.IsMute(2));
    EXPECT_FALSE(vol.IsMute(3));
}

TEST(VolumeControl, ALinkedMoveLeavesAMutedPartnerWhereItWasMuted) {
    ZQVol vol;
    vol.SetVol(0, 12);
    vol.SetVol(1, 12);
    vol.chkVolLink[0]->setChecked(false);
    vol.chkMute[0]->click();
    vol.chkVolLink[0]->setChecked(true);
    Recorder rec(vol);
    vol.sldVol[1]->setValue(vol.sldVol[1]->value() - 2); // line 1 up by 2
    EXPECT_EQ(rec.changes, (Events{{1, 2}}));            // the host leaves line 0 out
    EXPECT_EQ(vol.level(1), 14);
    EXPECT_EQ(vol.level(0), 12);
    // LastValue has to stay at the muted position, 19, because the reset to level 12 below depends
    // on it.
    EXPECT_EQ(vol.LastValue[0], 31 - 12);
    vol.chkVolLink[0]->setChecked(false);
    vol.chkMute[0]->click();
    EXPECT_EQ(rec.resets, (Events{{0, 12}}));
}

TEST(VolumeControl, UnlinkedMuteTouchesOneLine) {
    ZQVol vol;
    vol.chkVolLink[0]->setChecked(false);
    Recorder rec(vol);
    vol.chkMute[1]->click();
    EXPECT_EQ(rec.changes, (Events{{8, 10}, {8, 10}, {8, 10}, {8, 5}}));
    EXPECT_TRUE(vol.IsMute(1));
    EXPECT_FALSE(vol.IsMute(0));
}

// Rejected input leaves both sliders at 21. Valid indices are 0 to 3 and valid levels 0 to 31,
// both ends included.
struct SetVolCase {
    int index, value;
    int expectedSlider0; // slider value of line 0 afterwards (starts at 31 - 10)
    int expectedSlider1;
};

TEST(VolumeControl, SetVolShowsValidLevelsOnlyAndRaisesNothing) {
    const SetVolCase cases[] = {{1, 31, 21, 0}, {0, 31, 0, 21}, {0, 0, 31, 21}, {4, 10, 21, 21},
                                {0, 32, 21, 21}, {0, -1, 21, 21}, {-1, 5, 21, 21}};
    for (const SetVolCase& c : cases) {
        ZQVol vol;
        vol.SetVol(0, 10);
        vol.SetVol(1, 10);
        Recorder rec(vol);
        vol.SetVol(c.index, c.value);
        EXPECT_EQ(vol.sldVol[0]->value(), c.expectedSlider0) << c.index << "," << c.value;
        EXPECT_EQ(vol.sldVol[1]->value(), c.expectedSlider1) << c.index << "," << c.value;
        EXPECT_TRUE(rec.changes.empty());
        EXPECT_TRUE(vol.busyMark().isEmpty());
    }
}

TEST(VolumeControl, SetVolOnAMutedLineChangesNothing) {
    ZQVol vol;
    vol.chkVolLink[0]->setChecked(false);
    vol.SetVol(0, 10);
    vol.chkMute[0]->click();
    vol.SetVol(0, 30);
    EXPECT_EQ(vol.level(0), 10);
    EXPECT_EQ(vol.LastValue[0], 21);
}

TEST(VolumeControl, NotificationsWhileBusyRaiseNothing) {
    ZQVol vol;
    Recorder rec(vol);
    // The mark is on slider 0 but the move is on slider 2: one mark silences the whole control.
    zq::ui::setTag(vol.sldVol[0], QStringLiteral("Changing"));
    vol.sldVol[2]->setValue(9);
    EXPECT_TRUE(rec.changes.empty());
}

TEST(VolumeControl, PropertiesGoToAllFourSliders) {
    ZQVol vol;
    vol.setMax(40);
    vol.setLargeChange(7);
    vol.setTickFrequency(2);
    for (QSlider* s : vol.sldVol) {
        EXPECT_EQ(s->maximum(), 40);
        EXPECT_EQ(s->pageStep(), 7);
        EXPECT_EQ(s->tickInterval(), 2);
        EXPECT_EQ(s->orientation(), Qt::Vertical);
    }
    EXPECT_EQ(vol.Max(), 40);
    // A range of 40 still sends frames of at most 16 steps.
    Recorder rec(vol);
    vol.chkVolLink[0]->setChecked(false);
    vol.sldVol[0]->setValue(40);
    // The three parts add up to 40, the full way from the slider's starting value of 0. Code 6
    // needs the link off; with it on, the pair's code 2 would be raised.
    EXPECT_EQ(rec.changes, (Events{{6, 15}, {6, 15}, {6, 10}}));
}

} // namespace
