#include "mdlPanel.h"

#include "Globals.h"
#include "Helpers.h"
#include "PanelFrames.h"
#include "PanelState.h"
#include "PrepareDatabase.h"
#include "ProgramStart.h"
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
    QString sourceProblem;
    gSourcePath = StartingSourcePath(&sourceProblem);
    try {
        const os::Installation& inst = os::Installation::current();
        if (!inst.isLoaded()) throw StartFailure{inst.error()};
        if (!sourceProblem.isEmpty()) throw StartFailure{sourceProblem};
        cnMain.open(projectDatabasePath(gSourcePath), inst.databasePassword());
        lngCurrentPSetId = -1;
        lngControllerType = readControllerTypeSetting(1);
        PrepareResult prepared = PrepareDatabase(cnMain, gSourcePath, splash, lngControllerType);
        if (prepared.status == PrepareStatus::ReadOnly) {
            cnMain.close();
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
            frmLogin login(splash);
            login.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            if (options.runLogin)
                options.runLogin(login);
            else
                login.exec();
            ok = login.LoginSucceeded;
        }
        if (!ok) {
            cnMain.close();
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
    }
    return out;
}

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    beginProgram(Program::Panel, QStringLiteral("ZQPanel"));
    ui::SingleInstance instance(QStringLiteral("ZQPanel"));
    if (!instance.acquire()) {
        instance.notifyFirst();
        return 0;
    }
    bringForwardOnActivation(instance, [](QWidget* w) {
        return w->windowTitle().startsWith(QStringLiteral("面板设置")) || w->windowTitle() == kMainCaption;
    });
    StartResult started = StartUp();
    if (started.status == StartResult::Ended) return 0;
    if (started.status == StartResult::Running)
        QObject::connect(started.main, &frmPanel::unloaded, &app, [] { QCoreApplication::quit(); });
    return app.exec();
}

} // namespace zq::panel
