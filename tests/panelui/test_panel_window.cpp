// The editor window: key selection on the three panel pictures, the set dialog, start-up with a login, editing
// a key's commands through the embedded editor, and a download into the simulated wall panel.
#include "../sim/SimTestSupport.h"
#include "AboutBox.h"
#include "Globals.h"
#include "JetFixtureRows.h"
#include "PanelCommandPages.h"
#include "PanelDownload.h"
#include "PanelFixture.h"
#include "PanelFrames.h"
#include "PanelImage.h"
#include "PanelKeyButton.h"
#include "PanelState.h"
#include "Settings.h"
#include "Simulator.h"
#include "comm/SerialPort.h"
#include "db/JetFile.h"
#include "os/Cp936.h"
#include "os/PasswordHash.h"
#include "os/Installation.h"
#include "frmHostCommand.h"
#include "frmLogin.h"
#include "frmPSet.h"
#include "frmPanel.h"
#include "frmSplash.h"
#include "mdlPanel.h"
#include "ui/Geometry.h"
#include "ui/SingleInstance.h"
#include "ui/Tag.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace zq::panel;
using paneltest::PanelDbTest;

namespace {

// Runs the editor window over a fresh test database. The open set, its command table and the
// device group are globals shared with the window, so tests check them directly and SetUp and
// TearDown must put them back.
class PanelWindowTest : public PanelDbTest {
protected:
    void SetUp() override {
        PanelDbTest::SetUp();
        PanelTypeTable = makePanelTypeTable();
        InitFrames(); // the key map, as after a login
        // The chosen group is global and outlives a window. A group left by an earlier test would
        // give a small key a ButtonID where the test expects none.
        intDeviceGroup = 0;
    }
    // The window goes first, while the database it works on is still there. The sending flag is
    // global, so a test that stopped in the middle of a download must not pass it on.
    void TearDown() override {
        win.reset();
        blnSending = false;
        PanelDbTest::TearDown();
    }
    // The window loaded over the database; its set dialog opens the set `id` (-1: leaves without a choice).
    void openWindow(int id) {
        // The dialog hook has to be in place before Form_Load, because loading already runs the
        // set dialog. The set is found by the id in the item's user data, not by its row, since
        // the list is ordered by time.
        win = std::make_unique<frmPanel>();
        win->runSetDialog = [id](frmPSet& d) {
            if (id == -1) return;
            for (int i = 0; i < d.lstPset->count(); ++i)
                if (d.lstPset->item(i)->data(Qt::UserRole).toInt() == id) {
                    d.lstPset->setCurrentRow(i);
                    d.lstPset->item(i)->setSelected(true);
                }
            d.cmdExit_Click();
        };
        win->Form_Load();
    }
    // panelKeys(type) and win->keys(type) run in the same order, so a position found in the first
    // picks the button in the second. Big and small keys are numbered separately, which is why the
    // index alone does not name a key.
    GraphicButton* key(int type, bool small, int index) {
        const auto all = panelKeys(type);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].small == small && all[i].index == index) return win->keys(type)[i];
        ADD_FAILURE() << "no key " << type << (small ? " small " : " big ") << index;
        return nullptr;
    }
    // Sends real mouse events to the button, so its own handling of left and right clicks is part
    // of the test. The assertion leaves only this helper: the calling test goes on after a
    // failure.
    void press(int type, bool small, int index, Qt::MouseButton button = Qt::LeftButton) {
        GraphicButton* b = key(type, small, index);
        ASSERT_NE(b, nullptr);
        QTest::mousePress(b, button, {}, QPoint(2, 2));
        QTest::mouseRelease(b, button, {}, QPoint(2, 2));
    }
    // Looks the command number up by its text in the catalogue the editor has loaded, so a window
    // must be open. An unknown text fails the test and yields 0.
    int catalogueId(const QString& text) {
        for (const auto& item : win->editor->catalog().commands)
            if (item.text == text) return item.value;
        ADD_FAILURE() << "not in the catalogue: " << text.toStdString();
        return 0;
    }
    // The double-click handler works on the current item, so that has to be set first. The command
    // is added to the key and area selected at that moment.
    void addCommand(const QString& text) {
        auto found = win->editor->lstCommandName->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        win->editor->lstCommandName->setCurrentItem(found.first());
        win->editor->lstCommandName_DblClick();
    }

    std::unique_ptr<frmPanel> win;
};

