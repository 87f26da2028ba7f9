// zqhelpshots_maker ZQControl.conf OUTDIR: ZQMaker's windows for the help page.
#include "HelpShots.h"

#include "ControllerFrames.h"
#include "ProgramStart.h"
#include "admin/AdminMenus.h"
#include "admin/frmHost.h"
#include "admin/frmSetting.h"
#include "admin/frmSys.h"
#include "canvas/frmWork.h"
#include "frmMain.h"
#include "ircodes/frmStudy.h"
#include "mdlMain.h"
#include "properties/frmProperty.h"
#include "rscodes/frmRS.h"

#include <QListWidget>
#include <QMdiSubWindow>

using namespace zq;
using namespace zq::designer;

namespace {
// An editor in the main window's work area, with the first entry of its list chosen.
template <class Editor> void chooseFirst(QListWidget* list, Editor* editor, void (Editor::*click)()) {
    // An empty list leaves the editor as it opened: no handler runs, and the picture shows it with
    // nothing chosen.
    if (list->count() == 0) return;
    // Setting the row from code emits no click signal in Qt, so the editor's click handler is
    // called by hand afterwards.
    list->setCurrentRow(0);
    (editor->*click)();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    beginProgram(Program::Maker, QStringLiteral("ZQMaker"));
    // Must come after QApplication, whose arguments it reads, and before any window: it opens
    // cnMain on the demo project and sets gSourcePath. It ends the process with code 1 if that
    // fails.
    helpshots::DemoSandbox sandbox(2);
    gControllerVersion = 2;
    maker::InitControllerFrames();

    auto* main = new frmMain();
    setMainWindow(main);
    main->resize(1180, 760);
    main->show();
    createDesignWindows(main, createPropertyWindow(main));
    EnterDesignMode();
    LoadTemplateList();
    // The cast is unchecked and relies on createDesignWindows having run above.
    auto* work = static_cast<frmWork*>(main->designWindows().work);
    work->Item_MouseDown(0, 1, 0, 0, 0); // the button "系统开机"
    work->Item_MouseUp(0, 1, 0, 0, 0);
    sandbox.save(*main, QStringLiteral("maker-design"));

    main->mnuAction_Click(); // the commands of the button's press and release
    QWidget* property = main->designWindows().property;
    // When the property window sits in an MDI frame, the frame is grabbed instead, so the picture
    // includes its title bar.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(property->parentWidget())) property = sub;
    sandbox.save(*property, QStringLiteral("maker-commands"));

    // A null result skips this picture and the run goes on; the RS-232 and hosts steps do the
    // same.
    if (frmStudy* study = openIrCodeEditor(main)) {
        chooseFirst(study->lstIr, study, &frmStudy::lstIr_Click);
        sandbox.save(*main, QStringLiteral("maker-infrared"));
        study->cmdExit_Click();
    }
    if (frmRS* rs = openRsCodeEditor(main)) {
        chooseFirst(rs->lstRs, rs, &frmRS::lstRs_Click);
        sandbox.save(*main, QStringLiteral("maker-rs232"));
        rs->cmdExit_Click();
    }
    {
        // The inner block destroys this stack dialog before main, which it was given, is deleted
        // below.
        frmSetting settings(main);
        settings.show();
        sandbox.save(settings, QStringLiteral("maker-settings"));
    }
    if (frmHost* hosts = mnuSystemNetControl_Click(main)) {
        sandbox.save(*hosts, QStringLiteral("maker-hosts"));
        hosts->close();
    }
    {
        frmSys sys(main);
        sys.show();
        sandbox.save(sys, QStringLiteral("maker-backup"));
    }
    // Cleared first, so that no pointer to the deleted window stays registered while it is torn
    // down.
    setMainWindow(nullptr);
    delete main;
    cnMain.close();
    return 0;
}
