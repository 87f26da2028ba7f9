// Rewrites Jet DDL into SQLite DDL; keeps the date-time text format in one place.
#include "JetDialect.h"

#include "DbError.h"

#include <QRegularExpression>

namespace zq::db {
namespace {

// Turns CREATE TABLE and ALTER TABLE ... ADD into statements SQLite accepts and passes other SQL
// through as it came. translateJet cuts the definition list at its top-level commas and hands each
// column to translateColumnDefinition, which takes the name, maps the type to a storage family and
// rebuilds the text with CHECKs for size or range. Seed and step of a counter column leave the SQL
// and travel beside it as an IdentityColumn. Definitions that cannot be mapped end in a DbError of
// kind Other.
DbError dialectError(const QString& what) {
    return DbError(DbErrorKind::Other, 0, QStringLiteral("不支持的语句: %1").arg(what));
}

// Splits at commas outside parentheses, brackets and quotes.
QStringList splitTopLevel(const QString& text) {
    QStringList parts;
    int depth = 0;
    QChar quote;
    QString current;
    for (QChar c : text) {
        if (!quote.isNull()) {
            current += c;
            // A doubled quote inside a literal closes it and opens it again at the next character,
            // so 'it''s, ok' stays in one piece.
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[') {
            // The closing mark differs from the opening one here; until it comes, commas and
            // parentheses in a name like [a,(b] do not count.
            quote = ']';
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // A trailing comma adds no part, but an empty part between two commas is kept and makes
    // takeName throw when it is read as a column.
    if (!current.trimmed().isEmpty()) parts << current.trimmed();
    return parts;
}

// First token of a definition: a bare, bracketed or double-quoted name; `rest` gets what follows.
QString takeName(const QString& def, QString* rest) {
    QString s = def.trimmed();
    int end = 0;
    if (s.startsWith('[')) {
        end = s.indexOf(']') + 1;
    } else if (s.startsWith('"')) {
        end = s.indexOf('"', 1) + 1;
    } else {
        while (end < s.size() && !s[end].isSpace() && s[end] != '(') ++end;
    }
    // A missing closing bracket or quote makes indexOf return -1, so end is 0, the same as for an
    // empty definition. The name is returned with its quoting, ready to go back into SQL.
    if (end <= 0) throw dialectError(def);
    *rest = s.mid(end).trimmed();
    return s.left(end);
}

// Storage groups that decide both the SQLite type and the CHECK; Counter is an integer that is an
// identity without the IDENTITY word.
enum class Family { Text, Memo, Int32, Int16, Byte, Bit, Blob, DateTime, Real, Counter };

// Matches the whole type word, ignoring case; on false, *family is left unset, so callers must
// test the result first.
bool familyOf(const QString& typeName, Family* family) {
    static const struct {
        const char* name;
        Family family;
    } kTypes[] = {
        {"text", Family::Memo},       {"varchar", Family::Text},    {"char", Family::Text},
        {"nvarchar", Family::Text},   {"nchar", Family::Text},      {"string", Family::Text},
        {"alphanumeric", Family::Text}, {"memo", Family::Memo},     {"longtext", Family::Memo},
        {"ntext", Family::Memo},      {"note", Family::Memo},       {"int", Family::Int32},
        {"integer", Family::Int32},   {"long", Family::Int32},      {"int4", Family::Int32},
        {"integer4", Family::Int32},  {"smallint", Family::Int16},  {"short", Family::Int16},
        {"integer2", Family::Int16},  {"tinyint", Family::Byte},    {"byte", Family::Byte},
        {"integer1", Family::Byte},   {"bit", Family::Bit},         {"yesno", Family::Bit},
        {"logical", Family::Bit},     {"boolean", Family::Bit},     {"image", Family::Blob},
        {"longbinary", Family::Blob}, {"oleobject", Family::Blob},  {"general", Family::Blob},
        {"binary", Family::Blob},     {"varbinary", Family::Blob},  {"datetime", Family::DateTime},
        {"date", Family::DateTime},   {"time", Family::DateTime},   {"timestamp", Family::DateTime},
        {"float", Family::Real},      {"double", Family::Real},     {"real", Family::Real},
        {"single", Family::Real},     {"float4", Family::Real},     {"float8", Family::Real},
        {"numeric", Family::Real},    {"decimal", Family::Real},    {"money", Family::Real},
        {"currency", Family::Real},   {"counter", Family::Counter}, {"autoincrement", Family::Counter},
    };
    for (const auto& t : kTypes)
        if (typeName.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            *family = t.family;
            return true;
        }
    return false;
}

// "(s,i)" or "(s)" -> seed and step.
void parseSeed(const QString& args, qint64* seed, qint64* step) {
    QString inner = args.trimmed();
    // Without arguments the caller's defaults stay, and "(100)" replaces the seed alone. "(100,5)"
    // gives seed 100 and step 5.
    if (inner.isEmpty()) return;
    inner = inner.mid(1, inner.size() - 2);
    QStringList p = inner.split(',');
    bool ok1 = true, ok2 = true;
    *seed = p.value(0).trimmed().toLongLong(&ok1);
    if (p.size() > 1) *step = p.value(1).trimmed().toLongLong(&ok2);
    // A step of 0 would hand out the same number again and again.
    if (!ok1 || !ok2 || *step == 0) throw dialectError(args);
}

} // namespace

QString unquoteIdentifier(const QString& identifier) {
    QString s = identifier.trimmed();
    if (s.size() >= 2 && ((s.front() == '[' && s.back() == ']') || (s.front() == '"' && s.back() == '"')))
        return s.mid(1, s.size() - 2);
    return s;
}

QString translateColumnDefinition(const QString& definition, IdentityColumn* identity, const QString& table) {
    QString rest;
    QString name = takeName(definition, &rest);
    static const QRegularExpression typeRe(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9]*)\s*(\(\s*[0-9, ]+\))?)"));
    auto m = typeRe.match(rest);
    if (!m.hasMatch()) throw dialectError(definition);
    Family family;
    if (!familyOf(m.captured(1), &family)) throw dialectError(m.captured(1));
    QString sizeArgs = m.captured(2);
    rest = rest.mid(m.capturedLength()).trimmed();

    bool isIdentity = family == Family::Counter;
    qint64 seed = 1, step = 1;
    if (isIdentity) parseSeed(sizeArgs, &seed, &step);
    static const QRegularExpression identityRe(QStringLiteral(R"(\bIDENTITY\s*(\(\s*-?[0-9]+\s*(,\s*-?[0-9]+\s*)?\))?)"),
                                               QRegularExpression::CaseInsensitiveOption);
    auto im = identityRe.match(rest);
    if (im.hasMatch()) {
        isIdentity = true;
        // The IDENTITY arguments are read from fresh defaults, so nothing parsed from a counter
        // type's own arguments carries over.
        seed = 1;
        step = 1;
        parseSeed(im.captured(1), &seed, &step);
        // SQLite has no IDENTITY clause, so it is cut out and the rest kept: "INT IDENTITY(1000,1)
        // PRIMARY KEY" leaves "PRIMARY KEY".
        rest.remove(im.capturedStart(), im.capturedLength());
        rest = rest.simplified();
    }
    if (isIdentity) {
        // A counter needs somewhere to report its seed and step; without that the column is
        // refused rather than turned into a plain integer.
        if (!identity) throw dialectError(definition);
        *identity = IdentityColumn{table, unquoteIdentifier(name), seed, step};
    }

    QString type;
    QString check;
    switch (family) {
    case Family::Text: {
        type = QStringLiteral("TEXT COLLATE NOCASE");
        QString n = sizeArgs.mid(1, sizeArgs.size() - 2).trimmed();
        // SQLite does not enforce a declared length, so the size becomes a CHECK: "[Name]
        // VARCHAR(20) NOT NULL" turns into "[Name] TEXT COLLATE NOCASE NOT NULL CHECK
        // (length([Name]) <= 20)". NULL passes such a CHECK.
        if (!n.isEmpty()) check = QStringLiteral("CHECK (length(%1) <= %2)").arg(name, n);
        break;
    }
    case Family::Memo:
        type = QStringLiteral("TEXT COLLATE NOCASE");
        break;
    case Family::Int32:
    case Family::Counter:
        // The word must be exactly INTEGER: only then does SQLite make a PRIMARY KEY column an
        // alias of the rowid.
        type = QStringLiteral("INTEGER");
        // SQLite integers hold 64 bits, so the 32-bit range has to be checked explicitly; identity
        // columns of this family go without the check.
        if (!isIdentity) check = QStringLiteral("CHECK (%1 BETWEEN -2147483648 AND 2147483647)").arg(name);
        break;
    case Family::Int16:
        type = QStringLiteral("INTEGER");
        check = QStringLiteral("CHECK (%1 BETWEEN -32768 AND 32767)").arg(name);
        break;
    case Family::Byte:
        type = QStringLiteral("INTEGER");
        check = QStringLiteral("CHECK (%1 BETWEEN 0 AND 255)").arg(name);
        break;
    case Family::Bit:
        type = QStringLiteral("INTEGER");
        break;
    case Family::Blob:
        type = QStringLiteral("BLOB");
        break;
    case Family::DateTime:
        type = QStringLiteral("TEXT");
        break;
    case Family::Real:
        type = QStringLiteral("REAL");
        break;
    }
    QString out = name + ' ' + type;
    if (!rest.isEmpty()) out += ' ' + rest;
    if (!check.isEmpty()) out += ' ' + check;
    return out;
}

TranslatedStatement translateJet(const QString& sql) {
    TranslatedStatement out;
    static const QRegularExpression createRe(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\[[^\]]+\]|"[^"]+"|[^\s(]+)\s*\((.*)\)\s*;?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression alterRe(QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\[[^\]]+\]|"[^"]+"|\S+)\s+ADD\s+(COLUMN\s+)?(.*?)\s*;?\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression constraintRe(QStringLiteral(R"(^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);

    if (auto m = createRe.match(sql); m.hasMatch()) {
        QString table = m.captured(1);
        QStringList defs;
        for (const QString& item : splitTopLevel(m.captured(2))) {
            // Table constraints have no type to map and go through unchanged. The word must stand
            // unquoted at the start, so [Check] or CheckedBy is still read as a column.
            if (constraintRe.match(item).hasMatch()) {
                defs << item;
                continue;
            }
            IdentityColumn id;
            defs << translateColumnDefinition(item, &id, unquoteIdentifier(table));
            // id is new for each item and its column stays empty unless the definition was a
            // counter.
            if (!id.column.isEmpty()) out.identities.push_back(id);
        }
        if (out.identities.size() > 1) throw dialectError(sql);
        out.statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", ")));
        return out;
    }
    if (auto m = alterRe.match(sql); m.hasMatch()) {
        QString table = m.captured(1);
        for (QString item : splitTopLevel(m.captured(3))) {
            static const QRegularExpression columnWord(QStringLiteral(R"(^COLUMN\s+)"),
                                                       QRegularExpression::CaseInsensitiveOption);
            item.remove(columnWord);
            if (constraintRe.match(item).hasMatch()) throw dialectError(sql);
            // SQLite adds one column per ALTER TABLE, so "ADD A INT, B BIT" yields two statements,
            // to be run in order.
            out.statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, translateColumnDefinition(item));
        }
        return out;
    }
    out.statements << sql;
    return out;
}

// Fields run from year to second with leading zeros, so comparing the texts also compares the
// times. Fractions of a second and the time zone are not written.
QString formatDbDateTime(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A bare date such as "2024-03-05" becomes midnight of that day; text in neither form gives an
// invalid QDateTime, which the caller has to test for.
QDateTime parseDbDateTime(const QString& text) {
    QDateTime t = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) {
        QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) t = QDateTime(d, QTime(0, 0));
    }
    return t;
}

} // namespace zq::db
