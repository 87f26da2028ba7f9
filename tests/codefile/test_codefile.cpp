// Code files: creation with their tables, the rows the editors write and read, refusal of foreign files.
#include "TestSupport.h"

#include "CodeFile.h"

#include <QFile>

using namespace zq;
using namespace zq::codefile;

namespace {

class CodeFileTest : public zqtest::TempFolderTest {};

TEST_F(CodeFileTest, CreatedFileHasTheThreeTablesAndCountersFromZero) {
    const QString file = path("a.irc");
    ASSERT_TRUE(CreateCodeFile(file, zqtest::databasePassword()));
    db::Connection cn;
    openCodeFile(cn, file, zqtest::databasePassword());
    for (const char* t : {"Maker", "Device", "DeviceFunction"})
        EXPECT_TRUE(cn.tableExists(t)) << t;
    for (const char* c : {"MakerID", "DeviceID", "DeviceName", "DeviceType", "Description", "CodePassword",
                          "CreateTime", "LastUpdateTime", "Databit", "Parity", "Baud", "FlowControl"})
        EXPECT_TRUE(cn.columnExists("Device", c)) << c;
    EXPECT_EQ(insertMaker(cn, "Sony"), 0);
    EXPECT_EQ(insertMaker(cn, "LG"), 1);
    Device d;
    d.MakerID = 1;
    d.DeviceName = "TV";
    EXPECT_EQ(insertDevice(cn, d), 0);
    EXPECT_EQ(insertDevice(cn, d), 1);
}

TEST_F(CodeFileTest, CreateRefusesAnExistingOrUnwritablePathWithItsWarning) {
    QFile f(path("exists.irc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    struct Case {
        QString path;
    } cases[] = {{path("exists.irc")}, {path("no/such/folder/x.irc")}};
    for (const Case& c : cases) {
        zqtest::MsgBoxRecorder boxes;
        EXPECT_FALSE(CreateCodeFile(c.path, zqtest::databasePassword())) << c.path.toStdString();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("创建红外码文件失败，不能导出！"));
        EXPECT_EQ(boxes.calls()[0].icon(), ui::vbExclamation);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

TEST_F(CodeFileTest, RowsRoundTripWithTypesAndOrders) {
    const QString file = path("b.irc");
    ASSERT_TRUE(CreateCodeFile(file, zqtest::databasePassword()));
    db::Connection cn;
    openCodeFile(cn, file, zqtest::databasePassword());
    const int zMaker = insertMaker(cn, "Zenith");
    const int aMaker = insertMaker(cn, "Acer");
    const int rsOnly = insertMaker(cn, "Serial Only");
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    Device tv{zMaker, 0, "TV", DeviceTypeIr, "remote", {}, when, when, {}, {}, IrDeviceBaud, {}};
    const int tvId = insertDevice(cn, tv);
    Device pj{aMaker, 0, "Projector", DeviceTypeIr, "", {}, when, when, {}, {}, IrDeviceBaud, {}};
    const int pjId = insertDevice(cn, pj);
    Device rs{rsOnly, 0, "Matrix", DeviceTypeRs, "", {}, when, when, 8, 32, 0, 64};
    insertDevice(cn, rs);

    const QByteArray code("\x10\x00\xFF\x01", 4);
    replaceFunctions(cn, tvId, {{tvId, 2, "Off", {}}, {tvId, 1, "On", code}});

    auto makers = readMakersWithDevices(cn, DeviceTypeIr);
    ASSERT_EQ(makers.size(), 2u);
    EXPECT_EQ(makers[0].MakerName, "Acer");
    EXPECT_EQ(makers[1].MakerName, "Zenith");
    EXPECT_EQ(readMakers(cn).size(), 3u);

    auto devices = readDevices(cn, zMaker, DeviceTypeIr);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].DeviceName, "TV");
    EXPECT_EQ(devices[0].Description, "remote");
    EXPECT_EQ(devices[0].Baud, IrDeviceBaud);
    EXPECT_EQ(devices[0].CreateTime, when);
    EXPECT_TRUE(readDevices(cn, rsOnly, DeviceTypeIr).empty());
    auto rsDev = readDevices(cn, rsOnly, DeviceTypeRs);
    ASSERT_EQ(rsDev.size(), 1u);
    EXPECT_EQ(rsDev[0].Parity, 32);
    EXPECT_EQ(rsDev[0].FlowControl, 64);
    auto pjRead = readDevice(cn, pjId);
    ASSERT_TRUE(pjRead);
    EXPECT_TRUE(cn.query("SELECT Description FROM Device WHERE DeviceID = ?", {pjId}).isNull("Description"));

    auto fns = readFunctions(cn, tvId);
    ASSERT_EQ(fns.size(), 2u);
    EXPECT_EQ(fns[0].FunctionID, 1);
    EXPECT_EQ(fns[0].Code, code);
    EXPECT_TRUE(fns[1].Code.isEmpty());

    // Replacing leaves exactly the new set.
    replaceFunctions(cn, tvId, {{tvId, 1, "Mute", code}});
    fns = readFunctions(cn, tvId);
    ASSERT_EQ(fns.size(), 1u);
    EXPECT_EQ(fns[0].FunctionName, "Mute");
    EXPECT_FALSE(readFunction(cn, tvId, 2));

    const QDateTime later = when.addDays(1);
    updateDeviceDescription(cn, tvId, "", later);
    auto tvRead = readDevice(cn, tvId);
    EXPECT_EQ(tvRead->LastUpdateTime, later);
    EXPECT_EQ(tvRead->CreateTime, when);
    EXPECT_TRUE(cn.query("SELECT Description FROM Device WHERE DeviceID = ?", {tvId}).isNull("Description"));
}

TEST_F(CodeFileTest, ForeignOrDamagedFilesAreRefusedAndLeftAsTheyWere) {
    const QString garbage = path("garbage.irc");
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    const QByteArray junk(4096, '\x5A');
    g.write(junk);
    g.close();

    const QString other = path("other.db");
    {
        db::Connection c;
        c.create(other, zqtest::databasePassword());
        c.execute("CREATE TABLE Panels (PanelID int)");
    }
    const QString wrongKey = path("wrong.irc");
    ASSERT_TRUE(CreateCodeFile(wrongKey, "another password"));

    for (const QString& p : {garbage, other, wrongKey}) {
        QFile before(p);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        db::Connection cn;
        EXPECT_THROW(openCodeFile(cn, p, zqtest::databasePassword()), db::DbError) << p.toStdString();
        EXPECT_FALSE(cn.isOpen());
        QFile after(p);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes) << p.toStdString();
    }
}

TEST_F(CodeFileTest, OlderFileWithoutCodePasswordGetsTheColumn) {
    const QString file = path("old.irc");
    {
        db::Connection c;
        c.create(file, zqtest::databasePassword());
        c.execute("CREATE TABLE Maker (MakerID int Identity(0,1),MakerName varchar(100) NULL)");
        c.execute("CREATE TABLE Device (MakerID int NOT NULL,DeviceID int IDENTITY(0,1),DeviceName "
                  "varchar(100) NULL,"
                  "DeviceType int NOT NULL,Description text NULL)");
    }
    db::Connection cn;
    openCodeFile(cn, file, zqtest::databasePassword());
    EXPECT_FALSE(cn.columnExists("Device", "CodePassword"));
    ensureCodePasswordColumn(cn);
    EXPECT_TRUE(cn.columnExists("Device", "CodePassword"));
    ensureCodePasswordColumn(cn); // twice does no harm
}

} // namespace
