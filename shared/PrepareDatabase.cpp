// Schema upgrade in one transaction, decided from the catalogue; then the first-run preparation.
#include "PrepareDatabase.h"

#include "Globals.h"
#include "Helpers.h"
#include "Pictures.h"
#include "Settings.h"
#include "os/Installation.h"
#include "os/PasswordHash.h"
#include "os/RegistrySettings.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <exception>

namespace zq {
namespace {

constexpr double kCurrentVersion = 1.007;
// Window events are let run once per this many rows of a long loop.
constexpr int kRowsPerEvents = 64;
// Counter limit for fallback names taken within one second.
constexpr int kFallbackNameTries = 10000;

struct Failure {
    QString text;
};

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString withoutTrailingSeparators(const QString& folder) {
    QString f = folder;
    while (!f.isEmpty() && isSeparator(f.back()))
        f.chop(1);
    return f;
}

struct PcCommand {
    int number;
    const char* function;
};

const PcCommand kPcCommands[] = {
    {-1, "主界面最小化"}, {-2, "退出PC控制"}, {-3, "关闭计算机"}, {-4, "打开光驱"},     {-5, "关闭光驱"},
    {-6, "增大音量"},     {-7, "减少音量"},   {-8, "电脑静音"},   {-9, "电脑音量调节"},
};

// "R", "P" and the command number as a 32-bit little-endian two's-complement number.
QByteArray pcCommandCode(int number) {
    QByteArray code("RP");
    const quint32 v = static_cast<quint32>(number);
    for (int i = 0; i < 4; ++i)
        code.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return code;
}

// The tables of the upgrade, each by the statement that has always made it.
const char* const kCreateSysPicture = "CREATE TABLE SysPicture (ID INT IDENTITY(0,1), FileName text,"
                                      "Picture image NULL,CONSTRAINT PK_SYSPICTURE PRIMARY KEY (ID))";
const char* const kCreateHost = "CREATE TABLE Host (HostID int NOT NULL,HostName varchar(50) NULL,"
                                "HostIP varchar(100) NULL,Description text NULL,"
                                "ControlType int NOT NULL,CommPort int NOT NULL)";
const char* const kCreateUser = "CREATE TABLE tbUser (UserID int IDENTITY(0,1),UserCode VARCHAR(10) NOT NULL,"
                                "UserPassword IMAGE NULL,UserName VARCHAR(20) NULL,"
                                "Description TEXT NULL,CreateTime DATETIME NULL,IsDeleted bit NOT NULL,"
                                "CONSTRAINT PK_USER PRIMARY KEY (UserID))";
const char* const kCreateHostCommand =
    "CREATE TABLE HostCommand (HostCommandID int IDENTITY(0,1),"
    "HostCommandName varchar(50) NOT NULL,HostCommandDescription TEXT NULL,"
    "CONSTRAINT PK_HostCommand PRIMARY KEY (HostCommandID))";
const char* const kCreateHostCommandList =
    "CREATE TABLE HostCommandList (HostCommandListID int IDENTITY(0,1),HostCommandID int NOT NULL,"
    "HostID int NOT NULL,CommandID int NOT NULL,Para1 int NOT NULL,Para2 int NOT NULL,Para3 int NOT NULL,"
    "Para4 int NOT NULL,CONSTRAINT PK_HostCommandList PRIMARY KEY (HostCommandListID))";

const QStringList kHostColumns = {QStringLiteral("HostID"),      QStringLiteral("HostName"),
                                  QStringLiteral("HostIP"),      QStringLiteral("Description"),
                                  QStringLiteral("ControlType"), QStringLiteral("CommPort")};

struct PictureColumn {
    const char* table;
    const char* column;
};
const PictureColumn kPictureColumns[] = {
    {"Panels", "Picture"}, {"Buttons", "Picture"}, {"Buttons", "OverPicture"}, {"Buttons", "DownPicture"}};

class Preparation {
public:
    Preparation(db::Connection& cn, const QString& sourcePath, PrepareProgress* progress,
                int controllerVersion)
        : cn_(cn), sourcePath_(sourcePath), progress_(progress), controllerVersion_(controllerVersion) {}

