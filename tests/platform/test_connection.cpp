// The database connection on real SQLCipher files: keys, errors, counters, transactions, bytes.
#include "TestSupport.h"

#include "db/Connection.h"

#include <QFile>
#include <sys/stat.h>

using zq::db::Connection;
using zq::db::DbError;
using zq::db::DbErrorKind;

namespace {

class ConnectionTest : public zqtest::TempFolderTest {
protected:
    QString makeDb(const QString& name = QStringLiteral("a.cfg"), const QString& pw = QStringLiteral("Secret#123")) {
        QString p = path(name);
        Connection c;
        c.create(p, pw);
        c.execute("CREATE TABLE T (ID INT IDENTITY(0,1), Name varchar(10), Data image NULL, "
                  "CONSTRAINT PK_T PRIMARY KEY (ID))");
        return p;
    }
    DbErrorKind openError(const QString& p, const QString& pw) {
        Connection c;
        try {
            c.open(p, pw);
        } catch (const DbError& e) {
            EXPECT_FALSE(e.text().contains(pw)) << "a password must never be part of an error text";
            return e.kind();
        }
        ADD_FAILURE() << "open succeeded";
        return DbErrorKind::Other;
    }
};

TEST_F(ConnectionTest, MissingFileIsNotFoundAndNothingIsCreated) {
    QString p = path("missing.cfg");
    EXPECT_EQ(openError(p, "Secret#123"), DbErrorKind::NotFound);
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_EQ(openError(path("."), "Secret#123"), DbErrorKind::NotFound) << "a folder is no database";
}

TEST_F(ConnectionTest, WrongPasswordAndForeignFilesAreWrongKey) {
    QString p = makeDb();
    EXPECT_EQ(openError(p, "wrong"), DbErrorKind::WrongKey);

    QString text = path("notes.cfg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_EQ(openError(text, "Secret#123"), DbErrorKind::WrongKey);
    EXPECT_EQ(QFileInfo(text).size(), 8192) << "a foreign file is left as it was";
}

TEST_F(ConnectionTest, FileIsEncryptedOnDisk) {
    QString p = makeDb();
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray head = f.read(16);
    EXPECT_FALSE(head.startsWith("SQLite format 3"));
}

TEST_F(ConnectionTest, IdentityStartsAtSeedAndNeverReusesANumber) {
    QString p = makeDb();
    Connection c;
    c.open(p, "Secret#123");
    c.execute("INSERT INTO T (Name) VALUES (?)", {"a"});
    EXPECT_EQ(c.lastInsertId(), 0);
    c.execute("INSERT INTO T (Name) VALUES (?)", {"b"});
    EXPECT_EQ(c.lastInsertId(), 1);

    c.execute("DELETE FROM T WHERE ID=1");
    c.execute("INSERT INTO T (Name) VALUES (?)", {"c"});
    EXPECT_EQ(c.lastInsertId(), 2) << "a deleted number is not handed out again";

    c.BeginTrans();
    c.execute("INSERT INTO T (Name) VALUES (?)", {"d"});
    EXPECT_EQ(c.lastInsertId(), 3);
    c.RollbackTrans();
    c.execute("INSERT INTO T (Name) VALUES (?)", {"e"});
    EXPECT_EQ(c.lastInsertId(), 4) << "a rolled-back number is not handed out again";

    c.execute("DELETE FROM T");
    c.close();
    c.open(p, "Secret#123");
    c.execute("INSERT INTO T (Name) VALUES (?)", {"f"});
    EXPECT_EQ(c.lastInsertId(), 5) << "the counter is kept in the file";
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBackAndNest) {
    Connection c;
    c.open(makeDb(), "Secret#123");
    c.BeginTrans();
    c.execute("INSERT INTO T (Name) VALUES ('x')");
    c.BeginTrans();
    c.execute("INSERT INTO T (Name) VALUES ('y')");
    c.RollbackTrans();
    c.CommitTrans();
    zq::db::Recordset rs = c.query("SELECT Name FROM T ORDER BY ID");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.text("Name"), "x");
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(ConnectionTest, BytesComeBackWholeAndNullsReadEmpty) {
    Connection c;
    c.open(makeDb(), "Secret#123");
    QByteArray code;
    for (int i = 0; i < 4096; ++i) code += char(i % 256); // NULs included
    c.execute("INSERT INTO T (Name, Data) VALUES (?, ?)", {"code", code});
    c.execute("INSERT INTO T (Name, Data) VALUES (?, ?)", {QVariant(), QVariant()});
    zq::db::Recordset rs = c.query("SELECT * FROM T ORDER BY ID");
    EXPECT_EQ(rs.bytes("data"), code) << "fields are found by name without regard to case";
    rs.MoveNext();
    EXPECT_TRUE(rs.isNull("Name"));
    EXPECT_EQ(rs.text("Name"), "");
    EXPECT_TRUE(rs.bytes("Data").isEmpty());
    rs.MoveNext();
    EXPECT_TRUE(rs.isEOF());
    EXPECT_THROW(rs.field("Name"), DbError);
}

TEST_F(ConnectionTest, SizedTextIsCheckedLikeJet) {
    Connection c;
    c.open(makeDb(), "Secret#123");
    EXPECT_NO_THROW(c.execute("INSERT INTO T (Name) VALUES (?)", {QString(10, 'a')}));
    try {
        c.execute("INSERT INTO T (Name) VALUES (?)", {QString(11, 'a')});
        ADD_FAILURE() << "an overlong text was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Constraint);
    }
}

TEST_F(ConnectionTest, WriteProtectedFileOpensReadOnly) {
    QString p = makeDb();
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0);
    Connection c;
    c.open(p, "Secret#123");
    EXPECT_TRUE(c.isReadOnly());
    EXPECT_EQ(c.query("SELECT count(*) AS N FROM T").integer("N"), 0);
    try {
        c.execute("INSERT INTO T (Name) VALUES ('x')");
        ADD_FAILURE() << "a read-only database took a write";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::ReadOnly);
    }
    c.close();
    ::chmod(QFile::encodeName(p).constData(), 0644);
    c.open(p, "Secret#123");
    EXPECT_FALSE(c.isReadOnly());
}

