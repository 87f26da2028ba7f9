// Settings store over QSettings in INI format, keys compared without regard to letter case.
#include "RegistrySettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zq::os {
namespace {

QString groupName(const QString& app, const QString& section) {
    // The organisation and application are one: "ZQControl"; other applications get their own group.
    if (app.compare(QLatin1String("ZQControl"), Qt::CaseInsensitive) == 0) return section;
    return app + '/' + section;
}

// The stored spelling of `key` in `group`, or empty when there is none.
QString storedKey(QSettings& s, const QString& group, const QString& key) {
    s.beginGroup(group);
    QString found;
    if (s.contains(key)) {
        found = key;
    } else {
        const QStringList keys = s.childKeys();
        for (const QString& k : keys)
            if (k.compare(key, Qt::CaseInsensitive) == 0) {
                found = k;
                break;
            }
    }
    s.endGroup();
    return found;
}

} // namespace

QString settingsFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(QStringLiteral("ZQControl/ZQControl.ini"));
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& fallback) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    QString group = groupName(app, section);
    QString k = storedKey(s, group, key);
    if (k.isEmpty()) return fallback;
    return s.value(group + '/' + k).toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    QString group = groupName(app, section);
    QString k = storedKey(s, group, key);
    if (!k.isEmpty() && k != key) s.remove(group + '/' + k); // one spelling per key
    s.setValue(group + '/' + key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    QString group = groupName(app, section);
    QString k = storedKey(s, group, key);
    if (!k.isEmpty()) s.remove(group + '/' + k);
    s.sync();
    return s.status() == QSettings::NoError;
}

QString settingsFileProblem() {
    QString path = settingsFilePath();
    QFileInfo info(path);
    if (!info.exists()) return {};
    if (!info.isFile() || !info.isReadable()) return QStringLiteral("不能读取设置文件 %1").arg(path);
    QSettings s(path, QSettings::IniFormat);
    s.childGroups();
    if (s.status() == QSettings::FormatError) return QStringLiteral("设置文件 %1 的格式不正确").arg(path);
    if (s.status() == QSettings::AccessError) return QStringLiteral("不能读取设置文件 %1").arg(path);
    return {};
}

} // namespace zq::os
