// The project database as the three programs open it at start-up, a Windows one converted first.
#include "ProjectOpen.h"

#include "ImportSchemas.h"
#include "db/JetFile.h"
#include "db/JetImport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace zq {
namespace {

constexpr int kPollMs = 20;
constexpr int kKeptNameTries = 100;

bool isJet(const QString& path) { return db::jetVersionOfFile(path) != db::JetVersion::None; }

[[noreturn]] void busy(const QString& path) {
    throw db::DbError(db::DbErrorKind::Busy, 0, QStringLiteral("系统正在恢复项目数据库，请稍后重试: %1").arg(path));
}

// Converts the Windows project database at `path` under the exclusive in-use mark, which `lock` holds
// shared on entry and holds shared again on return.
void convertAtStart(db::InUseLock& lock, const QString& path, const QString& password, PrepareProgress* progress) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isWritable())
        throw db::DbError(db::DbErrorKind::Other, 0,
                          QStringLiteral("不能转换 Windows 版的项目数据库: 文件夹不能写入: %1").arg(folder));
    // Two programs starting together would each wait for the other's shared mark: both let go, one
    // converts, the other finds the converted file.
    lock.unlock();
    QElapsedTimer clock;
    clock.start();
    while (!lock.tryLockExclusive(path)) {
        if (!isJet(path)) {
            if (!lock.lockShared(path, kInUseWaitMs)) busy(path);
            return;
        }
        if (clock.elapsed() >= kInUseWaitMs)
            throw db::DbError(db::DbErrorKind::Busy, 0,
                              QStringLiteral("另一个程序正在使用项目数据库，不能转换，请关闭所有的ZQ程序后重试: %1").arg(path));
        QThread::msleep(kPollMs);
    }
    try {
        if (isJet(path)) {
            db::removeStoppedConversions(path);
            const QString kept = keptJetPath(path);
            if (progress) {
                progress->setPrompt(QStringLiteral("正在转换 Windows 版的项目数据库..."));
                progress->processEvents();
            }
            db::convertJetFileInPlace(path, kept, password, projectImportSchema());
            if (progress) {
                progress->setPrompt(QStringLiteral("Windows 版的项目数据库已转换，原文件保存为 ") +
                                    QFileInfo(kept).fileName());
                progress->processEvents();
            }
        }
    } catch (const db::JetError& e) {
        lock.unlock();
        switch (e.failure()) {
        case db::JetFailure::NotFound:
        case db::JetFailure::WrongPassword:
            throw; // as our own files: missing, or the password does not fit
        case db::JetFailure::Damaged:
            // "文件已损坏: <path>（...）" of the reader, said of the project database.
            throw db::DbError(db::DbErrorKind::Damaged, 0, QStringLiteral("项目数据库") + e.text());
        default:
            throw db::DbError(db::DbErrorKind::Other, 0,
                              QStringLiteral("不能转换 Windows 版的项目数据库: ") + e.text());
        }
    } catch (const db::DbError& e) {
        lock.unlock();
        throw db::DbError(db::DbErrorKind::Other, e.code(), QStringLiteral("不能转换 Windows 版的项目数据库: ") + e.text());
    }
    lock.downgrade();
}

} // namespace

db::InUseLock& projectInUseLock() {
    static db::InUseLock lock;
    return lock;
}

QString keptJetPath(const QString& path) {
    QString kept = path + QStringLiteral(".jet");
    for (int n = 2; QFileInfo::exists(kept) && n < kKeptNameTries; ++n)
        kept = path + QStringLiteral(".%1.jet").arg(n);
    return kept;
}

void openProjectAtStart(db::Connection& cn, const QString& path, const QString& password, PrepareProgress* progress) {
    // No lock file is made beside a database that is not there.
    if (!QFileInfo(path).isFile()) {
        cn.open(path, password); // throws NotFound
        return;
    }
    db::InUseLock& lock = projectInUseLock();
    if (!lock.lockShared(path, kInUseWaitMs)) busy(path);
    if (isJet(path)) convertAtStart(lock, path, password, progress);
    try {
        cn.open(path, password);
        cn.quickCheck();
    } catch (const db::DbError& e) {
        cn.close();
        lock.unlock();
        if (e.kind() != db::DbErrorKind::Damaged) throw;
        // "数据库文件已损坏: <path>（...）" of the layer, said of the project database.
        throw db::DbError(db::DbErrorKind::Damaged, e.code(), QStringLiteral("项目") + e.text());
    }
}

void closeProject(db::Connection& cn) {
    cn.close();
    projectInUseLock().unlock();
}

} // namespace zq
