// ZQMaker's start-up: single instance, splash, database, upgrade, login, main window, template list.
#include "mdlMain.h"

#include "ControllerFrames.h"
#include "Globals.h"
#include "Helpers.h"
#include "PrepareDatabase.h"
#include "ProgramStart.h"
#include "ProjectOpen.h"
#include "db/JetFile.h"
#include "Settings.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "properties/frmProperty.h"
#include "admin/frmSetting.h"
#include "canvas/frmWork.h"
#include "os/Installation.h"
#include "os/RegistrySettings.h"
#include "ui/Fonts.h"
#include "ui/MsgBox.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QAction>
#include <QDir>
#include <QScreen>
#include <QMdiSubWindow>
#include <QSignalBlocker>

int gCurrentTemplateID = 0;

namespace zq::designer {
namespace {
frmMain* gMainWindow = nullptr;
} // namespace

frmMain* mainWindow() { return gMainWindow; }
void setMainWindow(frmMain* window) { gMainWindow = window; }

OpenOutcome openProjectDatabase(const std::function<void(const QString&)>& open, const QString& storedSourcePath,
                                const QString& programFolder) {
    OpenOutcome out;
    QString folder = storedSourcePath.isEmpty() ? programFolder : storedSourcePath;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            open(projectDatabasePath(folder));
            out.kind = OpenOutcome::Opened;
            out.sourcePath = folder;
            // The stored folder led nowhere: it goes only once the program's folder has worked.
            out.deleteStoredSourcePath = attempt == 1 && !storedSourcePath.isEmpty();
            return out;
        } catch (const db::DbError& e) {
            if (e.kind() != db::DbErrorKind::NotFound && e.kind() != db::DbErrorKind::WrongKey) {
                out.kind = OpenOutcome::Failed;
                out.error = e.text();
                return out;
            }
            // A Windows project with another password is the user's project all the same: the starting
            // database of the program's folder never silently takes its place.
            const auto* jet = dynamic_cast<const db::JetError*>(&e);
            if (jet && jet->failure() == db::JetFailure::WrongPassword) break;
            folder = programFolder;
        }
    }
    out.kind = OpenOutcome::NotFound;
    return out;
}

frmSetting* showSettingsWithoutDatabase() {
    ui::MsgBox(QStringLiteral("不能找到控制配置文件，请重新指定控制配置文件所在路径！"), ui::vbExclamation);
    // Without a connection the dialog edits the registry values only; closing it ends the program.
    auto* dialog = new frmSetting();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    return dialog;
}

void LoadTemplateList() {
    frmMain* main = gMainWindow;
    if (!main) return;
    db::Recordset rs = cnMain.query(QStringLiteral("SELECT TemplateID, Template FROM Template"));
    struct Entry {
        QString name;
        int id;
    };
    std::vector<Entry> entries;
    for (; !rs.isEOF(); rs.MoveNext()) entries.push_back({rs.text(QStringLiteral("Template")), rs.int32(QStringLiteral("TemplateID"))});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return NameLess(a.name, b.name); });

    QComboBox* cbo = main->cboTemplates;
    {
        // Filled without selection events: the default template is then selected, and loaded, once.
        QSignalBlocker block(cbo);
        cbo->clear();
        for (const Entry& e : entries) cbo->addItem(e.name, e.id);
        cbo->setCurrentIndex(-1);
    }
    gCurrentTemplateID = ValInt(GetSysSetting(setting::DefaultTemplate));
    if (entries.empty()) {
        // A new project has no template yet: an empty list, and "新建模板" to make the first.
        main->cboTemplates_Click();
        return;
    }
    int match = cbo->findData(gCurrentTemplateID);
    if (match < 0) {
        SaveSysSetting(setting::DefaultTemplate, QString::number(entries.front().id));
        ui::MsgBox(QStringLiteral("默认模板已经设置为 [") + entries.front().name + QStringLiteral("]"),
                   ui::vbInformation, {}, main);
        match = 0;
    }
    cbo->setCurrentIndex(match);
}

namespace {
void showDesignWindow(QWidget* w, bool show) {
    if (!w) return;
    // A sub-window's widget follows its frame; hiding the widget itself would keep it hidden after the
    // frame is shown again.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->setVisible(show);
    else
        w->setVisible(show);
}
} // namespace

void ReloadTemplates() {
    frmMain* main = gMainWindow;
    if (!main || !main->canvas() || !main->canvas()->showsTemplate()) return;
    DesignWindows& w = main->designWindows();
    auto shown = [](QWidget* window) {
        if (!window) return false;
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        return sub ? sub->isVisible() : window->isVisible();
    };
    const bool work = shown(w.work), tool = shown(w.tool), property = shown(w.property);
    LoadTemplateList();
    showDesignWindow(w.work, work);
    showDesignWindow(w.tool, tool);
    showDesignWindow(w.property, property);
}

