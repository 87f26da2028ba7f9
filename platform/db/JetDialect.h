// The Jet statements the system speaks, rewritten for SQLite; the one date-time text format.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace zq::db {

// A counter column: the first row gets `seed`, each next one `step` more; no number is handed out twice.
struct IdentityColumn {
    QString table;
    QString column;
    qint64 seed = 0;
    qint64 step = 1;
};

struct TranslatedStatement {
    QStringList statements;                 // SQLite statements, run in order
    std::vector<IdentityColumn> identities; // counters a CREATE TABLE declares
};

// CREATE TABLE and ALTER TABLE ... ADD in Jet's dialect become SQLite statements: Jet type names map to
// SQLite affinities, text compares without regard to letter case, sized text and small integers are
// checked like Jet checks them, IDENTITY/COUNTER columns become counters kept by the connection.
// Any other statement passes unchanged. Throws DbError for Jet forms SQLite cannot take.
TranslatedStatement translateJet(const QString& sql);

// Column definition "name type [...]" in Jet's dialect, as SQLite takes it.
QString translateColumnDefinition(const QString& definition, IdentityColumn* identity = nullptr,
                                  const QString& table = {});

// Dates and times are stored as 'YYYY-MM-DD HH:MM:SS' text by all three programs.
QString formatDbDateTime(const QDateTime& when);
QDateTime parseDbDateTime(const QString& text); // invalid QDateTime when the text is not a date

// Bare name of an identifier written as name, [name] or "name".
QString unquoteIdentifier(const QString& identifier);

} // namespace zq::db
