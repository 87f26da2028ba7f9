// Start-up decisions and failures, the login, the link to the simulated controller, keys and the template
// menu.
#include "../sim/SimTestSupport.h"
#include "ConsoleFixture.h"
#include "ConsoleState.h"
#include "JetFixtureRows.h"
#include "ControllerFrames.h"
#include "Globals.h"
#include "PcFunctions.h"
#include "Settings.h"
#include "Simulator.h"
#include "comm/SerialPort.h"
#include "db/JetFile.h"
#include "frmLogin.h"
#include "frmSplash.h"
#include "mdlZQControl.h"
#include "os/RegistrySettings.h"
#include "ui/Tag.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace zq;
using namespace zq::console;
using consoleui::ConsoleTest;

namespace {

// Fixture for tests that go through StartUp itself instead of openWindows. The result is kept in
// started, and the test owns the windows in it: TearDown deletes what is left, so a test that
// deletes one itself must clear the pointer. A project is written and closed first, because
// StartUp finds it through the SourcePath setting and opens it on its own.
class StartTest : public ConsoleTest {
protected:
    void TearDown() override {
        if (started.main) delete started.main;
        if (started.splash) delete started.splash;
        ConsoleTest::TearDown();
    }
    // A prepared project in the test folder with one template of a main button 2 that switches relay 9.
    void makeProject() {
        // makeDatabase leaves cnMain open, which the rows and SaveSysSetting below need. It is
        // closed again at the end so that StartUp begins without an open database.
        makeDatabase();
        addTemplate(4, QStringLiteral("演示"));
        addPanel(4, 0, {0, 0, 9000, 6000});
        addButton(4, 0, 2, {300, 300, 1500, 450});
        // A button on panel 1, the panel shown after a normal start; its caption p1 tells a test
        // that this panel was built.
        addButton(4, 1, 1, {300, 300, 1500, 450}, QStringLiteral("p1"));
        addRelayAction(4, 0, 2, 1, 1, 9);
        SaveSysSetting(setting::DefaultTemplate, QStringLiteral("4"));
        cnMain.close();
        SaveRegSetting(Reg::SourcePath, dir_.path());
    }
    StartResult started;
};

} // namespace

TEST(ConsoleStartDecisions, SettingsReadAsTheirNumbers) {
    // Text that is no number counts as 0, and a number other than 0 asks for the login, including
    // -3 and 2.5.
    struct Login {
        const char* value;
        bool asks;
    } logins[] = {{"", false}, {"0", false}, {"abc", false}, {"1", true}, {"-3", true}, {"2.5", true}};
    for (const auto& c : logins)
        EXPECT_EQ(loginRequired(QString::fromUtf8(c.value)), c.asks) << c.value;
    // 0 or unreadable text falls back to template 1. A negative number is passed on as it is, so
    // -1 stays -1 and is left for the template load to deal with.
    struct Tmpl {
        const char* value;
        int id;
    } templates[] = {{"", 1}, {"0", 1}, {"x", 1}, {"7", 7}, {"-1", -1}};
    for (const auto& c : templates)
        EXPECT_EQ(startTemplateId(QString::fromUtf8(c.value)), c.id) << c.value;
    // Types 1 and -1 share one size; a type without a default size, such as 0 or 5, gives 0 x 0.
    struct Video {
        int type, w, h;
    } videos[] = {{0, 0, 0}, {1, 260, 195}, {-1, 260, 195}, {2, 320, 240}, {5, 0, 0}};
    for (const auto& c : videos) {
        EXPECT_EQ(defaultVideoSize(c.type).width, c.w) << c.type;
        EXPECT_EQ(defaultVideoSize(c.type).height, c.h) << c.type;
    }
}

TEST_F(StartTest, MissingDatabaseLeavesTheSplashWithTheReason) {
    // The folder nowhere is not created, so the start fails before a main window exists. The
    // splash stays up to carry the reason and a button to leave by.
    SaveRegSetting(Reg::SourcePath, path(QStringLiteral("nowhere")));
    started = StartUp();
    ASSERT_EQ(started.status, StartResult::Failed);
    ASSERT_NE(started.splash, nullptr);
    EXPECT_EQ(started.main, nullptr);
    EXPECT_TRUE(started.splash->lblErr->text().startsWith(QStringLiteral("程序启动失败：\n\n")));
    EXPECT_FALSE(started.error.isEmpty());
    EXPECT_TRUE(started.splash->lblErr->text().endsWith(started.error));
    EXPECT_TRUE(started.splash->cmdExit->isVisible());
    EXPECT_EQ(started.splash->cmdExit->text(), QStringLiteral("退出"));
    EXPECT_FALSE(started.splash->prog->isVisible());
    EXPECT_TRUE(started.splash->isVisible());
}

