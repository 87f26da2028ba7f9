// The database connection on real SQLCipher files: keys, errors, counters, transactions, bytes.
#include "TestSupport.h"

#include "Schema.h"
#include "db/Connection.h"
#include "db/InUseLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <sys/stat.h>

using zq::db::Connection;
using zq::db::DbError;
using zq::db::DbErrorKind;
using zq::db::InUseLock;

namespace {

// An unreadable file and an empty one both give an empty array.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate drops the old content first, so no longer tail of an earlier file can remain. A partial
// write counts as failure.
bool writeBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Hidden files are listed too, so a journal, log or lock file beside the database shows up. The
// sorting by name lets tests compare the whole list.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

class ConnectionTest : public zqtest::TempFolderTest {
protected:
    // Creates a database with one small table and returns its path. The connection is local and
    // closed on return, so a test starts with a file nobody holds open. The identity column starts
    // at 0, and Name takes at most 10 characters; several tests rely on both.
    QString makeDb(const QString& name = QStringLiteral("a.cfg"), const QString& pw = QStringLiteral("Secret#123")) {
        QString p = path(name);
        Connection c;
        c.create(p, pw);
        c.execute("CREATE TABLE T (ID INT IDENTITY(0,1), Name varchar(10), Data image NULL, "
                  "CONSTRAINT PK_T PRIMARY KEY (ID))");
        return p;
    }
    // Returns the kind of error that a failing open throws, and checks on the way that the
    // password does not appear in the text. An open that succeeds is recorded as a test failure,
    // and the value returned then is only a filler.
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
    // SQLite by default creates a file that is missing when it is opened, so a failed open must be
    // shown to leave none behind.
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_EQ(openError(path("."), "Secret#123"), DbErrorKind::NotFound) << "a folder is no database";
}

TEST_F(ConnectionTest, WrongPasswordAndForeignFilesAreWrongKey) {
    QString p = makeDb();
    // Without the right key an encrypted file cannot be told from one that is no database, so both
    // cases in this test share one kind of error.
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
    // A plain SQLite file starts with this readable 16-byte header. SQLCipher stores its random
    // salt in that place.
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

    // Number 1 is the highest when it is deleted. Taking the highest remaining number plus one
    // would hand out 1 again, so the expected 2 proves a separate counter.
    c.execute("DELETE FROM T WHERE ID=1");
    c.execute("INSERT INTO T (Name) VALUES (?)", {"c"});
    EXPECT_EQ(c.lastInsertId(), 2) << "a deleted number is not handed out again";

    c.BeginTrans();
    c.execute("INSERT INTO T (Name) VALUES (?)", {"d"});
    EXPECT_EQ(c.lastInsertId(), 3);
    // The row with number 3 is undone but the number stays used, so the next row gets 4.
    c.RollbackTrans();
    c.execute("INSERT INTO T (Name) VALUES (?)", {"e"});
    EXPECT_EQ(c.lastInsertId(), 4) << "a rolled-back number is not handed out again";

    // With the table empty and the connection opened anew, neither the rows nor the memory of the
    // old connection can supply the next number 5.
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
    // The second BeginTrans opens an inner level. Its rollback undoes only 'y', and the outer
    // commit then keeps 'x'.
    c.BeginTrans();
    c.execute("INSERT INTO T (Name) VALUES ('y')");
    c.RollbackTrans();
    c.CommitTrans();
    zq::db::Recordset rs = c.query("SELECT Name FROM T ORDER BY ID");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.text("Name"), "x");
    // Each begin needs its own commit or rollback; after both the connection is outside any
    // transaction again.
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(ConnectionTest, BytesComeBackWholeAndNullsReadEmpty) {
    Connection c;
    c.open(makeDb(), "Secret#123");
    QByteArray code;
    // Every byte value occurs 16 times. A zero byte must not end the data, as it would if it were
    // handled as a C string.
    for (int i = 0; i < 4096; ++i) code += char(i % 256); // NULs included
    c.execute("INSERT INTO T (Name, Data) VALUES (?, ?)", {"code", code});
    // An invalid QVariant is stored as NULL. Reading it as text or bytes gives an empty value, and
    // isNull tells it from a stored empty one.
    c.execute("INSERT INTO T (Name, Data) VALUES (?, ?)", {QVariant(), QVariant()});
    zq::db::Recordset rs = c.query("SELECT * FROM T ORDER BY ID");
    EXPECT_EQ(rs.bytes("data"), code) << "fields are found by name without regard to case";
    rs.MoveNext();
    EXPECT_TRUE(rs.isNull("Name"));
    EXPECT_EQ(rs.text("Name"), "");
    EXPECT_TRUE(rs.bytes("Data").isEmpty());
    rs.MoveNext();
    EXPECT_TRUE(rs.isEOF());
    // Past the last row there is no current record, so asking for a field throws instead of
    // returning an empty value.
    EXPECT_THROW(rs.field("Name"), DbError);
}

TEST_F(ConnectionTest, SizedTextIsCheckedLikeJet) {
    Connection c;
    c.open(makeDb(), "Secret#123");
    // Exactly 10 characters fit varchar(10) and 11 do not. SQLite itself ignores the declared
    // length, so the check has to come from the connection.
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
    // Takes away the write permission. The open then still succeeds, with read-only access, and
    // the first write is what fails.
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
    // The access is decided at each open, so once the permission is back the same object becomes
    // writable.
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
    // The uncommitted row must not be visible, and the reader must not be blocked by the writer's
    // open transaction.
    EXPECT_EQ(reader.query("SELECT count(*) AS N FROM T").integer("N"), 0);
    writer.CommitTrans();
    EXPECT_EQ(reader.query("SELECT count(*) AS N FROM T").integer("N"), 1);
}

TEST_F(ConnectionTest, CreateRefusesAnExistingFile) {
    QString p = makeDb();
    Connection c;
    // The password is the right one, so the refusal rests on the existing file alone.
    EXPECT_THROW(c.create(p, "Secret#123"), DbError);
}

TEST_F(ConnectionTest, ForeignFileCheckRefusesUnknownTablesAndTriggers) {
    QString p = makeDb();
    Connection c;
    c.open(p, "Secret#123");
    // The file also contains the IdentitySeed table of the counters. It passes without being
    // listed, so a caller names only its own tables.
    EXPECT_NO_THROW(c.checkForeignFile({"T"}));
    EXPECT_THROW(c.checkForeignFile({"Other"}), DbError);
    // A trigger would run its own statements during ordinary inserts, here emptying the table. It
    // is refused although its table is in the list.
    c.execute("CREATE TRIGGER tr AFTER INSERT ON T BEGIN DELETE FROM T; END");
    EXPECT_THROW(c.checkForeignFile({"T"}), DbError);
}

TEST_F(ConnectionTest, ClosedConnectionReopensWithItsPath) {
    QString p = makeDb();
    Connection c;
    c.open(p, "Secret#123");
    c.close();
    EXPECT_THROW(c.query("SELECT 1"), DbError);
    // reopen takes no arguments, so the path and the password must have survived the close.
    c.reopen();
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.path(), p);
}