// A small key has no ButtonID of its own; the number comes from the key and the group chosen
// before it. Small key 5 of type 1 gives 53 in group 3. With no group in force the press is
// ignored and the selection stays, as with -1 at the start or 2 after big key 2.
TEST_F(PanelWindowTest, SmallKeysTakeTheirButtonIdFromTheChosenGroup) {
    struct Step {
        bool small;
        int index;
        int buttonId; // selected afterwards
    };
    // The steps of a case build on each other: each expected id depends on the group left by the
    // presses before it. In group 10, small key 8 of type 2 and small key 17 of type 0 give the
    // same ButtonID 112.
    struct Case {
        int type;
        std::vector<Step> steps;
    } cases[] = {
        // Type 1: no group yet, group 3 (key 21), then a key that chooses no group.
        {1, {{true, 5, -1}, {false, 21, 21}, {true, 5, 53}, {false, 2, 2}, {true, 5, 2}}},
        // Type 2: key 13 chooses group 10.
        {2, {{false, 13, 13}, {true, 8, 112}}},
        // Type 0: ButtonID 13 (index 36) chooses group 10, ButtonID 3 (index 26) none.
        {0, {{false, 36, 13}, {true, 17, 112}, {false, 26, 3}, {true, 9, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        addSet(10 + c.type, QStringLiteral("型号") + QString::number(c.type), c.type);
        openWindow(10 + c.type);
        // isVisibleTo and isHidden ask about the widgets' own show and hide state, so these checks
        // do not depend on the window being on the screen.
        ASSERT_TRUE(win->picControl[c.type]->isVisibleTo(win.get()));
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.index);
            press(c.type, s.small, s.index);
            EXPECT_EQ(win->intCurrentButton, s.buttonId);
            EXPECT_EQ(win->editor->intCurrentButton, s.buttonId);
            // The order label belongs to the start-up commands, which have the ButtonID -1; for a
            // real key it is hidden.
            EXPECT_EQ(win->editor->lblActionOrder->isHidden(), s.buttonId != -1);
        }
        // The window, the editor and the editor's list each hold the selected key; the list must
        // have followed to the last step too.
        EXPECT_EQ(win->editor->listEditor().buttonId(), c.steps.back().buttonId);
        // The old window is destroyed here, before the next one exists. Assigning a new one in
        // openWindow alone would build it while the old one is still alive.
        win.reset();
    }
}

TEST_F(PanelWindowTest, MarksStandOverTheirKeysFromTheFirstChoiceOn) {
    // The mark's middle over the key's middle, its top 100 twips above the key's top.
    auto expectOver = [this](QLabel* mark, QWidget* key) {
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(mark->isVisibleTo(win.get()));
        EXPECT_EQ(mark->size(), zq::ui::twipsToPixels(QRect(0, 0, 180, 105)).size());
        const QPoint k = key->mapTo(mark->parentWidget(), QPoint(0, 0));
        EXPECT_EQ(mark->x() + mark->width() / 2, k.x() + key->width() / 2);
        EXPECT_EQ(mark->y(), k.y() - zq::ui::twipsToPixels(100));
    };
    struct Case {
        int type;
        int groupKey; // a device-select key of group 1
        int smallKey;
    } cases[] = {{1, 19, 7}, {2, 4, 8}, {0, 27, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        addSet(30 + c.type, QStringLiteral("标记"), c.type);
        openWindow(30 + c.type);
        // Before any press the big mark already stands over the start key of the panel.
        expectOver(win->imgIndicator, win->startKey(c.type));
        press(c.type, false, c.groupKey);
        expectOver(win->imgIndicator, key(c.type, false, c.groupKey));
        press(c.type, true, c.smallKey);
        expectOver(win->imgSmallIndicator, key(c.type, true, c.smallKey));
        // A small key moves only the small mark. The big one stays on the group key, so both
        // halves of the selection can be seen.
        expectOver(win->imgIndicator, key(c.type, false, c.groupKey));
        win.reset();
    }
}

// The stored port is used as it is, even where the menu has no item for it: 12 and 0 check nothing
// in 1 to 8. A missing port means 1. A panel version of 1 or 2 is kept, other stored values such
// as 7 or 0 become 2, and a missing one is not created.
TEST_F(PanelWindowTest, PortAndPanelVersionFromTheRegistry) {
    struct Case {
        const char* commPort;   // stored value, nullptr: none
        int port;               // the port a write uses
        int checked;            // the item checked, 0: none
        const char* panelVersion;
        const char* versionAfter;
    } cases[] = {{nullptr, 1, 1, nullptr, nullptr}, {"2", 2, 2, "1", "1"}, {"5", 5, 5, "2", "2"},
                 {"12", 12, 0, "7", "2"}, {"0", 0, 0, "0", "2"}};
    addSet(1, QStringLiteral("端口"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // A null entry deletes the key, so the value of the case before does not leak in and the
        // case really runs without one.
        for (auto [key, value] : {std::pair{zq::Reg::CommPort, c.commPort}, {zq::Reg::PanelVersion, c.panelVersion}})
            value ? zq::SaveRegSetting(key, QString::fromUtf8(value)) : zq::DeleteRegSetting(key);
        // Version is a separate key from PanelVersion; correcting the one must not touch the
        // other.
        zq::SaveRegSetting(zq::Reg::Version, QStringLiteral("4"));
        openWindow(1);
        EXPECT_EQ(win->commPort, c.port);
        for (int n = 1; n <= 8; ++n) EXPECT_EQ(win->mnuCommPort[n]->isChecked(), n == c.checked) << n;
        EXPECT_EQ(zq::GetRegSetting(zq::Reg::PanelVersion, QStringLiteral("none")),
                  c.versionAfter ? QString::fromUtf8(c.versionAfter) : QStringLiteral("none"));
        EXPECT_EQ(zq::GetRegSetting(zq::Reg::Version), QStringLiteral("4"));
        // Loading the window must not write a port either: the default 1 is not stored, and 12 and
        // 0 stay as they were.
        EXPECT_EQ(zq::GetRegSetting(zq::Reg::CommPort, QStringLiteral("none")),
                  c.commPort ? QString::fromUtf8(c.commPort) : QStringLiteral("none"));
        win.reset();
    }
    // Choosing a port checks it alone and is not written back.
    openWindow(1);
    // The registry still holds "0" from the last case, which is what the final check expects after
    // two choices in the menu.
    win->mnuCommPort[2]->trigger();
    win->mnuCommPort[5]->trigger();
    // Port 2 was checked first, so it has to lose its check when 5 is chosen.
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(win->mnuCommPort[n]->isChecked(), n == 5) << n;
    EXPECT_EQ(win->commPort, 5);
    EXPECT_EQ(zq::GetRegSetting(zq::Reg::CommPort), QStringLiteral("0"));
}

// Small key 5 in group 3 is ButtonID 53, which has two stored rows. The group key 21 itself has
// none, and the row stored under 29 must not appear in the list.
TEST_F(PanelWindowTest, GroupedSmallKeyListsItsStoredCommands) {
    addSet(3, QStringLiteral("演示"), 1);
    addAction(3, 53, 0, 0, 13, 4);
    addAction(3, 53, 0, 1, 13, 5);
    addAction(3, 29, 0, 0, 13, 6);
    openWindow(3);
    EXPECT_EQ(win->editor->lstCommand->count(), 0);
    press(1, false, 21);
    // Choosing the group key alone selects ButtonID 21, not the small keys behind it.
    EXPECT_EQ(win->editor->lstCommand->count(), 0);
    press(1, true, 5);
    EXPECT_EQ(win->editor->lstCommand->count(), 2);
    // A real key has press areas to choose from, so the selector appears once one is selected.
    EXPECT_FALSE(win->editor->cboActionOrder->isHidden());
    EXPECT_TRUE(win->imgSmallIndicator->isVisibleTo(win.get()));
    // The start-up key goes back to the start-up commands and hides the small key's mark.
    win->gpbStartCommand_Click();
    EXPECT_EQ(win->editor->intCurrentButton, -1);
    EXPECT_EQ(win->editor->lstCommand->count(), 0);
    EXPECT_FALSE(win->imgSmallIndicator->isVisibleTo(win.get()));
}

// A right click is a pure question: both LED labels show the number printed for that key, while
// the selected button stays at the start-up value -1.
TEST_F(PanelWindowTest, RightClickShowsTheLedNumberAndKeepsTheSelection) {
    struct Case {
        int type;
        bool small;
        int index;
        const char* led;
    } cases[] = {{1, false, 90, "42"}, {0, false, 32, "18"}, {2, true, 0, "9"}, {1, true, 11, "35"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The set ids come from the key index (110, 52, 20 and 31), so the four cases can share
        // one database.
        addSet(20 + c.index, QStringLiteral("LED"), c.type);
        openWindow(20 + c.index);
        press(c.type, c.small, c.index, Qt::RightButton);
        EXPECT_EQ(win->labLedNumber->text(), QString::fromUtf8(c.led));
        EXPECT_EQ(win->editor->labLedNumber->text(), QString::fromUtf8(c.led));
        EXPECT_EQ(win->intCurrentButton, -1);
        win.reset();
    }
}

// Follows one window through three visits to the dialog: the first open, a visit without a choice,
// and a change to another set. Panel picture, title, catalogue and command table must change
// together or not at all.
TEST_F(PanelWindowTest, SetDialogOpensTheChosenSetOrKeepsTheOpenOne) {
    addSet(1, QStringLiteral("第一"), 1, 1);
    addSet(2, QStringLiteral("第二"), 2, 4);
    addAction(2, -1, 0, 0, 13, 9);
    openWindow(2);
    EXPECT_EQ(lngCurrentPSetId, 2);
    EXPECT_EQ(intPanelType, 2);
    EXPECT_EQ(lngControllerType, 4);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("面板设置—【第二/作者2】"));
    EXPECT_TRUE(win->picControl[2]->isVisibleTo(win.get()));
    EXPECT_FALSE(win->picControl[1]->isVisibleTo(win.get()));
    EXPECT_EQ(win->editor->lstCommand->count(), 1); // the start-up command
    EXPECT_EQ(rsPanelAction.count(), 1);

    // Leaving the dialog without a choice keeps the set and its edits in memory.
    rsPanelAction.rows().front().Para1 = 77;
    // Leaves with nothing selected and without cmdExit_Click, so the dialog has no set to hand
    // back.
    win->runSetDialog = [](frmPSet& d) { d.lstPset->clearSelection(); };
    win->mnuFileOpenSet_Click();
    EXPECT_EQ(lngCurrentPSetId, 2);
    ASSERT_EQ(rsPanelAction.count(), 1);
    EXPECT_EQ(rsPanelAction.rows().front().Para1, 77);

    // Choosing the other set replaces the commands and shows its panel and catalogue.
    win->runSetDialog = [](frmPSet& d) {
        for (int i = 0; i < d.lstPset->count(); ++i)
            if (d.lstPset->item(i)->data(Qt::UserRole).toInt() == 1) d.lstPset->setCurrentRow(i);
        d.cmdExit_Click();
    };
    win->mnuFileOpenSet_Click();
    EXPECT_EQ(lngCurrentPSetId, 1);
    EXPECT_EQ(rsPanelAction.count(), 0);
    EXPECT_TRUE(win->picControl[1]->isVisibleTo(win.get()));
    EXPECT_FALSE(win->picControl[2]->isVisibleTo(win.get()));
    // Both sides are read after the change, so this shows that the name list was refilled from the
    // current catalogue; the next check excludes two empty ones.
    EXPECT_EQ(win->editor->lstCommandName->count(), int(win->editor->catalog().commands.size()));
    EXPECT_GT(win->editor->lstCommandName->count(), 0);
}

// Opening has to read the new set's commands before it replaces anything. If the id changed to 2
// while the table in memory was still another set's, the next save would delete the three rows of
// set 2, because a save removes stored rows it does not find in memory.
TEST_F(PanelWindowTest, SetWhoseCommandsCannotBeReadIsNotOpenedAndASaveKeepsIt) {
    addSet(1, QStringLiteral("打开的"), 1);
    addAction(1, -1, 0, 0, 13, 1);
    addSet(2, QStringLiteral("读不出"), 2);
    for (int i = 0; i < 3; ++i) addAction(2, 4, 0, i, 13, 10 + i);
    openWindow(1);
    // A copy of the rows, so the comparison after the failed open is by content.
    const auto openRows = rsPanelAction.rows();
    const QString caption = win->windowTitle();
    // The command rows cannot be read while the dialog chooses set 2.
    win->runSetDialog = [this](frmPSet& d) {
        for (int i = 0; i < d.lstPset->count(); ++i)
            if (d.lstPset->item(i)->data(Qt::UserRole).toInt() == 2) d.lstPset->setCurrentRow(i);
        // The table disappears after the dialog has listed the sets and before the choice is
        // handed over. Thus the list itself can still be read and only the command rows fail.
        cnMain.execute(QStringLiteral("ALTER TABLE PanelButtonAction RENAME TO PanelButtonActionAway"));
        d.cmdExit_Click();
    };
    {
        // The recorder takes the message boxes so that none waits for a user, and keeps their
        // texts and icons. The block ends it before the next one is made.
        zqtest::MsgBoxRecorder boxes;
        win->mnuFileOpenSet_Click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(QStringLiteral("读取面板设置出现错误，没有打开该面板设置！")));
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    }
    // The table must be back under its name before the save and the row counts below.
    cnMain.execute(QStringLiteral("ALTER TABLE PanelButtonActionAway RENAME TO PanelButtonAction"));
    EXPECT_EQ(lngCurrentPSetId, 1);
    EXPECT_EQ(intPanelType, 1);
    EXPECT_EQ(rsPanelAction.rows(), openRows);
    EXPECT_EQ(win->windowTitle(), caption);
    EXPECT_TRUE(win->picControl[1]->isVisibleTo(win.get()));
    {
        zqtest::MsgBoxRecorder boxes;
        // The save after the failure must still go to set 1, with its one row.
        win->mnuFileSaveSet_Click();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 2")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 1")), 1);
}

