// The editor window: key selection on the three panel pictures, the set dialog, start-up with a login, editing
// a key's commands through the embedded editor, and a download into the simulated wall panel.
#include "../sim/SimTestSupport.h"
#include "Globals.h"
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
#include "os/Installation.h"
#include "frmLogin.h"
#include "frmPSet.h"
#include "frmPanel.h"
#include "frmSplash.h"
#include "mdlPanel.h"
#include "ui/Tag.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace zq::panel;
using paneltest::PanelDbTest;

namespace {

class PanelWindowTest : public PanelDbTest {
protected:
    void SetUp() override {
        PanelDbTest::SetUp();
        PanelTypeTable = makePanelTypeTable();
        intDeviceGroup = 0;
    }
    void TearDown() override {
        win.reset();
        blnSending = false;
        PanelDbTest::TearDown();
    }
    // The window loaded over the database; its set dialog opens the set `id` (-1: leaves without a choice).
    void openWindow(int id) {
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
    GraphicButton* key(int type, bool small, int index) {
        const auto all = panelKeys(type);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].small == small && all[i].index == index) return win->keys(type)[i];
        ADD_FAILURE() << "no key " << type << (small ? " small " : " big ") << index;
        return nullptr;
    }
    void press(int type, bool small, int index, Qt::MouseButton button = Qt::LeftButton) {
        GraphicButton* b = key(type, small, index);
        ASSERT_NE(b, nullptr);
        QTest::mousePress(b, button, {}, QPoint(2, 2));
        QTest::mouseRelease(b, button, {}, QPoint(2, 2));
    }
    int catalogueId(const QString& text) {
        for (const auto& item : win->editor->catalog().commands)
            if (item.text == text) return item.value;
        ADD_FAILURE() << "not in the catalogue: " << text.toStdString();
        return 0;
    }
    void addCommand(const QString& text) {
        auto found = win->editor->lstCommandName->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        win->editor->lstCommandName->setCurrentItem(found.first());
        win->editor->lstCommandName_DblClick();
    }

    std::unique_ptr<frmPanel> win;
};

TEST_F(PanelWindowTest, SmallKeysTakeTheirButtonIdFromTheChosenGroup) {
    struct Step {
        bool small;
        int index;
        int buttonId; // selected afterwards
    };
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
        ASSERT_TRUE(win->picControl[c.type]->isVisibleTo(win.get()));
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.index);
            press(c.type, s.small, s.index);
            EXPECT_EQ(win->intCurrentButton, s.buttonId);
            EXPECT_EQ(win->editor->intCurrentButton, s.buttonId);
            EXPECT_EQ(win->editor->lblActionOrder->isHidden(), s.buttonId != -1);
        }
        EXPECT_EQ(win->editor->listEditor().buttonId(), c.steps.back().buttonId);
        win.reset();
    }
}

TEST_F(PanelWindowTest, GroupedSmallKeyListsItsStoredCommands) {
    addSet(3, QStringLiteral("演示"), 1);
    addAction(3, 53, 0, 0, 13, 4);
    addAction(3, 53, 0, 1, 13, 5);
    addAction(3, 29, 0, 0, 13, 6);
    openWindow(3);
    EXPECT_EQ(win->editor->lstCommand->count(), 0);
    press(1, false, 21);
    EXPECT_EQ(win->editor->lstCommand->count(), 0);
    press(1, true, 5);
    EXPECT_EQ(win->editor->lstCommand->count(), 2);
    EXPECT_FALSE(win->editor->cboActionOrder->isHidden());
    EXPECT_TRUE(win->imgSmallIndicator->isVisibleTo(win.get()));
    // The start-up key goes back to the start-up commands and hides the small key's mark.
    win->gpbStartCommand_Click();
    EXPECT_EQ(win->editor->intCurrentButton, -1);
    EXPECT_EQ(win->editor->lstCommand->count(), 0);
    EXPECT_FALSE(win->imgSmallIndicator->isVisibleTo(win.get()));
}

