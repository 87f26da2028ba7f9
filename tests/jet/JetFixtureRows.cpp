// Fixture paths, byte files and row rendering for the tests that read the Windows files.
#include "JetFixtureRows.h"

#include "db/JetDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zqtest {
namespace {

// The result points into `schema`, so it is valid only as long as that schema lives. Letter case
// is ignored, and null means the conversion leaves the table out.
const zq::db::JetImportTable* takenTable(const zq::db::JetImportSchema& schema, const QString& name) {
    for (const auto& t : schema)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Positions of the fixture's columns that the schema takes.
std::vector<std::size_t> takenColumns(const jetgen::Table& table, const zq::db::JetImportTable& taken) {
    // The positions follow the fixture's column order, not the schema's. Expected and converted
    // rows both use this list, so their values line up.
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (taken.columns.contains(table.columns[i].name, Qt::CaseInsensitive)) out.push_back(i);
    return out;
}

} // namespace

QString jetFixturePath(const QString& fileName) {
    return QStringLiteral(ZQ_SOURCE_DIR "/tests/fixtures/jet/") + fileName;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString renderValue(const QVariant& v) {
    // Tested before the type, because a null variant can still carry one and would otherwise come
    // out as 0 or an empty text.
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits hide differences in the last bits: 0.30000000000000004 and 0.3 both give
        // 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + zq::db::formatDbDateTime(v.toDateTime()) + QLatin1Char('\'');
    case QMetaType::QByteArray:
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(v.toByteArray().toHex()));
    case QMetaType::QString:
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    default:
        // Integers end here, so a yes/no value stored as the integer 1 gives the same text as a
        // true Bool.
        return QString::number(v.toLongLong());
    }
}

QStringList expectedRows(const jetgen::Table& table, const zq::db::JetImportSchema& schema) {
    const auto* taken = takenTable(schema, table.name);
    if (!taken) return {};
    const auto columns = takenColumns(table, *taken);
    QStringList out;
    for (const jetgen::Row& r : jetgen::liveRows(table)) {
        QStringList values;
        for (std::size_t c : columns)
            values << renderValue(jetgen::storedValue(table, r, c));
        out << values.join(QStringLiteral(" | "));
    }
    // Neither side promises a row order, so both are sorted. Duplicate rows stay in the list and
    // still count.
    out.sort();
    return out;
}

QStringList convertedRows(zq::db::Connection& cn, const jetgen::Table& table,
                          const zq::db::JetImportSchema& schema) {
    const auto* taken = takenTable(schema, table.name);
    if (!taken) return {};
    QStringList names;
    // Columns are selected by name, so columns that an upgrade added to the table do not disturb
    // the comparison.
    for (std::size_t c : takenColumns(table, *taken))
        names << table.columns[c].name;
    QStringList out;
    for (auto rs =
             cn.query(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), taken->name));
         !rs.isEOF(); rs.MoveNext()) {
        QStringList values;
        for (const QString& n : names)
            values << renderValue(rs.field(n));
        out << values.join(QStringLiteral(" | "));
    }
    out.sort();
    return out;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

bool placeJetFixture(const QString& fileName, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so an earlier file at this path has to go first.
    QFile::remove(path);
    // A copy takes over the rights of its source, which may be read-only; the tests need a file
    // its owner can write.
    return QFile::copy(jetFixturePath(fileName), path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// The old value is saved in the initializers, before the body overwrites it. The variable belongs
// to the whole process, so nested objects must end in reverse order.
TemporaryFolderAt::TemporaryFolderAt(const QString& folder)
    : before_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR")) {
    QDir().mkpath(folder);
    qputenv("TMPDIR", QFile::encodeName(folder));
}

TemporaryFolderAt::~TemporaryFolderAt() {
    // qgetenv gives an empty result for both an unset and an empty variable; had_ tells them apart
    // so that each is restored as it was.
    if (had_)
        qputenv("TMPDIR", before_);
    else
        qunsetenv("TMPDIR");
}

} // namespace zqtest
