// The demo project of scripts/run, the help pictures and the start-up bench: template, codes, panel set.
#pragma once

#include "db/Connection.h"

#include <QString>

namespace zq::tools {

// Adds to the project database on cnMain, in one transaction: the template "演示模板" with the default
// content of a new template (its pictures written below sourcePath) and eight main buttons with commands,
// made the default template; three infrared and two RS-232 codes; the empty panel set "演示面板".
// Throws db::DbError.
void writeDemoProject(const QString& sourcePath);

} // namespace zq::tools
