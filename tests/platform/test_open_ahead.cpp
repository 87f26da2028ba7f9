// Opening a database ahead on a helper thread: the connection, or its error, as the caller would have had it.
#include "TestSupport.h"

#include "db/OpenAhead.h"

#include <mutex>
#include <thread>
#include <vector>

using zq::db::Connection;
using zq::db::DbError;
using zq::db::DbErrorKind;
using zq::db::OpenAhead;

namespace {

class OpenAheadTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        for (const char* name : {"a.cfg", "b.cfg"}) {
            Connection c;
            c.create(path(name), kPassword);
            c.execute("CREATE TABLE T (Name varchar(10))");
            c.execute("INSERT INTO T (Name) VALUES (?)", {QString::fromLatin1(name)});
        }
    }
    QString nameIn(Connection& cn) { return cn.query("SELECT Name FROM T").text("Name"); }
    const QString kPassword = QStringLiteral("Secret#123");
};

TEST_F(OpenAheadTest, TheConnectionOpenedAheadIsTakenOver) {
    Connection cn;
    OpenAhead ahead(cn, path("a.cfg"), kPassword);
    ahead.open(path("a.cfg"), kPassword);
    ASSERT_TRUE(cn.isOpen());
    EXPECT_EQ(nameIn(cn), "a.cfg");
    cn.execute("INSERT INTO T (Name) VALUES ('more')");
    EXPECT_EQ(cn.query("SELECT COUNT(*) AS N FROM T").int32("N"), 2);
}

TEST_F(OpenAheadTest, ItsErrorComesWhereTheOpenWouldHaveThrown) {
    struct Row {
        const char* file;
        const char* password;
        DbErrorKind kind;
    } rows[] = {{"a.cfg", "wrong", DbErrorKind::WrongKey},
                {"missing.cfg", "Secret#123", DbErrorKind::NotFound}};
    for (const Row& r : rows) {
        Connection cn;
        OpenAhead ahead(cn, path(r.file), r.password);
        try {
            ahead.open(path(r.file), r.password);
            ADD_FAILURE() << r.file << " opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), r.kind) << r.file;
        }
        EXPECT_FALSE(cn.isOpen()) << r.file;
    }
}

TEST_F(OpenAheadTest, AnotherPathAskedForLaterIsOpenedInstead) {
    // The setting changed between the early read and the start-up's: the start-up's file counts, also when
    // the early one failed.
    Connection cn;
    OpenAhead ahead(cn, path("a.cfg"), kPassword);
    ahead.open(path("b.cfg"), kPassword);
    EXPECT_EQ(nameIn(cn), "b.cfg");

    Connection other;
    OpenAhead failing(other, path("missing.cfg"), kPassword);
    failing.open(path("a.cfg"), kPassword);
    EXPECT_EQ(nameIn(other), "a.cfg");
}

TEST_F(OpenAheadTest, LeftUnusedItWaitsForItsThreadBeforeGoing) {
    Connection cn;
    { OpenAhead ahead(cn, path("a.cfg"), kPassword); }
    ASSERT_TRUE(cn.isOpen()) << "the open ended before the object went";
    EXPECT_EQ(nameIn(cn), "a.cfg");
}

TEST_F(OpenAheadTest, AFailedOpenAheadIsDoneAgainOnTheCallersThread) {
    // The start-up's own open (the in-use mark, the page check, any work it shows on the splash) then runs
    // where it would have run without the helper thread.
    std::vector<std::thread::id> threads;
    std::mutex m;
    OpenAhead::Opener opener = [&](Connection& cn, const QString& p, const QString& pw) {
        {
            std::lock_guard<std::mutex> hold(m);
            threads.push_back(std::this_thread::get_id());
        }
        cn.open(p, pw);
    };
    Connection cn;
    OpenAhead ahead(cn, path("a.cfg"), "wrong", opener);
    EXPECT_THROW(ahead.open(path("a.cfg"), "wrong"), DbError);
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], std::this_thread::get_id());

    Connection good;
    threads.clear();
    OpenAhead once(good, path("a.cfg"), kPassword, opener);
    once.open(path("a.cfg"), kPassword);
    EXPECT_EQ(threads.size(), 1u) << "a good open ahead is taken as it is";
    EXPECT_EQ(nameIn(good), "a.cfg");
}

} // namespace
