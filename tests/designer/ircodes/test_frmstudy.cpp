// The infrared code editor window: learning and testing against the simulated learner, saving and deleting,
// export to and import from code files.
#include "SimTestSupport.h"
#include "TestSupport.h"

#include "CodeFile.h"
#include "ControllerFrames.h"
#include "RowText.h"
#include "ircodes/IrWaveform.h"
#include "Schema.h"
#include "ircodes/frmMessage.h"
#include "ircodes/frmStudy.h"
#include "ui/FileDialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace simtest;

namespace {

// Reads a code by id without checking for a missing row, so it is meant for ids known to be
// stored.
QByteArray storedCode(zq::db::Connection& cn, int id) {
    return cn.query("SELECT Code FROM IrCode WHERE ID = ?", {id}).bytes("Code");
}

// Joins a fresh control database, a simulated learner and the editor window. Exchanges run through
// events, so a test starts one with a click method, waits with waitUntil() until a message box is
// recorded, and then checks the window, the database and what the simulator received.
class StudyTest : public zqtest::TempFolderTest {
protected:
    // The database must exist before cn opens it, and the port has to lead to the simulator before
    // a window starts an exchange. The ids 3, 5 and 8 leave gaps, so a list position cannot be
    // mistaken for an id. Each code is 256 bytes of its own id, which makes a mix-up visible.
    void SetUp() override {
        TempFolderTest::SetUp();
        zq::createStartingDatabase(path("ZQControl.mdb"), zqtest::databasePassword());
        cn.open(path("ZQControl.mdb"), zqtest::databasePassword());
        for (int id : {3, 5, 8})
            cn.execute("INSERT INTO IrCode (ID, Machine, Function, Code) VALUES (?, ?, ?, ?)",
                       {id, QString("TV%1").arg(id), QString("F%1").arg(id), QByteArray(256, char(id))});
        ASSERT_TRUE(sim.start(path("com2")));
        sim.setRole(zq::sim::Role::Learner);
        sim.setLearnDelayMs(40);
        // Port 1 now opens the simulator's device, so the window's serial code runs unchanged.
        zq::comm::setDevicePathForPort(1, sim.devicePath());
    }
    // The file dialog handlers capture locals of the test by reference, so they are dropped first.
    // The window goes next, because it uses both the simulator's port and cn.
    void TearDown() override {
        zq::ui::setFileDialogHandler({});
        w.reset();
        sim.stop();
        cn.close();
        TempFolderTest::TearDown();
    }
    // Makes a new window and replaces the previous one, which ends references from an earlier
    // call. The new window is built before the old one is destroyed, so the loops below call
    // w.reset() first to avoid two windows on one port.
    frmStudy& open() {
        w = std::make_unique<frmStudy>(cn, nullptr);
        return *w;
    }
    // Takes a list position, not an id: position 1 is id 5 in the starting rows. It needs an open
    // window and an existing position.
    void select(int row) {
        w->lstIr->setCurrentRow(row);
        w->lstIr->item(row)->setSelected(true);
    }
    zq::db::Connection cn;
    zq::sim::Simulator sim;
    std::unique_ptr<frmStudy> w;
};

TEST_F(StudyTest, LoadListsCodesInIdOrderWithButtons) {
    frmStudy& s = open();
    ASSERT_EQ(s.lstIr->count(), 3);
    EXPECT_EQ(s.lstIr->item(0)->text(), "3   TV3        F3");
    // The id travels as item data, so no code has to parse it from the padded text.
    EXPECT_EQ(s.lstIr->item(2)->data(Qt::UserRole).toInt(), 8);
    EXPECT_FALSE(s.cmdSave->isEnabled());
    EXPECT_FALSE(s.cmdTest->isEnabled());
    EXPECT_TRUE(s.cmdExport->isEnabled());
    EXPECT_TRUE(s.cmdStudy->isEnabled());
    select(1);
    EXPECT_EQ(s.txtCodeIndex->text(), "5");
    EXPECT_TRUE(s.txtCodeIndex->isReadOnly());
    EXPECT_EQ(s.TestCode, QByteArray(256, char(5)));
    EXPECT_TRUE(s.cmdTest->isEnabled());
    // -1 is the resting state, with no exchange running and no new code to save. After a finished
    // learning or a redraw the value is 2.
    EXPECT_EQ(s.intCommStatus, -1);
}

TEST_F(StudyTest, NewCodeIsLearnedThroughTheLearnerAndSaved) {
    frmStudy& s = open();
    zqtest::MsgBoxRecorder boxes;
    s.cmdStudy_Click(); // nothing selected: new code at once
    // The highest stored id is 8, so the new code is offered 9. The index stays editable here,
    // unlike for a selected row.
    EXPECT_EQ(s.txtCodeIndex->text(), "9");
    EXPECT_FALSE(s.txtCodeIndex->isReadOnly());
    EXPECT_FALSE(s.cmdStudy->isEnabled());
    // Learning goes on after the click returns. The closing message box is the sign that it ended.
    ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
    EXPECT_EQ(boxes.prompts(), QStringList{"红外码学习结束！"});
    EXPECT_EQ(s.LearnedCode, sim.learnedCode());
    EXPECT_EQ(s.intCommStatus, 2);
    EXPECT_FALSE(s.MSComm1->PortOpen());
    EXPECT_TRUE(s.cmdSave->isEnabled());
    EXPECT_EQ(s.statusText(), "红外码编辑  就绪...");
    // The second wave picture shows the newly learned code, the first one the stored code of the
    // selected row.
    EXPECT_EQ(s.picWave[1]->code, sim.learnedCode());

    s.txtDevice->setText("Amp");
    s.txtDescription->setText("Power");
    s.cmdSave_Click();
    auto rs = cn.query("SELECT Machine, Function, Code FROM IrCode WHERE ID = 9");
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.bytes("Code"), sim.learnedCode());
    EXPECT_EQ(rs.text("Machine"), "Amp");
    EXPECT_EQ(s.lstIr->count(), 4);
    // The new row lands at position 3, behind 3, 5 and 8, and becomes the current one.
    EXPECT_EQ(s.lstIr->currentRow(), 3);
    // Saving uses up the learned code, so the state returns to rest.
    EXPECT_EQ(s.intCommStatus, -1);
    // A second save writes the texts only.
    cn.execute("UPDATE IrCode SET Code = ? WHERE ID = 9", {QByteArray("\x01\x02", 2)});
    // The stored code was just changed behind the window's back. If this save still wrote the
    // learned code, the two planted bytes would be lost.
    s.cmdSave_Click();
    EXPECT_EQ(cn.query("SELECT Code FROM IrCode WHERE ID = 9").bytes("Code"), QByteArray("\x01\x02", 2));
}

