// Times LoadTemplate for a template with the status page, 11 function panels and 500 panel buttons, and for
// one with 50; also the load with every function panel opened once. Prints the figures and their ratios.
#include "Globals.h"
#include "Schema.h"
#include "canvas/TemplateDefaults.h"
#include "canvas/frmWork.h"
#include "frmMain.h"
#include "mdlMain.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Template `id` with the default content and `buttons` panel buttons spread over panels 1-11.
void makeTemplate(int id, int buttons) {
    // One transaction holds the template row, its default content and the buttons, so the inserts
    // are not committed one by one.
    cnMain.BeginTrans();
    cnMain.execute("INSERT INTO Template (TemplateID, Template, ShowIndicator) VALUES (?, ?, 1)",
                   {id, QStringLiteral("模板 %1").arg(buttons)});
    zq::designer::WriteNewTemplateDefaults(cnMain, id, gSourcePath, 15);
    // Buttons go round the panels in turn: i = 25 gives panel 1 + 3 = 4 and slot 2, stored as
    // ButtonID 3. With 500 buttons, panels 1 to 5 get 46 and the others 45.
    for (int i = 0; i < buttons; ++i) {
        const int panel = 1 + i % 11;
        const int slot = i / 11;
        // The pictures are copied from button 0 of panel 0 of the same template, so
        // WriteNewTemplateDefaults has to come first: without that source row the SELECT yields
        // nothing and no button is inserted, with no error. Six slots make a row, so slot 7 lands
        // at left 1300, top 550.
        cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                       "ButtonHeight, Caption, Font, FontSize, ForeColor, Picture, DownPicture) "
                       "SELECT ?, ?, ?, ?, ?, 1000, 400, ?, '宋体', 9, 65280, Picture, DownPicture FROM Buttons "
                       "WHERE TemplateID=? AND PanelID=0 AND ButtonID=0",
                       {id, panel, slot + 1, 100 + (slot % 6) * 1200, 100 + (slot / 6) * 450,
                        QStringLiteral("按钮%1").arg(i), id});
    }
    cnMain.CommitTrans();
}

struct Figures {
    double loadMs;     // LoadTemplate alone
    double withPanels; // LoadTemplate and each function panel opened once
};

// Takes a copy because it sorts. The list must not be empty; nine values give index 4, the true
// middle.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each round loads the template twice, once timed alone and once together with the panels, so the
// second figure contains a whole load of its own.
Figures measure(frmWork* work, int id) {
    std::vector<double> loads, full;
    QElapsedTimer t;
    for (int round = 0; round < 9; ++round) {
        t.start();
        work->LoadTemplate(id);
        loads.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        work->LoadTemplate(id);
        for (int panel = 1; panel <= 11; ++panel) work->showFunctionPanel(panel);
        work->showFunctionPanel(0);
        full.push_back(t.nsecsElapsed() / 1e6);
    }
    return {median(loads), median(full)};
}

} // namespace

int main(int argc, char** argv) {
    // The platform and the config folder must be set before QApplication exists, since it picks
    // its platform plugin when constructed. A platform given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QApplication app(argc, argv);
    // Answers OK in place of the user and writes the text to stderr, so stdout carries just the
    // figures.
    zq::ui::setMsgBoxHandler([](const zq::ui::MsgBoxCall& call) {
        std::fprintf(stderr, "message: %s\n", call.prompt.toLocal8Bit().constData());
        return int(zq::ui::vbOK);
    });
    const QString db = dir.filePath("Corvane.cfg");
    zq::createStartingDatabase(db, "bench");
    cnMain.open(db, "bench");
    // makeTemplate names ShowIndicator in its insert, so the column has to be there before the
    // first template is made.
    cnMain.execute("ALTER TABLE Template ADD COLUMN ShowIndicator int NULL");
    cnMain.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
    gSourcePath = dir.path();
    makeTemplate(1, 500);
    makeTemplate(2, 50);

    auto* main = new frmMain();
    main->resize(1400, 900);
    zq::designer::setMainWindow(main);
    zq::designer::createDesignWindows(main);
    main->show();
    auto* work = static_cast<frmWork*>(main->designWindows().work);
    work->LoadTemplate(1); // warm-up: pictures decoded once per session
    const Figures large = measure(work, 1);
    const Figures small = measure(work, 2);
    std::printf("LoadTemplate, 11 function panels, 500 buttons: %.2f ms (goal <= 200 ms)\n", large.loadMs);
    std::printf("LoadTemplate, 11 function panels,  50 buttons: %.2f ms\n", small.loadMs);
    std::printf("ratio 500/50: %.2f\n", large.loadMs / small.loadMs);
    std::printf("load + every panel opened, 500 buttons: %.2f ms\n", large.withPanels);
    std::printf("load + every panel opened,  50 buttons: %.2f ms\n", small.withPanels);
    std::printf("ratio 500/50: %.2f (10 for a cost linear in the buttons)\n", large.withPanels / small.withPanels);
    // The registered pointer is cleared before the window is deleted, so it does not dangle.
    zq::designer::setMainWindow(nullptr);
    delete main;
    cnMain.close();
    return 0;
}
