// Controller list editor: the list, new and deleted controllers, drop-down choices, cell edits.
#include "AdminFixture.h"

#include "Globals.h"
#include "Settings.h"
#include "admin/frmHost.h"
#include "ui/Tag.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zqtest;

// Checks the controller list window by comparing three places after each action: the cells of
// dtgHost, the rows in rsHost and the Host table itself. Rows are seeded before frmHost is built,
// because the window has them in rsHost as soon as it exists. The local controller, HostID 0, is
// there without seeding and cannot be deleted. Where other rows are seeded beside it, a test finds
// the row it needs by HostID and does not rely on the order of the list.
class HostTest : public AdminTest {
protected:
    // Description is left out and so stays unset. The type is the stored ControlType number: the
    // tests below see 1 as QVPro, 4 as QLX-E and 3 as a model the list does not know.
    void addHost(int id, const char* name, const char* ip, int type, int port) {
        cnMain.execute("INSERT INTO Host (HostID, HostName, HostIP, ControlType, CommPort) VALUES (?, ?, ?, ?, ?)",
                       {id, QString::fromUtf8(name), QString::fromUtf8(ip), type, port});
    }
    // Gives a controller one command. Only the action and the controller vary, as HostID is what
    // the delete question counts by and what the deletion goes by.
    void addAction(int hostId, int actionId) {
        cnMain.execute("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, "
                       "Para1, Para2, Para3, Para4, HostID) VALUES (1, 0, 1, 1, ?, 1, 0, 0, 0, 0, ?)",
                       {actionId, hostId});
    }
};

TEST_F(HostTest, OnlyLocalRowCannotBeDeletedNorItsAddressTyped) {
    frmHost w(main.get());
    w.show();
    ASSERT_EQ(w.rsHost.size(), 1u);
    EXPECT_EQ(w.dtgHost->item(0, 1)->text(), QStringLiteral("本机连接控制器"));
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    w.dtgHost->setCurrentCell(0, 1);
    // The key mode follows the current cell: it is NoKey on the address of the local row, so the
    // typed "12" is dropped, and empty on the name column.
    EXPECT_EQ(w.keyMode(), QStringLiteral("NoKey"));
    w.dtgHost->setFocus();
    QTest::keyClicks(w.dtgHost, "12");
    EXPECT_EQ(w.dtgHost->item(0, 1)->text(), QStringLiteral("本机连接控制器"));
    w.dtgHost->setCurrentCell(0, 0);
    EXPECT_EQ(w.keyMode(), QString());
    // Setting the item's text from code is enough to save the cell, so no key presses are needed
    // to test an edit.
    w.dtgHost->item(0, 0)->setText(QStringLiteral("讲台"));
    EXPECT_EQ(value("SELECT HostName FROM Host WHERE HostID=0").toString(), QStringLiteral("讲台"));
    // The address cell shows a fixed text for the local controller, but the column stays NULL.
    // Saving the name must not write the shown text into it.
    EXPECT_TRUE(value("SELECT HostIP FROM Host WHERE HostID=0").isNull());
}

TEST_F(HostTest, NewControllerNumbersAfterLargestAndReusesAfterDelete) {
    addHost(1, "甲", "10.0.0.1", 2, 1);
    addHost(5, "乙", "10.0.0.5", 4, 2);
    frmHost w(main.get());
    w.cmdNew_Click();
    ASSERT_EQ(w.rsHost.size(), 4u);
    // The ids in use are 0, 1 and 5, so the new one is 5 + 1 = 6 and the gap at 2 is not filled.
    // Once 6 is deleted the largest is 5 again, and the next new controller gets 6 a second time.
    EXPECT_EQ(w.rsHost.back().HostID, 6);
    EXPECT_EQ(w.dtgHost->currentRow(), 3);
    EXPECT_EQ(w.dtgHost->item(3, 3)->text(), QStringLiteral("QVPro"));
    EXPECT_EQ(w.dtgHost->item(3, 0)->text(), QStringLiteral("新控制器"));
    zq::db::Recordset rs = cnMain.query("SELECT * FROM Host WHERE HostID=6");
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("HostName"), QStringLiteral("新控制器"));
    EXPECT_EQ(rs.int32("CommPort"), 1);
    EXPECT_EQ(rs.int32("ControlType"), 1);
    EXPECT_TRUE(rs.isNull("Description"));
    EXPECT_TRUE(w.cmdDelete->isEnabled());
    {
        MsgBoxRecorder boxes({zq::ui::vbYes});
        w.cmdDelete_Click();
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("你真的需要删除控制器 [新控制器] 吗？")});
        EXPECT_EQ(boxes.calls().front().title, QStringLiteral("删除控制器"));
        EXPECT_EQ(boxes.calls().front().style, zq::ui::vbQuestion + zq::ui::vbYesNo);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Host WHERE HostID=6"), 0);
    w.cmdNew_Click();
    EXPECT_EQ(w.rsHost.back().HostID, 6);
}