TEST_F(StudyTest, FirstCodeSavedIntoAnEmptyLibraryCanBeExported) {
    // The table is emptied before open(), because the window reads the library when it is created.
    cn.execute("DELETE FROM IrCode");
    frmStudy& s = open();
    EXPECT_FALSE(s.cmdExport->isEnabled());
    zqtest::MsgBoxRecorder boxes;
    s.cmdStudy_Click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
    EXPECT_EQ(s.txtCodeIndex->text(), "1");
    s.cmdSave_Click();
    EXPECT_EQ(storedCode(cn, 1), sim.learnedCode());
    // The export button was off for an empty library and has to follow the first saved code
    // without the window being reopened.
    EXPECT_TRUE(s.cmdExport->isEnabled());
}

TEST_F(StudyTest, RowWithoutCodeShowsAndTestsNothingOfTheRowBefore) {
    // The Code column is left out, so the row holds null and not an empty code.
    cn.execute("INSERT INTO IrCode (ID, Machine, Function) VALUES (4, 'Amp', 'Blank')");
    frmStudy& s = open();
    // The row with a code is selected first, so that there is something that could wrongly stay
    // behind.
    select(0); // row 3, with its code
    ASSERT_TRUE(s.cmdTest->isEnabled());
    select(1); // row 4, no code bytes
    EXPECT_EQ(s.txtDescription->text(), "Blank");
    EXPECT_TRUE(s.picWave[0]->code.isEmpty());
    EXPECT_FALSE(s.cmdTest->isEnabled());
    sim.clearRecords();
    // Called directly although the button is disabled: the method itself must refuse, starting no
    // timer and sending no frame.
    s.cmdTest_Click();
    EXPECT_EQ(s.intCommStatus, -1);
    EXPECT_FALSE(s.timOver.isActive());
    EXPECT_TRUE(sim.frames().empty());
}

TEST_F(StudyTest, TestSendsTheStoredCodeOnChannelOne) {
    frmStudy& s = open();
    select(0);
    zqtest::MsgBoxRecorder boxes;
    // Clears what the simulator has recorded, so the bytes checked below belong to this test
    // exchange.
    sim.clearRecords();
    s.cmdTest_Click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
    EXPECT_EQ(boxes.prompts(), QStringList{"红外测试结束！"});
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbInformation);
    const QByteArray wire = sim.receivedBytes();
    EXPECT_TRUE(wire.contains(zq::maker::sendCodeRequest(1)));
    // The last 256 bytes on the wire are the stored code of id 3, sent after the request for
    // channel 1.
    EXPECT_TRUE(wire.endsWith(QByteArray(256, char(3))));
    // A successful exchange closes the port; the failing ones further down leave it open.
    EXPECT_FALSE(s.MSComm1->PortOpen());
    EXPECT_TRUE(s.cmdTest->isEnabled());
}

