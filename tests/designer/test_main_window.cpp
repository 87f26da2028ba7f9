// ZQMaker's main window: template list, design mode, deletion, default template, learning port, full screen.
#include "TestSupport.h"

#include "Globals.h"
#include "Schema.h"
#include "Settings.h"
#include "frmMain.h"
#include "mdlMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <pty.h>
#include <unistd.h>

using namespace zq::designer;

namespace {

// Runs a real frmMain on a new project database in a temporary folder and compares menus, message
// boxes, settings and table rows with what each action should leave. The free functions
// LoadTemplateList, EnterDesignMode and LeaveDesignMode take no window, so the fixture registers
// one with setMainWindow before a test body starts. A canvas that only records stands behind the
// window, and sets gCurrentTemplateID itself so that tests can read the global after a load. A
// MsgBoxRecorder collects the prompts and supplies the answers, so it must exist before the call
// that raises a box.
struct RecordingCanvas : TemplateCanvas {
    std::vector<int> loads;
    int clears = 0;
    void LoadTemplate(int id) override {
        loads.push_back(id);
        gCurrentTemplateID = id;
    }
    void ClearTemplate() override { ++clears; }
};

class MainWindow : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        zq::createStartingDatabase(path("Corvane.cfg"), zqtest::databasePassword());
        cnMain.open(path("Corvane.cfg"), zqtest::databasePassword());
        // The column must be absent from the starting database, or this statement would fail on a
        // duplicate name. addTemplate does not fill it, so its rows hold null there.
        cnMain.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
        main = std::make_unique<frmMain>();
        main->setCanvas(&canvas);
        setMainWindow(main.get());
    }
    void TearDown() override {
        // The window is unregistered before it is destroyed, so the free functions never see a
        // dangling pointer. The connection closes after the window is gone, and the base class
        // finishes last, the reverse of SetUp.
        setMainWindow(nullptr);
        main.reset();
        cnMain.close();
        TempFolderTest::TearDown();
    }
    // Writes one template with a single panel 0 and one mouse action for each button. With the
    // default of two buttons that makes 1 row in Panels and 2 each in Buttons and MouseAction, the
    // numbers the deletion tests count on.
    void addTemplate(int id, const QString& name, int buttons = 2) {
        cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (?, ?)", {id, name});
        cnMain.execute("INSERT INTO Panels (TemplateID, PanelID) VALUES (?, 0)", {id});
        for (int b = 0; b < buttons; ++b) {
            cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID) VALUES (?, 0, ?)", {id, b});
            cnMain.execute("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID) "
                           "VALUES (?, 0, ?, 1, 0, 1)",
                           {id, b});
        }
    }
    // The table name is spliced into the text because an SQL parameter can stand for a value but
    // not for a table; callers pass literals.
    int count(const char* table, int id) {
        return cnMain.query(QStringLiteral("SELECT count(*) AS N FROM %1 WHERE TemplateID=?").arg(table), {id})
            .int32("N");
    }
    QStringList entries() {
        QStringList out;
        for (int i = 0; i < main->cboTemplates->count(); ++i) out << main->cboTemplates->itemText(i);
        return out;
    }
    // Declared before main, so it is destroyed after the window that was given its address.
    RecordingCanvas canvas;
    std::unique_ptr<frmMain> main;
};

TEST_F(MainWindow, TemplateListByNameSelectsTheDefaultOnce) {
    addTemplate(1, "乙模板");
    addTemplate(2, "Alpha");
    addTemplate(3, "甲模板");
    zq::SaveSysSetting(zq::setting::DefaultTemplate, "3");
    zqtest::MsgBoxRecorder boxes;
    LoadTemplateList();
    // The expected order is by pinyin: 甲 (jia) comes before 乙 (yi). Plain code points would swap
    // them, as U+4E59 is below U+7532, and ID order would give 乙模板, Alpha, 甲模板.
    EXPECT_EQ(entries(), (QStringList{"Alpha", "甲模板", "乙模板"}));
    // Filling the list and then selecting the default could each start a load; only the selection
    // of template 3 may reach the canvas.
    EXPECT_EQ(canvas.loads, std::vector<int>{3}) << "exactly one load, of the default";
    EXPECT_EQ(main->cboTemplates->currentText(), "甲模板");
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(main->mnuTemplateDefault->isEnabled());
}