// Adds commands in three places, key 2 in both press areas and the start-up list, and compares the
// stored rows. ListIndex counts from 0 again in each area, so key 2 has (0,0), (0,1) and (1,0) as
// order and index.
TEST_F(PanelWindowTest, CommandsAddedThroughTheEditorAreSavedAsRows) {
    addSet(4, QStringLiteral("保存"), 1);
    // An untouched row of another key; the last check wants it under the same key value, which a
    // save that deletes and inserts all rows anew would not keep.
    const qint64 kept = addAction(4, 7, 0, 0, 13, 3);
    openWindow(4);
    const int led = catalogueId(QStringLiteral("LED控制"));
    const int delay = catalogueId(QStringLiteral("命令延迟"));
    press(1, false, 2);
    addCommand(QStringLiteral("LED控制"));
    addCommand(QStringLiteral("命令延迟"));
    EXPECT_EQ(win->editor->lstCommand->count(), 2);
    // The position in this selector is the PressOrder of the commands added next, here 1.
    win->editor->cboActionOrder->setCurrentIndex(1); // second area
    addCommand(QStringLiteral("LED控制"));
    win->gpbStartCommand_Click();
    addCommand(QStringLiteral("命令延迟"));
    {
        zqtest::MsgBoxRecorder boxes;
        win->mnuFileSaveSet_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("面板设置已经保存！")});
    }
    // Listed in the order of the query: the start-up commands with ButtonID -1 come first.
    struct Row {
        int button, order, index, command;
    } expected[] = {{-1, 0, 0, delay}, {2, 0, 0, led}, {2, 0, 1, delay}, {2, 1, 0, led}, {7, 0, 0, 13}};
    auto rs = cnMain.query(QStringLiteral("SELECT ButtonID, PressOrder, ListIndex, CommandID FROM PanelButtonAction "
                                          "WHERE PSetID = 4 ORDER BY ButtonID, PressOrder, ListIndex"));
    std::size_t n = 0;
    for (; !rs.isEOF(); rs.MoveNext(), ++n) {
        // Stops before reading past the expected rows if there are too many. Too few are caught by
        // the comparison of n after the loop.
        ASSERT_LT(n, std::size(expected));
        EXPECT_EQ(rs.int32(QStringLiteral("ButtonID")), expected[n].button) << n;
        EXPECT_EQ(rs.int32(QStringLiteral("PressOrder")), expected[n].order) << n;
        EXPECT_EQ(rs.int32(QStringLiteral("ListIndex")), expected[n].index) << n;
        EXPECT_EQ(rs.int32(QStringLiteral("CommandID")), expected[n].command) << n;
    }
    EXPECT_EQ(n, std::size(expected));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE ID = ?"), {kept}), 1);
}

// Every text the editor shows is whole: no label cut at its own edge or at the window's.
TEST_F(PanelWindowTest, EveryLabelOfTheEditorShowsItsWholeText) {
    for (int type : {1, 2, 0}) {
        SCOPED_TRACE(type);
        addSet(40 + type, QStringLiteral("文字"), type);
        openWindow(40 + type);
        // Layout and font sizes are only settled once the window is shown and its events have been
        // handled, so the measuring has to wait for both.
        win->show();
        QApplication::processEvents();
        int seen = 0;
        for (QLabel* label : win->findChildren<QLabel*>()) {
            // Labels that wrap are left out, because there the width of a text line says nothing
            // about what is cut.
            if (!label->isVisibleTo(win.get()) || label->text().isEmpty() || label->wordWrap()) continue;
            ++seen;
            // The ampersand only marks the shortcut letter and takes no width on the screen. For
            // text of several lines the widest line counts.
            const QString text = label->text().remove(QLatin1Char('&'));
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            EXPECT_LE(widest, label->contentsRect().width()) << text.toStdString();
            // A label can be wide enough in itself and still reach beyond the window, so its
            // rectangle is checked in window coordinates too.
            const QRect inWindow(label->mapTo(win.get(), QPoint(0, 0)), label->size());
            EXPECT_TRUE(win->rect().contains(inWindow)) << text.toStdString();
        }
        // Without this the test would pass if the search found no label at all.
        EXPECT_GT(seen, 0);
        win.reset();
    }
}

