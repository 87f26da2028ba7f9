// The press and release lists: reading, dropping, adding, removing and the stored rows.
#include "ActionFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace zq::designer;

namespace zqtest {
namespace {

// Exercises the press and release lists of one button from stored rows to list and back. A test
// inserts rows, loads the tab, selects the button and then compares three views: the visible list,
// the records the tab holds and the rows in the database. The saves counter separates what the
// user changed from what the tab did by itself while reading. Most failures to watch for are gaps
// in the indexes, rows lost on reading and saves nobody asked for.
int row(QListWidget* list, int data) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == data) return i;
    return -1;
}

// Gives the index of the one visible page, -1 when none is visible and -2 when several are, so
// comparing with a page number also proves that no other page is open.
int visiblePage(const ActionTab& tab) {
    int found = -1;
    for (int i = 0; i < 15; ++i)
        if (tab.frameDownPropertise[i]->isVisible()) found = found == -1 ? i : -2;
    return found;
}

TEST_F(ActionTest, ButtonWithoutActionsShowsNothing) {
    load();
    select();
    EXPECT_EQ(tab->lstAction->count(), 0);
    EXPECT_EQ(visiblePage(*tab), -1);
    EXPECT_FALSE(tab->cmdRemoveAction->isEnabled());
    EXPECT_EQ(zq::ui::tag(tab->lstActionName), QString::number(kButton));
}

TEST_F(ActionTest, PressListShownFirstAndSwitchingReadsNothing) {
    addAction(0, 0, -3);
    addAction(1, 0, 1, 18, 0, 200);
    addAction(1, 1, 5, 1, 0, 0);
    load();
    // Starting on the release list shows that a selection itself switches back to the press list.
    tab->optActionType[0]->click(); // release list on before the selection
    select(1);
    EXPECT_TRUE(tab->optActionType[1]->isChecked());
    EXPECT_EQ(entries(tab->lstAction), (QStringList{"RELAY控制口", "红外设备控制"}));
    EXPECT_EQ(tab->lstAction->currentRow(), 0);
    EXPECT_EQ(visiblePage(*tab), 1);
    EXPECT_EQ(tab->frameDownPropertise[1]->title(), QStringLiteral("RELAY控制口"));
    EXPECT_TRUE(tab->chkActionModel->isChecked());
    EXPECT_EQ(saves, 0);
    // The rows vanish behind the tab's back, so whatever the lists show until the next selection
    // must come from memory.
    cn.execute("DELETE FROM MouseAction");
    tab->optActionType[0]->click();
    EXPECT_EQ(entries(tab->lstAction), QStringList{"关闭计算机"});
    EXPECT_EQ(visiblePage(*tab), -1); // no parameters
    EXPECT_TRUE(tab->cmdRemoveAction->isEnabled());
    tab->optActionType[1]->click();
    EXPECT_EQ(tab->lstAction->count(), 2);
    select(); // selecting the button again reads it anew
    EXPECT_EQ(tab->lstAction->count(), 0);
}

// The new action takes the next free index of its list, here 3 after 0 to 2, and the host chosen
// in cboHost, not that of its neighbours. Its parameters start at zero.
TEST_F(ActionTest, AddingAppendsWithNextIndexAndSelectedController) {
    addHost(2, QStringLiteral("Zroom"), 1);
    for (int i = 0; i < 3; ++i)
        addAction(1, i, -1 - i);
    load();
    select();
    tab->cboHost->setCurrentIndex(tab->cboHost->findData(2));
    tab->lstActionName->setCurrentRow(row(tab->lstActionName, ckRelay));
    EXPECT_TRUE(tab->cmdAddAction->isEnabled());
    tab->cmdAddAction->click();
    ASSERT_EQ(tab->lstAction->count(), 4);
    EXPECT_EQ(tab->lstAction->currentRow(), 3);
    EXPECT_EQ(visiblePage(*tab), 1);
    const StoredAction added{1, 3, 1, 0, 0, 0, 0, 2};
    EXPECT_EQ(rows().back(), added);
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(saves, 1);
}

