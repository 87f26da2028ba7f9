// Older project databases for the upgrade tests, written statement by statement as older programs left them.
#include "PrepareFixtures.h"

#include "Schema.h"
#include "TestSupport.h"
#include "os/Cp936.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <stdexcept>

using zq::db::Connection;

namespace zqtest {

// Builds project databases of a requested Layout, hands out copies of them, and turns a database
// into text for comparison. buildDatabase looks the layout up in a cache and, on a miss, lets
// writeDatabase create the file and fill it in one transaction: starting rows first, then the
// added tables and columns, then their values. That order matters, since a column added to a
// filled table reads NULL until upgradedRows sets it, and the tests count on the few NULLs left
// over. dumpDatabase stands apart and only reads.
QString legacyAdminPassword() {
    return QStringLiteral("旧密码admin");
}

namespace {

// Needs the empty tables of the starting schema. The ids are fixed because upgradedRows and the
// tests address rows by number, such as templates 1 and 2 or actions 0 to 2; another id or row
// count changes the figures the upgrade tests expect.
void startingRows(Connection& cn) {
    cn.execute("INSERT INTO Template (TemplateID, Template, Author, Company, CreateTime) VALUES (1, '教室', "
               "'a', 'b', "
               "'2004-05-06 07:08:09')");
    cn.execute("INSERT INTO Template (TemplateID, Template) VALUES (2, 'Hall')");
    cn.execute(
        "INSERT INTO Panels (TemplateID, PanelID, Picture, PanelLeft, PanelTop, PanelWidth, PanelHeight) "
        "VALUES (1, 0, 'C:\\ZQ\\Template\\Default\\main.bmp', 0, 0, 9000, 6000)");
    cn.execute("INSERT INTO Panels (TemplateID, PanelID, Picture) VALUES (1, 1, NULL)");
    cn.execute(
        "INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Caption, Picture, OverPicture, DownPicture, "
        "ActionType) VALUES (1, 0, 1, '投影', 'C:\\ZQ\\b.bmp', 'C:\\ZQ\\o.bmp', NULL, 0)");
    for (int i = 0; i < 3; ++i)
        cn.execute(
            "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
            "Para2, Para3, Para4) VALUES (1, 0, 1, 1, ?, 5, 1, 2, 0, 0)",
            {i});
    cn.execute("INSERT INTO IrCode (ID, Machine, Function, Code) VALUES (1, 'TV', 'Power', ?)",
               {QByteArray("\x01\x02\x03", 3)});
    cn.execute(
        "INSERT INTO RsCode (ID, Machine, Function, Code, Baud, Databit, Parity) VALUES (1, '投影机', '开', "
        "?, 0, 8, 0)",
        {QByteArray("PWR ON\r")});
    cn.execute("INSERT INTO PSet (PSetID, PSetName, PanelType, isFactory) VALUES (1, '一号', 1, 0)");
    cn.execute("INSERT INTO PSet (PSetID, PSetName, PanelType, isFactory) VALUES (2, '二号', 2, 0)");
    cn.execute(
        "INSERT INTO PanelButtonAction (PSetID, ButtonID, PressOrder, ListIndex, CommandID, Para1, Para2, "
        "Para3, Para4, Updated) VALUES (1, -1, 0, 0, 3, 1, 1, 0, 0, 0)");
    cn.execute(
        "INSERT INTO PanelButtonAction (PSetID, ButtonID, PressOrder, ListIndex, CommandID, Para1, Para2, "
        "Para3, Para4, Updated) VALUES (1, 2, 1, 0, 4, 1, 1, 0, 0, 0)");
}

// Expects startingRows to have run, so that the new columns are NULL in rows that already exist.
// upgradedRows has to test the same flags, or its statements would name columns that are not
// there; hostCommandList has no counterpart because no row is put into that table.
void upgradedSchema(Connection& cn, const Layout& l) {
    cn.execute("ALTER TABLE Template ADD COLUMN ShowIndicator int NULL");
    cn.execute("CREATE TABLE SysPicture (ID INT IDENTITY(0,1), FileName text,Picture image NULL,CONSTRAINT "
               "PK_SYSPICTURE PRIMARY KEY (ID))");
    if (l.controlerType) cn.execute("ALTER TABLE PSet ADD COLUMN ControlerType int");
    cn.execute("ALTER TABLE RsCode ADD COLUMN FlowControl int");
    if (l.rsCodeStatus) {
        cn.execute("ALTER TABLE RsCode ADD COLUMN fld状态 tinyint");
        cn.execute("ALTER TABLE RsCode ADD COLUMN fld命令号 int");
    }
    cn.execute("ALTER TABLE RsCode ADD COLUMN CodePassword image");
    cn.execute("ALTER TABLE IrCode ADD COLUMN CodePassword image");
    if (l.hostCurrentLayout)
        cn.execute("CREATE TABLE Host (HostID int NOT NULL,HostName varchar(50) NULL,HostIP varchar(100) "
                   "NULL,Description text NULL,ControlType int NOT NULL,CommPort int NOT NULL)");
    else
        cn.execute("CREATE TABLE Host (HostID int NULL,HostName varchar(50) NULL,ControlType int NOT NULL)");
    cn.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
    cn.execute(
        "CREATE TABLE tbUser (UserID int IDENTITY(0,1),UserCode VARCHAR(10) NOT NULL,UserPassword IMAGE "
        "NULL,UserName VARCHAR(20) NULL,Description TEXT NULL,CreateTime DATETIME NULL,IsDeleted bit NOT "
        "NULL,CONSTRAINT PK_USER PRIMARY KEY (UserID))");
    cn.execute("ALTER TABLE PanelButtonAction ADD COLUMN HostID int");
    cn.execute("ALTER TABLE PanelButtonAction ADD COLUMN HostCommandID int");
    cn.execute("ALTER TABLE PSet ADD COLUMN UseController int");
    cn.execute(
        "CREATE TABLE HostCommand (HostCommandID int IDENTITY(0,1),HostCommandName varchar(50) NOT "
        "NULL,HostCommandDescription TEXT NULL,CONSTRAINT PK_HostCommand PRIMARY KEY (HostCommandID))");
    if (l.hostCommandList)
        cn.execute(
            "CREATE TABLE HostCommandList (HostCommandListID int IDENTITY(0,1),HostCommandID int NOT "
            "NULL,HostID int NOT NULL,CommandID int NOT NULL,Para1 int NOT NULL,Para2 int NOT NULL,Para3 "
            "int NOT NULL,Para4 int NOT NULL,CONSTRAINT PK_HostCommandList PRIMARY KEY "
            "(HostCommandListID))");
}

// Runs after upgradedSchema with the same layout. A column not set here stays NULL: UseController
// of set 1 and HostID of action 2 are left that way for a later preparation to fill.
void upgradedRows(Connection& cn, const Layout& l) {
    cn.execute("UPDATE Template SET ShowIndicator=0 WHERE TemplateID=2");
    cn.execute("UPDATE Template SET ShowIndicator=1 WHERE TemplateID=1");
    if (l.controlerType) {
        cn.execute("UPDATE PSet SET ControlerType=0 WHERE PSetID=1");
        cn.execute("UPDATE PSet SET ControlerType=4 WHERE PSetID=2");
    }
    cn.execute("UPDATE PSet SET UseController=0 WHERE PSetID=2"); // set 1 keeps an empty value
    cn.execute("UPDATE RsCode SET FlowControl=0");
    if (l.rsCodeStatus) {
        // Has to come before the nine inserts below. At this point RsCode holds only the ordinary
        // code with ID 1; run afterwards, the statement would turn the state 2 and the negative
        // command numbers of the PC rows into 1 and 0.
        cn.execute("UPDATE RsCode SET fld状态=1, fld命令号=0");
        const char* names[] = {"主界面最小化", "退出PC控制", "关闭计算机", "打开光驱",    "关闭光驱",
                               "增大音量",     "减少音量",   "电脑静音",   "电脑音量调节"};
        // The number n serves three times: -n - 1 picks the name, n - 1000000 is the ID and n is
        // the command number. For n = -1 that gives names[0] and ID -1000001, for n = -9 names[8]
        // and ID -1000009.
        for (int n = -1; n >= -9; --n) {
            QByteArray code("RP");
            qint32 v = n;
            // Appends the four bytes of n as they lie in memory, so the code is six bytes long. On
            // a little-endian machine -9 gives 52 50 f7 ff ff ff.
            code.append(reinterpret_cast<const char*>(&v), 4);
            cn.execute("INSERT INTO RsCode (ID, Machine, Function, Code, Baud, Databit, Parity, FlowControl, "
                       "fld状态, fld命令号) VALUES (?, '计算机', ?, ?, 0, 8, 0, 0, 2, ?)",
                       {n - 1000000, QString::fromUtf8(names[-n - 1]), code, n});
        }
    }
    if (l.hostCurrentLayout) {
        cn.execute(
            "INSERT INTO Host (HostID, HostName, Description, ControlType, CommPort) VALUES (0, '本机', "
            "'控制连接在本计算机上的控制器', 2, 1)");
        cn.execute(
            "INSERT INTO Host (HostID, HostName, HostIP, Description, ControlType, CommPort) VALUES (1, "
            "'二楼', '192.168.1.20', '远端', 4, 2)");
    } else {
        cn.execute("INSERT INTO Host (HostID, HostName, ControlType) VALUES (0, '本机', 2)");
        cn.execute("INSERT INTO Host (HostID, HostName, ControlType) VALUES (1, '二楼', 4)");
    }
    // One action still without a controller, as older programs left it.
    cn.execute("UPDATE MouseAction SET HostID=1 WHERE ActionID=0");
    cn.execute("UPDATE MouseAction SET HostID=0 WHERE ActionID=1");
    // UserID is left to the table, whose IDENTITY(0,1) numbers from 0: the first insert becomes
    // user 0 with IsDeleted set, the second becomes user 1. The passwords go in as plain CP936
    // bytes, not as hashes.
    const QString insertUser =
        QStringLiteral("INSERT INTO tbUser (UserCode, UserPassword, UserName, Description, "
                       "CreateTime, IsDeleted) VALUES (?, ?, ?, '', '2005-01-01 00:00:00', ?)");
    cn.execute(insertUser, {"corvane", zq::os::toCp936("旧超级密码"), "超级系统管理员", true});
    cn.execute(insertUser, {"admin", zq::os::toCp936(legacyAdminPassword()), "系统管理员", false});
    cn.execute("UPDATE PanelButtonAction SET HostID=0, HostCommandID=0");
    cn.execute("INSERT INTO HostCommand (HostCommandName) VALUES ('全部开')");
}

} // namespace

namespace {

void writeDatabase(const QString& path, const Layout& layout) {
    zq::createStartingDatabase(path, databasePassword());
    Connection cn;
    cn.open(path, databasePassword());
    cn.BeginTrans();
    startingRows(cn);
    if (layout.upgraded) {
        upgradedSchema(cn, layout);
        upgradedRows(cn, layout);
    }
    if (!layout.version.isEmpty())
        cn.execute("INSERT INTO Settings (Setting, SetValue) VALUES ('数据库版本', ?)", {layout.version});
    if (!layout.firstRun.isEmpty())
        cn.execute("INSERT INTO Settings (Setting, SetValue) VALUES ('Is First Run', ?)", {layout.firstRun});
    cn.CommitTrans();
    cn.close();
}

} // namespace

// Each layout is written once per test run and copied from then on: keying a database costs time.
void buildDatabase(const QString& path, const Layout& layout) {
    static QTemporaryDir cache;
    static QHash<QString, QString> files;
    // The flags come out as digits, and bars keep the two texts from running together. Version
    // 1.005 with everything present gives 11111|1.005|1, the default layout gives 01111||.
    const QString key = QStringLiteral("%1%2%3%4%5|%6|%7")
                            .arg(layout.upgraded)
                            .arg(layout.rsCodeStatus)
                            .arg(layout.controlerType)
                            .arg(layout.hostCurrentLayout)
                            .arg(layout.hostCommandList)
                            .arg(layout.version, layout.firstRun);
    auto it = files.find(key);
    if (it == files.end()) {
        // files.size() is read before the insert, so the first layout is written to layout0.cfg
        // and the second to layout1.cfg. The entry is added only once writeDatabase has returned;
        // if that throws, the layout stays unknown to the cache.
        const QString file = cache.filePath(QStringLiteral("layout%1.cfg").arg(files.size()));
        writeDatabase(file, layout);
        it = files.insert(key, file);
    }
    // QFile::copy does not overwrite, so a database left at path by an earlier case has to go
    // first.
    QFile::remove(path);
    if (!QFile::copy(*it, path)) throw std::runtime_error("cannot copy a fixture database");
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Schema objects come first, then one line per table. Its rows are sorted because SQLite promises
// no row order without ORDER BY. Ids count in the comparison, so a row deleted and inserted again
// under another number shows up.
QString dumpDatabase(Connection& cn) {
    QStringList out;
    for (auto rs = cn.query("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"); !rs.isEOF();
         rs.MoveNext())
        out << rs.text("type") + ' ' + rs.text("name") + ' ' + rs.text("sql");
    for (const QString& table : cn.tableNames()) {
        QStringList rows;
        for (auto rs = cn.query(QStringLiteral("SELECT * FROM \"%1\"").arg(table)); !rs.isEOF();
             rs.MoveNext()) {
            QStringList values;
            for (const QString& c : rs.columns()) {
                QVariant v = rs.field(c);
                // NULL is written as a word to keep it apart from an empty text, which leaves
                // nothing between the commas.
                if (v.isNull())
                    values << QStringLiteral("NULL");
                else if (v.typeId() == QMetaType::QByteArray)
                    values << QStringLiteral("x'%1'").arg(QString::fromLatin1(v.toByteArray().toHex()));
                else
                    values << v.toString();
            }
            rows << values.join(',');
        }
        rows.sort();
        out << table + QStringLiteral(": ") + rows.join(QStringLiteral(" | "));
    }
    return out.join('\n');
}

} // namespace zqtest