// A PC function is stored as CommandID -1 with its parameters NULL. Host commands are numbered
// from 0, so a 0 in place of NULL could not be told from a real number.
TEST_F(PanelWindowTest, PcFunctionIsStoredWithoutParametersAndLeavesHostCommandZeroDeletable) {
    cnMain.execute(QStringLiteral("INSERT INTO HostCommand (HostCommandName) VALUES ('开会')"));
    ASSERT_EQ(cnMain.lastInsertId(), 0); // the counter starts at 0
    addSet(1, QStringLiteral("PC"), 1);
    openWindow(1);
    press(1, false, 2);
    addCommand(QStringLiteral("主界面最小化"));
    addCommand(QStringLiteral("LED控制"));
    const QString noParameters = QStringLiteral(
        "SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 1 AND CommandID = -1 AND Para1 IS NULL "
        "AND Para2 IS NULL AND Para3 IS NULL AND Para4 IS NULL");
    // The first round writes the new rows, then the set is opened again. The second round saves
    // what was read back, so a NULL that turned into 0 on reading would be found here.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        zqtest::MsgBoxRecorder boxes;
        win->mnuFileSaveSet_Click();
        EXPECT_EQ(count(noParameters), 1);
        // The LED command has its parameters; only the two it does not use are left without a value.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 1 AND "
                                       "CommandID = 13 AND Para1 = 47 AND Para2 = 255 AND Para3 IS NULL")),
                  1);
        // The dialog hook from openWindow is still set and chooses set 1 again, so this replaces
        // the rows in memory with the stored ones.
        win->mnuFileOpenSet_Click(); // read back, saved again
    }
    // In the image the PC function is an RS-232 code command of its own code number.
    const auto built = buildPanelImage(rsPanelAction.rows(), rsRsCode, rsIrCode, 1);
    ASSERT_TRUE(built.image.has_value()) << built.refusal.toStdString();
    // Each ButtonID has a block of 128 bytes, so the commands of key 2 begin at byte 2 * 128 =
    // 256. The PC function was added first and therefore stands at the start of the block.
    EXPECT_EQ(built.image->bytes.mid(2 * 128, 5), QByteArray::fromHex("0400010d2f"));

    // The host command form works on the same database. Its delete goes through without a message
    // only if no panel row is taken to use host command 0.
    frmHostCommand hosts(nullptr, &cnMain);
    zqtest::MsgBoxRecorder boxes;
    hosts.cmdDeleteHostCommand->click();
    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM HostCommand")), 0);
}

// Clearing empties the global table and returns to the start-up key, but leaves both stored rows.
// They would go with the next save, since a save deletes what memory no longer holds.
TEST_F(PanelWindowTest, ClearingEmptiesTheListInMemoryOnly) {
    addSet(6, QStringLiteral("清除"), 1);
    addAction(6, -1, 0, 0, 13, 1);
    addAction(6, 3, 0, 0, 13, 2);
    openWindow(6);
    press(1, false, 3);
    EXPECT_EQ(win->editor->lstCommand->count(), 1);
    win->mnuResetRet->trigger();
    EXPECT_EQ(rsPanelAction.count(), 0);
    EXPECT_EQ(win->intCurrentButton, -1);
    EXPECT_EQ(win->editor->intCurrentButton, -1);
    EXPECT_EQ(win->editor->lstCommand->count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 6")), 2);
}

// The grid is reached in two steps: a double click on the free part of the window tags the empty
// page with Debug, and only then does a double click on that page show or hide the grid.
TEST_F(PanelWindowTest, DebugGridGrowsTheWindowAndShrinksItBack) {
    addSet(8, QStringLiteral("调试"), 1);
    addAction(8, 3, 0, 0, 13, 2);
    openWindow(8);
    // Kept for the last check: hiding the grid must give back exactly this height, or the window
    // would grow with each round.
    const int normal = win->height();
    QWidget* empty = win->editor->picSettings[kEmptyPage];
    // Without the mark the empty page's double click shows nothing.
    win->editor->picSettings_DblClick(kEmptyPage);
    EXPECT_TRUE(win->editor->dtgTest->isHidden());
    // Aims 5 pixels in from the lower left corner of the central widget, so the window itself gets
    // the click and not a control on it.
    QTest::mouseDClick(win->centralWidget(), Qt::LeftButton, {}, QPoint(5, win->centralWidget()->height() - 5));
    EXPECT_EQ(zq::ui::tag(empty), QStringLiteral("Debug"));
    win->editor->picSettings_DblClick(kEmptyPage);
    EXPECT_FALSE(win->editor->dtgTest->isHidden());
    EXPECT_EQ(win->editor->dtgTest->rowCount(), 1);
    EXPECT_GT(win->height(), normal);
    // The added height has to hold the grid completely: it ends above the lower edge and begins no
    // higher than the end of the progress bar.
    EXPECT_LT(win->editor->dtgTest->geometry().bottom(), win->centralWidget()->height());
    EXPECT_GE(win->editor->dtgTest->geometry().top(), win->process->geometry().bottom());
    win->editor->picSettings_DblClick(kEmptyPage);
    EXPECT_TRUE(win->editor->dtgTest->isHidden());
    EXPECT_EQ(win->height(), normal);
}

// The set dialog driven through its own buttons, as the user leaves it by "打开(&O)".
class PanelSetDialogTest : public PanelDbTest {
protected:
    // OpenPset with `steps` run on the shown dialog; the set it returns.
    int openPset(int preselect, const std::function<void(frmPSet&)>& steps) {
        frmPSet d;
        return d.OpenPset(preselect, [&](frmPSet& shown) {
            shown.show();
            steps(shown);
        });
    }
    // The texts in list order, each the id in four columns followed by the name.
    static QStringList items(const frmPSet& d) {
        QStringList out;
        for (int i = 0; i < d.lstPset->count(); ++i) out << d.lstPset->item(i)->text();
        return out;
    }
    // Selects by id. If the id is not in the list nothing changes, so the dialog keeps whatever
    // was selected.
    static void select(frmPSet& d, int id) {
        for (int i = 0; i < d.lstPset->count(); ++i)
            if (d.lstPset->item(i)->data(Qt::UserRole).toInt() == id) d.lstPset->setCurrentRow(i);
    }
    // The order is new, copy, delete, save, open. The button names are misleading: cmdOk saves the
    // header and cmdExit opens the selected set.
    static std::vector<bool> enabled(const frmPSet& d) {
        return {d.cmdNew->isEnabled(), d.cmdCopy->isEnabled(), d.cmdDelete->isEnabled(), d.cmdOk->isEnabled(),
                d.cmdExit->isEnabled()};
    }
};

// Starts with no sets, where only the new button can be used. A new header keeps its model boxes
// open until the first save; from then on the models are fixed, as the store also ignores changed
// models of an existing set.
TEST_F(PanelSetDialogTest, NewHeaderIsSavedWithItsModelsAndOpened) {
    const int chosen = openPset(-1, [&](frmPSet& d) {
        EXPECT_EQ(d.lstPset->count(), 0);
        EXPECT_EQ(enabled(d), (std::vector<bool>{true, false, false, false, false}));
        // A click on a disabled button has no effect in Qt, so the dialog must still be there.
        d.cmdExit->click(); // nothing to open: the dialog stays
        EXPECT_TRUE(d.isVisible());
        d.cmdNew->click();
        EXPECT_TRUE(d.cmdOk->isEnabled());
        EXPECT_TRUE(d.cboPanelType->isEnabled());
        {
            zqtest::MsgBoxRecorder boxes;
            // A name of nothing but spaces counts as empty: the save is refused with a message and
            // no header is written.
            d.txtName->setText(QStringLiteral("   "));
            d.cmdOk->click();
            EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("面板设置名称不能为空！")});
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PSet")), 0);
        // The models are chosen by their text. Both end up as 2 in the stored header, which the
        // last query checks.
        d.cboPanelType->setCurrentIndex(d.cboPanelType->findText(QStringLiteral("KWB-A")));
        d.cboControlerType->setCurrentIndex(d.cboControlerType->findText(QStringLiteral("QLX")));
        d.txtName->setText(QStringLiteral("一楼"));
        d.txtAuthor->setText(QStringLiteral("王"));
        d.cmdOk->click();
        EXPECT_EQ(items(d), QStringList{QStringLiteral("1   一楼")});
        EXPECT_EQ(d.lstPset->selectedItems().size(), 1);
        EXPECT_FALSE(d.cboPanelType->isEnabled()); // a stored header keeps its models
        EXPECT_EQ(enabled(d), (std::vector<bool>{true, true, true, true, true}));
        // Saving already makes the new set the current one, before the dialog is left.
        EXPECT_EQ(lngCurrentPSetId, 1);
        d.cmdExit->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(chosen, 1);
    // The company was never filled in and is stored as NULL, and a set made in this dialog is not
    // a factory set.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PSet WHERE PSetID = 1 AND PSetName = '一楼' AND "
                                   "Author = '王' AND Company IS NULL AND PanelType = 2 AND ControlerType = 2 AND "
                                   "isFactory = 0")),
              1);
}

