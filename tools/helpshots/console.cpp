// zqhelpshots_console ZQControl.conf OUTDIR: ZQConsole's main window and status page for the help page.
#include "HelpShots.h"

#include "ProgramStart.h"
#include "Simulator.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "mdlZQControl.h"

using namespace zq;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    beginProgram(Program::Console, QStringLiteral("ZQConsole"));
    helpshots::DemoSandbox sandbox(2);
    // The controller on a simulated port, so the window shows a linked controller's status.
    sim::Simulator controller;
    if (!controller.start(QDir(sandbox.folder()).filePath(QStringLiteral("ttyZQ"))))
        helpshots::fail(QStringLiteral("no simulated controller"));
    setComDevicePath(1, controller.devicePath());
    SaveRegSetting(Reg::CommPort, QStringLiteral("1"));

    console::StartOptions options;
    options.pcFunctions = false;
    const console::StartResult started = console::StartUp(options);
    if (started.status != console::StartResult::Running || !started.main)
        helpshots::fail(QStringLiteral("ZQConsole did not start: %1").arg(started.error));
    helpshots::settle(600); // the link and the first status answer
    sandbox.save(*started.main, QStringLiteral("console-main"));
    started.main->Item_MouseDown(0, 1, 0, 0, 0); // the status page
    sandbox.save(*started.main, QStringLiteral("console-status"));
    started.main->Form_Unload();
    delete started.main;
    controller.stop();
    return 0;
}
