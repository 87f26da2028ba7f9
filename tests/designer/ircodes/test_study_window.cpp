// The infrared code editor inside the designer's main window: the learning port chosen in the menu, and
// closing by the user against closing by the program.
#include "RsFixture.h"
#include "SimTestSupport.h"

#include "ControllerFrames.h"
#include "Globals.h"
#include "comm/SerialPort.h"
#include "ircodes/frmStudy.h"
#include "mdlMain.h"
#include "properties/PropertyActions.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace simtest;

namespace {

// Runs the infrared code editor inside the real main window, with a simulated learning device
// where a port is needed. SetUp stores one code with ID 4, and openStudy opens the editor through
// its menu entry as a user would. The tests then change the port, switch editors, close the window
// or delete a code, and look at the effect on the main window and the property window. The
// database and main window are shared by all steps of a test, so a row inserted while an editor is
// open shows later whether the code list was refilled.
class StudyWindowTest : public zqtest::RsEditorTest {
protected:
    void SetUp() override {
        RsEditorTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before main and cnMain are used.
        if (HasFatalFailure()) return;
        cnMain.execute("INSERT INTO IrCode (ID, Machine, Function, Code) VALUES (4, 'TV', 'Power', ?)",
                       {QByteArray(256, '\x04')});
        // Any port number passes the main window's port test, so a test can choose a port without
        // a real device.
        main->testLearningPort = [](int) { return true; };
        zq::designer::EnterDesignMode();
    }
    // The result is null when no editor is open, so callers assert it before use.
    frmStudy* openStudy() {
        main->mnuIRcode->trigger();
        return irCodeEditor(main.get());
    }
    // Both signs are needed for true: the property window visible and the program menu disabled. A
    // false result therefore means that at least one of them is missing.
    bool designWindowsShown() const {
        return property->isVisible() && !main->mnuProgram->isEnabled();
    }
};

TEST_F(StudyWindowTest, LearningPortChosenInTheMenuIsTheOpenEditorsPort) {
    std::array<zq::sim::Simulator, 2> learners;
    for (int port = 1; port <= 2; ++port) {
        // Ports count from 1 and the array from 0, so COM2 is learners[1].
        zq::sim::Simulator& sim = learners[static_cast<std::size_t>(port - 1)];
        ASSERT_TRUE(sim.start(path(QStringLiteral("com%1").arg(port))));
        sim.setRole(zq::sim::Role::Learner);
        sim.setLearnDelayMs(20);
        zq::comm::setDevicePathForPort(port, sim.devicePath());
    }
    main->mnuCommu_Click(1);
    frmStudy* study = openStudy();
    ASSERT_TRUE(study);
    EXPECT_EQ(study->MSComm1->CommPort(), 1);
    // The port changes while the editor is already open, which must reach its existing MSComm1.
    main->mnuCommu_Click(2);
    EXPECT_TRUE(main->mnuCommu[2]->isChecked());
    EXPECT_EQ(study->MSComm1->CommPort(), 2);

    zqtest::MsgBoxRecorder boxes;
    study->cmdStudy_Click(); // nothing selected: a new code at once
    // Learning ends asynchronously, so the test waits up to 5 seconds for the closing message
    // before it looks at the frames.
    ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("红外码学习结束！")});
    // Silence on the first simulator together with a Link frame on the second proves that the
    // traffic itself moved, not just the port number.
    EXPECT_TRUE(learners[0].frames().empty());
    ASSERT_FALSE(learners[1].frames().empty());
    EXPECT_EQ(learners[1].frames().front(), QByteArray(zq::makeFrame(zq::cmd::Link)));

    // Choosing COM1 again takes the editor back there.
    main->mnuCommu_Click(1);
    EXPECT_EQ(study->MSComm1->CommPort(), 1);
    EXPECT_FALSE(study->MSComm1->PortOpen());
    for (zq::sim::Simulator& sim : learners) sim.stop();
}

