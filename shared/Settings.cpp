// GetSysSetting / SaveSysSetting and the table of registry values with their defaults.
#include "Settings.h"

#include "Globals.h"
#include "Helpers.h"
#include "comm/SerialPort.h"
#include "os/Installation.h"
#include "os/RegistrySettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zq {

namespace {
// Reads and writes named settings in two stores: rows of the Settings table in the project
// database, and per-computer values through the os functions. The database functions turn a
// db::DbError into a result instead of throwing, while the registry ones take their spelling from
// regName and, unless the caller gives one, their fallback from regDefault. The stores meet in
// SourcePath, a registry value that names the folder of the project database, so it is settled
// before that database can be opened.
const QString kApp = QStringLiteral("ZQControl");
const QString kSection = QStringLiteral("Settings");
} // namespace

// A missing row gives ok without found; a failed query leaves both false and fills error.
SettingRead ReadSysSetting(db::Connection& cn, const QString& name) {
    SettingRead r;
    try {
        db::Recordset rs = cn.query(QStringLiteral("SELECT SetValue FROM Settings WHERE Setting=?"), {name});
        r.ok = true;
        if (!rs.isEOF()) {
            r.found = true;
            r.value = rs.text(QStringLiteral("SetValue"));
        }
    } catch (const db::DbError& e) {
        r.error = e.text();
    }
    return r;
}

QString GetSysSetting(db::Connection& cn, const QString& name) {
    if (name.isEmpty()) return kEmptySettingName;
    return ReadSysSetting(cn, name).value;
}

QString GetSysSetting(const QString& name) { return GetSysSetting(cnMain, name); }

