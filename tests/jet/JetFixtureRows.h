// The checked-in Jet fixtures, file bytes, and rows rendered as comparable text, for every test that reads
// the Windows files.
#pragma once

#include "JetFixtures.h"
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/JetImport.h"

#include <QString>
#include <QStringList>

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

// Puts the fixture `fileName` at `path` (its folder made when missing); false when it could not.
bool placeJetFixture(const QString& fileName, const QString& path);

// The system's temporary folder is `folder` (made when missing) while this lives.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString& folder);
    ~TemporaryFolderAt();
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    QByteArray before_;
    bool had_;
};

} // namespace zqtest