TEST_F(StudyTest, AbortTimeOutsAndCancelEndTheExchangeWithTheirMessages) {
    // Each case sets up one way to fail, then starts a test or a learning as its flag says.
    // Silence and wrong answers end a test with the same message, so the user sees a link failure
    // in both.
    struct Case {
        const char* name;
        std::function<void(zq::sim::Simulator&)> arrange;
        bool test;
        QString message;
    } cases[] = {
        {"abort", [](zq::sim::Simulator& m) { m.setLearnAborts(true); }, false, "红外学习中断！"},
        {"silent learn", [](zq::sim::Simulator& m) { m.setFault(zq::sim::Fault::Silence); }, false,
         "连机不成功，不能学习！"},
        {"silent test", [](zq::sim::Simulator& m) { m.setFault(zq::sim::Fault::Silence); }, true,
         "连机不成功，不能测试红外码！"},
        {"wrong answers", [](zq::sim::Simulator& m) { m.setFault(zq::sim::Fault::ErrorAnswers); }, true,
         "连机不成功，不能测试红外码！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulator outlives the windows of the loop, so the settings of the case before are
        // undone first.
        sim.clearFaults();
        sim.setLearnAborts(false);
        c.arrange(sim);
        frmStudy& s = open();
        select(0);
        zqtest::MsgBoxRecorder boxes;
        if (c.test)
            s.cmdTest_Click();
        else
            s.mnuStudyNew_Click();
        ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
        EXPECT_EQ(boxes.prompts(), QStringList{c.message});
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
        EXPECT_TRUE(s.cmdStudy->isEnabled());
        EXPECT_TRUE(s.MSComm1->PortOpen()); // left open; the next exchange drops what waits
        EXPECT_FALSE(s.learningPrompt && s.learningPrompt->isVisible());
        // Destroys the window before the next open(), because its port is still open after the
        // failure.
        w.reset();
    }
    // After a time-out the next exchange works on the open port.
    sim.clearFaults();
    frmStudy& s = open();
    select(0);
    {
        zqtest::MsgBoxRecorder boxes;
        sim.setFault(zq::sim::Fault::Silence);
        s.cmdTest_Click();
        ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
    }
    sim.clearFaults();
    zqtest::MsgBoxRecorder boxes;
    // The same window tries again with the port left open by the time-out. What remains of the
    // failed exchange must not disturb this one.
    s.cmdTest_Click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
    EXPECT_EQ(boxes.prompts(), QStringList{"红外测试结束！"});
}

TEST_F(StudyTest, CancelInThePromptStopsTheLearning) {
    // Three seconds of delay keep the learner busy, so the cancel arrives while the learning is
    // still running.
    sim.setLearnDelayMs(3000);
    frmStudy& s = open();
    zqtest::MsgBoxRecorder boxes;
    s.mnuStudyNew_Click();
    ASSERT_TRUE(waitUntil([&] { return s.learningPrompt && s.learningPrompt->isVisible(); }, 3000));
    EXPECT_EQ(s.statusText(), "正在学习红外码...");
    s.cmdMessageCancel_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{"你取消了红外学习，请稍候再重新学习！"});
    EXPECT_FALSE(s.timOver.isActive());
    EXPECT_TRUE(s.cmdStudy->isEnabled());
    // Lets events that are already waiting run. A second box here would mean that the cancelled
    // exchange still reported something.
    pause(100);
    EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST_F(StudyTest, SaveRefusesBadIndexAndAsksBeforeOverwriting) {
    frmStudy& s = open();
    zqtest::MsgBoxRecorder none;
    // Zero, an empty text and a word are no valid index. Save refuses them without a message and
    // switches itself off, which is why the loop enables it again each time.
    for (QString text : {"0", "", "abc"}) {
        s.cmdSave->setEnabled(true);
        s.txtCodeIndex->setReadOnly(false);
        s.txtCodeIndex->setText(text);
        s.cmdSave_Click();
        EXPECT_FALSE(s.cmdSave->isEnabled()) << text.toStdString();
    }
    EXPECT_TRUE(none.calls().empty());
    EXPECT_EQ(cn.query("SELECT COUNT(*) AS n FROM IrCode").integer("n"), 3);

    // New index over row 5: No keeps it, Yes replaces its texts.
    s.txtCodeIndex->setText("5");
    s.txtDevice->setText("New");
    s.txtDescription->setText("Thing");
    {
        zqtest::MsgBoxRecorder no({zq::ui::vbNo});
        s.cmdSave_Click();
        ASSERT_EQ(no.calls().size(), 1u);
        // The question quotes the stored texts, TV5 and F5, and not the ones about to replace
        // them, so the user sees what would be lost.
        EXPECT_EQ(no.calls()[0].prompt, "指定编号的红外码已经存在，是否覆盖？\n\n设备描述 TV5\n功能描述 F5");
    }
    EXPECT_EQ(cn.query("SELECT Machine FROM IrCode WHERE ID = 5").text("Machine"), "TV5");
    {
        zqtest::MsgBoxRecorder yes({zq::ui::vbYes});
        s.cmdSave_Click();
    }
    EXPECT_EQ(cn.query("SELECT Machine FROM IrCode WHERE ID = 5").text("Machine"), "New");
    // Overwriting changes the list entry in place: there are still three, and position 1 shows the
    // new texts.
    EXPECT_EQ(s.lstIr->count(), 3);
    EXPECT_EQ(s.lstIr->item(1)->text(), "5   New        Thing");

    // New index below every ID goes to the top; raw redraw is what gets stored.
    s.txtCodeIndex->setReadOnly(false);
    s.txtCodeIndex->setText("1");
    // The tokens are read as hexadecimal: 10 becomes the byte 0x10. The three tokens are stored as
    // four bytes, with a zero added at the end.
    s.txtIrSrcCode->setPlainText("10,00,20");
    s.cmdRedraw_Click();
    // A redrawn code counts as a new one, just like a learned code, so the next save stores it.
    EXPECT_EQ(s.intCommStatus, 2);
    s.cmdSave_Click();
    EXPECT_EQ(s.lstIr->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(cn.query("SELECT Code FROM IrCode WHERE ID = 1").bytes("Code"),
              QByteArray("\x10\x00\x20\x00", 4));
    // A token above 255 is refused, nothing changes.
    s.txtIrSrcCode->setPlainText("100");
    zqtest::MsgBoxRecorder refused;
    s.cmdRedraw_Click();
    EXPECT_EQ(refused.calls().size(), 1u);
    // The refused text also leaves no code waiting to be saved.
    EXPECT_EQ(s.intCommStatus, -1);
}

TEST_F(StudyTest, EnterWalksTheTextBoxesToSaveWhichItThenPresses) {
    frmStudy& s = open();
    s.show();
    select(1);
    s.txtDevice->setFocus();
    s.txtDevice->setText("Amp");
    QTest::keyClick(s.txtDevice, Qt::Key_Return);
    EXPECT_EQ(s.focusWidget(), s.txtDescription);
    QTest::keyClick(s.txtDescription, Qt::Key_Return);
    EXPECT_EQ(s.focusWidget(), s.cmdSave);
    EXPECT_EQ(cn.query("SELECT Machine FROM IrCode WHERE ID = 5").text("Machine"), "TV5") << "moving saves nothing";
    zqtest::MsgBoxRecorder yes({zq::ui::vbYes});
    // The earlier Enter only moved the focus here; this one presses Save.
    QTest::keyClick(s.cmdSave, Qt::Key_Return);
    EXPECT_EQ(cn.query("SELECT Machine FROM IrCode WHERE ID = 5").text("Machine"), "Amp");
    s.lstIr->setFocus();
    s.cmdExport->setFocus();
    QTest::keyClick(s.cmdExport, Qt::Key_Return);
    // The tag shows that the window has switched to exporting, so the key really ran the button's
    // click.
    EXPECT_EQ(s.saveTag, "Export") << "Enter on a focused button presses it";
}

TEST_F(StudyTest, DeleteAsksAndSelectsTheNeighbourUnlessTheCodeIsUsed) {
    // This row and the next describe the same button and differ in ActionID, 0 and 1. Both hold 8
    // in Para2, the id of the code to be deleted, so the usage report counts two commands.
    cn.execute(
        "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
        "Para2, Para3, Para4) VALUES (1, 0, 1, 1, ?, 5, 1, 8, 0, 0)",
        {0});
    cn.execute(
        "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
        "Para2, Para3, Para4) VALUES (1, 0, 1, 1, ?, 5, 1, 8, 0, 0)",
        {1});
    frmStudy& s = open();
    QStringList reported;
    // The report function is shared by all windows. It is kept here and put back at the end,
    // because the replacement writes into a local list.
    const auto shownReport = frmStudy::usageReport();
    frmStudy::usageReport() = [&](const QString& summary, const QStringList&) { reported << summary; };
    select(2);
    s.cmdDelete_Click();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("    2 条PC控制按钮命令！")); // two press actions of one button
    // A code in use is reported and kept, with no question asked.
    EXPECT_EQ(s.lstIr->count(), 3);

    select(2);
    // With the commands gone the same code is free, so the click now leads to the question: No
    // keeps the row, Yes removes it.
    cn.execute("DELETE FROM MouseAction");
    {
        zqtest::MsgBoxRecorder no({zq::ui::vbNo});
        s.cmdDelete_Click();
    }
    EXPECT_EQ(s.lstIr->count(), 3);
    {
        zqtest::MsgBoxRecorder yes({zq::ui::vbYes});
        s.cmdDelete_Click();
    }
    EXPECT_EQ(s.lstIr->count(), 2);
    EXPECT_EQ(s.txtCodeIndex->text(), "5"); // the last one gone: the one before it
    EXPECT_TRUE(cn.query("SELECT ID FROM IrCode WHERE ID = 8").isEOF());
    frmStudy::usageReport() = shownReport;
}

TEST_F(StudyTest, ExportThenImportRoundTrip) {
    const QString file = path("codes.irc");
    frmStudy& s = open();
    // The same path answers every file dialog, so the export and the later import work on one
    // file.
    zq::ui::setFileDialogHandler([&](const zq::ui::FileDialogCall&) { return file; });
    s.cmdExport_Click();
    ASSERT_EQ(s.lstIrExport->count(), 3);
    s.cmdExportFile_Click();
    EXPECT_EQ(s.cboMaker->count(), 0);
    s.cboMaker->setEditText("Sony");
    s.cboDevice->setEditText("TV");
    s.txtDeviceDescription->setPlainText("living room");
    // Ticks ids 3 and 8 and leaves out 5, so the file must hold the chosen rows and not a run of
    // neighbours.
    s.lstIrExport->item(0)->setCheckState(Qt::Checked);
    s.lstIrExport->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(s.cmdSave->isEnabled());
    {
        zqtest::MsgBoxRecorder boxes;
        s.cmdSave_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{"红外码导出成功！"});
    }
    {
        // The editor still has the file open: a plain copy of it already holds every exported row.
        ASSERT_TRUE(s.cnCodeFile && s.cnCodeFile->isOpen());
        // Copies the main file alone. If rows were still kept in a side file of the open
        // connection, the copy would lack them.
        ASSERT_TRUE(QFile::copy(file, path("copied.irc")));
        zq::db::Connection copy;
        zq::codefile::openCodeFileForReading(copy, path("copied.irc"), zqtest::databasePassword());
        EXPECT_EQ(zq::codefile::readFunctions(copy, 0).size(), 2u);
    }
    {
        zq::db::Connection cf;
        zq::codefile::openCodeFile(cf, file, zqtest::databasePassword());
        auto fns = zq::codefile::readFunctions(cf, 0);
        ASSERT_EQ(fns.size(), 2u);
        // Functions are numbered from 1 within the device; the library ids 3 and 8 are not carried
        // over.
        EXPECT_EQ(fns[0].FunctionID, 1);
        EXPECT_EQ(fns[0].FunctionName, "F3");
        EXPECT_EQ(fns[1].Code, QByteArray(256, char(8)));
    }
    // Exporting again with one tick into the same maker and device replaces the functions.
    s.lstIrExport->item(0)->setCheckState(Qt::Unchecked);
    {
        zqtest::MsgBoxRecorder boxes;
        s.cmdSave_Click();
    }
    // Leaving the export view gives up the connection to the code file, so the import below starts
    // on a file that is not held open.
    s.cmdExit_Click();
    EXPECT_FALSE(s.cnCodeFile);

    s.cmdImportCode_Click();
    // Taken before the file is opened for import and compared at the end, since reading must not
    // change a single byte.
    const QByteArray exported = zqtest::fileBytes(file);
    s.cmdOpen_Click();
    ASSERT_FALSE(s.trvImport->isHidden());
    QTreeWidgetItem* root = s.trvImport->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    // The tree runs from the root to maker, device and function. One function below the single
    // device shows that the second export replaced the first two and made no second device.
    QTreeWidgetItem* device = root->child(0)->child(0);
    ASSERT_EQ(device->childCount(), 1);
    EXPECT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(device->text(0), "TV");
    s.trvImport->setCurrentItem(device->child(0));
    s.trvImport_NodeClick(device->child(0));
    EXPECT_EQ(s.txtIndex[1]->text(), "1");
    // The device name from the file becomes the machine text, so the row that left the library as
    // TV8 comes back as TV.
    EXPECT_EQ(s.txtMachine[1]->text(), "TV");
    EXPECT_EQ(s.txtFunction[1]->text(), "F8");
    // Index 20 is free, so the import asks nothing and the row goes to the end of the list.
    s.txtIndex[1]->setText("20");
    zqtest::MsgBoxRecorder boxes;
    s.cmdImport_Click();
    EXPECT_TRUE(boxes.calls().empty());
    auto rs = cn.query("SELECT Machine, Function, Code FROM IrCode WHERE ID = 20");
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("Machine"), "TV");
    EXPECT_EQ(rs.bytes("Code"), QByteArray(256, char(8)));
    EXPECT_EQ(s.lstIr->item(3)->text(), "20  TV        F8");
    EXPECT_EQ(zqtest::fileBytes(file), exported) << "a file imported from keeps its bytes";
}

