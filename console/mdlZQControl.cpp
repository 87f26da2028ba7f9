// ZQConsole's start-up: single instance, splash, database, upgrade, optional login, windows, tray, link.
#include "mdlZQControl.h"

#include "AlsaMixer.h"
#include "ConsoleState.h"
#include "Globals.h"
#include "Helpers.h"
#include "PcFunctions.h"
#include "PrepareDatabase.h"
#include "ProgramStart.h"
#include "ProjectOpen.h"
#include "Settings.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "frmCapture.h"
#include "frmMenu.h"
#include "frmSetVol.h"
#include "frmShutdownPrompt.h"
#include "frmSplash.h"
#include "db/JetFile.h"
#include "db/OpenAhead.h"
#include "os/Installation.h"
#include "os/RegistrySettings.h"
#include "ui/Fonts.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace zq::console {
namespace {

// Takes the console from process entry to a running event loop. Main may start opening the
// database on a helper thread, then creates the application, gives way to an instance already
// running and calls StartUp. Under a splash window StartUp goes through database, settings,
// preparation, optional login, main window and menu; video, tray icon and link follow once the
// splash is gone. The returned status tells Main to run, to end, or to wait on the splash that
// shows a failure. The steps share globals such as cnMain and gCaptureCardType, so their order
// matters.
QPointer<frmSplash> gSplash;

// A press anywhere on the splash window drags it while start-up runs.
class SplashDrag : public QObject {
public:
    // The splash is the parent, so the filter can never outlive the window it watches.
    explicit SplashDrag(QWidget* splash) : QObject(splash), splash_(splash) {
        splash->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != splash_) return false;
        // The pointer is used only in the press and move cases, where the event really is a mouse
        // event.
        auto* me = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                dragging_ = true;
                // Keeps the distance from the window's corner to the pointer. With the window at
                // (100, 50) and a press at (130, 70) it is (30, 20); moving the pointer to (200,
                // 100) then puts the window at (170, 80).
                grab_ = me->globalPosition().toPoint() - splash_->pos();
            }
            break;
        case QEvent::MouseMove:
            if (dragging_) splash_->move(me->globalPosition().toPoint() - grab_);
            break;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            break;
        default:
            break;
        }
        // Returning false lets the splash and its own handlers still receive the event.
        return false;
    }

private:
    QWidget* splash_;
    QPoint grab_;
    bool dragging_ = false;
};

int settingNumber(const QString& name) {
    return ValInt(GetSysSetting(name));
}

// The PC functions and their back-ends live as long as the main window.
struct PcParts : QObject {
    // The owner deletes this object with its children. Members are destroyed in reverse order, so
    // pc goes before the mixer, tray, runner and settings it was built from; keep pc declared
    // last.
    explicit PcParts(QObject* owner) : QObject(owner) {}
    PcSettings settings = readPcSettings();
    QProcessRunner runner;
    LibAsoundMixerCalls alsa;
    std::unique_ptr<AlsaMixer> mixer;
    std::unique_ptr<IoctlCdTray> cd;
    std::unique_ptr<PcFunctions> pc;
};

void attachPcFunctions(frmMain& main) {
    auto* parts = new PcParts(&main);
    parts->mixer = std::make_unique<AlsaMixer>(parts->alsa, parts->settings.mixerControl);
    parts->cd = std::make_unique<IoctlCdTray>(parts->settings.cdDevice);
    parts->pc = std::make_unique<PcFunctions>(*parts->mixer, *parts->cd, parts->runner, parts->settings);
    PcFunctions* pc = parts->pc.get();
    frmMain* m = &main;
    pc->onMinimize = [m] { m->showMinimized(); };
    pc->onExit = [m] { m->cmdExit_Click(); };
    // menuForm is looked up at each call because StartUp attaches these callbacks before it
    // creates the menu; until then capture counts as disabled.
    pc->onCapture = [m] { ShowCaptureWindow(*m, m->menuForm && m->menuForm->mnuCapture->isEnabled()); };
    pc->captureEnabled = [m] { return m->menuForm && m->menuForm->mnuCapture->isEnabled(); };
    pc->shutdownPrompt = [m] {
        // The prompt's countdown starts in its constructor, and ask() blocks here until it runs
        // out or is answered.
        frm提示关机 prompt(m);
        return prompt.ask();
    };
    // While the shutdown command runs the database is closed: the window takes no presses meanwhile.
    pc->closeDatabase = [m] {
        cnMain.close();
        m->setEnabled(false);
    };
    pc->reopenDatabase = [m] {
        cnMain.reopen();
        m->setEnabled(true);
    };
    pc->showMainWindow = [m](bool shown) { m->setVisible(shown); };
    main.setPcFunctions(pc);
}

} // namespace

frmSplash* splashWindow() {
    return gSplash.data();
}

