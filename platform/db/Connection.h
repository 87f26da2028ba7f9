// Connection to a project database or code file: SQLCipher with the installation's password.
#pragma once

#include "DbError.h"
#include "JetDialect.h"
#include "Recordset.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zq::db {

using Params = std::vector<QVariant>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file; never creates one, and never makes an empty file a database. NotFound for a
    // missing or unreadable file, WrongKey for a wrong password, an empty file or one that is no database
    // of ours. A file without write permission bits, or one the system refuses to write, opens read-only
    // (see isReadOnly()). Every writable connection uses the rollback journal (a file left with a
    // write-ahead log is turned back), full syncs and a busy time-out of a few seconds.
    void open(const QString& path, const QString& password);
    // Opens a file that is only read (an import source, a backup being checked): nothing is written,
    // locked or made beside it, so its bytes stay as they were.
    void openReadOnly(const QString& path, const QString& password);
    // Makes a new, empty database file; fails when the path exists.
    void create(const QString& path, const QString& password);
    // Opens again with the same path, password and access after close().
    void reopen();
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const;
    const QString& path() const { return path_; }
    // The file the rows came from: path(), or the original of a converted copy.
    const QString& sourcePath() const { return sourcePath_.isEmpty() ? path_ : sourcePath_; }

    // The open file is a converted copy of `sourcePath` inside the private `folder`, which close() removes.
    void ownConvertedCopy(const QString& sourcePath, const QString& folder);

    // Statements take positional '?' parameters: null QVariant, integers, doubles, bool (0/1),
    // QString, QByteArray (bytes whole), QDateTime (text in the one date-time format).
    Recordset query(const QString& sql, const Params& params = {});
    // Runs a statement; Jet DDL is translated. Returns the number of rows changed.
    int execute(const QString& sql, const Params& params = {});
    // Value of the counter given to the row inserted last, or its rowid.
    qint64 lastInsertId() const { return lastInsertId_; }

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool inTransaction() const { return transactionDepth_ > 0; }

    // Catalogue checks, in place of Jet's try-and-see probes.
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    QStringList tableNames();

    // For a file from outside: only the given tables (plus the layer's own), no views or triggers, and an
    // intact file. Throws DbError with the reason otherwise.
    void checkForeignFile(const QStringList& allowedTables);

    // SQLite's quick check of every page; Damaged with the path and SQLite's finding when it fails.
    void quickCheck();

    // The whole database, as one consistent read, into the new file `path` under the same password (SQLite's
    // online backup). Busy while another program holds a write longer than the busy time-out; a failed
    // copy leaves no file behind.
    void copyTo(const QString& path);

    // How long a statement waits for another program's lock before it fails with Busy.
    static constexpr int kBusyTimeoutMs = 5000;

    // The counter table the layer keeps beside the system's tables.
    static QString identityTableName();

private:
    struct Identity {
        QString column; // checked against the table's real columns; used quoted
        qint64 step = 1;
        qint64 nextInMemory = 0; // survives a rollback, so no number is handed out twice
        bool known = false;
    };

    enum class Access { ReadWrite, ReadOnly, Create };
    void openFile(const QString& path, const QString& password, Access access);
    void configure();
    sqlite3_stmt* prepare(const QString& sql);
    void bindAll(sqlite3_stmt* stmt, const Params& params);
    int runStatement(const QString& sql, const Params& params);
    [[noreturn]] void fail(int rc, const QString& context = {});
    void loadIdentities();
    bool hasColumn(const QString& table, const QString& column);
    void checkPages(const char* pragma);
    void registerIdentity(const IdentityColumn& id);
    bool rewriteInsertForIdentity(QString* sql, Params* params, QString* table, qint64* value);
    void clearStatementCache();

    sqlite3* db_ = nullptr;
    QString path_;
    QString sourcePath_;
    QString ownedFolder_;
    QString password_;
    Access access_ = Access::ReadWrite;
    bool readOnly_ = false;
    int transactionDepth_ = 0;
    qint64 lastInsertId_ = 0;
    QHash<QString, Identity> identities_; // by lower-case table name
    QHash<QString, sqlite3_stmt*> statements_;
};

} // namespace zq::db
