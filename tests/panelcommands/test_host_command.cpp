// Host command editor: adding, the buttons by current row, the picker, deletion guarded by panel sets.
#include "PanelCommandFixture.h"
#include "frmHostCommand.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace zqtest {
namespace {

// Drives the host command dialog through its widgets and compares the result with the HostCommand
// tables. The fixture supplies the prepared database, and the dialog works on the same connection
// as the test's SQL, so what one writes the other can read at once. Rows a test needs in the grid
// are inserted before the dialog is constructed. The tests cover adding, editing and deleting a
// row, and the switch between the grid and the command picker.
class HostCommandTest : public PanelEditorTest {
protected:
    // The query must name its result column n, as that is the column read back.
    int count(const char* sql) { return cn.query(QString::fromUtf8(sql)).int32("n"); }
};

TEST_F(HostCommandTest, EmptyTableThenNewRow) {
    frmHostCommand f(nullptr, &cn);
    f.show();
    EXPECT_EQ(f.dtgHostCommand->rowCount(), 0);
    // Deleting and editing need a current row, so both buttons stay off until the first command is
    // added.
    EXPECT_FALSE(f.cmdDeleteHostCommand->isEnabled());
    EXPECT_FALSE(f.cmdEditHostCommand->isEnabled());
    EXPECT_TRUE(f.picCommandName->isHidden());
    f.cmdNewHostCommand->click();
    EXPECT_EQ(f.dtgHostCommand->rowCount(), 1);
    EXPECT_EQ(f.dtgHostCommand->item(0, 0)->text(), "新增命令");
    // The new row is in the table right after the click, with no separate save step.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommand WHERE HostCommandName='新增命令'"), 1);
    EXPECT_TRUE(f.cmdDeleteHostCommand->isEnabled());
    EXPECT_TRUE(f.cmdEditHostCommand->isEnabled());
    // Typing into the cells writes the row.
    f.dtgHostCommand->item(0, 0)->setText("幕布全开");
    // Setting an item's text raises the same change signal as an edit in the cell, which is what
    // triggers the write. Column 0 is the name and column 1 the description.
    f.dtgHostCommand->item(0, 1)->setText("说明文字");
    auto rs = cn.query("SELECT HostCommandName, HostCommandDescription FROM HostCommand");
    EXPECT_EQ(rs.text("HostCommandName"), "幕布全开");
    EXPECT_EQ(rs.text("HostCommandDescription"), "说明文字");
}

TEST_F(HostCommandTest, EnterInTheGridAddsNoCommandButPressesAFocusedButton) {
    cn.execute("INSERT INTO HostCommand (HostCommandName) VALUES ('开会')");
    frmHostCommand f(nullptr, &cn);
    f.show();
    f.dtgHostCommand->setFocus();
    f.dtgHostCommand->setCurrentCell(0, 0);
    // A dialog passes Return on to its default button when the focused widget leaves the key
    // unhandled. If the add button were the default, the count would be 2 here.
    QTest::keyClick(f.dtgHostCommand, Qt::Key_Return);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommand"), 1) << "the dialog has no default button";
    f.cmdNewHostCommand->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.cmdNewHostCommand, Qt::Key_Return);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommand"), 2);
}

TEST_F(HostCommandTest, EmptyNameIsRefusedAndTheStoredNameShown) {
    cn.execute("INSERT INTO HostCommand (HostCommandName) VALUES ('开会')");
    frmHostCommand f(nullptr, &cn);
    // The message comes up while setText is still running, so the recorder has to exist before the
    // cell is changed.
    MsgBoxRecorder boxes;
    f.dtgHostCommand->item(0, 0)->setText("");
    // Exactly one message: putting the stored name back changes the cell again, and that change
    // must not be handled as another refused edit.
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(f.dtgHostCommand->item(0, 0)->text(), "开会");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommand WHERE HostCommandName='开会'"), 1);
}

TEST_F(HostCommandTest, DeletionRefusedWhileAPanelSetUsesIt) {
    cn.execute("INSERT INTO HostCommand (HostCommandName) VALUES ('开会')");
    // Read before the next insert, which would replace the last ID.
    const int id = int(cn.lastInsertId());
    cn.execute("INSERT INTO HostCommandList (HostCommandID, HostID, CommandID, Para1, Para2, Para3, Para4) "
               "VALUES (?, 0, 5, 1, 2, 0, 0)",
               {id});
    // This row is the use that blocks the deletion: Para1 holds the host command's ID, next to
    // CommandID -1.
    cn.execute(
        "INSERT INTO PanelButtonAction (PSetID, ButtonID, PressOrder, ListIndex, CommandID, Para1, Para2) "
        "VALUES (1, 3, 0, 0, -1, ?, 0)",
        {id});
    frmHostCommand f(nullptr, &cn);
    {
        MsgBoxRecorder boxes;
        f.cmdDeleteHostCommand->click();
        ASSERT_EQ(boxes.prompts(), QStringList{"该控制命令有面板设置在使用,不能删除!"});
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    }
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommand"), 1);
    // A refusal must leave the command's steps as well as the command itself, so the check has to
    // come before either table is touched.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommandList"), 1);
    cn.execute("DELETE FROM PanelButtonAction");
    // With the panel row gone the same click succeeds, and the command's HostCommandList rows go
    // with it so that none is left pointing at a missing ID.
    f.cmdDeleteHostCommand->click();
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommand"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM HostCommandList"), 0);
    EXPECT_EQ(f.dtgHostCommand->rowCount(), 0);
    EXPECT_FALSE(f.cmdDeleteHostCommand->isEnabled());
}

TEST_F(HostCommandTest, EditModeAndPicker) {
    cn.execute("INSERT INTO HostCommand (HostCommandName) VALUES ('开会')");
    frmHostCommand f(nullptr, &cn);
    f.show();
    EXPECT_EQ(zq::ui::tag(f.lstCommandName), "1");
    EXPECT_EQ(f.lstCommandName->item(1)->text(), "RELAY控制口");
    // One button switches both ways, and its caption names the view the next click leads to. While
    // the picker is open the grid is hidden, so adding and deleting are disabled.
    f.cmdEditHostCommand->click();
    EXPECT_EQ(f.cmdEditHostCommand->text(), "命令列表(&L)");
    EXPECT_FALSE(f.picCommandName->isHidden());
    EXPECT_TRUE(f.dtgHostCommand->isHidden());
    EXPECT_FALSE(f.cmdNewHostCommand->isEnabled());
    EXPECT_FALSE(f.cmdDeleteHostCommand->isEnabled());
    // The tag holds the controller model, not the combo box index: index 2 stands for model 4,
    // whose list includes the volume entry looked up below.
    f.cboControllerType->setCurrentIndex(2);
    EXPECT_EQ(zq::ui::tag(f.lstCommandName), "4");
    EXPECT_FALSE(f.lstCommandName->findItems("音量调节", Qt::MatchExactly).isEmpty());
    f.cmdEditHostCommand->click();
    EXPECT_EQ(f.cmdEditHostCommand->text(), "编辑(&E)");
    // Deletion comes back on because the grid still has its row to act on.
    EXPECT_TRUE(f.cmdDeleteHostCommand->isEnabled());
    EXPECT_TRUE(f.cmdNewHostCommand->isEnabled());
}

} // namespace
} // namespace zqtest
