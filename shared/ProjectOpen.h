// Opening the project database at a program's start: the in-use mark, the password and a check of its pages.
#pragma once

#include "PrepareDatabase.h"
#include "db/Connection.h"
#include "db/InUseLock.h"

#include <QString>

namespace zq {

// The in-use mark this process holds, shared, on its project database while it has it open.
db::InUseLock& projectInUseLock();

// How long a start waits while a restore holds the project database.
inline constexpr int kInUseWaitMs = 10000;

// Marks the project database at `path` as in use, opens it on `cn` and runs the quick check, so a damaged
// file is refused before the upgrade could write into it. A project database of the Windows version is
// first converted in place under the exclusive mark, its original kept at keptJetPath(path); `progress`
// (may be null) is told so on the calling thread. Throws db::DbError: NotFound and WrongKey as the open
// does (a Windows file with another password: db::JetError WrongPassword), Damaged ("项目数据库文件已损坏:
// <path>（...）"), Busy while a restore or conversion of another program holds the file, Other when a
// conversion fails otherwise. The mark is given up again on failure; a refused file keeps its bytes.
void openProjectAtStart(db::Connection& cn, const QString& path, const QString& password,
                        PrepareProgress* progress = nullptr);

// Where a converted project database keeps its Windows original: "<path>.jet", or "<path>.N.jet" when
// that is taken.
QString keptJetPath(const QString& path);

// Closes `cn` and gives up the in-use mark.
void closeProject(db::Connection& cn);

} // namespace zq
