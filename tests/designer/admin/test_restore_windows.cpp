// A backup of the Windows version: its information shown, its restore bringing its rows and pictures over,
// and damaged or foreign ones refused with their bytes unchanged.
#include "AdminFixture.h"
#include "JetFixtureRows.h"

#include "Globals.h"
#include "Helpers.h"
#include "ImportSchemas.h"
#include "Settings.h"
#include "admin/frmSys.h"
#include "frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace zqtest;

namespace {

const QString kBadBackup = QStringLiteral("备份文件格式不正确！");

class WindowsRestoreTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        temporary = std::make_unique<TemporaryFolderAt>(path("tmp"));
        QDir().mkpath(path("program"));
    }
    void TearDown() override {
        temporary.reset();
        AdminTest::TearDown();
    }
    std::unique_ptr<frmSys> dialog(const QString& file) {
        auto d = std::make_unique<frmSys>(main.get());
        d->programFolder = path("program");
        d->txtBakFile->setText(file);
        d->ShowBackupInfo();
        return d;
    }
    // Nothing of a conversion is left behind: no copy in the temporary folder, none beside the project.
    void expectNoConversionLeft() {
        EXPECT_TRUE(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        QStringList project = filesIn(dir_.path()).filter(QStringLiteral("Corvane"));
        project.removeAll(QStringLiteral("Corvane.cfg.lock"));
        EXPECT_EQ(project, QStringList{QStringLiteral("Corvane.cfg")});
    }
    std::unique_ptr<TemporaryFolderAt> temporary;
};

} // namespace

