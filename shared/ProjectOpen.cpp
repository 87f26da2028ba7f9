// The project database as the three programs open it at start-up.
#include "ProjectOpen.h"

#include <QFileInfo>

namespace zq {

db::InUseLock& projectInUseLock() {
    static db::InUseLock lock;
    return lock;
}

void openProjectAtStart(db::Connection& cn, const QString& path, const QString& password) {
    // No lock file is made beside a database that is not there.
    if (!QFileInfo(path).isFile()) {
        cn.open(path, password); // throws NotFound
        return;
    }
    db::InUseLock& lock = projectInUseLock();
    if (!lock.lockShared(path, kInUseWaitMs))
        throw db::DbError(db::DbErrorKind::Busy, 0,
                          QStringLiteral("系统正在恢复项目数据库，请稍后重试: %1").arg(path));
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