// A damaged project database is refused before the upgrade could write into it, and the splash says so.
TEST_F(StartTest, DamagedDatabaseIsNeverUpgradedAndTheSplashNamesTheDamage) {
    makeProject();
    const QString file = path(QStringLiteral("Corvane.cfg"));
    // The damaged copies are made from the sound file once, before the loop. Each round then
    // overwrites the whole file, so no round builds on the damage of the one before.
    for (const zqtest::DamagedCopy& c : zqtest::damagedCopies(zqtest::fileBytes(file))) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zqtest::writeFileBytes(file, c.bytes));
        started = StartUp();
        ASSERT_EQ(started.status, StartResult::Failed);
        ASSERT_NE(started.splash, nullptr);
        const QString shown = started.splash->lblErr->text();
        EXPECT_TRUE(shown.contains(c.says)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(file)) << "the message names the file";
        EXPECT_FALSE(started.splash->lblErr->geometry().intersects(started.splash->cmdExit->geometry()))
            << "the reason stays clear of the button";
        // Written as an implication: if the text contains malformed at all, it must be SQLite's
        // sentence inside the full-width brackets.
        EXPECT_TRUE(!shown.contains(QStringLiteral("malformed")) ||
                    shown.contains(QStringLiteral("（database disk image is malformed）")))
            << "SQLite's text only in brackets";
        EXPECT_EQ(zqtest::fileBytes(file), c.bytes) << "nothing was written into it";
        // SQLite keeps a -journal or -wal file beside a database while it writes to it. Neither
        // may be left here, just as the bytes above must be unchanged.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
        EXPECT_FALSE(cnMain.isOpen());
        // started is cleared along with the splash, otherwise TearDown would delete the same
        // window a second time.
        delete started.splash;
        started = {};
    }
}

TEST_F(StartTest, MissingDefaultTemplateIsAStartFailureShownOnTheSplash) {
    makeProject();
    // makeProject closed the database, and SaveSysSetting writes into it, so it is opened for this
    // one change. The project has template 4 alone; 77 does not exist.
    cnMain.open(path(QStringLiteral("Corvane.cfg")), zqtest::databasePassword());
    SaveSysSetting(setting::DefaultTemplate, QStringLiteral("77"));
    cnMain.close();
    started = StartUp();
    ASSERT_EQ(started.status, StartResult::Failed);
    EXPECT_TRUE(started.splash->isVisible());
    // Unlike with a missing database, the main window already exists when the template load fails.
    // It stays hidden while the splash shows the reason, and TearDown deletes both.
    EXPECT_FALSE(started.main->isVisible());
    EXPECT_TRUE(started.splash->lblErr->text().contains(QStringLiteral("77")));
    // A new installation has no template yet: the splash says where one is made.
    EXPECT_TRUE(started.splash->lblErr->text().contains(QStringLiteral("请先在ZQMaker中设计模板并设置缺省模板")));
    EXPECT_FALSE(started.splash->lblErr->geometry().intersects(started.splash->cmdExit->geometry()));
}

TEST_F(StartTest, LoginOnlyWhenTheSettingAsksAndACancelEndsQuietly) {
    makeProject();
    struct Case {
        const char* setting;
        bool asks;
    } cases[] = {{"0", false}, {"", false}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        cnMain.open(path(QStringLiteral("Corvane.cfg")), zqtest::databasePassword());
        SaveSysSetting(setting::NeedPassword, QString::fromUtf8(c.setting));
        cnMain.close();
        int logins = 0;
        QString user;
        bool allowSystem = false;
        StartOptions o;
        // Stands in for the person at the login window. It runs inside StartUp, so the locals it
        // captures by reference are still alive; leaving LoginSucceeded false is the cancel.
        o.runLogin = [&](frmLogin& l) {
            ++logins;
            user = l.txtUserName->text();
            allowSystem = l.AllowSystemUser;
            l.LoginSucceeded = false;
        };
        started = StartUp(o);
        EXPECT_EQ(logins, c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(user, QStringLiteral("system"));
            EXPECT_TRUE(allowSystem);
            // A cancelled login is Ended and not Failed: no main window is made and the database
            // is closed again.
            EXPECT_EQ(started.status, StartResult::Ended);
            EXPECT_EQ(started.main, nullptr);
            EXPECT_FALSE(cnMain.isOpen());
        } else {
            EXPECT_EQ(started.status, StartResult::Running);
        }
        // After a cancelled login main is null, and deleting null does nothing.
        delete started.main;
        started = {};
        // A start that reached Running leaves cnMain open, while the next round opens it anew to
        // change the setting.
        if (cnMain.isOpen()) cnMain.close();
    }
}

