// Errors of the database layer: a kind the callers decide on, and a Chinese text without secrets.
#pragma once

#include <QString>
#include <stdexcept>

namespace zq::db {

enum class DbErrorKind {
    NotFound,  // the file is missing or cannot be opened
    WrongKey,  // the password does not fit, or the file is empty, damaged at its start or no database
    Damaged,   // the file opened with its password, but its pages are damaged
    ReadOnly,  // a write on a read-only database
    Busy,      // another program holds the file longer than the busy time-out
    Constraint,
    Other,
};

class DbError : public std::runtime_error {
public:
    DbError(DbErrorKind kind, int code, const QString& text)
        : std::runtime_error(text.toStdString()), kind_(kind), code_(code), text_(text) {}
    DbErrorKind kind() const { return kind_; }
    int code() const { return code_; } // SQLite result code, 0 when none
    const QString& text() const { return text_; }

private:
    DbErrorKind kind_;
    int code_;
    QString text_;
};

} // namespace zq::db
