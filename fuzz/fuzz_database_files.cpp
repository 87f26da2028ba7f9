// Hostile database files opened as code files (read, and written by an export) and as backups (checked, and
// prepared as a restored project). The files are unkeyed: this build's connection runs without a password
// when given an empty one, so mutated bytes reach SQLite's pages and the schema instead of failing the key.
#include "CodeFile.h"
#include "PrepareDatabase.h"
#include "Settings.h"
#include "admin/frmSysFiles.h"
#include "os/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zq;

namespace {

void require(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// Set in LLVMFuzzerInitialize before the first input; in() dereferences it without a check.
QTemporaryDir* scratch = nullptr;
QString in(const QString& name) { return QDir(scratch->path()).filePath(name); }

// Side files of the previous input go first, because SQLite could apply a leftover journal or log
// to the new bytes. A short write counts as failure.
bool write(const QString& path, const QByteArray& bytes) {
    for (const char* side : {"-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(side));
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Walks makers, their devices of both types, the functions of each device and then each function
// alone, so that every reading query meets the damaged data. DbError is the expected outcome for a
// broken file; another exception would escape and stop the fuzzer.
void readAsCodeFile(const QString& path) {
    db::Connection cn;
    try {
        codefile::openCodeFileForReading(cn, path, QString());
        for (const codefile::Maker& m : codefile::readMakers(cn))
            for (int type : {codefile::DeviceTypeIr, codefile::DeviceTypeRs})
                for (const codefile::Device& d : codefile::readDevices(cn, m.MakerID, type))
                    for (const codefile::DeviceFunction& f : codefile::readFunctions(cn, d.DeviceID))
                        codefile::readFunction(cn, d.DeviceID, f.FunctionID);
        codefile::readMakersWithDevices(cn, codefile::DeviceTypeRs);
    } catch (const db::DbError&) {
    }
}

// Writes one maker, device and function into a file of any content. Each insert returns the id
// that the next step needs, so the order is fixed, and the password column is ensured before the
// transaction begins.
void exportInto(const QString& path) {
    db::Connection cn;
    try {
        codefile::openCodeFile(cn, path, QString());
        codefile::ensureCodePasswordColumn(cn);
        cn.BeginTrans();
        codefile::Device d;
        d.MakerID = codefile::insertMaker(cn, QStringLiteral("厂商"));
        d.DeviceName = QStringLiteral("设备");
        const int id = codefile::insertDevice(cn, d);
        codefile::replaceFunctions(cn, id, {{id, 1, QStringLiteral("开"), QByteArray("\x01\x02", 2)}});
        cn.CommitTrans();
        codefile::readFunctions(cn, id);
    } catch (const db::DbError&) {
        // The error may come from opening the file or adding the column, when there is no
        // transaction to roll back yet.
        if (cn.isOpen() && cn.inTransaction()) cn.RollbackTrans();
    }
}

void checkAsBackup(const QString& path) {
    db::Connection cn;
    try {
        maintenance::openBackupFile(cn, path, QString());
        ReadSysSetting(cn, setting::LastBackupTime);
        ReadSysSetting(cn, setting::LastBackupMaker);
    } catch (const db::DbError&) {
    }
}

// As a restore leaves it: the backup is the project, and its first-run preparation writes its pictures.
void prepareAsProject(const QByteArray& bytes) {
    const QString source = in(QStringLiteral("source"));
    // Starts from an empty folder, so that the walk below finds only what this input produced.
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    const QString project = QDir(source).filePath(QStringLiteral("Corvane.cfg"));
    if (!write(project, bytes)) return;
    db::Connection cn;
    try {
        cn.open(project, QString());
        PrepareDatabase(cn, source, nullptr, 2);
    } catch (const db::DbError&) {
    }
    // Also reached after an error. SQLite normally removes its -wal and -shm files when the last
    // connection closes, and the walk below would report them as strays.
    cn.close();
    // Nothing is written outside the template folder but a fallback picture and the database itself.
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(source).relativeFilePath(it.next());
        // The slash in "Template/" matters: without it a sibling folder such as "Template2" would
        // pass as well.
        require(rel == QLatin1String("Corvane.cfg") || rel.startsWith(QLatin1String("Template/")) ||
                    rel.startsWith(QLatin1String("images/LostImage")),
                "a restored picture lands only in the template folder");
    }
}

} // namespace

// Runs once before the inputs. The application object is static because it must outlive this call,
// and a configuration that doesn't load aborts here instead of spoiling each run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    scratch = new QTemporaryDir;
    QDir().mkpath(in(QStringLiteral("config")));
    // Set before the installation is loaded, so that configuration looked up through this variable
    // stays in the scratch folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(in(QStringLiteral("config"))));
    os::Installation inst;
    if (!inst.load(QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"))) std::abort();
    os::Installation::setCurrent(inst);
    return 0;
}

// The two reading passes share in.db and come first; the writing passes work on copies of their
// own. This order lets the byte comparison show that reading alone changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = in(QStringLiteral("in.db"));
    if (!write(file, input)) return 0;

    readAsCodeFile(file);
    checkAsBackup(file);
    require(bytesOf(file) == input, "a file only read keeps its bytes");
    for (const char* side : {"-journal", "-wal", "-shm"})
        require(!QFileInfo::exists(file + QLatin1String(side)), "nothing is made beside a file only read");

    const QString target = in(QStringLiteral("out.db"));
    if (write(target, input)) exportInto(target);
    prepareAsProject(input);
    return 0;
}