void StartVideoWindow(frmMain& main, frmMenu& menu) {
    // Both items start disabled and are enabled only at the very end, so card type 0, an unknown
    // type and a failed start all leave them that way.
    menu.mnuCapture->setEnabled(false);
    menu.mnuVideo->setEnabled(false);
    CaptureWindow* video = nullptr;
    QRect place;
    switch (gCaptureCardType) {
    case 0:
        main.Capwnd2->hide();
        main.SDK_20001->hide();
        return;
    case 1:
    case -1:
        video = main.Capwnd2;
        // For these types only the position is in twips and the size is already in pixels; type 2
        // below converts all four values.
        place = QRect(ui::twipsToPixels(gVideoLeft), ui::twipsToPixels(gVideoTop), gVideoWidth, gVideoHeight);
        video->resizeVideo(gVideoWidth, gVideoHeight);
        break;
    case 2:
        video = main.SDK_20001;
        place = ui::twipsToPixels(QRect(gVideoLeft, gVideoTop, gVideoWidth, gVideoHeight));
        video->resizeVideo(320, 240);
        break;
    default:
        return;
    }
    // The result is kept until the window is shown and placed, because the window appears even
    // when the device did not start.
    const bool started = video->start();
    video->show();
    video->setGeometry(place);
    if (!started) {
        // Dark, with the tip; the items say why they cannot be chosen.
        menu.showNoVideoDevice();
        return;
    }
    menu.mnuCapture->setEnabled(true);
    menu.mnuVideo->setEnabled(true);
}

// Runs on the user-interface thread. A Running result carries the main window and menu with the
// splash already deleted, Failed keeps the splash up with the reason, and Ended has closed the
// project and deleted the splash.
StartResult StartUp(const StartOptions& options) {
    StartResult out;
    gRelayPort = 1440;
    gStarting = true;

    auto* splash = new frmSplash(false);
    gSplash = splash;
    out.splash = splash;
    splash->prog->hide();
    splash->setPrompt(QStringLiteral("正在初始化系统环境..."));
    splash->show();
    splash->raise();
    auto* drag = new SplashDrag(splash);
    // Lets the splash be painted now; the steps below block the event loop.
    QCoreApplication::processEvents();

    QString sourceProblem;
    // A problem with the folder is only noted here and reported inside the try block, after the
    // installation check, so an installation error takes precedence.
    gSourcePath = StartingSourcePath(&sourceProblem);
    frmMain* main = nullptr;
    std::unique_ptr<frmMain> built;
    // main is captured by reference: a failure before the window is taken over returns a null
    // main, a later one returns the hidden window.
    auto fail = [&](const QString& description) {
        // The main window's load hid the splash window: it comes back so the reason is seen.
        if (main) main->hide();
        splash->showStartFailure(description);
        splash->show();
        splash->raise();
        out.status = StartResult::Failed;
        out.error = description;
        out.main = main;
        return out;
    };

    try {
        const os::Installation& inst = os::Installation::current();
        if (!inst.isLoaded()) return fail(inst.error());
        if (!sourceProblem.isEmpty()) return fail(sourceProblem);
        if (options.openAhead) {
            // The main window is built while the key derivation ends on the helper thread; it needs no
            // database and stays hidden until its load below.
            built = std::make_unique<frmMain>(options.timings);
            options.openAhead->open(projectDatabasePath(gSourcePath), inst.databasePassword());
        } else {
            openProjectAtStart(cnMain, projectDatabasePath(gSourcePath), inst.databasePassword(), splash);
        }

        gCaptureCardType = settingNumber(setting::CaptureCardType);
        gVideoDisplayMode = settingNumber(setting::VideoDisplayMode);
        const VideoSize video = defaultVideoSize(gCaptureCardType);
        // A width of 0 means there is no default size for this card type, and the size globals
        // keep their values.
        if (video.width) {
            gVideoWidth = video.width;
            gVideoHeight = video.height;
        }

        splash->setProgressVisible(true);
        splash->setPrompt(QStringLiteral("正在加载系统数据..."));
        QCoreApplication::processEvents();

        PrepareResult prepared = PrepareDatabase(cnMain, gSourcePath, splash, ReadControllerVersion(2));
        switch (prepared.status) {
        case PrepareStatus::Ready:
            break;
        case PrepareStatus::PicturesMissing:
            // Missing pictures do not stop the start: it waits here for the user to continue, then
            // takes away the exit button and goes on.
            splash->waitForContinue();
            splash->cmdExit->hide();
            break;
        case PrepareStatus::ReadOnly:
            closeProject(cnMain);
            // The filter is a child of the splash, so it must go first; after the splash is
            // deleted this pointer would already be dangling.
            delete drag;
            delete splash;
            out.splash = nullptr;
            out.status = StartResult::Ended;
            gStarting = false;
            return out;
        case PrepareStatus::Failed:
            return fail(prepared.error);
        }

        if (loginRequired(GetSysSetting(setting::NeedPassword))) {
            bool ok = false;
            {
                // The dialog is a stack object with the splash as parent. The inner block ends its
                // life before the splash can be deleted below, which would otherwise delete a
                // stack object.
                frmLogin login(splash);
                login.txtUserName->setText(QStringLiteral("system"));
                login.AllowSystemUser = true;
                login.setWindowFlag(Qt::WindowStaysOnTopHint, true);
                // A supplied runLogin takes the place of the modal loop; either way only
                // LoginSucceeded decides whether the start goes on.
                if (options.runLogin)
                    options.runLogin(login);
                else
                    login.exec();
                ok = login.LoginSucceeded;
            }
            if (!ok) {
                closeProject(cnMain);
                delete drag;
                delete splash;
                out.splash = nullptr;
                out.status = StartResult::Ended;
                gStarting = false;
                return out;
            }
        }

        gCurrentTemplateID = startTemplateId(GetSysSetting(setting::DefaultTemplate));
        // release() gives up the unique_ptr's ownership, because WA_DeleteOnClose makes the window
        // delete itself and a second owner would delete it again.
        main = built ? built.release() : new frmMain(options.timings);
        main->setAttribute(Qt::WA_DeleteOnClose);
        InitControllerFrames(main->link->frames, main->link->localQueue, main->commands->network.queue);
        gControllerVersion = ReadControllerVersion(2);
        main->commands->codes = loadCodeRows(cnMain);
        main->commands->gCaptureCardType = gCaptureCardType;
        new frmSetVol(*main); // lives as long as the main window; takes the tray's messages
        // Converts the frame width from pixels to twips: 4 pixels at 15 twips each give 60.
        gFrameOffsetX = sizingFramePixels() * ui::twipsPerPixel();
        gFrameOffsetY = sizingFramePixels() * ui::twipsPerPixel();

        if (options.pcFunctions) attachPcFunctions(*main);
        splash->hide();
        main->Form_Load();
        // Comes after the window's load. The cast yields null when no PC functions were attached,
        // and the volume step is then skipped.
        if (PcFunctions* pc = dynamic_cast<PcFunctions*>(main->pcFunctions())) pc->InitVolumeControls();

        auto* menu = new frmMenu(main);
        // Set before the menu loads, so callbacks that test menuForm find it from here on.
        main->menuForm = menu;
        out.menu = menu;
        menu->Form_Load();

        delete drag;
        delete splash;
        gSplash = nullptr;
        out.splash = nullptr;
        gStarting = false;
    } catch (const db::DbError& e) {
        return fail(e.text());
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }

    StartVideoWindow(*main, *out.menu);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    main->addTrayIcon();
    QApplication::restoreOverrideCursor();
    main->link->StartLink();
    main->panel[0]->hide();
    main->panel[2]->show();
    out.main = main;
    out.status = StartResult::Running;
    return out;
}

