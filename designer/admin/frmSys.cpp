// The maintenance dialog: a backup is a copy of the project database prepared for a restore; a restore
// puts a checked backup in place of the project database and prepares it.
#include "frmSys.h"

#include "frmSysFiles.h"
#include "Globals.h"
#include "ui/DialogKeys.h"
#include "Helpers.h"
#include "PrepareDatabase.h"
#include "Settings.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "mdlMain.h"
#include "os/Installation.h"
#include "os/PasswordHash.h"
#include "ui/FileDialog.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QToolButton>

namespace db = zq::db;
namespace ui = zq::ui;
namespace mt = zq::maintenance;

namespace {
const QString kCaption = QStringLiteral("系统维护");
const QString kWriteFailed = QStringLiteral("备份系统设置失败，请检查目标路径是否可写？");
const QString kRestoreFailed = QStringLiteral("系统恢复失败！\r\n\r\n请关闭所有的ZQ程序后重试！");
const QString kBadBackup = QStringLiteral("备份文件格式不正确！");

QRect twips(int x, int y, int w, int h) { return ui::twipsToPixels(QRect(x, y, w, h)); }

// The password for every backup and work file opened in this dialog; it comes from the
// installation, not from the user.
QString password() { return zq::os::Installation::current().databasePassword(); }

// Adds the owner's read and write permission first, since a write-protected file cannot be deleted
// on Windows. Returns whether the file was removed.
bool removeFile(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
    return QFile::remove(path);
}

// Relative paths are made absolute before the comparison: with /p as the working folder, "a.bak"
// and "/p/a.bak" count as the same file.
bool sameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

// Backup and restore start out disabled; the path box and ShowBackupInfo enable them once there is
// something to work on.
frmSys::frmSys(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsToPixels(QRect(0, 0, 7785, 3525)).size());
    programFolder = QCoreApplication::applicationDirPath();
    lblBakFile = new QLabel(QStringLiteral("备份文件"), this);
    lblBakFile->setGeometry(twips(120, 240, 1100, 255));
    txtBakFile = new QLineEdit(this);
    txtBakFile->setGeometry(twips(1260, 180, 5880, 330));
    cmdBakFile = new QToolButton(this);
    cmdBakFile->setText(QStringLiteral("…"));
    cmdBakFile->setGeometry(twips(7170, 180, 330, 330));
    lblLastBakupTime = new QLabel(QStringLiteral("上次备份时间"), this);
    lblLastBakupTime->setGeometry(twips(120, 720, 1100, 255));
    txtLastBakupTime = new QLineEdit(this);
    txtLastBakupTime->setReadOnly(true);
    {
        // A read-only line edit looks like an editable one, so it is given the colour of a button
        // face.
        QPalette face = txtLastBakupTime->palette();
        face.setColor(QPalette::Base, face.color(QPalette::Button));
        txtLastBakupTime->setPalette(face);
    }
    txtLastBakupTime->setGeometry(twips(1260, 660, 2700, 330));
    lblMaker = new QLabel(QStringLiteral("上次备份人"), this);
    lblMaker->setGeometry(twips(4080, 720, 1000, 255));
    txtMaker = new QLineEdit(this);
    txtMaker->setGeometry(twips(5100, 660, 2400, 330));
    chkDeleteDesign = new QCheckBox(QStringLiteral("删除设计程序"), this);
    chkDeleteDesign->setToolTip(QStringLiteral("删除模板设计程序和面板设置程序"));
    chkDeleteDesign->setGeometry(twips(1260, 1200, 2000, 300));
    chkPictures = new QCheckBox(QStringLiteral("备份图片"), this);
    chkPictures->setGeometry(twips(3600, 1200, 2000, 300));
    cmdBakup = new QPushButton(QStringLiteral("备份(&B)"), this);
    cmdBakup->setGeometry(twips(2700, 1980, 1335, 420));
    cmdRecover = new QPushButton(QStringLiteral("恢复(&R)"), this);
    cmdRecover->setGeometry(twips(4200, 1980, 1335, 420));
    cmdExit = new QPushButton(QStringLiteral("退出"), this);
    cmdExit->setGeometry(twips(5700, 1980, 1335, 420));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them.
    for (QPushButton* b : {cmdBakup, cmdRecover, cmdExit}) b->setAutoDefault(false);
    cmdBakup->setEnabled(false);
    cmdRecover->setEnabled(false);
    prg = new QProgressBar(this);
    prg->setGeometry(twips(0, 3165, 7785, 360));
    prg->hide();