TEST_F(ActionTest, HeaderBlankOrNoLineAddsNothing) {
    load();
    select();
    // In this 31-line catalogue row 0 is a heading and row 13 a blank line; -1 is no selection.
    for (int line : {0, 13, -1}) {
        tab->lstActionName->setCurrentRow(line);
        EXPECT_FALSE(tab->cmdAddAction->isEnabled()) << line;
        // The handler is called directly because clicking a disabled button does nothing, and it
        // has to refuse by itself.
        tab->cmdAddAction_Click();
    }
    EXPECT_EQ(tab->lstAction->count(), 0);
    EXPECT_EQ(saves, 0);
}

// One removal from three press actions. selected is the row current afterwards: the action that
// moved up into the gap, or the new last one when the last was removed, as 2 becomes 1.
struct RemoveCase {
    int removeAt;
    QStringList left;
    std::vector<int> leftIds;
    int selected;
};
class RemoveTest : public ActionTest, public ::testing::WithParamInterface<RemoveCase> {};

// The remaining press actions are renumbered 0 and 1 in the stored rows as well as in the list.
// The release action has its own numbering and must come through untouched.
TEST_P(RemoveTest, RemovingKeepsIndexesWithoutGaps) {
    addAction(1, 0, -3);
    addAction(1, 1, -4);
    addAction(1, 2, -5);
    addAction(0, 0, -8);
    load();
    select();
    tab->lstAction->setCurrentRow(GetParam().removeAt);
    tab->cmdRemoveAction->click();
    EXPECT_EQ(entries(tab->lstAction), GetParam().left);
    EXPECT_EQ(tab->lstAction->currentRow(), GetParam().selected);
    std::vector<StoredAction> r = rows();
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r[i], (StoredAction{1, i, GetParam().leftIds[i], 0, 0, 0, 0, 0}));
        EXPECT_EQ(tab->lstAction->item(i)->data(Qt::UserRole).toInt(), GetParam().leftIds[i]);
    }
    EXPECT_EQ(r[2], (StoredAction{0, 0, -8, 0, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Positions, RemoveTest,
                         ::testing::Values(RemoveCase{1, {"关闭计算机", "关闭光驱"}, {-3, -5}, 1},
                                           RemoveCase{2, {"关闭计算机", "打开光驱"}, {-3, -4}, 1},
                                           RemoveCase{0, {"打开光驱", "关闭光驱"}, {-4, -5}, 0}));

TEST_F(ActionTest, RemovingTheOnlyActionHidesPagesAndDisablesRemove) {
    addAction(1, 0, 1, 3);
    load();
    select();
    EXPECT_EQ(visiblePage(*tab), 1);
    // A double click on the list removes the current action just as the button does, and counts as
    // the one save checked below.
    tab->lstAction_DblClick();
    EXPECT_EQ(tab->lstAction->count(), 0);
    EXPECT_EQ(visiblePage(*tab), -1);
    EXPECT_FALSE(tab->cmdRemoveAction->isEnabled());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(tab->actions().empty());
    tab->cmdRemoveAction_Click(); // nothing selected: nothing removed, no save
    EXPECT_EQ(saves, 1);
}

// The QLX-D has no commands 1 and 13. Dropping them moves the infrared action from index 3 to 1
// and the release action from 1 to 0. The stored rows are rewritten during the selection itself,
// yet this does not count as a save.
TEST_F(ActionTest, ActionsTheCatalogueLacksAreDroppedAndTheRestCloseUp) {
    setOwnModel(2); // QLX-D: no relay, no VGA
    addAction(1, 0, -3);
    addAction(1, 1, 1, 18);
    addAction(1, 2, 13, 0, 1);
    addAction(1, 3, 5, 3, 0, 100);
    addAction(0, 0, 1);
    addAction(0, 1, -4);
    load();
    select();
    EXPECT_EQ(entries(tab->lstAction), (QStringList{"关闭计算机", "红外设备控制"}));
    const std::vector<StoredAction> expected{
        {1, 0, -3, 0, 0, 0, 0, 0}, {1, 1, 5, 3, 0, 100, 0, 0}, {0, 0, -4, 0, 0, 0, 0, 0}};
    EXPECT_EQ(rows(), expected);
    std::vector<int> indexes;
    // The tab keeps release actions before press actions, whereas rows() gives press first. Code
    // that pairs the two by position has to allow for that.
    for (const ActionRecord& a : tab->actions())
        indexes.push_back(a.CommandIndex);
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 1})); // release first, then press
    EXPECT_EQ(saves, 0);
}

