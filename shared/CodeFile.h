// Code files (.irc): a small encrypted database of makers, devices and their codes, shared by the code
// editors.
#pragma once

#include "db/Connection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace zq::codefile {

// Device.DeviceType
inline constexpr int DeviceTypeIr = 0;
inline constexpr int DeviceTypeRs = 1;
// Device.Baud of every infrared device.
inline constexpr int IrDeviceBaud = 38;

// The three statements that give a new code file its tables, in order.
QStringList codeFileStatements();
QStringList codeFileTables();

// Makes a new code file at `path` (no file may exist there) with the installation's database password.
// A file that cannot be written warns "创建红外码文件失败，不能导出！"; a file left without its tables is
// removed again. True when the file holds its three tables.
bool CreateCodeFile(const QString& path);
bool CreateCodeFile(const QString& path, const QString& password);

// Opens a code file from outside on `cn` (closing what it had open): the password must fit, only the code
// file's tables, no views or triggers, an intact file. Throws db::DbError with the reason.
void openCodeFile(db::Connection& cn, const QString& path);
void openCodeFile(db::Connection& cn, const QString& path, const QString& password);
// The same for a file that is only read (an import source): nothing is written into it or beside it. A code
// file of the Windows version is read through a converted copy in the temporary folder, which goes when
// `cn` closes; cn.sourcePath() names the file itself.
void openCodeFileForReading(db::Connection& cn, const QString& path);
void openCodeFileForReading(db::Connection& cn, const QString& path, const QString& password);

// Files made before the protection password existed lack Device.CodePassword: adds it (to a file opened for
// writing; the readers do without it).
void ensureCodePasswordColumn(db::Connection& cn);

struct Maker {
    int MakerID = 0;
    QString MakerName;
};

struct Device {
    int MakerID = 0;
    int DeviceID = 0;
    QString DeviceName;
    int DeviceType = DeviceTypeIr;
    QString Description;
    QByteArray CodePassword;
    QDateTime CreateTime;
    QDateTime LastUpdateTime;
    std::optional<int> Databit, Parity, Baud, FlowControl;
};

struct DeviceFunction {
    int DeviceID = 0;
    int FunctionID = 0;
    QString FunctionName;
    QByteArray Code;
};

// Every maker in the table's order.
std::vector<Maker> readMakers(db::Connection& cn);
// Makers owning at least one device of this type, ordered by name.
std::vector<Maker> readMakersWithDevices(db::Connection& cn, int deviceType);
// A maker's devices of one type, in the table's order.
std::vector<Device> readDevices(db::Connection& cn, int makerId, int deviceType);
std::optional<Device> readDevice(db::Connection& cn, int deviceId);
// A device's codes by FunctionID.
std::vector<DeviceFunction> readFunctions(db::Connection& cn, int deviceId);
std::optional<DeviceFunction> readFunction(db::Connection& cn, int deviceId, int functionId);

// Returns the MakerID the file gave the new row.
int insertMaker(db::Connection& cn, const QString& makerName);
// Inserts a device row (DeviceID from the file's counter; an empty description stays unset); returns its
// DeviceID.
int insertDevice(db::Connection& cn, const Device& device);
// Description (null when empty) and LastUpdateTime of an existing device.
void updateDeviceDescription(db::Connection& cn, int deviceId, const QString& description,
                             const QDateTime& when);
// Replaces all codes of a device; FunctionID as given, a code without bytes stays unset.
void replaceFunctions(db::Connection& cn, int deviceId, const std::vector<DeviceFunction>& functions);

} // namespace zq::codefile
