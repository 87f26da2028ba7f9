// The starting project database: its tables, columns, keys and indexes.
#include "TestSupport.h"

#include "Schema.h"

#include <QFile>
#include <QProcess>

using zq::db::Connection;

namespace {

class StartingSchema : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        zq::createStartingDatabase(path("Corvane.cfg"), zqtest::databasePassword());
        cn.open(path("Corvane.cfg"), zqtest::databasePassword());
    }
    QStringList columns(const QString& table) {
        QStringList out;
        auto rs = cn.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (; !rs.isEOF(); rs.MoveNext()) out << rs.text("name");
        return out;
    }
    QStringList keyColumns(const QString& table) {
        QStringList out;
        auto rs = cn.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        std::vector<std::pair<int, QString>> keyed;
        for (; !rs.isEOF(); rs.MoveNext())
            if (rs.integer("pk") > 0) keyed.emplace_back(rs.int32("pk"), rs.text("name"));
        // Rows come in column order, which need not be key order, so sorting by position restores
        // the order of the key.
        std::sort(keyed.begin(), keyed.end());
        for (auto& k : keyed) out << k.second;
        return out;
    }
    Connection cn;
};

TEST_F(StartingSchema, NineTablesWithTheirColumnsAndKeys) {
    struct Table {
        const char* name;
        // Names are separated by spaces and in declared order. The joined strings are compared
        // whole, so a missing, additional or moved column fails, as does a key whose columns
        // change places.
        const char* columns;
        const char* key;
    } tables[] = {
        {"Settings", "Setting SetValue", "Setting"},
        {"Template", "TemplateID Template Author Company CreateTime", "TemplateID"},
        {"Panels",
         "TemplateID PanelID Name Description Picture PanelLeft PanelTop PanelWidth PanelHeight ForeColor Caption "
         "Font FontSize",
         "TemplateID PanelID"},
        {"Buttons",
         "TemplateID PanelID ButtonID ButtonLeft ButtonTop ButtonWidth ButtonHeight Caption Tip Font FontSize "
         "ForeColor OverColor DownColor MaskColor UseMaskColor Picture OverPicture DownPicture ActionType",
         "TemplateID PanelID ButtonID"},
        {"MouseAction", "TemplateID PanelID ButtonID ActionType ActionID CommandID Para1 Para2 Para3 Para4",
         "TemplateID PanelID ButtonID ActionType ActionID"},
        {"IrCode", "ID Machine Function Code", "ID"},
        {"RsCode", "ID Machine Function Code Baud Databit Parity", "ID"},
        {"PSet", "PSetID PSetName Author Company CreateTime LastUpdateTime PanelType isFactory", "PSetID"},
        {"PanelButtonAction", "Id PSetID ButtonID PressOrder ListIndex CommandID Para1 Para2 Para3 Para4 Updated",
         "Id"},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(cn.tableExists(t.name));
        EXPECT_EQ(columns(t.name).join(' '), QString::fromLatin1(t.columns));
        EXPECT_EQ(keyColumns(t.name).join(' '), QString::fromLatin1(t.key));
    }
    QStringList upgradeTables = {"SysPicture", "Host", "tbUser", "HostCommand", "HostCommandList"};
    for (const QString& t : upgradeTables) EXPECT_FALSE(cn.tableExists(t)) << t.toStdString() << " is the upgrade's";
}

TEST_F(StartingSchema, SettingNamesAreUniqueWithoutRegardToCase) {
    cn.execute("INSERT INTO Settings (Setting, SetValue) VALUES ('Is First Run', '0')");
    // The two names differ only in case. SQLite compares text case-sensitively by default, so the
    // key needs a collation or index that ignores case to refuse the second row.
    EXPECT_THROW(cn.execute("INSERT INTO Settings (Setting, SetValue) VALUES ('is first run', '1')"),
                 zq::db::DbError);
}

TEST_F(StartingSchema, ButtonSelectionAndPanelDownloadUseAnIndex) {
    auto plan = [&](const QString& sql) {
        QStringList out;
        // SQLite describes its plan in the detail column without running the statement. A lookup
        // through an index names it with the word INDEX, while a plain pass over the table says
        // only SCAN.
        auto rs = cn.query("EXPLAIN QUERY PLAN " + sql);
        for (; !rs.isEOF(); rs.MoveNext()) out << rs.text("detail");
        return out.join('\n');
    };
    // These three columns are the leading part of the five-column key, so the index behind that
    // key can serve this lookup.
    EXPECT_TRUE(plan("SELECT * FROM MouseAction WHERE TemplateID=1 AND PanelID=2 AND ButtonID=3").contains("INDEX"));
    // The key here is Id alone and is no help for this condition, so the table needs a further
    // index.
    EXPECT_TRUE(plan("SELECT * FROM PanelButtonAction WHERE PSetID=1 AND ButtonID=2").contains("INDEX"));
    EXPECT_TRUE(plan("DELETE FROM Buttons WHERE TemplateID=1").isEmpty() ||
                plan("SELECT * FROM Buttons WHERE TemplateID=1").contains("INDEX"));
}

TEST_F(StartingSchema, PanelButtonActionIdIsReadBackAfterInsert) {
    cn.execute("INSERT INTO PanelButtonAction (PSetID, ButtonID, CommandID) VALUES (1, -1, 3)");
    // Read before the next insert, which replaces the value. Id is left out of both statements, so
    // the database assigns it, and the second row must get the next number.
    qint64 first = cn.lastInsertId();
    cn.execute("INSERT INTO PanelButtonAction (PSetID, ButtonID, CommandID) VALUES (1, 0, 3)");
    EXPECT_EQ(cn.lastInsertId(), first + 1);
    EXPECT_EQ(cn.query("SELECT Id FROM PanelButtonAction WHERE ButtonID=0").integer("Id"), first + 1);
}

TEST_F(StartingSchema, SixteenBitIdsOutOfRangeAreRefused) {
    // SQLite integers hold up to 64 bits whatever type the column declares, so the 16-bit range of
    // -32768 to 32767 has to be enforced on top of that. 40000 and -40000 lie beyond either end,
    // and 32767 is the largest value accepted.
    EXPECT_THROW(cn.execute("INSERT INTO IrCode (ID) VALUES (?)", {40000}), zq::db::DbError);
    EXPECT_THROW(cn.execute("INSERT INTO Panels (TemplateID, PanelID) VALUES (1, ?)", {-40000}), zq::db::DbError);
    EXPECT_NO_THROW(cn.execute("INSERT INTO IrCode (ID) VALUES (?)", {32767}));
}

TEST(ShippedDatabase, BuildWritesAnEncryptedStartingDatabase) {
    QString shipped = QStringLiteral(ZQ_BIN_DIR "/Corvane.cfg");
    // Checked before opening, so that a missing file is reported as such and not as a database
    // error.
    ASSERT_TRUE(QFile::exists(shipped));
    Connection cn;
    cn.open(shipped, zqtest::databasePassword());
    EXPECT_TRUE(cn.tableExists("PanelButtonAction"));
    QFile f(shipped);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file starts with this text in its 16-byte header. Opening with the
    // password alone would not show that the content is unreadable on disk, so the raw bytes are
    // examined.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
}

} // namespace
