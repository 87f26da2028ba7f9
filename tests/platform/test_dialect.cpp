// Jet statements as the database layer rewrites them, and the one date-time format.
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/JetDialect.h"

using namespace zq::db;

namespace {

// Compares translated Jet SQL with the expected SQLite text, then runs such statements against a
// database file. translateColumnDefinition() handles a single column, while translateJet() takes a
// whole statement and returns a list of statements plus the identity columns it found. The last
// test goes through Connection instead, where column types, counters, range checks and date-time
// text have to work together.
TEST(JetDialect, ColumnTypesMapToSqlite) {
    // SQLite does not enforce declared lengths or integer widths, so the limits become CHECK
    // clauses: varchar(50) gives length(Name) <= 50, and tinyint gives BETWEEN 0 AND 255. A bit
    // column gets no range check.
    struct Case {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"Name varchar(50) NULL", "Name TEXT COLLATE NOCASE NULL CHECK (length(Name) <= 50)"},
        {"Description text NULL", "Description TEXT COLLATE NOCASE NULL"},
        {"ID smallint NOT NULL", "ID INTEGER NOT NULL CHECK (ID BETWEEN -32768 AND 32767)"},
        {"fld状态 tinyint", "fld状态 INTEGER CHECK (fld状态 BETWEEN 0 AND 255)"},
        {"IsDeleted bit NOT NULL", "IsDeleted INTEGER NOT NULL"},
        {"Picture image NULL", "Picture BLOB NULL"},
        {"CreateTime DATETIME NULL", "CreateTime TEXT NULL"},
        {"FontSize float", "FontSize REAL"},
        {"[fld命令号] int", "[fld命令号] INTEGER CHECK ([fld命令号] BETWEEN -2147483648 AND 2147483647)"},
    };
    for (const Case& c : cases) EXPECT_EQ(translateColumnDefinition(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite));
}

TEST(JetDialect, CreateTableWithIdentityDeclaresACounter) {
    // IDENTITY(0,1) leaves the SQL text and comes back in identities as seed 0 and step 1. Such a
    // column also gets no range check, unlike a plain int.
    TranslatedStatement t = translateJet(
        "CREATE TABLE SysPicture (ID INT IDENTITY(0,1), FileName text,Picture image NULL,"
        "CONSTRAINT PK_SYSPICTURE PRIMARY KEY (ID))");
    ASSERT_EQ(t.statements.size(), 1);
    EXPECT_EQ(t.statements[0], "CREATE TABLE SysPicture (ID INTEGER, FileName TEXT COLLATE NOCASE, "
                               "Picture BLOB NULL, CONSTRAINT PK_SYSPICTURE PRIMARY KEY (ID))");
    ASSERT_EQ(t.identities.size(), 1u);
    EXPECT_EQ(t.identities[0].table, "SysPicture");
    EXPECT_EQ(t.identities[0].column, "ID");
    EXPECT_EQ(t.identities[0].seed, 0);
    EXPECT_EQ(t.identities[0].step, 1);
}

TEST(JetDialect, AlterTableAddTakesBothSpellingsAndSeveralColumns) {
    EXPECT_EQ(translateJet("ALTER TABLE Template ADD ShowIndicator int").statements,
              QStringList{"ALTER TABLE Template ADD COLUMN ShowIndicator INTEGER CHECK (ShowIndicator BETWEEN "
                          "-2147483648 AND 2147483647)"});
    // SQLite adds one column per ALTER TABLE, so a list of two columns has to become two
    // statements, in the order written.
    QStringList two = translateJet("ALTER TABLE RsCode ADD COLUMN FlowControl bit, CodePassword image").statements;
    EXPECT_EQ(two, (QStringList{"ALTER TABLE RsCode ADD COLUMN FlowControl INTEGER",
                                "ALTER TABLE RsCode ADD COLUMN CodePassword BLOB"}));
}

TEST(JetDialect, OtherStatementsPassUnchanged) {
    QString s = "SELECT * FROM Panels WHERE TemplateID=?";
    EXPECT_EQ(translateJet(s).statements, QStringList{s});
}

// SQLite itself accepts nearly any type name, so an unknown type has to be stopped during
// translation.
TEST(JetDialect, UnknownTypeIsRefused) { EXPECT_THROW(translateJet("CREATE TABLE X (A hyperlink)"), DbError); }

TEST(JetDialect, DateTimeTextRoundTrips) {
    QDateTime t(QDate(2026, 12, 31), QTime(9, 5, 7));
    EXPECT_EQ(formatDbDateTime(t), "2026-12-31 09:05:07");
    EXPECT_EQ(parseDbDateTime("2026-12-31 09:05:07"), t);
    // A date without a time reads as midnight. Text that is no date gives an invalid QDateTime,
    // not an exception.
    EXPECT_EQ(parseDbDateTime("2026-12-31"), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    EXPECT_FALSE(parseDbDateTime("yesterday").isValid());
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests with a folder need a suite
// name of their own.
class DialectOnFile : public zqtest::TempFolderTest {};

TEST_F(DialectOnFile, TextComparesWithoutCaseAndChineseNamesWork) {
    Connection c;
    c.create(path("d.cfg"), "pw");
    c.execute("CREATE TABLE tbUser (UserID int IDENTITY(0,1),UserCode VARCHAR(10) NOT NULL,UserPassword IMAGE "
              "NULL,UserName VARCHAR(20) NULL,Description TEXT NULL,CreateTime DATETIME NULL,IsDeleted bit NOT "
              "NULL,CONSTRAINT PK_USER PRIMARY KEY (UserID))");
    // UserID is left out, so the counter supplies it: the first row gets the seed, 0.
    c.execute("INSERT INTO tbUser (UserCode, IsDeleted, CreateTime) VALUES (?, ?, ?)",
              {"admin", false, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))});
    // The row holds "admin"; the NOCASE collation of the translated column lets "Admin" find it.
    Recordset rs = c.query("SELECT * FROM tbUser WHERE UserCode=?", {"Admin"});
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.integer("UserID"), 0);
    EXPECT_EQ(rs.text("CreateTime"), "2026-01-02 03:04:05");
    EXPECT_EQ(rs.dateTime("CreateTime"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));

    c.execute("CREATE TABLE RsCode (ID int NOT NULL, Code image NULL)");
    c.execute("ALTER TABLE RsCode ADD fld状态 tinyint");
    c.execute("ALTER TABLE RsCode ADD [fld命令号] int");
    c.execute("INSERT INTO RsCode (ID, fld状态, [fld命令号]) VALUES (?, ?, ?)", {-1000001, 2, -1});
    // The brackets are only quoting: the column added as [fld命令号] is found without them.
    EXPECT_EQ(c.query("SELECT fld命令号 FROM RsCode WHERE fld状态=2").integer("fld命令号"), -1);
    EXPECT_TRUE(c.columnExists("rscode", "FLD状态"));
    EXPECT_THROW(c.execute("INSERT INTO RsCode (ID, fld状态) VALUES (1, 256)"), DbError) << "a byte column refuses 256";
}

} // namespace
