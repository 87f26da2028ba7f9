// Times opening a project database, 10,000 GetSysSetting calls and 100,000 MouseAction inserts.
#include "Schema.h"
#include "Settings.h"
#include "os/Installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zq::os::Installation inst;
    if (!inst.load(QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"))) return 1;
    QTemporaryDir dir;
    QString path = dir.filePath("Corvane.cfg");
    zq::createStartingDatabase(path, inst.databasePassword());

    constexpr int kRuns = 5;
    // Starts far above a real time, so the first run replaces it. The minimum is kept because
    // other load on the machine can only make a run slower.
    double bestOpen = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        zq::db::Connection cn;
        cn.open(path, inst.databasePassword());
        // Read before the connection leaves its scope, so closing is not counted.
        bestOpen = std::min(bestOpen, t.nsecsElapsed() / 1e6);
    }

    zq::db::Connection cn;
    cn.open(path, inst.databasePassword());
    // Stored first, so that the odd-numbered reads below find a value.
    zq::SaveSysSetting(cn, "DefaultTemplate", "1");
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10000; ++i) zq::GetSysSetting(cn, i % 2 ? "DefaultTemplate" : "Is First Run");
    double settingsMs = t.nsecsElapsed() / 1e6;

    t.restart();
    cn.BeginTrans();
    // Spreads the rows over panels 0 to 12 and buttons 0 to 49: i = 54321 gives panel 54 % 13 = 2,
    // button 2716 % 50 = 16 and type 1.
    for (int i = 0; i < 100000; ++i)
        cn.execute("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
                   "Para2, Para3, Para4) VALUES (?,?,?,?,?,?,?,?,?,?)",
                   {1, (i / 1000) % 13, (i / 20) % 50, i % 2, i, 5, 1, 2, 3, 0});
    cn.CommitTrans();
    // Taken after the commit, so its cost is part of the figure.
    double insertMs = t.nsecsElapsed() / 1e6;

    std::printf("open project database (best of %d): %8.2f ms\n", kRuns, bestOpen);
    // Milliseconds times 1000 over 10,000 calls is a factor of 0.1: 50 ms means 5 us each.
    std::printf("10,000 GetSysSetting calls:        %8.2f ms (%.2f us each)\n", settingsMs, settingsMs * 0.1);
    std::printf("100,000 MouseAction inserts (1 tx): %8.2f ms (%.2f us each)\n", insertMs, insertMs * 0.01);
    return 0;
}
