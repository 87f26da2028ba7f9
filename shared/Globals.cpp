// Definitions of the shared globals.
#include "Globals.h"

#include "Helpers.h"

zq::db::Connection cnMain;
QString gSourcePath;
int gCurrentUserID = -1;
int gControllerVersion = 2;

namespace zq {
namespace {
Program gProgram = Program::Maker;
}
void setCurrentProgram(Program program) { gProgram = program; }
Program currentProgram() { return gProgram; }
QString projectDatabasePath(const QString& folder) { return JoinPath(folder, QStringLiteral("Corvane.cfg")); }
} // namespace zq