TEST_F(ConnectionTest, EveryWritableConnectionUsesTheRollbackJournalAndLeavesOneFile) {
    const QString p = makeDb();
    {
        Connection c;
        c.open(p, "Secret#123");
        EXPECT_EQ(c.query("PRAGMA journal_mode").rows().front().front().toString(), "delete");
        EXPECT_EQ(c.query("PRAGMA synchronous").rows().front().front().toLongLong(), 2) << "full syncs";
        c.BeginTrans();
        c.execute("INSERT INTO T (Name) VALUES ('x')");
        c.CommitTrans();
        // The committed row is in the database file itself: a plain copy made now holds it.
        ASSERT_TRUE(QFile::copy(p, path("copy.cfg")));
        // Checked while the connection is still open: the journal of the commit is already gone,
        // and no log or lock file lies beside the database.
        EXPECT_EQ(filesIn(dir_.path()), QStringList({"a.cfg", "copy.cfg"}));
    }
    Connection copy;
    copy.open(path("copy.cfg"), "Secret#123");
    EXPECT_EQ(copy.query("SELECT count(*) AS N FROM T").integer("N"), 1);
    copy.close();
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"a.cfg", "copy.cfg"}));
}

TEST_F(ConnectionTest, AFileLeftWithAWriteAheadLogIsTurnedBackWhenOpened) {
    const QString p = makeDb();
    {
        // An older build left the file in WAL mode with its last commit still in the log.
        Connection old;
        old.open(p, "Secret#123");
        ASSERT_EQ(old.query("PRAGMA journal_mode=WAL").rows().front().front().toString(), "wal");
        old.execute("INSERT INTO T (Name) VALUES ('in the log')");
        // The three files are copied while `old` is still open. Closing the last connection would
        // move the log into the database and delete it, and the copies would no longer show an
        // unfinished log.
        for (const char* side : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(p + side, path(QStringLiteral("left.cfg") + side))) << side;
    }
    const QString left = path("left.cfg");
    Connection c;
    c.open(left, "Secret#123");
    EXPECT_EQ(c.query("PRAGMA journal_mode").rows().front().front().toString(), "delete");
    // The row existed only in the log, so finding it shows that the log was taken over before the
    // mode changed.
    EXPECT_EQ(c.query("SELECT Name FROM T").text("Name"), "in the log");
    c.close();
    EXPECT_FALSE(QFileInfo::exists(left + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(left + "-shm"));
}

TEST_F(ConnectionTest, AFileOnlyReadKeepsItsBytesAndGetsNothingBesideIt) {
    const QString plain = makeDb(QStringLiteral("plain.cfg"));
    const QString logged = makeDb(QStringLiteral("logged.cfg"));
    {
        // Closing this last connection empties and removes the log, but the file itself stays
        // marked as WAL. That makes `logged` the harder case below.
        Connection c;
        c.open(logged, "Secret#123");
        ASSERT_EQ(c.query("PRAGMA journal_mode=WAL").rows().front().front().toString(), "wal");
        c.execute("INSERT INTO T (Name) VALUES ('x')");
    }
    ASSERT_EQ(filesIn(dir_.path()), QStringList({"logged.cfg", "plain.cfg"}));
    for (const QString& p : {plain, logged}) {
        SCOPED_TRACE(p.toStdString());
        const QByteArray before = bytesOf(p);
        Connection c;
        // An ordinary open of a file marked as WAL would create side files or change its journal
        // mode. Here both files must keep their exact bytes and get no neighbour.
        c.openReadOnly(p, "Secret#123");
        EXPECT_TRUE(c.isReadOnly());
        EXPECT_NO_THROW(c.checkForeignFile({"T"}));
        EXPECT_THROW(c.execute("INSERT INTO T (Name) VALUES ('no')"), DbError);
        EXPECT_EQ(filesIn(dir_.path()), QStringList({"logged.cfg", "plain.cfg"})) << "no journal, log or lock";
        c.close();
        // The object must remember how it was opened; falling back to a writable open here could
        // alter the file.
        c.reopen();
        EXPECT_TRUE(c.isReadOnly()) << "a reopen keeps the access";
        c.close();
        EXPECT_EQ(bytesOf(p), before);
    }
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"logged.cfg", "plain.cfg"}));
}

