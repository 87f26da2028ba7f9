// The template properties dialog: new and existing templates, name rules, failures and the Enter chain.
#include "CanvasFixture.h"

#include "Globals.h"
#include "canvas/CanvasLogic.h"
#include "canvas/frmTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zq::designer;

namespace {

// Drives the dialog as a user would: open(id) loads it, the boxes are filled in, and cmdOk_Click()
// saves. Results are read from cnMain, from the main window's template list and from the canvas. A
// MsgBoxRecorder is put in place before any step that may show a message, so that its prompts can
// be compared.
class TemplateDialog : public zqtest::CanvasTest {
protected:
    int templates() { return count("SELECT COUNT(*) FROM Template"); }
    QString defaultsFolder() const { return path("Template/Default"); }
};

TEST(TemplateName, BlankMeansOnlyPlainSpaces) {
    struct Case {
        QString name;
        bool blank;
    };
    // Only the ordinary space counts as blank. A tab or the wide space U+3000 makes a valid name,
    // while an empty string is blank too.
    const Case cases[] = {{"", true},       {"   ", true},           {QString::fromUtf8("\u3000"), false},
                          {"\t", false},    {"  模板  ", false},      {" a", false}};
    for (const Case& c : cases) EXPECT_EQ(isBlankTemplateName(c.name), c.blank) << c.name.toStdString();
}

TEST_F(TemplateDialog, NewTemplateGetsItsRowDefaultsAndIsShown) {
    // The existing id 4 makes the new template number 5, the highest id plus one.
    addTemplate(4, "Old");
    frmTemplate dialog(main.get());
    // An id of -1 asks for a new template without any message. The indicator box then starts
    // ticked.
    ASSERT_TRUE(dialog.open(-1));
    EXPECT_TRUE(dialog.chkShowIndicator->isChecked());
    dialog.txtName->setText("  会议室  ");
    dialog.txtAuthor->setText("张");
    zqtest::MsgBoxRecorder boxes;
    dialog.cmdOk_Click();
    EXPECT_TRUE(boxes.calls().empty()) << boxes.prompts().join("|").toStdString();
    EXPECT_TRUE(dialog.saved());
    zq::db::Recordset rs = cnMain.query("SELECT * FROM Template WHERE TemplateID=5");
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("Template"), "  会议室  ") << "kept as typed";
    EXPECT_EQ(rs.text("Author"), "张");
    EXPECT_EQ(rs.text("Company"), "");
    EXPECT_EQ(rs.int32("ShowIndicator"), 1);
    EXPECT_FALSE(rs.isNull("CreateTime"));
    // Saving a new template also writes its default content: 8 panels, 14 buttons and 2 mouse
    // actions.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels WHERE TemplateID=5"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buttons WHERE TemplateID=5"), 14);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE TemplateID=5"), 2);
    EXPECT_EQ(gCurrentTemplateID, 5);
    // The list carries the template id as item data. The new template has to be selected there as
    // well as made current, or the list and the canvas would disagree.
    EXPECT_EQ(main->cboTemplates->currentData().toInt(), 5);
    EXPECT_EQ(main->cboTemplates->count(), 2);
    EXPECT_EQ(nodeText("root"), "  会议室  ") << "the canvas shows the new template";
    EXPECT_TRUE(work->frame()->isVisible());
}

TEST_F(TemplateDialog, EditingChangesOnlyTheFourColumns) {
    addTemplate(2, "甲");
    // The creation time lies in the past, so a save that wrote the current time again would show.
    cnMain.execute("UPDATE Template SET Author='a', Company='c', CreateTime='2001-02-03 04:05:06' WHERE TemplateID=2");
    // One panel and one button are enough to tell an edit from a creation: if the defaults were
    // written again, the counts below would no longer be 1.
    addPanel(2, 0, {}, QRect(0, 0, 9000, 8000));
    addButton(2, 0, 3, QRect(870, 1400, 1120, 400));
    frmTemplate dialog(main.get());
    ASSERT_TRUE(dialog.open(2));
    EXPECT_EQ(dialog.txtAuthor->text(), "a");
    EXPECT_TRUE(dialog.chkShowIndicator->isChecked());
    dialog.txtName->setText("乙");
    dialog.txtCompany->setText("");
    dialog.chkShowIndicator->setChecked(false);
    zqtest::MsgBoxRecorder boxes;
    dialog.cmdOk_Click();
    zq::db::Recordset rs = cnMain.query("SELECT * FROM Template WHERE TemplateID=2");
    EXPECT_EQ(rs.text("Template"), "乙");
    EXPECT_EQ(rs.text("Company"), "");
    EXPECT_EQ(rs.int32("ShowIndicator"), 0);
    // Only the date part is compared, which leaves the way the time is spelled out of the test.
    EXPECT_EQ(rs.text("CreateTime").left(10), "2001-02-03");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels WHERE TemplateID=2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buttons WHERE TemplateID=2"), 1);
    EXPECT_EQ(templates(), 1);
}

