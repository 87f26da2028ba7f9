// Code file creation, opening and the rows the code editors read and write.
#include "CodeFile.h"

#include "ImportSchemas.h"
#include "db/JetFile.h"
#include "db/JetImport.h"
#include "os/Installation.h"
#include "ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>

namespace zq::codefile {

namespace {

// Creates code files, opens them for writing or for reading, and moves rows between their three
// tables and plain structs. An opener comes first: it checks the file's tables and hands back an
// open connection, which the row functions then take as their argument. They keep no state of
// their own and let database errors pass to the caller, whereas CreateCodeFile() catches them,
// warns and returns false. Null columns become empty optionals on reading and turn back into nulls
// on writing.
std::optional<int> optionalInt(const db::Recordset& rs, const QString& name) {
    if (rs.isNull(name)) return std::nullopt;
    return rs.int32(name);
}

// Reads the current row without moving the recordset. Its callers select *, because it needs
// nearly the whole Device row.
Device deviceOf(const db::Recordset& rs) {
    Device d;
    d.MakerID = rs.int32(QStringLiteral("MakerID"));
    d.DeviceID = rs.int32(QStringLiteral("DeviceID"));
    d.DeviceName = rs.text(QStringLiteral("DeviceName"));
    d.DeviceType = rs.int32(QStringLiteral("DeviceType"));
    d.Description = rs.text(QStringLiteral("Description"));
    // Select * returns just the columns the file has, so an older file lacks this one;
    // CodePassword then stays an empty array.
    if (rs.columnIndex(QStringLiteral("CodePassword")) >= 0)
        d.CodePassword = rs.bytes(QStringLiteral("CodePassword"));
    d.CreateTime = rs.dateTime(QStringLiteral("CreateTime"));
    d.LastUpdateTime = rs.dateTime(QStringLiteral("LastUpdateTime"));
    // These four keep "not set" apart from 0: a null Parity becomes nullopt, a stored 0 stays 0.
    d.Databit = optionalInt(rs, QStringLiteral("Databit"));
    d.Parity = optionalInt(rs, QStringLiteral("Parity"));
    d.Baud = optionalInt(rs, QStringLiteral("Baud"));
    d.FlowControl = optionalInt(rs, QStringLiteral("FlowControl"));
    return d;
}

// The reverse of optionalInt(): only a missing value becomes an empty QVariant, while 0 is written
// as 0.
QVariant orNull(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant();
}

} // namespace

// The ids link the tables by value only, as no foreign key is declared. DeviceFunction's key is
// the pair (DeviceID, FunctionID), so two devices may both use FunctionID 1, but one device can't
// hold it twice.
QStringList codeFileStatements() {
    return {
        QStringLiteral(
            "CREATE TABLE Maker (MakerID int Identity(0,1),MakerName varchar(100) NULL,Description text "
            "NULL, CONSTRAINT PK_MAKERID PRIMARY KEY (MakerID))"),
        QStringLiteral(
            "CREATE TABLE Device (MakerID int NOT NULL,DeviceID int IDENTITY(0,1),DeviceName varchar(100) "
            "NULL,DeviceStyle varchar(100) NULL,HoldStyle varchar(100) NULL,") +
            QStringLiteral(
                "DeviceType int NOT NULL,Description text NULL,Author varchar(50) NULL,CodePassword image "
                "NULL,Company varchar(100) NULL,CreateTime date NULL,") +
            QStringLiteral(
                "LastUpdateTime DATETIME NULL,Databit int NULL,Parity INT NULL,Baud INT NULL,FlowControl "
                "INT NULL,") +
            QStringLiteral("CONSTRAINT PK_MAKERID PRIMARY KEY (DeviceID))"),
        QStringLiteral(
            "CREATE TABLE DeviceFunction(DeviceID INT NOT NULL,FunctionID INT NOT NULL,FunctionName "
            "VARCHAR(50) NULL,Code IMAGE NULL,Description TEXT NULL,") +
            QStringLiteral("CONSTRAINT PK_DEVICEFUNCTION PRIMARY KEY (DeviceID,FunctionID))"),
    };
}

// Both openers pass this list to checkForeignFile(), so a table added to codeFileStatements() must
// be named here too.
QStringList codeFileTables() {
    return {QStringLiteral("Maker"), QStringLiteral("Device"), QStringLiteral("DeviceFunction")};
}

bool CreateCodeFile(const QString& path) {
    return CreateCodeFile(path, os::Installation::current().databasePassword());
}

bool CreateCodeFile(const QString& path, const QString& password) {
    const QString failed = QStringLiteral("创建红外码文件失败，不能导出！");
    // Refusing an existing path also guards the removal further down: the file deleted there can
    // only be one that this call began.
    if (path.isEmpty() || QFileInfo::exists(path)) {
        ui::MsgBox(failed, ui::vbExclamation);
        return false;
    }
    db::Connection cn;
    try {
        cn.create(path, password);
    } catch (const db::DbError&) {
        ui::MsgBox(failed, ui::vbExclamation);
        return false;
    }
    bool complete = true;
    // A failed statement doesn't stop the loop; it only clears `complete`, and a single failure is
    // enough to discard the file.
    for (const QString& sql : codeFileStatements()) {
        try {
            cn.execute(sql);
        } catch (const db::DbError&) {
            complete = false;
        }
    }
    // Closed before the result is examined, so the file is no longer held open when it is removed,
    // and on success the caller gets a closed file to open itself.
    cn.close();
    if (!complete) {
        // A file without all its tables would only fail later at the export's first write.
        QFile::remove(path);
        ui::MsgBox(failed, ui::vbExclamation);
        return false;
    }
    return true;
}

void openCodeFile(db::Connection& cn, const QString& path) {
    openCodeFile(cn, path, os::Installation::current().databasePassword());
}

void openCodeFile(db::Connection& cn, const QString& path, const QString& password) {
    if (cn.isOpen()) cn.close();
    cn.open(path, password);
    // A file that fails the check is closed before the error goes on, so the caller never keeps a
    // connection to a rejected file. A failure of open() itself leaves before this block.
    try {
        cn.checkForeignFile(codeFileTables());
    } catch (...) {
        cn.close();
        throw;
    }
}

void openCodeFileForReading(db::Connection& cn, const QString& path) {
    openCodeFileForReading(cn, path, os::Installation::current().databasePassword());
}

void openCodeFileForReading(db::Connection& cn, const QString& path, const QString& password) {
    if (cn.isOpen()) cn.close();
    // The file's content decides, not its extension: a Jet file goes through conversion with the
    // import schema, and anything else is opened read-only in place.
    if (db::jetVersionOfFile(path) != db::JetVersion::None)
        db::openJetFileConverted(cn, path, password, codeFileImportSchema());
    else
        cn.openReadOnly(path, password);
    // Covers both branches above, so a converted copy must pass the same table check as a native
    // file.
    try {
        cn.checkForeignFile(codeFileTables());
    } catch (...) {
        cn.close();
        throw;
    }
}

// Safe to repeat: once the column exists nothing runs, and a file without a Device table is left
// alone. Call it before insertDevice() stores a password.
void ensureCodePasswordColumn(db::Connection& cn) {
    if (cn.tableExists(QStringLiteral("Device")) &&
        !cn.columnExists(QStringLiteral("Device"), QStringLiteral("CodePassword")))
        cn.execute(QStringLiteral("ALTER TABLE Device ADD CodePassword image"));
}

std::vector<Maker> readMakers(db::Connection& cn) {
    std::vector<Maker> out;
    for (auto rs = cn.query(QStringLiteral("SELECT MakerID, MakerName FROM Maker ORDER BY rowid"));
         !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.int32(QStringLiteral("MakerID")), rs.text(QStringLiteral("MakerName"))});
    return out;
}

