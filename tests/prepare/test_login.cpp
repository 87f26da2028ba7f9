// The login check on tbUser: lookup without regard to case, deleted rows, privileged codes, passwords.
#include "PrepareFixtures.h"
#include "TestSupport.h"

#include "PrepareDatabase.h"
#include "Schema.h"
#include "Users.h"
#include "os/Cp936.h"
#include "os/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <sodium.h>
#include <stdexcept>

using namespace zq;

namespace {

// Runs CheckLogin and SetUserPassword against a small tbUser table and checks the result, the user
// id and the stored bytes. The Login fixture hashes two passwords once for the suite, then gives
// each test its own database with ten users, numbered 0 to 9 in insertion order; the expected ids
// rest on that order. The tests either pass explicit LoginRules or let the current program and
// installation choose them, and TearDown sets the program back. DefaultAccounts uses no such
// table: it starts from a version 0 database and logs in with the accounts PrepareDatabase
// creates.
class Login : public zqtest::TempFolderTest {
protected:
    // Hashes with the smallest work factors: verifying reads the factors from the hash, so the table stays
    // fast.
    static QByteArray cheapHash(const char* password) {
        // crypto_pwhash_str writes a zero-terminated text into a buffer of this size, so
        // QByteArray(out) takes it up to the terminator. The salt is random and the hash differs
        // from run to run, so a test must not expect fixed bytes.
        char out[crypto_pwhash_STRBYTES];
        if (sodium_init() < 0 ||
            crypto_pwhash_str(out, password, std::strlen(password), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN) != 0)
            throw std::runtime_error("libsodium");
        return QByteArray(out);
    }
    // Runs once before the first test of the suite. The two accessors return references to
    // function-local statics, which are filled here and then read by SetUp for each new table.
    static void SetUpTestSuite() {
        secretHash() = cheapHash("secret");
        adminHash() = cheapHash("zqadmin");
    }
    static QByteArray& secretHash() {
        static QByteArray h;
        return h;
    }
    static QByteArray& adminHash() {
        static QByteArray h;
        return h;
    }
    void SetUp() override {
        TempFolderTest::SetUp();
        const QString db = path("Corvane.cfg");
        createStartingDatabase(db, zqtest::databasePassword());
        cn.open(db, zqtest::databasePassword());
        // The starting database has no tbUser, so the table is made here. The inserts below leave
        // UserID out and let IDENTITY(0,1) count up from 0.
        cn.execute(
            "CREATE TABLE tbUser (UserID int IDENTITY(0,1),UserCode VARCHAR(10) NOT NULL,UserPassword IMAGE "
            "NULL,UserName VARCHAR(20) NULL,Description TEXT NULL,CreateTime DATETIME NULL,IsDeleted bit "
            "NOT NULL,CONSTRAINT PK_USER PRIMARY KEY (UserID))");
        // The code dup exists twice with the deleted row first, so a lookup that stopped at the
        // first match would find the wrong one. blank holds zero bytes and nullpw holds NULL; both
        // must accept the empty password and no other.
        struct Row {
            const char* code;
            QVariant password;
            bool deleted;
        } rows[] = {
            {"corvane", secretHash(), true},             // 0
            {"admin", adminHash(), false},               // 1
            {"ghost", secretHash(), true},               // 2
            {"dup", os::toCp936("old"), true},           // 3
            {"dup", secretHash(), false},                // 4
            {"system", secretHash(), true},              // 5
            {"Ivok", secretHash(), true},                // 6
            {"blank", QByteArray(), false},              // 7
            {"nullpw", QVariant(), false},               // 8
            {"legacy", os::toCp936("旧密码Ab1"), false}, // 9
        };
        for (const Row& r : rows)
            cn.execute("INSERT INTO tbUser (UserCode, UserPassword, IsDeleted) VALUES (?, ?, ?)",
                       {r.code, r.password, r.deleted});
    }
    void TearDown() override {
        cn.close();
        // A test may have switched the program, and that setting outlives the fixture; the next
        // test would otherwise start with another privileged code.
        setCurrentProgram(Program::Maker);
        TempFolderTest::TearDown();
    }
    QByteArray stored(int id) {
        return cn.query("SELECT UserPassword FROM tbUser WHERE UserID=?", {id}).bytes("UserPassword");
    }