TEST_F(HostTest, DeleteWithActionsAsksWithCountAndRemovesThem) {
    addHost(3, "丙", "10.0.0.3", 2, 1);
    for (int i = 0; i < 4; ++i) addAction(3, i);
    // A command of the local controller, which has to survive when the four of controller 3 are
    // removed.
    addAction(0, 9);
    frmHost w(main.get());
    const int row = w.rsHost[0].HostID == 3 ? 0 : 1;
    w.dtgHost->setCurrentCell(row, 0);
    {
        // The answer No has to leave the commands in place. The row stays selected, so the second
        // cmdDelete_Click asks about the same controller.
        MsgBoxRecorder boxes({zq::ui::vbNo});
        w.cmdDelete_Click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.prompts().front(),
                  QStringLiteral("你真的需要删除控制器 [丙] 吗？\r\n\r\n该控制器已经设置了 4 条命令，\r\n"
                                 "删除该控制器将同时删除该这些命令！\r\n\r\n  是否继续？"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE HostID=3"), 4);
    {
        MsgBoxRecorder boxes({zq::ui::vbYes});
        w.cmdDelete_Click();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE HostID=3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE HostID=0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Host WHERE HostID=3"), 0);
    EXPECT_EQ(w.rsHost.size(), 1u);
    EXPECT_FALSE(w.cmdDelete->isEnabled());
}

TEST_F(HostTest, PortAndModelChoices) {
    struct Case {
        int hostId;
        int column;
        int item;
        const char* cellText;
        const char* dbColumn;
        int stored;
        const char* registryPort; // expected CommPort registry afterwards
    };
    addHost(2, "丁", "10.0.0.9", 3, 1);
    zq::SaveRegSetting(zq::Reg::CommPort, QStringLiteral("1"));
    // The cases run in one window and build on each other, so their order matters. The first sets
    // the local port to 3 and the registry follows from "1" to "3". The third sets controller 2 to
    // port 6 and the registry stays at "3", since only the local port is copied there. A stored
    // port is the list index plus one, but a model is not: item 2 of that list is stored as 4.
    const Case cases[] = {
        {0, 2, 2, "COM 3", "CommPort", 3, "3"},
        {0, 3, 2, "QLX-E", "ControlType", 4, "3"},
        {2, 2, 5, "COM 6", "CommPort", 6, "3"},
        {2, 3, 0, "QVPRO", "ControlType", 1, "3"},
    };
    frmHost w(main.get());
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hostId) + " col " + std::to_string(c.column));
        // The search has no end check, so each hostId in the table must exist in rsHost.
        int row = 0;
        while (w.rsHost[row].HostID != c.hostId) ++row;
        w.dtgHost->setCurrentCell(row, c.column);
        QListWidget* list = c.column == 2 ? w.lstCommPort : w.lstControlType;
        w.dtgHost->setFocus();
        QTest::keyClick(w.dtgHost, Qt::Key_A); // typing opens the list instead of changing the text
        EXPECT_TRUE(list->isVisible());
        list->setCurrentRow(c.item);
        // Both handlers are called whichever list is open, so the one for the hidden list must not
        // spoil the cell just chosen.
        w.lstCommPort_Click();
        w.lstControlType_Click();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(w.dtgHost->item(row, c.column)->text(), QString::fromUtf8(c.cellText));
        EXPECT_EQ(count(QStringLiteral("SELECT %1 FROM Host WHERE HostID=?").arg(QString::fromUtf8(c.dbColumn)),
                        {c.hostId}),
                  c.stored);
        EXPECT_EQ(zq::GetRegSetting(zq::Reg::CommPort), QString::fromUtf8(c.registryPort));
    }
}

// Type 3 has no entry in the model list. Opening the list for such a row finds nothing to select
// and leaves the earlier choice, row 1, as it was.
TEST_F(HostTest, UnknownModelShowsOtherAndKeepsListSelection) {
    addHost(2, "戊", "10.0.0.9", 3, 1);
    frmHost w(main.get());
    int row = w.rsHost[0].HostID == 2 ? 0 : 1;
    EXPECT_EQ(w.dtgHost->item(row, 3)->text(), QStringLiteral("Other"));
    w.lstControlType->setCurrentRow(1);
    w.dtgHost->setCurrentCell(row, 3);
    w.dtgHost_ButtonClick(3);
    EXPECT_EQ(w.lstControlType->currentRow(), 1);
}

TEST_F(HostTest, EditOfVanishedRowReportsAndLeavesList) {
    addHost(4, "己", "10.0.0.4", 2, 1);
    frmHost w(main.get());
    // The row goes behind the window's back, so rsHost still holds it. The edit below then finds
    // nothing to update, reports that, and the list shrinks to the local row alone.
    cnMain.execute("DELETE FROM Host WHERE HostID=4");
    int row = w.rsHost[0].HostID == 4 ? 0 : 1;
    w.dtgHost->setCurrentCell(row, 4);
    MsgBoxRecorder boxes;
    w.dtgHost->item(row, 4)->setText(QStringLiteral("说明"));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("数据出现错误!")});
    EXPECT_EQ(w.rsHost.size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Host"), 1);
}

TEST_F(HostTest, TooLongNameIsRefusedAndRowKept) {
    addHost(4, "庚", "10.0.0.4", 2, 1);
    frmHost w(main.get());
    int row = w.rsHost[0].HostID == 4 ? 0 : 1;
    w.dtgHost->setCurrentCell(row, 0);
    MsgBoxRecorder boxes;
    // The 51 characters are over the length allowed for a name. The refusal has to put the old
    // name back in the cell as well, or the window would show something the table does not hold.
    w.dtgHost->item(row, 0)->setText(QString(51, QChar(u'名')));
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(value("SELECT HostName FROM Host WHERE HostID=4").toString(), QStringLiteral("庚"));
    EXPECT_EQ(w.dtgHost->item(row, 0)->text(), QStringLiteral("庚"));
}

TEST_F(HostTest, EnterPressesTheFocusedButtonAndEscCloses) {
    frmHost w(main.get());
    w.show();
    w.cmdNew->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.cmdNew, Qt::Key_Return);
    EXPECT_EQ(w.rsHost.size(), 2u);
    w.cmdExit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.cmdExit, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    w.show();
    // Esc is sent to the table, not to the window, so this also shows that the key closes the
    // window from inside a child widget.
    QTest::keyClick(w.dtgHost, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