std::vector<Maker> readMakersWithDevices(db::Connection& cn, int deviceType) {
    std::vector<Maker> out;
    // The join yields a maker once per matching device, and DISTINCT folds these rows: a maker
    // with three infrared devices appears once. Two makers of the same name but different ids both
    // stay.
    auto rs = cn.query(
        QStringLiteral("SELECT DISTINCT Maker.MakerID, Maker.MakerName FROM Maker INNER JOIN Device ON "
                       "Maker.MakerID = Device.MakerID WHERE Device.DeviceType = ? ORDER BY "
                       "Maker.MakerName"),
        {deviceType});
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.int32(QStringLiteral("MakerID")), rs.text(QStringLiteral("MakerName"))});
    return out;
}

std::vector<Device> readDevices(db::Connection& cn, int makerId, int deviceType) {
    std::vector<Device> out;
    // Both conditions must hold, so a maker's serial devices don't appear when the infrared type
    // is asked for. No match gives an empty vector.
    auto rs =
        cn.query(QStringLiteral("SELECT * FROM Device WHERE MakerID = ? AND DeviceType = ? ORDER BY rowid"),
                 {makerId, deviceType});
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back(deviceOf(rs));
    return out;
}

std::optional<Device> readDevice(db::Connection& cn, int deviceId) {
    auto rs = cn.query(QStringLiteral("SELECT * FROM Device WHERE DeviceID = ?"), {deviceId});
    // An unknown id is an ordinary result here, not an exception; callers must test the optional
    // before using it.
    if (rs.isEOF()) return std::nullopt;
    return deviceOf(rs);
}