TEST_F(ConnectionTest, AnEmptyFileIsNeverMadeADatabase) {
    const QString p = path("empty.cfg");
    // SQLite takes a file of zero bytes for a new, empty database and would accept any key. It has
    // to be refused, and its size must stay 0.
    ASSERT_TRUE(writeBytes(p, {}));
    EXPECT_EQ(openError(p, "Secret#123"), DbErrorKind::WrongKey);
    Connection c;
    EXPECT_THROW(c.openReadOnly(p, "Secret#123"), DbError);
    EXPECT_EQ(QFileInfo(p).size(), 0);
    EXPECT_EQ(filesIn(dir_.path()), QStringList{"empty.cfg"});
}

TEST_F(ConnectionTest, QuickCheckNamesDamagedPagesAndTheFile) {
    const QString sound = makeDb(QStringLiteral("sound.cfg"));
    {
        Connection c;
        c.open(sound, "Secret#123");
        c.BeginTrans();
        // 400 rows of 300 bytes make at least 120000 bytes, so the file has many pages and its
        // middle lies well away from the first one. A single transaction avoids a sync for each
        // row.
        for (int i = 0; i < 400; ++i) c.execute("INSERT INTO T (Name, Data) VALUES (?, ?)", {"n", QByteArray(300, char(i))});
        c.CommitTrans();
        EXPECT_NO_THROW(c.quickCheck());
    }
    const QByteArray good = bytesOf(sound);
    ASSERT_GT(good.size(), 100000);
    QByteArray flipped = good;
    // Inverting all bits guarantees that each of the eight bytes really changes, whatever its
    // value was.
    for (int i = 0; i < 8; ++i) flipped[good.size() / 2 + i] = char(~flipped[good.size() / 2 + i]);
    // Cutting off 500 bytes leaves a partial page at the end, since the smallest SQLite page has
    // 512 bytes. The flipped case keeps the length, so only a check of the content can find it.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"last pages cut off", good.left(good.size() - 5000)},
                 {"last bytes cut off", good.left(good.size() - 500)},
                 {"bytes flipped mid-file", flipped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(QString::fromUtf8(c.name) + ".cfg");
        ASSERT_TRUE(writeBytes(p, c.bytes));
        Connection cn;
        // Both calls stand in one try block, because the damage may be noticed by the open or only
        // by the check. In either case the kind must be Damaged and not WrongKey.
        try {
            cn.open(p, "Secret#123");
            cn.quickCheck();
            ADD_FAILURE() << "a damaged file passed the check";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::Damaged);
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("数据库文件已损坏: ") + p)) << e.text().toStdString();
        }
        // Closed before the comparison, so that anything written while closing would be found as
        // well.
        cn.close();
        EXPECT_EQ(bytesOf(p), c.bytes) << "the damaged file is left as it was";
    }
}

