// Backup and restore: the backup file's content, a restore that brings rows and pictures back, damaged files.
#include "AdminFixture.h"

#include "Globals.h"
#include "ProjectOpen.h"
#include "Settings.h"
#include "frmSplash.h"
#include "admin/frmSys.h"
#include "GraphicButton.h"
#include "canvas/frmWork.h"
#include "mdlMain.h"
#include "os/PasswordHash.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace zqtest;

// The rows go straight into the tables by SQL, so a test decides exactly which picture paths a
// backup meets. dialog() then gives the maintenance dialog on a chosen backup file, and the tests
// call its handlers directly.
class BackupTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        QDir().mkpath(path("Template/Default"));
        QDir().mkpath(path("program"));
        // panel() and button() put their rows under TemplateID 1, which is this template.
        cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (1, '备份')");
    }
    // Writes BMP whatever the name says and returns the full path, the form in which the template
    // rows keep it.
    QString picture(const char* name, QColor colour) {
        QImage img(QSize(8, 6), QImage::Format_RGB32);
        img.fill(colour);
        const QString p = path(QStringLiteral("Template/Default/") + QString::fromUtf8(name));
        EXPECT_TRUE(img.save(p, "BMP"));
        return p;
    }
    void panel(int id, const QString& picture) {
        cnMain.execute("INSERT INTO Panels (TemplateID, PanelID, Picture, PanelLeft, PanelTop, PanelWidth, "
                       "PanelHeight, Caption, Font, FontSize, ForeColor) VALUES (1, ?, ?, 0, 0, 100, 100, '', '宋体', 9, 0)",
                       {id, picture});
    }
    // The paths go in the order normal, over, down. An empty one means no picture for that state,
    // and the backup does not count it as missing.
    void button(int id, const QString& pic, const QString& over, const QString& down) {
        cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                       "ButtonHeight, Caption, Tip, Picture, OverPicture, DownPicture, FontSize, Font, ForeColor, "
                       "OverColor, DownColor, MaskColor, UseMaskColor, ActionType) "
                       "VALUES (1, 0, ?, 0, 0, 10, 10, '按钮', '', ?, ?, ?, 9, '宋体', 0, 0, 0, 0, 0, 0)",
                       {id, pic, over, down});
    }
    // programFolder is set before Form_Load(), so the dialog looks for the design programs in the
    // test's folder. The path comes last. Tests that choose a sound backup rely on its information
    // having been read by the time this returns. The dialog is not shown, and the caller owns it.
    std::unique_ptr<frmSys> dialog(const QString& file) {
        auto d = std::make_unique<frmSys>(main.get());
        d->programFolder = path("program");
        d->Form_Load();
        d->txtBakFile->setText(file);
        return d;
    }
    // A file that cannot be opened gives the same empty array as an empty file, so a comparison
    // tells something only when the expected bytes are not empty.
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(BackupTest, BackupThenRestoreGivesSameRowsAndPictures) {
    const QString a = picture("a.bmp", Qt::red), b = picture("b.bmp", Qt::blue);
    QFile empty(path("Template/Default/empty.bmp"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile bad(path("Template/Default/bad.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    panel(0, a);
    panel(1, path("Template/Default/gone.bmp"));
    button(1, a, b, path("Template/Default/gone.bmp")); // a again, and the missing file counted again
    button(2, a, path("Template/Default/bad.bmp"), QString());
    const QByteArray bytesA = bytesOf(a), bytesB = bytesOf(b);
    const QByteArray adminBefore =
        value("SELECT UserPassword FROM tbUser WHERE UserCode='Admin' ORDER BY UserID").toByteArray();
    // With an empty value here, the later check that the password is unchanged would also pass if
    // there were no Admin row at all.
    ASSERT_FALSE(adminBefore.isEmpty());
    // No template row names this picture. The project has to keep the row, while the backup holds
    // just the pictures it collects itself.
    cnMain.execute("INSERT INTO SysPicture (FileName, Picture) VALUES ('OLD', X'00')");
    // The test makes neither folder of this path, so the backup has to create both.
    const QString file = path("backups/deep/one.bak");
    {
        auto d = dialog(file);
        d->chkPictures->setChecked(true);
        d->txtMaker->setText(QStringLiteral("张三"));
        ASSERT_TRUE(d->cmdBakup->isEnabled());
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        // Missing pictures are counted by use and stored ones by file: gone.bmp is named by panel
        // 1 and by button 1, which makes 2; bad.bmp makes 1. a.bmp is named three times and still
        // gives a single row in the backup.
        EXPECT_EQ(boxes.prompts().front(), QStringLiteral("系统设置备份成功。\r\n有 2 张系统图片不存在；\r\n有 1 张系统图片格式不正确。"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("系统维护"));
        EXPECT_FALSE(d->prg->isVisible());
        EXPECT_TRUE(cnMain.isOpen());
    }
    // A backup writes nothing into the project database.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SysPicture WHERE FileName='OLD'"), 1);
    EXPECT_EQ(value("SELECT UserPassword FROM tbUser WHERE UserCode='Admin' ORDER BY UserID").toByteArray(), adminBefore);
    // The maker's name goes into the backup alone; the project's own setting stays empty.
    EXPECT_EQ(zq::GetSysSetting(zq::setting::LastBackupMaker), QString());
    EXPECT_EQ(zq::GetRegSetting(zq::Reg::BakupFile), file);
    {
        zq::db::Connection bak;
        bak.open(file, databasePassword());
        zq::db::Recordset pics = bak.query("SELECT FileName, Picture FROM SysPicture ORDER BY FileName");
        ASSERT_EQ(pics.RecordCount(), 2);
        // Names are stored in upper case, hence toUpper() here.
        EXPECT_EQ(pics.text("FileName"), a.toUpper());
        EXPECT_EQ(pics.bytes("Picture"), bytesA);
        pics.MoveNext();
        EXPECT_EQ(pics.text("FileName"), b.toUpper());
        EXPECT_EQ(pics.bytes("Picture"), bytesB);
        // The backup carries 0, which leaves the preparation due after a restore. Once that has
        // run in full the project reads 1, as checked at the end of this test.
        EXPECT_EQ(zq::GetSysSetting(bak, zq::setting::IsFirstRun), QStringLiteral("0"));
        EXPECT_EQ(zq::GetSysSetting(bak, zq::setting::SourcePath), gSourcePath);
        EXPECT_EQ(zq::GetSysSetting(bak, zq::setting::LastBackupMaker), QStringLiteral("张三"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}年\\d{2}月\\d{2}日 \\d{2}:\\d{2}:\\d{2}$"))
                        .match(zq::GetSysSetting(bak, zq::setting::LastBackupTime))
                        .hasMatch());
        // In the backup the first Admin user gets the installation's backup password instead of
        // the project's. It is stored as a hash: verifyPassword() accepts it, and the plain text
        // does not occur in the bytes.
        const QByteArray admin = bak.query("SELECT UserPassword FROM tbUser WHERE UserCode='Admin' ORDER BY UserID").bytes("UserPassword");
        EXPECT_TRUE(zq::os::verifyPassword(admin, installation().backupAdminPassword()));
        EXPECT_FALSE(admin.contains(installation().backupAdminPassword().toLatin1()));
    }

    // The project changes; the restore brings the backup's rows and its pictures back.
    cnMain.execute("DELETE FROM Panels");
    cnMain.execute("UPDATE Buttons SET Caption='改'");
    // With the file gone, its return below can come only from the bytes kept in the backup.
    ASSERT_TRUE(QFile::remove(a));
    {
        auto d = dialog(file);
        EXPECT_EQ(d->txtMaker->text(), QStringLiteral("张三"));
        ASSERT_TRUE(d->cmdRecover->isEnabled());
        // One answer is enough: the first box asks, the second merely reports success.
        MsgBoxRecorder boxes({zq::ui::vbOK});
        d->cmdRecover_Click();
        EXPECT_EQ(boxes.prompts(), (QStringList{QStringLiteral("真的要恢复系统设置码?"), QStringLiteral("系统恢复成功！")}));
        EXPECT_TRUE(main->isEnabled());
    }
    ASSERT_TRUE(cnMain.isOpen());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buttons WHERE Caption='按钮'"), 2);
    // The backup knows this file by its upper-case name, yet the bytes have to land under the
    // original spelling, which matters where file names are case-sensitive.
    EXPECT_EQ(bytesOf(a), bytesA);
    EXPECT_EQ(zq::GetSysSetting(zq::setting::IsFirstRun), QStringLiteral("1"));
}

TEST_F(BackupTest, DamagedBackupIsRefusedAndLosesNothing) {
    const QString good = path("good.bak");
    {
        auto d = dialog(good);
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        // Has to be a sound backup, because the "cut short" case below is made from its first
        // bytes.
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。")});
    }
    struct Case {
        const char* name;
        QByteArray content;
    };
    // Three kinds of damage: 2600 bytes of plain text, nothing at all, and a file that begins like
    // a true backup but ends after 1500 bytes.
    const Case cases[] = {{"garbage", QByteArray("this is no database at all").repeated(100)},
                          {"empty", QByteArray()},
                          {"cut short", bytesOf(good).left(1500)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("%1.bak").arg(QString::fromUtf8(c.name)));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        // Recording starts before dialog(), since choosing a damaged file may already raise the
        // message. For the same reason only the last prompt is checked.
        MsgBoxRecorder boxes;
        auto d = dialog(file);
        d->ShowBackupInfo();
        EXPECT_EQ(boxes.prompts().last(), QStringLiteral("备份文件格式不正确！"));
        EXPECT_FALSE(d->cmdRecover->isEnabled());
        EXPECT_EQ(d->txtLastBakupTime->text(), QStringLiteral("未知"));
    }

    // A file that was sound when chosen and damaged before the restore: refused, the project as it was.
    cnMain.execute("INSERT INTO Panels (TemplateID, PanelID, Picture, PanelLeft, PanelTop, PanelWidth, PanelHeight, "
                   "Caption, Font, FontSize, ForeColor) VALUES (1, 0, '', 0, 0, 1, 1, '', '宋体', 9, 0)");
    auto d = dialog(good);
    ASSERT_TRUE(d->cmdRecover->isEnabled());
    QFile f(good);
    // cmdRecover was enabled by the sound file and stays enabled, so the restore itself has to
    // check the file again when it is pressed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("damaged");
    f.close();
    // Read after the panel was inserted, so that row is part of the state that has to survive.
    const QByteArray projectBefore = bytesOf(path("Corvane.cfg"));
    MsgBoxRecorder boxes({zq::ui::vbOK});
    d->cmdRecover_Click();
    EXPECT_EQ(boxes.prompts().last(), QStringLiteral("备份文件格式不正确！")) << "the file is named, not the programs";
    ASSERT_TRUE(cnMain.isOpen());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 1);
    EXPECT_EQ(bytesOf(path("Corvane.cfg")), projectBefore);
    // The working copy beside the project database must be gone after a refusal too.
    EXPECT_FALSE(QFile::exists(path("Corvane.cfg.restore")));
}

// Qt dialogs normally hand Enter in a line edit to the default button. Here that could start a
// backup, which the absence of keys.bak rules out. Enter on the focused cmdExit must still close
// the dialog, so the key may not simply be swallowed.
TEST_F(BackupTest, EnterPressesOnlyTheFocusedButton) {
    auto d = dialog(path("keys.bak"));
    d->show();
    d->txtBakFile->setFocus();
    QTest::keyClick(d->txtBakFile, Qt::Key_Return); // no default button: Enter in the box does nothing
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(QFile::exists(path("keys.bak")));
    d->cmdExit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d->cmdExit, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(BackupTest, OverwriteQuestionAndMissingFileInfo) {
    const QString file = path("exists.bak");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old content");
    f.close();
    auto d = dialog(file);
    {
        // The No is meant for the overwrite question. The complaint about the file's format comes
        // before it, which is why last() is checked.
        MsgBoxRecorder boxes({zq::ui::vbNo});
        d->ShowBackupInfo(); // not a backup
        d->cmdBakup_Click();
        EXPECT_EQ(boxes.prompts().last(), QStringLiteral("备份文件已经存在。\r\n\r\n是否覆盖？"));
    }
    EXPECT_EQ(bytesOf(file), QByteArray("old content"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("系统维护"));
    // The path is remembered by a backup that was made, not by one the user declined.
    EXPECT_EQ(zq::GetRegSetting(zq::Reg::BakupFile, QString()), QString());

    // A marker text: for a missing file ShowBackupInfo() shows no message and leaves this field
    // alone, whereas a damaged file sets it to 未知.
    d->txtLastBakupTime->setText(QStringLiteral("旧"));
    d->txtBakFile->setText(path("missing.bak"));
    MsgBoxRecorder boxes;
    d->ShowBackupInfo();
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_FALSE(d->cmdRecover->isEnabled());
    EXPECT_EQ(d->txtLastBakupTime->text(), QStringLiteral("旧"));
    // A path of blanks counts as no path, so there is nothing to back up to.
    d->txtBakFile->setText(QStringLiteral("   "));
    EXPECT_FALSE(d->cmdBakup->isEnabled());
}

TEST_F(BackupTest, DeleteDesignProgramsAfterBackup) {
    // The names with and without .exe both count as design programs. They have to exist before
    // dialog(), as the check box is expected to be enabled right after it.
    for (const char* name : {"ZQMaker", "zqpanel.exe"}) {
        QFile f(path(QStringLiteral("program/") + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto d = dialog(path("del.bak"));
    ASSERT_TRUE(d->chkDeleteDesign->isEnabled());
    {
        // Answering No takes back the tick that the click had just set.
        MsgBoxRecorder boxes({zq::ui::vbNo});
        d->chkDeleteDesign->click();
        EXPECT_FALSE(d->chkDeleteDesign->isChecked());
    }
    {
        MsgBoxRecorder boxes({zq::ui::vbYes});
        d->chkDeleteDesign->click();
        EXPECT_TRUE(d->chkDeleteDesign->isChecked());
        // Agreeing brings a second box after the question.
        EXPECT_EQ(boxes.calls().size(), 2u);
    }
    MsgBoxRecorder boxes;
    d->cmdBakup_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。\r\n\r\n选择删除设计程序:")});
    EXPECT_FALSE(QFile::exists(path("program/ZQMaker")));
    EXPECT_FALSE(QFile::exists(path("program/zqpanel.exe")));
    // With the programs deleted there is nothing left to choose, so the box is cleared and
    // disabled.
    EXPECT_FALSE(d->chkDeleteDesign->isChecked());
    EXPECT_FALSE(d->chkDeleteDesign->isEnabled());
}

namespace {
// The same text is expected for a project in use and for a restore whose preparation fails.
const QString kRestoreRefused = QStringLiteral("系统恢复失败！\r\n\r\n请关闭所有的ZQ程序后重试！");

// Lists the database with whatever lies beside it under the same beginning: lock file, journal,
// log or leftover copy. Hidden files are included, and sorting by name lets the tests compare
// whole lists.
QStringList projectFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("Corvane.cfg*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A 5 x 4 bitmap made in memory. picture() writes 8 x 6, so a file overwritten with these bytes
// cannot equal one made there.
QByteArray pictureBytes(QColor colour) {
    QImage img(QSize(5, 4), QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

QString hostName(zq::db::Connection& cn, int id) {
    zq::db::Recordset rs = cn.query("SELECT HostName FROM Host WHERE HostID=?", {id});
    return rs.isEOF() ? QStringLiteral("<none>") : rs.text("HostName");
}
} // namespace

// Another connection of this program and another program commit rows just before the backup: it holds them.
TEST_F(BackupTest, ABackupHoldsWhatOtherConnectionsAndProgramsJustCommitted) {
    const QString db = cnMain.path();
    zq::db::Connection other;
    other.open(db, databasePassword());
    other.execute("INSERT INTO Host (HostID, HostName, ControlType, CommPort) VALUES (7, '另一连接', 2, 1)");
    ChildProgram child("hold", db);
    ASSERT_EQ(child.readLine(), "ready");
    // send() returns the child's reply, so the row is in the database before the backup starts;
    // without waiting for it the result would depend on timing.
    ASSERT_EQ(child.send("INSERT INTO Host (HostID, HostName, ControlType, CommPort) VALUES (8, '另一程序', 2, 1)"),
              "done");
    const QString file = path("inuse.bak");
    auto d = dialog(file);
    {
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。")});
    }
    zq::db::Connection bak;
    bak.openReadOnly(file, databasePassword());
    EXPECT_EQ(hostName(bak, 7), QStringLiteral("另一连接"));
    EXPECT_EQ(hostName(bak, 8), QStringLiteral("另一程序"));
    // In the "delete" journal mode the backup needs no write-ahead log beside it: the one file
    // holds everything and can be moved alone.
    EXPECT_EQ(bak.query("PRAGMA journal_mode").rows().front().front().toString(), "delete");
    EXPECT_TRUE(child.finish());
}

TEST_F(BackupTest, ARestoreWhileAnotherProgramHasTheProjectOpenIsRefusedAndChangesNothing) {
    const QString good = path("good.bak");
    auto d = dialog(good);
    {
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。")});
    }
    d->ShowBackupInfo();
    ASSERT_TRUE(d->cmdRecover->isEnabled());
    const QString db = cnMain.path();
    // This program marks the project in use, as ZQMaker's start does.
    ASSERT_TRUE(zq::projectInUseLock().lockShared(db, 0));
    ChildProgram child("hold", db);
    ASSERT_EQ(child.readLine(), "ready");
    ASSERT_EQ(child.send("INSERT INTO Host (HostID, HostName, ControlType, CommPort) VALUES (9, '控制台的', 2, 1)"),
              "done");
    // Taken after the child's insert, so host 9 belongs to the content that the refused restore
    // must leave in place.
    const QByteArray before = fileBytes(db);
    {
        MsgBoxRecorder boxes({zq::ui::vbOK});
        d->cmdRecover_Click();
        EXPECT_EQ(boxes.prompts(), (QStringList{QStringLiteral("真的要恢复系统设置码?"), kRestoreRefused}));
    }
    EXPECT_EQ(fileBytes(db), before) << "the project file is untouched";
    ASSERT_TRUE(cnMain.isOpen());
    EXPECT_EQ(hostName(cnMain, 9), QStringLiteral("控制台的"));
    EXPECT_EQ(projectFiles(dir_.path()), QStringList({"Corvane.cfg", "Corvane.cfg.lock"})) << "no copy left behind";
    EXPECT_EQ(child.send("UPDATE Host SET HostName='还在用' WHERE HostID=9"), "done") << "the other program goes on";
    EXPECT_TRUE(child.finish());

    // With the other program closed the same restore goes through.
    MsgBoxRecorder boxes({zq::ui::vbOK});
    d->cmdRecover_Click();
    EXPECT_EQ(boxes.prompts().last(), QStringLiteral("系统恢复成功！"));
    // Host 9 was added after the backup was made, so its absence shows that the rows really were
    // replaced.
    EXPECT_EQ(hostName(cnMain, 9), QStringLiteral("<none>"));
    EXPECT_EQ(projectFiles(dir_.path()), QStringList({"Corvane.cfg", "Corvane.cfg.lock"}));
    EXPECT_TRUE(zq::projectInUseLock().isHeld() && !zq::projectInUseLock().isExclusive())
        << "the program's own mark is shared again";
    // A second lock object plays the part of another program's start: it can share the lock only
    // if the restore has given up its exclusive hold.
    zq::db::InUseLock other;
    EXPECT_TRUE(other.lockShared(db, 0)) << "another program may start";
    zq::projectInUseLock().unlock();
}

TEST_F(BackupTest, AfterEveryProgramClosesOnlyTheDatabaseFileIsLeft) {
    const QString db = cnMain.path();
    ChildProgram child("hold", db);
    // Three writers take part: the child program, a second connection and cnMain. The files are
    // listed after all three have closed, because SQLite may keep its side files while a
    // connection is open.
    ASSERT_EQ(child.readLine(), "ready");
    ASSERT_EQ(child.send("UPDATE Settings SET SetValue='9' WHERE Setting='DefaultTemplate'"), "done");
    zq::db::Connection other;
    other.open(db, databasePassword());
    other.execute("INSERT INTO Template (TemplateID, Template) VALUES (2, '第二')");
    cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (3, '第三')");
    {
        auto d = dialog(path("closing.bak"));
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
    }
    EXPECT_TRUE(child.finish());
    other.close();
    cnMain.close();
    // The lock file holds nothing and may stay; no journal and no log.
    EXPECT_EQ(projectFiles(dir_.path()), QStringList({"Corvane.cfg", "Corvane.cfg.lock"}));
    EXPECT_EQ(fileBytes(db + ".lock"), QByteArray());
    zq::db::Connection look;
    look.openReadOnly(db, databasePassword());
    EXPECT_EQ(look.query("PRAGMA journal_mode").rows().front().front().toString(), "delete");
    // Template 1 comes from SetUp(), 2 from the second connection and 3 from cnMain; none was lost
    // with the side files.
    EXPECT_EQ(look.query("SELECT count(*) AS N FROM Template").integer("N"), 3);
    // Opened again so that the tear-down meets the connection as SetUp() left it.
    cnMain.open(db, databasePassword());
}

// A program in the middle of a long write keeps the backup from reading: the old backup stays as it was.
TEST_F(BackupTest, ABackupThatCannotReadTheProjectKeepsTheOldBackup) {
    const QString file = path("kept.bak");
    auto d = dialog(file);
    {
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。")});
    }
    const QByteArray before = fileBytes(file);
    zq::db::Connection writer;
    writer.open(cnMain.path(), databasePassword());
    // With SQLite's rollback journal an exclusive transaction keeps other connections from reading
    // as well, so the backup cannot get at the project until the COMMIT below.
    writer.execute("BEGIN EXCLUSIVE");
    {
        MsgBoxRecorder boxes({zq::ui::vbYes});
        // The user agrees to overwrite, so the answer does not protect the old file. It survives
        // only if the backup leaves it alone until the project has been read.
        d->cmdBakup_Click();
        EXPECT_EQ(boxes.prompts(),
                  (QStringList{QStringLiteral("备份文件已经存在。\r\n\r\n是否覆盖？"),
                               QStringLiteral("有其它的 ZQ 系统程序在运行，不能进行备份！\r\n\r\n请先关闭其它 ZQ 系统程序后重试！")}));
    }
    writer.execute("COMMIT");
    EXPECT_EQ(fileBytes(file), before);
    // The backup's work files start with "~" and would lie in this folder.
    EXPECT_EQ(QDir(dir_.path()).entryList({"~*"}, QDir::Files | QDir::Hidden), QStringList()) << "no work file left";
    EXPECT_EQ(d->windowTitle(), QStringLiteral("系统维护"));
    EXPECT_FALSE(d->prg->isVisible());
    // The wait cursor has to be taken back on the failure path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// An existing backup is chosen to be restored: the file dialog asks nothing, only the backup asks.
TEST_F(BackupTest, TheFileDialogAsksNothingAboutAnExistingFile) {
    const QString file = path("chosen.bak");
    {
        auto d = dialog(file);
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
    }
    auto d = dialog(QString());
    bool asked = false, accepted = false;
    QTimer poll;
    // cmdBakFile_Click() does not return while its file dialog is open. The timer goes on firing
    // inside that nested event loop, so the dialog has to be served from here.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            box->done(QMessageBox::No);
        } else if (auto* fd = qobject_cast<QFileDialog*>(modal)) {
            // Still open a round after accept(): closed by reject(), or the click would never
            // return and the test would hang.
            if (accepted) return fd->reject();
            accepted = true;
            // Typed into the name box, as the user does.
            if (auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(file);
            // Queued, so a question it might ask is met by the next round of this timer.
            QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
        }
    });
    poll.start(20);
    MsgBoxRecorder boxes;
    d->cmdBakFile_Click();
    poll.stop();
    EXPECT_FALSE(asked);
    EXPECT_EQ(QFileInfo(d->txtBakFile->text()).absoluteFilePath(), file);
    EXPECT_TRUE(d->cmdRecover->isEnabled());
}

// A backup is a file from outside. Its stored pictures go back only to pictures a template row names inside
// the template folder: never over the installation file, a program, the database or outside the folder.
// The splash's count of refused pictures then waits for "继续", which the mouse and the keyboard reach
// while the maintenance dialog is modal.
TEST_F(BackupTest, ACraftedBackupWritesOnlyItsRealPictureAndContinueTakesMouseAndKeys) {
    const QString program = path("ZQConsole"), conf = path("ZQControl.conf");
    ASSERT_TRUE(writeFileBytes(program, "#!/bin/sh\ntouch \"$0.ran\"\n"));
    // Made executable, so that the check after the restore can also see whether the file mode was
    // kept.
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    // A copy of the installation file inside the project folder becomes the current one, so a
    // stored picture can aim at it. The shared installation is set again at the end of the test.
    ASSERT_TRUE(QFile::copy(installationFile(), conf));
    zq::os::Installation here;
    ASSERT_TRUE(here.load(conf));
    zq::os::Installation::setCurrent(here);
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath("x.bmp");
    const QString real = picture("btn.bmp", Qt::green);
    // The one button whose picture truly lies in the template folder; it has to be restored while
    // the others are refused.
    button(1, real, QString(), QString());
    const QString file = path("crafted.bak");
    {
        auto d = dialog(file);
        d->chkPictures->setChecked(true);
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。")});
    }
    const QStringList targets = {conf, program, cnMain.path(), outside};
    {
        zq::db::Connection bak;
        bak.open(file, databasePassword());
        int id = 20;
        // Each target gets a picture row, named in upper case as a backup does it, and a button
        // that names the same path. Being named by a template row is therefore not enough: where
        // the path lies has to decide.
        for (const QString& t : targets) {
            bak.execute("INSERT INTO SysPicture (FileName, Picture) VALUES (?, ?)", {t.toUpper(), pictureBytes(Qt::red)});
            bak.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Picture) VALUES (1, 0, ?, ?)", {id++, t});
        }
    }
    const QByteArray programBefore = fileBytes(program), confBefore = fileBytes(conf);
    const QByteArray realBytes = fileBytes(real);
    enum class Input { Mouse, Key };
    // Both rounds restore the same backup. The real picture is removed at the start of each, so
    // finding it afterwards proves that this round wrote it.
    for (Input input : {Input::Mouse, Input::Key}) {
        SCOPED_TRACE(input == Input::Mouse ? "mouse" : "key");
        ASSERT_TRUE(QFile::remove(real));
        auto d = dialog(file);
        ASSERT_TRUE(d->cmdRecover->isEnabled());
        d->setWindowModality(Qt::ApplicationModal); // as the menu's exec() shows it
        d->show();
        QString prompt;
        bool reached = false;
        QElapsedTimer waiting;
        QTimer poll;
        // cmdRecover_Click() waits inside the splash, so the input has to come from a timer that
        // runs during that wait.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* splash = qobject_cast<frmSplash*>(w);
                // cmdExit can carry another text; the splash is ready for input only when the
                // button is visible and reads 继续.
                if (!splash || !splash->isVisible() || !splash->cmdExit->isVisible() ||
                    splash->cmdExit->text() != QStringLiteral("继续"))
                    continue;
                // The first sighting sends the input, once, and starts the clock; later rounds
                // only watch for the timeout. The prompt is read before the input, because the
                // splash may go away afterwards.
                if (!waiting.isValid()) {
                    waiting.start();
                    prompt = splash->lblPrompt->text();
                    // Sent to the window and not to the widget, so the event passes Qt's check for
                    // modal windows. An event given straight to the button would arrive even if
                    // the modal dialog blocked the splash.
                    if (input == Input::Mouse)
                        QTest::mouseClick(splash->windowHandle(), Qt::LeftButton, {},
                                          splash->cmdExit->geometry().center());
                    else
                        QTest::keyClick(splash->windowHandle(), Qt::Key_Return);
                    reached = splash->blnContinue;
                } else if (waiting.elapsed() > 10000) {
                    splash->cmdExit->click(); // the input never arrived: end the wait, the test fails
                }
            }
        });
        poll.start(20);
        MsgBoxRecorder boxes({zq::ui::vbOK});
        d->cmdRecover_Click();
        poll.stop();
        d->hide();
        EXPECT_TRUE(reached) << "继续 did not take the input";
        // The four targets are refused, and the button's own picture is not counted.
        EXPECT_EQ(prompt, QStringLiteral("共有 4 个文件没有成功恢复!"));
        EXPECT_EQ(boxes.prompts().last(), QStringLiteral("系统恢复成功！"));
        EXPECT_EQ(fileBytes(real), realBytes) << "the button's real picture is written";
        EXPECT_EQ(fileBytes(program), programBefore);
        EXPECT_TRUE(QFileInfo(program).isExecutable());
        EXPECT_EQ(fileBytes(conf), confBefore);
        EXPECT_FALSE(QFileInfo::exists(outside));
        ASSERT_TRUE(cnMain.isOpen());
        // The database was one of the targets; a bitmap written over it would fail this check.
        EXPECT_NO_THROW(cnMain.quickCheck());
        // The four refused rows and the one of the real picture.
        EXPECT_EQ(count("SELECT COUNT(*) FROM SysPicture"), 5) << "refused rows stay";
        EXPECT_EQ(zq::GetSysSetting(zq::setting::IsFirstRun), QStringLiteral("0")) << "the preparation stays due";
        EXPECT_TRUE(main->isEnabled());
    }
    zq::os::Installation::setCurrent(installation());
}


// The restored file opens, but its preparation fails: the old project is put back as it was.
TEST_F(BackupTest, ARestoreWhosePreparationFailsPutsTheOldProjectBack) {
    const QString file = path("unprepared.bak");
    {
        auto d = dialog(file);
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
    }
    {
        // Only the project's tables, so it passes the check; but no setting can be read from it.
        zq::db::Connection bak;
        bak.open(file, databasePassword());
        // The table comes back under its name but without the SetValue column, so a look at the
        // table names succeeds and reading a setting fails.
        bak.execute("DROP TABLE Settings");
        bak.execute("CREATE TABLE Settings (Setting varchar(255) NOT NULL)");
    }
    cnMain.execute("INSERT INTO Host (HostID, HostName, ControlType, CommPort) VALUES (5, '恢复前', 2, 1)");
    const QByteArray before = fileBytes(cnMain.path());
    std::unique_ptr<frmSys> d;
    {
        MsgBoxRecorder boxes;
        d = dialog(file);
        EXPECT_FALSE(d->cmdRecover->isEnabled()) << "its information cannot be read; the path is taken as typed";
    }
    MsgBoxRecorder boxes({zq::ui::vbOK});
    // The handler is called directly, since the disabled button would not take a click. That
    // carries the restore past the opening of the file and into the preparation.
    d->cmdRecover_Click();
    EXPECT_EQ(boxes.prompts().last(), kRestoreRefused);
    ASSERT_TRUE(cnMain.isOpen());
    // The same bytes, not merely the same rows: the old file itself has to be back.
    EXPECT_EQ(fileBytes(cnMain.path()), before);
    EXPECT_EQ(hostName(cnMain, 5), QStringLiteral("恢复前"));
    EXPECT_EQ(projectFiles(dir_.path()), QStringList({"Corvane.cfg", "Corvane.cfg.lock"}))
        << "no copy or previous file left";
    EXPECT_TRUE(main->isEnabled());
}

// After a restore the canvas and the property window show the restored rows, so the next save cannot write
// what was on show before the restore back into the restored project.
TEST_F(BackupTest, ARestoreShowsTheRestoredTemplateAndASaveKeepsIt) {
    const QString a = picture("a.bmp", Qt::red);
    panel(0, a);
    button(1, a, QString(), QString());
    // Makes template 1 the one that LoadTemplateList() puts on the canvas, where Item then holds
    // button 1.
    zq::SaveSysSetting(zq::setting::DefaultTemplate, QStringLiteral("1"));
    zq::designer::LoadTemplateList();
    auto* work = static_cast<frmWork*>(main->designWindows().work);
    ASSERT_TRUE(work && work->Item.count(1));
    const QString file = path("shown.bak");
    {
        auto d = dialog(file);
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
    }
    // Changes the project after the backup and loads it into the windows, so the canvas, the
    // property window and the template list all show what the restore is to undo.
    cnMain.execute("UPDATE Buttons SET Caption='改', ButtonLeft=300 WHERE ButtonID=1");
    cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (2, '恢复后没有')");
    zq::designer::LoadTemplateList();
    // Selects button 1, which fills the property window with its changed values.
    work->Item_MouseDown(1, 1, 0, 0, 0);
    ASSERT_EQ(work->Item.at(1)->Caption(), QStringLiteral("改"));
    ASSERT_EQ(main->cboTemplates->count(), 2);
    {
        auto d = dialog(file);
        MsgBoxRecorder boxes({zq::ui::vbOK});
        d->cmdRecover_Click();
        ASSERT_EQ(boxes.prompts().last(), QStringLiteral("系统恢复成功！"));
    }
    // The test does not reload here: the restore itself has to refresh the canvas and the template
    // list.
    EXPECT_EQ(work->Item.at(1)->Caption(), QStringLiteral("按钮"));
    EXPECT_EQ(main->cboTemplates->count(), 1) << "a template the backup does not hold is not offered";
    work->Item_MouseDown(1, 1, 0, 0, 0);
    // Saves what the property window shows. Values left from before the restore would write the
    // caption 改 and the left position 300 back; the expected 按钮 and 0 are those button() inserted.
    property->cmdApply_Click();
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=1").toString(), QStringLiteral("按钮"));
    EXPECT_EQ(value("SELECT ButtonLeft FROM Buttons WHERE ButtonID=1").toInt(), 0);
}
