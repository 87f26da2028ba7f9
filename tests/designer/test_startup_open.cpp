// Opening the project database at start-up: where it is looked for and what a failure leads to.
#include "TestSupport.h"

#include "Globals.h"
#include "ProjectOpen.h"
#include "Schema.h"
#include "mdlMain.h"

#include <QDir>

using zq::db::DbError;
using zq::db::DbErrorKind;
using zq::designer::OpenOutcome;
using zq::designer::openProjectDatabase;

namespace {

// Checks which folder the project database is opened from, first with scripted results and then
// with real files. openProjectDatabase receives a callback that opens one path, the stored folder
// and the program's folder. The callback fails by throwing DbError, and the kind of that error
// decides between a second attempt, NotFound and Failed. The file tests go through
// Connection::open or openProjectAtStart and then examine the connection, the process-wide in-use
// lock and the bytes on disk.
struct Attempt {
    QString path;
};

TEST(StartupOpen, DecisionTable) {
    // Since Other means success in this table, a genuine failure of that kind cannot be written as
    // a row.
    const DbErrorKind ok = DbErrorKind::Other; // marker: this attempt succeeds
    struct Case {
        const char* name;
        QString stored;
        std::vector<DbErrorKind> results; // per attempt
        OpenOutcome::Kind kind;
        // True only where the stored folder failed and the program's folder then opened. When both
        // attempts fail the stored path is kept.
        bool deleteStored;
        QStringList paths;
    } cases[] = {
        {"stored folder works", "/data/zq", {ok}, OpenOutcome::Opened, false, {"/data/zq/Corvane.cfg"}},
        {"missing file, program folder works", "/wrong", {DbErrorKind::NotFound, ok}, OpenOutcome::Opened, true,
         {"/wrong/Corvane.cfg", "/opt/zq/Corvane.cfg"}},
        {"wrong password, program folder works", "/other", {DbErrorKind::WrongKey, ok}, OpenOutcome::Opened, true,
         {"/other/Corvane.cfg", "/opt/zq/Corvane.cfg"}},
        {"nothing stored, program folder works", "", {ok}, OpenOutcome::Opened, false, {"/opt/zq/Corvane.cfg"}},
        {"missing in both places", "/wrong", {DbErrorKind::NotFound, DbErrorKind::NotFound}, OpenOutcome::NotFound,
         false, {"/wrong/Corvane.cfg", "/opt/zq/Corvane.cfg"}},
        {"wrong password twice", "/wrong", {DbErrorKind::WrongKey, DbErrorKind::WrongKey}, OpenOutcome::NotFound,
         false, {"/wrong/Corvane.cfg", "/opt/zq/Corvane.cfg"}},
        {"other error is no retry", "/data/zq", {DbErrorKind::Busy}, OpenOutcome::Failed, false,
         {"/data/zq/Corvane.cfg"}},
        {"a damaged file is no retry", "/data/zq", {DbErrorKind::Damaged}, OpenOutcome::Failed, false,
         {"/data/zq/Corvane.cfg"}},
    };
    // Traced for the second row: /wrong throws NotFound, /opt/zq returns normally, so the outcome
    // is Opened, the stored path is to be deleted and two paths were tried, in that order.
    for (const Case& c : cases) {
        QStringList tried;
        std::size_t attempt = 0;
        OpenOutcome out = openProjectDatabase(
            [&](const QString& path) {
                tried << path;
                // at() throws when there are more attempts than the row has results, so an
                // unexpected retry cannot read past the end.
                DbErrorKind k = c.results.at(attempt++);
                if (k == DbErrorKind::Other) return;
                throw DbError(k, 0, "failed");
            },
            c.stored, "/opt/zq");
        EXPECT_EQ(out.kind, c.kind) << c.name;
        EXPECT_EQ(out.deleteStoredSourcePath, c.deleteStored) << c.name;
        EXPECT_EQ(tried, c.paths) << c.name;
        if (c.kind == OpenOutcome::Failed) {
            EXPECT_EQ(out.error, "failed");
        }
    }
}

class StartupOpenFiles : public zqtest::TempFolderTest {};

TEST_F(StartupOpenFiles, AWrongFolderGetsNoEmptyDatabase) {
    zq::db::Connection cn;
    // Neither folder exists, so both attempts fail. Opening must not create the file it was
    // looking for, or the next start would find an empty project there.
    OpenOutcome out = openProjectDatabase([&](const QString& p) { cn.open(p, zqtest::databasePassword()); },
                                          path("nowhere"), path("alsonowhere"));
    EXPECT_EQ(out.kind, OpenOutcome::NotFound);
    EXPECT_FALSE(QFileInfo::exists(path("nowhere/Corvane.cfg")));
    EXPECT_FALSE(QFileInfo::exists(path("alsonowhere/Corvane.cfg")));
}

// As Main opens the project: a damaged file fails the start with the damage named and is not tried again
// elsewhere; a file the key does not fit goes the way of a missing one. Nothing is written into either.
TEST_F(StartupOpenFiles, DamagedFilesFailTheStartAndKeepTheirBytes) {
    const QString folder = path("project");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = zq::projectDatabasePath(folder);
    zq::createStartingDatabase(file, zqtest::databasePassword());
    // The intact bytes are read once, before the first pass overwrites the file, so every damaged
    // copy derives from the good database and not from the copy before it.
    for (const zqtest::DamagedCopy& c : zqtest::damagedCopies(zqtest::fileBytes(file))) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zqtest::writeFileBytes(file, c.bytes));
        zq::db::Connection cn;
        // The program folder is never created, so a retry there finds nothing. A copy that the key
        // does not fit therefore ends as NotFound after both attempts.
        OpenOutcome out = openProjectDatabase(
            [&](const QString& p) { zq::openProjectAtStart(cn, p, zqtest::databasePassword()); }, folder,
            path("program"));
        EXPECT_FALSE(cn.isOpen());
        EXPECT_FALSE(zq::projectInUseLock().isHeld());
        // The damage text expected for a copy selects the branch: copies reported as damaged must
        // stop at once and name the file, the others count as not found.
        if (c.says.contains(QStringLiteral("数据库文件已损坏"))) {
            EXPECT_EQ(out.kind, OpenOutcome::Failed);
            EXPECT_TRUE(out.error.startsWith(QStringLiteral("项目数据库文件已损坏: ") + file)) << out.error.toStdString();
        } else {
            EXPECT_EQ(out.kind, OpenOutcome::NotFound) << "the settings dialog is offered";
        }
        EXPECT_EQ(zqtest::fileBytes(file), c.bytes);
        // A journal beside the file would show that SQLite had begun a write, even if the bytes
        // had been put back.
        EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    }
}

