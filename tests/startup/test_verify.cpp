// The code password prompt: sequences of entries.
#include "TestSupport.h"

#include "frmVerify.h"
#include "os/PasswordHash.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Types each entry into the prompt and presses a key or button: "" + Enter etc.
struct Step {
    QString text;
    enum { Enter, Cancel, Esc, Close, EnterOnCancel } how;
};

// Verify() blocks while its dialog is open, so the steps are played from timers: each run finds
// the active modal dialog, carries out one step and queues itself again while steps remain. The
// recorder answers the wrong-password boxes, so none of them holds up the sequence. Returns
// Verify's result and stores the number of boxes in *boxes.
bool runPrompt(const QByteArray& stored, std::vector<Step> steps, int* boxes) {
    zqtest::MsgBoxRecorder recorder;
    // Each timer receives a copy of the function, so the position is held through a shared
    // pointer; a plain captured number would be copied too and would not advance for the others.
    auto next = std::make_shared<std::size_t>(0);
    auto drive = std::make_shared<std::function<void()>>();
    *drive = [steps, next, drive] {
        auto* dlg = qobject_cast<frmVerify*>(QApplication::activeModalWidget());
        if (!dlg || *next >= steps.size()) {
            // The dialog is not up yet: try again in 5 ms without using up a step.
            if (*next < steps.size()) QTimer::singleShot(5, *drive);
            return;
        }
        const Step& s = steps[(*next)++];
        dlg->txtPassword->setText(s.text);
        switch (s.how) {
        case Step::Enter: QTest::keyClick(dlg->txtPassword, Qt::Key_Return); break;
        case Step::Cancel: dlg->cmdCancel->click(); break;
        case Step::Esc: QTest::keyClick(dlg, Qt::Key_Escape); break;
        case Step::Close: dlg->close(); break;
        case Step::EnterOnCancel:
            dlg->cmdCancel->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dlg->cmdCancel, Qt::Key_Return);
            break;
        }
        if (*next < steps.size()) QTimer::singleShot(5, *drive);
    };
    QTimer::singleShot(5, *drive);
    bool ok = frmVerify::Verify(stored);
    *boxes = static_cast<int>(recorder.calls().size());
    for (const auto& c : recorder.calls()) EXPECT_EQ(c.prompt, "对不起，你输入的密码不正确！");
    return ok;
}

TEST(Verify, EntrySequences) {
    const QByteArray stored = zq::os::hashPassword("Abc123");
    // boxes counts the wrong entries. "x", "y" and then the right password give true with 2 boxes,
    // while a third wrong entry ends the prompt with false after 3. Leaving by cancel, Escape or
    // close adds no box and gives false even with the right password in the field.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool result;
        int boxes;
    } cases[] = {
        {"right first", {{"Abc123", Step::Enter}}, true, 0},
        {"wrong, wrong, right", {{"x", Step::Enter}, {"y", Step::Enter}, {"Abc123", Step::Enter}}, true, 2},
        {"three wrong", {{"x", Step::Enter}, {"y", Step::Enter}, {"z", Step::Enter}}, false, 3},
        {"case differs", {{"abc123", Step::Enter}, {"", Step::Cancel}}, false, 1},
        {"cancel", {{"Abc123", Step::Cancel}}, false, 0},
        {"esc", {{"Abc123", Step::Esc}}, false, 0},
        {"close box", {{"Abc123", Step::Close}}, false, 0},
        {"enter on the focused cancel button", {{"Abc123", Step::EnterOnCancel}}, false, 0},
    };
    for (const Case& c : cases) {
        int boxes = -1;
        EXPECT_EQ(runPrompt(stored, c.steps, &boxes), c.result) << c.name;
        EXPECT_EQ(boxes, c.boxes) << c.name;
    }
}

TEST(Verify, EmptyStoredPasswordTakesAnEmptyEntryAndOlderClearValuesWork) {
    int boxes = 0;
    EXPECT_TRUE(runPrompt(QByteArray(), {{"", Step::Enter}}, &boxes));
    // These stored bytes are plain text and not a result of hashPassword(), yet the same text is
    // accepted.
    EXPECT_TRUE(runPrompt(QByteArray("clear"), {{"clear", Step::Enter}}, &boxes));
}

TEST(Verify, ASecondCallStartsAfresh) {
    const QByteArray stored = zq::os::hashPassword("pw");
    int boxes = 0;
    // Leaves after two wrong entries. If that count were carried over, the next call would end at
    // its first wrong entry, with 1 box instead of 3.
    EXPECT_FALSE(runPrompt(stored, {{"a", Step::Enter}, {"b", Step::Enter}, {"", Step::Cancel}}, &boxes));
    EXPECT_FALSE(runPrompt(stored, {{"a", Step::Enter}, {"b", Step::Enter}, {"c", Step::Enter}}, &boxes));
    EXPECT_EQ(boxes, 3) << "the count of wrong entries starts at 0 again";
}

} // namespace
