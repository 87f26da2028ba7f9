// The files behind the maintenance dialog: checking a backup, and swapping a restored one in for the project.
#pragma once

#include "db/Connection.h"
#include "db/InUseLock.h"

#include <QString>

namespace zq::maintenance {

// Opens a backup file for reading only (its bytes stay as they are) and checks it as a restore needs it: the
// password fits, only the project's tables, no views or triggers, an intact file with a Settings table. A
// backup of the Windows version is read through a converted copy that goes when `cn` closes.
// Throws db::DbError with the reason.
void openBackupFile(db::Connection& cn, const QString& path, const QString& password);

// The file a new backup is built in, in the backup's own folder, until it replaces the old backup whole.
QString backupWorkFile(const QString& backupPath);

// Moves `from` over `to` in one rename (the old `to` stays until that moment) and makes the rename durable.
bool replaceFile(const QString& from, const QString& to);
// Writes the file's bytes through to the disk.
bool syncFile(const QString& path);

// The in-use mark taken exclusively for a whole-file operation: the process's own shared mark on the same
// database is turned into it, and turned back when the hold ends.
class WholeFileHold {
public:
    explicit WholeFileHold(const QString& databasePath);
    ~WholeFileHold();
    WholeFileHold(const WholeFileHold&) = delete;
    WholeFileHold& operator=(const WholeFileHold&) = delete;
    // False while another program has the database open.
    bool isHeld() const { return held_; }
    void release();

private:
    db::InUseLock own_;
    bool converted_ = false;
    bool held_ = false;
};

// The restore's files beside the project database: the checked copy of the backup is "<db>.restore"; the
// old database stays as "<db>.previous" until the restored one is open and prepared.
class RestoreFiles {
public:
    explicit RestoreFiles(const QString& databasePath);
    // Copies the backup beside the database (a backup of the Windows version is converted there instead),
    // writes it to the disk and checks the copy (with the rollback journal set). False, with no copy left,
    // when that fails.
    bool bringIn(const QString& backupPath, const QString& password);
    // Keeps the old file as the previous one, then renames the copy over the database: there is no moment
    // without a database file. False, with the database as it was, when that fails.
    bool swap();
    // The old database back in place (after a failed reopen or preparation).
    bool putBack();
    // The restore stands: the previous file goes.
    void finish();
    // Leftovers of an earlier, interrupted restore.
    void clearLeftovers();

    const QString& incoming() const { return incoming_; }
    const QString& previous() const { return previous_; }

private:
    QString database_, incoming_, previous_;
};

} // namespace zq::maintenance
