// Frame buffers, digits, answer matching and the key map.
#include "PanelFrames.h"
#include "PanelState.h"

#include <gtest/gtest.h>
#include <set>

using namespace zq::panel;

namespace {

// Checks the small pieces that a panel write is built from: the shared frame buffers, the three
// digits put into them, the comparison of an answer with the expected number, and the table
// between LED numbers and key codes. InitFrames has to run before the buffers are read. Some
// lookups depend on the global panel model, so the fixture puts it back after each test.
QByteArray bytes(const char* text) { return QByteArray(text); }

class PanelFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitFrames();
        saved_ = intPanelType;
    }
    void TearDown() override { intPanelType = saved_; }
    int saved_ = 1;
};

TEST_F(PanelFramesTest, BuffersHoldLettersLineFeedAndUnsetDigits) {
    // Until a number is set, the digit places hold 0xFF, which no decimal digit can be mistaken
    // for.
    const QByteArray unset("\xFF\xFF\xFF", 3);
    EXPECT_EQ(Frames.CMDW, bytes("CMDW") + unset + '\n');
    EXPECT_EQ(Frames.PMDW, bytes("PMDW") + unset + '\n');
    EXPECT_EQ(Frames.CIRW, bytes("CIRW") + unset + '\n');
    EXPECT_EQ(Frames.PIRW, bytes("PIRW") + unset + '\n');
    EXPECT_EQ(Frames.PMDWEND, bytes("PMDWEND\n"));
    EXPECT_EQ(Frames.PIRWEND, bytes("PIRWEND\n"));
}

TEST_F(PanelFramesTest, DigitsAreThreeDecimalsPaddedWithZeros) {
    const struct {
        int n;
        const char* digits;
    } cases[] = {{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {42, "042"}, {99, "099"},
                 {100, "100"}, {175, "175"}, {220, "220"}, {382, "382"}, {999, "999"}};
    for (const auto& c : cases) {
        EXPECT_EQ(frameDigits(c.n), bytes(c.digits)) << c.n;
        // Works on a copy, so the shared buffer keeps its unset digits.
        QByteArray f = Frames.CMDW;
        setFrameDigits(f, c.n);
        EXPECT_EQ(f, bytes("CMDW") + c.digits + '\n') << c.n;
    }
}

// An answer counts only if it is complete: seven bytes without the line feed are no match, nor is
// a fourth digit. Unset 0xFF digits must not be read as 0.
TEST_F(PanelFramesTest, NumberedAnswerMatchesOnlyItsLettersDigitsAndLineFeed) {
    const struct {
        QByteArray answer;
        int expected;
        bool matches;
    } cases[] = {
        {bytes("PMDW007\n"), 7, true},
        {bytes("PMDW007\n"), 8, false},
        {bytes("PMDW007\n"), 70, false},
        {bytes("PMDW007\r"), 7, false},
        {bytes("PMDW007"), 7, false},
        {bytes("PMDW0007\n"), 7, false},
        {bytes("PIRW007\n"), 7, false},
        {bytes("pmdw007\n"), 7, false},
        {bytes("PMDW175\n"), 175, true},
        {QByteArray("PMDW\xFF\xFF\xFF\n", 8), 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesNumbered(c.answer, Frames.PMDW, c.expected), c.matches)
            << c.answer.toStdString() << " for " << c.expected;
    EXPECT_TRUE(matchesNumbered(bytes("PIRW382\n"), Frames.PIRW, 382));
}

TEST_F(PanelFramesTest, KeyToIndexFindsTheLedNumberOfACode) {
    // A code the model does not have gives 0, the same as the code of LED 0, so a caller cannot
    // tell the two apart by the result.
    const struct {
        int panelType;
        int code;
        int led;
    } cases[] = {{1, 47, 0}, {1, 39, 50}, {1, 0, 19}, {1, 8, 4}, {1, 24, 14}, {1, 60, 0},
                 {2, 55, 19}, {2, 24, 8}, {2, 50, 0}, {2, 31, 31}, {2, 10, 0}, {2, 60, 0},
                 {0, 55, 19}, {0, 24, 8}, {0, 10, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(keyToIndex(c.panelType, quint8(c.code)), c.led) << c.panelType << "/" << c.code;
        // KeyToIndex takes the model from the global, keyToIndex from its argument; both must
        // agree.
        intPanelType = c.panelType;
        EXPECT_EQ(KeyToIndex(quint8(c.code)), c.led) << c.panelType << "/" << c.code;
    }
}

TEST_F(PanelFramesTest, EachModelsCodesAreAPermutationAndRoundTrip) {
    const struct {
        int panelType, maxKey, first, last;
    } models[] = {{1, 50, 0, 50}, {2, 31, 24, 55}, {0, 31, 24, 55}};
    for (const auto& m : models) {
        // A set drops duplicates, so its size proves the codes differ. Model 1 has 51 codes from 0
        // to 50, the others 32 codes from 24 to 55; with these ends no value in between is left
        // out.
        std::set<int> codes;
        for (int led = 0; led <= m.maxKey; ++led) {
            const quint8 code = keyCodeOf(m.panelType, led);
            codes.insert(code);
            EXPECT_EQ(keyToIndex(m.panelType, code), led) << m.panelType << "/" << led;
        }
        EXPECT_EQ(int(codes.size()), m.maxKey + 1) << m.panelType;
        EXPECT_EQ(*codes.begin(), m.first);
        EXPECT_EQ(*codes.rbegin(), m.last);
        // Table places past the last LED of a model stay 0.
        for (int led = m.maxKey + 1; led <= 50; ++led) EXPECT_EQ(KeyMap[m.panelType][led], 0) << led;
    }
    for (int code = 0; code < 256; ++code) EXPECT_EQ(keyToIndex(0, quint8(code)), keyToIndex(2, quint8(code)));
    // LED numbers outside the table give 0 and must not read past its ends.
    EXPECT_EQ(keyCodeOf(1, 51), 0);
    EXPECT_EQ(keyCodeOf(1, -1), 0);
}

} // namespace
