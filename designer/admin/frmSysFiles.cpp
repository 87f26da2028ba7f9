// Backup checks, durable renames and the restore's swap of files beside the project database.
#include "frmSysFiles.h"

#include "ImportSchemas.h"
#include "ProjectOpen.h"
#include "Schema.h"
#include "db/JetFile.h"
#include "db/JetImport.h"
#include "os/FileSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>

namespace zq::maintenance {
namespace {

using os::syncFolderOf;
using os::syncPath;

bool removeWithJournal(const QString& path) {
    QFile::remove(path + QStringLiteral("-journal"));
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace

void openBackupFile(db::Connection& cn, const QString& path, const QString& password) {
    if (db::jetVersionOfFile(path) != db::JetVersion::None)
        db::openJetFileConverted(cn, path, password, projectImportSchema());
    else
        cn.openReadOnly(path, password);
    try {
        cn.checkForeignFile(projectTables());
        if (!cn.tableExists(QStringLiteral("Settings")))
            throw db::DbError(db::DbErrorKind::WrongKey, 0, QStringLiteral("备份文件没有 Settings 数据表: %1").arg(path));
    } catch (...) {
        cn.close();
        throw;
    }
}

QString backupWorkFile(const QString& backupPath) {
    const QFileInfo b(backupPath);
    return b.absoluteDir().filePath(QStringLiteral("~") + b.fileName() + QStringLiteral(".tmp"));
}

bool syncFile(const QString& path) { return syncPath(path, O_RDONLY); }

bool replaceFile(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
    syncFolderOf(to);
    return true;
}

WholeFileHold::WholeFileHold(const QString& databasePath) {
    db::InUseLock& mine = projectInUseLock();
    if (mine.isHeld() && mine.databasePath() == databasePath) {
        converted_ = held_ = mine.tryLockExclusive(databasePath);
    } else {
        held_ = own_.tryLockExclusive(databasePath);
    }
}

WholeFileHold::~WholeFileHold() { release(); }

void WholeFileHold::release() {
    if (!held_) return;
    if (converted_)
        projectInUseLock().downgrade();
    else
        own_.unlock();
    held_ = false;
}

RestoreFiles::RestoreFiles(const QString& databasePath)
    : database_(databasePath), incoming_(databasePath + QStringLiteral(".restore")),
      previous_(databasePath + QStringLiteral(".previous")) {}

void RestoreFiles::clearLeftovers() {
    removeWithJournal(incoming_);
    removeWithJournal(previous_);
}

bool RestoreFiles::bringIn(const QString& backupPath, const QString& password) {
    if (QFileInfo(backupPath).absoluteFilePath() == QFileInfo(incoming_).absoluteFilePath()) return false;
    removeWithJournal(incoming_);
    if (db::jetVersionOfFile(backupPath) != db::JetVersion::None) {
        db::removeStoppedConversions(incoming_);
        // A backup of the Windows version: converted into the file the restore checks and swaps in.
        try {
            db::convertJetFile(backupPath, incoming_, password, projectImportSchema());
        } catch (const db::DbError&) {
            removeWithJournal(incoming_);
            return false;
        }
    } else if (!QFile::copy(backupPath, incoming_)) {
        removeWithJournal(incoming_);
        return false;
    }
    QFile::setPermissions(incoming_, QFile::permissions(incoming_) | QFile::WriteOwner | QFile::ReadOwner);
    try {
        // Opened for writing, so a backup made with a write-ahead log is turned to the rollback journal.
        db::Connection check;
        check.open(incoming_, password);
        check.checkForeignFile(projectTables());
        if (!check.tableExists(QStringLiteral("Settings")))
            throw db::DbError(db::DbErrorKind::WrongKey, 0, QStringLiteral("no Settings table"));
        check.close();
    } catch (const db::DbError&) {
        removeWithJournal(incoming_);
        return false;
    }
    if (QFileInfo::exists(incoming_ + QStringLiteral("-journal")) || !syncFile(incoming_)) {
        removeWithJournal(incoming_);
        return false;
    }
    return true;
}

bool RestoreFiles::swap() {
    // A journal or log beside the database would be laid over the restored file at its next open. A
    // journal that begins with a zero byte is none SQLite would play back (a write killed before its
    // journal was synced leaves one); any other is refused, as is a write-ahead log.
    const QString journal = database_ + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) {
        QFile j(journal);
        char first = 0;
        if (!j.open(QIODevice::ReadOnly) || (j.size() > 0 && (!j.getChar(&first) || first != 0))) return false;
        j.close();
        if (!QFile::remove(journal)) return false;
    }
    if (QFileInfo::exists(database_ + QStringLiteral("-wal"))) return false;
    QFile::remove(database_ + QStringLiteral("-shm"));
    removeWithJournal(previous_);
    const QByteArray db = QFile::encodeName(database_), prev = QFile::encodeName(previous_);
    if (::link(db.constData(), prev.constData()) != 0) {
        // A file system without hard links: a copy, made while nobody has the database open.
        if (!QFile::copy(database_, previous_) || !syncFile(previous_)) {
            QFile::remove(previous_);
            return false;
        }
    }
    syncFolderOf(previous_);
    if (!replaceFile(incoming_, database_)) {
        QFile::remove(previous_);
        return false;
    }
    return true;
}

bool RestoreFiles::putBack() {
    if (!QFileInfo::exists(previous_)) return false;
    return replaceFile(previous_, database_);
}

void RestoreFiles::finish() {
    QFile::remove(previous_);
    syncFolderOf(previous_);
}

} // namespace zq::maintenance
