// One running instance per program: a lock file, and a local socket to bring the first one forward.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace zq::ui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& programName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (it then holds the lock until it ends).
    bool acquire();
    // The first instance listens; a later one calls notifyFirst() and the first emits activationRequested.
    void listen();
    bool notifyFirst();

    // The lock and the socket live in the user's runtime folder (XDG_RUNTIME_DIR, else the temp folder).
    QString lockPath() const;
    QString serverName() const;

signals:
    void activationRequested();

private:
    QString program_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace zq::ui
