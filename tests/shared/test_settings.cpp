// GetSysSetting / SaveSysSetting on a project database, and the registry values' table.
#include "TestSupport.h"

#include "Globals.h"
#include "Schema.h"
#include "Settings.h"
#include "os/RegistrySettings.h"

#include <QDir>
#include <QFile>

using namespace zq;

namespace {

// Checks named settings kept as rows in a project database, registry values with their per-program
// defaults, and the choice and first filling of the folder that holds the database. The first
// fixture creates Corvane.cfg in the test's own folder and opens it as cnMain, the connection that
// GetSysSetting and SaveSysSetting fall back on when none is passed. The second fixture lays out
// an installed program on disk and works with plain paths. Both change state that outlives a test
// (the connection, the current program, an environment variable), so their TearDown methods reset
// it before calling the base class.
class SysSettings : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        createStartingDatabase(path("Corvane.cfg"), zqtest::databasePassword());
        cnMain.open(path("Corvane.cfg"), zqtest::databasePassword());
    }
    void TearDown() override {
        cnMain.close();
        // The defaults test leaves Panel, the last program of its table, as the current one;
        // without this reset later tests in the same process would read Panel's defaults.
        setCurrentProgram(Program::Maker);
        TempFolderTest::TearDown();
    }
    // Counting rows tells an updated row from an added one, which reading the value back would not
    // show.
    int rows() { return cnMain.query("SELECT count(*) AS N FROM Settings").int32("N"); }
};

TEST_F(SysSettings, MissingReadsEmptyFirstSaveAddsSecondUpdates) {
    EXPECT_EQ(GetSysSetting("DefaultTemplate"), "");
    ASSERT_TRUE(SaveSysSetting("DefaultTemplate", "3"));
    EXPECT_EQ(rows(), 1);
    ASSERT_TRUE(SaveSysSetting("DefaultTemplate", "5"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(GetSysSetting("DefaultTemplate"), "5");
}

TEST_F(SysSettings, NamesMatchWithoutRegardToCase) {
    ASSERT_TRUE(SaveSysSetting("Is First Run", "1"));
    EXPECT_EQ(GetSysSetting("is first run"), "1");
    // This spelling has to hit the row saved above; a case-sensitive match would add a second row
    // and leave the count at 2.
    ASSERT_TRUE(SaveSysSetting("IS FIRST RUN", "0"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(GetSysSetting("Is First Run"), "0");
}

TEST_F(SysSettings, EmptyNameAndEmptyValue) {
    EXPECT_EQ(GetSysSetting(""), "江州云岚科技有限公司");
    // An empty name is accepted with true but adds no row, so a true result alone does not prove
    // that something was stored.
    EXPECT_TRUE(SaveSysSetting("", "x"));
    EXPECT_EQ(rows(), 0);
    ASSERT_TRUE(SaveSysSetting(setting::CaptureCardType, ""));
    EXPECT_EQ(GetSysSetting(setting::CaptureCardType), "");
    // Through GetSysSetting a stored empty value looks the same as a missing row; the found flag
    // tells them apart.
    EXPECT_TRUE(ReadSysSetting(cnMain, setting::CaptureCardType).found);
}

TEST_F(SysSettings, AFailedReadIsNotAMissingRow) {
    SettingRead missing = ReadSysSetting(cnMain, setting::DatabaseVersion);
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.found);
    // Dropping the table makes the query itself fail while the connection stays open, which must
    // give ok false with an error text and not merely found false.
    cnMain.execute("DROP TABLE Settings");
    SettingRead broken = ReadSysSetting(cnMain, setting::DatabaseVersion);
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(broken.error.isEmpty());
    EXPECT_EQ(GetSysSetting(setting::DatabaseVersion), "") << "callers that need not tell keep the empty text";
    EXPECT_FALSE(SaveSysSetting(setting::DatabaseVersion, "1.007"));
}

TEST_F(SysSettings, ClosedConnectionSavesNothingAndSaysSo) {
    cnMain.close();
    EXPECT_FALSE(SaveSysSetting("DefaultTemplate", "1"));
    EXPECT_EQ(GetSysSetting("DefaultTemplate"), "");
}

TEST_F(SysSettings, RegistryDefaultsPerProgram) {
    struct Case {
        Program program;
        Reg key;
        const char* value;
    } cases[] = {
        {Program::Maker, Reg::Version, "2"},          {Program::Console, Reg::Version, "2"},
        {Program::Maker, Reg::PanelType, "2"},        {Program::Panel, Reg::PanelType, "1"},
        {Program::Console, Reg::AllowChangeTemplate, "1"}, {Program::Maker, Reg::AllowChangeTemplate, "1"},
        {Program::Maker, Reg::CommPort, "1"},         {Program::Panel, Reg::UserCode, "Admin"},
        {Program::Maker, Reg::AllowDisplayIrSource, "0"}, {Program::Panel, Reg::PanelVersion, "2"},
    };
    for (const Case& c : cases) {
        // The default depends on the current program, so it is set before the read: PanelType
        // gives 2 under Maker and 1 under Panel.
        setCurrentProgram(c.program);
        EXPECT_EQ(GetRegSetting(c.key), c.value) << regName(c.key).toStdString();
    }
}

TEST_F(SysSettings, ControllerVersionAcceptsOnlyKnownModels) {
    struct Case {
        const char* stored;
        int expected;
    } cases[] = {{"1", 1}, {"2", 2}, {"4", 4}, {"4abc", 4}, {"3", 2}, {"0", 2}, {"abc", 2}, {"", 2}};
    // Leading digits are enough, so 4abc reads as 4. The values 3, 0, abc and the empty text give
    // none of 1, 2 or 4 and fall back to the argument, 2.
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveRegSetting(Reg::Version, c.stored));
        EXPECT_EQ(ReadControllerVersion(2), c.expected) << c.stored;
    }
    DeleteRegSetting(Reg::Version);
    // The defaults table above gives 2 for Version, so getting 1 here shows that the caller's
    // argument wins over that default.
    EXPECT_EQ(ReadControllerVersion(1), 1) << "the caller's default when nothing is stored";
}

TEST_F(SysSettings, ComPortsMapToDevices) {
    EXPECT_EQ(comDevicePath(1), "/dev/ttyS0");
    // COM numbers start at 1 and ttyS numbers at 0, so port 3 becomes ttyS2.
    EXPECT_EQ(comDevicePath(3), "/dev/ttyS2");
    ASSERT_TRUE(setComDevicePath(1, "/tmp/sim-pty"));
    EXPECT_EQ(comDevicePath(1), "/tmp/sim-pty");
    // The override is kept as a registry value whose name ends in the port number, so it can be
    // read back without comDevicePath.
    EXPECT_EQ(os::GetSetting("ZQControl", "Settings", "comdevice1"), "/tmp/sim-pty");
}

} // namespace