TEST_F(PanelWindowTest, RightClickShowsTheLedNumberAndKeepsTheSelection) {
    struct Case {
        int type;
        bool small;
        int index;
        const char* led;
    } cases[] = {{1, false, 90, "42"}, {0, false, 32, "18"}, {2, true, 0, "9"}, {1, true, 11, "35"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        addSet(20 + c.index, QStringLiteral("LED"), c.type);
        openWindow(20 + c.index);
        press(c.type, c.small, c.index, Qt::RightButton);
        EXPECT_EQ(win->labLedNumber->text(), QString::fromUtf8(c.led));
        EXPECT_EQ(win->editor->labLedNumber->text(), QString::fromUtf8(c.led));
        EXPECT_EQ(win->intCurrentButton, -1);
        win.reset();
    }
}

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
    EXPECT_EQ(win->editor->lstCommandName->count(), int(win->editor->catalog().commands.size()));
    EXPECT_GT(win->editor->lstCommandName->count(), 0);
}

TEST_F(PanelWindowTest, CommandsAddedThroughTheEditorAreSavedAsRows) {
    addSet(4, QStringLiteral("保存"), 1);
    const qint64 kept = addAction(4, 7, 0, 0, 13, 3);
    openWindow(4);
    const int led = catalogueId(QStringLiteral("LED控制"));
    const int delay = catalogueId(QStringLiteral("命令延迟"));
    press(1, false, 2);
    addCommand(QStringLiteral("LED控制"));
    addCommand(QStringLiteral("命令延迟"));
    EXPECT_EQ(win->editor->lstCommand->count(), 2);
    win->editor->cboActionOrder->setCurrentIndex(1); // second area
    addCommand(QStringLiteral("LED控制"));
    win->gpbStartCommand_Click();
    addCommand(QStringLiteral("命令延迟"));
    {
        zqtest::MsgBoxRecorder boxes;
        win->mnuFileSaveSet_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("面板设置已经保存！")});
    }
    struct Row {
        int button, order, index, command;
    } expected[] = {{-1, 0, 0, delay}, {2, 0, 0, led}, {2, 0, 1, delay}, {2, 1, 0, led}, {7, 0, 0, 13}};
    auto rs = cnMain.query(QStringLiteral("SELECT ButtonID, PressOrder, ListIndex, CommandID FROM PanelButtonAction "
                                          "WHERE PSetID = 4 ORDER BY ButtonID, PressOrder, ListIndex"));
    std::size_t n = 0;
    for (; !rs.isEOF(); rs.MoveNext(), ++n) {
        ASSERT_LT(n, std::size(expected));
        EXPECT_EQ(rs.int32(QStringLiteral("ButtonID")), expected[n].button) << n;
        EXPECT_EQ(rs.int32(QStringLiteral("PressOrder")), expected[n].order) << n;
        EXPECT_EQ(rs.int32(QStringLiteral("ListIndex")), expected[n].index) << n;
        EXPECT_EQ(rs.int32(QStringLiteral("CommandID")), expected[n].command) << n;
    }
    EXPECT_EQ(n, std::size(expected));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE ID = ?"), {kept}), 1);
}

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

TEST_F(PanelWindowTest, DebugGridGrowsTheWindowAndShrinksItBack) {
    addSet(8, QStringLiteral("调试"), 1);
    addAction(8, 3, 0, 0, 13, 2);
    openWindow(8);
    const int normal = win->height();
    QWidget* empty = win->editor->picSettings[kEmptyPage];
    // Without the mark the empty page's double click shows nothing.
    win->editor->picSettings_DblClick(kEmptyPage);
    EXPECT_TRUE(win->editor->dtgTest->isHidden());
    QTest::mouseDClick(win->centralWidget(), Qt::LeftButton, {}, QPoint(5, win->centralWidget()->height() - 5));
    EXPECT_EQ(zq::ui::tag(empty), QStringLiteral("Debug"));
    win->editor->picSettings_DblClick(kEmptyPage);
    EXPECT_FALSE(win->editor->dtgTest->isHidden());
    EXPECT_EQ(win->editor->dtgTest->rowCount(), 1);
    EXPECT_GT(win->height(), normal);
    EXPECT_LT(win->editor->dtgTest->geometry().bottom(), win->centralWidget()->height());
    EXPECT_GE(win->editor->dtgTest->geometry().top(), win->process->geometry().bottom());
    win->editor->picSettings_DblClick(kEmptyPage);
    EXPECT_TRUE(win->editor->dtgTest->isHidden());
    EXPECT_EQ(win->height(), normal);
}