std::vector<DeviceFunction> readFunctions(db::Connection& cn, int deviceId) {
    std::vector<DeviceFunction> out;
    auto rs =
        cn.query(QStringLiteral("SELECT DeviceID, FunctionID, FunctionName, Code FROM DeviceFunction WHERE "
                                "DeviceID = ? ORDER BY FunctionID"),
                 {deviceId});
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.int32(QStringLiteral("DeviceID")), rs.int32(QStringLiteral("FunctionID")),
                       rs.text(QStringLiteral("FunctionName")), rs.bytes(QStringLiteral("Code"))});
    return out;
}

std::optional<DeviceFunction> readFunction(db::Connection& cn, int deviceId, int functionId) {
    auto rs =
        cn.query(QStringLiteral("SELECT DeviceID, FunctionID, FunctionName, Code FROM DeviceFunction WHERE "
                                "DeviceID = ? AND FunctionID = ?"),
                 {deviceId, functionId});
    // The table's key allows at most one row for this pair, so the first row is the whole answer.
    if (rs.isEOF()) return std::nullopt;
    return DeviceFunction{rs.int32(QStringLiteral("DeviceID")), rs.int32(QStringLiteral("FunctionID")),
                          rs.text(QStringLiteral("FunctionName")), rs.bytes(QStringLiteral("Code"))};
}

int insertMaker(db::Connection& cn, const QString& makerName) {
    cn.execute(QStringLiteral("INSERT INTO Maker (MakerName) VALUES (?)"), {makerName});
    // Must directly follow the insert on the same connection, since another insert would replace
    // the id.
    return static_cast<int>(cn.lastInsertId());
}

int insertDevice(db::Connection& cn, const Device& device) {
    // The caller's device.DeviceID is ignored. CodePassword is left out too, so a device without a
    // password can be inserted into a file that lacks that column.
    cn.execute(QStringLiteral(
                   "INSERT INTO Device (MakerID, DeviceName, Description, CreateTime, LastUpdateTime, "
                   "DeviceType, Databit, Parity, Baud, FlowControl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {device.MakerID, device.DeviceName,
                device.Description.isEmpty() ? QVariant() : QVariant(device.Description), device.CreateTime,
                device.LastUpdateTime, device.DeviceType, orNull(device.Databit), orNull(device.Parity),
                orNull(device.Baud), orNull(device.FlowControl)});
    // Taken before the update below, which needs it to find the new row.
    const int id = static_cast<int>(cn.lastInsertId());
    if (!device.CodePassword.isEmpty())
        cn.execute(QStringLiteral("UPDATE Device SET CodePassword = ? WHERE DeviceID = ?"),
                   {device.CodePassword, id});
    return id;
}

// Touches only these two columns, and the time comes from the caller, not from the clock. An id
// that matches no device changes nothing.
void updateDeviceDescription(db::Connection& cn, int deviceId, const QString& description,
                             const QDateTime& when) {
    cn.execute(QStringLiteral("UPDATE Device SET Description = ?, LastUpdateTime = ? WHERE DeviceID = ?"),
               {description.isEmpty() ? QVariant() : QVariant(description), when, deviceId});
}

void replaceFunctions(db::Connection& cn, int deviceId, const std::vector<DeviceFunction>& functions) {
    // The old rows go first, because the key would refuse an id that is kept: replacing codes 1
    // and 2 by 2 and 3 would collide on 2. With an empty list the device ends up without codes.
    cn.execute(QStringLiteral("DELETE FROM DeviceFunction WHERE DeviceID = ?"), {deviceId});
    // Rows are stored under the `deviceId` argument, not f.DeviceID, so codes read from one device
    // can be written to another. FunctionIDs must differ within the list.
    for (const DeviceFunction& f : functions)
        cn.execute(
            QStringLiteral(
                "INSERT INTO DeviceFunction (DeviceID, FunctionID, FunctionName, Code) VALUES (?, ?, "
                "?, ?)"),
            {deviceId, f.FunctionID, f.FunctionName, f.Code.isEmpty() ? QVariant() : QVariant(f.Code)});
}

} // namespace zq::codefile
