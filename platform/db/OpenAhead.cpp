// The helper thread of OpenAhead: one open, taken over by the caller or done again on its thread.
#include "OpenAhead.h"

namespace zq::db {

OpenAhead::Opener OpenAhead::plainOpen() {
    return [](Connection& cn, const QString& path, const QString& password) { cn.open(path, password); };
}

OpenAhead::OpenAhead(Connection& cn, const QString& path, const QString& password, Opener opener)
    : cn_(cn), path_(path), password_(password), opener_(std::move(opener)) {
    done_ = std::async(std::launch::async, [this] { opener_(cn_, path_, password_); });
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
        bool opened = true;
        try {
            done_.get();
        } catch (const DbError&) {
            opened = false;
        }
        if (opened && path == path_ && password == password_) return;
        if (opened) cn_.close();
    }
    opener_(cn_, path, password);
}

} // namespace zq::db