// The header shown is the header saved: at the program's start (no set open yet) and after the open set was
// deleted elsewhere, the dialog shows the first set, and "保存(&S)" renames that set instead of adding an empty
// one under another number.
TEST_F(PanelSetDialogTest, SavingTheShownHeaderUpdatesThatSet) {
    const struct {
        const char* name;
        int preselect;
    } cases[] = {{"no set open yet", -1}, {"the open set is gone", 99}};
    // Neither -1 nor 99 is in the list, so both cases fall back to the first entry. That is set 1,
    // as its date of 2021 is newer than that of set 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addSet(1, QStringLiteral("一楼"), 1, 1, false, QDateTime(QDate(2021, 1, 1), QTime(8, 0)));
        addAction(1, 2, 0, 0, 13, 1);
        addSet(2, QStringLiteral("二楼"), 2, 2, false, QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        const int chosen = openPset(c.preselect, [&](frmPSet& d) {
            ASSERT_EQ(d.lstPset->currentItem()->data(Qt::UserRole).toInt(), 1);
            EXPECT_EQ(d.txtName->text(), QStringLiteral("一楼"));
            d.txtName->setText(QStringLiteral("一楼东"));
            d.cmdOk->click();
            // Still two entries, with set 1 renamed in its place: the save took the id of the
            // header shown and not the preselected one.
            EXPECT_EQ(items(d), (QStringList{QStringLiteral("1   一楼东"), QStringLiteral("2   二楼")}));
            EXPECT_EQ(lngCurrentPSetId, 1);
            d.cmdExit->click();
        });
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PSet")), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PSet WHERE PSetID = 1 AND PSetName = '一楼东' "
                                       "AND PanelType = 1")),
                  1);
        // Saving a header leaves the commands of the set alone.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 1")), 1);
        // The next case adds the same two ids again, so both tables have to be empty.
        cnMain.execute(QStringLiteral("DELETE FROM PanelButtonAction"));
        cnMain.execute(QStringLiteral("DELETE FROM PSet"));
    }
}

// Copies set 3 while set 5 exists. The copy gets 6, one past the highest id, not the 4 that
// follows its source. Its models are those of the source.
TEST_F(PanelSetDialogTest, CopyTakesEveryCommandAndOpensTheCopy) {
    addSet(3, QStringLiteral("源"), 0, 4);
    addAction(3, -1, 0, 0, 14, 5);
    addAction(3, 7, 1, 0, 13, 9);
    addSet(5, QStringLiteral("别的"), 1, 1, false, QDateTime(QDate(2019, 1, 1), QTime(8, 0)));
    addAction(5, 2, 0, 0, 13, 1);
    const int chosen = openPset(3, [&](frmPSet& d) {
        EXPECT_EQ(d.lstPset->currentItem()->data(Qt::UserRole).toInt(), 3);
        zqtest::MsgBoxRecorder boxes;
        d.cmdCopy->click();
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("面板设置复制完成，共复制了 2 条记录！")});
        // The copy is put at the end of the list and selected, although sets are otherwise read
        // newest first.
        EXPECT_EQ(items(d).last(), QStringLiteral("6   复制 源"));
        EXPECT_EQ(d.lstPset->currentRow(), d.lstPset->count() - 1);
        EXPECT_EQ(d.txtName->text(), QStringLiteral("复制 源"));
        EXPECT_EQ(lngCurrentPSetId, 6);
        d.cmdExit->click();
    });
    EXPECT_EQ(chosen, 6);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PSet WHERE PSetID = 6 AND PanelType = 0 AND "
                                   "ControlerType = 4")),
              1);
    // Pairs rows of source and copy that agree in key, order, index, command and first parameter.
    // Two pairs, with two rows in the copy, mean that none is missing, changed or extra.
    const QString same = QStringLiteral(
        "SELECT COUNT(*) AS n FROM PanelButtonAction a JOIN PanelButtonAction b ON a.ButtonID = b.ButtonID AND "
        "a.PressOrder = b.PressOrder AND a.ListIndex = b.ListIndex AND a.CommandID = b.CommandID AND "
        "a.Para1 = b.Para1 WHERE a.PSetID = 3 AND b.PSetID = 6");
    EXPECT_EQ(count(same), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 6")), 2);
}

// Deletion asks first. No leaves the set and its two rows; Yes removes both and leaves nothing
// selected, so only the new button stays usable.
TEST_F(PanelSetDialogTest, DeleteAsksAndRemovesTheSetWithItsCommands) {
    addSet(1, QStringLiteral("留下"), 1);
    addAction(1, 2, 0, 0, 13, 1);
    addSet(2, QStringLiteral("删掉"), 1);
    addAction(2, 2, 0, 0, 13, 1);
    addAction(2, -1, 0, 0, 14, 1);
    const int chosen = openPset(2, [&](frmPSet& d) {
        {
            // The list given to the recorder holds the answers it returns, here No to the one
            // question asked.
            zqtest::MsgBoxRecorder boxes({zq::ui::vbNo});
            d.cmdDelete->click();
            ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("真的要删除面板设置 删掉 吗？")});
            EXPECT_EQ(boxes.calls()[0].buttons(), zq::ui::vbYesNo);
            EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbQuestion);
        }
        EXPECT_EQ(d.lstPset->count(), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 2")), 2);
        {
            zqtest::MsgBoxRecorder boxes({zq::ui::vbYes});
            d.cmdDelete->click();
        }
        EXPECT_EQ(items(d), QStringList{QStringLiteral("1   留下")});
        EXPECT_TRUE(d.lstPset->selectedItems().isEmpty());
        EXPECT_EQ(enabled(d), (std::vector<bool>{true, false, false, false, false}));
        QTest::keyClick(&d, Qt::Key_Escape); // nothing selected: Esc does not leave either
        EXPECT_TRUE(d.isVisible());
        // With a set selected again the same key leaves the dialog and returns that set, so Esc
        // acts here like the open button.
        select(d, 1);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PSet WHERE PSetID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE PSetID = 1")), 1);
}