TEST_F(ConnectionTest, ErrorTextsAreChineseWithSqlitesTextInBrackets) {
    Connection c;
    c.open(makeDb(), "Secret#123");
    try {
        c.query("SELECT * FROM NoSuchTable");
        ADD_FAILURE();
    } catch (const DbError& e) {
        // The part in brackets is SQLite's own message, which keeps the name of the missing table
        // readable.
        EXPECT_EQ(e.text(), QStringLiteral("数据库操作失败（no such table: NoSuchTable）"));
    }
}

// The counters of a file from outside name their columns in the file itself: a name that is no column of
// its table is no counter, and never becomes part of a statement.
TEST_F(ConnectionTest, ACounterNamingNoRealColumnIsLeftOut) {
    const QString p = makeDb();
    // The first name would change the meaning of a statement if it were pasted in. The second is a
    // real column, but of IdentitySeed and not of T. The third is empty.
    struct Case {
        const char* name;
        const char* column;
    } cases[] = {{"statement text", "ID) FROM T UNION SELECT 1000000 --"},
                 {"another table's column", "TableName"},
                 {"empty", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            // The connection has its own block, so the change is committed and closed before the
            // next open reads the counters.
            Connection raw;
            raw.open(p, "Secret#123");
            raw.execute("UPDATE IdentitySeed SET ColumnName=? WHERE TableName='T'", {QString::fromUtf8(k.column)});
        }
        Connection c;
        c.open(p, "Secret#123");
        // The case name is cut to 10 characters because the Name column takes no more.
        EXPECT_NO_THROW(c.execute("INSERT INTO T (Name) VALUES (?)", {QString::fromUtf8(k.name).left(10)}));
        EXPECT_EQ(c.query("SELECT count(*) AS N FROM T").integer("N"), 1);
        // Empties the table, so the count of 1 holds in the next round too.
        c.execute("DELETE FROM T");
    }
    {
        Connection raw;
        raw.open(p, "Secret#123");
        raw.execute("UPDATE IdentitySeed SET ColumnName='id' WHERE TableName='T'");
    }
    Connection c;
    c.open(p, "Secret#123");
    c.execute("INSERT INTO T (Name) VALUES ('real')");
    // The table was emptied, and the row gets the seed 0: the counter is in use again although
    // 'id' and ID differ in case.
    EXPECT_EQ(c.query("SELECT ID FROM T").integer("ID"), 0) << "a real column in another letter case counts";
}

TEST_F(ConnectionTest, ACopyHoldsWhatAnotherConnectionJustCommitted) {
    const QString p = makeDb();
    Connection copier, writer;
    // The copier is connected before the row is written, so an outdated view of the file would
    // show up as a missing row.
    copier.open(p, "Secret#123");
    writer.open(p, "Secret#123");
    writer.BeginTrans();
    writer.execute("INSERT INTO T (Name, Data) VALUES ('late', ?)", {QByteArray(5000, 'z')});
    writer.CommitTrans();
    copier.copyTo(path("copy.cfg"));
    EXPECT_THROW(copier.copyTo(path("copy.cfg")), DbError) << "never over an existing file";
    Connection copy;
    // Opened read-only first, so the copy is examined just as copyTo left it, before the insert
    // below changes it.
    copy.openReadOnly(path("copy.cfg"), "Secret#123");
    EXPECT_EQ(copy.query("SELECT Name FROM T").text("Name"), "late");
    EXPECT_NO_THROW(copy.checkForeignFile({"T"}));
    copy.close();
    copy.open(path("copy.cfg"), "Secret#123");
    copy.execute("INSERT INTO T (Name) VALUES ('next')");
    // The row 'late' had number 0, so the next number in the copy is 1.
    EXPECT_EQ(copy.lastInsertId(), 1) << "the counters came along";
    EXPECT_THROW(Connection().open(path("copy.cfg"), "wrong"), DbError) << "under the same password";
}