void EnterDesignMode() {
    frmMain* main = gMainWindow;
    if (!main) return;
    DesignWindows& w = main->designWindows();
    // The canvas stays hidden until a template is on it.
    showDesignWindow(w.work, !main->canvas() || main->canvas()->showsTemplate());
    main->mnuProgram->setEnabled(false);
    main->tbProgram->setEnabled(false);
    main->cboTemplates->setEnabled(true);
    main->lblTemplates->setEnabled(true);
    main->mnuWindowProperty->setEnabled(true);
    main->mnuWindowProperty->setChecked(true);
    main->mnuWindowTool->setEnabled(true);
    main->mnuWindowTool->setChecked(true);
    showDesignWindow(w.tool, true);
    showDesignWindow(w.property, true);
    // Back from a code editor, the status bar names the canvas again.
    main->setStatusText(QStringLiteral("控制界面编辑"));
}

void LeaveDesignMode() {
    frmMain* main = gMainWindow;
    if (!main) return;
    DesignWindows& w = main->designWindows();
    showDesignWindow(w.work, false);
    main->mnuProgram->setEnabled(true);
    main->tbProgram->setEnabled(true);
    main->cboTemplates->setEnabled(false);
    main->lblTemplates->setEnabled(false);
    main->mnuWindowProperty->setEnabled(false);
    main->mnuWindowProperty->setChecked(false);
    main->mnuWindowTool->setEnabled(false);
    main->mnuWindowTool->setChecked(false);
    showDesignWindow(w.tool, false);
    showDesignWindow(w.property, false);
}

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    beginProgram(Program::Maker, QStringLiteral("ZQMaker"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));

    ui::SingleInstance instance(QStringLiteral("ZQMaker"));
    if (!instance.acquire()) {
        ui::MsgBox(QStringLiteral("你已经启动了一个 ZQ模板设计 程序，请切换到该程序中即可！"), ui::vbExclamation);
        return 0;
    }

    auto* splash = new frmSplash(true);
    QObject::connect(splash, &frmSplash::unloaded, &app, [] {
        if (!gMainWindow) QCoreApplication::quit();
    });
    splash->show();
    splash->raise();
    QCoreApplication::processEvents();

    const os::Installation& inst = os::Installation::current();
    if (!inst.isLoaded()) {
        splash->showStartFailure(inst.error());
        return app.exec();
    }
    if (QString problem = os::settingsFileProblem(); !problem.isEmpty()) {
        splash->showStartFailure(problem);
        return app.exec();
    }

    // Without a stored SourcePath, or when it leads nowhere: the default folder, seeded when it is the
    // user's data folder.
    const QString fallback = defaultSourcePath();
    const QString stored = GetRegSetting(Reg::SourcePath, QString());
    QString seedProblem;
    OpenOutcome opened = openProjectDatabase(
        [&](const QString& path) {
            if (path == projectDatabasePath(fallback))
                seedProblem = seedSourceFolder(fallback, os::programFolder());
            openProjectAtStart(cnMain, path, inst.databasePassword(), splash);
        },
        stored, fallback);
    if (opened.kind == OpenOutcome::NotFound && !seedProblem.isEmpty()) {
        splash->showStartFailure(seedProblem);
        return app.exec();
    }
    if (opened.kind == OpenOutcome::NotFound) {
        delete splash;
        showSettingsWithoutDatabase();
        return app.exec();
    }
    if (opened.kind == OpenOutcome::Failed) {
        splash->showStartFailure(opened.error);
        return app.exec();
    }
    if (opened.deleteStoredSourcePath) DeleteRegSetting(Reg::SourcePath);
    gSourcePath = opened.sourcePath;
    gControllerVersion = ReadControllerVersion(2);

    PrepareResult prepared = PrepareDatabase(cnMain, gSourcePath, splash, gControllerVersion);
    switch (prepared.status) {
    case PrepareStatus::Ready:
        break;
    case PrepareStatus::PicturesMissing:
        splash->waitForContinue();
        splash->cmdExit->hide();
        splash->setPrompt(QStringLiteral("继续加载..."));
        QCoreApplication::processEvents();
        break;
    case PrepareStatus::ReadOnly:
        closeProject(cnMain);
        delete splash;
        return 0;
    case PrepareStatus::Failed:
        splash->showStartFailure(prepared.error);
        return app.exec();
    }

    bool loggedIn = false;
    {
        frmLogin login(splash);
        login.raise();
        login.exec();
        loggedIn = login.LoginSucceeded;
    }
    if (!loggedIn) {
        closeProject(cnMain);
        delete splash;
        return 0;
    }

    gControllerVersion = ReadControllerVersion(2);
    maker::InitControllerFrames();
    auto* main = new frmMain();
    main->setAttribute(Qt::WA_DeleteOnClose);
    gMainWindow = main;
    QObject::connect(main, &QObject::destroyed, &app, [] {
        gMainWindow = nullptr;
        closeProject(cnMain);
    });
    // Without a window manager "maximized" is not applied: start at the screen's size either way, so the
    // canvas and the tool window are placed against the real size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    QCoreApplication::processEvents();
    createDesignWindows(main, createPropertyWindow(main));
    EnterDesignMode();
    // The template list's notice must not sit behind the topmost splash.
    splash->hide();
    try {
        LoadTemplateList();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("程序启动失败:\n\n") + e.text(), ui::vbCritical, {}, main);
    }
    delete splash;
    if (cnMain.isReadOnly())
        ui::MsgBox(QStringLiteral("你指定的系统配置文件只读，不能更改系统配置！"), ui::vbExclamation, {}, main);
    return app.exec();
}

} // namespace zq::designer
