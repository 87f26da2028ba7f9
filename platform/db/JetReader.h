// A Jet 3 or Jet 4 database read through libmdb: its user tables, their columns and their rows as values.
#pragma once

#include "JetFile.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace zq::db {

// Jet's column type codes.
enum class JetType {
    Bool = 0x01,
    Byte = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Money = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    LongBinary = 0x0B,
    Memo = 0x0C,
    Guid = 0x0F,
    Numeric = 0x10,
};

struct JetColumn {
    QString name;
    JetType type = JetType::Int32;
    int size = 0; // bytes: the stored size of a fixed column, the longest value of a text or binary one
    bool autoNumber = false;
};

struct JetTable {
    QString name;
    std::vector<JetColumn> columns;
    std::vector<int> primaryKey; // positions in `columns`
    qint64 rowCount = 0;         // as the table definition counts its rows
    qint64 lastAutoNumber = 0;   // the last counter value the table handed out
};

// Values: null QVariant, bool, qint64 (byte and integer kinds), double, QDateTime, QString (text, memo,
// GUID), QByteArray (binary, long binary).
using JetRow = std::vector<QVariant>;

class JetReader {
public:
    // Opens the file read-only. Throws JetError: NotFound, NotJet, WrongPassword when the file keeps a
    // password other than `password`, Damaged when its catalogue cannot be read.
    JetReader(const QString& path, const QString& password);
    ~JetReader();
    JetReader(const JetReader&) = delete;
    JetReader& operator=(const JetReader&) = delete;

    JetVersion version() const;
    // User tables in the catalogue's order.
    QStringList tableNames() const;
    // Throws JetError Damaged for a definition that does not hold together.
    JetTable table(const QString& name);
    // Every live row in the table's page order, values in the order of table(name).columns; deleted rows
    // are left out and moved rows followed to their data. Returns the count. Throws JetError Damaged.
    qint64 readRows(const QString& name, const std::function<void(const JetRow&)>& row);

private:
    struct State;
    std::unique_ptr<State> d_;
};

} // namespace zq::db
