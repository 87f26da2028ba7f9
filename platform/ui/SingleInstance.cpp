// QLockFile for the check, QLocalServer/QLocalSocket for the "bring forward" message.
#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace zq::ui {

SingleInstance::SingleInstance(const QString& programName, QObject* parent)
    : QObject(parent), program_(programName) {}

SingleInstance::~SingleInstance() = default;

namespace {
// The user's runtime folder (XDG_RUNTIME_DIR, else the temp folder) and a name part for the user.
QString runtimeFolder() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
    return dir;
}
QString userPart() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::getuid()) : user;
}
} // namespace

QString SingleInstance::lockPath() const {
    return QDir(runtimeFolder()).filePath(QStringLiteral("ZQControl-%1-%2.lock").arg(program_, userPart()));
}

// A path beside the lock: sessions that share the temp folder but not the runtime folder never meet.
QString SingleInstance::serverName() const {
    return QDir(runtimeFolder()).filePath(QStringLiteral("ZQControl-%1-%2.socket").arg(program_, userPart()));
}

bool SingleInstance::acquire() {
    lock_ = std::make_unique<QLockFile>(lockPath());
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    // A lock left by a process that ended is taken over.
    if (lock_->error() == QLockFile::LockFailedError && lock_->removeStaleLockFile() && lock_->tryLock(0))
        return true;
    lock_.reset();
    return false;
}

void SingleInstance::listen() {
    if (server_) return;
    server_ = new QLocalServer(this);
    QLocalServer::removeServer(serverName());
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            s->deleteLater();
            emit activationRequested();
        }
    });
    server_->listen(serverName());
}

bool SingleInstance::notifyFirst() {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(1000)) return false;
    socket.write("activate");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

} // namespace zq::ui
