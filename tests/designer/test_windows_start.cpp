// ZQMaker started on a project database of the Windows version: converted in place, its original kept,
// upgraded and its template loaded; a file with another password or a damaged one refused untouched; two
// programs starting on it together.
#include "JetFixtureRows.h"

#include "Globals.h"
#include "ImportSchemas.h"
#include "PrepareDatabase.h"
#include "ProjectOpen.h"
#include "Schema.h"
#include "Settings.h"
#include "canvas/frmTool.h"
#include "canvas/frmWork.h"
#include "db/JetFile.h"
#include "frmMain.h"
#include "mdlMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>

using zq::designer::OpenOutcome;
using zq::designer::openProjectDatabase;

namespace {

struct PromptRecorder : zq::PrepareProgress {
    QStringList prompts;
    void setPrompt(const QString& text) override { prompts << text; }
    void setProgressVisible(bool) override {}
    void setProgress(int, int) override {}
    void showContinue() override {}
    void processEvents() override {}
};

const QString kConverting = QStringLiteral("正在转换 Windows 版的项目数据库...");

class WindowsStart : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        folder = path("project");
        program = path("program");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(program));
        file = zq::projectDatabasePath(folder);
        // The program's folder holds a starting database, as an installation does.
        zq::createStartingDatabase(zq::projectDatabasePath(program), zqtest::databasePassword());
    }
    void TearDown() override {
        zq::designer::setMainWindow(nullptr);
        main.reset();
        zq::closeProject(cnMain);
        TempFolderTest::TearDown();
    }
    // Main's open: the stored SourcePath is the project folder, the retry goes to the program's folder.
    OpenOutcome start() {
        tried.clear();
        return openProjectDatabase(
            [&](const QString& p) {
                tried << p;
                zq::openProjectAtStart(cnMain, p, zqtest::databasePassword(), &progress);
            },
            folder, program);
    }
    // Main's steps after the open: the upgrade, the main window, design mode and the template list.
    void showTemplates() {
        gSourcePath = folder;
        ASSERT_EQ(zq::PrepareDatabase(cnMain, gSourcePath, &progress, 2).status, zq::PrepareStatus::Ready);
        main = std::make_unique<frmMain>();
        zq::designer::setMainWindow(main.get());
        main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main->show();
        zq::designer::createDesignWindows(main.get());
        zq::designer::EnterDesignMode();
        // The Windows installation's picture paths (C:\...) lead nowhere here: the canvas says so once.
        zqtest::MsgBoxRecorder boxes;
        zq::designer::LoadTemplateList();
        QApplication::processEvents();
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("加载模板出现错误，请检查界面元素是否设置正确！")});
    }
    QString folder, program, file;
    QStringList tried;
    PromptRecorder progress;
    std::unique_ptr<frmMain> main;
};

TEST_F(WindowsStart, AWindowsProjectIsConvertedInPlaceUpgradedAndItsTemplateLoads) {
    struct Case {
        const char* fixture;
        QString defaultTemplate;
    } cases[] = {{"start.mdb", QStringLiteral("标准教室")}, {"project.mdb", QStringLiteral("标准教室")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString name = QString::fromUtf8(c.fixture);
        ASSERT_TRUE(zqtest::placeJetFixture(name, file));
        progress.prompts.clear();
        const OpenOutcome out = start();
        ASSERT_EQ(out.kind, OpenOutcome::Opened) << out.error.toStdString();
        EXPECT_EQ(out.sourcePath, folder);
        EXPECT_EQ(tried, QStringList{file}) << "the Windows file itself was opened";
        EXPECT_EQ(zqtest::readBytes(file + ".jet"), zqtest::readBytes(zqtest::jetFixturePath(name)))
            << "the original is kept beside";
        EXPECT_EQ(zq::db::jetVersionOfFile(file), zq::db::JetVersion::None);
        EXPECT_EQ(zqtest::filesIn(folder), (QStringList{"Corvane.cfg", "Corvane.cfg.jet", "Corvane.cfg.lock"}));
        EXPECT_EQ(progress.prompts,
                  (QStringList{kConverting, QStringLiteral("Windows 版的项目数据库已转换，原文件保存为 Corvane.cfg.jet")}));
        // Every row the Windows file held, before the upgrade touches any.
        const jetgen::Fixture& f = jetgen::fixture(name);
        for (const jetgen::Table& t : f.database.tables) {
            if (!cnMain.tableExists(t.name)) continue;
            EXPECT_EQ(zqtest::convertedRows(cnMain, t, zq::projectImportSchema()),
                      zqtest::expectedRows(t, zq::projectImportSchema()))
                << t.name.toStdString();
        }
        showTemplates();
        EXPECT_EQ(zq::GetSysSetting(zq::setting::DatabaseVersion), zq::kDatabaseVersion);
        for (const QString& table : zq::projectTables()) EXPECT_TRUE(cnMain.tableExists(table)) << table.toStdString();
        EXPECT_EQ(cnMain.query("SELECT COUNT(*) AS n FROM tbUser WHERE UserCode='admin'").integer("n"), 1);
        EXPECT_EQ(gCurrentTemplateID, 1);
        EXPECT_EQ(main->cboTemplates->currentText(), c.defaultTemplate);
        EXPECT_EQ(main->cboTemplates->count(), 2);
        ASSERT_TRUE(main->canvas() && main->canvas()->showsTemplate());
        auto* tool = qobject_cast<frmTool*>(main->designWindows().tool);
        ASSERT_TRUE(tool);
        QTreeWidget* tree = tool->trv;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), c.defaultTemplate);
        EXPECT_GE(tree->topLevelItem(0)->childCount(), 3) << "its objects are on the canvas";
        zq::designer::setMainWindow(nullptr);
        main.reset();
        zq::closeProject(cnMain);

        // The next start opens the converted file as any of ours.
        progress.prompts.clear();
        ASSERT_EQ(start().kind, OpenOutcome::Opened);
        EXPECT_TRUE(progress.prompts.isEmpty());
        EXPECT_EQ(zqtest::filesIn(folder), (QStringList{"Corvane.cfg", "Corvane.cfg.jet", "Corvane.cfg.lock"}));
        zq::closeProject(cnMain);
        for (const QString& n : zqtest::filesIn(folder)) QFile::remove(QDir(folder).filePath(n));
    }
}