namespace {

// A program folder and the installed layout around it, with the user's data folder in the test's folder.
class SourceFolder : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Qt derives the user's data folder from this variable on Linux; setting it first keeps
        // the test out of the real one.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        bin = path("stage/bin");
        QDir().mkpath(bin);
        QDir().mkpath(path("stage/share/zqcontrol"));
        shipped = path("stage/share/zqcontrol/Corvane.cfg");
        createStartingDatabase(shipped, zqtest::databasePassword());
    }
    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        TempFolderTest::TearDown();
    }
    QString bin, shipped;
};

TEST_F(SourceFolder, DefaultIsTheProgramsFolderWhenItHoldsTheDatabaseElseTheUsersDataFolder) {
    EXPECT_EQ(defaultSourcePath(bin), path("data/ZQControl")) << "an installed system";
    // The same folder is asked about again, now with the database in it, which switches the answer
    // from the user's data folder to the folder itself.
    QFile::copy(shipped, QDir(bin).filePath("Corvane.cfg"));
    EXPECT_EQ(defaultSourcePath(bin), bin) << "a build tree, or a folder of its own";
    EXPECT_EQ(defaultSourcePath(path("elsewhere")), path("elsewhere")) << "nothing shipped: as before";
}

TEST_F(SourceFolder, TheUsersDataFolderGetsTheStartingDatabaseOnce) {
    const QString data = path("data/ZQControl");
    ASSERT_EQ(seedSourceFolder(data, bin), "");
    const QString copy = QDir(data).filePath("Corvane.cfg");
    ASSERT_TRUE(QFileInfo::exists(copy));
    // An installed database may be read-only for the user, while the copy has to take writes; the
    // insert below proves it.
    EXPECT_TRUE(QFileInfo(copy).permissions() & QFile::WriteOwner);
    {
        db::Connection cn;
        cn.open(copy, zqtest::databasePassword());
        EXPECT_FALSE(cn.isReadOnly());
        cn.execute("INSERT INTO Settings (Setting, SetValue) VALUES ('Mine', '1')");
    }
    // A later start finds the user's database and leaves it as it is.
    ASSERT_EQ(seedSourceFolder(data, bin), "");
    db::Connection cn;
    cn.open(copy, zqtest::databasePassword());
    // The inserted row is still there only if the second call did not copy the shipped file over
    // the user's.
    EXPECT_EQ(GetSysSetting(cn, "Mine"), "1");
    // Hidden files are listed too, so a leftover .part file would be found even if its name began
    // with a dot.
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden).filter(".part"), QStringList());
}

TEST_F(SourceFolder, OtherFoldersAreNeverSeeded) {
    // SourcePath set to a shared folder works as before: a missing database there stays missing.
    const QString shared = path("shared");
    QDir().mkpath(shared);
    // An empty result means that there was no problem, not that a copy was made; the next check
    // shows that the folder stayed empty of a database.
    EXPECT_EQ(seedSourceFolder(shared, bin), "");
    EXPECT_FALSE(QFileInfo::exists(QDir(shared).filePath("Corvane.cfg")));
    // Nothing shipped: nothing to copy, and no folder made.
    EXPECT_EQ(seedSourceFolder(path("data/ZQControl"), path("plain")), "");
    EXPECT_FALSE(QFileInfo::exists(path("data/ZQControl")));
}

TEST_F(SourceFolder, AFolderThatCannotBeMadeIsReported) {
    // A plain file in the folder's place makes creating anything below it fail even for root, whom
    // permission bits would not stop.
    QFile blocker(path("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the data folder should go
    blocker.close();
    const QString problem = seedSourceFolder(path("data/ZQControl"), bin);
    EXPECT_TRUE(problem.contains(path("data/ZQControl"))) << problem.toStdString();
}

} // namespace
