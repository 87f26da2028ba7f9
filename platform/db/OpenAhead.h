// Opening a database on a helper thread, so that its key derivation runs beside other start-up work.
#pragma once

#include "Connection.h"

#include <QString>
#include <functional>
#include <future>

namespace zq::db {

// Starts opener(cn, path, password) at once on a helper thread. Nothing else may touch `cn` until open() or
// the destructor has waited for it. The opener leaves `cn` closed when it throws.
class OpenAhead {
public:
    using Opener = std::function<void(Connection&, const QString& path, const QString& password)>;
    OpenAhead(Connection& cn, const QString& path, const QString& password, Opener opener = plainOpen());
    ~OpenAhead();
    OpenAhead(const OpenAhead&) = delete;
    OpenAhead& operator=(const OpenAhead&) = delete;

    // Waits for the open begun ahead. When it opened this path with this password, the connection is taken
    // as it is; otherwise (another file, or a failure) the opener runs again here, so its error, or any work
    // it does only on this thread, comes where an open without this object would have had it.
    void open(const QString& path, const QString& password);

    static Opener plainOpen();

private:
    Connection& cn_;
    QString path_;
    QString password_;
    Opener opener_;
    std::future<void> done_;
};

} // namespace zq::db