    PrepareResult run();

private:
    SettingRead readSetting(const QString& name);
    void saveSetting(const QString& name, const QString& value);
    void exec(const QString& sql, const db::Params& params = {}) { cn_.execute(sql, params); }
    bool has(const QString& table, const QString& column) { return cn_.columnExists(table, column); }

    void fixMissingValues();
    void upgrade();
    void makeSurePcCommandRows();
    void makeSureHost();
    void addDefaultAccounts();
    int prepareFirstRun();
    void rewritePanels(const QString& oldFolder);
    void rewriteButtons(const QString& oldFolder);
    int restorePictures(const QString& oldFolder);
    void indexRowPaths();
    QString spelledAsRows(const QString& path) const;
    QString templateFolder() const;
    bool insideTemplateFolder(const QString& native) const;
    bool isProtectedFile(const QString& native) const;
    bool foldersStayInside(const QString& native) const;
    enum class Written { Yes, Refused, Failed };
    Written writeStoredPicture(const QString& path, const QByteArray& bytes) const;
    QString writeFallback(const QByteArray& bytes) const;
    void repoint(const QString& oldPath, const QString& newPath);
    void checkRegistryReadable();

    void prompt(const QString& text) {
        if (progress_) progress_->setPrompt(text);
    }
    void showProgress() {
        if (progress_) progress_->setProgressVisible(true);
    }
    void step(int value, int maximum) {
        if (!progress_) return;
        progress_->setProgress(value, maximum);
        if (value % kRowsPerEvents == 0 || value == maximum) progress_->processEvents();
    }
    void letEventsRun() {
        if (progress_) progress_->processEvents();
    }

