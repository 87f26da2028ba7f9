// Process-wide state every program shares: the project connection, its folder, who logged in.
#pragma once

#include "db/Connection.h"

#include <QString>

namespace zq {

enum class Program { Maker, Console, Panel };
void setCurrentProgram(Program program);
Program currentProgram();

// The project database file in its folder: Corvane.cfg.
QString projectDatabasePath(const QString& folder);

} // namespace zq

// The connection to the project database, open from start-up until the main window unloads.
extern zq::db::Connection cnMain;
// The folder of the project database and its pictures.
extern QString gSourcePath;
// UserID of the user who logged in.
extern int gCurrentUserID;
// Controller model 1, 2 or 4 (registry value Version).
extern int gControllerVersion;
