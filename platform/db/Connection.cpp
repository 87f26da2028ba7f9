// Connection over the SQLCipher C API: keyed open, bound statements, transactions, Jet counters.
#include "Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/stat.h>

namespace zq::db {
namespace {

// Reaching this limit makes prepare empty the whole cache, not drop a single entry.
constexpr int kStatementCacheLimit = 128;
// SQLite's own finding is cut to this many characters in an error text.
constexpr int kDetailLength = 100;

// Sorts by the primary code in the low byte, so extended codes fall in with their family:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
DbErrorKind kindOf(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbErrorKind::Damaged;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DbErrorKind::NotFound;
    case SQLITE_READONLY:
        return DbErrorKind::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbErrorKind::Busy;
    case SQLITE_CONSTRAINT:
        return DbErrorKind::Constraint;
    default:
        return DbErrorKind::Other;
    }
}

// What the user reads; SQLite's English text follows in brackets.
QString reasonOf(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库文件正被其它程序使用");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据库文件已损坏");
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件只读，不能写入");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足，不能写入数据库文件");
    case SQLITE_IOERR:
        return QStringLiteral("读写数据库文件出错");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("不能打开数据库文件");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("数据不符合数据表的约束");
    case SQLITE_TOOBIG:
        return QStringLiteral("数据太大，不能保存");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    default:
        return QStringLiteral("数据库操作失败");
    }
}

// Errors about the file itself name it.
bool namesTheFile(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

QString bracketed(const QString& detail) {
    // Line breaks and runs of blanks are collapsed before the cut, so the limit counts visible
    // text. An empty detail yields no brackets at all.
    const QString d = detail.simplified().left(kDetailLength);
    return d.isEmpty() ? QString() : QStringLiteral("（%1）").arg(d);
}

// A file name as an SQLite URI: the reserved characters escaped, the path absolute.
QByteArray uriOf(const QString& path) {
    const QByteArray native = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QByteArray uri("file://");
    for (char c : native) {
        if (c == '%' || c == '?' || c == '#')
            uri += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            uri += c;
    }
    return uri;
}

// The fuzzing build opens files without a password when given none, so mutated bytes reach SQLite's pages
// and the schema instead of failing the key check; every other build keys every file.
bool keyed(const QString& password) {
#ifdef ZQ_DB_ALLOW_UNKEYED
    return !password.isEmpty();
#else
    (void)password;
    return true;
#endif
}

// For names that must stand in SQL text, where a parameter cannot: a"b becomes "a""b".
QString quotedIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Windows' read-only attribute maps to a file that nobody may write.
bool fileIsWriteProtected(const QString& path) {
    // Looks at the mode bits, not at what the current user may do: 0444 counts as protected, 0644
    // does not. A failed stat counts as unprotected and leaves the error to the open that follows.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Integers come back as LongLong whatever their size, which loadIdentities relies on when it
// checks the type of Step. NULL becomes an invalid QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt, i);
        int n = sqlite3_column_bytes(stmt, i);
        // An empty blob is returned as an empty but non-null array, so it stays distinguishable
        // from NULL.
        return QVariant(n > 0 ? QByteArray(static_cast<const char*>(data), n) : QByteArray(""));
    }
    default:
        return QVariant();
    }
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() { close(); }

QString Connection::identityTableName() { return QStringLiteral("IdentitySeed"); }

void Connection::open(const QString& path, const QString& password) {
    openFile(path, password, Access::ReadWrite);
}

void Connection::openReadOnly(const QString& path, const QString& password) {
    openFile(path, password, Access::ReadOnly);
}

void Connection::create(const QString& path, const QString& password) {
    // Needed because SQLite's create flag would simply open a file that is already there.
    if (QFileInfo::exists(path))
        throw DbError(DbErrorKind::Other, 0, QStringLiteral("文件已经存在: %1").arg(path));
    openFile(path, password, Access::Create);
    execute(QStringLiteral("CREATE TABLE %1 (TableName TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, "
                           "ColumnName TEXT NOT NULL, NextValue INTEGER NOT NULL, Step INTEGER NOT NULL)")
                .arg(identityTableName()));
}

