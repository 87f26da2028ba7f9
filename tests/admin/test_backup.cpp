// Backup and restore: the backup file's content, a restore that brings rows and pictures back, damaged files.
#include "AdminFixture.h"

#include "Globals.h"
#include "Settings.h"
#include "frmSys.h"
#include "os/PasswordHash.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

using namespace zqtest;

class BackupTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        QDir().mkpath(path("Template/Default"));
        QDir().mkpath(path("program"));
        cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (1, '备份')");
    }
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
    void button(int id, const QString& pic, const QString& over, const QString& down) {
        cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                       "ButtonHeight, Caption, Tip, Picture, OverPicture, DownPicture, FontSize, Font, ForeColor, "
                       "OverColor, DownColor, MaskColor, UseMaskColor, ActionType) "
                       "VALUES (1, 0, ?, 0, 0, 10, 10, '按钮', '', ?, ?, ?, 9, '宋体', 0, 0, 0, 0, 0, 0)",
                       {id, pic, over, down});
    }
    std::unique_ptr<frmSys> dialog(const QString& file) {
        auto d = std::make_unique<frmSys>(main.get());
        d->programFolder = path("program");
        d->Form_Load();
        d->txtBakFile->setText(file);
        return d;
    }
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
    ASSERT_FALSE(adminBefore.isEmpty());
    cnMain.execute("INSERT INTO SysPicture (FileName, Picture) VALUES ('OLD', X'00')");
    const QString file = path("backups/deep/one.bak");
    {
        auto d = dialog(file);
        d->chkPictures->setChecked(true);
        d->txtMaker->setText(QStringLiteral("张三"));
        ASSERT_TRUE(d->cmdBakup->isEnabled());
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.prompts().front(), QStringLiteral("系统设置备份成功。\r\n有 2 张系统图片不存在；\r\n有 1 张系统图片格式不正确。"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("系统维护"));
        EXPECT_FALSE(d->prg->isVisible());
        EXPECT_TRUE(cnMain.isOpen());
    }
    // A backup writes nothing into the project database.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SysPicture WHERE FileName='OLD'"), 1);
    EXPECT_EQ(value("SELECT UserPassword FROM tbUser WHERE UserCode='Admin' ORDER BY UserID").toByteArray(), adminBefore);
    EXPECT_EQ(zq::GetSysSetting(zq::setting::LastBackupMaker), QString());
    EXPECT_EQ(zq::GetRegSetting(zq::Reg::BakupFile), file);
    {
        zq::db::Connection bak;
        bak.open(file, databasePassword());
        zq::db::Recordset pics = bak.query("SELECT FileName, Picture FROM SysPicture ORDER BY FileName");
        ASSERT_EQ(pics.RecordCount(), 2);
        EXPECT_EQ(pics.text("FileName"), a.toUpper());
        EXPECT_EQ(pics.bytes("Picture"), bytesA);
        pics.MoveNext();
        EXPECT_EQ(pics.text("FileName"), b.toUpper());
        EXPECT_EQ(pics.bytes("Picture"), bytesB);
        EXPECT_EQ(zq::GetSysSetting(bak, zq::setting::IsFirstRun), QStringLiteral("0"));
        EXPECT_EQ(zq::GetSysSetting(bak, zq::setting::SourcePath), gSourcePath);
        EXPECT_EQ(zq::GetSysSetting(bak, zq::setting::LastBackupMaker), QStringLiteral("张三"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}年\\d{2}月\\d{2}日 \\d{2}:\\d{2}:\\d{2}$"))
                        .match(zq::GetSysSetting(bak, zq::setting::LastBackupTime))
                        .hasMatch());
        const QByteArray admin = bak.query("SELECT UserPassword FROM tbUser WHERE UserCode='Admin' ORDER BY UserID").bytes("UserPassword");
        EXPECT_TRUE(zq::os::verifyPassword(admin, installation().backupAdminPassword()));
        EXPECT_FALSE(admin.contains(installation().backupAdminPassword().toLatin1()));
    }

    // The project changes; the restore brings the backup's rows and its pictures back.
    cnMain.execute("DELETE FROM Panels");
    cnMain.execute("UPDATE Buttons SET Caption='改'");
    ASSERT_TRUE(QFile::remove(a));
    {
        auto d = dialog(file);
        EXPECT_EQ(d->txtMaker->text(), QStringLiteral("张三"));
        ASSERT_TRUE(d->cmdRecover->isEnabled());
        MsgBoxRecorder boxes({zq::ui::vbOK});
        d->cmdRecover_Click();
        EXPECT_EQ(boxes.prompts(), (QStringList{QStringLiteral("真的要恢复系统设置码?"), QStringLiteral("系统恢复成功！")}));
        EXPECT_TRUE(main->isEnabled());
    }
    ASSERT_TRUE(cnMain.isOpen());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buttons WHERE Caption='按钮'"), 2);
    EXPECT_EQ(bytesOf(a), bytesA);
    EXPECT_EQ(zq::GetSysSetting(zq::setting::IsFirstRun), QStringLiteral("1"));
}

