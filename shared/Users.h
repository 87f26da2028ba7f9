// Users of the project database: the login's lookup and password check, and the password writer.
#pragma once

#include "Globals.h"
#include "db/Connection.h"

#include <QString>

namespace zq {

enum class LoginResult {
    Ok,            // gCurrentUserID may take userId
    NoSuchUser,    // "用户不存在，请重新登录!"
    WrongPassword, // "密码不正确，请重新登录！"
    Error,         // "用户名或密码不正确，请重新登录！"
};

struct LoginCheck {
    LoginResult result = LoginResult::Error;
    int userId = -1;
    QString error; // reason for Error, never shown with a password in it
};

struct LoginRules {
    // A row whose stored code equals this exactly is taken even when marked deleted; empty: none.
    QString privilegedCode;
    // The same for the stored code "system" (the console's password check).
    bool allowSystemUser = false;
};

// The privileged user code of a program, from the installation file.
QString privilegedUserCode(Program program);

// Looks `userCode` up in tbUser (without regard to case) and checks `password`. A clear password of an
// older database that matches is replaced by its hash.
LoginCheck CheckLogin(db::Connection& cn, const QString& userCode, const QString& password,
                      const LoginRules& rules);
// The same with the running program's privileged code.
LoginCheck CheckLogin(db::Connection& cn, const QString& userCode, const QString& password,
                      bool allowSystemUser);

// Stores the hash of `password` for the user; false when there is no such user or the database refuses.
bool SetUserPassword(db::Connection& cn, int userId, const QString& password);

} // namespace zq