TEST_F(ActionTest, EachActionIsJudgedByItsOwnControllersModel) {
    // This computer's QVPro and a QLX-D elsewhere: viewing the QLX-D action lists the QLX-D catalogue.
    addHost(1, QStringLiteral("远程"), 2);
    addAction(1, 0, 1, 18, 0, 250);        // relay: QVPro only
    addAction(1, 1, 3, 2, 0, 100);         // projector video: QVPro, not QLX-D
    addAction(1, 2, 8, 1, 3);              // delayed power off: not QLX-D
    addAction(1, 3, 13, 0, 1);             // VGA2-2: QVPro only
    addAction(1, 4, 2, 1, 0, 0, 0, 1);     // video switch of the QLX-D
    addAction(1, 5, 1, 17, 0, 0, 0, 1);    // a relay aimed at the QLX-D, which has none
    addAction(0, 0, 8, 0, 5);              // release: delayed power off here
    load();
    select();
    const std::vector<StoredAction> kept{
        {1, 0, 1, 18, 0, 250, 0, 0}, {1, 1, 3, 2, 0, 100, 0, 0}, {1, 2, 8, 1, 3, 0, 0, 0},
        {1, 3, 13, 0, 1, 0, 0, 0},   {1, 4, 2, 1, 0, 0, 0, 1},   {0, 0, 8, 0, 5, 0, 0, 0}};
    EXPECT_EQ(rows(), kept) << "only the relay of the model without relays goes";
    // The catalogue on show now lacks the relay, so judging by it instead of by the host of the
    // action would drop rows 0 to 3 at the next selection.
    tab->lstAction->setCurrentRow(4); // the QLX-D's action: its catalogue is listed now
    EXPECT_EQ(tab->cboHost->currentData().toInt(), 1);
    ASSERT_EQ(tab->lstActionName->count(), 26);
    for (int i = 0; i < 3; ++i) {
        select(); // the same button again, or the next one, with the QLX-D catalogue on show
        EXPECT_EQ(rows(), kept);
        EXPECT_EQ(tab->lstAction->count(), 5);
    }
    EXPECT_EQ(saves, 0);
}

// Without a host the catalogue is empty and no action can be found in it. Treating that as
// unsupported would wipe the button's stored actions, so they are kept.
TEST_F(ActionTest, NoControllerListedDropsNothing) {
    cn.execute("DELETE FROM Host");
    addAction(1, 0, 1, 18);
    load();
    select();
    EXPECT_EQ(tab->lstActionName->count(), 0);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(tab->lstAction->count(), 1);
}

// The same command reads differently per model: 3 is 视频信号控制 on host 1 and 投影视频控制 on this computer.
// Host 9 does not exist, and its action gets the QVPro wording instead of being dropped.
TEST_F(ActionTest, VideoAndAudioTextsFollowTheirOwnController) {
    addHost(1, QStringLiteral("E"), 4);
    addHost(2, QStringLiteral("D"), 2);
    addAction(1, 0, 3, 0, 0, 0, 0, 1);
    addAction(1, 1, 3, 0, 0, 0, 0, 0);
    addAction(1, 2, 10, 0, 0, 0, 0, 0);
    addAction(1, 3, 2, 0, 0, 0, 0, 2);
    addAction(1, 4, 4, 0, 0, 0, 0, 9); // controller gone
    load();
    select();
    EXPECT_EQ(entries(tab->lstAction),
              (QStringList{"视频信号控制", "投影视频控制", "监控音频控制", "视频信号控制", "投影音频控制"}));
}

