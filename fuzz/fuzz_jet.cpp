// Windows (Jet) database files from outside: the reader and the conversion of a project, a backup and a
// code file. Whatever the bytes, the conversion either writes a whole new file or throws, the Jet file keeps
// its bytes and nothing is left at the target.
#include "ImportSchemas.h"
#include "db/DbError.h"
#include "db/JetImport.h"
#include "os/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QTemporaryDir* scratch = nullptr;
QString installationPassword;
QString in(const QString& name) { return QDir(scratch->path()).filePath(name); }

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Unkeyed in this build when the Jet file holds no password: a new file then costs no key derivation.
void convert(const QString& jet, const QByteArray& input, const QString& password,
             const db::JetImportSchema& schema) {
    const QString target = in(QStringLiteral("out.cfg"));
    QFile::remove(target);
    try {
        db::convertJetFile(jet, target, password, schema);
        require(QFileInfo(target).size() > 0, "a conversion that returns has written its file");
    } catch (const db::DbError&) {
        require(!QFileInfo::exists(target), "a refused conversion leaves nothing at its target");
    }
    require(bytesOf(jet) == input, "the Jet file keeps its bytes");
    QFile::remove(target);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    scratch = new QTemporaryDir;
    os::Installation inst;
    if (!inst.load(QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"))) std::abort();
    installationPassword = inst.databasePassword();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString jet = in(QStringLiteral("in.mdb"));
    {
        QFile f(jet);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(input) != input.size()) std::abort();
    }
    const db::JetVersion version = db::jetVersionOf(input);
    const bool keyed = version != db::JetVersion::None && !db::jetHeaderPassword(input.left(4096), version).isEmpty();
    const QString password = keyed ? installationPassword : QString();
    convert(jet, input, password, projectImportSchema());
    convert(jet, input, password, codeFileImportSchema());
    return 0;
}