TEST_F(MainWindow, MissingOrDeletedDefaultFallsBackToTheFirstByName) {
    addTemplate(5, "Zeta");
    addTemplate(9, "Beta");
    // 77 matches no template row and abc is no number, yet both take the same path. The first by
    // name is Beta with ID 9, although Zeta has the lower ID 5. The setting is overwritten at the
    // top of each pass because the pass before has repaired it to 9.
    for (const char* stored : {"", "77", "abc"}) {
        zq::SaveSysSetting(zq::setting::DefaultTemplate, stored);
        canvas.loads.clear();
        zqtest::MsgBoxRecorder boxes;
        LoadTemplateList();
        ASSERT_EQ(boxes.calls().size(), 1u) << stored;
        EXPECT_EQ(boxes.calls()[0].prompt, "默认模板已经设置为 [Beta]");
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbInformation);
        EXPECT_EQ(zq::GetSysSetting(zq::setting::DefaultTemplate), "9");
        EXPECT_EQ(canvas.loads, std::vector<int>{9});
    }
}

TEST_F(MainWindow, EmptyTemplateTableIsANormalStart) {
    zqtest::MsgBoxRecorder boxes;
    LoadTemplateList();
    EXPECT_EQ(main->cboTemplates->count(), 0);
    EXPECT_TRUE(canvas.loads.empty());
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_FALSE(main->mnuTemplateDefault->isEnabled());
    EXPECT_FALSE(main->mnuTemplateProperty->isEnabled());
    // With no template to fall back to, the repair of the default must not run, so even the
    // settings row stays absent.
    EXPECT_EQ(zq::ReadSysSetting(cnMain, zq::setting::DefaultTemplate).found, false) << "no setting written";
}

TEST_F(MainWindow, DesignModeStateTable) {
    struct State {
        bool program, templates, property, tool;
    };
    // The property and tool fields are true only when the menu item is both enabled and ticked. A
    // false value therefore does not tell which half is missing.
    auto state = [&] {
        return State{main->mnuProgram->isEnabled() && main->tbProgram->isEnabled(), main->cboTemplates->isEnabled(),
                     main->mnuWindowProperty->isEnabled() && main->mnuWindowProperty->isChecked(),
                     main->mnuWindowTool->isEnabled() && main->mnuWindowTool->isChecked()};
    };
    // Each mode is entered from both modes. With from 0 the sequence is leave, enter, leave,
    // leave; with from 1 it is enter, enter, enter, leave. Repeating a call must give the same
    // state as a real change.
    for (int from = 0; from < 2; ++from) {
        from ? EnterDesignMode() : LeaveDesignMode();
        EnterDesignMode();
        State in = state();
        EXPECT_FALSE(in.program);
        EXPECT_TRUE(in.templates && in.property && in.tool);
        from ? EnterDesignMode() : LeaveDesignMode();
        LeaveDesignMode();
        State out = state();
        EXPECT_TRUE(out.program);
        // The window items are read directly here, as the combined fields would hide the
        // difference: the property item has to be disabled and the tool item unticked.
        EXPECT_FALSE(out.templates || main->mnuWindowProperty->isEnabled() || main->mnuWindowTool->isChecked());
    }
}

TEST_F(MainWindow, EditorButtonsAreDisabledOnlyWhileTheirEditorIsOpen) {
    main->show();
    EXPECT_TRUE(main->tbIrCode->isEnabled());
    EXPECT_TRUE(main->tbRsCode->isEnabled());
    struct Step {
        QAction* button;
        bool irEnabled, rsEnabled;
        const char* status;
    } steps[] = {
        {main->tbIrCode, false, true, "红外控制码编辑"},
        {main->tbRsCode, true, false, "RS232控制码编辑"}, // the infrared editor closes first
        {main->tbIrCode, false, true, "红外控制码编辑"},
        {main->tbProgram, true, true, "控制界面编辑"},
    };
    // The steps share one window, so each starts from what the last one left. A disabled QAction
    // ignores trigger(), so the third step works only because the second enabled the infrared
    // button again.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.status);
        s.button->trigger();
        // Events posted by the switch are delivered before the buttons and the status text are
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(main->tbIrCode->isEnabled(), s.irEnabled);
        EXPECT_EQ(main->tbRsCode->isEnabled(), s.rsEnabled);
        EXPECT_EQ(main->sbPanels[0]->text(), QString::fromUtf8(s.status));
    }
}

