// Helpers of the Jet tests: the checked-in fixtures, file bytes, and rows rendered as comparable text.
#pragma once

#include "JetFixtures.h"
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/JetImport.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failures: texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zqtest {

QString jetFixturePath(const QString& fileName);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// One value as text: NULL, numbers, 'text', x'hex'; dates in the stored text form, yes/no as 1 and 0.
QString renderValue(const QVariant& v);

// The rows a fixture table should convert to, over the columns `schema` takes, rendered and sorted.
QStringList expectedRows(const jetgen::Table& table, const zq::db::JetImportSchema& schema);
// The same columns read from a converted table.
QStringList convertedRows(zq::db::Connection& cn, const jetgen::Table& table,
                          const zq::db::JetImportSchema& schema);

// Files in a folder, without the folder itself.
QStringList filesIn(const QString& folder);

} // namespace zqtest