    db::Connection& cn_;
    QString sourcePath_;
    PrepareProgress* progress_;
    int controllerVersion_;
    QSet<QString> rowPaths_;                 // picture paths the rows name
    QHash<QString, QString> rowPathsFolded_; // the same without regard to case -> a row's spelling
};

SettingRead Preparation::readSetting(const QString& name) {
    SettingRead r = ReadSysSetting(cn_, name);
    if (!r.ok) throw Failure{r.error};
    return r;
}

void Preparation::saveSetting(const QString& name, const QString& value) {
    if (!SaveSysSetting(cn_, name, value)) throw Failure{QStringLiteral("不能保存设置 \"%1\"").arg(name)};
}

void Preparation::checkRegistryReadable() {
    QString problem = os::settingsFileProblem();
    if (!problem.isEmpty()) throw Failure{problem};
}

PrepareResult Preparation::run() {
    PrepareResult result;
    bool upgradeDue = false;
    bool firstRunDue = false;
    try {
        upgradeDue = Val(readSetting(setting::DatabaseVersion).value) < kCurrentVersion;
        firstRunDue = Val(readSetting(setting::IsFirstRun).value) == 0;
    } catch (const Failure& f) {
        result.error = f.text;
        return result;
    }

    if (cn_.isReadOnly()) {
        if (!upgradeDue && !firstRunDue) {
            result.status = PrepareStatus::Ready;
            return result;
        }
        ui::MsgBox(
            QStringLiteral(
                "你指定的系统配置文件只读，不能配置系统，\n\n请将系统配置文件的文件属性更改为可读写后重试！"),
            ui::vbExclamation);
        result.status = PrepareStatus::ReadOnly;
        return result;
    }

    int failures = 0;
    try {
        cn_.BeginTrans();
        try {
            fixMissingValues();
            if (upgradeDue) upgrade();
            if (firstRunDue) failures = prepareFirstRun();
            cn_.CommitTrans();
        } catch (...) {
            cn_.RollbackTrans();
            throw;
        }
    } catch (const Failure& f) {
        result.error = f.text;
        return result;
    } catch (const db::DbError& e) {
        result.error = e.text();
        return result;
    } catch (const std::exception& e) {
        result.error = QString::fromLocal8Bit(e.what());
        return result;
    }

    if (!firstRunDue) {
        result.status = PrepareStatus::Ready;
        return result;
    }
    if (failures == 0) {
        prompt(QStringLiteral("系统准备完成，开始加载..."));
        letEventsRun();
        result.status = PrepareStatus::Ready;
        return result;
    }
    prompt(QStringLiteral("共有 %1 个文件没有成功恢复!").arg(failures));
    if (progress_) progress_->showContinue();
    letEventsRun();
    result.status = PrepareStatus::PicturesMissing;
    result.failedPictures = failures;
    return result;
}

// Values older programs left empty; run at every start.
void Preparation::fixMissingValues() {
    if (has(QStringLiteral("Host"), QStringLiteral("HostID")))
        exec(QStringLiteral("UPDATE Host SET HostID=0 WHERE HostID IS NULL"));
    if (has(QStringLiteral("MouseAction"), QStringLiteral("HostID")))
        exec(QStringLiteral("UPDATE MouseAction SET HostID=0 WHERE HostID IS NULL"));
    if (has(QStringLiteral("PSet"), QStringLiteral("UseController")))
        exec(QStringLiteral("UPDATE PSet SET UseController=1 WHERE UseController IS NULL"));
}

void Preparation::upgrade() {
    if (!has(QStringLiteral("Template"), QStringLiteral("ShowIndicator"))) {
        exec(QStringLiteral("ALTER TABLE Template ADD COLUMN ShowIndicator int NULL"));
        exec(QStringLiteral("UPDATE Template SET ShowIndicator=1"));
    }
    if (!cn_.tableExists(QStringLiteral("SysPicture"))) exec(QString::fromUtf8(kCreateSysPicture));
    if (!has(QStringLiteral("PSet"), QStringLiteral("ControlerType"))) {
        // Old sets get the model of the program that upgrades first.
        exec(QStringLiteral("ALTER TABLE PSet ADD COLUMN ControlerType int"));
        exec(QStringLiteral("UPDATE PSet SET ControlerType=?"), {controllerVersion_});
    }
    exec(QStringLiteral("UPDATE PSet SET ControlerType=1 WHERE ControlerType=0"));
    if (!has(QStringLiteral("RsCode"), QStringLiteral("FlowControl"))) {
        exec(QStringLiteral("ALTER TABLE RsCode ADD COLUMN FlowControl int"));
        exec(QStringLiteral("UPDATE RsCode SET FlowControl=0"));
    }
    if (!has(QStringLiteral("RsCode"), QStringLiteral("fld状态"))) {
        exec(QStringLiteral("ALTER TABLE RsCode ADD COLUMN fld状态 tinyint"));
        exec(QStringLiteral("UPDATE RsCode SET fld状态=1"));
    }
    if (!has(QStringLiteral("RsCode"), QStringLiteral("fld命令号"))) {
        exec(QStringLiteral("ALTER TABLE RsCode ADD COLUMN fld命令号 int"));
        exec(QStringLiteral("UPDATE RsCode SET fld命令号=0"));
    }
    makeSurePcCommandRows();
    if (!has(QStringLiteral("RsCode"), QStringLiteral("CodePassword")))
        exec(QStringLiteral("ALTER TABLE RsCode ADD COLUMN CodePassword image"));
    if (!has(QStringLiteral("IrCode"), QStringLiteral("CodePassword")))
        exec(QStringLiteral("ALTER TABLE IrCode ADD COLUMN CodePassword image"));
    makeSureHost();
    if (!has(QStringLiteral("MouseAction"), QStringLiteral("HostID"))) {
        exec(QStringLiteral("ALTER TABLE MouseAction ADD COLUMN HostID int"));
        exec(QStringLiteral("UPDATE MouseAction SET HostID=0 WHERE HostID IS NULL"));
    }
    if (!cn_.tableExists(QStringLiteral("tbUser"))) {
        exec(QString::fromUtf8(kCreateUser));
        addDefaultAccounts();
    }
    if (!has(QStringLiteral("PanelButtonAction"), QStringLiteral("HostID"))) {
        exec(QStringLiteral("ALTER TABLE PanelButtonAction ADD COLUMN HostID int"));
        exec(QStringLiteral("UPDATE PanelButtonAction SET HostID=0"));
    }
    if (!has(QStringLiteral("PanelButtonAction"), QStringLiteral("HostCommandID"))) {
        exec(QStringLiteral("ALTER TABLE PanelButtonAction ADD COLUMN HostCommandID int"));
        exec(QStringLiteral("UPDATE PanelButtonAction SET HostCommandID=0"));
    }
    if (!has(QStringLiteral("PSet"), QStringLiteral("UseController"))) {
        exec(QStringLiteral("ALTER TABLE PSet ADD COLUMN UseController int"));
        exec(QStringLiteral("UPDATE PSet SET UseController=1"));
    }
    if (!cn_.tableExists(QStringLiteral("HostCommand"))) exec(QString::fromUtf8(kCreateHostCommand));
    if (!cn_.tableExists(QStringLiteral("HostCommandList"))) exec(QString::fromUtf8(kCreateHostCommandList));
    saveSetting(setting::DatabaseVersion, kDatabaseVersion);
}

// The nine rows of the PC commands, each added when its ID is not there yet.
void Preparation::makeSurePcCommandRows() {
    for (const PcCommand& c : kPcCommands) {
        const int id = c.number - 1000000;
        if (!cn_.query(QStringLiteral("SELECT ID FROM RsCode WHERE ID=?"), {id}).isEOF()) continue;
        exec(
            QStringLiteral(
                "INSERT INTO RsCode (ID, Machine, Function, Code, Baud, Databit, Parity, FlowControl, "
                "fld状态, fld命令号) VALUES (?, ?, ?, ?, 0, 8, 0, 0, 2, ?)"),
            {id, QStringLiteral("计算机"), QString::fromUtf8(c.function), pcCommandCode(c.number), c.number});
    }
}

// Host is made anew only when it is missing or lacks a column of its layout; its rows stay otherwise.
void Preparation::makeSureHost() {
    bool current = cn_.tableExists(QStringLiteral("Host"));
    for (const QString& column : kHostColumns)
        if (current && !has(QStringLiteral("Host"), column)) current = false;
    if (!current) {
        if (cn_.tableExists(QStringLiteral("Host"))) exec(QStringLiteral("DROP TABLE Host"));
        exec(QString::fromUtf8(kCreateHost));
    } else if (!cn_.query(QStringLiteral("SELECT HostID FROM Host WHERE HostID=0")).isEOF()) {
        return;
    }
    checkRegistryReadable();
    const int commPort = ValInt(GetRegSetting(Reg::CommPort));
    exec(QStringLiteral(
             "INSERT INTO Host (HostID,HostName,Description,ControlType,CommPort) VALUES (0,?,?,?,?)"),
         {QStringLiteral("本机"), QStringLiteral("控制连接在本计算机上的控制器"), controllerVersion_,
          commPort});
}

// The service account (created deleted) and the administrator, with the installation's first passwords.
void Preparation::addDefaultAccounts() {
    const os::Installation& inst = os::Installation::current();
    if (!inst.isLoaded()) throw Failure{inst.error()};
    const QDateTime now = QDateTime::currentDateTime();
    const QString sql = QStringLiteral("INSERT INTO tbUser (UserCode, UserPassword, UserName, Description, "
                                       "CreateTime, IsDeleted) VALUES (?, ?, ?, ?, ?, ?)");
    exec(sql, {QStringLiteral("corvane"), os::hashPassword(inst.superAdminPassword()),
               QStringLiteral("超级系统管理员"), QStringLiteral("系统缺省用户"), now, true});
    exec(sql, {QStringLiteral("admin"), os::hashPassword(inst.adminPassword()), QStringLiteral("系统管理员"),
               QStringLiteral("系统缺省用户"), now, false});
}

int Preparation::prepareFirstRun() {
    prompt(QStringLiteral("正在为第一次运行准备目录..."));
    showProgress();
    letEventsRun();

    const QString storedFolder = readSetting(setting::SourcePath).value;
    const bool rewrite = !storedFolder.isEmpty() && storedFolder != sourcePath_;
    if (rewrite) {
        rewritePanels(storedFolder);
        rewriteButtons(storedFolder);
    }
    const int failures = restorePictures(rewrite ? storedFolder : QString());
    // The rows are now made for this folder; a second preparation must not rewrite them again.
    if (rewrite) saveSetting(setting::SourcePath, sourcePath_);
    if (failures > 0) return failures;

    if (cn_.tableExists(QStringLiteral("Host"))) {
        db::Recordset host = cn_.query(QStringLiteral("SELECT ControlType FROM Host WHERE HostID=0"));
        if (!host.isEOF()) {
            checkRegistryReadable();
            if (!SaveRegSetting(Reg::Version, host.text(QStringLiteral("ControlType"))))
                throw Failure{QStringLiteral("不能保存设置 Version: %1").arg(os::settingsFilePath())};
        }
    }
    saveSetting(setting::IsFirstRun, QStringLiteral("1"));
    return 0;
}

void Preparation::rewritePanels(const QString& oldFolder) {
    db::Recordset rs = cn_.query(QStringLiteral("SELECT PanelID,TemplateID,Picture FROM Panels"));
    const int count = rs.RecordCount();
    for (int i = 1; !rs.isEOF(); rs.MoveNext(), ++i) {
        step(i, count);
        if (rs.isNull(QStringLiteral("Picture"))) continue;
        const QString old = rs.text(QStringLiteral("Picture"));
        const QString now = StoredPath(ReplaceLeadingFolder(old, oldFolder, sourcePath_));
        if (now == old) continue;
        exec(QStringLiteral("UPDATE Panels SET Picture=? WHERE TemplateID=? AND PanelID=?"),
             {now, rs.field(QStringLiteral("TemplateID")), rs.field(QStringLiteral("PanelID"))});
    }
}

void Preparation::rewriteButtons(const QString& oldFolder) {
    db::Recordset rs = cn_.query(
        QStringLiteral("SELECT TemplateID,PanelID,ButtonID,Picture,OverPicture,DownPicture FROM Buttons"));
    const int count = rs.RecordCount();
    const QString columns[] = {QStringLiteral("Picture"), QStringLiteral("OverPicture"),
                               QStringLiteral("DownPicture")};
    for (int i = 1; !rs.isEOF(); rs.MoveNext(), ++i) {
        step(i, count);
        db::Params values;
        bool changed = false;
        for (const QString& column : columns) {
            QVariant v = rs.field(column);
            if (!v.isNull()) {
                const QString old = v.toString();
                const QString now = StoredPath(ReplaceLeadingFolder(old, oldFolder, sourcePath_));
                if (now != old) {
                    v = now;
                    changed = true;
                }
            }
            values.push_back(v);
        }
        if (!changed) continue;
        values.push_back(rs.field(QStringLiteral("TemplateID")));
        values.push_back(rs.field(QStringLiteral("PanelID")));
        values.push_back(rs.field(QStringLiteral("ButtonID")));
        exec(QStringLiteral("UPDATE Buttons SET Picture=?, OverPicture=?, DownPicture=? "
                            "WHERE TemplateID=? AND PanelID=? AND ButtonID=?"),
             values);
    }
}

int Preparation::restorePictures(const QString& oldFolder) {
    if (!cn_.tableExists(QStringLiteral("SysPicture"))) return 0;
    // The bytes are read one picture at a time.
    db::Recordset rs =
        cn_.query(QStringLiteral("SELECT ID, FileName, length(Picture) AS Size FROM SysPicture ORDER BY ID"));
    const int count = rs.RecordCount();
    if (count == 0) return 0;
    indexRowPaths();
    int failures = 0;
    for (int i = 1; !rs.isEOF(); rs.MoveNext(), ++i) {
        step(i, count);
        const qint64 id = rs.integer(QStringLiteral("ID"));
        QString name = rs.text(QStringLiteral("FileName"));
        if (!oldFolder.isEmpty()) {
            const QString now = StoredPath(ReplaceLeadingFolder(name, oldFolder, sourcePath_));
            if (now != name) {
                exec(QStringLiteral("UPDATE SysPicture SET FileName=? WHERE ID=?"), {now, id});
                name = now;
            }
        }
        if (name.isEmpty() || rs.integer(QStringLiteral("Size")) <= 0) continue;
        const QByteArray bytes = cn_.query(QStringLiteral("SELECT Picture FROM SysPicture WHERE ID=?"), {id})
                                     .bytes(QStringLiteral("Picture"));
        const QString target = spelledAsRows(name);
        const Written written = writeStoredPicture(target, bytes);
        if (written == Written::Yes) continue;
        if (written == Written::Refused) {
            // The row stays; only its file is not written.
            ++failures;
            continue;
        }
        const QString fallback = writeFallback(bytes);
        if (fallback.isEmpty()) {
            ++failures;
            continue;
        }
        repoint(name, StoredPath(fallback));
        if (target != name) repoint(target, StoredPath(fallback));
    }
    return failures;
}

void Preparation::indexRowPaths() {
    rowPaths_.clear();
    rowPathsFolded_.clear();
    auto add = [this](const QVariant& v) {
        if (v.isNull()) return;
        const QString p = v.toString();
        if (p.isEmpty()) return;
        rowPaths_.insert(p);
        rowPathsFolded_.insert(p.toCaseFolded(), p);
    };
    for (db::Recordset rs = cn_.query(QStringLiteral("SELECT Picture FROM Panels")); !rs.isEOF();
         rs.MoveNext())
        add(rs.field(QStringLiteral("Picture")));
    for (db::Recordset rs = cn_.query(QStringLiteral("SELECT Picture,OverPicture,DownPicture FROM Buttons"));
         !rs.isEOF(); rs.MoveNext()) {
        add(rs.field(QStringLiteral("Picture")));
        add(rs.field(QStringLiteral("OverPicture")));
        add(rs.field(QStringLiteral("DownPicture")));
    }
}

// Older backups stored the names in upper case: such a name is written as the rows spell it.
QString Preparation::spelledAsRows(const QString& path) const {
    if (rowPaths_.contains(path)) return path;
    auto it = rowPathsFolded_.constFind(path.toCaseFolded());
    return it == rowPathsFolded_.constEnd() ? path : *it;
}

QString Preparation::templateFolder() const {
    return QDir::cleanPath(withoutTrailingSeparators(NativePath(sourcePath_)) + QStringLiteral("/Template"));
}

bool Preparation::insideTemplateFolder(const QString& native) const {
    const QString root = templateFolder();
    return !sourcePath_.trimmed().isEmpty() && QDir::cleanPath(native).startsWith(root + QLatin1Char('/'));
}

// The project database with its journal and lock, the installation file and the running program; and any
// file that may be run.
bool Preparation::isProtectedFile(const QString& native) const {
    const QFileInfo target(native);
    if (target.exists() && !target.isSymLink() &&
        (target.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser)))
        return true;
    const QString database = cn_.path().isEmpty() ? projectDatabasePath(sourcePath_) : cn_.path();
    const QStringList guarded = {database,
                                 database + QStringLiteral("-journal"),
                                 database + QStringLiteral("-wal"),
                                 database + QStringLiteral("-shm"),
                                 database + QStringLiteral(".lock"),
                                 os::Installation::current().path(),
                                 QCoreApplication::applicationFilePath()};
    auto canonical = [](const QString& p) {
        const QFileInfo f(NativePath(p));
        const QString folder = f.absoluteDir().canonicalPath();
        return folder.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : folder + QLatin1Char('/') + f.fileName();
    };
    const QString here = canonical(native);
    for (const QString& g : guarded)
        if (!g.isEmpty() && canonical(g) == here) return true;
    return false;
}

// The folders of `native` that exist, links followed, lie inside the template folder; a folder still to be
// made is made there.
bool Preparation::foldersStayInside(const QString& native) const {
    const QString root = templateFolder();
    QString folder = QFileInfo(native).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) return false;
        folder = up;
    }
    if (folder != root && !folder.startsWith(root + QLatin1Char('/'))) return true; // the template folder is new
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    return !real.isEmpty() && !realRoot.isEmpty() && (real == realRoot || real.startsWith(realRoot + QLatin1Char('/')));
}

