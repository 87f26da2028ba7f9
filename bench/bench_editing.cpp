// Times storing one button drag on a template of 500 buttons: from the release to the row stored.
#include "CanvasEditing.h"
#include "Schema.h"
#include "os/Installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void buildTemplate(zq::db::Connection& cn, int buttons) {
    cn.BeginTrans();
    cn.execute("INSERT INTO Template (TemplateID, Template) VALUES (1, 'bench')");
    cn.execute("INSERT INTO Panels (TemplateID, PanelID, PanelLeft, PanelTop, PanelWidth, PanelHeight) "
               "VALUES (1, 0, 0, 0, 12000, 9000), (1, 1, 0, 3000, 12000, 6000)");
    for (int b = 1; b <= buttons; ++b) {
        cn.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                   "ButtonHeight, Caption) VALUES (1, 1, ?, ?, ?, 600, 300, ?)",
                   {b, (b % 20) * 600, (b / 20) * 300, QStringLiteral("b%1").arg(b)});
        for (int a = 0; a < 4; ++a)
            cn.execute("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID) "
                       "VALUES (1, 1, ?, ?, ?, 5)",
                       {b, a % 2, a});
    }
    cn.CommitTrans();
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s min %7.3f ms  median %7.3f ms  max %7.3f ms  (%zu drags, goal <= 10 ms)\n", what, ms.front(),
                ms[ms.size() / 2], ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zq::os::Installation inst;
    if (!inst.load(QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"))) return 1;
    QTemporaryDir dir;
    const QString path = dir.filePath("Corvane.cfg");
    zq::createStartingDatabase(path, inst.databasePassword());
    zq::db::Connection cn;
    cn.open(path, inst.databasePassword());
    buildTemplate(cn, 500);

    constexpr int kDrags = 200;
    std::vector<double> rowMs;
    for (int i = 0; i < kDrags; ++i) {
        const int id = 1 + (i * 37) % 500;
        QElapsedTimer t;
        t.start();
        if (!zq::designer::storeButtonPlace(cn, 1, 1, id, {(i * 15) % 9000, (i * 30) % 5000, 600, 300})) return 1;
        rowMs.push_back(t.nsecsElapsed() / 1e6);
    }
    report("drop stored (row update, 500 buttons)", rowMs);
    return 0;
}