    connect(txtBakFile, &QLineEdit::textChanged, this, [this] { txtBakFile_Change(); });
    connect(cmdBakFile, &QToolButton::clicked, this, [this] { cmdBakFile_Click(); });
    connect(chkDeleteDesign, &QCheckBox::clicked, this, [this] { chkDeleteDesign_Click(); });
    connect(cmdBakup, &QPushButton::clicked, this, [this] { cmdBakup_Click(); });
    connect(cmdRecover, &QPushButton::clicked, this, [this] { cmdRecover_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    Form_Load();
}

// Returns the full path of the first file in the program folder that matches, or an empty string.
// "ZQMaker" finds zqmaker as well as ZQMAKER.exe.
QString frmSys::designProgram(const QString& name) const {
    // Compared without regard to case; on this platform the programs may also lack the extension.
    const QFileInfoList files = QDir(programFolder).entryInfoList(QDir::Files);
    for (const QFileInfo& f : files) {
        const QString n = f.fileName();
        if (n.compare(name, Qt::CaseInsensitive) == 0 || n.compare(name + QStringLiteral(".EXE"), Qt::CaseInsensitive) == 0)
            return f.absoluteFilePath();
    }
    return {};
}

void frmSys::Form_Load() {
    // The option is offered while at least one of the two design programs is present.
    chkDeleteDesign->setEnabled(!designProgram(QStringLiteral("ZQPanel")).isEmpty() ||
                                !designProgram(QStringLiteral("ZQMaker")).isEmpty());
    txtBakFile->setText(zq::GetRegSetting(zq::Reg::BakupFile, QString()));
    // textChanged is not emitted when the new text equals the old one, as with an empty stored
    // path, so the button state is set by a direct call.
    txtBakFile_Change();
    ShowBackupInfo();
}

void frmSys::txtBakFile_Change() { cmdBakup->setEnabled(!txtBakFile->text().trimmed().isEmpty()); }

// Shows when and by whom the chosen backup was made, and enables the restore button if the file
// opens and both values can be read. A missing file leaves the button off without a message.
void frmSys::ShowBackupInfo() {
    cmdRecover->setEnabled(false);
    const QString file = txtBakFile->text().trimmed();
    if (file.isEmpty() || !zq::FileExists(file)) return;
    bool failed = false;
    db::Connection cn;
    try {
        mt::openBackupFile(cn, file, password());
    } catch (const db::DbError&) {
        // The failure is noted instead of returning at once, so both boxes are still set to "未知"
        // and do not keep values from another file.
        failed = true;
    }
    // Reads one setting into a box. A row that is not there shows "未知" and is no error; an error
    // marks the file as bad, and the next read then skips its query.
    auto read = [&](const QString& name, QLineEdit* box) {
        try {
            if (failed) throw db::DbError(db::DbErrorKind::Other, 0, {});
            db::Recordset rs = cn.query(QStringLiteral("SELECT SetValue FROM Settings WHERE Setting=?"), {name});
            box->setText(rs.isEOF() ? QStringLiteral("未知") : rs.text(QStringLiteral("SetValue")));
        } catch (const db::DbError&) {
            box->setText(QStringLiteral("未知"));
            failed = true;
        }
    };
    read(zq::setting::LastBackupTime, txtLastBakupTime);
    read(zq::setting::LastBackupMaker, txtMaker);
    cn.close();
    if (failed) {
        ui::MsgBox(kBadBackup, ui::vbExclamation, {}, this);
        return;
    }
    cmdRecover->setEnabled(true);
}

void frmSys::cmdBakFile_Click() {
    ui::FileDialogCall call;
    call.kind = ui::FileChoice::Save;
    call.title = QStringLiteral("备份系统设置文件");
    call.directory = txtBakFile->text().isEmpty() ? programFolder : txtBakFile->text();
    call.filter = QStringLiteral("系统备份文件(*.bak) (*.bak);;所有文件(*.*) (*)");
    // An existing backup is chosen for a restore: the dialog asks nothing, the backup asks.
    const QString chosen = ui::chooseFile(call, this);
    if (chosen.isEmpty()) return;
    txtBakFile->setText(chosen);
    ShowBackupInfo();
}

// Asks for confirmation when the box is being checked. Nothing is deleted here; cmdBakup_Click
// does that after a successful backup.
void frmSys::chkDeleteDesign_Click() {
    if (!chkDeleteDesign->isChecked()) return;
    if (ui::MsgBox(QStringLiteral("你确定要删除设计程序吗？"), ui::vbQuestion + ui::vbYesNo, {}, this) != ui::vbYes) {
        // setChecked does not emit clicked, so this does not bring up the question again.
        chkDeleteDesign->setChecked(false);
        return;
    }
    ui::MsgBox(QStringLiteral("你选择删除设计程序，当备份完成后，设计程序将被删除！\r\n\r\n"
                              "如果你还需要使用设计程序，请使用安装程序重新安装。"),
               ui::vbExclamation, {}, this);
}

// Runs through a scope guard at every exit of cmdBakup_Click. Override cursors are stacked, so
// they are taken off until none is left.
void frmSys::endBackup() {
    setWindowTitle(kCaption);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    prg->hide();
}

// Builds the backup in a work file: copy the project, adjust the copy in a transaction, compact
// and check it, then put it in the place of the target. Up to that last step a failure costs the
// work file and not an existing backup.
void frmSys::cmdBakup_Click() {
    const QString B = txtBakFile->text();
    setWindowTitle(QStringLiteral("正在创建备份文件..."));
    auto done = qScopeGuard([this] { endBackup(); });
    // The backup must never take the place of the database it copies, nor of the restore's own files.
    const QString database = cnMain.path();
    if (sameFile(B, database) || sameFile(B, database + QStringLiteral(".restore")) ||
        sameFile(B, database + QStringLiteral(".previous"))) {
        ui::MsgBox(kWriteFailed, ui::vbQuestion + ui::vbOKOnly, {}, this);
        return;
    }
    if (zq::FileExists(B) || QFileInfo::exists(B)) {
        // The old backup stays until the new one is whole.
        if (ui::MsgBox(QStringLiteral("备份文件已经存在。\r\n\r\n是否覆盖？"), ui::vbQuestion + ui::vbYesNo, {}, this) !=
            ui::vbYes)
            return;
    } else if (!zq::MakeFolders(B, true)) {
        ui::MsgBox(QStringLiteral("创建备份文件失败，不能备份！"), ui::vbExclamation, {}, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // T is the work file that belongs to B; all changes are made to T.
    const QString T = mt::backupWorkFile(B);
    // Removes the work file on every early return until it is dismissed. The backup connection is
    // declared later and therefore destroyed earlier, so it is gone before its file is deleted.
    auto dropWork = qScopeGuard([T] {
        QFile::remove(T + QStringLiteral("-journal"));
        QFile::remove(T);
    });
    // A journal left by an interrupted run must go before the copy is made, because SQLite could
    // take it for the journal of the new file and roll old pages back into it.
    QFile::remove(T + QStringLiteral("-journal"));
    if (QFileInfo::exists(T) && !removeFile(T)) {
        ui::MsgBox(kWriteFailed, ui::vbQuestion + ui::vbOKOnly, {}, this);
        return;
    }
    // One consistent read of the project through SQLite: every row another program has committed is in it.
    try {
        cnMain.copyTo(T);
    } catch (const db::DbError& e) {
        // The wait cursor is taken off before the message, which needs the user's answer. A busy
        // database gets its own text, since closing the other programs helps there.
        QApplication::restoreOverrideCursor();
        if (e.kind() == db::DbErrorKind::Busy)
            ui::MsgBox(QStringLiteral("有其它的 ZQ 系统程序在运行，不能进行备份！\r\n\r\n请先关闭其它 ZQ 系统程序后重试！"),
                       ui::vbExclamation, {}, this);
        else
            ui::MsgBox(kWriteFailed, ui::vbQuestion + ui::vbOKOnly, {}, this);
        return;
    }
    setWindowTitle(QStringLiteral("正在备份文件创建完成"));
    db::Connection backup;
    try {
        backup.open(T, password());
    } catch (const db::DbError&) {
        ui::MsgBox(QStringLiteral("备份系统设置失败！"), ui::vbQuestion + ui::vbOKOnly, {}, this);
        return;
    }
    prg->show();
    // storePictures adds to these counters, so they start at zero for each backup.
    missingPictures = 0;
    badPictures = 0;
    try {
        // The pictures, settings and Admin password change in one transaction on the copy; the
        // project database itself is not altered.
        backup.BeginTrans();
        // Old pictures are dropped in either case, so a backup made without the picture option
        // contains none.
        backup.execute(QStringLiteral("DELETE FROM SysPicture"));
        if (chkPictures->isChecked()) storePictures(backup);
        setWindowTitle(QStringLiteral("正在初始化..."));
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss"));
        // With write set, the value is stored. Without it, an existing row keeps its value and a
        // missing one is created empty, so the setting exists in every backup.
        auto put = [&](const QString& name, const QString& value, bool write) {
            if (!write && !backup.query(QStringLiteral("SELECT 1 FROM Settings WHERE Setting=?"), {name}).isEOF()) return;
            if (!zq::SaveSysSetting(backup, name, write ? value : QString()))
                throw db::DbError(db::DbErrorKind::Other, 0, name);
        };
        put(zq::setting::IsFirstRun, QStringLiteral("0"), true);
        put(zq::setting::SourcePath, gSourcePath, true);
        put(zq::setting::LastBackupTime, now, true);
        txtLastBakupTime->setText(now);
        // An empty box does not erase the name of the previous maker that came along with the
        // copy.
        put(zq::setting::LastBackupMaker, txtMaker->text(), !txtMaker->text().isEmpty());
        db::Recordset admin =
            backup.query(QStringLiteral("SELECT UserID FROM tbUser WHERE UserCode=? ORDER BY UserID"), {QStringLiteral("Admin")});
        // The copy's Admin account gets the hash of the installation's backup password, while the
        // project keeps its own. Should several rows match, the lowest UserID is changed; with
        // none, nothing happens.
        if (!admin.isEOF())
            backup.execute(QStringLiteral("UPDATE tbUser SET UserPassword=? WHERE UserID=?"),
                           {zq::os::hashPassword(zq::os::Installation::current().backupAdminPassword()),
                            admin.int32(QStringLiteral("UserID"))});
        backup.CommitTrans();
    } catch (const db::DbError&) {
        // The connection is closed here so that the guard can delete the work file afterwards.
        if (backup.inTransaction()) backup.RollbackTrans();
        backup.close();
        ui::MsgBox(kWriteFailed, ui::vbQuestion + ui::vbOKOnly, {}, this);
        return;
    }
    // SQLite refuses VACUUM inside a transaction, so this step has to come after the commit.
    try {
        // Compaction: the file is rebuilt without the freed pages, still under the same password.
        backup.execute(QStringLiteral("VACUUM"));
        // Closed before the check opens the same file and before replaceFile moves it into place.
        backup.close();
        // Checked as a restore checks it before it takes the old backup's place.
        db::Connection check;
        mt::openBackupFile(check, T, password());
        check.close();
        if (!mt::replaceFile(T, B)) throw db::DbError(db::DbErrorKind::Other, 0, B);
        // The work file has become the backup, so its clean-up is called off.
        dropWork.dismiss();
        // The path is remembered after success, and Form_Load offers it the next time the dialog
        // opens.
        zq::SaveRegSetting(zq::Reg::BakupFile, B);
    } catch (const db::DbError&) {
        backup.close();
        ui::MsgBox(kWriteFailed, ui::vbQuestion + ui::vbOKOnly, {}, this);
        return;
    }
    QString M = QStringLiteral("系统设置备份成功。");
    if (missingPictures > 0) M += QStringLiteral("\r\n有 %1 张系统图片不存在；").arg(missingPictures);
    if (badPictures > 0) M += QStringLiteral("\r\n有 %1 张系统图片格式不正确。").arg(badPictures);
    // The design programs are deleted only now that the new backup is in place. A program that is
    // not found is passed over, and a failed deletion adds a line to the message without undoing
    // the backup.
    if (chkDeleteDesign->isChecked()) {
        M += QStringLiteral("\r\n\r\n选择删除设计程序:");
        const std::pair<const char*, const char*> programs[] = {{"ZQMaker", "删除模板设计程序失败！"},
                                                                {"ZQPanel", "删除面板设置程序失败！"}};
        for (const auto& [name, failure] : programs) {
            const QString file = designProgram(QString::fromLatin1(name));
            if (!file.isEmpty() && !removeFile(file)) M += QStringLiteral("\r\n") + QString::fromUtf8(failure);
        }
        chkDeleteDesign->setChecked(false);
        chkDeleteDesign->setEnabled(false);
    }
    QApplication::restoreOverrideCursor();
    ui::MsgBox(M, ui::vbInformation, {}, this);
}

// Copies the picture files named by the panels and buttons into SysPicture of the backup. Runs
// inside the caller's transaction and counts files that do not exist or cannot be decoded.
void frmSys::storePictures(db::Connection& backup) {
    setWindowTitle(QStringLiteral("正在备份系统图片..."));
    const std::pair<const char*, const char*> columns[] = {
        {"Panels", "Picture"}, {"Buttons", "Picture"}, {"Buttons", "OverPicture"}, {"Buttons", "DownPicture"}};
    // Holds the upper-case paths stored so far, across all four columns. A picture used as
    // "a/x.bmp" by a panel and "A/X.BMP" by a button is stored once.
    QSet<QString> stored;
    bool first = true;
    for (const auto& [table, column] : columns) {
        // Paths are compared in upper case, as stored; the file itself is read by its own spelling.
        db::Recordset rs = cnMain.query(QStringLiteral("SELECT DISTINCT %1 AS P FROM %2").arg(QLatin1String(column), QLatin1String(table)));
        std::vector<QString> paths;
        // SQL DISTINCT treats different spellings of case as different values; this set folds them
        // within one column.
        QSet<QString> seen;
        for (; !rs.isEOF(); rs.MoveNext()) {
            const QString p = rs.text(QStringLiteral("P"));
            if (seen.contains(p.toUpper())) continue;
            seen.insert(p.toUpper());
            paths.push_back(p);
        }
        if (!paths.empty()) {
            // The bar runs from the start again for each column, with that column's number of
            // paths as its end.
            prg->setMaximum(static_cast<int>(paths.size()));
            if (!first) prg->setValue(1);
        }
        int position = 0;
        for (const QString& path : paths) {
            prg->setValue(++position);
            // An empty path means that no picture was set, so it is not counted as missing.
            if (path.trimmed().isEmpty()) continue;
            const QString file = zq::NativePath(path);
            if (!zq::FileExists(file)) {
                ++missingPictures;
                continue;
            }
            const QString P = path.toUpper();
            // Within the first column the paths are already unique, so the lookup matters from the
            // second column on.
            if (!first && stored.contains(P)) continue;
            // The image is decoded just to see that its format is readable; what is stored are the
            // bytes of the file as they are.
            if (QImageReader(file).read().isNull()) {
                ++badPictures;
                continue;
            }
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = f.readAll();
            if (bytes.isEmpty()) continue;
            try {
                backup.execute(QStringLiteral("INSERT INTO SysPicture (FileName, Picture) VALUES (?, ?)"), {P, bytes});
                stored.insert(P);
            } catch (const db::DbError&) {
                // This picture is left out; the backup goes on.
            }
        }
        first = false;
    }
}

// Replaces the project database by the chosen backup: check the file, hold the project, bring the
// backup in, swap, reopen and prepare. Each failure after the swap puts the former database back
// before it is reported.
void frmSys::cmdRecover_Click() {
    if (ui::MsgBox(QStringLiteral("真的要恢复系统设置码?"), ui::vbQuestion + ui::vbOKCancel, {}, this) != ui::vbOK) return;
    const QString B = txtBakFile->text();
    // Checked again: the file may have been typed after the check, or changed since.
    {
        // The inner scope ends this connection before the file is used for the restore.
        db::Connection check;
        try {
            mt::openBackupFile(check, B, password());
        } catch (const db::DbError&) {
            ui::MsgBox(kBadBackup, ui::vbExclamation, {}, this);
            return;
        }
    }
    const QString target = zq::projectDatabasePath(gSourcePath);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto cursor = qScopeGuard([] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    // Does nothing while the project is still open, so fail can be used both before and after
    // cnMain is closed.
    auto reopen = [this] {
        if (cnMain.isOpen()) return;
        try {
            cnMain.reopen();
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("不能重新打开项目数据库！\r\n\r\n") + e.text(), ui::vbExclamation, {}, this);
        }
    };
    // Common end of a failed restore. The project is reopened before the message appears, so the
    // program has its database again when the user goes on.
    auto fail = [&] {
        reopen();
        QApplication::restoreOverrideCursor();
        ui::MsgBox(kRestoreFailed, ui::vbExclamation, {}, this);
    };
    // No other program of the suite may have the project open while its file is replaced.
    mt::WholeFileHold hold(target);
    if (!hold.isHeld()) return fail();
    mt::RestoreFiles files(target);
    // Done while cnMain is still open and before any swap, so a failure up to here leaves the
    // project database in its place.
    if (!files.bringIn(B, password())) return fail();
    // A read lets SQLite roll back what a program killed in a write left in the journal.
    try {
        cnMain.query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const db::DbError&) {
    }
    // The connection must let go of the file before swap can exchange it.
    cnMain.close();
    if (!files.swap()) {
        files.clearLeftovers();
        return fail();
    }
    try {
        // This opens the restored database. If it fails, the former file is put back first,
        // because fail then reopens whatever is at that path.
        cnMain.reopen();
    } catch (const db::DbError&) {
        files.putBack();
        return fail();
    }

    frmMain* main = zq::designer::mainWindow();
    // The main window is locked while its database is being prepared; both the failure branch and
    // the normal end enable it again.
    if (main) main->setEnabled(false);
    // The splash is modal over this dialog, so its "继续" takes the keyboard and the mouse.
    frmSplash splash(true);
    splash.setWindowModality(Qt::ApplicationModal);
    splash.show();
    splash.raise();
    splash.activateWindow();
    // Lets the splash paint itself before PrepareDatabase occupies this thread.
    QCoreApplication::processEvents();
    const zq::PrepareResult r = zq::PrepareDatabase(cnMain, gSourcePath, &splash, gControllerVersion);
    // These two results undo the restore. The connection is closed before putBack for the same
    // reason as before the swap.
    if (r.status == zq::PrepareStatus::Failed || r.status == zq::PrepareStatus::ReadOnly) {
        splash.hide();
        if (main) main->setEnabled(true);
        cnMain.close();
        files.putBack();
        return fail();
    }
    // From here on the restore stands and is no longer undone; missing pictures count as success
    // with a notice.
    files.finish();
    // Released before the wait below, so the project is not held while the user reads the splash.
    hold.release();
    if (r.status == zq::PrepareStatus::PicturesMissing) {
        QApplication::restoreOverrideCursor();
        splash.activateWindow();
        splash.waitForContinue();
    }
    splash.hide();
    if (main) main->setEnabled(true);
    // The templates loaded so far came from the replaced database and are read again before
    // success is reported.
    zq::designer::ReloadTemplates();
    QApplication::restoreOverrideCursor();
    ui::MsgBox(QStringLiteral("系统恢复成功！"), ui::vbInformation, {}, this);
}

void frmSys::cmdExit_Click() { reject(); }

// Closing the window takes off any override cursors that are left, as they would otherwise stay on
// for the whole application.
void frmSys::closeEvent(QCloseEvent* event) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QDialog::closeEvent(event);
}

// A key that presses the focused button is used up here; everything else gets QDialog's normal
// handling, such as Escape to close.
void frmSys::keyPressEvent(QKeyEvent* event) {
    if (zq::ui::pressFocusedButton(this, event)) return;
    QDialog::keyPressEvent(event);
}
