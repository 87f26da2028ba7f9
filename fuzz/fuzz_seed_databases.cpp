// Writes unkeyed seed files for fuzz_database_files: a code file with a device and its codes, and a backup of
// a project with a stored picture that a button names.
//   fuzz_seed_databases <folder>
#include "CodeFile.h"
#include "PrepareDatabase.h"
#include "Schema.h"
#include "Settings.h"
#include "os/Installation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

using namespace zq;

// Each failing step has its own exit code: 2 for a missing folder argument, 3 for the
// configuration, 4 for the code file and 5 for the backup's preparation. Both databases are opened
// with an empty password, as the fuzzer opens them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QDir().mkpath(out.filePath(QStringLiteral("config")));
    // Must precede loading the installation, so that configuration looked up through it lands in
    // the output folder, where the last step removes it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(out.filePath(QStringLiteral("config"))));
    os::Installation inst;
    if (!inst.load(QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"))) return 3;
    os::Installation::setCurrent(inst);

    const QString code = out.filePath(QStringLiteral("code.irc"));
    // Files of an earlier run are removed, so that each seed is built from nothing.
    QFile::remove(code);
    if (!codefile::CreateCodeFile(code, QString())) return 4;
    {
        db::Connection cn;
        cn.open(code, QString());
        codefile::Device d;
        d.MakerID = codefile::insertMaker(cn, QStringLiteral("厂商"));
        d.DeviceName = QStringLiteral("投影机");
        d.DeviceType = codefile::DeviceTypeRs;
        d.Baud = 0;
        const int id = codefile::insertDevice(cn, d);
        // The second function has no code bytes on purpose of coverage: mutated inputs then start
        // from a filled and an empty code alike.
        codefile::replaceFunctions(cn, id, {{id, 1, QStringLiteral("开机"), QByteArray("\x51\xAE\x0D", 3)},
                                            {id, 2, QStringLiteral("关机"), QByteArray()}});
    }

    const QString backup = out.filePath(QStringLiteral("backup.bak"));
    QFile::remove(backup);
    createStartingDatabase(backup, QString());
    db::Connection cn;
    cn.open(backup, QString());
    // Runs before the rows are inserted, and anything but Ready ends the program, so the inserts
    // meet a prepared schema.
    if (PrepareDatabase(cn, out.path(), nullptr, 2).status != PrepareStatus::Ready) return 5;
    QImage img(QSize(4, 4), QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    const QString path = QStringLiteral("C:\\old\\Template\\Default\\btn.bmp");
    cn.execute(QStringLiteral("INSERT INTO Template (TemplateID, Template) VALUES (1, 'seed')"));
    cn.execute(QStringLiteral("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Picture) VALUES (1, 0, 1, ?)"), {path});
    // The picture is stored under the upper-case path while the button keeps the mixed-case one,
    // so the two match only when case is ignored.
    cn.execute(QStringLiteral("INSERT INTO SysPicture (FileName, Picture) VALUES (?, ?)"), {path.toUpper(), picture});
    SaveSysSetting(cn, setting::IsFirstRun, QStringLiteral("0"));
    SaveSysSetting(cn, setting::SourcePath, QStringLiteral("C:\\old"));
    SaveSysSetting(cn, setting::LastBackupTime, QStringLiteral("2024年01月02日 03:04:05"));
    SaveSysSetting(cn, setting::LastBackupMaker, QStringLiteral("seed"));
    // Rebuilds the file without free pages, which keeps the seed small. SQLite refuses VACUUM
    // inside a transaction.
    cn.execute(QStringLiteral("VACUUM"));
    cn.close();
    QDir(out.filePath(QStringLiteral("config"))).removeRecursively();
    return 0;
}