    db::Connection cn;
};

// Deleted users are found only when the rules exempt them, by privilegedCode or, for system, by
// allowSystemUser. The typed code may differ in case from the stored one, yet row 6, stored with a
// capital, is expected not to match a privileged code in lower case. A trailing space makes it
// another code, and a failed login gives the user id -1.
TEST_F(Login, TableOfCases) {
    const LoginRules maker{"ivok", false};
    const LoginRules console{"corvane", false};
    const LoginRules consoleSystem{"corvane", true};
    const LoginRules none{"", false};
    struct Case {
        const char* code;
        const char* password;
        LoginRules rules;
        LoginResult result;
        int userId;
    } cases[] = {
        {"Admin", "zqadmin", maker, LoginResult::Ok, 1},
        {"ADMIN", "zqadmin", maker, LoginResult::Ok, 1},
        {"admin", "ZQADMIN", maker, LoginResult::WrongPassword, -1},
        {"admin", "", maker, LoginResult::WrongPassword, -1},
        {"admin ", "zqadmin", maker, LoginResult::NoSuchUser, -1},
        {"nobody", "secret", maker, LoginResult::NoSuchUser, -1},
        {"ghost", "secret", maker, LoginResult::NoSuchUser, -1},
        {"dup", "secret", maker, LoginResult::Ok, 4},
        {"dup", "old", maker, LoginResult::WrongPassword, -1},
        {"corvane", "secret", maker, LoginResult::NoSuchUser, -1},
        {"corvane", "secret", console, LoginResult::Ok, 0},
        {"CORVANE", "secret", console, LoginResult::Ok, 0},
        {"corvane", "wrong", console, LoginResult::WrongPassword, -1},
        {"corvane", "secret", none, LoginResult::NoSuchUser, -1},
        {"ivok", "secret", maker, LoginResult::NoSuchUser, -1},
        {"system", "secret", console, LoginResult::NoSuchUser, -1},
        {"SYSTEM", "secret", consoleSystem, LoginResult::Ok, 5},
        {"blank", "", maker, LoginResult::Ok, 7},
        {"blank", "x", maker, LoginResult::WrongPassword, -1},
        {"nullpw", "", maker, LoginResult::Ok, 8},
        {"nullpw", " ", maker, LoginResult::WrongPassword, -1},
        {"legacy", "旧密码ab1", maker, LoginResult::WrongPassword, -1},
    };
    // The cases share one table. That works because none of them logs in as legacy with success,
    // which would replace its stored password.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.password + " / " + c.rules.privilegedCode.toStdString() +
                     (c.rules.allowSystemUser ? " +system" : ""));
        LoginCheck r = CheckLogin(cn, c.code, c.password, c.rules);
        EXPECT_EQ(r.result, c.result) << r.error.toStdString();
        EXPECT_EQ(r.userId, c.userId);
    }
}

// The failed attempt comes first because a successful one rewrites the row. The two last logins
// then run against the new hash and show that it still tells upper from lower case.
TEST_F(Login, AClearPasswordOfAnOlderDatabaseIsReplacedByItsHash) {
    const QByteArray before = stored(9);
    ASSERT_TRUE(os::isLegacyClearPassword(before));

    EXPECT_EQ(CheckLogin(cn, "legacy", "wrong", LoginRules{}).result, LoginResult::WrongPassword);
    EXPECT_EQ(stored(9), before) << "a failed attempt changes nothing";

    LoginCheck r = CheckLogin(cn, "legacy", "旧密码Ab1", LoginRules{});
    ASSERT_EQ(r.result, LoginResult::Ok);
    EXPECT_EQ(r.userId, 9);
    const QByteArray after = stored(9);
    EXPECT_FALSE(os::isLegacyClearPassword(after));
    EXPECT_FALSE(after.contains(before));
    EXPECT_EQ(CheckLogin(cn, "legacy", "旧密码Ab1", LoginRules{}).result, LoginResult::Ok);
    EXPECT_EQ(CheckLogin(cn, "legacy", "旧密码ab1", LoginRules{}).result, LoginResult::WrongPassword);
}