TEST_F(WindowsRestoreTest, AWindowsBackupShowsItsInformationAndRestoresItsRowsAndPictures) {
    const QString file = path("windows/教室备份.bak");
    ASSERT_TRUE(placeJetFixture(QStringLiteral("backup.bak"), file));
    const QByteArray before = readBytes(file);
    auto d = dialog(file); // a message box would fail the test
    EXPECT_EQ(d->txtLastBakupTime->text(), QStringLiteral("2009年03月07日 14:05:09"));
    EXPECT_EQ(d->txtMaker->text(), QStringLiteral("王老师"));
    ASSERT_TRUE(d->cmdRecover->isEnabled());
    expectNoConversionLeft();
    {
        // The one stored picture no row names is not written: the splash counts it and waits for 继续.
        QString prompt;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<frmSplash*>(w);
                    s && s->isVisible() && s->cmdExit->isVisible() && s->cmdExit->text() == QStringLiteral("继续")) {
                    prompt = s->lblPrompt->text();
                    s->cmdExit->click();
                }
        });
        poll.start(20);
        MsgBoxRecorder boxes({zq::ui::vbOK});
        d->cmdRecover_Click();
        poll.stop();
        EXPECT_EQ(boxes.prompts(), (QStringList{QStringLiteral("真的要恢复系统设置码?"), QStringLiteral("系统恢复成功！")}));
        EXPECT_EQ(prompt, QStringLiteral("共有 1 个文件没有成功恢复!"));
    }
    ASSERT_TRUE(cnMain.isOpen());
    EXPECT_EQ(readBytes(file), before);
    expectNoConversionLeft();

    // The backup's rows, where the preparation leaves them as they were.
    const jetgen::Fixture& f = jetgen::fixture(QStringLiteral("backup.bak"));
    QHash<QString, QByteArray> stored; // picture file name in upper case -> its bytes
    for (const jetgen::Table& t : f.database.tables) {
        if (t.name == QLatin1String("SysPicture"))
            for (const jetgen::Row& r : t.rows)
                stored.insert(r.values[1].toString().section(QLatin1Char('\\'), -1), r.values[2].toByteArray());
        if (t.name == QLatin1String("tbTemp")) {
            EXPECT_FALSE(cnMain.tableExists(t.name)) << "a table of someone's own stays out";
            continue;
        }
        // Rows the preparation changes: picture paths, the first-run flag, an empty UseController.
        if (QStringList{"Settings", "Panels", "Buttons", "SysPicture", "PSet"}.contains(t.name)) continue;
        EXPECT_EQ(convertedRows(cnMain, t, zq::projectImportSchema()), expectedRows(t, zq::projectImportSchema()))
            << t.name.toStdString();
    }
    EXPECT_EQ(zq::GetSysSetting(zq::setting::IsFirstRun), QStringLiteral("0")) << "due again for the unwritten one";
    EXPECT_EQ(zq::GetSysSetting(zq::setting::LastBackupMaker), QStringLiteral("王老师"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SysPicture"), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PSet WHERE UseController=1"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buttons"), 16);

    // Every picture the templates name now lies in this installation's folder, with the backup's bytes.
    int pictures = 0;
    for (const QString& sql : {QStringLiteral("SELECT Picture AS P FROM Panels"), QStringLiteral("SELECT Picture AS P FROM Buttons"),
                               QStringLiteral("SELECT OverPicture AS P FROM Buttons"),
                               QStringLiteral("SELECT DownPicture AS P FROM Buttons")}) {
        for (zq::db::Recordset rs = cnMain.query(sql); !rs.isEOF(); rs.MoveNext()) {
            const QString p = rs.text(QStringLiteral("P"));
            if (p.isEmpty()) continue;
            ++pictures;
            EXPECT_TRUE(p.startsWith(zq::StoredPath(gSourcePath) + QLatin1Char('\\'))) << p.toStdString();
            const QString name = p.section(QLatin1Char('\\'), -1).toUpper();
            ASSERT_TRUE(stored.contains(name)) << p.toStdString();
            EXPECT_EQ(readBytes(zq::NativePath(p)), stored.value(name)) << p.toStdString();
        }
    }
    EXPECT_GT(pictures, 10);
    EXPECT_FALSE(QFileInfo::exists(path("TEMPLATE/DEFAULT/DOT.GIF"))) << "a stored picture no row names";
}

TEST_F(WindowsRestoreTest, DamagedOrForeignWindowsFilesAreRefusedAndKeepTheirBytes) {
    struct Case {
        const char* fixture;
        bool refused;
    } cases[] = {{"damaged.mdb", true}, {"otherpassword.mdb", true}, {"ircodes.irc", true}, {"project.mdb", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString file = path(QStringLiteral("windows/") + QString::fromUtf8(c.fixture));
        ASSERT_TRUE(placeJetFixture(QString::fromUtf8(c.fixture), file));
        const QByteArray before = readBytes(file);
        MsgBoxRecorder boxes;
        auto d = dialog(file);
        EXPECT_EQ(d->txtLastBakupTime->text(), QStringLiteral("未知"));
        EXPECT_EQ(d->txtMaker->text(), QStringLiteral("未知"));
        // A project database is a backup without the two rows: it may be restored.
        EXPECT_EQ(boxes.prompts(), c.refused ? QStringList{kBadBackup} : QStringList{});
        EXPECT_EQ(d->cmdRecover->isEnabled(), !c.refused);
        EXPECT_EQ(readBytes(file), before);
        expectNoConversionLeft();
    }
}

// A Windows backup that was sound when chosen and damaged before the restore: the project as it was.
TEST_F(WindowsRestoreTest, ABackupDamagedAfterItWasChosenIsNotRestored) {
    cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (7, '现在的模板')");
    const QString file = path("windows/backup.bak");
    ASSERT_TRUE(placeJetFixture(QStringLiteral("backup.bak"), file));
    auto d = dialog(file);
    ASSERT_TRUE(d->cmdRecover->isEnabled());
    ASSERT_TRUE(placeJetFixture(QStringLiteral("damaged.mdb"), file));
    const QByteArray project = readBytes(path("Corvane.cfg"));
    MsgBoxRecorder boxes({zq::ui::vbOK});
    d->cmdRecover_Click();
    EXPECT_EQ(boxes.prompts(), (QStringList{QStringLiteral("真的要恢复系统设置码?"), kBadBackup}));
    ASSERT_TRUE(cnMain.isOpen());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Template WHERE TemplateID=7"), 1);
    EXPECT_EQ(readBytes(path("Corvane.cfg")), project);
    expectNoConversionLeft();
}