// A refused Windows project is left as it was, and the program's starting database never takes its place.
TEST_F(WindowsStart, AnotherPasswordOrADamagedFileIsRefusedAndKeepsItsBytes) {
    struct Case {
        const char* fixture;
        OpenOutcome::Kind kind;
        QString says;
    } cases[] = {
        {"otherpassword.mdb", OpenOutcome::NotFound, {}},
        {"damaged.mdb", OpenOutcome::Failed, QStringLiteral("项目数据库文件已损坏: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ASSERT_TRUE(zqtest::placeJetFixture(QString::fromUtf8(c.fixture), file));
        const QByteArray before = zqtest::readBytes(file);
        progress.prompts.clear();
        const OpenOutcome out = start();
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(tried, QStringList{file}) << "no retry in the program's folder";
        if (!c.says.isEmpty()) {
            EXPECT_TRUE(out.error.startsWith(c.says + file)) << out.error.toStdString();
        }
        EXPECT_FALSE(cnMain.isOpen());
        EXPECT_FALSE(zq::projectInUseLock().isHeld());
        EXPECT_EQ(zqtest::readBytes(file), before);
        EXPECT_EQ(zqtest::filesIn(folder), (QStringList{"Corvane.cfg", "Corvane.cfg.lock"}))
            << "no kept original, no half-made file";
        EXPECT_EQ(progress.prompts.value(0), kConverting);
    }
}

TEST_F(WindowsStart, AKeptOriginalOfAnEarlierConversionStays) {
    ASSERT_TRUE(zqtest::writeFileBytes(file + ".jet", "the first project"));
    ASSERT_TRUE(zqtest::placeJetFixture("start.mdb", file));
    ASSERT_EQ(start().kind, OpenOutcome::Opened);
    EXPECT_EQ(zqtest::readBytes(file + ".jet"), QByteArray("the first project"));
    EXPECT_EQ(zqtest::readBytes(file + ".2.jet"), zqtest::readBytes(zqtest::jetFixturePath("start.mdb")));
    EXPECT_TRUE(progress.prompts.last().endsWith(QStringLiteral("Corvane.cfg.2.jet")));
}

// A Windows file put in place while another program still has the project open is not converted under its
// feet: the start waits for it, then says so, and the file stays as it was.
TEST_F(WindowsStart, NoConversionWhileAnotherProgramHasTheProjectOpen) {
    zq::createStartingDatabase(file, zqtest::databasePassword());
    zqtest::ChildProgram running("hold", file);
    ASSERT_EQ(running.readLine(), "ready");
    ASSERT_TRUE(zqtest::placeJetFixture("project.mdb", file));
    const QByteArray before = zqtest::readBytes(file);
    try {
        zq::openProjectAtStart(cnMain, file, zqtest::databasePassword(), &progress);
        ADD_FAILURE() << "converted while another program had the project open";
    } catch (const zq::db::DbError& e) {
        EXPECT_EQ(e.kind(), zq::db::DbErrorKind::Busy);
        EXPECT_EQ(e.text(), QStringLiteral("另一个程序正在使用项目数据库，不能转换，请关闭所有的ZQ程序后重试: ") + file);
    }
    EXPECT_FALSE(cnMain.isOpen());
    EXPECT_FALSE(zq::projectInUseLock().isHeld());
    EXPECT_EQ(zqtest::readBytes(file), before);
    EXPECT_EQ(zqtest::filesIn(folder), (QStringList{"Corvane.cfg", "Corvane.cfg.lock"}));
    EXPECT_TRUE(running.finish());
    // Once it has ended, the next start converts.
    EXPECT_EQ(start().kind, OpenOutcome::Opened);
    EXPECT_EQ(zqtest::readBytes(file + ".jet"), before);
}

// The converted file is used as the Windows file was: shared by a group, or read-only.
TEST_F(WindowsStart, TheConvertedFileKeepsThePermissionsOfTheOriginal) {
    for (QFile::Permissions p : {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup,
                                 QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther}) {
        for (const QString& n : zqtest::filesIn(folder)) QFile::remove(QDir(folder).filePath(n));
        ASSERT_TRUE(zqtest::placeJetFixture("project.mdb", file));
        ASSERT_TRUE(QFile::setPermissions(file, p));
        ASSERT_EQ(start().kind, OpenOutcome::Opened);
        constexpr int kOwnerGroupOther = 0x7077; // without Qt's bits for the current user
        EXPECT_EQ(QFile::permissions(file) & kOwnerGroupOther, p & kOwnerGroupOther);
        EXPECT_EQ(zq::db::jetVersionOfFile(file), zq::db::JetVersion::None);
        zq::closeProject(cnMain);
    }
}

// A program killed in the middle of a conversion left its half-made file; the next conversion clears it.
TEST_F(WindowsStart, WhatAStoppedConversionLeftIsClearedByTheNext) {
    ASSERT_TRUE(zqtest::placeJetFixture("start.mdb", file));
    const QString left = QDir(folder).filePath(".Corvane.cfg.converting-0badf00d");
    ASSERT_TRUE(zqtest::writeFileBytes(left, "half"));
    ASSERT_TRUE(zqtest::writeFileBytes(left + "-journal", "half"));
    ASSERT_EQ(start().kind, OpenOutcome::Opened);
    EXPECT_EQ(zqtest::filesIn(folder), (QStringList{"Corvane.cfg", "Corvane.cfg.jet", "Corvane.cfg.lock"}));
}

// While one program converts, another one starting waits and then opens the finished file; two starting
// together convert it once.
TEST_F(WindowsStart, ProgramsStartingDuringAConversionOpenOnlyTheFinishedFile) {
    ASSERT_TRUE(zqtest::placeJetFixture("project.mdb", file));
    {
        zq::db::InUseLock converting;
        ASSERT_TRUE(converting.tryLockExclusive(file));
        zqtest::ChildProgram child("hold", file);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500) QThread::msleep(20); // the child reaches its wait meanwhile
        zq::db::convertJetFileInPlace(file, zq::keptJetPath(file), zqtest::databasePassword(),
                                      zq::projectImportSchema());
        converting.unlock();
        ASSERT_EQ(child.readLine(), "ready");
        EXPECT_EQ(child.send("UPDATE Settings SET SetValue='0' WHERE Setting='视频显示模式'"), "done");
        EXPECT_TRUE(child.finish());
    }
    EXPECT_EQ(zqtest::filesIn(folder), (QStringList{"Corvane.cfg", "Corvane.cfg.jet", "Corvane.cfg.lock"}));

    for (const QString& n : zqtest::filesIn(folder)) QFile::remove(QDir(folder).filePath(n));
    ASSERT_TRUE(zqtest::placeJetFixture("project.mdb", file));
    {
        zqtest::ChildProgram first("hold", file), second("hold", file);
        EXPECT_EQ(first.readLine(), "ready");
        EXPECT_EQ(second.readLine(), "ready");
        EXPECT_EQ(first.send("INSERT INTO Settings (Setting, SetValue) VALUES ('first', '1')"), "done");
        EXPECT_EQ(second.send("INSERT INTO Settings (Setting, SetValue) VALUES ('second', '2')"), "done");
        EXPECT_TRUE(first.finish());
        EXPECT_TRUE(second.finish());
    }
    EXPECT_EQ(zqtest::filesIn(folder), (QStringList{"Corvane.cfg", "Corvane.cfg.jet", "Corvane.cfg.lock"}))
        << "converted once";
    zq::db::Connection cn;
    cn.open(file, zqtest::databasePassword());
    EXPECT_EQ(cn.query("SELECT COUNT(*) AS n FROM Settings WHERE Setting IN ('first', 'second')").integer("n"), 2)
        << "both programs worked on the one converted file";
}

} // namespace
