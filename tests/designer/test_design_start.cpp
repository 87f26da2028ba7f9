// The start-up order of ZQMaker with the real canvas: design mode entered before any template is shown.
#include "TestSupport.h"

#include "Globals.h"
#include "Schema.h"
#include "Settings.h"
#include "canvas/TemplateDefaults.h"
#include "canvas/frmWork.h"
#include "frmMain.h"
#include "mdlMain.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScreen>

using namespace zq::designer;

namespace {

class DesignStart : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The database must exist and be open before the main window is made. The column HostID is
        // added to MouseAction here by hand, after the creation.
        zq::createStartingDatabase(path("Corvane.cfg"), zqtest::databasePassword());
        cnMain.open(path("Corvane.cfg"), zqtest::databasePassword());
        cnMain.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
        gSourcePath = dir_.path();
        main = std::make_unique<frmMain>();
        setMainWindow(main.get());
    }
    void TearDown() override {
        // The global pointer is cleared before the window it refers to is destroyed, and the
        // database closes only after the window is gone.
        setMainWindow(nullptr);
        main.reset();
        cnMain.close();
        TempFolderTest::TearDown();
    }
    void addTemplate(int id, const QString& name) {
        // The template row and its defaults are committed together, so no template without
        // defaults can be loaded.
        cnMain.BeginTrans();
        cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (?, ?)", {id, name});
        WriteNewTemplateDefaults(cnMain, id, dir_.path(), 15);
        cnMain.CommitTrans();
    }
    // Main's order: window shown, design windows made, design mode, then the template list.
    void start() {
        main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main->show();
        createDesignWindows(main.get());
        // Design mode is entered while no template is loaded yet, so showing the canvas is left to
        // the loading that follows.
        EnterDesignMode();
        LoadTemplateList();
        QApplication::processEvents();
    }
    std::unique_ptr<frmMain> main;
};

TEST_F(DesignStart, CanvasShownOnceTheDefaultTemplateIsLoaded) {
    addTemplate(1, "演示模板");
    // Has to be saved before start(), because the template list picks the template to load from
    // this setting.
    zq::SaveSysSetting(zq::setting::DefaultTemplate, "1");
    start(); // a message box would fail the test
    QWidget* work = main->designWindows().work;
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(gCurrentTemplateID, 1);
    EXPECT_TRUE(work->isVisible());
    EXPECT_TRUE(main->designWindows().tool->isVisible());
}

TEST_F(DesignStart, CanvasStaysHiddenWithoutTemplatesAndShowsAfterLeavingAndEnteringDesignMode) {
    start();
    QWidget* work = main->designWindows().work;
    EXPECT_FALSE(work->isVisible());
    addTemplate(1, "新模板");
    // Loading shows the canvas although design mode was entered earlier with nothing to show.
    main->canvas()->LoadTemplate(1);
    QApplication::processEvents();
    EXPECT_TRUE(work->isVisible());
    LeaveDesignMode();
    EXPECT_FALSE(work->isVisible());
    // Unlike the first entry in start(), a template is loaded now, so entering design mode alone
    // brings the canvas back.
    EnterDesignMode();
    EXPECT_TRUE(work->isVisible());
}

} // namespace
