// The helper thread of OpenAhead: one Connection::open, its error kept for the caller.
#include "OpenAhead.h"

namespace zq::db {

OpenAhead::OpenAhead(Connection& cn, const QString& path, const QString& password)
    : cn_(cn), path_(path), password_(password) {
    done_ = std::async(std::launch::async, [&cn, path, password] { cn.open(path, password); });
}

OpenAhead::~OpenAhead() {
    if (!done_.valid()) return;
    try {
        done_.get();
    } catch (const DbError&) {
    }
}

void OpenAhead::open(const QString& path, const QString& password) {
    if (done_.valid()) {
        const bool same = path == path_ && password == password_;
        try {
            done_.get();
        } catch (const DbError&) {
            if (same) throw;
        }
        if (same) return;
    }
    cn_.open(path, password);
}

} // namespace zq::db
