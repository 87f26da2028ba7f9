// flock on the lock file beside a project database.
#include "InUseLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zq::db {
namespace {
// Takes, converts and drops a flock on a lock file named after the database, through the one
// descriptor in fd_. Both ways in first release a lock held for another path and then open the
// lock file; exclusive requests are tried once, shared ones are repeated until the time runs out.
// An fd_ of -1 means nothing is held, a state lockShared can leave even when it returns true.
constexpr int kPollMs = 20;

int flockRetrying(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}
} // namespace

InUseLock::~InUseLock() { unlock(); }

QString InUseLock::lockFilePath(const QString& databasePath) { return databasePath + QStringLiteral(".lock"); }

bool InUseLock::openLockFile(const QString& databasePath) {
    const QByteArray name = QFile::encodeName(lockFilePath(QFileInfo(databasePath).absoluteFilePath()));
    // A flock belongs to the open file description, so without O_CLOEXEC a program started from
    // this process could inherit the descriptor and keep the lock alive.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // flock needs no write access, so a lock file that can only be read still serves.
    if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    fd_ = fd;
    exclusive_ = false;
    databasePath_ = databasePath;
    return fd_ >= 0;
}

bool InUseLock::waitFor(int operation, int waitMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (flockRetrying(fd_, operation | LOCK_NB) == 0) return true;
        // EWOULDBLOCK alone means another holder; other errors end the wait at once. The clock is
        // read after the attempt, so a waitMs of 0 still tries once.
        if (errno != EWOULDBLOCK || clock.elapsed() >= waitMs) return false;
        QThread::msleep(kPollMs);
    }
}

bool InUseLock::lockShared(const QString& databasePath, int waitMs) {
    if (isHeld() && databasePath_ == databasePath) {
        downgrade();
        return true;
    }
    unlock();
    if (!openLockFile(databasePath)) {
        databasePath_ = databasePath;
        return true;
    }
    if (waitFor(LOCK_SH, waitMs)) return true;
    unlock();
    return false;
}

bool InUseLock::tryLockExclusive(const QString& databasePath) {
    if (isHeld() && databasePath_ == databasePath) {
        if (exclusive_) return true;
        if (flockRetrying(fd_, LOCK_EX | LOCK_NB) == 0) {
            exclusive_ = true;
            return true;
        }
        // A failed conversion may have dropped the shared hold: take it again.
        waitFor(LOCK_SH, 5000);
        return false;
    }
    unlock();
    if (!openLockFile(databasePath)) return false;
    if (flockRetrying(fd_, LOCK_EX | LOCK_NB) == 0) {
        exclusive_ = true;
        return true;
    }
    unlock();
    return false;
}

void InUseLock::downgrade() {
    if (!isExclusive()) return;
    flockRetrying(fd_, LOCK_SH);
    exclusive_ = false;
}

void InUseLock::unlock() {
    if (fd_ >= 0) ::close(fd_); // closing the only descriptor drops the flock
    fd_ = -1;
    exclusive_ = false;
    databasePath_.clear();
}

} // namespace zq::db