TEST_F(MainWindow, DeletingNeedsTwoTemplatesAndAYes) {
    addTemplate(1, "Only");
    zq::SaveSysSetting(zq::setting::DefaultTemplate, "1");
    LoadTemplateList();
    {
        zqtest::MsgBoxRecorder boxes;
        // The count is checked before the question is asked, so a single template gives the
        // refusal as the only box.
        main->mnuDeleteTemplate_Click();
        ASSERT_EQ(boxes.prompts(), QStringList{"系统中至少需要一个模板，不能删除！"});
    }
    addTemplate(2, "Second");
    // The list is filled again to take in the second template. The stored default 1 still exists,
    // so Only stays selected and is the name in the question below.
    LoadTemplateList();
    {
        zqtest::MsgBoxRecorder boxes({zq::ui::vbNo});
        main->mnuDeleteTemplate_Click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].prompt, "真的要删除模板 [Only] 码？\r\n\r\n删除后将不能恢复。");
        EXPECT_EQ(count("Template", 1), 1);
    }
    // Index -1 clears the selection while two templates remain, so the refusal for a single
    // template cannot be what ends the call.
    main->cboTemplates->setCurrentIndex(-1);
    zqtest::MsgBoxRecorder none;
    main->mnuDeleteTemplate_Click();
    EXPECT_TRUE(none.calls().empty()) << "without a selection nothing happens";
}

TEST_F(MainWindow, DeletingTheDefaultRemovesEveryRowAndMovesTheDefault) {
    addTemplate(1, "Default");
    addTemplate(2, "Beta");
    addTemplate(3, "Alpha");
    zq::SaveSysSetting(zq::setting::DefaultTemplate, "1");
    LoadTemplateList();
    ASSERT_EQ(main->cboTemplates->currentText(), "Default");
    canvas.loads.clear();
    // One answer is enough for two boxes: the question takes the Yes, and the second box only
    // announces the new default.
    zqtest::MsgBoxRecorder boxes({zq::ui::vbYes});
    main->mnuDeleteTemplate_Click();
    for (const char* t : {"MouseAction", "Buttons", "Panels", "Template"}) EXPECT_EQ(count(t, 1), 0) << t;
    EXPECT_EQ(count("Buttons", 2), 2) << "other templates keep their rows";
    EXPECT_EQ(entries(), (QStringList{"Alpha", "Beta"}));
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].prompt, "默认模板已经设置为 [Alpha]");
    // Deleting 1 leaves the default pointing at a missing row, so the reload falls back to the
    // first by name. That is Alpha with ID 3, not Beta with the lower ID 2, and it is loaded once.
    EXPECT_EQ(canvas.loads, std::vector<int>{3});
    EXPECT_EQ(gCurrentTemplateID, 3);
}

TEST_F(MainWindow, AFailedDeletionRollsBackAndKeepsTheList) {
    addTemplate(1, "A");
    addTemplate(2, "B");
    zq::SaveSysSetting(zq::setting::DefaultTemplate, "1");
    LoadTemplateList();
    main->cboTemplates->setCurrentIndex(0);
    // A trigger makes the last statement fail, after the first ones ran.
    cnMain.execute("CREATE TRIGGER refuse BEFORE DELETE ON Template BEGIN SELECT RAISE(ABORT, 'refused'); END");
    canvas.loads.clear();
    zqtest::MsgBoxRecorder boxes({zq::ui::vbYes});
    main->mnuDeleteTemplate_Click();
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].prompt, "删除模板出现错误，删除失败！");
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. The rows
    // deleted before it come back only through a rollback, so the full counts 2, 2 and 1 prove
    // that one ran.
    EXPECT_EQ(count("MouseAction", 1), 2);
    EXPECT_EQ(count("Buttons", 1), 2);
    EXPECT_EQ(count("Panels", 1), 1);
    EXPECT_EQ(entries(), (QStringList{"A", "B"}));
    EXPECT_TRUE(canvas.loads.empty());
    // A transaction left open would swallow later writes on this shared connection and make the
    // next BEGIN fail.
    EXPECT_FALSE(cnMain.inTransaction());
}

TEST_F(MainWindow, DefaultTemplateIsStoredAndAFailureIsReported) {
    addTemplate(4, "A");
    addTemplate(8, "B");
    zq::SaveSysSetting(zq::setting::DefaultTemplate, "4");
    LoadTemplateList();
    main->cboTemplates->setCurrentIndex(1);
    main->mnuTemplateDefault_Click();
    EXPECT_EQ(zq::GetSysSetting(zq::setting::DefaultTemplate), "8");
    // The trigger refuses updates only. It catches this save because the row for the default
    // already exists, so storing 4 over 8 is an update.
    cnMain.execute("CREATE TRIGGER refuse BEFORE UPDATE ON Settings BEGIN SELECT RAISE(ABORT, 'refused'); END");
    main->cboTemplates->setCurrentIndex(0);
    zqtest::MsgBoxRecorder boxes;
    main->mnuTemplateDefault_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{"数据保存不成功，请检查后重试！"});
}

