// Reads ZQControl.conf (INI, group [Installation]); finds the installation's files.
#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zq::os {
namespace {
const QString kInstallationFile = QStringLiteral("ZQControl.conf");
const QString kSuiteFolder = QStringLiteral("zqcontrol");
} // namespace

QString programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).path();
}

QString installPrefix(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).fileName() != QLatin1String("bin")) return {};
    return QFileInfo(clean).path();
}

QStringList installationFileCandidates(const QString& folder) {
    QStringList out{QDir(folder).filePath(kInstallationFile)};
    const QString prefix = installPrefix(folder);
    if (prefix.isEmpty()) return out;
    // As GNU install directories have it: the configuration of /usr lives in /etc.
    const QString etc =
        prefix == QLatin1String("/usr") ? QStringLiteral("/etc") : prefix + QStringLiteral("/etc");
    out << QDir(etc).filePath(kSuiteFolder + QLatin1Char('/') + kInstallationFile);
    return out;
}

namespace {
// `relative` beside the programs, else below <prefix>/`installed`/zqcontrol.
QString installedFile(const QString& relative, const QString& folder, const QString& installed) {
    QStringList candidates{QDir(folder).filePath(relative)};
    if (const QString prefix = installPrefix(folder); !prefix.isEmpty())
        candidates << QDir(prefix).filePath(installed + QLatin1Char('/') + kSuiteFolder + QLatin1Char('/') +
                                            relative);
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile()) return c;
    return {};
}
} // namespace

QString shippedFilePath(const QString& relative, const QString& folder) {
    return installedFile(relative, folder, QStringLiteral("share"));
}

QString shippedModulePath(const QString& name, const QString& folder) {
    return installedFile(name, folder, QStringLiteral("lib"));
}

QString userDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("ZQControl"));
}

QString Installation::defaultPath() {
    QString env = qEnvironmentVariable("ZQ_INSTALLATION_FILE");
    if (!env.isEmpty()) return env;
    const QStringList candidates = installationFileCandidates(programFolder());
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return c;
    return candidates.front();
}

bool Installation::load(const QString& path) {
    *this = Installation();
    path_ = path;
    QFileInfo info(path);
    if (!info.exists()) {
        error_ = QStringLiteral("找不到安装配置文件 %1").arg(path);
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        error_ = QStringLiteral("不能读取安装配置文件 %1").arg(path);
        return false;
    }
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Installation"));
    if (s.status() != QSettings::NoError) {
        error_ = QStringLiteral("安装配置文件 %1 的格式不正确").arg(path);
        return false;
    }
    databasePassword_ = s.value(QStringLiteral("DatabasePassword")).toString();
    superAdminPassword_ = s.value(QStringLiteral("SuperAdminPassword")).toString();
    adminPassword_ = s.value(QStringLiteral("AdminPassword")).toString();
    makerPrivilegedCode_ = s.value(QStringLiteral("MakerPrivilegedCode")).toString();
    privilegedCode_ = s.value(QStringLiteral("PrivilegedCode")).toString();
    captionPassword_ = s.value(QStringLiteral("CaptionPassword")).toString();
    rawCodePassword_ = s.value(QStringLiteral("RawCodePassword")).toString();
    backupAdminPassword_ = s.value(QStringLiteral("BackupAdminPassword")).toString();
    webAddress_ = s.value(QStringLiteral("WebAddress")).toString();
    if (databasePassword_.isEmpty()) {
        error_ = QStringLiteral("安装配置文件 %1 中没有 DatabasePassword").arg(path);
        return false;
    }
    loaded_ = true;
    return true;
}

namespace {
Installation& storage() {
    static Installation installation;
    return installation;
}
} // namespace

Installation& Installation::current() {
    Installation& inst = storage();
    if (!inst.isLoaded() && inst.error().isEmpty() && !inst.load(defaultPath()) &&
        qEnvironmentVariableIsEmpty("ZQ_INSTALLATION_FILE") && !QFileInfo::exists(inst.path())) {
        const QStringList places = installationFileCandidates(programFolder());
        if (places.size() > 1)
            inst.error_ = QStringLiteral("找不到安装配置文件 %1（查找过 %2）")
                              .arg(kInstallationFile, places.join(QStringLiteral("、")));
    }
    return inst;
}

void Installation::setCurrent(const Installation& installation) { storage() = installation; }

} // namespace zq::os