// Return on a button that has the focus must press that button. Here it starts an empty header:
// the name is cleared and delete is off. Set 3 stays available to open, as the later click returns
// 3.
TEST_F(PanelSetDialogTest, EnterOnAFocusedButtonPressesThatButtonNotOpen) {
    addSet(3, QStringLiteral("源"), 0, 4);
    const int chosen = openPset(3, [&](frmPSet& d) {
        d.cmdNew->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.cmdNew, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "Enter on 新增 does not open the selected set";
        EXPECT_TRUE(d.txtName->text().isEmpty());
        EXPECT_FALSE(d.cmdDelete->isEnabled());
        d.cmdExit->click();
    });
    EXPECT_EQ(chosen, 3);
}

// A factory set can be chosen and opened, and a new set can still be made beside it. Copy, delete
// and save are off for it.
TEST_F(PanelSetDialogTest, FactorySetOpensButItsHeaderIsNotSavedCopiedOrDeleted) {
    addSet(4, QStringLiteral("出厂"), 2, 2, true);
    const int chosen = openPset(-1, [&](frmPSet& d) {
        select(d, 4);
        EXPECT_EQ(enabled(d), (std::vector<bool>{true, false, false, false, true}));
        d.cmdExit->click();
    });
    EXPECT_EQ(chosen, 4);
}

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls the handler by its name, so this must be a slot that takes a QUrl.
    void open(const QUrl& url) { urls << url; }
};

// Takes the help menu through three situations: page missing, page present, and page present
// without a program to show it. The first and the last give a message, the middle one hands over a
// file URL.
TEST_F(PanelWindowTest, HelpTopicsOpenTheInstalledHelpPage) {
    addSet(1, QStringLiteral("帮助"), 1);
    openWindow(1);
    UrlCatcher catcher;
    // From here on file URLs go to the catcher instead of starting a program on the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const QString page = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/ZQhelp.html"));
    const bool installed = QFileInfo::exists(page);
    {
        zqtest::MsgBoxRecorder boxes;
        // Where the page is installed it is moved away for the moment, so the message for a
        // missing page can be tested there as well. It is put back right after the click.
        if (installed) QFile::rename(page, page + QStringLiteral(".away"));
        win->mnuHelpIndex->trigger();
        if (installed) QFile::rename(page + QStringLiteral(".away"), page);
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("没有安装帮助文件 help/ZQhelp.html")});
        EXPECT_TRUE(catcher.urls.isEmpty());
    }
    // The build installs the page beside the programs; this binary's folder gets a copy for the test.
    const bool copied = !installed && QDir().mkpath(QFileInfo(page).path()) &&
                        QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/assets/help/ZQhelp.html"), page);
    // The checks below need the page in place, whether it was there before or copied for the test.
    ASSERT_TRUE(installed || copied);
    win->activateWindow();
    // F1 works as a shortcut of the window and reaches it only while the window is active, so the
    // test has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    QTest::keyClick(win.get(), Qt::Key_F1);
    win->mnuHelpIndex->trigger();
    // With the catcher removed the next click goes the usual way and has to look for a program.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    {
        // No program on the path to show the page.
        const QByteArray path = qgetenv("PATH");
        // The test folder holds no such program, so the search finds nothing. The old path is
        // restored before the checks, because later tests need it.
        qputenv("PATH", QFile::encodeName(dir_.path()));
        zqtest::MsgBoxRecorder boxes;
        win->mnuHelpIndex->trigger();
        qputenv("PATH", path);
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("没有可以显示帮助文件的程序，请用浏览器打开 ") + page});
    }
    // Removes only what this test has put there. rmdir deletes the folder only if it is empty, so
    // other files in it would stay.
    if (copied) {
        QFile::remove(page);
        QDir().rmdir(QFileInfo(page).path());
    }
    // Two URLs for three clicks with the page present: one from F1 and one from the menu. The last
    // click ended in the message.
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(page), QUrl::fromLocalFile(page)}));
}

TEST_F(PanelWindowTest, AboutShowsVersionCompanyAndTheInstallationsWebAddress) {
    addSet(1, QStringLiteral("关于"), 1);
    openWindow(1);
    // An empty address would make the text comparison at the end pass without showing anything.
    ASSERT_FALSE(zq::os::Installation::current().webAddress().isEmpty());
    QString title, text, info;
    bool icon = false;
    QTimer poll;
    // The box is modal, so the trigger below does not return while it is open. The timer runs in
    // the box's own event loop, reads its contents and closes it; it therefore has to be started
    // first.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                title = box->windowTitle();
                text = box->text();
                info = box->informativeText();
                icon = !box->iconPixmap().isNull();
                box->accept();
            }
    });
    poll.start(20);
    win->mnuAbout->trigger();
    EXPECT_EQ(title, QStringLiteral("关于 ZQ36面板编程设计"));
    EXPECT_EQ(text, QStringLiteral("ZQ36面板编程设计"));
    EXPECT_EQ(info, QStringLiteral("ZQ面板编程设计  版本: 1.0.0\n维朗科技有限公司 ") +
                        zq::os::Installation::current().webAddress());
    EXPECT_TRUE(icon);
}

// Base for tests of the whole start: a project folder with one set lies ready, and StartUp has to
// find it, log in and open the window by itself.
class PanelStartTest : public PanelDbTest {
protected:
    void SetUp() override {
        PanelDbTest::SetUp();
        addSet(5, QStringLiteral("开始"), 2, 1);
        addAction(5, -1, 0, 0, 13, 1);
        // StartUp opens the database itself, from the folder named in the registry, so the
        // connection of the fixture is closed first.
        cnMain.close();
        zq::SaveRegSetting(zq::Reg::SourcePath, dir_.path());
        // The frames are global. Emptied here, they show later whether this start has made them.
        Frames = {};
    }
    void TearDown() override {
        // The window from StartUp is deleted by the test. After a start without one the pointer is
        // null, and deleting that does nothing.
        delete started.main;
        PanelDbTest::TearDown();
    }
    StartResult started;
};

// Checks the order of a good start: one login, then the frames, then one set dialog whose choice
// the window opens.
TEST_F(PanelStartTest, LoginThenTheWindowOpensTheChosenSet) {
    int logins = 0, dialogs = 0;
    StartOptions o;
    o.runLogin = [&](frmLogin& l) {
        ++logins;
        l.show();
        l.txtUserName->setText(QStringLiteral("admin"));
        l.txtPassword->setText(zq::os::Installation::current().adminPassword());
        l.cmdOK->click();
    };
    o.runSetDialog = [&](frmPSet& d) {
        ++dialogs;
        // An assertion in this hook only leaves the hook; the test itself continues with the
        // checks below.
        ASSERT_EQ(d.lstPset->count(), 1);
        d.lstPset->setCurrentRow(0);
        d.cmdExit_Click();
    };
    started = StartUp(o);
    ASSERT_EQ(started.status, StartResult::Running);
    ASSERT_NE(started.main, nullptr);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Frames.CMDW.size(), PanelFrameLength); // the frames are made after the login
    EXPECT_EQ(lngCurrentPSetId, 5);
    EXPECT_EQ(intPanelType, 2);
    frmPanel* m = started.main;
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), QStringLiteral("面板设置—【开始/作者5】"));
    EXPECT_TRUE(m->picControl[2]->isVisibleTo(m));
    EXPECT_GT(m->editor->lstCommandName->count(), 0);
    // The one stored row has ButtonID -1, so it is listed at once as a start-up command.
    EXPECT_EQ(m->editor->lstCommand->count(), 1);
    EXPECT_EQ(m->labSendName->text(), QStringLiteral("| | | | |  就绪 > > >"));
}