TEST_F(ConnectionTest, AWriteThatCannotGetTheLockFailsAfterTheBusyTimeOut) {
    const QString p = makeDb();
    Connection holder, writer;
    holder.open(p, "Secret#123");
    writer.open(p, "Secret#123");
    // EXCLUSIVE takes the lock on the whole file at once, without waiting for a first write.
    holder.execute("BEGIN EXCLUSIVE");
    QElapsedTimer waited;
    waited.start();
    try {
        writer.execute("INSERT INTO T (Name) VALUES ('late')");
        ADD_FAILURE() << "a write went through another's lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Busy);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("数据库文件正被其它程序使用: ") + p)) << e.text().toStdString();
    }
    // The tolerance of 100 ms allows for timer differences. A failure straight away would still be
    // caught.
    EXPECT_GE(waited.elapsed(), Connection::kBusyTimeoutMs - 100) << "it waited for the lock first";
    holder.execute("COMMIT");
    // The timeout leaves the writer usable: the same connection succeeds once the lock is
    // released.
    EXPECT_NO_THROW(writer.execute("INSERT INTO T (Name) VALUES ('now')"));
}

// Another program holds a write for a while: a write here waits for it and then goes through.
TEST_F(ConnectionTest, AWriteWaitsForAnotherProgramsWriteAndGetsThrough) {
    const QString p = path("Corvane.cfg");
    zq::createStartingDatabase(p, zqtest::databasePassword());
    zqtest::ChildProgram child("lockwrite", p, {"1500"});
    // Waiting for this line ensures that the child holds its lock before the write below begins;
    // otherwise the test could pass without any waiting.
    ASSERT_EQ(child.readLine(), "locked");
    Connection c;
    c.open(p, zqtest::databasePassword());
    EXPECT_NO_THROW(c.execute("INSERT INTO Settings (Setting, SetValue) VALUES ('here', 'waited')"));
    EXPECT_EQ(child.readLine(), "committed");
    // The count of 2 includes the child's row as well as this one, so neither write was lost.
    EXPECT_EQ(c.query("SELECT count(*) AS N FROM Settings WHERE Setting IN ('here', 'child')").integer("N"), 2);
}

TEST(InUseLockTest, SharedHoldsTogetherAndKeepAWholeFileOperationOut) {
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath("Corvane.cfg");
    // Four objects in one process play four programs, so a hold has to belong to the object and
    // not to the process.
    InUseLock a, b, whole, late;
    ASSERT_TRUE(a.lockShared(db, 0));
    ASSERT_TRUE(b.lockShared(db, 0)) << "several programs have the project open together";
    EXPECT_TRUE(QFileInfo::exists(db + ".lock"));
    EXPECT_FALSE(whole.tryLockExclusive(db)) << "not while a program has it open";
    a.unlock();
    // One shared hold has ended, but the one of `b` remains and is enough to refuse the exclusive
    // lock.
    EXPECT_FALSE(whole.tryLockExclusive(db));
    // The one holder turns its own shared hold into the exclusive one and back.
    EXPECT_TRUE(b.tryLockExclusive(db));
    EXPECT_FALSE(late.lockShared(db, 50)) << "a start waits while the file is replaced";
    // Goes back to a shared hold, which lets `late` in while `b` still has the file in use.
    b.downgrade();
    EXPECT_TRUE(late.lockShared(db, 0));
    // Fails because `late` now shares the file; `b` was able to convert before only as the sole
    // holder.
    EXPECT_FALSE(b.tryLockExclusive(db));
    EXPECT_TRUE(b.isHeld() && !b.isExclusive()) << "a failed conversion keeps the shared hold";
    EXPECT_FALSE(whole.tryLockExclusive(db));
    b.unlock();
    late.unlock();
    // Works only after both shared holds are released, which shows that the failed attempts left
    // no hold behind.
    EXPECT_TRUE(whole.tryLockExclusive(db));
}

} // namespace
