// Times PrepareDatabase on a version-0 database with 100,000 actions and 2,000 buttons, then once current.
#include "PrepareDatabase.h"
#include "Schema.h"
#include "Settings.h"
#include "os/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

void fill(const QString& path, const QString& password, const QString& folder) {
    zq::db::Connection cn;
    cn.open(path, password);
    cn.BeginTrans();
    for (int t = 1; t <= 20; ++t) {
        cn.execute("INSERT INTO Template (TemplateID, Template) VALUES (?, ?)",
                   {t, QStringLiteral("模板%1").arg(t)});
        for (int p = 0; p < 10; ++p)
            cn.execute("INSERT INTO Panels (TemplateID, PanelID, Picture) VALUES (?, ?, ?)",
                       {t, p, folder + QStringLiteral("\\Template\\Default\\panel%1.bmp").arg(p)});
    }
    for (int i = 0; i < 2000; ++i)
        cn.execute(
            "INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Caption, Picture, OverPicture, DownPicture) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {i / 100 + 1, (i / 10) % 10, i % 10, QStringLiteral("按钮%1").arg(i),
             folder + QStringLiteral("\\Template\\Default\\b%1.bmp").arg(i),
             folder + QStringLiteral("\\Template\\Default\\o%1.bmp").arg(i), QVariant()});
    for (int i = 0; i < 100000; ++i)
        cn.execute(
            "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
            "Para2, Para3, Para4) VALUES (?,?,?,?,?,?,?,?,?,?)",
            {(i / 5000) + 1, (i / 500) % 10, (i / 50) % 10, i % 2, i % 50, 5, 1, 2, 3, 0});
    cn.CommitTrans();
}

double prepareMs(const QString& path, const QString& password, const QString& folder) {
    zq::db::Connection cn;
    cn.open(path, password);
    QElapsedTimer t;
    t.start();
    zq::PrepareResult r = zq::PrepareDatabase(cn, folder, nullptr, 2);
    double ms = t.nsecsElapsed() / 1e6;
    if (r.status != zq::PrepareStatus::Ready) {
        std::fprintf(stderr, "PrepareDatabase failed: %s\n", r.error.toLocal8Bit().constData());
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    QCoreApplication app(argc, argv);
    zq::os::Installation inst;
    if (!inst.load(QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"))) return 1;
    zq::os::Installation::setCurrent(inst);
    const QString password = inst.databasePassword();
    const QString folder = dir.filePath("project");
    QDir().mkpath(folder);
    const QString seed = dir.filePath("seed.cfg");
    zq::createStartingDatabase(seed, password);
    fill(seed, password, folder);

    constexpr int kRuns = 3;
    const QString path = QDir(folder).filePath("Corvane.cfg");
    double firstUpgrade = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        QFile::remove(path);
        QFile::copy(seed, path);
        firstUpgrade = std::min(firstUpgrade, prepareMs(path, password, folder));
    }
    double current = 1e9;
    for (int i = 0; i < 5; ++i)
        current = std::min(current, prepareMs(path, password, folder));

    // A restored backup from another folder: every picture path of the rows is rewritten.
    double rewrite = 1e9;
    const QString elsewhere = QStringLiteral("D:\\ZQ");
    for (int i = 0; i < kRuns; ++i) {
        // The rows point into `from`; the preparation moves them to `to`, the next run back again.
        const QString from = i % 2 ? elsewhere : folder;
        const QString to = i % 2 ? folder : elsewhere;
        {
            zq::db::Connection cn;
            cn.open(path, password);
            zq::SaveSysSetting(cn, zq::setting::IsFirstRun, "0");
            zq::SaveSysSetting(cn, zq::setting::SourcePath, from);
        }
        rewrite = std::min(rewrite, prepareMs(path, password, to));
    }

    std::printf("PrepareDatabase, version 0 (100,000 MouseAction, 2,000 Buttons), best of %d: %8.2f ms\n",
                kRuns, firstUpgrade);
    std::printf("PrepareDatabase, already current, best of 5:                         %8.2f ms\n", current);
    std::printf("PrepareDatabase, first run rewriting 2,200 picture rows, best of %d:  %8.2f ms\n", kRuns,
                rewrite);
    return 0;
}