int Main(int argc, char** argv) {
    // The key derivation of the project database is the longest step of the start: it runs on a helper
    // thread while the window system starts and the splash is drawn; StartUp then takes the connection.
    std::unique_ptr<db::OpenAhead> openAhead;
    // The early open needs a loaded installation, a source folder without problems and a file that
    // is not a Jet database. Otherwise openAhead stays null and StartUp opens the project itself
    // or reports the problem.
    if (const os::Installation& inst = os::Installation::current(); inst.isLoaded()) {
        QString problem;
        const QString folder = StartingSourcePath(&problem);
        // A Windows project database is converted on the user-interface thread, where the splash tells of it.
        const QString path = projectDatabasePath(folder);
        if (problem.isEmpty() && db::jetVersionOfFile(path) == db::JetVersion::None)
            openAhead = std::make_unique<db::OpenAhead>(
                cnMain, path, inst.databasePassword(),
                [](db::Connection& cn, const QString& p, const QString& password) {
                    // No splash is passed: this runs on the helper thread, and widgets may be
                    // touched only on the user-interface thread.
                    openProjectAtStart(cn, p, password);
                });
    }
    QApplication app(argc, argv);
    beginProgram(Program::Console, QStringLiteral("ZQConsole"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));

    ui::SingleInstance instance(QStringLiteral("ZQConsole"));
    if (!instance.acquire()) {
        // The running console brings its window forward; this one ends either way.
        instance.notifyFirst();
        return 0;
    }
    // Picks the main window by its caption. A minimized window qualifies as well as a visible one,
    // but a hidden one does not.
    bringForwardOnActivation(instance, [](QWidget* w) {
        return w->windowTitle() == kConsoleCaption && (w->isVisible() || w->isMinimized());
    });

    StartOptions options;
    // Only borrowed by StartUp; the unique_ptr above keeps the object alive until Main returns.
    options.openAhead = openAhead.get();
    StartResult started = StartUp(options);
    switch (started.status) {
    case StartResult::Ended:
        return 0;
    case StartResult::Failed:
        // The event loop runs just to keep the reason on screen, and closing the splash ends the
        // program.
        QObject::connect(started.splash, &frmSplash::unloaded, &app, [] { QCoreApplication::quit(); });
        return app.exec();
    case StartResult::Running:
        break;
    }
    // The console must keep running with its windows hidden, so only the main window's unloading
    // quits it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The queued connection lets the window finish its unload code before the quit is carried out.
    QObject::connect(
        started.main, &frmMain::unloadedSignal, &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    const int rc = app.exec();
    // Closed only after the event loop has ended, when no handler can still be using the
    // connection.
    closeProject(cnMain);
    return rc;
}

} // namespace zq::console