TEST_F(StudyTest, DamagedCodeFileIsRefusedAndNothingIsLost) {
    const QString file = path("damaged.irc");
    ASSERT_TRUE(zq::codefile::CreateCodeFile(file, zqtest::databasePassword()));
    {
        // Garbage over the start spoils the file as a database, and the extra byte changes its
        // length, so that it does not pass as a series of 316-byte records either.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write(
            QByteArray(777, '\x33')); // length no longer a multiple of 316 after the garbage in the header
        f.resize(f.size() + 1);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept to show that neither the refused import nor the refused export writes to the file.
    const QByteArray before = f.readAll();
    f.close();
    frmStudy& s = open();
    zq::ui::setFileDialogHandler([&](const zq::ui::FileDialogCall&) { return file; });
    s.cmdImportCode_Click();
    {
        zqtest::MsgBoxRecorder boxes;
        s.cmdOpen_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{"红外码文件格式不正确，请重新指定！"});
    }
    EXPECT_EQ(s.lstImport->count(), 0);
    EXPECT_FALSE(s.cmdImport->isEnabled());
    // Export refuses to list it either, and leaves the file alone.
    s.cmdExit_Click();
    s.cmdExport_Click();
    {
        zqtest::MsgBoxRecorder boxes;
        s.cmdExportFile_Click();
        // Export refuses the same file with its own message, different from the one for import.
        EXPECT_EQ(boxes.prompts(), QStringList{"指定的红外码文件格式不正确！"});
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(cn.query("SELECT COUNT(*) AS n FROM IrCode").integer("n"), 3);
}

