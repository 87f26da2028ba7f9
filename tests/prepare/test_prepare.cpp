// PrepareDatabase on databases at version 0, 1.005 and 1.007: upgrade, rollback, path rewrite, restore.
#include "PrepareFixtures.h"
#include "TestSupport.h"

#include "Helpers.h"
#include "PrepareDatabase.h"
#include "Settings.h"
#include "os/PasswordHash.h"
#include "os/RegistrySettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

using namespace zq;
using zqtest::Layout;

namespace {

// Runs PrepareDatabase on databases built from a Layout and checks its status, the rows, the
// registry values, the files written and the calls to the progress sink. A test of the Prepare
// fixture builds a layout, calls prepare once or more and then queries the same connection;
// zqtest::dumpDatabase serves where nothing may change. The FirstRun fixture starts at version
// 1.007 with the first run still due, so path rewriting and picture restoring can be tested apart
// from the upgrade. The constants here are the usual starting points; firstRun 1 means that no
// first run is due.
const Layout kVersion0{};
const Layout kVersion1005{.upgraded = true, .version = "1.005", .firstRun = "1"};
const Layout kVersion1007{.upgraded = true, .version = "1.007", .firstRun = "1"};

// Gives empty bytes for a file that cannot be opened, so a target that did not exist before and
// still does not compares as unchanged.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The bytes of a small bitmap of one colour.
QByteArray pictureBytes(QColor colour) {
    // The tests give each picture its own colour, so equal bytes prove that the right picture
    // landed in a file. QBuffer writes straight into bytes, which can therefore be returned as it
    // is.
    QImage img(QSize(4, 3), QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

// Holds a project folder with its database, and one connection to it. build must come before
// prepare, and a second build in the same test needs cn closed first. progress lives as long as
// the test, so its counts add up over repeated prepare calls.
class Prepare : public zqtest::TempFolderTest {
public: // the table cases check through the fixture
    void SetUp() override {
        TempFolderTest::SetUp();
        source = path("project");
        ASSERT_TRUE(QDir().mkpath(source));
        dbPath = QDir(source).filePath("Corvane.cfg");
    }
    void TearDown() override {
        // Closes the database and then gives the file its write permission back, in case
        // ReadOnlyDatabase stopped at an ASSERT while the mode was 0444. If there is no file,
        // chmod fails without effect.
        cn.close();
        ::chmod(QFile::encodeName(dbPath).constData(), 0644);
        TempFolderTest::TearDown();
    }
    void build(const Layout& layout) {
        zqtest::buildDatabase(dbPath, layout);
        cn.open(dbPath, zqtest::databasePassword());
    }
    // The number ends up in ControlType of Host row 0, in the registry's Version and, where the
    // column is new, in PSet.ControlerType. Tests that check these values pass one other than the
    // default.
    PrepareResult prepare(int controllerVersion = 2) {
        return PrepareDatabase(cn, source, &progress, controllerVersion);
    }
    QString sysSetting(const QString& name) { return GetSysSetting(cn, name); }
    // Takes the first column of the first row, so the query must give a row; count(*) does so even
    // on an empty table. NULL comes out as 0.
    qint64 number(const QString& sql, const db::Params& params = {}) {
        return cn.query(sql, params).rows().front().front().toLongLong();
    }
    // A query without rows gives a marker, so it differs from an empty value. SQL NULL comes out
    // as an empty text; queries that need the difference wrap the column in ifnull.
    QString text(const QString& sql, const db::Params& params = {}) {
        auto rs = cn.query(sql, params);
        return rs.isEOF() ? QStringLiteral("<no row>") : rs.rows().front().front().toString();
    }
    QString in(const QString& relative) const { return QDir(source).filePath(relative); }

    QString source;
    QString dbPath;
    db::Connection cn;
    zqtest::RecordingProgress progress;
};

TEST_F(Prepare, Version0GetsEveryTableColumnAndDefaultRow) {
    build(kVersion0);
    // The port goes into the registry before the upgrade, because the new Host row 0 takes its
    // CommPort from there. This 3 and the 4 passed to prepare come back in the Host checks below.
    ASSERT_TRUE(SaveRegSetting(Reg::CommPort, "3"));
    PrepareResult r = prepare(4);
    ASSERT_EQ(r.status, PrepareStatus::Ready) << r.error.toStdString();

    EXPECT_EQ(sysSetting(setting::DatabaseVersion), "1.007");
    EXPECT_EQ(sysSetting(setting::IsFirstRun), "1");
    for (const char* t : {"SysPicture", "Host", "tbUser", "HostCommand", "HostCommandList"})
        EXPECT_TRUE(cn.tableExists(t)) << t;
    const std::pair<const char*, const char*> columns[] = {{"Template", "ShowIndicator"},
                                                           {"PSet", "ControlerType"},
                                                           {"PSet", "UseController"},
                                                           {"RsCode", "FlowControl"},
                                                           {"RsCode", "fld状态"},
                                                           {"RsCode", "fld命令号"},
                                                           {"RsCode", "CodePassword"},
                                                           {"IrCode", "CodePassword"},
                                                           {"MouseAction", "HostID"},
                                                           {"PanelButtonAction", "HostID"},
                                                           {"PanelButtonAction", "HostCommandID"}};
    for (auto [t, c] : columns)
        EXPECT_TRUE(cn.columnExists(t, c)) << t << "." << c;

    // Old rows get the values of the new columns.
    EXPECT_EQ(number("SELECT count(*) FROM Template WHERE ShowIndicator=1"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM PSet WHERE ControlerType=4 AND UseController=1"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM MouseAction WHERE HostID=0"), 3);
    EXPECT_EQ(number("SELECT count(*) FROM PanelButtonAction WHERE HostID=0 AND HostCommandID=0"), 2);
    // In SQL one NULL operand makes the whole || result NULL, so 1,0,0 also proves that none of
    // the three columns was left empty.
    EXPECT_EQ(text("SELECT fld状态 || ',' || fld命令号 || ',' || FlowControl FROM RsCode WHERE ID=1"),
              "1,0,0");

    // Host holds only this computer's controller.
    auto host = cn.query("SELECT * FROM Host");
    ASSERT_EQ(host.RecordCount(), 1);
    EXPECT_EQ(host.integer("HostID"), 0);
    EXPECT_EQ(host.text("HostName"), "本机");
    EXPECT_EQ(host.text("Description"), "控制连接在本计算机上的控制器");
    EXPECT_TRUE(host.isNull("HostIP"));
    EXPECT_EQ(host.integer("ControlType"), 4);
    EXPECT_EQ(host.integer("CommPort"), 3);
    EXPECT_EQ(GetRegSetting(Reg::Version), "4") << "the model of Host row 0 goes to the registry";

    // The two default accounts, with the installation's passwords stored as hashes.
    auto users = cn.query("SELECT * FROM tbUser ORDER BY UserID");
    ASSERT_EQ(users.RecordCount(), 2);
    const auto& inst = zqtest::installation();
    struct Account {
        int id;
        const char* code;
        const char* name;
        bool deleted;
        QString password;
    } accounts[] = {{0, "corvane", "超级系统管理员", true, inst.superAdminPassword()},
                    {1, "admin", "系统管理员", false, inst.adminPassword()}};
    for (const Account& a : accounts) {
        SCOPED_TRACE(a.code);
        ASSERT_FALSE(users.isEOF());
        EXPECT_EQ(users.integer("UserID"), a.id);
        EXPECT_EQ(users.text("UserCode"), a.code);
        EXPECT_EQ(users.text("UserName"), a.name);
        EXPECT_EQ(users.text("Description"), "系统缺省用户");
        // IsDeleted is set for user 0, so that account can log in only where the login rules
        // exempt its code.
        EXPECT_EQ(users.integer("IsDeleted") != 0, a.deleted);
        EXPECT_TRUE(users.dateTime("CreateTime").isValid());
        const QByteArray stored = users.bytes("UserPassword");
        EXPECT_FALSE(os::isLegacyClearPassword(stored));
        EXPECT_FALSE(stored.contains(a.password.toUtf8())) << "no password in the clear";
        EXPECT_TRUE(os::verifyPassword(stored, a.password));
        users.MoveNext();
    }

    // The starting layout has no first-run row, which counts as a first run still due, so the
    // splash shows both prompts. Since no picture failed, showContinue is not called.
    EXPECT_EQ(progress.prompts, QStringList({"正在为第一次运行准备目录...", "系统准备完成，开始加载..."}));
    EXPECT_TRUE(progress.progressVisible);
    EXPECT_EQ(progress.continues, 0);
    EXPECT_GT(progress.events, 0);
}

TEST_F(Prepare, NinePcCommandRowsWithTheirCodes) {
    build(kVersion0);
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    const char* names[] = {"主界面最小化", "退出PC控制", "关闭计算机", "打开光驱",    "关闭光驱",
                           "增大音量",     "减少音量",   "电脑静音",   "电脑音量调节"};
    auto rs = cn.query("SELECT * FROM RsCode WHERE fld状态=2 ORDER BY fld命令号 DESC");
    ASSERT_EQ(rs.RecordCount(), 9);
    for (int n = -1; n >= -9; --n, rs.MoveNext()) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rs.integer("fld命令号"), n);
        EXPECT_EQ(rs.integer("ID"), n - 1000000);
        EXPECT_EQ(rs.text("Machine"), "计算机");
        EXPECT_EQ(rs.text("Function"), QString::fromUtf8(names[-n - 1]));
        EXPECT_EQ(rs.integer("Baud"), 0);
        EXPECT_EQ(rs.integer("Databit"), 8);
        EXPECT_EQ(rs.integer("Parity"), 0);
        EXPECT_EQ(rs.integer("FlowControl"), 0);
        const QByteArray code = rs.bytes("Code");
        ASSERT_EQ(code.size(), 6);
        EXPECT_EQ(code.left(2), "RP");
        // Puts the number together byte by byte, independent of the machine's byte order. The
        // quint8 casts stop a byte such as f7 from being widened with its sign. For f7 ff ff ff
        // this gives 0xfffffff7, which is -9 as a qint32.
        const quint32 le = quint32(quint8(code[2])) | quint32(quint8(code[3])) << 8 |
                           quint32(quint8(code[4])) << 16 | quint32(quint8(code[5])) << 24;
        EXPECT_EQ(static_cast<qint32>(le), n) << "little-endian two's complement";
        if (n == -1) {
            EXPECT_EQ(code.toHex(), "5250ffffffff");
        }
        if (n == -9) {
            EXPECT_EQ(code.toHex(), "5250f7ffffff");
        }
    }
}

TEST_F(Prepare, UpgradingTwiceEqualsUpgradingOnce) {
    build(kVersion0);
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    const QString once = zqtest::dumpDatabase(cn);
    // The second call finds version 1.007 and a finished first run. The dump includes ids and
    // password hashes, so even hashing the same password again would show, because the salt would
    // differ.
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    EXPECT_EQ(zqtest::dumpDatabase(cn), once);
}

TEST_F(Prepare, LostVersionRowKeepsControllersUsersAndCodes) {
    build(kVersion0);
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    cn.execute("INSERT INTO Host (HostID, HostName, HostIP, ControlType, CommPort) VALUES (1, '二楼', "
               "'10.0.0.2', 4, "
               "1)");
    // With Settings empty the version counts as 0, and the upgrade goes over tables, columns and
    // default rows that are already there. Each step must therefore check before it adds: the PC
    // rows stay nine, the users stay two and the second controller survives.
    cn.execute("DELETE FROM Settings");
    const QString before = zqtest::dumpDatabase(cn);

    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    EXPECT_EQ(number("SELECT count(*) FROM Host"), 2) << "every controller stays";
    EXPECT_EQ(number("SELECT count(*) FROM RsCode WHERE fld状态=2"), 9);
    EXPECT_EQ(number("SELECT count(*) FROM tbUser"), 2);
    EXPECT_EQ(sysSetting(setting::DatabaseVersion), "1.007");
    // Apart from the two settings written again, nothing changed.
    cn.execute("DELETE FROM Settings");
    EXPECT_EQ(zqtest::dumpDatabase(cn), before);
}

TEST_F(Prepare, Version1005WithEveryColumnGetsItsFixesAndTheVersion) {
    build(kVersion1005);
    // hex makes the password bytes comparable as text. UserID and IsDeleted are in the string too,
    // so a user who was renumbered, hashed anew or undeleted would show.
    const QString usersSql =
        "SELECT group_concat(UserID || UserCode || hex(UserPassword) || IsDeleted) FROM tbUser";
    const QString usersBefore = text(usersSql);
    ASSERT_EQ(prepare(4).status, PrepareStatus::Ready);

    EXPECT_EQ(sysSetting(setting::DatabaseVersion), "1.007");
    EXPECT_EQ(number("SELECT count(*) FROM MouseAction WHERE HostID IS NULL"), 0);
    // Action 0 keeps its HostID 1, action 1 keeps 0, and action 2, stored as NULL, gets 0. The
    // inner ORDER BY sets the order in which group_concat meets the rows.
    EXPECT_EQ(text("SELECT group_concat(HostID) FROM (SELECT HostID FROM MouseAction ORDER BY ActionID)"),
              "1,0,0");
    EXPECT_EQ(
        text("SELECT group_concat(ControlerType) FROM (SELECT ControlerType FROM PSet ORDER BY PSetID)"),
        "1,4")
        << "0 becomes 1; no old set gets the program's model";
    // Set 1 was NULL and gets 1; set 2 holds a real 0 and keeps it. The step that fills the column
    // has to test for NULL, not for 0.
    EXPECT_EQ(
        text("SELECT group_concat(UseController) FROM (SELECT UseController FROM PSet ORDER BY PSetID)"),
        "1,0");
    EXPECT_EQ(text("SELECT group_concat(ShowIndicator) FROM (SELECT ShowIndicator FROM Template ORDER BY "
                   "TemplateID)"),
              "1,0");
    EXPECT_EQ(number("SELECT count(*) FROM Host"), 2);
    EXPECT_EQ(text("SELECT HostIP FROM Host WHERE HostID=1"), "192.168.1.20");
    EXPECT_EQ(number("SELECT count(*) FROM RsCode WHERE fld状态=2"), 9);
    EXPECT_EQ(text(usersSql), usersBefore) << "users untouched";
    EXPECT_EQ(progress.calls, 0) << "no first run due: the splash is not touched";
}

TEST_F(Prepare, Version1005LackingSomeColumnsGetsExactlyThose) {
    struct Case {
        const char* name;
        Layout layout;
        std::function<void(Prepare&)> check;
    };
    const Case cases[] = {
        {"no fld状态",
         {.upgraded = true, .rsCodeStatus = false, .version = "1.005", .firstRun = "1"},
         [](Prepare& t) {
             EXPECT_EQ(t.number("SELECT count(*) FROM RsCode WHERE fld状态=2"), 9);
             EXPECT_EQ(t.text("SELECT fld状态 || ',' || fld命令号 FROM RsCode WHERE ID=1"), "1,0");
         }},
        {"no ControlerType",
         {.upgraded = true, .controlerType = false, .version = "1.005", .firstRun = "1"},
         [](Prepare& t) {
             EXPECT_EQ(t.number("SELECT count(*) FROM PSet WHERE ControlerType=1"), 2)
                 << "old sets get the program's model";
         }},
        {"old Host layout",
         {.upgraded = true, .hostCurrentLayout = false, .version = "1.005", .firstRun = "1"},
         [](Prepare& t) {
             // Of the two rows in the three-column table only controller 0 is there afterwards,
             // unlike the six-column layout, where the 1.005 test finds both again.
             EXPECT_TRUE(t.cn.columnExists("Host", "HostIP"));
             EXPECT_EQ(t.text("SELECT group_concat(HostID || HostName) FROM Host"), "0本机");
         }},
        {"no HostCommandList",
         {.upgraded = true, .hostCommandList = false, .version = "1.005", .firstRun = "1"},
         [](Prepare& t) {
             t.cn.execute(
                 "INSERT INTO HostCommandList (HostCommandID, HostID, CommandID, Para1, Para2, Para3, "
                 "Para4) VALUES (0, 0, 1, 1, 0, 0, 0)");
             EXPECT_EQ(t.cn.lastInsertId(), 0) << "the counter starts at 0";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the connection is closed and the file removed before the
        // next layout is built. On the first pass there is nothing open yet.
        cn.close();
        QFile::remove(dbPath);
        build(c.layout);
        PrepareResult r = PrepareDatabase(cn, source, &progress, 1);
        ASSERT_EQ(r.status, PrepareStatus::Ready) << r.error.toStdString();
        EXPECT_EQ(sysSetting(setting::DatabaseVersion), "1.007");
        EXPECT_EQ(number("SELECT count(*) FROM tbUser"), 2) << "the users of the older program stay";
        c.check(*this);
    }
}

TEST_F(Prepare, Version1007RunsOnlyTheFixesOfEmptyValues) {
    build(kVersion1007);
    const QString schemaBefore = text("SELECT group_concat(sql, ';') FROM sqlite_master");
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    // Two kinds of repair are kept apart here: empty HostID and UseController values are filled
    // even at the current version, while the change of ControlerType from 0 to 1 belongs to the
    // upgrade and so leaves set 1 as it is.
    EXPECT_EQ(number("SELECT count(*) FROM MouseAction WHERE HostID IS NULL"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM PSet WHERE UseController IS NULL"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM PSet WHERE ControlerType=0"), 1)
        << "the upgrade's own fix did not run";
    EXPECT_EQ(text("SELECT group_concat(sql, ';') FROM sqlite_master"), schemaBefore);
    EXPECT_EQ(progress.calls, 0);
    EXPECT_EQ(progress.events, 0);
}

TEST_F(Prepare, NewerVersionIsLeftAsItIs) {
    build({.upgraded = true, .version = "1.010", .firstRun = "1"});
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    EXPECT_EQ(sysSetting(setting::DatabaseVersion), "1.010");
}

TEST_F(Prepare, FailingStepRollsBackEverythingAndKeepsTheVersion) {
    build(kVersion0);
    cn.execute("DROP TABLE PanelButtonAction"); // a late step, after the users, cannot add its columns
    const QString before = zqtest::dumpDatabase(cn);
    PrepareResult r = prepare();
    ASSERT_EQ(r.status, PrepareStatus::Failed);
    EXPECT_TRUE(r.error.contains("PanelButtonAction")) << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(zqtest::databasePassword()));
    EXPECT_FALSE(cn.inTransaction());
    // The dump covers sqlite_master too, so tables and columns added before the failing step have
    // to be gone along with the new rows.
    EXPECT_EQ(zqtest::dumpDatabase(cn), before) << "earlier steps rolled back, no version written";
    EXPECT_EQ(GetRegSetting(Reg::Version, "unset"), "unset");
    EXPECT_EQ(progress.calls, 0);

    // Once the table is back, the next start completes the upgrade, numbering the users from 0 again.
    cn.execute(
        "CREATE TABLE PanelButtonAction (Id int IDENTITY(1,1), PSetID int NOT NULL, ButtonID int NOT NULL, "
        "PressOrder int NULL, ListIndex int NULL, CommandID int NULL, Para1 int NULL, Para2 int NULL, "
        "Para3 int NULL, Para4 int NULL, Updated bit NULL, CONSTRAINT PK_PanelButtonAction PRIMARY KEY "
        "(Id))");
    // The table made above is empty, so this run shows that the columns can be added, not how old
    // rows are filled. The user ids 0 and 1 checked below show that the rollback also took back
    // the numbering of tbUser.
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    EXPECT_EQ(number("SELECT count(*) FROM RsCode WHERE fld状态=2"), 9);
    EXPECT_EQ(text("SELECT group_concat(UserID || UserCode) FROM (SELECT * FROM tbUser ORDER BY UserID)"),
              "0corvane,1admin");
    EXPECT_EQ(sysSetting(setting::DatabaseVersion), "1.007");
}

TEST_F(Prepare, UnreadableSettingsFailTheStartUp) {
    build(kVersion0);
    // A Settings table that is gone is an error, whereas one without a version row means version
    // 0. If the two were treated alike, the upgrade would run on a database whose state is
    // unknown, so neither Host nor tbUser may appear.
    cn.execute("DROP TABLE Settings");
    PrepareResult r = prepare();
    EXPECT_EQ(r.status, PrepareStatus::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(cn.tableExists("Host")) << "an unreadable version is not version 0";
    EXPECT_FALSE(cn.tableExists("tbUser"));

    cn.close();
    r = prepare();
    EXPECT_EQ(r.status, PrepareStatus::Failed);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(Prepare, UnreadableRegistryFailsWhenTheCommPortIsNeeded) {
    build(kVersion0);
    QString ini = os::settingsFilePath();
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the settings file belongs
    PrepareResult r = prepare();
    EXPECT_EQ(r.status, PrepareStatus::Failed);
    EXPECT_TRUE(r.error.contains("ZQControl.ini")) << r.error.toStdString();
    EXPECT_FALSE(cn.tableExists("Host"));
}

TEST(ReplaceLeadingFolder, OnlyALeadingFolderFollowedByASeparator) {
    struct Case {
        const char* path;
        const char* oldFolder;
        const char* newFolder;
        const char* expected;
    } cases[] = {
        {"D:\\OldZQ\\a.bmp", "D:\\OldZQ", "/n", "/n\\a.bmp"},
        {"d:\\oldzq\\T\\a.bmp", "D:\\OldZQ", "/n", "/n\\T\\a.bmp"},
        {"D:/OldZQ/a.bmp", "D:\\OldZQ", "/n", "/n/a.bmp"},
        {"D:\\OldZQ\\a.bmp", "D:\\OldZQ\\", "/n/", "/n\\a.bmp"},
        {"D:\\OldZQ2\\a.bmp", "D:\\OldZQ", "/n", "D:\\OldZQ2\\a.bmp"},
        {"D:\\OldZQ", "D:\\OldZQ", "/n", "D:\\OldZQ"},
        {"E:\\x\\D:\\OldZQ\\a.bmp", "D:\\OldZQ", "/n", "E:\\x\\D:\\OldZQ\\a.bmp"},
        {"/a/b/x.bmp", "/a", "/c", "/c/b/x.bmp"},
        {"/ab/x.bmp", "/a", "/c", "/ab/x.bmp"},
        {"", "/a", "/c", ""},
        {"/a/x.bmp", "", "/c", "/a/x.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceLeadingFolder(c.path, c.oldFolder, c.newFolder), QString::fromUtf8(c.expected))
            << c.path << " / " << c.oldFolder;
}

// Starts from an upgraded 1.007 database whose first run is still due and whose SourcePath is the
// old folder. The panels and buttons that came with the layout are deleted, so a test knows the
// picture paths in the template rows and can count them. The helpers take QVariant so that
// QVariant() can stand for NULL, which differs from an empty text.
class FirstRun : public Prepare {
protected:
    void SetUp() override {
        Prepare::SetUp();
        build({.upgraded = true, .version = "1.007", .firstRun = "0"});
        cn.execute("DELETE FROM Panels");
        cn.execute("DELETE FROM Buttons");
        SaveSysSetting(cn, setting::SourcePath, oldFolder);
    }
    void addPanel(int id, const QVariant& picture) {
        cn.execute("INSERT INTO Panels (TemplateID, PanelID, Picture) VALUES (1, ?, ?)", {id, picture});
    }
    void addButton(int id, const QVariant& picture, const QVariant& over, const QVariant& down) {
        cn.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Picture, OverPicture, DownPicture) "
                   "VALUES (1, "
                   "0, ?, ?, ?, ?)",
                   {id, picture, over, down});
    }
    void addPicture(const QVariant& fileName, const QVariant& bytes) {
        cn.execute("INSERT INTO SysPicture (FileName, Picture) VALUES (?, ?)", {fileName, bytes});
    }
    QString panel(int id) { return text("SELECT ifnull(Picture, 'NULL') FROM Panels WHERE PanelID=?", {id}); }
    // Gives the three paths in the order normal, over, down, joined by bars. The ifnull calls are
    // needed because a single NULL would turn the whole || result into NULL.
    QString button(int id) {
        return text("SELECT ifnull(Picture, 'NULL') || '|' || ifnull(OverPicture, 'NULL') || '|' || "
                    "ifnull(DownPicture, 'NULL') FROM Buttons WHERE ButtonID=?",
                    {id});
    }
    QStringList imagesFolder() { return QDir(in("images")).entryList(QDir::Files, QDir::Name); }

    const QString oldFolder = QStringLiteral("D:\\OldZQ");
};

TEST_F(FirstRun, RewritesOnlyTheLeadingOldFolderInAnyCase) {
    addPanel(0, "D:\\OldZQ\\Template\\main.bmp");
    addPanel(1, "d:\\OLDZQ\\x.bmp");
    addPanel(2, "D:\\OldZQ2\\x.bmp");
    addPanel(3, QVariant());
    addPanel(4, "");
    addButton(1, "D:\\OldZQ\\a.bmp", "E:\\D:\\OldZQ\\b.bmp", QVariant());
    PrepareResult r = prepare();
    ASSERT_EQ(r.status, PrepareStatus::Ready) << r.error.toStdString();

    EXPECT_EQ(panel(0), StoredPath(source) + "\\Template\\main.bmp");
    EXPECT_EQ(panel(1), StoredPath(source) + "\\x.bmp");
    EXPECT_EQ(panel(2), "D:\\OldZQ2\\x.bmp") << "a sibling folder is no match";
    EXPECT_EQ(panel(3), "NULL");
    EXPECT_EQ(panel(4), "");
    EXPECT_EQ(button(1), StoredPath(source) + "\\a.bmp|E:\\D:\\OldZQ\\b.bmp|NULL");
    EXPECT_EQ(sysSetting(setting::IsFirstRun), "1");
    // maximum keeps the value of the last setProgress call. The test has five panels and one
    // button, so the 1 shows that buttons are counted here and panels are not.
    EXPECT_EQ(progress.maximum, 1) << "one Buttons row";
}

TEST_F(FirstRun, ARepeatedPreparationDoesNotRewriteTwice) {
    // The new folder lies inside the old one: a second rewrite would nest it again.
    const QString parent = dir_.path();
    // source is the folder project inside parent, so parent also leads a path that has already
    // been rewritten. If the second run replaced it again, project\main.bmp would become
    // project\project\main.bmp.
    SaveSysSetting(cn, setting::SourcePath, parent);
    addPanel(0, parent + "/main.bmp");
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    EXPECT_EQ(panel(0), StoredPath(source) + "\\main.bmp");
    SaveSysSetting(cn, setting::IsFirstRun, "0");
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    EXPECT_EQ(panel(0), StoredPath(source) + "\\main.bmp");
}

TEST_F(FirstRun, RestoresPicturesAndFallsBackWhereTheyCannotBeWritten) {
    const QByteArray ok = pictureBytes(Qt::red), blocked = pictureBytes(Qt::green), two = pictureBytes(Qt::blue);
    ASSERT_TRUE(QDir().mkpath(in("Template")));
    // A plain file named blocked makes it impossible to create a folder of that name, so the two
    // pictures that belong below it have to go to the images folder.
    ASSERT_TRUE(writeFile(in("Template/blocked"), "a file where a folder should be"));
    addPanel(0, "D:\\OldZQ\\Template\\blocked\\pic.bmp");
    addButton(1, "D:\\OldZQ\\Template\\blocked\\pic.bmp", "D:\\OLDZQ\\TEMPLATE\\BLOCKED\\PIC.BMP",
              "D:\\OldZQ\\Template\\blocked\\pic.bmp");
    addButton(2, "D:\\OldZQ\\Template\\Default\\ok.bmp", QVariant(), "D:\\OldZQ\\Template\\blocked\\two.bmp");
    addPicture("D:\\OldZQ\\Template\\Default\\ok.bmp", ok);
    addPicture("D:\\OldZQ\\Template\\blocked\\pic.bmp", blocked);
    addPicture("D:\\OldZQ\\Template\\blocked\\two.bmp", two);
    // A stored picture without a name and one without bytes are passed over. Neither counts as a
    // failure, so failedPictures stays 0 and the status is Ready.
    addPicture("", QByteArray("skipped: no name"));
    addPicture("D:\\OldZQ\\Template\\none.bmp", QVariant());

    PrepareResult r = prepare();
    ASSERT_EQ(r.status, PrepareStatus::Ready) << r.error.toStdString();
    EXPECT_EQ(r.failedPictures, 0);
    EXPECT_EQ(fileBytes(in("Template/Default/ok.bmp")), ok) << "folders are made";
    EXPECT_FALSE(QFileInfo::exists(in("Template/none.bmp")));

    // Two fallbacks within one second get distinct names in the images folder.
    const QStringList lost = imagesFolder();
    ASSERT_EQ(lost.size(), 2) << lost.join(' ').toStdString();
    QList<QByteArray> contents;
    for (const QString& f : lost) {
        EXPECT_TRUE(QRegularExpression("^LostImage\\d{14}(_\\d+)?\\.bmp$").match(f).hasMatch())
            << f.toStdString();
        contents << fileBytes(in("images/" + f));
    }
    EXPECT_TRUE(contents.contains(blocked) && contents.contains(two));

    // Every row that named the picture, in any case, points at its fallback file.
    const QString fallback = text("SELECT Picture FROM Panels WHERE PanelID=0");
    EXPECT_TRUE(fallback.startsWith(StoredPath(in("images/LostImage")))) << fallback.toStdString();
    EXPECT_EQ(fileBytes(NativePath(fallback)), blocked);
    EXPECT_EQ(button(1), fallback + "|" + fallback + "|" + fallback);
    EXPECT_TRUE(button(2).startsWith(StoredPath(source) + "\\Template\\Default\\ok.bmp|NULL|" + StoredPath(in("images/LostImage"))));
    // SysPicture.FileName is rewritten along with the template rows; the row is looked up by its
    // bytes because its name has changed.
    EXPECT_EQ(text("SELECT FileName FROM SysPicture WHERE Picture=?", {ok}),
              StoredPath(source) + "\\Template\\Default\\ok.bmp");
    EXPECT_EQ(sysSetting(setting::IsFirstRun), "1");
}

// A backup is a file from outside: a stored picture goes back only where a template row names it, inside the
// template folder, as a picture, and never over a file the installation needs.
TEST_F(FirstRun, RefusedPicturesWriteNothingAndAreCounted) {
    const QByteArray picture = pictureBytes(Qt::magenta);
    ASSERT_TRUE(QDir().mkpath(in("Template/Default")));
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    ASSERT_TRUE(writeFile(in("Template/run.sh"), "#!/bin/sh\necho run\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(in("Template/run.sh")).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(path("outside"), in("Template/linked")));
    // A copy of the installation file is placed in the template folder and made the current one,
    // so that a stored picture can carry the name of a file the installation needs.
    const QString installation = in("Template/ZQControl.conf");
    ASSERT_TRUE(QFile::copy(zqtest::installationFile(), installation));
    os::Installation here;
    ASSERT_TRUE(here.load(installation));
    // Kept so that the installation can be put back right after prepare. No ASSERT may stand
    // between the two setCurrent calls, as it could leave the function with the temporary
    // installation still in force.
    const os::Installation before = os::Installation::current();
    os::Installation::setCurrent(here);
    struct Case {
        const char* name;
        QString file;     // the stored picture's name, in the backup's folder
        bool namedByRow;  // a Buttons row names it
        QByteArray bytes;
        QString onDisk;   // where it would land
    };
    const QString old = oldFolder;
    // The cases aim at different rules. The third climbs out of Template with .. and names the
    // database, the fifth lies inside by name but leaves the folder through a link, and the sixth
    // has a picture's name with text for its bytes.
    const Case cases[] = {
        {"named by no row", old + "\\Template\\Default\\unnamed.bmp", false, picture, in("Template/Default/unnamed.bmp")},
        {"outside the template folder", old + "\\loose.bmp", true, picture, in("loose.bmp")},
        {"the project database", old + "\\Template\\..\\Corvane.cfg", true, picture, dbPath},
        {"outside the source folder", path("outside/x.bmp"), true, picture, path("outside/x.bmp")},
        {"through a linked folder", old + "\\Template\\linked\\y.bmp", true, picture, path("outside/y.bmp")},
        {"no picture", old + "\\Template\\Default\\text.bmp", true, QByteArray("#!/bin/sh\nrm -rf ~\n"),
         in("Template/Default/text.bmp")},
        {"a program", old + "\\Template\\run.sh", true, picture, in("Template/run.sh")},
        {"the installation file", old + "\\Template\\ZQControl.conf", true, picture, installation},
    };
    // Numbers from 10 up keep these buttons apart from button 1, which names the good picture.
    int id = 10;
    QHash<QString, QByteArray> bytesBefore;
    for (const Case& c : cases) {
        addPicture(c.file, c.bytes);
        if (c.namedByRow) addButton(id++, c.file, QVariant(), QVariant());
        bytesBefore.insert(c.onDisk, fileBytes(c.onDisk));
    }
    const QByteArray good = pictureBytes(Qt::yellow);
    addButton(1, old + "\\Template\\Default\\good.bmp", QVariant(), QVariant());
    // The stored name is in upper case while the button row is not. They still belong together,
    // and the file is written under the row's spelling.
    addPicture(old.toUpper() + "\\TEMPLATE\\DEFAULT\\GOOD.BMP", good);

    PrepareResult r = prepare();
    os::Installation::setCurrent(before);
    EXPECT_EQ(r.status, PrepareStatus::PicturesMissing);
    EXPECT_EQ(r.failedPictures, int(std::size(cases)));
    EXPECT_EQ(progress.prompts.last(), QStringLiteral("共有 %1 个文件没有成功恢复!").arg(std::size(cases)));
    EXPECT_EQ(fileBytes(in("Template/Default/good.bmp")), good) << "a real picture of a button row is written";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PrepareDatabase itself writes to the project database, so its bytes may change; the
        // quickCheck on a new connection at the end covers it instead.
        if (c.onDisk != dbPath) {
            EXPECT_EQ(fileBytes(c.onDisk), bytesBefore.value(c.onDisk));
        }
    }
    EXPECT_TRUE(QFileInfo(in("Template/run.sh")).isExecutable());
    EXPECT_TRUE(imagesFolder().isEmpty()) << "a refused picture gets no fallback file either";
    EXPECT_EQ(number("SELECT count(*) FROM SysPicture"), qint64(std::size(cases)) + 1) << "refused rows stay";
    EXPECT_EQ(sysSetting(setting::IsFirstRun), "0");
    cn.close();
    zq::db::Connection check;
    check.open(dbPath, zqtest::databasePassword());
    EXPECT_NO_THROW(check.quickCheck()) << "the database is still the database";
    // Seven of the eight cases have a button, and button 1 is added, which makes eight again.
    EXPECT_EQ(check.query("SELECT count(*) AS N FROM Buttons").integer("N"), qint64(std::size(cases)));
}

// The file a template row names is replaced; a link there goes, whatever it pointed at stays.
TEST_F(FirstRun, ALinkInTheTemplateFolderIsReplacedNotFollowed) {
    ASSERT_TRUE(QDir().mkpath(in("Template/Default")));
    // The link has the name the panel row expects and leads to the project database. If the
    // picture were written through it, the database would be overwritten.
    ASSERT_TRUE(QFile::link(dbPath, in("Template/Default/db.bmp")));
    const QByteArray picture = pictureBytes(Qt::cyan);
    addPanel(0, "D:\\OldZQ\\Template\\Default\\db.bmp");
    addPicture("D:\\OldZQ\\Template\\Default\\db.bmp", picture);
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    // fileBytes follows links, so equal bytes alone would not show that the link itself is gone.
    EXPECT_FALSE(QFileInfo(in("Template/Default/db.bmp")).isSymLink());
    EXPECT_EQ(fileBytes(in("Template/Default/db.bmp")), picture);
    cn.close();
    zq::db::Connection check;
    check.open(dbPath, zqtest::databasePassword());
    EXPECT_NO_THROW(check.quickCheck());
    EXPECT_EQ(GetSysSetting(check, setting::IsFirstRun), "1");
}

TEST_F(FirstRun, OlderUpperCaseNamesAreWrittenAsTheRowsSpellThem) {
    const QByteArray picture = pictureBytes(Qt::darkRed);
    addPanel(0, "D:\\OldZQ\\Template\\Default\\btn.bmp");
    addPicture("D:\\OLDZQ\\TEMPLATE\\DEFAULT\\BTN.BMP", picture);
    ASSERT_EQ(prepare().status, PrepareStatus::Ready);
    EXPECT_EQ(fileBytes(in("Template/Default/btn.bmp")), picture);
    // On a file system that tells upper from lower case, using the stored name as it is would have
    // made a second folder called TEMPLATE.
    EXPECT_FALSE(QFileInfo::exists(in("TEMPLATE")));
}

TEST_F(FirstRun, APictureWrittenNowhereIsCountedAndThePreparationStaysDue) {
    const QByteArray ok = pictureBytes(Qt::gray), lost = pictureBytes(Qt::black);
    ASSERT_TRUE(QDir().mkpath(in("Template")));
    ASSERT_TRUE(writeFile(in("Template/blocked"), "x"));
    ASSERT_TRUE(writeFile(in("images"), "x")); // the fallback folder cannot be made either
    addPicture("D:\\OldZQ\\Template\\ok.bmp", ok);
    addButton(1, "D:\\OldZQ\\Template\\ok.bmp", QVariant(), QVariant());
    addPicture("D:\\OldZQ\\Template\\blocked\\lost.bmp", lost);
    addPanel(0, "D:\\OldZQ\\Template\\blocked\\lost.bmp");
    // The value differs from the 2 that prepare passes, so a Version written too early would show.
    ASSERT_TRUE(SaveRegSetting(Reg::Version, "1"));

    PrepareResult r = prepare();
    EXPECT_EQ(r.status, PrepareStatus::PicturesMissing);
    EXPECT_EQ(r.failedPictures, 1);
    EXPECT_EQ(fileBytes(in("Template/ok.bmp")), ok);
    // The path has been moved to the new folder although the file could not be written, and no
    // fallback name was put in its place.
    EXPECT_EQ(panel(0), StoredPath(source) + "\\Template\\blocked\\lost.bmp") << "its rows keep their path";
    EXPECT_EQ(sysSetting(setting::IsFirstRun), "0");
    EXPECT_EQ(GetRegSetting(Reg::Version), "1") << "Version is written only after a full preparation";
    EXPECT_EQ(progress.prompts.last(), "共有 1 个文件没有成功恢复!");
    EXPECT_EQ(progress.continues, 1);
    // maximum is that of the last step: there are two stored pictures but only one button.
    EXPECT_EQ(progress.maximum, 2);
}

TEST_F(Prepare, ReadOnlyDatabase) {
    // The 1.007 layout still holds empty HostID and UseController values, which prepare fills in a
    // writable database. Here they stay as they are and the status is still Ready; a due first run
    // or upgrade is what leads to ReadOnly and the message box.
    struct Case {
        const char* name;
        Layout layout;
        PrepareStatus expected;
    } cases[] = {
        {"nothing due", kVersion1007, PrepareStatus::Ready},
        {"first run due", {.upgraded = true, .version = "1.007", .firstRun = "0"}, PrepareStatus::ReadOnly},
        {"upgrade due", kVersion0, PrepareStatus::ReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cn.close();
        QFile::remove(dbPath);
        // build is not used here, because the mode has to change between copying the file and
        // opening it.
        zqtest::buildDatabase(dbPath, c.layout);
        ASSERT_EQ(::chmod(QFile::encodeName(dbPath).constData(), 0444), 0);
        cn.open(dbPath, zqtest::databasePassword());
        ASSERT_TRUE(cn.isReadOnly());
        const QString before = zqtest::dumpDatabase(cn);
        zqtest::MsgBoxRecorder boxes;
        PrepareResult r = prepare();
        EXPECT_EQ(r.status, c.expected);
        if (c.expected == PrepareStatus::ReadOnly) {
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(
                boxes.calls()[0].prompt,
                "你指定的系统配置文件只读，不能配置系统，\n\n请将系统配置文件的文件属性更改为可读写后重试！");
            EXPECT_EQ(boxes.calls()[0].icon(), ui::vbExclamation);
        } else {
            EXPECT_TRUE(boxes.calls().empty());
        }
        EXPECT_EQ(zqtest::dumpDatabase(cn), before);
        // Closes the file and makes it writable again before the next case; TearDown repeats both
        // for a case that ended early.
        cn.close();
        ::chmod(QFile::encodeName(dbPath).constData(), 0644);
    }
}

} // namespace
