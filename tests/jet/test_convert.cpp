// Jet files of the Windows version converted into databases of ours: tables, types, keys, counters and rows,
// the upgrade of an older database and code files the code editors can open.
#include "JetTestSupport.h"

#include "CodeFile.h"
#include "ImportSchemas.h"
#include "PrepareDatabase.h"
#include "Schema.h"
#include "Settings.h"
#include "os/Cp936.h"

#include <QDir>

using namespace zq;

namespace {

bool isCodeFile(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".irc"));
}

// The schema decides which tables and columns a conversion takes, so a fixture must be compared
// with the same schema it was converted with.
db::JetImportSchema schemaFor(const QString& fileName) {
    return isCodeFile(fileName) ? codeFileImportSchema() : projectImportSchema();
}

class JetConvert : public zqtest::TempFolderTest {
protected:
    // The connection is closed before the base class tidies up, so the database is no longer open
    // when its folder is dealt with.
    void TearDown() override {
        cn.close();
        TempFolderTest::TearDown();
    }
    // Converts a checked-in fixture by name. Without a target the result goes to converted(), the
    // path most tests open afterwards.
    db::JetImportSummary convert(const QString& fixture, const QString& target = {}) {
        db::JetImportSummary s =
            db::convertJetFile(zqtest::jetFixturePath(fixture), target.isEmpty() ? converted() : target,
                               zqtest::databasePassword(), schemaFor(fixture));
        return s;
    }
    QString converted() const { return path(QStringLiteral("converted.cfg")); }
    // Takes the first column of the first row, so the query must return at least one row; the
    // count(*) queries used here do so even for an empty table.
    qint64 number(const QString& sql) { return cn.query(sql).rows().front().front().toLongLong(); }
    db::Connection cn;
};

class ConvertEveryFixture : public JetConvert, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConvertEveryFixture, EveryTakenTableHoldsTheRowsTheGeneratorWrote) {
    const QString name = QString::fromLatin1(GetParam());
    // The generator's description of the fixture gives the expected rows, while the conversion
    // reads the checked-in file of the same name.
    const jetgen::Fixture& f = jetgen::fixture(name);
    const db::JetImportSchema schema = schemaFor(name);
    const db::JetImportSummary summary = convert(name);
    EXPECT_EQ(summary.version, f.database.jet3 ? db::JetVersion::Jet3 : db::JetVersion::Jet4);
    // Nothing left behind beside the new file.
    EXPECT_EQ(zqtest::filesIn(path(QString())), QStringList{QStringLiteral("converted.cfg")});
    cn.open(converted(), zqtest::databasePassword());

    QStringList taken;
    qint64 rows = 0;
    for (const jetgen::Table& t : f.database.tables) {
        const QStringList expected = zqtest::expectedRows(t, schema);
        // Tables outside the schema are passed over here, and the checks after the loop make sure
        // they appear neither in the summary nor in the database.
        if (std::none_of(schema.begin(), schema.end(), [&](const auto& s) { return s.name == t.name; }))
            continue;
        taken << t.name;
        rows += expected.size();
        EXPECT_EQ(zqtest::convertedRows(cn, t, schema), expected)
            << name.toStdString() << ' ' << t.name.toStdString();
    }
    // Compared before the sort below, because the summary must list the tables in the order of the
    // file.
    EXPECT_EQ(summary.tables, taken);
    EXPECT_EQ(summary.rows, rows);
    QStringList tables = cn.tableNames();
    // The identity table holds our own counters and has no counterpart in the Windows file, so it
    // is taken out before the names are compared.
    tables.removeAll(db::Connection::identityTableName());
    taken.sort(Qt::CaseInsensitive);
    tables.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tables, taken);
}

// GoogleTest allows only letters, digits and underscores in these names, so the dot is replaced:
// start.mdb becomes start_mdb.
INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertEveryFixture,
                         ::testing::Values("start.mdb", "project.mdb", "backup.bak", "ircodes.irc",
                                           "rscodes.irc", "ircodes97.irc"),
                         [](const auto& info) {
                             return QString::fromLatin1(info.param).replace('.', '_').toStdString();
                         });