TEST_F(BackupTest, DamagedBackupIsRefusedAndLosesNothing) {
    const QString good = path("good.bak");
    {
        auto d = dialog(good);
        MsgBoxRecorder boxes;
        d->cmdBakup_Click();
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。")});
    }
    struct Case {
        const char* name;
        QByteArray content;
    };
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
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("damaged");
    f.close();
    const QByteArray projectBefore = bytesOf(path("Corvane.cfg"));
    MsgBoxRecorder boxes({zq::ui::vbOK});
    d->cmdRecover_Click();
    EXPECT_EQ(boxes.prompts().last(), QStringLiteral("备份文件格式不正确！")) << "the file is named, not the programs";
    ASSERT_TRUE(cnMain.isOpen());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 1);
    EXPECT_EQ(bytesOf(path("Corvane.cfg")), projectBefore);
    EXPECT_FALSE(QFile::exists(path("Corvane.cfg.restore")));
}

TEST_F(BackupTest, OverwriteQuestionAndMissingFileInfo) {
    const QString file = path("exists.bak");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old content");
    f.close();
    auto d = dialog(file);
    {
        MsgBoxRecorder boxes({zq::ui::vbNo});
        d->ShowBackupInfo(); // not a backup
        d->cmdBakup_Click();
        EXPECT_EQ(boxes.prompts().last(), QStringLiteral("备份文件已经存在。\r\n\r\n是否覆盖？"));
    }
    EXPECT_EQ(bytesOf(file), QByteArray("old content"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("系统维护"));
    EXPECT_EQ(zq::GetRegSetting(zq::Reg::BakupFile, QString()), QString());

    d->txtLastBakupTime->setText(QStringLiteral("旧"));
    d->txtBakFile->setText(path("missing.bak"));
    MsgBoxRecorder boxes;
    d->ShowBackupInfo();
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_FALSE(d->cmdRecover->isEnabled());
    EXPECT_EQ(d->txtLastBakupTime->text(), QStringLiteral("旧"));
    d->txtBakFile->setText(QStringLiteral("   "));
    EXPECT_FALSE(d->cmdBakup->isEnabled());
}

TEST_F(BackupTest, DeleteDesignProgramsAfterBackup) {
    for (const char* name : {"ZQMaker", "zqpanel.exe"}) {
        QFile f(path(QStringLiteral("program/") + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto d = dialog(path("del.bak"));
    ASSERT_TRUE(d->chkDeleteDesign->isEnabled());
    {
        MsgBoxRecorder boxes({zq::ui::vbNo});
        d->chkDeleteDesign->click();
        EXPECT_FALSE(d->chkDeleteDesign->isChecked());
    }
    {
        MsgBoxRecorder boxes({zq::ui::vbYes});
        d->chkDeleteDesign->click();
        EXPECT_TRUE(d->chkDeleteDesign->isChecked());
        EXPECT_EQ(boxes.calls().size(), 2u);
    }
    MsgBoxRecorder boxes;
    d->cmdBakup_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("系统设置备份成功。\r\n\r\n选择删除设计程序:")});
    EXPECT_FALSE(QFile::exists(path("program/ZQMaker")));
    EXPECT_FALSE(QFile::exists(path("program/zqpanel.exe")));
    EXPECT_FALSE(d->chkDeleteDesign->isChecked());
    EXPECT_FALSE(d->chkDeleteDesign->isEnabled());
}
