// The tables and columns that a project database, backup or code file of the Windows version may bring.
#pragma once

#include "db/JetImport.h"

namespace zq {

// Every table of a project database after the schema upgrade, each with all its columns; a backup holds
// the same tables.
db::JetImportSchema projectImportSchema();
// Maker, Device and DeviceFunction.
db::JetImportSchema codeFileImportSchema();

} // namespace zq