TEST_F(StartTest, NormalStartShowsPanelOneAndAPressSendsItsFrameToTheController) {
    sim::Simulator controller;
    ASSERT_TRUE(controller.start(path(QStringLiteral("ttyZQ"))));
    // Port 1 is led to the simulator's device before StartUp, because the link is started there
    // and needs the device by then.
    comm::setDevicePathForPort(1, controller.devicePath());
    makeProject();
    started = StartUp();
    ASSERT_EQ(started.status, StartResult::Running) << started.error.toStdString();
    frmMain* m = started.main;
    EXPECT_EQ(gCurrentTemplateID, 4);
    EXPECT_FALSE(gStarting);
    EXPECT_EQ(splashWindow(), nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ZQ智能中央控制系统"));
    // panel[2] is the page for panel buttons and panel[0] the status page. A normal start ends on
    // panel 1, whose single button p1 fills position 1 of Butt.
    EXPECT_TRUE(m->panel[2]->isVisible());
    EXPECT_FALSE(m->panel[0]->isVisible());
    ASSERT_EQ(m->Butt.size(), 2u);
    EXPECT_EQ(m->Butt[1]->Caption(), QStringLiteral("p1"));
    EXPECT_FALSE(started.menu->mnuCapture->isEnabled());
    EXPECT_FALSE(started.menu->mnuVideo->isEnabled());
    EXPECT_FALSE(m->Capwnd2->isVisible());

    // The link comes up after StartUp has returned, so the press waits for it. The waits here have
    // a limit, and a link that never comes fails the test instead of hanging it.
    ASSERT_TRUE(simtest::waitUntil([&] { return m->link->gLinked; }, 5000));
    // The frame expected from main button 2, whose press action switches relay 9.
    const QByteArray relay = makeFrame(cmd::Switch, 0x01, 9);
    m->Item_MouseDown(2, 1, 0, 0, 0);
    ASSERT_TRUE(simtest::waitUntil(
        [&] {
            // The whole record is searched, since other frames may have reached the controller
            // before or after this one.
            for (const QByteArray& f : controller.frames())
                if (f == relay) return true;
            return false;
        },
        5000));
    EXPECT_TRUE(simtest::waitUntil([&] { return m->link->localQueue.empty(); }, 5000));
    // The window goes while the simulator still runs, so its link is not left talking to a stopped
    // controller. Clearing the pointer keeps TearDown from deleting the window again.
    delete m;
    started.main = nullptr;
    controller.stop();
}

TEST_F(StartTest, WhileTheShutdownCommandRunsTheWindowTakesNoPressesAndComesBackWhenItFails) {
    sim::Simulator controller;
    ASSERT_TRUE(controller.start(path(QStringLiteral("ttyZQ"))));
    comm::setDevicePathForPort(1, controller.devicePath());
    makeProject();
    // A shutdown command that fails once the test lets it end.
    const QString go = path(QStringLiteral("go")), running = path(QStringLiteral("running"));
    const QString script = path(QStringLiteral("shutdown.sh"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script looks for go every 0.02 seconds and then ends with code 1, which counts as a
        // failed shutdown. Both paths are passed to one arg call, so a percent sign in the first
        // is not taken for a place marker.
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\nwhile [ ! -e '%2' ]; do sleep 0.02; done\nexit 1\n")
                    .arg(running, go)
                    .toUtf8());
        f.close();
        // The execute right is needed for the script to be started as a command.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_TRUE(os::SaveSetting(QStringLiteral("ZQControl"), QStringLiteral("Settings"),
                                QStringLiteral("ShutdownCommand"), script));
    started = StartUp();
    ASSERT_EQ(started.status, StartResult::Running) << started.error.toStdString();
    frmMain* m = started.main;
    // Besides being linked, the link must be idle, so that an empty queue further down speaks for
    // the presses and not for traffic of the start.
    ASSERT_TRUE(simtest::waitUntil([&] { return m->link->gLinked && !m->link->gLinkBusy; }, 5000));
    // pcFunctions gives a base type, and the prompt to be replaced belongs to PcFunctions. The
    // cast gives null if the console was built with another implementation.
    auto* pc = dynamic_cast<PcFunctions*>(m->pcFunctions());
    ASSERT_NE(pc, nullptr);
    pc->shutdownPrompt = [] { return true; }; // the count-down ran out

    zqtest::MsgBoxRecorder boxes;
    // This call has to return while the script is still running: go is created further down, so a
    // call that waited for the script to end would block here.
    m->commands->ExecuteCommand(ckShutdownPC, 0, 0, 0, 0, 0);
    // The marker proves that the command has really started; just then are the closed database and
    // the disabled window a valid check.
    ASSERT_TRUE(simtest::waitUntil([&] { return QFile::exists(running); }, 10000));
    EXPECT_FALSE(cnMain.isOpen());
    EXPECT_FALSE(m->isEnabled());
    // A press meanwhile neither reads the closed database nor sends anything.
    QTest::mouseClick(m->Item[2], Qt::LeftButton);
    QTest::mouseClick(m->Item[3], Qt::LeftButton);
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(m->link->localQueue.empty());

    // Opening the file for writing is enough to create it; the script tests for its existence and
    // not its content.
    QFile f(go);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The failure is reported through the event loop after the script has ended. By the time the
    // message appears, the database must be open and the window enabled again.
    ASSERT_TRUE(simtest::waitUntil([&] { return !boxes.calls().empty(); }, 10000));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("不能关闭计算机，请检查计算机的关机设置！")});
    EXPECT_TRUE(cnMain.isOpen());
    EXPECT_TRUE(m->isEnabled());
    delete m;
    started.main = nullptr;
    controller.stop();
}