TEST_F(MainWindow, StoredLearningPortValues) {
    // Text that gives no usable port becomes 1 and is written back. 12 is kept as it stands, but
    // the menu has items for ports 1 to 8 only, so none is ticked.
    struct Case {
        const char* stored;
        QString tag;
        int ticked; // 0: none
        const char* writtenBack;
    } cases[] = {{"0", "1", 1, "1"}, {"abc", "1", 1, "1"}, {"3", "3", 3, "3"}, {"12", "12", 0, "12"}};
    for (const Case& c : cases) {
        zq::SaveRegSetting(zq::Reg::CommPort, c.stored);
        // A new window is built for each case because the stored value is read and corrected
        // during construction; the fixture's window was built earlier.
        frmMain w;
        EXPECT_EQ(w.mnuCommTag, c.tag) << c.stored;
        for (int p = 1; p <= 8; ++p) EXPECT_EQ(w.mnuCommu[p]->isChecked(), p == c.ticked) << c.stored << " " << p;
        EXPECT_EQ(zq::GetRegSetting(zq::Reg::CommPort), c.writtenBack);
    }
}

TEST_F(MainWindow, LearningPortTestOpensTheMappedDevice) {
    int master = -1, slave = -1;
    char name[256] = {};
    // A pseudo-terminal gives a device path that really opens, without serial hardware. Both
    // descriptors stay open until the end so that the path in name remains valid.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    zq::setComDevicePath(2, name);
    zq::setComDevicePath(5, path("no-such-device"));
    main->testLearningPort = frmMain().testLearningPort; // the real open-and-close
    {
        zqtest::MsgBoxRecorder boxes;
        main->mnuCommu_Click(2);
        EXPECT_TRUE(boxes.calls().empty());
        EXPECT_EQ(main->mnuCommTag, "2");
        EXPECT_TRUE(main->mnuCommu[2]->isChecked());
    }
    {
        zqtest::MsgBoxRecorder boxes;
        main->mnuCommu_Click(5);
        EXPECT_EQ(boxes.prompts(), QStringList{"打开指定端口失败,请重新选择端口!"});
        EXPECT_EQ(main->mnuCommTag, "5") << "the choice stands after a failed test";
        EXPECT_TRUE(main->mnuCommu[5]->isChecked());
        EXPECT_FALSE(main->mnuCommu[2]->isChecked());
    }
    int tests = 0;
    // The comma expression counts the call and reports success. Port 5 is already the choice, even
    // though its test failed, so the count must stay 0.
    main->testLearningPort = [&](int) { return ++tests, true; };
    main->mnuCommu_Click(5);
    EXPECT_EQ(tests, 0) << "choosing the current port runs no test";
    EXPECT_EQ(zq::GetRegSetting(zq::Reg::CommPort), "1") << "nothing is written to the settings";
    ::close(master);
    ::close(slave);
}

TEST_F(MainWindow, FullScreenHidesAndRestoresWhatWasShown) {
    // A child widget of a window that was never shown reports itself as not visible, so the checks
    // after leaving full screen need this.
    main->show();
    bool toolBox = false;
    int toolCalls = 0;
    // Setting the box calls the click handler again from inside the switch, as a real check box
    // would. Without a guard the nested call would toggle the mode back, and toolCalls would pass
    // one per switch.
    main->setToolFullScreenBox = [&](bool on) {
        toolBox = on;
        ++toolCalls;
        main->mnuFullScreen_Click(); // the check box's handler; the switch must not run twice
    };
    main->mnuWindowTool->setChecked(true);
    main->mnuFullScreen_Click();
    EXPECT_TRUE(main->isFullScreenMode());
    EXPECT_TRUE(main->mnuFullScreen1->isChecked());
    EXPECT_FALSE(main->menuBar()->isVisible());
    EXPECT_FALSE(main->tbToolBar->isVisible());
    EXPECT_FALSE(main->statusBar()->isVisible());
    EXPECT_TRUE(toolBox);
    main->mnuFullScreen_Click();
    EXPECT_FALSE(main->isFullScreenMode());
    EXPECT_TRUE(main->menuBar()->isVisible());
    EXPECT_TRUE(main->tbToolBar->isVisible());
    EXPECT_TRUE(main->statusBar()->isVisible());
    for (QMenu* m : {main->mnuFile, main->mnuEdit, main->mnuWindow, main->mnuHelp, main->mnuTemplate})
        EXPECT_TRUE(m->menuAction()->isVisible());
    // This menu was hidden before the switch, so restoring has to follow the remembered state and
    // not simply show every menu.
    EXPECT_FALSE(main->mnuComm->menuAction()->isVisible()) << "the learning-port menu stays as it was";
    EXPECT_FALSE(toolBox);
    EXPECT_EQ(toolCalls, 2);
}

} // namespace