TEST_F(TemplateDialog, DeletedMeanwhileIsAddedAgainWithoutDefaults) {
    addTemplate(3, "x");
    frmTemplate dialog(main.get());
    ASSERT_TRUE(dialog.open(3));
    // The row vanishes between open() and OK. The dialog still holds id 3 and inserts the row
    // again under it, but it was opened for an existing template, so no default panels are added.
    cnMain.execute("DELETE FROM Template");
    zqtest::MsgBoxRecorder boxes;
    dialog.cmdOk_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Template WHERE TemplateID=3"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 0);
}

TEST_F(TemplateDialog, UnknownIdOpensAsNewWithTheBoxUnticked) {
    frmTemplate dialog(main.get());
    // The recorder is needed before open(), because the warning appears while the dialog loads.
    zqtest::MsgBoxRecorder boxes;
    ASSERT_TRUE(dialog.open(42));
    ASSERT_EQ(boxes.prompts(), QStringList{"模板不存在,新建模板！"});
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    EXPECT_TRUE(dialog.isNew());
    // Unlike open(-1), which ticks the box, the fallback from an unknown id leaves it clear.
    EXPECT_FALSE(dialog.chkShowIndicator->isChecked());
}

TEST_F(TemplateDialog, BlankNameIsRefusedAndNothingWritten) {
    frmTemplate dialog(main.get());
    ASSERT_TRUE(dialog.open(-1));
    dialog.txtName->setText("   ");
    zqtest::MsgBoxRecorder boxes;
    dialog.cmdOk_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{"模板名称不能为空！"});
    EXPECT_EQ(templates(), 0);
    EXPECT_FALSE(dialog.saved());
}

TEST_F(TemplateDialog, FailedSaveLeavesNoRowAndARetryWritesTheWholeTemplate) {
    QDir().mkpath(defaultsFolder());
    // A file that is no picture lies where the default control area picture belongs. This makes
    // the save fail while the template's content is being written.
    const QString bad = QDir(defaultsFolder()).filePath("控制区.JPG");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    frmTemplate dialog(main.get());
    ASSERT_TRUE(dialog.open(-1));
    dialog.txtName->setText("新");
    {
        // The inner block ends this recorder before the next one is made, so each holds the
        // prompts of its own click.
        zqtest::MsgBoxRecorder boxes;
        dialog.cmdOk_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{"数据保存不成功，请检查后重试！"});
    }
    // The template row and its panels are written in one transaction, so a failure on the picture
    // takes the template row away as well.
    EXPECT_EQ(templates(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 0);
    EXPECT_FALSE(cnMain.inTransaction());
    // The dialog stays in its new state and keeps the typed name. Without that, the retry would
    // save the template as an existing one, without its defaults.
    EXPECT_TRUE(dialog.isNew());
    EXPECT_EQ(dialog.txtName->text(), "新");

    ASSERT_TRUE(QFile::remove(bad));
    zqtest::MsgBoxRecorder boxes;
    dialog.cmdOk_Click();
    EXPECT_TRUE(boxes.calls().empty()) << boxes.prompts().join("|").toStdString();
    // The failed attempt used up no id: the table is still empty, so the retry gets 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels WHERE TemplateID=1"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE TemplateID=1"), 2);
}

TEST_F(TemplateDialog, SameNamesAreSelectedByTheirId) {
    // The new template gets id 2 and the same name as number 1. A selection made by text could
    // land on the older entry.
    addTemplate(1, "同名");
    frmTemplate dialog(main.get());
    ASSERT_TRUE(dialog.open(-1));
    dialog.txtName->setText("同名");
    zqtest::MsgBoxRecorder boxes;
    dialog.cmdOk_Click();
    ASSERT_EQ(main->cboTemplates->count(), 2);
    EXPECT_EQ(main->cboTemplates->currentData().toInt(), 2);
}

TEST_F(TemplateDialog, EnterWalksTheBoxesAndOnlyThenSaves) {
    frmTemplate dialog(main.get());
    ASSERT_TRUE(dialog.open(-1));
    dialog.show();
    dialog.activateWindow();
    dialog.txtName->setFocus();
    dialog.txtName->setText("链");
    QTest::keyClick(dialog.txtName, Qt::Key_Return);
    // focusWidget() is asked of the dialog itself, which remembers its focused child even when the
    // window is not the active one.
    EXPECT_EQ(dialog.focusWidget(), dialog.txtAuthor);
    QTest::keyClick(dialog.txtAuthor, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.txtCompany);
    QTest::keyClick(dialog.txtCompany, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.cmdOk);
    EXPECT_EQ(templates(), 0) << "Enter in the company box does not save";
    zqtest::MsgBoxRecorder boxes;
    // The button has the focus from the previous Enter, so this key press is the one that saves.
    QTest::keyClick(dialog.cmdOk, Qt::Key_Return);
    EXPECT_EQ(templates(), 1);
}

TEST_F(TemplateDialog, EnterOnTheFocusedExitButtonLeavesWithoutSaving) {
    frmTemplate dialog(main.get());
    ASSERT_TRUE(dialog.open(-1));
    dialog.show();
    dialog.activateWindow();
    // With a valid name typed, a save would succeed. The zero count therefore shows that Enter
    // pressed the focused exit button and not OK.
    dialog.txtName->setText("链");
    dialog.cmdExit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.cmdExit, Qt::Key_Return);
    EXPECT_EQ(templates(), 0);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