// The project fixture carries one table and one column that the schema does not take. Both must be
// reported, the column as table.column, and both must be absent from the new file.
TEST_F(JetConvert, TheSummaryNamesWhatWasLeftOut) {
    const db::JetImportSummary s = convert(QStringLiteral("project.mdb"));
    EXPECT_EQ(s.skippedTables, QStringList{QStringLiteral("tbTemp")});
    EXPECT_EQ(s.skippedColumns, QStringList{QStringLiteral("Host.Remark")});
    cn.open(converted(), zqtest::databasePassword());
    EXPECT_FALSE(cn.tableExists(QStringLiteral("tbTemp")));
    EXPECT_FALSE(cn.columnExists(QStringLiteral("Host"), QStringLiteral("Remark")));
}

TEST_F(JetConvert, ColumnsTakeTheJetTypesAsOurDialectMapsThem) {
    convert(QStringLiteral("project.mdb"));
    cn.open(converted(), zqtest::databasePassword());
    const struct {
        const char* table;
        const char* column;
        const char* type;
    } cases[] = {
        {"Buttons", "ButtonID", "INTEGER"}, {"Buttons", "PanelID", "INTEGER"},
        {"Buttons", "Caption", "TEXT"},     {"Buttons", "FontSize", "REAL"},
        {"Panels", "FontSize", "REAL"},     {"Buttons", "UseMaskColor", "INTEGER"},
        {"Panels", "Caption", "TEXT"},      {"SysPicture", "Picture", "BLOB"},
        {"Template", "CreateTime", "TEXT"}, {"RsCode", "fld状态", "INTEGER"},
        {"tbUser", "UserPassword", "BLOB"}, {"tbUser", "UserID", "INTEGER"},
    };
    for (const auto& c : cases) {
        // Stays empty when the column is missing, so a lost column fails the comparison just as a
        // wrong type does.
        QString type;
        for (auto rs = cn.query(QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromUtf8(c.table)));
             !rs.isEOF(); rs.MoveNext())
            if (rs.text(QStringLiteral("name")) == QString::fromUtf8(c.column))
                type = rs.text(QStringLiteral("type"));
        EXPECT_EQ(type, QString::fromUtf8(c.type)) << c.table << '.' << c.column;
    }
    // The checks Jet made: sized text, small integers, bytes, keys; text compares without letter case.
    const char* refused[] = {
        "UPDATE Buttons SET Caption='123456789012345678901234567890123456789012345678901' WHERE ButtonID=1",
        "UPDATE Buttons SET PanelID=40000 WHERE ButtonID=1",
        "UPDATE RsCode SET fld状态=256 WHERE ID=1",
        "INSERT INTO Template (TemplateID, Template) VALUES (1, 'again')",
        "INSERT INTO Panels (TemplateID, PanelID) VALUES (1, 0)",
    };
    // In order: a caption of 51 characters, 40000 where a signed 16-bit number ends at 32767, 256
    // where a byte ends at 255, and two keys that existing rows already hold.
    for (const char* sql : refused) {
        try {
            cn.execute(QString::fromUtf8(sql));
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const db::DbError& e) {
            // The kind matters as much as the refusal: a misspelled table or column would raise an
            // error too, but would not prove that a check exists.
            EXPECT_EQ(e.kind(), db::DbErrorKind::Constraint) << sql;
        }
    }
    // The lower-case spellings have to find their rows, which works only if the converted text
    // columns compare without letter case.
    EXPECT_EQ(number("SELECT count(*) FROM Settings WHERE Setting='is first run'"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM Template WHERE Author='zhang san'"), 1);
}

TEST_F(JetConvert, CountersContinueAfterTheHighestNumberAndTheLastOneHandedOut) {
    const struct {
        const char* fixture;
        const char* insert;
        qint64 first; // the counter the new row gets
    } cases[] = {
        // rows 0-2, row 3 deleted: the file handed out 3 last
        {"project.mdb", "INSERT INTO tbUser (UserCode, UserName, IsDeleted) VALUES ('new', 'n', 0)", 4},
        // highest row 8, the last handed out 9
        {"project.mdb", "INSERT INTO PanelButtonAction (PSetID, ButtonID) VALUES (1, 5)", 10},
        {"project.mdb", "INSERT INTO SysPicture (FileName) VALUES ('C:\\A.BMP')", 7},
        // never used: starts where the system's own statement starts it
        {"project.mdb",
         "INSERT INTO HostCommandList (HostCommandID, HostID, CommandID, Para1, Para2, Para3, Para4) "
         "VALUES (0, 0, 1, 0, 0, 0, 0)",
         0},
        {"start.mdb", "INSERT INTO PanelButtonAction (PSetID, ButtonID) VALUES (1, 5)", 5},
        {"ircodes.irc", "INSERT INTO Maker (MakerName) VALUES ('new')", 2},
        {"ircodes97.irc", "INSERT INTO Device (MakerID, DeviceType) VALUES (0, 0)", 2},
        {"rscodes.irc", "INSERT INTO Device (MakerID, DeviceType) VALUES (0, 1)", 2},
    };
    for (const auto& c : cases) {
        // Each case needs an untouched conversion, because an insert moves the counter. The
        // connection is closed first so that the file is not removed while open, and the removal
        // frees the path for the next conversion.
        cn.close();
        QFile::remove(converted());
        convert(QString::fromLatin1(c.fixture));
        cn.open(converted(), zqtest::databasePassword());
        cn.execute(QString::fromUtf8(c.insert));
        EXPECT_EQ(cn.lastInsertId(), c.first) << c.fixture << ": " << c.insert;
        // A second insert shows that the counter moves on by one, for tbUser from 4 to 5. Where
        // the first text was 'new' it becomes 'newer', so the two rows do not share a name or code
        // that may have to be unique.
        cn.execute(QString::fromUtf8(c.insert).replace(QLatin1String("'new'"), QLatin1String("'newer'")));
        EXPECT_EQ(cn.lastInsertId(), c.first + 1) << c.fixture << ": " << c.insert;
    }
}

TEST_F(JetConvert, ACounterTheFileKeptTooLowStillContinuesAfterTheHighestNumber) {
    // Works on a copy of the description, so the change to the counter does not reach other tests
    // that use the same fixture.
    jetgen::Database db = jetgen::fixture(QStringLiteral("project.mdb")).database;
    for (jetgen::Table& t : db.tables)
        if (t.name == QLatin1String("tbUser")) t.lastCounter = 0;
    const QString source = path(QStringLiteral("low.mdb"));
    zqtest::writeBytes(source, jetgen::writeJet(db));
    db::convertJetFile(source, converted(), zqtest::databasePassword(), projectImportSchema());
    cn.open(converted(), zqtest::databasePassword());
    cn.execute(QStringLiteral("INSERT INTO tbUser (UserCode, IsDeleted) VALUES ('x', 0)"));
    // The highest user number in the file is 2. Going by the stored counter of 0 alone would hand
    // out 1, which is already in use; the highest row has to win and gives 3.
    EXPECT_EQ(cn.lastInsertId(), 3);
}

TEST_F(JetConvert, TheNewFileIsKeyedWithTheInstallationsPasswordAlsoForAFileWithoutOne) {
    // Guards the premise: if the fixture ever gained a password, the test would no longer cover a
    // source file without one.
    ASSERT_TRUE(jetgen::fixture(QStringLiteral("start.mdb")).database.password.isEmpty());
    convert(QStringLiteral("start.mdb"));
    try {
        cn.open(converted(), QStringLiteral("not the password"));
        ADD_FAILURE() << "opened with another password";
    } catch (const db::DbError& e) {
        // The error must say that the key is wrong. The same connection object is then opened with
        // the right password, so a failed open must leave it usable.
        EXPECT_EQ(e.kind(), db::DbErrorKind::WrongKey);
    }
    cn.open(converted(), zqtest::databasePassword());
    EXPECT_TRUE(cn.tableExists(QStringLiteral("Settings")));
}

TEST_F(JetConvert, InPlaceTheNewDatabaseTakesThePathAndTheOriginalIsKeptBeside) {
    const QString cfg = path(QStringLiteral("Corvane.cfg"));
    const QByteArray original = zqtest::readBytes(zqtest::jetFixturePath(QStringLiteral("project.mdb")));
    zqtest::writeBytes(cfg, original);
    // Source and target are the same path here, and the second argument names where the original
    // goes.
    const db::JetImportSummary s = db::convertJetFileInPlace(
        cfg, cfg + QStringLiteral(".jet"), zqtest::databasePassword(), projectImportSchema());
    EXPECT_EQ(s.tables.size(), 14);
    // The kept file must equal the source byte for byte, so the conversion may move or copy it but
    // not write to it.
    EXPECT_EQ(zqtest::readBytes(cfg + QStringLiteral(".jet")), original);
    // None means the file at the old path is no longer recognised as a Jet file, so the new
    // database really took its place.
    EXPECT_EQ(db::jetVersionOfFile(cfg), db::JetVersion::None);
    EXPECT_EQ(zqtest::filesIn(path(QString())),
              (QStringList{QStringLiteral("Corvane.cfg"), QStringLiteral("Corvane.cfg.jet")}));
    cn.open(cfg, zqtest::databasePassword());
    EXPECT_EQ(number("SELECT count(*) FROM Template"), 2);
}

TEST_F(JetConvert, AnOlderDatabaseIsUpgradedToTheCurrentVersion) {
    // The project gets a folder of its own because PrepareDatabase is handed the folder as well as
    // the open connection.
    const QString folder = path(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("Corvane.cfg"));
    convert(QStringLiteral("start.mdb"), target);
    cn.open(target, zqtest::databasePassword());
    const PrepareResult r = PrepareDatabase(cn, folder, nullptr, 2);
    // Fatal, because the checks below describe a finished upgrade and would only add noise after a
    // failed one.
    ASSERT_EQ(r.status, PrepareStatus::Ready) << r.error.toStdString();

    EXPECT_EQ(GetSysSetting(cn, QStringLiteral("数据库版本")), kDatabaseVersion);
    EXPECT_EQ(GetSysSetting(cn, QStringLiteral("Is First Run")), QStringLiteral("1"));
    auto host = cn.query(QStringLiteral("SELECT HostID, HostName, ControlType, CommPort FROM Host"));
    ASSERT_EQ(host.RecordCount(), 1);
    EXPECT_EQ(host.text(QStringLiteral("HostName")), QStringLiteral("本机"));
    EXPECT_EQ(host.integer(QStringLiteral("ControlType")), 2);
    EXPECT_EQ(number("SELECT count(*) FROM tbUser"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM RsCode WHERE fld状态=2"), 9);
    EXPECT_EQ(number("SELECT count(*) FROM RsCode WHERE fld状态=1 AND fld命令号=0 AND FlowControl=0"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM Template WHERE ShowIndicator=1"), 2);
    // Comparing the two counts checks that every row has HostID 0, however many rows there are.
    EXPECT_EQ(number("SELECT count(*) FROM MouseAction WHERE HostID=0"),
              number("SELECT count(*) FROM MouseAction"));
    EXPECT_EQ(number("SELECT count(*) FROM PSet WHERE ControlerType=2 AND UseController=1"), 2);

    // The rows of the Windows file are all still there.
    const jetgen::Fixture& f = jetgen::fixture(QStringLiteral("start.mdb"));
    for (const jetgen::Table& t : f.database.tables) {
        // These two tables are left out because the comparison below is exact and would fail on
        // rows that the upgrade adds or changes. RsCode is checked after the loop by the numbers
        // of its original rows.
        if (t.name == QLatin1String("Settings") || t.name == QLatin1String("RsCode")) continue;
        // Only the columns present in the Windows file are compared, so columns added by the
        // upgrade do not matter, while an added, lost or changed row does.
        EXPECT_EQ(zqtest::convertedRows(cn, t, projectImportSchema()),
                  zqtest::expectedRows(t, projectImportSchema()))
            << t.name.toStdString();
    }
    EXPECT_EQ(number("SELECT count(*) FROM RsCode WHERE ID IN (1, 2)"), 2);
}

// The tables and columns the conversion takes are those our own statements make, counters starting where
// they start them.
TEST_F(JetConvert, TheTakenTablesAreThoseOfAnUpgradedProjectAndOfANewCodeFile) {
    // Works on whatever database cn has open at the time of the call, so the right file has to be
    // opened before each use.
    auto compare = [&](const db::JetImportSchema& schema) {
        QStringList tables = cn.tableNames();
        tables.removeAll(db::Connection::identityTableName());
        QStringList taken;
        for (const auto& t : schema)
            taken << t.name;
        tables.sort(Qt::CaseInsensitive);
        taken.sort(Qt::CaseInsensitive);
        EXPECT_EQ(tables, taken);
        for (const auto& t : schema) {
            QStringList columns;
            for (auto rs = cn.query(QStringLiteral("PRAGMA table_info(%1)").arg(t.name)); !rs.isEOF();
                 rs.MoveNext())
                columns << rs.text(QStringLiteral("name"));
            // Table names are sorted before they are compared, but columns are not: the schema
            // must list them in the same order as our own statements.
            EXPECT_EQ(columns, t.columns) << t.name.toStdString();
            auto counter = cn.query(QStringLiteral("SELECT NextValue FROM %1 WHERE TableName=?")
                                        .arg(db::Connection::identityTableName()),
                                    {t.name});
            // Not every table has a counter; without a row in the identity table there is no
            // starting value to compare.
            if (counter.isEOF()) continue;
            const qint64 rows = number(QStringLiteral("SELECT count(*) FROM %1").arg(t.name));
            // While rows are numbered without gaps, the next value less the row count is the first
            // value: with two rows numbered 0 and 1 the next is 2, and 2 - 2 gives 0. An empty
            // table gives its starting value directly.
            EXPECT_EQ(counter.integer(QStringLiteral("NextValue")) - rows, t.firstCounterValue)
                << t.name.toStdString();
        }
    };
    const QString folder = path(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString project = QDir(folder).filePath(QStringLiteral("Corvane.cfg"));
    createStartingDatabase(project, zqtest::databasePassword());
    cn.open(project, zqtest::databasePassword());
    ASSERT_EQ(PrepareDatabase(cn, folder, nullptr, 2).status, PrepareStatus::Ready);
    compare(projectImportSchema());
    // The project is closed before the same connection is used for the new code file.
    cn.close();
    ASSERT_TRUE(codefile::CreateCodeFile(path(QStringLiteral("new.irc")), zqtest::databasePassword()));
    cn.open(path(QStringLiteral("new.irc")), zqtest::databasePassword());
    compare(codeFileImportSchema());
}

TEST_F(JetConvert, ConvertedCodeFilesOpenAndReadAsCodeFiles) {
    convert(QStringLiteral("ircodes.irc"), path(QStringLiteral("ir.irc")));
    convert(QStringLiteral("rscodes.irc"), path(QStringLiteral("rs.irc")));

    codefile::openCodeFile(cn, path(QStringLiteral("ir.irc")));
    const auto makers = codefile::readMakers(cn);
    // Sizes are asserted before elements are read, here and below, since indexing past the end of
    // a short list would be undefined.
    ASSERT_EQ(makers.size(), 2u);
    EXPECT_EQ(makers[0].MakerName, QStringLiteral("索尼"));
    EXPECT_EQ(makers[1].MakerID, 1);
    const auto devices = codefile::readDevices(cn, 1, codefile::DeviceTypeIr);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].DeviceName, QStringLiteral("DVD S-35"));
    EXPECT_EQ(devices[0].Baud, codefile::IrDeviceBaud);
    // The password is held as bytes in code page 936, so the expected text is converted before the
    // comparison.
    EXPECT_EQ(devices[0].CodePassword, os::toCp936(QStringLiteral("dvd")));
    EXPECT_EQ(devices[0].LastUpdateTime, QDateTime(QDate(2006, 5, 20), QTime(16, 28)));
    const auto codes = codefile::readFunctions(cn, 1);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].FunctionName, QStringLiteral("播放"));
    EXPECT_EQ(codes[0].Code.size(), 2600); // a chain of long-value pages

    // The same connection now moves on to the serial code file; the makers, devices and codes read
    // above are held in their own lists.
    codefile::openCodeFile(cn, path(QStringLiteral("rs.irc")));
    const auto serial = codefile::readDevices(cn, 0, codefile::DeviceTypeRs);
    ASSERT_EQ(serial.size(), 2u);
    EXPECT_EQ(serial[1].DeviceName, QStringLiteral("幕布控制器"));
    EXPECT_EQ(serial[1].Databit, 7);
    EXPECT_EQ(serial[1].Parity, 32);
    EXPECT_EQ(serial[1].Baud, 132);
    EXPECT_EQ(serial[1].FlowControl, 64);
    EXPECT_EQ(codefile::readFunction(cn, 0, 2)->Code, QByteArray("PWR OFF\r"));
}

} // namespace