TEST_F(StudyTest, LegacyFileImportKeepsPaddedTexts) {
    QByteArray bytes;
    // Each old record is 316 bytes: two texts of 30 and a code of 256. The codes are filled with
    // 0x41, 0x42 and 0x43, so the record that was imported can be told from its bytes.
    for (int n = 1; n <= 3; ++n)
        bytes += zq::ir::legacyRecordBytes(
            {QString("Dev%1").arg(n), QString("Fn%1").arg(n), QByteArray(256, char(0x40 + n))});
    const QString file = path("ir.cod");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    frmStudy& s = open();
    zq::ui::setFileDialogHandler([&](const zq::ui::FileDialogCall&) { return file; });
    s.cmdImportCode_Click();
    s.cmdOpen_Click();
    ASSERT_EQ(s.lstImport->count(), 3);
    EXPECT_TRUE(s.lstImport->item(0)->text().startsWith("1   Dev1"));
    // Position 1 is the second record, Dev2. The click method is called directly, since setting
    // the current row is not a mouse click.
    s.lstImport->setCurrentRow(1);
    s.lstImport_Click();
    s.txtIndex[1]->setText("9");
    s.cmdImport_Click();
    auto rs = cn.query("SELECT Machine, Function, Code FROM IrCode WHERE ID = 9");
    ASSERT_FALSE(rs.isEOF());
    // The four letters of Dev2 and 26 spaces make the full 30 characters. The padding is kept and
    // not trimmed.
    EXPECT_EQ(rs.text("Machine"), "Dev2" + QString(26, ' '));
    EXPECT_EQ(rs.text("Function"), "Fn2" + QString(27, ' '));
    EXPECT_EQ(rs.bytes("Code"), QByteArray(256, char(0x42)));
    // Over an existing row: No leaves it.
    s.txtIndex[1]->setText("3");
    zqtest::MsgBoxRecorder no({zq::ui::vbNo});
    s.cmdImport_Click();
    EXPECT_EQ(no.calls().size(), 1u);
    EXPECT_EQ(cn.query("SELECT Machine FROM IrCode WHERE ID = 3").text("Machine"), "TV3");
}

