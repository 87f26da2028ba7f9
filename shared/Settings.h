// Named settings: the Settings table of the project database and the per-computer registry values.
#pragma once

#include "db/Connection.h"

#include <QString>

namespace zq {

// Names of the Settings rows.
namespace setting {
inline const QString DatabaseVersion = QStringLiteral("数据库版本");
inline const QString IsFirstRun = QStringLiteral("Is First Run");
inline const QString SourcePath = QStringLiteral("SourcePath");
inline const QString DefaultTemplate = QStringLiteral("DefaultTemplate");
inline const QString NeedPassword = QStringLiteral("ZQControlNeedPassword");
inline const QString CaptureCardType = QStringLiteral("视频采集卡类型");
inline const QString VideoDisplayMode = QStringLiteral("视频显示模式");
inline const QString LastBackupTime = QStringLiteral("LastBakupTime");
inline const QString LastBackupMaker = QStringLiteral("LastBakupMaker");
} // namespace setting

// GetSysSetting with an empty name yields this text.
inline const QString kEmptySettingName = QStringLiteral("江州云岚科技有限公司");

// The value of a Settings row; "" when there is none or the read fails.
QString GetSysSetting(const QString& name);
QString GetSysSetting(db::Connection& cn, const QString& name);
// Stores the value, adding the row when missing; false when the database refuses.
bool SaveSysSetting(const QString& name, const QString& value);
bool SaveSysSetting(db::Connection& cn, const QString& name, const QString& value);

// For callers that must tell a missing row from a failed read (the schema upgrade, start-up).
struct SettingRead {
    bool ok = false;    // the read worked
    bool found = false; // a row exists
    QString value;
    QString error;      // reason when !ok
};
SettingRead ReadSysSetting(db::Connection& cn, const QString& name);

// Registry values of application ZQControl, section Settings, with one spelling each.
enum class Reg {
    SourcePath,
    Version,
    CommPort,
    PanelType,
    AllowChangeTemplate,
    UserCode,
    AllowDisplayIrSource,
    BakupFile,
    UseSpecialIr,
    PanelVersion,
    AutoHideVolPannel,
};
QString regName(Reg key);
// The program's default of a value (SourcePath: defaultSourcePath()).
QString regDefault(Reg key);

// The default folder of the project database: the program's folder when it holds the database (a build
// tree, a folder installation) or when no starting database is shipped; else the user's data folder.
QString defaultSourcePath(const QString& programFolder);
QString defaultSourcePath();
// Gives the user's data folder, when `folder` is it and holds no project database, a copy of the shipped
// starting database. "" when done or nothing was to do, else the reason.
QString seedSourceFolder(const QString& folder, const QString& programFolder);
// SourcePath as a program starts with it: the setting, else the default, seeded as above (`problem` gets
// the reason when the seeding failed).
QString StartingSourcePath(QString* problem = nullptr);
QString GetRegSetting(Reg key);
QString GetRegSetting(Reg key, const QString& fallback);
bool SaveRegSetting(Reg key, const QString& value);
bool DeleteRegSetting(Reg key);

// The controller model from `Version`: 1, 2 or 4; anything else reads as `fallback`.
int ReadControllerVersion(int fallback);

// Device of serial port number n: setting ComDevice<n>, else /dev/ttyS<n-1>.
QString comDevicePath(int port);
bool setComDevicePath(int port, const QString& device);

} // namespace zq
