// Conversion of a Jet database of the Windows version into a new database file of ours.
#pragma once

#include "JetFile.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zq::db {

// A table the conversion takes, with the columns it may hold, spelt as the new file spells them.
struct JetImportTable {
    QString name;
    QStringList columns;
    qint64 firstCounterValue = 1; // where a counter starts that the file has never used
};
using JetImportSchema = std::vector<JetImportTable>;

struct JetImportSummary {
    JetVersion version = JetVersion::None;
    QStringList tables;         // converted, in the file's order
    QStringList skippedTables;  // user tables of the file the schema does not take
    QStringList skippedColumns; // "Table.Column" the schema does not take
    qint64 rows = 0;
};

// Writes a new database at `targetPath`, keyed with `password`, holding the tables of `schema` that the Jet
// file has: their columns as the Jet types map in our dialect, their primary keys and every live row; a
// counter column stays a counter and continues after both the highest number in the table and the last
// number the file handed out. The file is written under a temporary name beside `targetPath` and renamed
// into place when complete. A Jet file with a database password must hold `password`.
// Throws JetError (NotFound, NotJet, WrongPassword, Damaged, NoKnownTables, TargetExists) or DbError for a
// failure writing the new file; on every failure the Jet file is unchanged and nothing is at `targetPath`.
JetImportSummary convertJetFile(const QString& jetPath, const QString& targetPath, const QString& password,
                                const JetImportSchema& schema);

// Converts the Jet file at `jetPath` as convertJetFile does and puts the new database at that same path;
// the Jet original stays as `keptPath` (which must not exist). The path names the Jet file or the finished
// new one at every moment, and the new one has the Jet file's permissions. On failure the Jet file is
// unchanged at `jetPath` and nothing is at `keptPath`.
JetImportSummary convertJetFileInPlace(const QString& jetPath, const QString& keptPath,
                                       const QString& password, const JetImportSchema& schema);

// Removes what conversions into `targetPath` left beside it when they were stopped midway (a killed
// program); only while no other conversion into that path can be running.
void removeStoppedConversions(const QString& targetPath);

class Connection;

// Converts the Jet file into a new private folder of the system's temporary folder and opens the copy
// read-only on `cn` (closing what it had open); the folder goes when `cn` closes. `cn.sourcePath()` names
// the Jet file, whose bytes stay as they are. Throws as convertJetFile does.
void openJetFileConverted(Connection& cn, const QString& jetPath, const QString& password,
                          const JetImportSchema& schema);

} // namespace zq::db