TEST_F(StudyWindowTest, OpeningTheSerialEditorKeepsTheDesignWindowsAway) {
    frmStudy* study = openStudy();
    ASSERT_TRUE(study);
    EXPECT_FALSE(designWindowsShown());
    // Counted before the insert below: a refill of the combo box would pick up code 9 and change
    // the count.
    const int listed = property->actions->cboIrCode->count();
    cnMain.execute("INSERT INTO IrCode (ID, Machine, Function) VALUES (9, 'Amp', 'On')");
    main->mnu232code->trigger();
    QApplication::processEvents();
    EXPECT_EQ(irCodeEditor(main.get()), nullptr);
    ASSERT_TRUE(zq::designer::rsCodeEditor());
    EXPECT_FALSE(designWindowsShown());
    EXPECT_EQ(property->actions->cboIrCode->count(), listed); // no refill either
    EXPECT_TRUE(main->mnuIRcode->isEnabled());
}

TEST_F(StudyWindowTest, ClosingByTheUserBringsTheDesignWindowsBack) {
    struct Case {
        const char* name;
        std::function<void(frmStudy*)> close;
    } cases[] = {
        {"exit button", [](frmStudy* s) { s->cmdExit->click(); }},
        {"esc in the code list", [](frmStudy* s) { QTest::keyClick(s->lstIr, Qt::Key_Escape); }},
        {"esc in a detail box", [](frmStudy* s) { QTest::keyClick(s->txtDevice, Qt::Key_Escape); }},
        {"window menu", [](frmStudy* s) {
             auto* frame = qobject_cast<QMdiSubWindow*>(s->parentWidget());
             // A failed assertion here leaves only the lambda; the checks after c.close still run.
             ASSERT_TRUE(frame);
             frame->systemMenu()->actions().back()->trigger(); // "Close", also Ctrl+F4
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmStudy* study = openStudy();
        ASSERT_TRUE(study);
        ASSERT_FALSE(designWindowsShown());
        // The database outlives each round, so the row 9 of the previous round is removed before
        // it is inserted again.
        cnMain.execute("DELETE FROM IrCode WHERE ID = 9");
        cnMain.execute("INSERT INTO IrCode (ID, Machine, Function) VALUES (9, 'Amp', 'On')");
        c.close(study);
        QApplication::processEvents();
        EXPECT_EQ(irCodeEditor(main.get()), nullptr);
        EXPECT_TRUE(designWindowsShown());
        // findData gives -1 for a missing entry, so 0 or more means that closing refilled the list
        // with the new code.
        EXPECT_GE(property->actions->cboIrCode->findData(9), 0);
        // Emptied so that the next round finds code 9 only if its own way of closing fills the
        // list again.
        property->actions->cboIrCode->clear();
    }
}

TEST_F(StudyWindowTest, CodeInUseIsReportedInTheUsageWindow) {
    // The 4 in Para2 is the ID of the code stored by SetUp, which makes that code used by a
    // button.
    cnMain.execute(
        "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, Para2, "
        "Para3, Para4) VALUES (1, 0, 1, 1, 0, 5, 1, 4, 0, 0)");
    frmStudy* study = openStudy();
    ASSERT_TRUE(study);
    study->lstIr->setCurrentRow(0);
    QString summary;
    QStringList lines;
    // The first function opens the usage window, the second reads it and closes it. The texts are
    // copied out before the exit click and checked afterwards.
    withModal([&] { study->cmdDelete_Click(); },
              [&](QWidget* modal) {
                  auto* report = qobject_cast<frmUsedCodeDetail*>(modal);
                  ASSERT_TRUE(report);
                  summary = report->lblSummary->text();
                  for (int i = 0; i < report->lstSummary->count(); ++i) lines << report->lstSummary->item(i)->text();
                  report->cmdExit->click();
              });
    EXPECT_TRUE(summary.contains(QStringLiteral("    1 条PC控制按钮命令！")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PC 控制界面使用情况")));
    // The row is still there: a code in use is reported, not deleted.
    EXPECT_EQ(cnMain.query("SELECT COUNT(*) AS n FROM IrCode WHERE ID = 4").integer("n"), 1);
}

} // namespace