// CheckLogin reports a dropped table and a closed connection through its result instead of
// throwing, with the reason in error.
TEST_F(Login, ErrorsGiveTheGenericResult) {
    cn.execute("DROP TABLE tbUser");
    LoginCheck r = CheckLogin(cn, "admin", "zqadmin", LoginRules{});
    EXPECT_EQ(r.result, LoginResult::Error);
    EXPECT_EQ(r.userId, -1);
    EXPECT_FALSE(r.error.isEmpty());

    cn.close();
    r = CheckLogin(cn, "admin", "zqadmin", LoginRules{});
    EXPECT_EQ(r.result, LoginResult::Error);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(Login, PrivilegedCodesComeFromTheInstallation) {
    const auto& inst = zqtest::installation();
    EXPECT_EQ(privilegedUserCode(Program::Maker), inst.makerPrivilegedCode());
    EXPECT_EQ(privilegedUserCode(Program::Console), inst.privilegedCode());
    EXPECT_EQ(privilegedUserCode(Program::Panel), inst.privilegedCode());

    // Another installation names other codes; an empty one exempts nobody.
    const QString conf = path("other.conf");
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Installation]\nDatabasePassword=x\nMakerPrivilegedCode=\nPrivilegedCode=ghost\n");
    f.close();
    os::Installation other;
    ASSERT_TRUE(other.load(conf));
    os::Installation::setCurrent(other);
    // The overload with a bool takes the privileged code from the current program and
    // installation. With the file written above, Panel exempts ghost while Maker has an empty
    // code, so the same login gives Ok and then NoSuchUser.
    setCurrentProgram(Program::Panel);
    EXPECT_EQ(CheckLogin(cn, "ghost", "secret", false).result, LoginResult::Ok);
    EXPECT_EQ(CheckLogin(cn, "corvane", "secret", false).result, LoginResult::NoSuchUser);
    setCurrentProgram(Program::Maker);
    EXPECT_EQ(CheckLogin(cn, "ghost", "secret", false).result, LoginResult::NoSuchUser);
    EXPECT_EQ(CheckLogin(cn, "system", "secret", true).result, LoginResult::Ok);
}

TEST_F(Login, SetUserPasswordStoresAHash) {
    ASSERT_TRUE(SetUserPassword(cn, 1, "新密码X"));
    const QByteArray h = stored(1);
    EXPECT_FALSE(os::isLegacyClearPassword(h));
    EXPECT_FALSE(h.contains(os::toCp936("新密码X")));
    EXPECT_EQ(CheckLogin(cn, "admin", "新密码X", LoginRules{}).result, LoginResult::Ok);
    EXPECT_EQ(CheckLogin(cn, "admin", "zqadmin", LoginRules{}).result, LoginResult::WrongPassword);

    ASSERT_TRUE(SetUserPassword(cn, 1, ""));
    EXPECT_EQ(CheckLogin(cn, "admin", "", LoginRules{}).result, LoginResult::Ok);
    EXPECT_EQ(CheckLogin(cn, "admin", "新密码X", LoginRules{}).result, LoginResult::WrongPassword);

    EXPECT_FALSE(SetUserPassword(cn, 99, "x")) << "no such user";
    cn.close();
    EXPECT_FALSE(SetUserPassword(cn, 1, "x"));
}

// The accounts the upgrade makes, as the three programs' logins meet them.
class DefaultAccounts : public zqtest::TempFolderTest {};

TEST_F(DefaultAccounts, AdminLogsInEverywhereTheServiceAccountOnlyInConsoleAndPanel) {
    const QString folder = path("project");
    ASSERT_TRUE(QDir().mkpath(folder));
    zqtest::buildDatabase(QDir(folder).filePath("Corvane.cfg"), zqtest::Layout{});
    db::Connection cn;
    cn.open(QDir(folder).filePath("Corvane.cfg"), zqtest::databasePassword());
    // PrepareDatabase accepts nullptr for the progress. The version 0 layout has no users, so both
    // accounts met below come from this call.
    ASSERT_EQ(PrepareDatabase(cn, folder, nullptr, 2).status, PrepareStatus::Ready);

    const auto& inst = zqtest::installation();
    const LoginRules maker{inst.makerPrivilegedCode(), false};
    const LoginRules panel{inst.privilegedCode(), false};
    LoginCheck admin = CheckLogin(cn, "Admin", inst.adminPassword(), maker);
    EXPECT_EQ(admin.result, LoginResult::Ok);
    EXPECT_EQ(admin.userId, 1);
    // The service account carries IsDeleted, so Maker's rules, which do not name its code, cannot
    // find it; the panel rules do name it and let it in as user 0.
    EXPECT_EQ(CheckLogin(cn, "corvane", inst.superAdminPassword(), maker).result, LoginResult::NoSuchUser);
    LoginCheck service = CheckLogin(cn, "corvane", inst.superAdminPassword(), panel);
    EXPECT_EQ(service.result, LoginResult::Ok);
    EXPECT_EQ(service.userId, 0);
}

} // namespace
