// Opening a database on a helper thread, so that its key derivation runs beside other start-up work.
#pragma once

#include "Connection.h"

#include <QString>
#include <future>

namespace zq::db {

// Starts cn.open(path, password) at once on a helper thread. Nothing else may touch `cn` until open() or
// the destructor has waited for it.
class OpenAhead {
public:
    OpenAhead(Connection& cn, const QString& path, const QString& password);
    ~OpenAhead();
    OpenAhead(const OpenAhead&) = delete;
    OpenAhead& operator=(const OpenAhead&) = delete;

    // Waits for the open begun ahead; when it was for this path and password its outcome stands (its
    // DbError is thrown here), otherwise the connection opens these now, as Connection::open does.
    void open(const QString& path, const QString& password);

private:
    Connection& cn_;
    QString path_;
    QString password_;
    std::future<void> done_;
};

} // namespace zq::db