bool SaveSysSetting(db::Connection& cn, const QString& name, const QString& value) {
    // Reports success without writing, so no row with an empty name is made here.
    if (name.isEmpty()) return true;
    try {
        // Zero changed rows means the name has no row yet, which leads to the insert. The
        // parameters follow each statement's own order: value then name here, name then value
        // there.
        if (cn.execute(QStringLiteral("UPDATE Settings SET SetValue=? WHERE Setting=?"), {value, name}) == 0)
            cn.execute(QStringLiteral("INSERT INTO Settings (Setting, SetValue) VALUES (?, ?)"), {name, value});
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

bool SaveSysSetting(const QString& name, const QString& value) { return SaveSysSetting(cnMain, name, value); }

QString regName(Reg key) {
    switch (key) {
    case Reg::SourcePath: return QStringLiteral("SourcePath");
    case Reg::Version: return QStringLiteral("Version");
    case Reg::CommPort: return QStringLiteral("CommPort");
    case Reg::PanelType: return QStringLiteral("PanelType");
    case Reg::AllowChangeTemplate: return QStringLiteral("AllowChangeTemplate");
    case Reg::UserCode: return QStringLiteral("UserCode");
    case Reg::AllowDisplayIrSource: return QStringLiteral("AllowDisplayIrSource");
    // This spelling is the stored key; changing it would cut off values already saved under it.
    case Reg::BakupFile: return QStringLiteral("BakupFile");
    case Reg::UseSpecialIr: return QStringLiteral("UseSpecialIr");
    case Reg::PanelVersion: return QStringLiteral("PanelVersion");
    case Reg::AutoHideVolPannel: return QStringLiteral("AutoHideVolPannel");
    }
    return {};
}

QString regDefault(Reg key) {
    // Used for PanelType alone: "1" in the Panel program, "2" in the others.
    const bool panel = currentProgram() == Program::Panel;
    switch (key) {
    case Reg::SourcePath: return defaultSourcePath();
    case Reg::Version: return QStringLiteral("2");
    case Reg::CommPort: return QStringLiteral("1");
    case Reg::PanelType: return panel ? QStringLiteral("1") : QStringLiteral("2");
    case Reg::AllowChangeTemplate: return QStringLiteral("1");
    case Reg::UserCode: return QStringLiteral("Admin");
    case Reg::AllowDisplayIrSource: return QStringLiteral("0");
    case Reg::BakupFile: return {};
    case Reg::UseSpecialIr: return QStringLiteral("0");
    case Reg::PanelVersion: return QStringLiteral("2");
    case Reg::AutoHideVolPannel: return {};
    }
    return {};
}

// The default is worked out on each call even when a value is stored; for SourcePath that includes
// looking for files on disk.
QString GetRegSetting(Reg key) { return os::GetSetting(kApp, kSection, regName(key), regDefault(key)); }
QString GetRegSetting(Reg key, const QString& fallback) {
    return os::GetSetting(kApp, kSection, regName(key), fallback);
}
bool SaveRegSetting(Reg key, const QString& value) { return os::SaveSetting(kApp, kSection, regName(key), value); }
bool DeleteRegSetting(Reg key) { return os::DeleteSetting(kApp, kSection, regName(key)); }

QString defaultSourcePath(const QString& programFolder) {
    const QString folder = QDir::toNativeSeparators(programFolder);
    if (QFileInfo(projectDatabasePath(folder)).isFile()) return folder;
    // With nothing shipped the user's data folder could not be seeded, so the program's folder
    // stays the answer even though it holds no database.
    if (os::shippedFilePath(QFileInfo(projectDatabasePath(folder)).fileName(), programFolder).isEmpty())
        return folder;
    return os::userDataFolder();
}

QString defaultSourcePath() { return defaultSourcePath(os::programFolder()); }

QString seedSourceFolder(const QString& folder, const QString& programFolder) {
    const QString target = projectDatabasePath(folder);
    // Any folder other than the user's data folder is left alone, and so is an existing database.
    // cleanPath keeps a doubled or trailing separator from making equal folders look different.
    if (QDir::cleanPath(folder) != QDir::cleanPath(os::userDataFolder()) || QFileInfo::exists(target)) return {};
    const QString shipped = os::shippedFilePath(QFileInfo(target).fileName(), programFolder);
    if (shipped.isEmpty()) return {};
    if (!QDir().mkpath(folder))
        return QStringLiteral("不能建立数据文件夹 %1").arg(folder);
    // Copied under a passing name and renamed, so a program starting at the same time never opens half a file
    // and neither copy replaces the other.
    const QString part = target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // QFile::copy does not overwrite, so a leftover from an earlier process with the same id would
    // make it fail.
    QFile::remove(part);
    if (!QFile::copy(shipped, part))
        return QStringLiteral("不能把初始的控制配置文件 %1 复制到 %2").arg(shipped, folder);
    // The copy takes over the permissions of the shipped file, which may be read-only, while the
    // project database must be writable.
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
    // The rename fails when another program has put its copy there first, and this one is then
    // dropped. Success is judged by the target being there, whichever program placed it.
    if (!QFile::rename(part, target)) QFile::remove(part);
    return QFileInfo::exists(target) ? QString() : QStringLiteral("不能写入控制配置文件 %1").arg(target);
}

QString StartingSourcePath(QString* problem) {
    const QString folder = GetRegSetting(Reg::SourcePath);
    const QString error = seedSourceFolder(folder, os::programFolder());
    // Written on success too, as an empty text. The folder is returned even when seeding failed,
    // so the caller learns of a failure only here.
    if (problem) *problem = error;
    return folder;
}

int ReadControllerVersion(int fallback) {
    int v = ValInt(GetRegSetting(Reg::Version, QString::number(fallback)));
    // A stored "4" gives 4, while "3" with fallback 2 gives 2. The fallback itself is not checked
    // against the three models.
    return (v == 1 || v == 2 || v == 4) ? v : fallback;
}

QString comDevicePath(int port) { return comm::devicePathForPort(port); }

bool setComDevicePath(int port, const QString& device) { return comm::setDevicePathForPort(port, device); }

} // namespace zq
