// What every program's start sets up: Qt's own texts read in Chinese like the programs' own.
#include "TestSupport.h"

#include "AboutBox.h"
#include "Globals.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs `start`, waits for a visible message box, returns its buttons' texts and closes it.
QStringList buttonsOfTheBoxShownBy(const std::function<void()>& start) {
    QStringList texts;
    QTimer driver;
    // The timer fires only while an event loop runs, so `start` has to run one itself, as a modal
    // box does. Closing the box from here is what lets `start` return.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            // The texts are copied before the box is accepted, because its owner may destroy it
            // afterwards.
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            box->accept();
        }
    });
    driver.start(20);
    start();
    driver.stop();
    return texts;
}

class ProgramStartTest : public ::testing::Test {
protected:
    void TearDown() override {
        zq::setCurrentProgram(program_);
        QApplication::setApplicationName(name_);
    }
    // The program and application name are shared by the whole process. They are captured when the
    // fixture is built, before a test body changes them, and TearDown puts them back for later
    // tests.
    zq::Program program_ = zq::currentProgram();
    QString name_ = QApplication::applicationName();
};

TEST_F(ProgramStartTest, TheAboutBoxAndStandardButtonsSpeakChinese) {
    zq::beginProgram(zq::Program::Panel, QStringLiteral("ZQPanel"));
    // Comparing the whole list also proves that the box has exactly one button.
    EXPECT_EQ(buttonsOfTheBoxShownBy([] {
                  zq::ShellAbout(nullptr, QStringLiteral("ZQ36面板编程设计"), QStringLiteral("版本: 1.0.0"), {});
              }),
              QStringList{QStringLiteral("确定")});

    const struct {
        QDialogButtonBox::StandardButton button;
        const char* text;
    } cases[] = {
        {QDialogButtonBox::Ok, "确定"},
        {QDialogButtonBox::Cancel, "取消"},
        {QDialogButtonBox::Save, "保存"},
        {QDialogButtonBox::Open, "打开"},
    };
    for (const auto& c : cases) {
        // Built after beginProgram, so the button picks up the texts installed there.
        QDialogButtonBox box(c.button);
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.text)) << c.text;
    }
}

} // namespace