void Connection::reopen() {
    if (isOpen()) return;
    if (path_.isEmpty()) throw DbError(DbErrorKind::NotFound, 0, QStringLiteral("连接没有指定数据库文件"));
    // A file made by create exists by now. Reopening it as ReadWrite makes a missing file an error
    // and does not produce a new empty one.
    openFile(path_, password_, access_ == Access::Create ? Access::ReadWrite : access_);
}

// Closes the current database, checks the file, opens and keys it, proves the key with a read, and
// then loads the counters. Path, password and access are stored before the checks, so reopen can
// try again after a failure. The call to close leaves path_ and password_ alone, which lets reopen
// pass these very members in by reference.
void Connection::openFile(const QString& path, const QString& password, Access access) {
    close();
    sourcePath_.clear();
    path_ = path;
    password_ = password;
    access_ = access;
    const bool create = access == Access::Create;
    QFileInfo info(path);
    if (!create && (!info.exists() || !info.isFile() || !info.isReadable()))
        throw DbError(DbErrorKind::NotFound, SQLITE_CANTOPEN, QStringLiteral("找不到文件或不能读取: %1").arg(path));
    // SQLite would take an empty file for an empty database and write its header into it.
    if (!create && info.size() == 0)
        throw DbError(DbErrorKind::WrongKey, SQLITE_NOTADB,
                      QStringLiteral("文件是空的，不是系统的数据库文件: %1").arg(path));

    readOnly_ = access == Access::ReadOnly || (!create && fileIsWriteProtected(path));
    // Without SQLite's own mutex, two threads must not use this connection at the same time.
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name = QFile::encodeName(path);
    if (access == Access::ReadOnly) {
        // Nobody writes a file that is only read: no locks, no journal or log beside it, nothing created.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = uriOf(path) + "?immutable=1";
    } else {
        // A write-protected file requested for writing is opened read-only without an error;
        // callers learn of it through isReadOnly.
        flags |= (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (create ? SQLITE_OPEN_CREATE : 0);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand out a handle even when the open fails. Its message must be copied before
        // the handle is closed, and closing a null handle does nothing.
        const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw DbError(kindOf(rc) == DbErrorKind::Other ? DbErrorKind::NotFound : kindOf(rc), rc,
                      QStringLiteral("不能打开数据库文件: %1").arg(path) + bracketed(detail));
    }
    db_ = db;
    if (keyed(password)) {
        // The key has to be set before the first read of the file.
        QByteArray key = password.toUtf8();
        rc = sqlite3_key(db_, key.constData(), key.size());
        // Overwrites this UTF-8 copy of the key. The password itself stays in password_ for reopen
        // and copyTo.
        key.fill('\0');
        if (rc != SQLITE_OK) fail(rc);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The first read proves that the key fits.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Code and message are saved first because they go away with the handle. Setting db_ to
        // null makes later calls report that no database is open.
        const int code = rc;
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        // With a wrong key the first page does not decode to a database header, which SQLite
        // reports just as it does a file of another kind; hence one text for both.
        if ((code & 0xFF) == SQLITE_NOTADB)
            throw DbError(DbErrorKind::WrongKey, code,
                          QStringLiteral("数据库密码不正确，或文件已损坏、不是系统的数据库文件: %1").arg(path));
        // The key fitted the first page, so the file is ours, but damaged (cut short, for one).
        if ((code & 0xFF) == SQLITE_CORRUPT)
            throw DbError(DbErrorKind::Damaged, code,
                          QStringLiteral("数据库文件已损坏: %1").arg(path) + bracketed(detail));
        throw DbError(kindOf(code), code,
                      QStringLiteral("不能读取数据库文件: %1").arg(path) + bracketed(detail));
    }
    configure();
    // SQLite may fall back to reading when the system refuses write access, a case the mode bits
    // checked above do not show.
    if (sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;
    // Must come last, since it runs queries and so needs the keyed, configured connection.
    loadIdentities();
}

void Connection::configure() {
    if (!readOnly_) {
        // One file and a journal that exists only during a write: copies of the file hold every committed
        // row, and the file works in a folder shared over the network. A file left with a write-ahead log
        // is turned back here; that fails only while an older program still has it open.
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    // This setting belongs to the connection, not to the file, so it has to be repeated at each
    // open.
    sqlite3_exec(db_, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
}

// Pointers obtained from prepare are dead after this call.
void Connection::clearStatementCache() {
    for (sqlite3_stmt* s : std::as_const(statements_)) sqlite3_finalize(s);
    statements_.clear();
}

void Connection::close() {
    if (db_) {
        // Statements go first: sqlite3_close refuses with SQLITE_BUSY while prepared statements
        // remain.
        clearStatementCache();
        sqlite3_close(db_);
        db_ = nullptr;
        // Closing rolls back a transaction still in progress, so the depth starts again from zero.
        transactionDepth_ = 0;
        identities_.clear();
    }
    // Runs after the handle is closed, because the folder may hold the open file. It also runs
    // when no database is open.
    if (!ownedFolder_.isEmpty()) {
        QDir(ownedFolder_).removeRecursively();
        ownedFolder_.clear();
    }
}

// Call this after opening: openFile clears sourcePath_, and the close it starts with deletes the
// folder owned so far.
void Connection::ownConvertedCopy(const QString& sourcePath, const QString& folder) {
    sourcePath_ = sourcePath;
    ownedFolder_ = folder;
}

bool Connection::isReadOnly() const { return readOnly_; }

// Always throws. It reads the connection's latest error message, so it must be called before
// another SQLite call replaces that message.
void Connection::fail(int rc, const QString& context) {
    if (!db_) throw DbError(DbErrorKind::Other, rc, QStringLiteral("数据库没有打开"));
    QString text = reasonOf(rc);
    if (namesTheFile(rc)) text += QStringLiteral(": ") + path_;
    if (!context.isEmpty()) text += QStringLiteral(" ") + context;
    throw DbError(kindOf(rc), rc, text + bracketed(QString::fromUtf8(sqlite3_errmsg(db_))));
}

sqlite3_stmt* Connection::prepare(const QString& sql) {
    if (!db_) throw DbError(DbErrorKind::Other, 0, QStringLiteral("数据库没有打开"));
    // The cache is keyed by the exact SQL text. A reused statement is rewound and loses its old
    // bindings, so values from its last run cannot leak into this one.
    if (auto it = statements_.find(sql); it != statements_.end()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    // Emptied before the insert, or the new statement would be finalized with the rest. Because
    // this frees cached statements, callers must finish with one before they prepare another, as
    // query and runStatement do.
    if (statements_.size() >= kStatementCacheLimit) clearStatementCache();
    statements_.insert(sql, stmt);
    return stmt;
}

// Binds by position and insists on an exact count, since SQLite itself would treat an unbound
// parameter as NULL.
void Connection::bindAll(sqlite3_stmt* stmt, const Params& params) {
    int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size()))
        throw DbError(DbErrorKind::Other, 0,
                      QStringLiteral("参数个数不符: 需要 %1 个, 给了 %2 个").arg(expected).arg(params.size()));
    for (int i = 0; i < expected; ++i) {
        const QVariant& v = params[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        int index = i + 1;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            QByteArray b = v.toByteArray();
            // An empty array is stored as a zero-length blob, not as NULL, and columnValue reads
            // it back the same way.
            rc = b.isEmpty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                             : sqlite3_bind_blob(stmt, index, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            // The text buffer ends with this case, before the statement runs, so SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            QByteArray t = formatDbDateTime(v.toDateTime()).toUtf8();
            rc = sqlite3_bind_text(stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            // A plain date is stored as midnight of that day, in the same text form as a date with
            // a time.
            QByteArray t = formatDbDateTime(QDateTime(v.toDate(), QTime(0, 0))).toUtf8();
            rc = sqlite3_bind_text(stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) fail(rc);
    }
}

// Reads the whole result into memory, so the Recordset does not depend on the cached statement and
// may outlive its reuse.
Recordset Connection::query(const QString& sql, const Params& params) {
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, params);
    QStringList columns;
    int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
    std::vector<Recordset::Row> rows;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(stmt);
            fail(rc);
        }
        Recordset::Row row;
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(columnValue(stmt, i));
        rows.push_back(std::move(row));
    }
    // Rewinding ends the statement's read; left unfinished, it could keep a lock on the file.
    sqlite3_reset(stmt);
    return Recordset(columns, std::move(rows));
}

int Connection::runStatement(const QString& sql, const Params& params) {
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, params);
    int rc;
    // Rows that a statement returns are stepped past and dropped.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // The reset keeps the message of a failed step, so fail can still read it afterwards.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) fail(rc);
    // SQLite counts rows for INSERT, UPDATE and DELETE; after another kind of statement this is
    // still the earlier count.
    return sqlite3_changes(db_);
}

int Connection::execute(const QString& sql, const Params& params) {
    TranslatedStatement translated = translateJet(sql);
    // A statement that translateJet returns unchanged runs directly with its parameters, after a
    // possible counter rewrite. Otherwise the translated statements run below, without parameters.
    if (translated.statements.size() == 1 && translated.statements.front() == sql) {
        QString statement = sql;
        Params bound = params;
        QString table;
        qint64 value = 0;
        if (rewriteInsertForIdentity(&statement, &bound, &table, &value)) {
            Identity& id = identities_[table.toLower()];
            // Moved on before the insert runs, so a number is not handed out again by this
            // connection if the insert fails or is rolled back. With value 7 and step 1 the next
            // is 8.
            id.nextInMemory = value + id.step;
            int changed = runStatement(statement, bound);
            runStatement(QStringLiteral("UPDATE %1 SET NextValue=? WHERE TableName=?").arg(identityTableName()),
                         {id.nextInMemory, table});
            // The counter's value is reported, not SQLite's row id, because the counter column
            // need not be the row id.
            lastInsertId_ = value;
            return changed;
        }
        int changed = runStatement(statement, bound);
        lastInsertId_ = sqlite3_last_insert_rowid(db_);
        return changed;
    }
    // DDL: statements and their counters in one step.
    bool own = !inTransaction();
    // Inside a caller's transaction no new one is started, and undoing a failure is then left to
    // that caller.
    if (own) BeginTrans();
    try {
        for (const QString& s : translated.statements) runStatement(s, {});
        for (const IdentityColumn& id : translated.identities) registerIdentity(id);
        if (own) CommitTrans();
    } catch (...) {
        if (own) RollbackTrans();
        throw;
    }
    static const QRegularExpression dropRe(QStringLiteral(R"(^\s*DROP\s+TABLE\s+(\[[^\]]+\]|"[^"]+"|\S+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The name is taken in brackets, in quotes or bare, so DROP TABLE [Old Set] yields Old Set. A
    // counter row left behind would be picked up by loadIdentities if a later table had the same
    // name and column.
    if (auto m = dropRe.match(sql); m.hasMatch()) {
        QString table = unquoteIdentifier(m.captured(1));
        runStatement(QStringLiteral("DELETE FROM %1 WHERE TableName=?").arg(identityTableName()), {table});
        identities_.remove(table.toLower());
    }
    // Needed because query asks for the column count before its first step: a cached SELECT *
    // would still describe the old columns.
    clearStatementCache();
    return 0;
}

// Loads which tables have counters, keyed by lower-case name. NextValue is not loaded here, as
// rewriteInsertForIdentity reads it afresh for each insert it numbers.
void Connection::loadIdentities() {
    identities_.clear();
    if (!tableExists(identityTableName())) return;
    Recordset rs = query(QStringLiteral("SELECT TableName, ColumnName, Step FROM %1").arg(identityTableName()));
    for (; !rs.isEOF(); rs.MoveNext()) {
        // The rows come from the file: a counter counts only where it names a real column of a real table.
        const QString table = rs.text(QStringLiteral("TableName"));
        const QString column = rs.text(QStringLiteral("ColumnName"));
        const QVariant step = rs.field(QStringLiteral("Step"));
        // A step of zero would give out the same number again and again, so such a row is skipped
        // like one with a missing name or a non-integer step.
        if (table.isEmpty() || column.isEmpty() || step.typeId() != QMetaType::LongLong || step.toLongLong() == 0)
            continue;
        if (!hasColumn(table, column)) continue;
        Identity id;
        id.column = column;
        id.step = step.toLongLong();
        id.known = true;
        identities_.insert(table.toLower(), id);
    }
}

bool Connection::hasColumn(const QString& table, const QString& column) {
    if (!db_) return false;
    const QByteArray t = table.toUtf8(), c = column.toUtf8();
    // Asked through the catalogue call, so no name reaches SQL text.
    return sqlite3_table_column_metadata(db_, "main", t.constData(), c.constData(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

void Connection::registerIdentity(const IdentityColumn& id) {
    // The counter table is made on demand for files that do not have it yet.
    if (!tableExists(identityTableName()))
        runStatement(QStringLiteral("CREATE TABLE %1 (TableName TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, "
                                    "ColumnName TEXT NOT NULL, NextValue INTEGER NOT NULL, Step INTEGER NOT NULL)")
                         .arg(identityTableName()),
                     {});
    // The table name is the primary key, so registering a table again replaces its row and
    // restarts the counter at the seed.
    runStatement(QStringLiteral("INSERT OR REPLACE INTO %1 (TableName, ColumnName, NextValue, Step) VALUES (?,?,?,?)")
                     .arg(identityTableName()),
                 {id.table, id.column, id.seed, id.step});
    Identity mem;
    mem.column = id.column;
    mem.step = id.step;
    mem.nextInMemory = id.seed;
    mem.known = true;
    identities_.insert(id.table.toLower(), mem);
}

// INSERT INTO t (a, b) VALUES (?, ?) on a table with a counter that the statement leaves out gets the
// counter's next value as its first column.
bool Connection::rewriteInsertForIdentity(QString* sql, Params* params, QString* table, qint64* value) {
    if (identities_.isEmpty()) return false;
    static const QRegularExpression insertRe(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+(\[[^\]]+\]|"[^"]+"|[^\s(]+)\s*\(([^)]*)\)\s*VALUES\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = insertRe.match(*sql);
    // Just the form with a column list followed by VALUES is matched; an INSERT ... SELECT or one
    // without a column list runs as written.
    if (!m.hasMatch()) return false;
    QString name = unquoteIdentifier(m.captured(1));
    auto it = identities_.find(name.toLower());
    if (it == identities_.end()) return false;
    // A statement that names the counter column keeps its own value.
    for (const QString& c : m.captured(2).split(','))
        if (unquoteIdentifier(c).compare(it->column, Qt::CaseInsensitive) == 0) return false;

    // Read from the file each time, so numbers taken through another connection are taken into
    // account.
    Recordset stored = query(QStringLiteral("SELECT NextValue FROM %1 WHERE TableName=?").arg(identityTableName()),
                             {name});
    qint64 next = stored.isEOF() ? it->nextInMemory : stored.integer(QStringLiteral("NextValue"));
    // Rising counters take the highest of three candidates. With 5 stored, 7 in memory, 9 as the
    // largest value in the table and step 1, next goes from 5 to 7 and then to 9 + 1 = 10.
    if (it->step > 0) {
        next = std::max(next, it->nextInMemory);
        Recordset top = query(
            QStringLiteral("SELECT MAX(%1) AS M FROM %2").arg(quotedIdentifier(it->column), quotedIdentifier(name)));
        if (!top.isNull(QStringLiteral("M"))) next = std::max(next, top.integer(QStringLiteral("M")) + it->step);
    } else {
        // Falling counters take the lower of the stored and remembered values, -5 out of -3 and
        // -5, without looking at the rows.
        next = std::min(next, it->nextInMemory);
    }
    QString rewritten = *sql;
    // The later position is changed first, so the captured offset of the column list still holds.
    // With a counter column ID, INSERT INTO T (a) VALUES (?) becomes INSERT INTO T ("ID", a)
    // VALUES (?, ?).
    rewritten.insert(m.capturedEnd(0), QStringLiteral("?, "));
    rewritten.insert(m.capturedStart(2), quotedIdentifier(it->column) + QStringLiteral(", "));
    *sql = rewritten;
    // Goes to the front because its placeholder is now the first one.
    params->insert(params->begin(), QVariant(next));
    *table = name;
    *value = next;
    return true;
}

// The outermost level is a real transaction and deeper ones are savepoints: the second call sets
// zq1, the third zq2. BEGIN IMMEDIATE takes the write lock at once, so a busy file shows up here
// and not halfway through the changes. The depth rises after success alone.
void Connection::BeginTrans() {
    if (transactionDepth_ == 0)
        runStatement(readOnly_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {});
    else
        runStatement(QStringLiteral("SAVEPOINT zq%1").arg(transactionDepth_), {});
    ++transactionDepth_;
}

// Inner levels merely release their savepoint (at depth 2 this is zq1); nothing is permanent until
// the outermost COMMIT. If that fails, the depth is unchanged and the caller can still roll back.
void Connection::CommitTrans() {
    if (transactionDepth_ == 0) throw DbError(DbErrorKind::Other, 0, QStringLiteral("没有进行中的事务"));
    if (transactionDepth_ == 1)
        runStatement(QStringLiteral("COMMIT"), {});
    else
        runStatement(QStringLiteral("RELEASE zq%1").arg(transactionDepth_ - 1), {});
    --transactionDepth_;
}

// Does nothing without a transaction and does not check SQLite's results, so it can run in a catch
// block without replacing the exception being handled.
void Connection::RollbackTrans() {
    if (transactionDepth_ == 0) return;
    // Lowered first, so that the number names this level's savepoint: from depth 2 it becomes 1,
    // for zq1.
    --transactionDepth_;
    if (transactionDepth_ == 0) {
        // Some errors, such as a full disk, make SQLite roll back by itself; autocommit is then on
        // again and a second ROLLBACK would fail.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint in place, so it must be released
        // as well.
        QByteArray s = QStringLiteral("ROLLBACK TO zq%1; RELEASE zq%1").arg(transactionDepth_).toUtf8();
        sqlite3_exec(db_, s.constData(), nullptr, nullptr, nullptr);
    }
}

bool Connection::tableExists(const QString& table) {
    Recordset rs = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                         {table});
    return !rs.isEOF();
}

bool Connection::columnExists(const QString& table, const QString& column) {
    return tableExists(table) && hasColumn(table, column);
}

// The list includes the counter table and SQLite's internal tables.
QStringList Connection::tableNames() {
    QStringList names;
    Recordset rs = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (; !rs.isEOF(); rs.MoveNext()) names << rs.text(QStringLiteral("name"));
    return names;
}

// Checks the catalogue before reading all pages, so a file with an unknown table is refused
// without the long check. Indexes are passed over; table names are compared without regard to
// case.
void Connection::checkForeignFile(const QStringList& allowedTables) {
    Recordset rs = query(QStringLiteral("SELECT type, name FROM sqlite_master"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        QString type = rs.text(QStringLiteral("type"));
        QString name = rs.text(QStringLiteral("name"));
        // Views and triggers hold SQL of their own that would run as part of ordinary statements.
        if (type == QLatin1String("view") || type == QLatin1String("trigger"))
            throw DbError(DbErrorKind::WrongKey, 0, QStringLiteral("文件含有不允许的对象: %1").arg(name));
        if (type != QLatin1String("table")) continue;
        if (name.startsWith(QLatin1String("sqlite_")) ||
            name.compare(identityTableName(), Qt::CaseInsensitive) == 0)
            continue;
        if (!allowedTables.contains(name, Qt::CaseInsensitive))
            throw DbError(DbErrorKind::WrongKey, 0, QStringLiteral("文件含有未知的数据表: %1").arg(name));
    }
    checkPages("integrity_check");
}

// Quicker than the check in checkForeignFile because it does not compare index contents with their
// tables.
void Connection::quickCheck() { checkPages("quick_check"); }

void Connection::checkPages(const char* pragma) {
    const QString damaged = QStringLiteral("数据库文件已损坏: %1").arg(path_);
    QString finding;
    try {
        Recordset ok = query(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)));
        // SQLite answers with a single row "ok" when it finds nothing wrong; otherwise the first
        // row is the first finding, which goes into the error text.
        if (!ok.isEOF() && ok.rows().front().front().toString() == QLatin1String("ok")) return;
        finding = ok.isEOF() ? QString() : ok.rows().front().front().toString();
    } catch (const DbError& e) {
        // Damage can also surface as an error while the check runs and is then reported the same
        // way. Other kinds, such as a busy file, say nothing about damage and pass through.
        if (e.kind() != DbErrorKind::Damaged) throw;
        finding = QString::fromUtf8(sqlite3_errmsg(db_));
    }
    throw DbError(DbErrorKind::Damaged, SQLITE_CORRUPT, damaged + bracketed(finding));
}

void Connection::copyTo(const QString& path) {
    if (!db_) throw DbError(DbErrorKind::Other, 0, QStringLiteral("数据库没有打开"));
    if (QFileInfo::exists(path))
        throw DbError(DbErrorKind::Other, 0, QStringLiteral("文件已经存在: %1").arg(path));
    sqlite3* dest = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Ends a failed copy: closes the target, deletes the partial file and its journal, and throws.
    // The detail arrives as a finished QString because closing destroys the message it came from.
    // A busy error names the source file, others the target.
    auto discard = [&](int rc, const QString& detail) {
        sqlite3_close(dest);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        QString text = reasonOf(rc) + QStringLiteral(": ") + ((rc & 0xFF) == SQLITE_BUSY ? path_ : path);
        throw DbError(kindOf(rc), rc, text + bracketed(detail));
    };
    int rc = sqlite3_open_v2(name.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) discard(rc, dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QString());
    // The copy gets the source's password, so it opens with the same one.
    if (keyed(password_)) {
        QByteArray key = password_.toUtf8();
        rc = sqlite3_key(dest, key.constData(), key.size());
        key.fill('\0');
        if (rc != SQLITE_OK) discard(rc, QString::fromUtf8(sqlite3_errmsg(dest)));
    }
    sqlite3_busy_timeout(dest, kBusyTimeoutMs);
    sqlite3_exec(dest, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
    if (!backup) discard(sqlite3_errcode(dest), QString::fromUtf8(sqlite3_errmsg(dest)));
    // All pages in one step: one read of the source, so the copy holds exactly what was committed then.
    rc = sqlite3_backup_step(backup, -1);
    // Finishing releases the backup even after a failed step, and must precede closing the target.
    // The step's own code is examined first, since it tells why the copying stopped.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) discard(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    if (finished != SQLITE_OK) discard(finished, QString::fromUtf8(sqlite3_errmsg(dest)));
    rc = sqlite3_close(dest);
    // Null keeps discard from closing the same handle a second time.
    dest = nullptr;
    if (rc != SQLITE_OK) discard(rc, QString());
}

} // namespace zq::db