// A stored picture is written back only where a template row names it, inside <SourcePath>/Template, when
// its bytes are a picture, and never over the project database, its journal, the installation file or a
// program: a backup is a file from outside.
Preparation::Written Preparation::writeStoredPicture(const QString& path, const QByteArray& bytes) const {
    const QString native = QDir::cleanPath(NativePath(path));
    if (!rowPaths_.contains(path) || !insideTemplateFolder(native) || loadPictureData(bytes).isNull() ||
        isProtectedFile(native))
        return Written::Refused;
    if (!foldersStayInside(native)) return Written::Refused;
    if (!MakeFolders(path, true)) return Written::Failed;
    if (!foldersStayInside(native) || isProtectedFile(native)) return Written::Refused;
    // As deleting the old file would: a link goes, whatever it points at stays.
    if (QFileInfo(native).isSymLink() && !QFile::remove(native)) return Written::Failed;
    QSaveFile file(native);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return Written::Failed;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Written::Failed;
    }
    return file.commit() ? Written::Yes : Written::Failed;
}

// <sourcePath>/images/LostImage<yyyymmddhhmmss>.bmp, with a counter when that name is taken.
QString Preparation::writeFallback(const QByteArray& bytes) const {
    const QString folder = JoinPath(sourcePath_, QStringLiteral("images"));
    if (!MakeFolders(folder, false)) return {};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    auto taken = [](const QString& p) {
        QFileInfo info(p);
        return info.exists() || info.isSymLink();
    };
    for (int n = 0; n < kFallbackNameTries; ++n) {
        const QString name = QStringLiteral("LostImage") + stamp +
                             (n == 0 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".bmp");
        const QString path = JoinPath(folder, name);
        if (taken(path)) continue;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (taken(path)) continue;
            return {};
        }
        const bool ok = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (!ok || file.error() != QFileDevice::NoError) {
            QFile::remove(path);
            return {};
        }
        return path;
    }
    return {};
}

void Preparation::repoint(const QString& oldPath, const QString& newPath) {
    for (const PictureColumn& c : kPictureColumns)
        exec(QStringLiteral("UPDATE %1 SET %2=? WHERE %2=? COLLATE NOCASE").arg(c.table, c.column),
             {newPath, oldPath});
}

} // namespace

QString ReplaceLeadingFolder(const QString& path, const QString& oldFolder, const QString& newFolder) {
    const QString old = withoutTrailingSeparators(oldFolder);
    if (old.isEmpty() || path.size() <= old.size() || !isSeparator(path[old.size()])) return path;
    for (qsizetype i = 0; i < old.size(); ++i) {
        const QChar a = path[i], b = old[i];
        if (isSeparator(a) && isSeparator(b)) continue;
        if (a != b && a.toCaseFolded() != b.toCaseFolded()) return path;
    }
    return withoutTrailingSeparators(newFolder) + path.mid(old.size());
}

PrepareResult PrepareDatabase(db::Connection& cn, const QString& sourcePath, PrepareProgress* progress,
                              int controllerVersion) {
    return Preparation(cn, sourcePath, progress, controllerVersion).run();
}

} // namespace zq
