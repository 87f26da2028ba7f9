// Times one button drag on a template of 500 panel buttons: from the release to the row stored, on the
// canvas with its stand-in property window, and the row update alone.
#include "Globals.h"
#include "GraphicButton.h"
#include "Helpers.h"
#include "Schema.h"
#include "canvas/CanvasEditing.h"
#include "canvas/frmTool.h"
#include "canvas/frmWork.h"
#include "frmMain.h"
#include "mdlMain.h"
#include "os/Installation.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sets the size of panel 1 and the wrap of the button numbers picked below. The report label
// spells out 500 and has to follow a change.
constexpr int kButtons = 500;

// Fills one template with panel 0, holding buttons 0 to 11, and panel 1, holding buttons 1 to 500
// with four actions each, so MouseAction gets 2000 rows.
void buildTemplate(zq::db::Connection& cn) {
    cn.BeginTrans();
    cn.execute("INSERT INTO Template (TemplateID, Template) VALUES (1, 'bench')");
    cn.execute("INSERT INTO Panels (TemplateID, PanelID, PanelLeft, PanelTop, PanelWidth, PanelHeight) "
               "VALUES (1, 0, 0, 0, 12000, 9000), (1, 1, 0, 3000, 12000, 6000)");
    for (int b = 0; b <= 11; ++b)
        cn.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                   "ButtonHeight) VALUES (1, 0, ?, 300, ?, 1125, 375)",
                   {b, 300 + b * 220});
    // Twenty columns, 600 apart, in rows 230 apart: b = 25 is stored at left 3000, top 230.
    for (int b = 1; b <= kButtons; ++b) {
        cn.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                   "ButtonHeight, Caption) VALUES (1, 1, ?, ?, ?, 600, 300, ?)",
                   {b, (b % 20) * 600, (b / 20) * 230, QStringLiteral("b%1").arg(b)});
        for (int a = 0; a < 4; ++a)
            cn.execute(
                "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID) "
                "VALUES (1, 1, ?, ?, ?, 5)",
                {b, a % 2, a});
    }
    cn.CommitTrans();
}

// Sorts its own copy. The list must hold at least one value, because the first, middle and last
// elements are read without a check.
void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s min %7.3f ms  median %7.3f ms  max %7.3f ms  (%zu drags; goal <= 10 ms)\n", what,
                ms.front(), ms[ms.size() / 2], ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    QApplication app(argc, argv);
    zq::os::Installation inst;
    if (!inst.load(QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"))) return 1;
    zq::os::Installation::setCurrent(inst);
    int boxes = 0;
    // Boxes are answered with OK so that none stops the run, and counted because an answered box
    // may have fallen inside a timed stretch; the count is printed at the end.
    zq::ui::setMsgBoxHandler([&](const zq::ui::MsgBoxCall&) {
        ++boxes;
        return int(zq::ui::vbOK);
    });
    // Fixes the scale at 15 twips to the pixel, so the stored positions do not depend on the
    // screen.
    zq::ui::setTwipsPerPixel(15);
    const QString path = dir.filePath("Corvane.cfg");
    zq::createStartingDatabase(path, inst.databasePassword());
    cnMain.open(path, inst.databasePassword());
    cnMain.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
    buildTemplate(cnMain);
    gSourcePath = dir.path();

    // The row update alone.
    std::vector<double> rowMs;
    // The stride of 37 shares no factor with 500, so 200 different rows are updated: i = 20 gives
    // 740 % 500 = 240, hence button 241.
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        // A refused update ends the run, since its time would not be that of a stored row.
        if (!zq::designer::storeButtonPlace(cnMain, 1, 1, 1 + (i * 37) % kButtons,
                                            {(i * 15) % 9000, 600, 600, 300}))
            return 1;
        rowMs.push_back(t.nsecsElapsed() / 1e6);
    }

    // A drag on the canvas: press, move, then the timed release that bounds, moves and stores the button.
    {
        // The window lives only in this block, so it is destroyed before cnMain is closed.
        frmMain main;
        main.resize(1400, 900);
        zq::designer::setMainWindow(&main);
        zq::designer::createDesignWindows(&main);
        auto* work = static_cast<frmWork*>(main.designWindows().work);
        auto* tool = static_cast<frmTool*>(main.designWindows().tool);
        main.show();
        work->LoadTemplate(1);
        tool->setLocked(false);
        // With the lock off, a press and release on item 1 brings up panel 1; the check that
        // follows confirms it before anything is timed.
        work->Item_MouseDown(1, 1, 0, 5, 5);
        work->Item_MouseUp(1, 1, 0, 5, 5);
        if (work->state.intCurrentPanel != 1 || work->Item.size() < 14 + kButtons) {
            std::fprintf(stderr, "panel not loaded\n");
            return 1;
        }
        std::vector<double> dropMs;
        std::vector<double> dragMs;
        for (int i = 0; i < 200; ++i) {
            const int index = 17 + (i * 37) % kButtons;
            // Two timers overlap: this one runs from the press, the inner one covers the release
            // alone.
            QElapsedTimer whole;
            whole.start();
            work->Item_MouseDown(index, 1, 0, 10, 10);
            // Horizontally the pointer moves by 0 to 6, vertically by 2 in each drag, so even a
            // round with i % 7 = 0 has a new place to store.
            work->Item_MouseMove(index, 1, 0, 10 + i % 7, 12);
            QElapsedTimer t;
            t.start();
            work->Item_MouseUp(index, 1, 0, 10 + i % 7, 12);
            dropMs.push_back(t.nsecsElapsed() / 1e6);
            dragMs.push_back(whole.nsecsElapsed() / 1e6);
        }
        // The drags really moved rows: the last button's row is where the canvas shows it, and rows moved.
        zq::GraphicButton* last = work->Item.at(17 + (199 * 37) % kButtons);
        // The row is looked up by the number in the button's tag, because the canvas index starts
        // at 17 and is not the ButtonID.
        const auto row = zq::designer::storedButtonPlace(cnMain, 1, 1, zq::ValInt(zq::ui::tag(last)));
        const int moved =
            cnMain.query("SELECT COUNT(*) AS N FROM Buttons WHERE PanelID=1 AND ButtonTop % 230 <> 0")
                .int32("N");
        // The missing row is tested first, as the comparison dereferences it. Both rectangles are
        // in twips.
        if (!row ||
            QRect(row->left, row->top, row->width, row->height) != zq::designer::twipsGeometry(last) ||
            moved == 0) {
            std::fprintf(stderr, "the drags stored nothing\n");
            return 1;
        }
        report("canvas drop: release to row stored", dropMs);
        report("canvas drag: press, move and release", dragMs);
        // Clears the registered pointer while the window still exists; the closing brace destroys
        // it.
        zq::designer::setMainWindow(nullptr);
    }
    report("row update alone (500-button template)", rowMs);
    if (boxes) std::printf("(%d message boxes were answered)\n", boxes);
    cnMain.close();
    return 0;
}
