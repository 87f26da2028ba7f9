// Reads ZQControl.conf (INI, group [Installation]).
#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zq::os {

QString Installation::defaultPath() {
    QString env = qEnvironmentVariable("ZQ_INSTALLATION_FILE");
    if (!env.isEmpty()) return env;
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).filePath(QStringLiteral("ZQControl.conf"));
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
    if (!inst.isLoaded() && inst.error().isEmpty()) inst.load(defaultPath());
    return inst;
}

void Installation::setCurrent(const Installation& installation) { storage() = installation; }

} // namespace zq::os
