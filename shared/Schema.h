// Layout of the project database: the starting tables a new installation ships with.
#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace zq {

// The nine tables of a starting database; the schema upgrade adds the rest.
QStringList startingTables();
// Every table a project database may hold after the upgrade.
QStringList projectTables();

// Creates the starting tables (with keys and the indexes button selection and panel download read) on a
// connection to a new, empty database.
void createStartingSchema(db::Connection& cn);
// Creates the file and its starting tables; throws db::DbError (the file is removed again on failure).
void createStartingDatabase(const QString& path, const QString& password);

} // namespace zq
