// zqhelpshots_panel ZQControl.conf OUTDIR: ZQPanel's set dialog and panel editor for the help page.
#include "HelpShots.h"

#include "ProgramStart.h"
#include "frmLogin.h"
#include "frmPSet.h"
#include "frmPanel.h"
#include "mdlPanel.h"

#include <QListWidget>
#include <QTreeWidget>

using namespace zq;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    beginProgram(Program::Panel, QStringLiteral("ZQPanel"));
    helpshots::DemoSandbox sandbox(2);
    panel::StartOptions options;
    // Marks the login as passed without showing it, so the run needs no input.
    options.runLogin = [](frmLogin& login) { login.LoginSucceeded = true; };
    // Takes the place of the dialog's own run: shows it, saves the picture, then presses OK so
    // that start-up can go on. It captures sandbox by reference, which must therefore outlive
    // StartUp.
    options.runSetDialog = [&](panel::frmPSet& dialog) {
        dialog.show();
        sandbox.save(dialog, QStringLiteral("panel-sets"));
        dialog.cmdOk_Click();
    };
    const panel::StartResult started = panel::StartUp(options);
    if (started.status != panel::StartResult::Running || !started.main)
        helpshots::fail(QStringLiteral("ZQPanel did not start"));
    started.main->resize(1100, 760);
    sandbox.save(*started.main, QStringLiteral("panel-editor"));
    // The window goes before the connection is closed.
    delete started.main;
    cnMain.close();
    return 0;
}