// After a refused login nothing of the program may remain: no window, no open database and no
// frames. The set dialog must not even appear.
TEST_F(PanelStartTest, RefusedLoginEndsWithoutAWindow) {
    StartOptions o;
    o.runLogin = [](frmLogin& l) { l.LoginSucceeded = false; };
    o.runSetDialog = [](frmPSet&) { ADD_FAILURE() << "the set dialog opened"; };
    started = StartUp(o);
    EXPECT_EQ(started.status, StartResult::Ended);
    EXPECT_EQ(started.main, nullptr);
    EXPECT_FALSE(cnMain.isOpen());
    EXPECT_TRUE(Frames.CMDW.isEmpty());
}

// The program's run in this process: its single-instance lock and activation socket in a folder of the test.
class PanelRunTest : public PanelStartTest {
protected:
    void SetUp() override {
        PanelStartTest::SetUp();
        QDir(dir_.path()).mkpath(QStringLiteral("run"));
        QDir(dir_.path()).mkpath(QStringLiteral("empty"));
        // The old value is kept together with whether it was set at all, since an empty variable
        // and a missing one are not the same when they are restored.
        for (const char* v : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            saved_.push_back({v, qgetenv(v), qEnvironmentVariableIsSet(v)});
            qputenv(v, QFile::encodeName(path(QStringLiteral("run"))));
        }
        // Shared by the runs of a test. It counts the logins, so a test can tell whether a run got
        // that far.
        login.runLogin = [this](frmLogin& l) {
            ++logins;
            l.txtUserName->setText(QStringLiteral("admin"));
            l.txtPassword->setText(zq::os::Installation::current().adminPassword());
            l.cmdOK->click();
        };
        login.runSetDialog = [](frmPSet& d) {
            d.lstPset->setCurrentRow(0);
            d.cmdExit_Click();
        };
    }
    void TearDown() override {
        for (const auto& [name, value, set] : saved_)
            set ? qputenv(name, value) : qunsetenv(name);
        PanelStartTest::TearDown();
    }
    // RunProgram with `step` called every few milliseconds while its event loop runs; a run that does not
    // end within a generous deadline is ended and reported.
    int run(const StartOptions& o, const std::function<void()>& step) {
        // The timer only fires while RunProgram handles events. The step is called again and
        // again, so each caller has to remember what it has already done.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, step);
        poll.start(20);
        bool stuck = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            stuck = true;
            QCoreApplication::quit();
        });
        // After 120000 ms, two minutes, the run is ended, so a program that hangs fails the test
        // instead of blocking it.
        guard.start(120000);
        const int rc = RunProgram(o);
        EXPECT_FALSE(stuck) << "the program did not end";
        return rc;
    }
    // Finds a window by its type among the visible top-level ones, since RunProgram does not hand
    // it out. Null means that it is not on the screen yet.
    template <class W> static W* shownWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
        return nullptr;
    }
    StartOptions login;
    int logins = 0;
    std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

// Two runs in one process. The first is sent to an empty folder and must end from the splash
// without a login. The second must not be hindered by what the first one left.
TEST_F(PanelRunTest, FailedStartEndsAtItsExitAndTheNextStartShowsTheWindow) {
    zq::SaveRegSetting(zq::Reg::SourcePath, path(QStringLiteral("empty")));
    QString shownError;
    const int failed = run(login, [&] {
        frmSplash* s = shownWindow<frmSplash>();
        // Waits until the splash offers its exit button. Once the text is stored the step does
        // nothing more, so the button is clicked once.
        if (!s || !s->cmdExit->isVisible() || !shownError.isEmpty()) return;
        shownError = s->lblErr->text();
        s->cmdExit->click();
    });
    // The exit code is 0 although the start failed, because the program was ended by its own
    // button.
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(shownError.startsWith(QStringLiteral("程序启动失败:\n\n"))) << shownError.toStdString();
    EXPECT_TRUE(shownError.contains(QStringLiteral("Corvane.cfg"))) << shownError.toStdString();
    EXPECT_EQ(logins, 0);
    {
        // Takes the program's lock for a moment. The block releases it again, or the second run
        // would find it held.
        zq::ui::SingleInstance probe(QStringLiteral("ZQPanel"));
        EXPECT_TRUE(probe.acquire()) << "the ended run still holds the lock";
    }

    zq::SaveRegSetting(zq::Reg::SourcePath, dir_.path());
    bool shown = false;
    const int good = run(login, [&] {
        frmPanel* m = shownWindow<frmPanel>();
        // The timer can fire again before the program has ended; the flag keeps the exit from
        // being asked for twice.
        if (!m || shown) return;
        shown = true;
        m->mnuFileExit_Click();
    });
    EXPECT_EQ(good, 0);
    EXPECT_TRUE(shown);
    // One login in total: none in the failed run and one in the good one.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(lngCurrentPSetId, 5);
}

// Tries the start on each kind of damaged copy. The splash must name the damage and the file, no
// login may appear, and the file must keep its bytes with no journal beside it.
TEST_F(PanelStartTest, DamagedDatabaseIsNeverUpgradedAndTheSplashNamesTheDamage) {
    const QString file = zq::projectDatabasePath(dir_.path());
    for (const zqtest::DamagedCopy& c : zqtest::damagedCopies(zqtest::fileBytes(file))) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zqtest::writeFileBytes(file, c.bytes));
        StartOptions o;
        o.runLogin = [](frmLogin&) { ADD_FAILURE() << "a login on a damaged database"; };
        started = StartUp(o);
        EXPECT_EQ(started.status, StartResult::Failed);
        frmSplash* splash = nullptr;
        // Looks for the splash on the screen and not just in the result, because the user has to
        // see the message.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmSplash*>(w); s && s->isVisible()) splash = s;
        ASSERT_NE(splash, nullptr);
        const QString shown = splash->lblErr->text();
        EXPECT_TRUE(shown.contains(c.says)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(file));
        EXPECT_EQ(zqtest::fileBytes(file), c.bytes) << "nothing was written into it";
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        // The splash stays open after a failed start. Deleting it keeps the next round from
        // finding the old one with the wrong text.
        delete splash;
    }
}

// The panel programmer started on a project database of the Windows version.
class PanelWindowsStartTest : public PanelStartTest {
protected:
    void SetUp() override {
        PanelStartTest::SetUp();
        file = zq::projectDatabasePath(dir_.path());
        // Replaces the database made by the base fixture at the same path. That is possible
        // because the base has already closed its connection.
        ASSERT_TRUE(zqtest::placeJetFixture(QStringLiteral("project.mdb"), file));
    }
    QString file;
};