// While a restore of another program replaces the file, a start waits for it, then fails with the reason;
// the program's own in-use mark is never left behind.
TEST_F(StartupOpenFiles, AStartDuringARestoreWaitsAndThenSaysSo) {
    const QString file = path("Corvane.cfg");
    zq::createStartingDatabase(file, zqtest::databasePassword());
    // A second lock object plays the restoring program. Its exclusive hold conflicts with the mark
    // that openProjectAtStart needs, even within one process.
    zq::db::InUseLock restore;
    ASSERT_TRUE(restore.tryLockExclusive(file));
    zq::db::Connection cn;
    try {
        zq::openProjectAtStart(cn, file, zqtest::databasePassword());
        ADD_FAILURE() << "opened while the file was being replaced";
    } catch (const zq::db::DbError& e) {
        EXPECT_EQ(e.kind(), zq::db::DbErrorKind::Busy);
        EXPECT_EQ(e.text(), QStringLiteral("系统正在恢复项目数据库，请稍后重试: ") + file);
    }
    EXPECT_FALSE(cn.isOpen());
    EXPECT_FALSE(zq::projectInUseLock().isHeld());
    restore.unlock();
    // The same connection is used again, so the failed start must have left it closed and
    // reusable.
    EXPECT_NO_THROW(zq::openProjectAtStart(cn, file, zqtest::databasePassword()));
    EXPECT_TRUE(zq::projectInUseLock().isHeld());
    EXPECT_FALSE(restore.tryLockExclusive(file)) << "the started program marks the project in use";
    // Closing gives up the mark as well as the connection; without that the exclusive lock below
    // would still be refused.
    zq::closeProject(cn);
    EXPECT_TRUE(restore.tryLockExclusive(file));
}

} // namespace
