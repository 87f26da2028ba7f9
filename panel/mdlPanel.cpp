/*
 * Carries the program from process start to its event loop. RunProgram claims the single instance,
 * calls StartUp, and then ties the end of the loop to the window StartUp hands back: the main
 * window after success, the splash after a failure. StartUp keeps a fixed order because later
 * steps use earlier results: installation, project database, schema preparation, stored settings
 * and code tables, login, main window. What it loads goes into globals such as cnMain and
 * intPanelType, while StartResult carries just the status and the window to wait for.
 */
#include "mdlPanel.h"

#include "Globals.h"
#include "Helpers.h"
#include "PanelFrames.h"
#include "PanelState.h"
#include "PrepareDatabase.h"
#include "ProgramStart.h"
#include "ProjectOpen.h"
#include "Settings.h"
#include "frmLogin.h"
#include "frmPanel.h"
#include "frmSplash.h"
#include "os/Installation.h"
#include "ui/Fonts.h"
#include "ui/MsgBox.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <QProgressBar>

namespace zq::panel {
namespace {
// Lets a step inside StartUp's try block give up with a text of its own, which the matching catch
// puts on the splash as it does a database error.
struct StartFailure {
    QString text;
};
} // namespace

StartResult StartUp(const StartOptions& options) {
    StartResult out;
    auto* splash = new frmSplash(false);
    splash->prog->hide();
    splash->show();
    QCoreApplication::processEvents();
    // A source path problem is held back and thrown after the installation check, so a broken
    // installation is reported first.
    QString sourceProblem;
    gSourcePath = StartingSourcePath(&sourceProblem);
    try {
        const os::Installation& inst = os::Installation::current();
        if (!inst.isLoaded()) throw StartFailure{inst.error()};
        if (!sourceProblem.isEmpty()) throw StartFailure{sourceProblem};
        openProjectAtStart(cnMain, projectDatabasePath(gSourcePath), inst.databasePassword(), splash);
        lngCurrentPSetId = -1;
        lngControllerType = readControllerTypeSetting(1);
        PrepareResult prepared = PrepareDatabase(cnMain, gSourcePath, splash, lngControllerType);
        // Ends without a failure text: RunProgram returns 0 for Ended and never enters the event
        // loop.
        if (prepared.status == PrepareStatus::ReadOnly) {
            closeProject(cnMain);
            delete splash;
            out.status = StartResult::Ended;
            return out;
        }
        if (prepared.status == PrepareStatus::Failed) throw StartFailure{prepared.error};
        if (prepared.status == PrepareStatus::PicturesMissing) splash->waitForContinue();
        blnSending = false;
        intPanelType = readPanelTypeSetting();
        PanelTypeTable = makePanelTypeTable();
        rsIrCode = loadIrCodes(cnMain);
        rsRsCode = loadRsCodes(cnMain);
        bool ok = false;
        {
            // The inner block destroys the login window before the splash it was built with is
            // deleted below.
            frmLogin login(splash);
            login.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            if (options.runLogin)
                options.runLogin(login);
            else
                login.exec();
            ok = login.LoginSucceeded;
        }
        if (!ok) {
            closeProject(cnMain);
            delete splash;
            out.status = StartResult::Ended;
            return out;
        }
        lngControllerType = readControllerTypeSetting(2);
        InitFrames();
        auto* main = new frmPanel;
        if (options.runSetDialog) main->runSetDialog = options.runSetDialog;
        main->setAttribute(Qt::WA_DeleteOnClose);
        out.main = main;
        delete splash;
        // Null marks the splash as gone. If loading the main window throws, the catch blocks then
        // skip the message, and RunProgram returns 1 because Failed comes without a splash.
        splash = nullptr;
        if (options.openSet)
            main->Form_Load();
        else
            main->show();
        out.status = StartResult::Running;
    } catch (const db::DbError& e) {
        if (splash) splash->showStartFailure(e.text());
        out.status = StartResult::Failed;
    } catch (const StartFailure& e) {
        if (splash) splash->showStartFailure(e.text);
        out.status = StartResult::Failed;
    } catch (const std::exception& e) {
        if (splash) splash->showStartFailure(QString::fromLocal8Bit(e.what()));
        out.status = StartResult::Failed;
    }
    // The splash stays alive after a failure and passes to the caller, which waits for its
    // unloaded signal.
    if (out.status == StartResult::Failed) out.splash = splash;
    return out;
}

int RunProgram(const StartOptions& options) {
    beginProgram(Program::Panel, QStringLiteral("ZQPanel"));
    ui::SingleInstance instance(QStringLiteral("ZQPanel"));
    // A second copy signals the first one and leaves with exit code 0 before it touches the
    // database.
    if (!instance.acquire()) {
        instance.notifyFirst();
        return 0;
    }
    bringForwardOnActivation(instance, [](QWidget* w) {
        return w->windowTitle().startsWith(QStringLiteral("面板设置")) || w->windowTitle() == kMainCaption;
    });
    StartResult started = StartUp(options);
    switch (started.status) {
    case StartResult::Ended:
        return 0;
    case StartResult::Failed:
        // The splash is a tool window: its closing alone would not end the event loop.
        if (!started.splash) return 1;
        QObject::connect(started.splash, &frmSplash::unloaded, qApp, [] { QCoreApplication::quit(); });
        break;
    case StartResult::Running:
        QObject::connect(started.main, &frmPanel::unloaded, qApp, [] { QCoreApplication::quit(); });
        break;
    }
    return QCoreApplication::exec();
}

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    return RunProgram();
}

} // namespace zq::panel