TEST_F(ConnectionTest, SecondConnectionReadsWhileFirstWrites) {
    QString p = makeDb();
    Connection writer, reader;
    writer.open(p, "Secret#123");
    reader.open(p, "Secret#123");
    writer.BeginTrans();
    writer.execute("INSERT INTO T (Name) VALUES ('w')");
    EXPECT_EQ(reader.query("SELECT count(*) AS N FROM T").integer("N"), 0);
    writer.CommitTrans();
    EXPECT_EQ(reader.query("SELECT count(*) AS N FROM T").integer("N"), 1);
}

TEST_F(ConnectionTest, CreateRefusesAnExistingFile) {
    QString p = makeDb();
    Connection c;
    EXPECT_THROW(c.create(p, "Secret#123"), DbError);
}

TEST_F(ConnectionTest, ForeignFileCheckRefusesUnknownTablesAndTriggers) {
    QString p = makeDb();
    Connection c;
    c.open(p, "Secret#123");
    EXPECT_NO_THROW(c.checkForeignFile({"T"}));
    EXPECT_THROW(c.checkForeignFile({"Other"}), DbError);
    c.execute("CREATE TRIGGER tr AFTER INSERT ON T BEGIN DELETE FROM T; END");
    EXPECT_THROW(c.checkForeignFile({"T"}), DbError);
}

TEST_F(ConnectionTest, ClosedConnectionReopensWithItsPath) {
    QString p = makeDb();
    Connection c;
    c.open(p, "Secret#123");
    c.close();
    EXPECT_THROW(c.query("SELECT 1"), DbError);
    c.reopen();
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.path(), p);
}

} // namespace
