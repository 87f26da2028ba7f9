// Jet to SQLCipher: tables made from the Jet column types in our dialect, rows copied as bound values,
// the new file renamed into place only once it is complete.
#include "JetImport.h"

#include "Connection.h"
#include "JetReader.h"
#include "os/FileSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq::db {
namespace {

using os::syncFolderOf;
using os::syncPath;

const JetImportTable* knownTable(const JetImportSchema& schema, const QString& name) {
    for (const JetImportTable& t : schema)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString knownColumn(const JetImportTable& table, const QString& name) {
    for (const QString& c : table.columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0) return c;
    return {};
}

// The Jet type as a type name of our dialect.
QString declaredType(const JetColumn& c, JetVersion version) {
    switch (c.type) {
    case JetType::Bool:
        return QStringLiteral("bit");
    case JetType::Byte:
        return QStringLiteral("tinyint");
    case JetType::Int16:
        return QStringLiteral("smallint");
    case JetType::Int32:
        return QStringLiteral("int");
    case JetType::Money:
        return QStringLiteral("money");
    case JetType::Single:
        return QStringLiteral("real");
    case JetType::Double:
        return QStringLiteral("float");
    case JetType::DateTime:
        return QStringLiteral("datetime");
    case JetType::Binary:
        return QStringLiteral("binary");
    case JetType::Text: {
        // Jet 4 counts the size of a text column in bytes of UCS-2.
        const int chars = version == JetVersion::Jet4 ? c.size / 2 : c.size;
        return QStringLiteral("varchar(%1)").arg(chars > 0 ? chars : 255);
    }
    case JetType::LongBinary:
        return QStringLiteral("image");
    case JetType::Memo:
        return QStringLiteral("text");
    case JetType::Guid:
        return QStringLiteral("varchar(38)");
    case JetType::Numeric:
        return QStringLiteral("numeric");
    }
    return QStringLiteral("text");
}

QString temporaryPrefix(const QString& target) {
    return QStringLiteral(".%1.converting-").arg(QFileInfo(target).fileName());
}

QString temporaryNameBeside(const QString& target) {
    const QFileInfo info(target);
    for (;;) {
        const QString name = info.absoluteDir().filePath(
            temporaryPrefix(target) +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (!QFileInfo::exists(name) && !QFileInfo::exists(name + QStringLiteral("-journal"))) return name;
    }
}

void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// rename() that never replaces a file that appeared at `to` in the meantime; false with errno set.
bool renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag (some network shares): check, then rename.
    if (QFileInfo::exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(src.constData(), dst.constData()) == 0;
}

[[noreturn]] void cannotPlace(const QString& path) {
    if (errno == EEXIST)
        throw JetError(JetFailure::TargetExists, QStringLiteral("文件已经存在: %1").arg(path));
    throw DbError(DbErrorKind::Other, 0, QStringLiteral("不能写入文件: %1").arg(path));
}

struct Plan {
    QString table; // as the schema spells it
    QString source;
    std::vector<int> columns; // positions in the Jet table
    QStringList names;        // as the schema spells them
    QString create;
    QString insert;
};

Plan planTable(const JetTable& jet, const JetImportTable& known, JetVersion version, QStringList* skipped) {
    Plan plan;
    plan.table = known.name;
    plan.source = jet.name;
    QStringList definitions;
    for (int i = 0; i < static_cast<int>(jet.columns.size()); ++i) {
        const JetColumn& c = jet.columns[static_cast<std::size_t>(i)];
        const QString name = knownColumn(known, c.name);
        if (name.isEmpty()) {
            *skipped << jet.name + QLatin1Char('.') + c.name;
            continue;
        }
        QString definition = name + QLatin1Char(' ') + declaredType(c, version);
        if (c.autoNumber && c.type == JetType::Int32) {
            qint64 first = known.firstCounterValue;
            if (jet.lastAutoNumber > 0 || jet.rowCount > 0) first = std::max(first, jet.lastAutoNumber + 1);
            definition += QStringLiteral(" IDENTITY(%1,1)").arg(first);
        }
        definitions << definition;
        plan.columns.push_back(i);
        plan.names << name;
    }
    QStringList key;
    for (int position : jet.primaryKey) {
        const auto it = std::find(plan.columns.begin(), plan.columns.end(), position);
        if (it == plan.columns.end()) {
            key.clear();
            break;
        }
        key << plan.names[static_cast<int>(it - plan.columns.begin())];
    }
    if (!key.isEmpty())
        definitions << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)")
                           .arg(known.name, key.join(QStringLiteral(", ")));
    plan.create =
        QStringLiteral("CREATE TABLE %1 (%2)").arg(known.name, definitions.join(QStringLiteral(", ")));
    QStringList marks;
    for (int i = 0; i < plan.names.size(); ++i)
        marks << QStringLiteral("?");
    plan.insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(known.name, plan.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return plan;
}

// Writes the converted database at `temporary` (a fresh name); removes it again on any failure.
JetImportSummary writeConverted(const QString& jetPath, const QString& temporary, const QString& password,
                                const JetImportSchema& schema) {
    JetReader reader(jetPath, password);
    JetImportSummary summary;
    summary.version = reader.version();

    std::vector<Plan> plans;
    for (const QString& name : reader.tableNames()) {
        const JetImportTable* known = knownTable(schema, name);
        if (!known) {
            summary.skippedTables << name;
            continue;
        }
        Plan plan = planTable(reader.table(name), *known, reader.version(), &summary.skippedColumns);
        if (plan.columns.empty()) {
            summary.skippedTables << name;
            continue;
        }
        plans.push_back(std::move(plan));
    }
    if (plans.empty())
        throw JetError(JetFailure::NoKnownTables,
                       QStringLiteral("文件中没有本系统的数据表: %1").arg(jetPath));

    Connection cn;
    try {
        cn.create(temporary, password);
        cn.BeginTrans();
        for (const Plan& plan : plans) {
            cn.execute(plan.create);
            Params values(plan.columns.size());
            try {
                summary.rows += reader.readRows(plan.source, [&](const JetRow& row) {
                    for (std::size_t i = 0; i < plan.columns.size(); ++i)
                        values[i] = row[static_cast<std::size_t>(plan.columns[i])];
                    cn.execute(plan.insert, values);
                });
            } catch (const JetError&) {
                throw;
            } catch (const DbError& e) {
                if (e.kind() != DbErrorKind::Constraint) throw;
                // Rows a sound Jet file cannot hold: twice the same key, a value beyond its column.
                throw JetError(JetFailure::Damaged,
                               QStringLiteral("文件已损坏: %1（数据表 %2 的记录不合规则: %3）")
                                   .arg(jetPath, plan.source, e.text()));
            }
            summary.tables << plan.table;
        }
        cn.CommitTrans();
        // Everything in the one file before it moves.
        cn.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        cn.close();
        if (!syncPath(temporary, O_RDWR))
            throw DbError(DbErrorKind::Other, 0, QStringLiteral("不能写入文件: %1").arg(temporary));
    } catch (...) {
        cn.close();
        removeDatabaseFiles(temporary);
        throw;
    }
    return summary;
}

} // namespace

JetImportSummary convertJetFile(const QString& jetPath, const QString& targetPath, const QString& password,
                                const JetImportSchema& schema) {
    if (QFileInfo::exists(targetPath))
        throw JetError(JetFailure::TargetExists, QStringLiteral("文件已经存在: %1").arg(targetPath));
    const QString temporary = temporaryNameBeside(targetPath);
    JetImportSummary summary = writeConverted(jetPath, temporary, password, schema);
    if (!renameWithoutReplacing(temporary, targetPath)) {
        const int error = errno;
        removeDatabaseFiles(temporary);
        errno = error;
        cannotPlace(targetPath);
    }
    syncFolderOf(targetPath);
    return summary;
}

JetImportSummary convertJetFileInPlace(const QString& jetPath, const QString& keptPath,
                                       const QString& password, const JetImportSchema& schema) {
    if (QFileInfo::exists(keptPath))
        throw JetError(JetFailure::TargetExists, QStringLiteral("文件已经存在: %1").arg(keptPath));
    const QString temporary = temporaryNameBeside(jetPath);
    JetImportSummary summary = writeConverted(jetPath, temporary, password, schema);
    const QByteArray jet = QFile::encodeName(jetPath), kept = QFile::encodeName(keptPath);
    // The new file is used as the old one was: by the same group, read-only where it was.
    struct stat original {};
    if (::stat(jet.constData(), &original) == 0)
        ::chmod(QFile::encodeName(temporary).constData(), original.st_mode & 07777);
    try {
        // A second name for the original first, so that the path never goes missing; the new file then
        // takes the path in one rename. Without hard links (some shares) the original moves aside meanwhile.
        const bool linked = ::link(jet.constData(), kept.constData()) == 0;
        if (!linked && (errno == EEXIST || !renameWithoutReplacing(jetPath, keptPath))) cannotPlace(keptPath);
        if (std::rename(QFile::encodeName(temporary).constData(), jet.constData()) != 0) {
            const int error = errno;
            if (linked)
                ::unlink(kept.constData());
            else
                std::rename(kept.constData(), jet.constData());
            errno = error;
            cannotPlace(jetPath);
        }
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }
    syncFolderOf(jetPath);
    return summary;
}

void removeStoppedConversions(const QString& targetPath) {
    const QFileInfo info(targetPath);
    const QDir folder = info.absoluteDir();
    for (const QString& name :
         folder.entryList({temporaryPrefix(targetPath) + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        if (!name.endsWith(QLatin1String("-journal"))) removeDatabaseFiles(folder.filePath(name));
}

void openJetFileConverted(Connection& cn, const QString& jetPath, const QString& password,
                          const JetImportSchema& schema) {
    cn.close();
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("zq-converted-XXXXXX")));
    if (!folder.isValid())
        throw DbError(DbErrorKind::Other, 0,
                      QStringLiteral("不能在临时文件夹中建立文件夹: %1").arg(QDir::tempPath()));
    const QString copy = folder.filePath(QFileInfo(jetPath).fileName());
    convertJetFile(jetPath, copy, password, schema);
    cn.openReadOnly(copy, password);
    folder.setAutoRemove(false);
    cn.ownConvertedCopy(jetPath, folder.path());
}

} // namespace zq::db