class PanelStartTest : public PanelDbTest {
protected:
    void SetUp() override {
        PanelDbTest::SetUp();
        addSet(5, QStringLiteral("开始"), 2, 1);
        addAction(5, -1, 0, 0, 13, 1);
        cnMain.close();
        zq::SaveRegSetting(zq::Reg::SourcePath, dir_.path());
        Frames = {};
    }
    void TearDown() override {
        delete started.main;
        PanelDbTest::TearDown();
    }
    StartResult started;
};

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
    EXPECT_EQ(m->editor->lstCommand->count(), 1);
    EXPECT_EQ(m->labSendName->text(), QStringLiteral("| | | | |  就绪 > > >"));
}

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
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmSplash*>(w); s && s->isVisible()) splash = s;
        ASSERT_NE(splash, nullptr);
        const QString shown = splash->lblErr->text();
        EXPECT_TRUE(shown.contains(c.says)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(file));
        EXPECT_EQ(zqtest::fileBytes(file), c.bytes) << "nothing was written into it";
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        delete splash;
    }
}

class PanelWindowDownloadTest : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        sim.setRole(zq::sim::Role::Panel);
        ASSERT_TRUE(sim.start());
        ASSERT_TRUE(zq::comm::setDevicePathForPort(3, sim.devicePath()));
        rsIrCode.clear();
        rsRsCode.clear();
    }
    void TearDown() override {
        sim.stop();
        PanelWindowTest::TearDown();
    }
    zq::sim::Simulator sim;
};

TEST_F(PanelWindowDownloadTest, WriteMenuSendsTheOpenSetThroughTheChosenPort) {
    addSet(9, QStringLiteral("下载"), 1);
    addAction(9, -1, 0, 0, 13, 2);
    openWindow(9);
    press(1, false, 0);
    addCommand(QStringLiteral("LED控制"));
    win->mnuCommPort_Click(3);
    const auto before = rsPanelAction.rows();
    zqtest::MsgBoxRecorder boxes;
    win->mnuWrite->trigger();
    EXPECT_FALSE(win->mnuWrite->isEnabled());
    EXPECT_TRUE(blnSending);
    win->mnuWrite->trigger(); // a second click during the write does nothing
    ASSERT_TRUE(simtest::waitUntil([&] { return !boxes.prompts().isEmpty(); }, 20000));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("面板设置数据下载完成！")});
    EXPECT_TRUE(win->mnuWrite->isEnabled());
    EXPECT_FALSE(blnSending);
    EXPECT_EQ(win->labSendName->text(), QStringLiteral("| | | | |  就绪 > > >"));
    EXPECT_EQ(win->process->value(), 0);
    const int blocks = PanelTypeTable[1].BlockCount;
    int cmdw = 0;
    for (const QByteArray& f : sim.frames()) cmdw += f.startsWith("CMDW") ? 1 : 0;
    EXPECT_EQ(cmdw, blocks);
    EXPECT_EQ(sim.panelMemory().left(blocks * 128), bytPanelImage.left(blocks * 128));
    // The image holds the key's new command; the set in memory is untouched by the build.
    const auto built = buildPanelImage(before, {}, {}, 1);
    ASSERT_TRUE(built.image.has_value()) << built.refusal.toStdString();
    EXPECT_EQ(sim.panelMemory().left(blocks * 128), built.image->bytes.left(blocks * 128));
    EXPECT_EQ(rsPanelAction.rows(), before);
    EXPECT_EQ(quint8(sim.panelMemory().at(0)), quint8(catalogueId(QStringLiteral("LED控制"))));
}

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
    EXPECT_TRUE(sim.frames().empty());
}

} // namespace
