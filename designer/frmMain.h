// ZQMaker's main window: the frame of the canvas, tool and property windows and the code editors.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QStatusBar;
class QTimer;

namespace zq::designer {
class PropertySheet;

// What the main window needs of the design canvas (the canvas window implements it).
class TemplateCanvas {
public:
    virtual ~TemplateCanvas() = default;
    virtual void LoadTemplate(int templateId) = 0;
    // Shows no template (after the shown one was deleted and no other could be loaded).
    virtual void ClearTemplate() = 0;
    // Whether a template is on show (design mode shows the canvas only then).
    virtual bool showsTemplate() const { return true; }
};

// The child windows of design mode, as far as they exist.
struct DesignWindows {
    QWidget* work = nullptr;     // frmWork
    QWidget* tool = nullptr;     // frmTool
    QWidget* property = nullptr; // frmProperty
    PropertySheet* sheet = nullptr; // the same window, as the canvas uses it
};

} // namespace zq::designer

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // Menus, in the order of the menu bar.
    QMenu* mnuFile;
    QAction *mnuFileSet, *mnuFileSys, *mnuFileChangePwd, *mnuSystemNetControl, *mnuFileExit;
    QMenu* mnuTemplate;
    QAction *mnuTemplateNew, *mnuDeleteTemplate, *mnuTemplateProperty, *mnuTemplateDefault;
    QMenu* mnuEdit;
    QAction *mnuProgram, *mnuIRcode, *mnu232code;
    QMenu* mnuComm;
    std::array<QAction*, 9> mnuCommu{}; // index = port number 1..8 (COM3..COM8 under 其它)
    QMenu* mnuCommOthers;
    QMenu* mnuWindow;
    QAction *mnuFullScreen, *mnuWindowTool, *mnuWindowProperty;
    QMenu* mnuHelp;
    QAction *mnuHelpContents, *mnuHelpAbout;
    // Popups of other windows.
    QMenu* mnuProperty;
    QAction *mnuPropertyName, *mnuGeneral, *mnuPicture, *mnuAction, *mnuFullScreen1;
    QMenu* mnuPropertyClearPicture;
    QAction* mnuClearPicture;

    QToolBar* tbToolBar;
    QAction *tbProgram, *tbIrCode, *tbRsCode; // keys "模板编程", "红外码", "232控制码"
    QLabel* lblTemplates;
    QComboBox* cboTemplates;
    QStatusBar* sbStatusBar;
    std::array<QLabel*, 3> sbPanels{}; // panel 1 activity, 2 date, 3 time
    QMdiArea* mdiArea;

    // Port number chosen for infrared learning ("1" to "8"; a larger stored number is kept as is).
    QString mnuCommTag;

    void MDIForm_Load();
    void cboTemplates_Click();
    void mnuTemplateNew_Click();
    void mnuTemplateProperty_Click();
    void mnuDeleteTemplate_Click();
    void mnuTemplateDefault_Click();
    void mnuProgram_Click();
    void mnuCommu_Click(int index);
    void mnuFullScreen_Click();
    void mnuWindowTool_Click();
    void mnuWindowProperty_Click();
    // Object popup: shows the property window when hidden and chooses its tab 0, 1 or 2.
    void mnuGeneral_Click();
    void mnuPicture_Click();
    void mnuAction_Click();
    void mnuClearPicture_Click();
    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();
    void tbToolBar_ButtonClick(const QString& key);
    void setStatusText(const QString& text);
    bool isFullScreenMode() const;

    // The canvas and the design windows, as they exist; sub-windows of the document area.
    void setCanvas(zq::designer::TemplateCanvas* canvas) { canvas_ = canvas; }
    zq::designer::TemplateCanvas* canvas() const { return canvas_; }
    zq::designer::DesignWindows& designWindows() { return windows_; }
    // Opens a serial port by number and closes it again: the learning-port test (tests replace it).
    std::function<bool(int port)> testLearningPort;
    // The tool window's full-screen check box follows the switch (set by the tool window).
    std::function<void(bool on)> setToolFullScreenBox;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void fillWindowMenu();
    void tickLearningPort(int port);
    void showPropertyTab(int index);
    zq::designer::TemplateCanvas* canvas_ = nullptr;
    zq::designer::DesignWindows windows_;
    QList<QAction*> windowListActions_;
    bool fullScreen_ = false;
    bool commMenuShownBeforeFullScreen_ = false;
    bool templateMenuShownBeforeFullScreen_ = true;
    bool fullScreenSwitching_ = false;
    QTimer* clock_ = nullptr;
};