// select passes the stored flag, and setting the box from it must not count as an edit. A flag
// such as 7 is neither on nor off and leaves the box as it was.
TEST_F(ActionTest, RotateBoxSavesOnlyWhenTheUserClicks) {
    addAction(1, 0, -3);
    load();
    select(1);
    EXPECT_EQ(tab->actionModel(), 1);
    EXPECT_EQ(saves, 0);
    tab->chkActionModel->click();
    EXPECT_EQ(tab->actionModel(), 0);
    EXPECT_EQ(saves, 1);
    select(7); // no valid flag: the box stays
    EXPECT_EQ(tab->actionModel(), 0);
}

TEST_F(ActionTest, RowsOfAnotherButtonAreLeftAlone) {
    addAction(1, 0, -3);
    cn.execute(
        "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, HostID) "
        "VALUES (1, 0, 6, 1, 0, -4, 0)");
    load();
    select();
    cn.BeginTrans();
    // The tab holds the actions of button 5 at this point. Asked to write for button 6, it must
    // not replace that button's row with them.
    tab->writeActionRows(cn, kTemplate, kPanel, 6);
    cn.CommitTrans();
    EXPECT_EQ(cn.query("SELECT CommandID FROM MouseAction WHERE ButtonID=6").int32("CommandID"), -4);
}

} // namespace
} // namespace zqtest

namespace zqtest {
namespace {

TEST_F(ActionTest, FailedReadLeavesTheStoredRowsToTheNextSelection) {
    addAction(1, 0, -3);
    addAction(1, 1, -4);
    load();
    select();
    EXPECT_EQ(tab->lstAction->count(), 2);
    // Renaming the table makes the next read fail while the rows themselves survive and can be put
    // back.
    cn.execute("ALTER TABLE MouseAction RENAME TO MouseActionAside");
    MsgBoxRecorder boxes;
    select();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    EXPECT_EQ(tab->lstAction->count(), 0);
    // The loading flag has to come down on the error path too, not just after a successful read.
    EXPECT_FALSE(formLoad);
    cn.execute("ALTER TABLE MouseActionAside RENAME TO MouseAction");
    tab->requestSave(); // an empty list must not replace the rows it could not read
    EXPECT_EQ(rows().size(), 2u);
    select();
    EXPECT_EQ(tab->lstAction->count(), 2);
}

// The selected host is still 0 after the refill and only its model differs, so a check for a
// changed host id would miss this and leave 31 lines instead of 26.
TEST_F(ActionTest, HostRefillAfterAModelChangeRebuildsTheCatalogue) {
    addHost(1, QStringLiteral("Zroom"), 1);
    load();
    EXPECT_EQ(tab->lstActionName->count(), 31);
    setOwnModel(2);
    tab->refillHosts(cn);
    EXPECT_EQ(tab->cboHost->currentData().toInt(), 0);
    EXPECT_EQ(tab->cboHost->currentText(), QStringLiteral("本机      QLX-D"));
    EXPECT_EQ(tab->lstActionName->count(), 26);
    EXPECT_FALSE(formLoad);
}

// Para1 holds the switch position plus 16 when it is to be turned on. Position 2 gives 2, turning
// it on gives 18, and going back to position 0 keeps the 16. Either list must change its own part
// and leave the other alone.
TEST_F(ActionTest, RelaySwitchAndPositionCombine) {
    load();
    select();
    tab->lstActionName->setCurrentRow(1); // RELAY控制口
    tab->cmdAddAction->click();
    tab->cboSwitchIndex->setCurrentIndex(2);
    EXPECT_EQ(rows()[0].para1, 2);
    tab->cboSwitchStatus->setCurrentIndex(1);
    EXPECT_EQ(rows()[0].para1, 18);
    tab->cboSwitchIndex->setCurrentIndex(0);
    EXPECT_EQ(rows()[0].para1, 16);
}

} // namespace
} // namespace zqtest
