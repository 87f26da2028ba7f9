// The checked-in Jet fixtures are what the generator writes, and mdbtools' own programs read them back.
#include "JetTestSupport.h"

#include <QProcess>
#include <QSet>

namespace {

// Runs one of mdbtools' programs; its standard output as UTF-8.
QString runMdb(const QString& program, const QStringList& args) {
    // The checks are EXPECT because gtest's ASSERT returns without a value and cannot stand in a
    // function that returns a QString. After a failure the caller still gets whatever text was
    // printed.
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted(60000)) << program.toStdString() << " did not start (package mdbtools)";
    // The wait has to come before the exit status, the exit code and the output are read. QProcess
    // buffers the output meanwhile, so reading it afterwards gets all of it.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How mdb-export prints a value: text and yes/no unquoted, binary in upper-case hex, an empty text like
// a null one (libmdb does not tell them apart), numbers as numbers.
QString exportedForm(const QVariant& v) {
    // Nulls are caught before the switch: an invalid variant matches none of its cases and would
    // leave the default branch as "0".
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        // Six significant digits, so 1234567.0 becomes "1.23457e+06".
        return QString::number(v.toDouble(), 'g', 6);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    case QMetaType::QString:
        return v.toString().isEmpty() ? QStringLiteral("NULL") : v.toString();
    default:
        return QString::number(v.toLongLong());
    }
}

// True for a table without rows as well, since all_of holds for an empty range; such a table is
// then expected to export nothing.
bool plainTable(const jetgen::Table& t) {
    return std::all_of(t.rows.begin(), t.rows.end(),
                       [](const jetgen::Row& r) { return r.state == jetgen::RowState::Live; });
}

} // namespace

TEST(JetFixtures, TheCheckedInFilesAreWhatTheGeneratorWrites) {
    for (const jetgen::Fixture& f : jetgen::fixtures()) {
        const QByteArray stored = zqtest::readBytes(zqtest::jetFixturePath(f.fileName));
        ASSERT_FALSE(stored.isEmpty()) << f.fileName.toStdString();
        // Compared inside EXPECT_TRUE, so a mismatch prints the file name and not two whole files
        // of bytes.
        EXPECT_TRUE(stored == jetgen::fixtureBytes(f))
            << f.fileName.toStdString() << " differs from the generator's output: run build/tests/jetgen";
    }
}

TEST(JetFixtures, MdbtoolsListsEveryTableWithItsColumnsKeysAndCounters) {
    for (const jetgen::Fixture& f : jetgen::fixtures()) {
        if (f.damage) continue;
        const QString file = zqtest::jetFixturePath(f.fileName);
        QStringList tables = runMdb(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file})
                                 .split('\n', Qt::SkipEmptyParts);
        // The lists are compared in order: mdb-tables has to name the tables in the order the
        // database holds them.
        QStringList written;
        for (const jetgen::Table& t : f.database.tables)
            written << t.name;
        EXPECT_EQ(tables, written) << f.fileName.toStdString();

        const QString schema = runMdb(QStringLiteral("mdb-schema"), {file, QStringLiteral("postgres")});
        for (const jetgen::Table& t : f.database.tables) {
            for (const jetgen::Column& c : t.columns) {
                // A counter column named ID must give "id", three tabs and SERIAL. For other
                // columns the second argument is empty, so the name and the tabs are checked but
                // not the type.
                const QString line =
                    QStringLiteral("\"%1\"\t\t\t%2")
                        .arg(c.name.toLower(), c.counter ? QStringLiteral("SERIAL") : QString());
                EXPECT_TRUE(schema.contains(line))
                    << f.fileName.toStdString() << ' ' << t.name.toStdString() << '.' << c.name.toStdString();
            }
            if (t.primaryKey.isEmpty()) continue;
            QStringList key;
            for (const QString& k : t.primaryKey)
                key << QLatin1Char('"') + k.toLower() + QLatin1Char('"');
            // For a table Orders with the key columns A and B this ends in ADD CONSTRAINT
            // "orders_pkey" PRIMARY KEY ("a", "b"). Both values go into one arg() call, so a
            // percent sign in a name is not taken for a place marker.
            const QString constraint =
                QStringLiteral("ALTER TABLE \"%1\" ADD CONSTRAINT \"%1_pkey\" PRIMARY KEY (%2);")
                    .arg(t.name.toLower(), key.join(QStringLiteral(", ")));
            EXPECT_TRUE(schema.contains(constraint)) << constraint.toStdString();
        }
    }
}

// mdbtools 1.0 returns deleted rows and skips moved ones, so only tables without either are compared.
TEST(JetFixtures, MdbtoolsExportsTheRowsTheGeneratorWrote) {
    // Counts the tables really compared, so that the test cannot pass by skipping them all.
    int compared = 0;
    for (const jetgen::Fixture& f : jetgen::fixtures()) {
        if (f.damage) continue;
        for (const jetgen::Table& t : f.database.tables) {
            if (!plainTable(t)) continue;
            // The control characters 0x1f between values and 0x1e between rows let text hold
            // commas, quotes and line breaks unquoted. The null text, the hex form and the date
            // format are those of exportedForm(), and a change there has to be made here too.
            const QString out = runMdb(
                QStringLiteral("mdb-export"),
                {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("\x1f"),
                 QStringLiteral("-R"), QStringLiteral("\x1e"), QStringLiteral("-0"), QStringLiteral("NULL"),
                 QStringLiteral("-b"), QStringLiteral("hex"), QStringLiteral("-T"),
                 QStringLiteral("%Y-%m-%d %H:%M:%S"), zqtest::jetFixturePath(f.fileName), t.name});
            QStringList exported = out.split(QChar(0x1e), Qt::SkipEmptyParts);
            QStringList expected;
            for (const jetgen::Row& r : t.rows) {
                QStringList values;
                for (std::size_t c = 0; c < t.columns.size(); ++c) {
                    QString v = exportedForm(jetgen::storedValue(t, r, c));
                    values << v;
                }
                expected << values.join(QChar(0x1f));
            }
            // Numbers come back in libmdb's own notation: read them again through the same format.
            for (QString& line : exported) {
                QStringList values = line.split(QChar(0x1f));
                // The second bound keeps a line with too few values from being read past its end;
                // the comparison below then reports it.
                for (std::size_t c = 0; c < t.columns.size() && c < static_cast<std::size_t>(values.size());
                     ++c) {
                    const jetgen::Type type = t.columns[c].type;
                    if ((type == jetgen::Type::Single || type == jetgen::Type::Double) &&
                        values[static_cast<int>(c)] != QLatin1String("NULL"))
                        values[static_cast<int>(c)] =
                            QString::number(values[static_cast<int>(c)].toDouble(), 'g', 6);
                }
                line = values.join(QChar(0x1f));
            }
            EXPECT_EQ(exported, expected) << f.fileName.toStdString() << ' ' << t.name.toStdString();
            ++compared;
        }
    }
    EXPECT_GE(compared, 30);
}
