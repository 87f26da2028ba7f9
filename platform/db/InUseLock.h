// The mark "this project database is in use": a flock on the empty file "<database>.lock" beside it.
#pragma once

#include <QString>

namespace zq::db {

// Every program holds it shared while it has the project database open; a whole-file operation (a restore)
// holds it exclusively. The kernel drops it with the process, so no stale lock can remain. A second
// descriptor of the database file itself would not do: closing any descriptor of a file drops all of the
// process's POSIX locks on it, which are SQLite's own.
class InUseLock {
public:
    InUseLock() = default;
    ~InUseLock();
    InUseLock(const InUseLock&) = delete;
    InUseLock& operator=(const InUseLock&) = delete;

    static QString lockFilePath(const QString& databasePath);

    // Shared hold, waiting up to `waitMs` while another program holds it exclusively. True also where no
    // lock file can be made or opened (read-only media: no whole-file operation can run there either).
    bool lockShared(const QString& databasePath, int waitMs);
    // Exclusive hold without waiting; false while any other program holds the lock. A shared hold of this
    // object on the same database is turned into the exclusive one, and kept shared when that fails.
    bool tryLockExclusive(const QString& databasePath);
    // From exclusive back to shared.
    void downgrade();
    void unlock();

    bool isHeld() const { return fd_ >= 0; }
    bool isExclusive() const { return fd_ >= 0 && exclusive_; }
    const QString& databasePath() const { return databasePath_; }

private:
    bool openLockFile(const QString& databasePath);
    bool waitFor(int operation, int waitMs);

    int fd_ = -1;
    bool exclusive_ = false;
    QString databasePath_;
};

} // namespace zq::db