TEST_F(PanelWindowsStartTest, AWindowsProjectIsConvertedAndItsPanelSetsOpen) {
    QStringList sets;
    StartOptions o;
    o.runLogin = [&](frmLogin& l) {
        // The Windows installation's own admin password, kept there in the clear.
        l.txtUserName->setText(QStringLiteral("admin"));
        l.txtPassword->setText(QStringLiteral("旧密码admin"));
        l.cmdOK->click();
    };
    o.runSetDialog = [&](frmPSet& d) {
        for (int i = 0; i < d.lstPset->count(); ++i) sets << d.lstPset->item(i)->text();
        d.lstPset->setCurrentRow(0);
        d.cmdExit_Click();
    };
    started = StartUp(o);
    ASSERT_EQ(started.status, StartResult::Running);
    // The conversion keeps the Windows file beside the new one with .jet added, byte for byte.
    EXPECT_EQ(zqtest::readBytes(file + QStringLiteral(".jet")),
              zqtest::readBytes(zqtest::jetFixturePath(QStringLiteral("project.mdb"))));
    // The file under the project name is no longer a Jet database.
    EXPECT_EQ(zq::db::jetVersionOfFile(file), zq::db::JetVersion::None);
    ASSERT_EQ(sets.size(), 2);
    // Either position will do, as the order of the two sets is not the point here.
    EXPECT_TRUE(sets[0].contains(QStringLiteral("一号教室")) || sets[1].contains(QStringLiteral("一号教室")));
    EXPECT_TRUE(started.main->windowTitle().contains(QStringLiteral("【"))) << "a set is open";
    EXPECT_GT(lngCurrentPSetId, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PanelButtonAction WHERE PSetID=2"), 3);
    // The clear password the Windows file held is a hash after the login.
    const QByteArray stored =
        cnMain.query("SELECT UserPassword FROM tbUser WHERE UserCode='admin'").bytes("UserPassword");
    // The column of the Windows file holds its text in code page 936, so the search is for those
    // bytes. The check after it shows that the same password still works against the hash.
    EXPECT_FALSE(stored.contains(zq::os::toCp936(QStringLiteral("旧密码admin"))));
    EXPECT_TRUE(zq::os::verifyPassword(stored, QStringLiteral("旧密码admin")));
}

// A file that cannot be converted must be refused before the login and stay as it was. The splash
// tells the two reasons apart and names the file.
TEST_F(PanelWindowsStartTest, AnotherPasswordOrADamagedFileIsRefusedOnTheSplashAndKeepsItsBytes) {
    struct Case {
        const char* fixture;
        QString says;
    } cases[] = {
        {"otherpassword.mdb", QStringLiteral("文件的数据库密码与本系统的数据库密码不同: ")},
        {"damaged.mdb", QStringLiteral("项目数据库文件已损坏: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ASSERT_TRUE(zqtest::placeJetFixture(QString::fromUtf8(c.fixture), file));
        const QByteArray before = zqtest::readBytes(file);
        StartOptions o;
        o.runLogin = [](frmLogin&) { ADD_FAILURE() << "a login on a refused database"; };
        started = StartUp(o);
        EXPECT_EQ(started.status, StartResult::Failed);
        ASSERT_NE(started.splash, nullptr);
        EXPECT_TRUE(started.splash->lblErr->text().contains(c.says + file)) << started.splash->lblErr->text().toStdString();
        EXPECT_EQ(zqtest::readBytes(file), before);
        // The refused start must not leave further files of this name in the folder, such as a
        // half-finished one.
        EXPECT_EQ(zqtest::filesIn(dir_.path()).filter(QStringLiteral("Corvane")),
                  (QStringList{QStringLiteral("Corvane.cfg"), QStringLiteral("Corvane.cfg.lock")}));
        EXPECT_FALSE(cnMain.isOpen());
        // The next round gets a splash of its own. The pointer is cleared too, so the assertion
        // above cannot be met by the old one.
        delete started.splash;
        started.splash = nullptr;
    }
}

class PanelWindowDownloadTest : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        // The simulator has to play the wall panel before it starts. Port 3 is then tied to its
        // device, so choosing port 3 in the menu reaches it.
        sim.setRole(zq::sim::Role::Panel);
        ASSERT_TRUE(sim.start());
        ASSERT_TRUE(zq::comm::setDevicePathForPort(3, sim.devicePath()));
        // The code tables are global. They must be empty, because the comparison image is built
        // with empty ones.
        rsIrCode.clear();
        rsRsCode.clear();
    }
    void TearDown() override {
        sim.stop();
        PanelWindowTest::TearDown();
    }
    zq::sim::Simulator sim;
};

// Follows one download from the menu to the memory of the panel. The write goes on after the click
// has returned, so the test first checks the state while sending and then waits for the final
// message.
TEST_F(PanelWindowDownloadTest, WriteMenuSendsTheOpenSetThroughTheChosenPort) {
    addSet(9, QStringLiteral("下载"), 1);
    addAction(9, -1, 0, 0, 13, 2);
    openWindow(9);
    // Key 0 is chosen because its commands stand at the very start of the image, which the last
    // check reads.
    press(1, false, 0);
    addCommand(QStringLiteral("LED控制"));
    win->mnuCommPort_Click(3);
    // A copy of the rows from before the write: it feeds the comparison image and shows afterwards
    // that sending changed nothing in memory.
    const auto before = rsPanelAction.rows();
    zqtest::MsgBoxRecorder boxes;
    win->mnuWrite->trigger();
    EXPECT_FALSE(win->mnuWrite->isEnabled());
    EXPECT_TRUE(blnSending);
    win->mnuWrite->trigger(); // a second click during the write does nothing
    // Waits up to 20 seconds, letting the transfer run meanwhile. The message marks the end, and
    // the checks after it want menu, flag, text and progress bar back in their idle state.
    ASSERT_TRUE(simtest::waitUntil([&] { return !boxes.prompts().isEmpty(); }, 20000));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("面板设置数据下载完成！")});
    EXPECT_TRUE(win->mnuWrite->isEnabled());
    EXPECT_FALSE(blnSending);
    EXPECT_EQ(win->labSendName->text(), QStringLiteral("| | | | |  就绪 > > >"));
    EXPECT_EQ(win->process->value(), 0);
    const int blocks = PanelTypeTable[1].BlockCount;
    int cmdw = 0;
    // One CMDW frame is sent per block, so their number has to equal the block count of panel type
    // 1. A second write started by the extra click would raise it.
    for (const QByteArray& f : sim.frames()) cmdw += f.startsWith("CMDW") ? 1 : 0;
    EXPECT_EQ(cmdw, blocks);
    EXPECT_EQ(sim.panelMemory().left(blocks * 128), bytPanelImage.left(blocks * 128));
    // The image holds the key's new command; the set in memory is untouched by the build.
    const auto built = buildPanelImage(before, {}, {}, 1);
    ASSERT_TRUE(built.image.has_value()) << built.refusal.toStdString();
    EXPECT_EQ(sim.panelMemory().left(blocks * 128), built.image->bytes.left(blocks * 128));
    EXPECT_EQ(rsPanelAction.rows(), before);
    // The first byte of a command is its number, so byte 0 is that of the command just added to
    // key 0.
    EXPECT_EQ(quint8(sim.panelMemory().at(0)), quint8(catalogueId(QStringLiteral("LED控制"))));
}

// Port 7 leads to a device that does not exist. The message comes within the call itself, so there
// is nothing to wait for, and the state must be idle again at once.
TEST_F(PanelWindowDownloadTest, UnavailablePortIsToldAndTheMenuStaysUsable) {
    addSet(9, QStringLiteral("下载"), 1);
    openWindow(9);
    ASSERT_TRUE(zq::comm::setDevicePathForPort(7, path(QStringLiteral("no-such-tty"))));
    win->mnuCommPort_Click(7);
    zqtest::MsgBoxRecorder boxes;
    win->mnuWriteSet_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("指定通信端口不可用！")});
    EXPECT_TRUE(win->mnuWrite->isEnabled());
    EXPECT_FALSE(blnSending);
    // The simulator on port 3 received nothing, so the write did not fall back to another port.
    EXPECT_TRUE(sim.frames().empty());
}

} // namespace

#include "test_panel_window.moc"