// Save pressed while a learning runs, or after it ended without a code, writes the texts and never a code.
TEST_F(StudyTest, SaveKeepsTheStoredCodeUnlessAWholeCodeWasLearned) {
    // The three ways for a learning to end without a code. An empty message selects the branch in
    // which the user cancels; the others wait for the message given.
    struct Case {
        const char* name;
        zq::sim::Fault fault;
        QString message; // how the learning ends; empty: the user cancels in the prompt
    } cases[] = {
        {"prompt up, then cancelled", zq::sim::Fault::LearnSilence, {}},
        {"learner aborts", zq::sim::Fault::LearnAbort, "红外学习中断！"},
        {"link times out", zq::sim::Fault::Silence, "连机不成功，不能学习！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFaults();
        sim.setFault(c.fault, 1);
        const QByteArray before(256, char(3));
        // Sets the code of row 3 anew for each case, so every pass compares with the same known
        // bytes.
        cn.execute("UPDATE IrCode SET Code = ? WHERE ID = 3", {before});
        frmStudy& s = open();
        select(0); // row 3
        zqtest::MsgBoxRecorder boxes;
        s.mnuStudyAgain_Click();
        if (c.message.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return s.learningPrompt && s.learningPrompt->isVisible(); }, 5000));
            // The library and Save wait while the learner does.
            EXPECT_FALSE(s.cmdSave->isEnabled());
            EXPECT_FALSE(s.lstIr->isEnabled());
            EXPECT_FALSE(s.cmdDelete->isEnabled());
            // The button is disabled, but the method is called all the same and must write nothing
            // while the learner is waiting.
            s.cmdSave_Click();
            EXPECT_EQ(storedCode(cn, 3), before);
            s.cmdMessageCancel_Click();
        } else {
            ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
            EXPECT_EQ(boxes.prompts(), QStringList{c.message});
        }
        // No learned bytes may remain after a failed or cancelled learning, or the following save
        // would write them over the stored code.
        EXPECT_FALSE(s.codeWaiting());
        EXPECT_TRUE(s.LearnedCode.isEmpty());
        EXPECT_TRUE(s.lstIr->isEnabled());
        ASSERT_TRUE(s.cmdSave->isEnabled()); // the selected row's texts can still be saved
        s.txtDescription->setText("Renamed");
        s.cmdSave_Click();
        EXPECT_EQ(cn.query("SELECT Function FROM IrCode WHERE ID = 3").text("Function"), "Renamed");
        EXPECT_EQ(storedCode(cn, 3), before);
        w.reset();
    }
    // A whole learned code is what Save writes.
    sim.clearFaults();
    frmStudy& s = open();
    select(0);
    zqtest::MsgBoxRecorder boxes;
    s.mnuStudyAgain_Click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.calls().empty(); }, 5000));
    // The counterpart to the cases above: only now is a whole code held, and the save replaces the
    // stored one.
    EXPECT_TRUE(s.codeWaiting());
    s.cmdSave_Click();
    EXPECT_EQ(storedCode(cn, 3), sim.learnedCode());
}

