// tbUser lookup by code, password verification with the shared hash helper, hashed password writes.
#include "Users.h"

#include "os/Installation.h"
#include "os/PasswordHash.h"

#include <exception>

namespace zq {

// Checks a user code and password against tbUser and writes passwords as hashes. CheckLogin
// settles on one row, verifies its password and, if that was still stored in clear, has
// SetUserPassword replace it before reporting success. Database errors and other standard
// exceptions come back as an error text or false instead of reaching the caller.
QString privilegedUserCode(Program program) {
    const os::Installation& inst = os::Installation::current();
    return program == Program::Maker ? inst.makerPrivilegedCode() : inst.privilegedCode();
}

LoginCheck CheckLogin(db::Connection& cn, const QString& userCode, const QString& password,
                      const LoginRules& rules) {
    LoginCheck check;
    try {
        db::Recordset rs =
            cn.query(QStringLiteral("SELECT UserID, UserCode, UserName, UserPassword, IsDeleted FROM tbUser "
                                    "WHERE UserCode=? COLLATE NOCASE ORDER BY UserID"),
                     {userCode});
        if (!rs.isEOF()) {
            const QString stored = rs.text(QStringLiteral("UserCode"));
            // Decided on the first row alone, and with exact case although the query ignores it: a
            // stored "system" can be exempt, "System" is not. An exempt row is used even when
            // marked deleted. The empty check keeps an unset privileged code from matching a row
            // with an empty code.
            const bool exempt = (!rules.privilegedCode.isEmpty() && stored == rules.privilegedCode) ||
                                (rules.allowSystemUser && stored == QLatin1String("system"));
            if (!exempt)
                while (!rs.isEOF() && rs.integer(QStringLiteral("IsDeleted")) != 0)
                    rs.MoveNext();
        }
        if (rs.isEOF()) {
            check.result = LoginResult::NoSuchUser;
            return check;
        }
        const int userId = rs.int32(QStringLiteral("UserID"));
        const QByteArray verifier = rs.bytes(QStringLiteral("UserPassword"));
        if (!os::verifyPassword(verifier, password)) {
            check.result = LoginResult::WrongPassword;
            return check;
        }
        // The clear value of an older database gives way to its hash; a database that refuses the
        // write (read-only) still lets the user in.
        if (os::isLegacyClearPassword(verifier)) SetUserPassword(cn, userId, password);
        check.result = LoginResult::Ok;
        check.userId = userId;
    } catch (const db::DbError& e) {
        // Starts afresh so that nothing set before the exception is returned beside the error.
        check = LoginCheck{};
        check.error = e.text();
    } catch (const std::exception& e) {
        check = LoginCheck{};
        check.error = QString::fromLocal8Bit(e.what());
    }
    return check;
}

LoginCheck CheckLogin(db::Connection& cn, const QString& userCode, const QString& password,
                      bool allowSystemUser) {
    return CheckLogin(cn, userCode, password,
                      LoginRules{privilegedUserCode(currentProgram()), allowSystemUser});
}

bool SetUserPassword(db::Connection& cn, int userId, const QString& password) {
    try {
        // An unknown userId changes no row and so gives false, as an exception does.
        return cn.execute(QStringLiteral("UPDATE tbUser SET UserPassword=? WHERE UserID=?"),
                          {os::hashPassword(password), userId}) > 0;
    } catch (const db::DbError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zq