TEST_F(ConsoleTest, TemplateMenuIsOfferedOnlyWithSeveralTemplatesAndPermission) {
    makeDatabase();
    // Two conditions must both hold: more than one template, and a stored value that is not 0. A
    // value that was never stored counts as no permission, and 5 permits as well as 1.
    struct Case {
        int templates;
        const char* allow; // nullptr: no value
        bool offered;
    } cases[] = {{1, "1", false}, {2, nullptr, false}, {2, "0", false}, {2, "1", true}, {3, "5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templates << " " << (c.allow ? c.allow : "none"));
        cnMain.execute(QStringLiteral("DELETE FROM Template"));
        for (int id = 1; id <= c.templates; ++id)
            addTemplate(id, QStringLiteral("t%1").arg(id));
        if (c.allow)
            SaveRegSetting(Reg::AllowChangeTemplate, QString::fromUtf8(c.allow));
        else
            DeleteRegSetting(Reg::AllowChangeTemplate);
        // gCurrentTemplateID is a global that outlives each round's windows, so it is set back to
        // a template that exists in every case.
        gCurrentTemplateID = 1;
        openWindows();
        EXPECT_EQ(menu->templateMenuAllowed(), c.offered);
        // Three ways to the menu: a key, a mouse button on the window and the same button on a
        // panel. They obey the same rule, so the counter of the freshly made window reads 3 or 0.
        main->Form_KeyDown(121, 0);
        main->Form_MouseUp(2, 0, 0, 0);
        main->panel_MouseDown(0, 2, 0);
        EXPECT_EQ(main->templateMenuPopups(), c.offered ? 3 : 0);
        // The menu is hidden before the window is destroyed, so no open popup is carried into the
        // next round.
        menu->mnuFaces->hide();
        main.reset();
    }
}

TEST_F(ConsoleTest, TemplateItemsByNameTickedAndSwitching) {
    makeDatabase();
    addTemplate(1, QStringLiteral("b 教室"));
    addTemplate(2, QStringLiteral("a 会议"));
    addTemplate(3, QString());
    addButton(1, 0, 2, {300, 300, 1500, 450}, QStringLiteral("one"));
    addButton(2, 0, 2, {300, 300, 1500, 450}, QStringLiteral("two"));
    gCurrentTemplateID = 1;
    openWindows();
    // Entry 0 is a hidden one that stands for no template; the items run from 1, so three
    // templates make a size of 4.
    ASSERT_EQ(menu->mnuFace.size(), 4u);
    EXPECT_FALSE(menu->mnuFace[0]->isVisible());
    const char* names[] = {"", "a 会议", "b 教室"};
    // The tag holds the TemplateID. The items are sorted by name, the empty one first, so position
    // 1 is template 3 and position 3 is template 1, the one ticked.
    const char* tags[] = {"3", "2", "1"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(menu->mnuFace[size_t(k)]->text(), QString::fromUtf8(names[k - 1]));
        EXPECT_EQ(ui::tag(menu->mnuFace[size_t(k)]), QString::fromUtf8(tags[k - 1]));
        EXPECT_EQ(menu->mnuFace[size_t(k)]->isChecked(), k == 3);
    }
    EXPECT_EQ(main->Item[2]->Caption(), QStringLiteral("one"));

    // Leaves the status page first, so that the return to it after the switch can be seen.
    main->Item_MouseDown(1, 1, 0, 0, 0);
    menu->mnuFace_Click(2);
    EXPECT_EQ(gCurrentTemplateID, 2);
    EXPECT_EQ(main->Item[2]->Caption(), QStringLiteral("two"));
    EXPECT_TRUE(menu->mnuFace[2]->isChecked());
    EXPECT_FALSE(menu->mnuFace[3]->isChecked());
    EXPECT_TRUE(main->panel[0]->isVisible());
    EXPECT_EQ(ui::tag(main->ItemLight[0]), QStringLiteral("0"));

    // A template deleted meanwhile: a message, and the template on show stays with its tick.
    cnMain.execute(QStringLiteral("DELETE FROM Template WHERE TemplateID=3"));
    zqtest::MsgBoxRecorder boxes;
    // Item 1 stands for template 3, whose row has just been deleted. The load fails, and both
    // gCurrentTemplateID and the tick must still point to template 2.
    menu->mnuFace_Click(1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(QStringLiteral("加载模板失败：")));
    EXPECT_EQ(gCurrentTemplateID, 2);
    EXPECT_TRUE(menu->mnuFace[2]->isChecked());
    EXPECT_FALSE(menu->mnuFace[1]->isChecked());
}

TEST_F(ConsoleTest, TemplateItemsFollowTheSuitesOrderOfNames) {
    makeDatabase();
    // Plain character codes would give another order: 演 (U+6F14) comes before 第 (U+7B2C) there,
    // while by pinyin di comes before yan. The IDs are given in yet another order, so sorting by
    // them would show too.
    addTemplate(1, QStringLiteral("演示模板"));
    addTemplate(2, QStringLiteral("第二模板"));
    addTemplate(3, QStringLiteral("Alpha"));
    addTemplate(4, QStringLiteral("北楼"));
    openWindows();
    QStringList names;
    for (size_t k = 1; k < menu->mnuFace.size(); ++k)
        names << menu->mnuFace[k]->text();
    // Latin names first, then Chinese by pinyin: bei, di, yan.
    EXPECT_EQ(names, (QStringList{"Alpha", "北楼", "第二模板", "演示模板"}));
    EXPECT_EQ(ui::tag(menu->mnuFace[3]), QStringLiteral("2"));
    EXPECT_TRUE(menu->mnuFace[4]->isChecked()); // template 1 is on show
}

TEST_F(ConsoleTest, FunctionKeysMinimiseLeaveAndReadTheCodesAgain) {
    makeDatabase();
    addTemplate(1, QStringLiteral("a"));
    // The shift value is compared as a whole and not bit by bit: 4 alone leaves the console, while
    // 6, which contains 4, minimises it like the rest.
    struct Case {
        int shift;
        bool leaves;
    } cases[] = {{0, false}, {1, false}, {2, false}, {6, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        if (!cnMain.isOpen()) cnMain.open(path(QStringLiteral("Corvane.cfg")), zqtest::databasePassword());
        openWindows();
        main->showNormal();
        main->Form_KeyDown(115, c.shift);
        EXPECT_EQ(main->unloaded, c.leaves);
        EXPECT_EQ(main->commands->gExitRequested, c.leaves);
        // Leaving closes the database as well. Each round therefore opens it when needed, and it
        // is opened once more after the loop.
        EXPECT_EQ(cnMain.isOpen(), !c.leaves);
        if (!c.leaves) {
            EXPECT_TRUE(main->isMinimized());
        }
        main.reset();
    }

    cnMain.open(path(QStringLiteral("Corvane.cfg")), zqtest::databasePassword());
    openWindows();
    // The codes are held in memory from the load, so a row added to IrCode afterwards is not seen
    // until the key below has them read again.
    EXPECT_EQ(main->commands->codes.ir(1), nullptr);
    cnMain.execute(QStringLiteral("INSERT INTO IrCode (ID, Code) VALUES (1, ?)"), {QByteArray(16, '\x22')});
    main->Form_KeyDown(116, 0);
    ASSERT_NE(main->commands->codes.ir(1), nullptr);
    EXPECT_EQ(main->commands->codes.ir(1)->Code, QByteArray(16, '\x22'));
}

namespace {

// The console started on a project database of the Windows version.
class WindowsStartTest : public StartTest {
protected:
    void SetUp() override {
        StartTest::SetUp();
        file = path(QStringLiteral("Corvane.cfg"));
        SaveRegSetting(Reg::SourcePath, dir_.path());
    }
    QString file;
};

} // namespace

TEST_F(WindowsStartTest, AWindowsProjectIsConvertedUpgradedAndItsTemplateShown) {
    ASSERT_TRUE(zqtest::placeJetFixture(QStringLiteral("start.mdb"), file));
    started = StartUp();
    ASSERT_EQ(started.status, StartResult::Running) << started.error.toStdString();
    // The conversion keeps the original beside the result as Corvane.cfg.jet, byte for byte, while
    // the file under the old name is no longer a Jet database.
    EXPECT_EQ(zqtest::readBytes(file + QStringLiteral(".jet")),
              zqtest::readBytes(zqtest::jetFixturePath(QStringLiteral("start.mdb"))));
    EXPECT_EQ(db::jetVersionOfFile(file), db::JetVersion::None);
    // Conversion and upgrade happen in the same start, so the version is already the current one.
    EXPECT_EQ(GetSysSetting(setting::DatabaseVersion), kDatabaseVersion);
    EXPECT_EQ(cnMain.query(QStringLiteral("SELECT COUNT(*) AS n FROM RsCode WHERE fld状态=2")).integer("n"), 9);
    // The Windows template: its function panel's four buttons and the three infrared codes.
    EXPECT_EQ(gCurrentTemplateID, 1);
    frmMain* m = started.main;
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isVisible());
    // Builds panel 2 directly, without pressing its main button. Four buttons give a Butt of size
    // 5.
    m->LoadPanelButtons(2);
    ASSERT_EQ(m->Butt.size(), 5u);
    EXPECT_EQ(m->Butt[1]->Caption(), QStringLiteral("电脑"));
    EXPECT_EQ(m->commands->codes.IrCode.size(), 3u);
    ASSERT_TRUE(m->commands->codes.ir(3));
    EXPECT_EQ(m->commands->codes.ir(3)->Code.size(), 480);
}

TEST_F(WindowsStartTest, AnotherPasswordOrADamagedFileIsRefusedOnTheSplashAndKeepsItsBytes) {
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
        // Read after the fixture is in place, so the comparison below is with the file as StartUp
        // found it.
        const QByteArray before = zqtest::readBytes(file);
        started = StartUp();
        ASSERT_EQ(started.status, StartResult::Failed);
        ASSERT_NE(started.splash, nullptr);
        EXPECT_TRUE(started.splash->lblErr->text().contains(c.says + file)) << started.error.toStdString();
        EXPECT_EQ(zqtest::readBytes(file), before);
        // No .jet copy and no half-converted file may be left beside the project; the lock file is
        // the one addition allowed.
        EXPECT_EQ(zqtest::filesIn(dir_.path()).filter(QStringLiteral("Corvane")),
                  (QStringList{QStringLiteral("Corvane.cfg"), QStringLiteral("Corvane.cfg.lock")}));
        EXPECT_FALSE(cnMain.isOpen());
        delete started.splash;
        started = {};
    }
}
