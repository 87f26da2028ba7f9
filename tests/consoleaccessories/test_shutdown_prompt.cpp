// The shutdown prompt's count-down, its two buttons and keys, with a shortened step.
#include "TestSupport.h"
#include "frmShutdownPrompt.h"
#include "ui/Tag.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ShutdownPrompt, LoadStartsEmptyWithTheCountDownCaption) {
    // The second argument is the time of one step in milliseconds: fifty steps of 5 ms last about
    // a quarter of a second.
    frm提示关机 prompt(nullptr, 5);
    EXPECT_EQ(prompt.prg->value(), 0);
    EXPECT_EQ(prompt.prg->maximum(), 500);
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("你选择了关闭计算机，计算机将在 5 秒钟内关闭..."));
    EXPECT_TRUE(prompt.tmr关闭.isActive());
    // An empty tag means that nobody has cancelled; cancelling by key or button sets it to "取消".
    EXPECT_TRUE(zq::ui::tag(&prompt).isEmpty());
}

TEST(ShutdownPrompt, RunsOutAfterFiftyStepsOfTen) {
    frm提示关机 prompt(nullptr, 5);
    std::vector<int> values;
    // valueChanged is emitted for changes only, so the starting 0 is not collected and the list
    // runs 10, 20 and so on to 500.
    QObject::connect(prompt.prg, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
    // ask() returns only once there is an answer, and timers keep running meanwhile. Running out
    // counts as consent and gives true.
    EXPECT_TRUE(prompt.ask());
    ASSERT_EQ(values.size(), 50u);
    for (size_t k = 0; k < values.size(); ++k) EXPECT_EQ(values[k], int(k + 1) * 10);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_FALSE(prompt.tmr关闭.isActive());
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    bool shutsDown;
    QString tag;
};

TEST(ShutdownPrompt, KeysAnswerAtOnce) {
    const KeyCase cases[] = {{"enter", Qt::Key_Return, true, QString()},
                             {"escape", Qt::Key_Escape, false, QStringLiteral("取消")}};
    for (const KeyCase& c : cases) {
        frm提示关机 prompt(nullptr, 1000); // the count-down would take 50 s
        // The key has to be scheduled before ask(), which does not return until it is answered.
        // With the prompt as context, the timer cannot fire after the prompt is gone.
        QTimer::singleShot(50, &prompt, [&] { QTest::keyClick(&prompt, c.key); });
        EXPECT_EQ(prompt.ask(), c.shutsDown) << c.name;
        EXPECT_EQ(zq::ui::tag(&prompt), c.tag) << c.name;
        // A bar short of 500 proves that the key gave the answer and not the end of the
        // count-down.
        EXPECT_LT(prompt.prg->value(), 500) << c.name;
        EXPECT_FALSE(prompt.isVisible()) << c.name;
    }
}

TEST(ShutdownPrompt, EnterPressesTheButtonThatHasTheFocus) {
    // Tabbing to the cancel button and pressing Enter must cancel, not switch the computer off.
    for (bool cancel : {false, true}) {
        frm提示关机 prompt(nullptr, 1000);
        QPushButton* focused = cancel ? prompt.cmd取消关闭 : prompt.cmd立即关闭;
        QTimer::singleShot(50, &prompt, [&] {
            // The focus is set inside the timer, when the prompt is already on screen, and the key
            // goes to the button itself.
            focused->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focused, Qt::Key_Return);
        });
        EXPECT_EQ(prompt.ask(), !cancel) << cancel;
        EXPECT_EQ(zq::ui::tag(&prompt), cancel ? QStringLiteral("取消") : QString()) << cancel;
    }
}

TEST(ShutdownPrompt, ButtonsAnswerAtOnce) {
    for (bool cancel : {false, true}) {
        frm提示关机 prompt(nullptr, 1000);
        QTimer::singleShot(50, &prompt, [&] { (cancel ? prompt.cmd取消关闭 : prompt.cmd立即关闭)->click(); });
        EXPECT_EQ(prompt.ask(), !cancel);
    }
}

TEST(ShutdownPrompt, ClosingTheWindowCancels) {
    frm提示关机 prompt(nullptr, 1000);
    // Closing by the window itself must count as a refusal, never as consent to shut down.
    QTimer::singleShot(50, &prompt, [&] { prompt.close(); });
    EXPECT_FALSE(prompt.ask());
}

TEST(ShutdownPrompt, APromptAfterACancelStartsFromZero) {
    {
        frm提示关机 first(nullptr, 5);
        // At 5 ms a step, 60 ms allow about twelve of the fifty steps: enough to move the bar, too
        // few to run out.
        QTimer::singleShot(60, &first, [&] { first.cmd取消关闭->click(); });
        EXPECT_FALSE(first.ask());
        EXPECT_GT(first.prg->value(), 0);
    }
    // Built after the first prompt is destroyed, so a bar or tag kept outside the object would
    // show up here as a value other than 0 or as "取消".
    frm提示关机 second(nullptr, 5);
    EXPECT_EQ(second.prg->value(), 0);
    EXPECT_TRUE(zq::ui::tag(&second).isEmpty());
    EXPECT_TRUE(second.ask());
}

} // namespace