TEST_F(StudyTest, LinkAnswerArrivingAfterTheTimeOutStartsNoLearning) {
    sim.setFault(zq::sim::Fault::Silence, 1);
    frmStudy& s = open();
    // Counts what reaches the window's port, so the test can tell that the late answer arrived and
    // was ignored, and not that it was still on its way.
    int receiveEvents = 0;
    QObject::connect(s.MSComm1, &zq::comm::SerialPort::OnComm, [&] { ++receiveEvents; });
    QStringList prompts;
    // The time-out box is modal: the late answer arrives while it is up.
    zq::ui::setMsgBoxHandler([&](const zq::ui::MsgBoxCall& call) {
        prompts << call.prompt;
        // Answers on the first box only; a further box would be recorded without sending another
        // reply.
        if (prompts.size() == 1) {
            sim.sendRaw(zq::answer::linkReply({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
            // Keeps events running inside the handler, as a modal box does, until the port has
            // reported the answer. Returning earlier would let it arrive after the box had closed.
            waitUntil([&] { return receiveEvents > 0; }, 5000);
        }
        return int(zq::ui::vbOK);
    });
    s.mnuStudyNew_Click();
    ASSERT_TRUE(waitUntil([&] { return !prompts.isEmpty(); }, 5000));
    // The handler above refers to local variables, so it is replaced before they go out of scope.
    zqtest::installUnexpectedMsgBoxHandler();
    EXPECT_EQ(prompts, QStringList{"连机不成功，不能学习！"});
    EXPECT_GT(receiveEvents, 0);
    EXPECT_FALSE(s.learningPrompt && s.learningPrompt->isVisible());
    EXPECT_FALSE(s.timOver.isActive());
    EXPECT_EQ(s.intCommStatus, -1);
    EXPECT_TRUE(s.cmdStudy->isEnabled());
    // No request to learn may have been sent, since the exchange had already ended when the link
    // answer came.
    for (const QByteArray& frame : sim.frames())
        EXPECT_NE(frame, zq::maker::makerFrames().LearnRequest);
}

TEST_F(StudyTest, EmptyFileIsNoCodeFileAndStaysEmpty) {
    const QString file = path("empty.irc");
    {
        // Opening for writing and closing again leaves a file of zero bytes.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    frmStudy& s = open();
    zq::ui::setFileDialogHandler([&](const zq::ui::FileDialogCall&) { return file; });
    s.cmdImportCode_Click();
    {
        zqtest::MsgBoxRecorder boxes;
        s.cmdOpen_Click();
        // An empty file has its own message on import, while export below calls it a wrong format.
        EXPECT_EQ(boxes.prompts(), QStringList{"指定红外码文件为空！"});
    }
    EXPECT_FALSE(s.cnCodeFile);
    s.cmdExit_Click();
    s.cmdExport_Click();
    {
        zqtest::MsgBoxRecorder boxes;
        s.cmdExportFile_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{"指定的红外码文件格式不正确！"});
    }
    EXPECT_EQ(QFileInfo(file).size(), 0);
    // These are the side files SQLite puts next to a database. None may remain beside a file that
    // was refused.
    for (const char* side : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(file + side)) << side;
    EXPECT_EQ(cn.query("SELECT COUNT(*) AS n FROM IrCode").integer("n"), 3);
}

TEST_F(StudyTest, ImportIntoTheSelectedRowShowsTheImportedCode) {
    QByteArray bytes;
    for (int n = 1; n <= 2; ++n)
        bytes += zq::ir::legacyRecordBytes(
            {QString("Dev%1").arg(n), QString("Fn%1").arg(n), QByteArray(256, char(0x60 + n))});
    const QString file = path("ir.cod");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    frmStudy& s = open();
    // Row 5 is selected before the import view opens, so the editor already shows the texts and
    // code that the import will replace.
    select(1); // row 5
    zq::ui::setFileDialogHandler([&](const zq::ui::FileDialogCall&) { return file; });
    s.cmdImportCode_Click();
    s.cmdOpen_Click();
    // The library stays beside the records; a click on it aims the import.
    EXPECT_FALSE(s.lstIr->isHidden());
    EXPECT_FALSE(s.lstImport->isHidden());
    s.lstImport->setCurrentRow(1);
    s.lstImport_Click();
    EXPECT_EQ(s.txtMachine[0]->cursorPosition(), 0); // the padded text shows from its start
    // Moving to another row and back makes the selection change, which sets the import index to
    // the id of the selected row, here 5.
    select(2);
    select(1);
    EXPECT_EQ(s.txtIndex[1]->text(), "5");
    {
        zqtest::MsgBoxRecorder yes({zq::ui::vbYes});
        s.cmdImport_Click();
        EXPECT_EQ(yes.calls().size(), 1u);
    }
    s.cmdExit_Click();
    // Back in the editor, row 5 has to be shown with its new content. The texts, the code for
    // testing and the wave picture are all checked, as each could still hold the old row.
    EXPECT_EQ(s.txtCodeIndex->text(), "5");
    EXPECT_EQ(s.txtDevice->text(), "Dev2" + QString(26, ' '));
    EXPECT_EQ(s.txtDescription->text(), "Fn2" + QString(27, ' '));
    EXPECT_EQ(s.TestCode, QByteArray(256, char(0x62)));
    EXPECT_EQ(s.picWave[0]->code, QByteArray(256, char(0x62)));
    // Save writes what the text boxes hold. Had they kept the old texts, this click would undo
    // part of the import.
    s.cmdSave_Click(); // keeps what was imported
    auto rs = cn.query("SELECT Machine, Function, Code FROM IrCode WHERE ID = 5");
    EXPECT_EQ(rs.text("Machine"), "Dev2" + QString(26, ' '));
    EXPECT_EQ(rs.text("Function"), "Fn2" + QString(27, ' '));
    EXPECT_EQ(rs.bytes("Code"), QByteArray(256, char(0x62)));
}

// The maker and device boxes were filled from the file chosen first; the path is then typed by hand.
TEST_F(StudyTest, ExportToATypedPathWritesTheChosenDeviceOfThatFile) {
    const QString rsFile = path("rs.irc");
    // Gives the target file a maker and a device of another type, so the export must add its own
    // beside them.
    zqtest::addCodeFileDevice(rsFile, "Sony", "VPL", zq::codefile::DeviceTypeRs, 3);
    // The rows before the export. They have to come back unchanged at the head of the expected
    // list.
    const QStringList rsRows = zqtest::codeFileRows(rsFile);
    // Makers and devices are numbered from 0 in each file. In the existing file Sony holds 0, so
    // Panasonic becomes M1 with device D1; in a new file the same export gives M0 and D0.
    struct Case {
        const char* name;
        QString typed;
        QStringList expected;
    } cases[] = {
        {"existing file of another maker", rsFile,
         rsRows + QStringList{"M1 Panasonic", "D1 maker 1 type 0 TV | living room",
                              "F1.1 F3 " + QString::fromLatin1(QByteArray(256, char(3)).toHex()),
                              "F1.2 F8 " + QString::fromLatin1(QByteArray(256, char(8)).toHex())}},
        {"new file", path("new.irc"),
         {"M0 Panasonic", "D0 maker 0 type 0 TV | living room",
          "F0.1 F3 " + QString::fromLatin1(QByteArray(256, char(3)).toHex()),
          "F0.2 F8 " + QString::fromLatin1(QByteArray(256, char(8)).toHex())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c refers to an element of the array, so the difference of the addresses is its index.
        // The two passes get first_0.irc and first_1.irc and share no file.
        const QString first = path(QStringLiteral("first_%1.irc").arg(&c - cases));
        frmStudy& s = open();
        s.cmdExport_Click();
        s.lstIrExport->item(0)->setCheckState(Qt::Checked);
        s.lstIrExport->item(2)->setCheckState(Qt::Checked);
        zq::ui::setFileDialogHandler([&](const zq::ui::FileDialogCall&) { return first; });
        s.cmdExportFile_Click();
        s.cboMaker->setEditText("Panasonic");
        s.cboDevice->setEditText("TV");
        s.txtDeviceDescription->setPlainText("living room");
        {
            zqtest::MsgBoxRecorder boxes;
            s.cmdSave_Click();
            ASSERT_EQ(boxes.prompts(), QStringList{"红外码导出成功！"});
        }
        ASSERT_EQ(s.cboMaker->currentText(), "Panasonic");
        const QStringList firstRows = zqtest::codeFileRows(first);
        // Only the path changes; the maker and device boxes still hold what was used for the first
        // file. The numbers must be looked up again in the file now named, or the functions would
        // be filed under the wrong maker.
        s.txtExportFile->setText(c.typed);
        {
            zqtest::MsgBoxRecorder boxes;
            s.cmdSave_Click();
            EXPECT_EQ(boxes.prompts(), QStringList{"红外码导出成功！"});
        }
        EXPECT_EQ(zqtest::codeFileRows(c.typed), c.expected);
        // The file chosen first must gain nothing from the second save.
        EXPECT_EQ(zqtest::codeFileRows(first), firstRows);
        w.reset();
    }
}

} // namespace
