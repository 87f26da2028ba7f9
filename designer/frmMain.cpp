// frmMain: menus, toolbar with the template list, status bar, full-screen switch, template deletion.
#include "frmMain.h"

#include "Artwork.h"
#include "Globals.h"
#include "HelpPage.h"
#include "Helpers.h"
#include "Settings.h"
#include "admin/AdminMenus.h"
#include "canvas/frmTemplate.h"
#include "canvas/frmTool.h"
#include "ircodes/frmStudy.h"
#include "mdlMain.h"
#include "os/Installation.h"
#include "properties/PropertySheet.h"
#include "rscodes/frmRS.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using zq::ui::MsgBox;

namespace {

const QString kTitle = QStringLiteral("ZQ7100双投影中控系统—程序设计");

// Probes the learning port: opens it for reading and writing and closes it before returning, so a
// successful test does not keep the port from whoever opens it next. False means the open failed,
// as with a port that does not exist or that another program holds.
bool openAndCloseDevice(int port) {
    QSerialPort serial;
    serial.setPortName(zq::comDevicePath(port));
    if (!serial.open(QIODevice::ReadWrite)) return false;
    serial.close();
    return true;
}

} // namespace

// Menus are built before MDIForm_Load() because that ticks an entry of mnuCommu and would
// otherwise go through unset pointers. The MDI area comes first, as fillWindowMenu() and
// mnuProgram_Click() walk its sub-windows.
frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle);
    setWindowIcon(zq::artwork::appIcon());
    // Sizes are written in twips and divided by 15 twips per pixel: 9840 / 15 = 656 wide, 7620 /
    // 15 = 508 high.
    resize(9840 / 15, 7620 / 15);
    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(QColor(0x80, 0x80, 0x80));
    // Mouse events in the empty area go to the viewport, not to this window; the filter lets
    // eventFilter() see the right click that pops up mnuWindow.
    mdiArea->viewport()->installEventFilter(this);
    setCentralWidget(mdiArea);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    testLearningPort = openAndCloseDevice;
    MDIForm_Load();
}

frmMain::~frmMain() = default;

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    // Adds an action and connects its triggered signal, with ctx as the context object so that the
    // connection ends with it. triggered comes from a user's click, a shortcut or trigger(), not
    // from setChecked(), so handlers may set ticks without calling themselves again.
    auto item = [](QMenu* menu, const QString& caption, auto handler, QObject* ctx) {
        QAction* a = menu->addAction(caption);
        QObject::connect(a, &QAction::triggered, ctx, handler);
        return a;
    };

    mnuFile = bar->addMenu(QStringLiteral("系统(&S)"));
    mnuFileSet = mnuFile->addAction(QStringLiteral("系统设置(&O)"));
    mnuFileSys = mnuFile->addAction(QStringLiteral("备份与恢复(&S)"));
    mnuFileChangePwd = mnuFile->addAction(QStringLiteral("更改密码(&P)"));
    mnuFile->addSeparator();
    mnuSystemNetControl = mnuFile->addAction(QStringLiteral("网络控制器管理"));
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, QStringLiteral("退出(&X)"), [this] { close(); }, this);
    // Gets just the window, so the actions of this menu that it works on must exist by now; keep
    // the call below their creation.
    zq::designer::connectAdminMenus(this);

    mnuTemplate = bar->addMenu(QStringLiteral("模板(&B)"));
    mnuTemplateNew = item(mnuTemplate, QStringLiteral("新建模板(&N)"), [this] { mnuTemplateNew_Click(); }, this);
    mnuDeleteTemplate = item(mnuTemplate, QStringLiteral("删除模板(&D)"), [this] { mnuDeleteTemplate_Click(); }, this);
    mnuTemplateProperty =
        item(mnuTemplate, QStringLiteral("模板属性(&R)"), [this] { mnuTemplateProperty_Click(); }, this);
    mnuTemplate->addSeparator();
    mnuTemplateDefault =
        item(mnuTemplate, QStringLiteral("设置缺省模板(&D)"), [this] { mnuTemplateDefault_Click(); }, this);
    // Both need a chosen template, so they stay disabled until cboTemplates_Click() sees a valid
    // index.
    mnuTemplateProperty->setEnabled(false);
    mnuTemplateDefault->setEnabled(false);

    mnuEdit = bar->addMenu(QStringLiteral("编辑(&T)"));
    mnuProgram = item(mnuEdit, QStringLiteral("编程设计(&P)"), [this] { mnuProgram_Click(); }, this);
    mnuIRcode = mnuEdit->addAction(QStringLiteral("红外码编辑"));
    mnuIRcode->setShortcut(Qt::Key_F4);
    mnuIRcode->setCheckable(true);
    mnu232code = mnuEdit->addAction(QStringLiteral("RS232控制码编辑"));
    mnu232code->setShortcut(Qt::Key_F5);
    mnu232code->setCheckable(true);
    // The code editors join as they are built.
    connect(mnuIRcode, &QAction::triggered, this, [this] { openIrCodeEditor(this); });
    connect(mnu232code, &QAction::triggered, this, [this] { zq::designer::openRsCodeEditor(this); });

    mnuComm = bar->addMenu(QStringLiteral("红外学习端口(&C)"));
    // The index into mnuCommu is the COM number itself, 1 to 8. The port is captured by value
    // because the loop variable is gone when the handler runs.
    for (int port = 1; port <= 2; ++port) {
        mnuCommu[port] = item(mnuComm, QStringLiteral("COM%1").arg(port), [this, port] { mnuCommu_Click(port); }, this);
    }
    mnuCommOthers = mnuComm->addMenu(QStringLiteral("其它"));
    for (int port = 3; port <= 8; ++port) {
        mnuCommu[port] =
            item(mnuCommOthers, QStringLiteral("COM%1").arg(port), [this, port] { mnuCommu_Click(port); }, this);
    }
    for (int port = 1; port <= 8; ++port) mnuCommu[port]->setCheckable(true);
    // Hiding the menu's action takes the whole menu off the bar while its items keep working.
    // mnuFullScreen_Click() remembers this state, so leaving full screen does not bring the menu
    // up by accident.
    mnuComm->menuAction()->setVisible(false);

    mnuWindow = bar->addMenu(QStringLiteral("窗口(&W)"));
    // The window list is rebuilt each time the menu is about to show, whether from the bar or
    // through popup() in eventFilter(), so opening or closing a window needs no update here.
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);
    mnuFullScreen = item(mnuWindow, QStringLiteral("全屏显示(&F)"), [this] { mnuFullScreen_Click(); }, this);
    mnuFullScreen->setCheckable(true);
    mnuWindowTool = item(mnuWindow, QStringLiteral("界面工具(&T)"), [this] { mnuWindowTool_Click(); }, this);
    mnuWindowTool->setCheckable(true);
    mnuWindowProperty = item(mnuWindow, QStringLiteral("属性(&R)"), [this] { mnuWindowProperty_Click(); }, this);
    mnuWindowProperty->setCheckable(true);
    mnuWindowTool->setEnabled(false);
    mnuWindowProperty->setEnabled(false);
    // fillWindowMenu() appends its entries at the end of the menu, so this separator has to stay
    // the last fixed item.
    mnuWindow->addSeparator();

    mnuHelp = bar->addMenu(QStringLiteral("帮助(&H)"));
    mnuHelpContents = item(mnuHelp, QStringLiteral("目录"), [this] { mnuHelpContents_Click(); }, this);
    mnuHelpContents->setShortcut(Qt::Key_F1);
    mnuHelp->addSeparator();
    mnuHelpAbout = item(mnuHelp, QStringLiteral("关于(&A) ZQ系统"), [this] { mnuHelpAbout_Click(); }, this);

    // Popups shown by the canvas and the property window, never in the menu bar.
    mnuProperty = new QMenu(QStringLiteral("属性"), this);
    mnuPropertyName = mnuProperty->addAction(QStringLiteral("对象属性"));
    mnuPropertyName->setEnabled(false);
    mnuProperty->addSeparator();
    mnuGeneral = item(mnuProperty, QStringLiteral("通用"), [this] { mnuGeneral_Click(); }, this);
    mnuPicture = item(mnuProperty, QStringLiteral("图片"), [this] { mnuPicture_Click(); }, this);
    mnuAction = item(mnuProperty, QStringLiteral("动作定义"), [this] { mnuAction_Click(); }, this);
    mnuProperty->addSeparator();
    mnuFullScreen1 = item(mnuProperty, QStringLiteral("全屏显示"), [this] { mnuFullScreen_Click(); }, this);
    mnuFullScreen1->setCheckable(true);
    mnuPropertyClearPicture = new QMenu(QStringLiteral("ClearPicture"), this);
    mnuClearPicture =
        item(mnuPropertyClearPicture, QStringLiteral("清除图片"), [this] { mnuClearPicture_Click(); }, this);
    // F1 and F4/F5 work while the menus are hidden in full-screen mode too.
    addActions({mnuHelpContents, mnuIRcode, mnu232code});
}

void frmMain::buildToolBar() {
    tbToolBar = addToolBar(QStringLiteral("tbToolBar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbProgram = tbToolBar->addAction(QStringLiteral("编程设计"));
    // The data string is the key tbToolBar_ButtonClick() compares; it differs from the caption, so
    // a caption can be reworded freely but a changed key must be changed there too.
    tbProgram->setData(QStringLiteral("模板编程"));
    tbIrCode = tbToolBar->addAction(QStringLiteral("红外工具箱"));
    tbIrCode->setData(QStringLiteral("红外码"));
    tbIrCode->setToolTip(QStringLiteral("进入红外码编辑"));
    tbRsCode = tbToolBar->addAction(QStringLiteral("232控制工具箱"));
    tbRsCode->setData(QStringLiteral("232控制码"));
    tbRsCode->setToolTip(QStringLiteral("编辑RS232控制码"));
    for (QAction* a : {tbProgram, tbIrCode, tbRsCode})
        connect(a, &QAction::triggered, this, [this, a] { tbToolBar_ButtonClick(a->data().toString()); });

    // Label and list share one holder widget, so the toolbar treats them as a single item with its
    // own margin and they stay side by side.
    auto* holder = new QWidget(tbToolBar);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 0, 0, 0);
    QFont big(QStringLiteral("宋体"));
    big.setPointSize(12);
    lblTemplates = new QLabel(QStringLiteral("模板"), holder);
    lblTemplates->setFont(big);
    cboTemplates = new QComboBox(holder);
    cboTemplates->setObjectName(QStringLiteral("cboTemplates"));
    cboTemplates->setFont(big);
    cboTemplates->setEditable(false);
    cboTemplates->setMinimumWidth(3165 / 15);
    row->addWidget(lblTemplates);
    row->addWidget(cboTemplates);
    tbToolBar->addWidget(holder);
    // currentIndexChanged also fires when code changes the index: the first entry added to an
    // empty list selects itself and so loads a template, and clear() reports -1. Choosing the
    // entry already shown fires nothing and does not reload it.
    connect(cboTemplates, &QComboBox::currentIndexChanged, this, [this] { cboTemplates_Click(); });
}

// Panel 0 takes the stretch and holds the status text; panels 1 and 2 are permanent widgets at the
// right for date and time, which temporary status messages do not cover.
void frmMain::buildStatusBar() {
    sbStatusBar = statusBar();
    for (int i = 0; i < 3; ++i) {
        sbPanels[static_cast<std::size_t>(i)] = new QLabel(sbStatusBar);
        if (i == 0)
            sbStatusBar->addWidget(sbPanels[0], 1);
        else
            sbStatusBar->addPermanentWidget(sbPanels[static_cast<std::size_t>(i)]);
    }
    clock_ = new QTimer(this);
    auto tick = [this] {
        QDateTime now = QDateTime::currentDateTime();
        sbPanels[1]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
        sbPanels[2]->setText(now.toString(QStringLiteral("HH:mm:ss")));
    };
    connect(clock_, &QTimer::timeout, this, tick);
    // Run once by hand, or date and time would stay blank until the first timeout a second later.
    tick();
    clock_->start(1000);
}

void frmMain::setStatusText(const QString& text) { sbPanels[0]->setText(text); }

// Takes the learning port from the settings. A value below 1 becomes 1 and is written back. A
// stored 12 is kept: mnuCommTag turns into "12" while no item is ticked.
void frmMain::MDIForm_Load() {
    int port = zq::ValInt(zq::GetRegSetting(zq::Reg::CommPort));
    if (port < 1) {
        zq::SaveRegSetting(zq::Reg::CommPort, QStringLiteral("1"));
        port = 1;
    }
    // A number above 8 has no item: none is ticked and the number is kept for the editor's port.
    tickLearningPort(port);
    mnuCommTag = QString::number(port);
}

// The port items are in no action group, so this loop keeps at most one ticked. A port outside 1
// to 8 clears them all.
void frmMain::tickLearningPort(int port) {
    for (int p = 1; p <= 8; ++p) mnuCommu[static_cast<std::size_t>(p)]->setChecked(p == port);
}

// Follows the template list. An index of -1, as after clear(), just disables the two menu items
// and leaves the canvas as it is; a caller that empties the list has to clear the canvas itself.
// Without a canvas the choice is kept in gCurrentTemplateID.
void frmMain::cboTemplates_Click() {
    int index = cboTemplates->currentIndex();
    if (index < 0) {
        mnuTemplateProperty->setEnabled(false);
        mnuTemplateDefault->setEnabled(false);
        return;
    }
    mnuTemplateProperty->setEnabled(true);
    mnuTemplateDefault->setEnabled(true);
    // The item data holds the TemplateID, which is independent of the position: the first entry,
    // index 0, may well carry ID 7.
    int id = cboTemplates->itemData(index).toInt();
    if (canvas_)
        canvas_->LoadTemplate(id);
    else
        gCurrentTemplateID = id;
}

void frmMain::mnuTemplateNew_Click() {
    frmTemplate dialog(this);
    dialog.OpenTemplate(-1);
}

void frmMain::mnuTemplateProperty_Click() {
    const int index = cboTemplates->currentIndex();
    if (index < 0) return;
    frmTemplate dialog(this);
    dialog.OpenTemplate(cboTemplates->itemData(index).toInt());
}

// Deletes the chosen template with all its rows after a confirmation. Three steps follow each
// other: the database transaction, clearing the canvas if it shows this template, then refilling
// the list. A failure in the first leaves list and canvas untouched.
void frmMain::mnuDeleteTemplate_Click() {
    int index = cboTemplates->currentIndex();
    if (index < 0) return;
    // Checked before the question is asked, so the last remaining template cannot be deleted and
    // the list keeps an entry to load.
    if (cboTemplates->count() < 2) {
        MsgBox(QStringLiteral("系统中至少需要一个模板，不能删除！"), zq::ui::vbExclamation, {}, this);
        return;
    }
    QString question = QStringLiteral("真的要删除模板 [") + cboTemplates->itemText(index) +
                       QStringLiteral("] 码？\r\n\r\n删除后将不能恢复。");
    if (MsgBox(question, zq::ui::vbYesNo + zq::ui::vbQuestion, {}, this) != zq::ui::vbYes) return;
    // Read before the refill, which changes the list and makes the index meaningless.
    const int id = cboTemplates->itemData(index).toInt();
    try {
        // One transaction, so either the rows of all four tables go or none do. The Template row
        // is deleted last, after the rows that refer to it by TemplateID. Table names come from
        // the fixed list; the ID is passed as a bound parameter.
        cnMain.BeginTrans();
        for (const char* table : {"MouseAction", "Buttons", "Panels", "Template"})
            cnMain.execute(QStringLiteral("DELETE FROM %1 WHERE TemplateID=?").arg(QLatin1String(table)), {id});
        cnMain.CommitTrans();
    } catch (const zq::db::DbError&) {
        cnMain.RollbackTrans();
        MsgBox(QStringLiteral("删除模板出现错误，删除失败！"), zq::ui::vbExclamation, {}, this);
        return;
    }
    // The rows are gone: whatever the refill does, the canvas never shows the deleted template again.
    if (canvas_ && gCurrentTemplateID == id) canvas_->ClearTemplate();
    // Has its own try block because the delete is already committed: an error here must not be
    // reported as a failed deletion or lead to a rollback. The list is emptied instead, which also
    // disables the property and default items through cboTemplates_Click().
    try {
        zq::designer::LoadTemplateList();
    } catch (const zq::db::DbError&) {
        cboTemplates->clear();
        if (canvas_) canvas_->ClearTemplate();
    }
}

// Stores the TemplateID, not the list position, so the default stays right when the list is filled
// in another order. The current canvas is not changed.
void frmMain::mnuTemplateDefault_Click() {
    int index = cboTemplates->currentIndex();
    if (index < 0) return;
    if (!zq::SaveSysSetting(zq::setting::DefaultTemplate, QString::number(cboTemplates->itemData(index).toInt())))
        MsgBox(zq::designer::kSaveFailed, zq::ui::vbExclamation, {}, this);
}

void frmMain::mnuProgram_Click() {
    // Windows other than the design windows (a code editor, an administration window) close first.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        QWidget* w = sub->widget();
        if (w != windows_.work && w != windows_.tool && w != windows_.property) sub->close();
    }
    zq::designer::EnterDesignMode();
}

// Maps a button's key to its command. The editors are started through their menu actions, so a
// toolbar click takes the same path as the menu or F4 and F5, including the toggled tick.
void frmMain::tbToolBar_ButtonClick(const QString& key) {
    if (key == QStringLiteral("模板编程"))
        mnuProgram_Click();
    else if (key == QStringLiteral("红外码") && mnuIRcode->isEnabled())
        mnuIRcode->trigger();
    else if (key == QStringLiteral("232控制码") && mnu232code->isEnabled())
        mnu232code->trigger();
}

// Chooses the learning port. The port is tested just when it changes: with mnuCommTag "1" and no
// editor open, choosing COM1 skips the test and COM3 runs it. A failed test warns but does not
// undo the choice, so a device can be connected later.
void frmMain::mnuCommu_Click(int index) {
    if (index < 1 || index > 8) return;
    // An open infrared code editor learns on the chosen port from now on.
    frmStudy* study = irCodeEditor(this);
    const bool changed = study ? study->setLearningPort(index) : mnuCommTag.toInt() != index;
    if (changed && testLearningPort && !testLearningPort(index))
        MsgBox(QStringLiteral("打开指定端口失败,请重新选择端口!"), zq::ui::vbExclamation, {}, this);
    // Needed even when the port is unchanged: clicking a checkable item flips its tick, so
    // choosing the ticked COM1 again would otherwise leave no port ticked.
    tickLearningPort(index);
    mnuCommTag = QString::number(index);
}

bool frmMain::isFullScreenMode() const { return mnuFullScreen->isChecked(); }

void frmMain::mnuFullScreen_Click() {
    // Showing and hiding bars and switching the window state can send events that lead back here;
    // a nested call returns at once instead of undoing a half-finished switch.
    if (fullScreenSwitching_) return;
    fullScreenSwitching_ = true;
    // The new state comes from fullScreen_, not from a tick. Two menu items share this handler and
    // Qt has flipped just the clicked one, so both are set below to agree; isFullScreenMode()
    // relies on that.
    const bool on = !fullScreen_;
    fullScreen_ = on;
    mnuFullScreen->setChecked(on);
    mnuFullScreen1->setChecked(on);
    const QList<QMenu*> menus = {mnuFile, mnuWindow, mnuHelp, mnuEdit};
    if (on) {
        // Must be read before the menus are hidden below, or both would be remembered as hidden
        // and never come back.
        commMenuShownBeforeFullScreen_ = mnuComm->menuAction()->isVisible();
        templateMenuShownBeforeFullScreen_ = mnuTemplate->menuAction()->isVisible();
        for (QMenu* m : menus) m->menuAction()->setVisible(false);
        mnuTemplate->menuAction()->setVisible(false);
        mnuComm->menuAction()->setVisible(false);
        menuBar()->hide();
        tbToolBar->hide();
        sbStatusBar->hide();
        showFullScreen();
    } else {
        tbToolBar->show();
        sbStatusBar->show();
        menuBar()->show();
        for (QMenu* m : menus) m->menuAction()->setVisible(true);
        // The template and learning-port menus come back as they were before.
        mnuTemplate->menuAction()->setVisible(templateMenuShownBeforeFullScreen_);
        mnuComm->menuAction()->setVisible(commMenuShownBeforeFullScreen_);
        // Leaving full screen maximizes the window, whatever size it had before.
        showMaximized();
    }
    // The tool window is told of the switch just while it is ticked as shown and a callback has
    // been set.
    if (mnuWindowTool->isChecked() && setToolFullScreenBox) setToolFullScreenBox(on);
    fullScreenSwitching_ = false;
}

namespace {
// The frame a design window is shown in: its sub-window, or the window itself.
QWidget* frameOf(QWidget* w) {
    // QMdiSubWindow makes itself the parent of the widget it holds, which is why looking at the
    // direct parent is enough. The widget must not be null.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}
} // namespace

void frmMain::mnuWindowTool_Click() {
    QWidget* tool = windows_.tool;
    if (!tool) {
        // The click has already ticked the item, so the tick is taken back when there is no window
        // to show.
        mnuWindowTool->setChecked(false);
        return;
    }
    // Decided by what is on screen, not by the tick, which the click has already flipped. The tick
    // is set from the result at the end.
    const bool show = !frameOf(tool)->isVisible();
    // Closing and opening the window unloads and loads it: it comes back with the select tool and the lock.
    auto* tools = qobject_cast<frmTool*>(tool);
    if (!show && tools) tools->Form_Unload();
    // Frame and content are both switched: in Qt a child that was hidden explicitly stays hidden
    // when its parent is shown, which would leave an empty frame.
    frameOf(tool)->setVisible(show);
    tool->setVisible(show);
    if (show && tools) tools->Form_Load();
    mnuWindowTool->setChecked(show);
}

void frmMain::mnuWindowProperty_Click() {
    QWidget* property = windows_.property;
    if (!property) {
        mnuWindowProperty->setChecked(false);
        return;
    }
    const bool show = !frameOf(property)->isVisible();
    frameOf(property)->setVisible(show);
    property->setVisible(show);
    mnuWindowProperty->setChecked(show);
}

// Brings up the property window on a given tab. Unlike mnuWindowProperty_Click() it never hides
// the window, so it can be called while the window is open. From the callers below, tab 0 is
// general, 1 pictures and 2 actions.
void frmMain::showPropertyTab(int index) {
    QWidget* property = windows_.property;
    if (!property) return;
    if (!frameOf(property)->isVisible()) {
        frameOf(property)->setVisible(true);
        property->setVisible(true);
        mnuWindowProperty->setChecked(true);
    }
    if (windows_.sheet) windows_.sheet->showTab(index);
}

void frmMain::mnuGeneral_Click() { showPropertyTab(0); }
void frmMain::mnuPicture_Click() { showPropertyTab(1); }
void frmMain::mnuAction_Click() { showPropertyTab(2); }

void frmMain::mnuClearPicture_Click() {
    if (windows_.sheet) windows_.sheet->ClearPic();
}

// Replaces the window entries at the end of mnuWindow. windowListActions_ holds just the entries
// made here, so the fixed items above them survive the removal. Hidden sub-windows are left out,
// such as a tool window switched off; they return through their own menu items.
void frmMain::fillWindowMenu() {
    for (QAction* a : std::as_const(windowListActions_)) {
        mnuWindow->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (!sub->isVisible()) continue;
        QAction* a = mnuWindow->addAction(sub->windowTitle());
        a->setCheckable(true);
        a->setChecked(sub == mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { mdiArea->setActiveSubWindow(sub); });
        windowListActions_ << a;
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdiArea->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        // Only a click on the frame's own client area: a release that a child window let through is not one.
        if (m->button() == Qt::RightButton && m->modifiers() == Qt::NoModifier &&
            !mdiArea->viewport()->childAt(m->position().toPoint())) {
            // popup() wants screen coordinates, while childAt() above takes viewport ones. As the
            // menu also holds the full-screen item, this gives a way back while the menu bar is
            // hidden. Returning true stops further handling of the release.
            mnuWindow->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::mnuHelpContents_Click() { zq::ShowHelpPage(this); }

void frmMain::mnuHelpAbout_Click() {
    // Each part goes through toInt(), so a missing or non-numeric part shows as 0 and leading
    // zeros drop out: "2.5" gives 2.5.0 and "1.04.3" gives 1.4.3.
    QString version = QStringLiteral("%1.%2.%3")
                          .arg(QCoreApplication::applicationVersion().section('.', 0, 0).toInt())
                          .arg(QCoreApplication::applicationVersion().section('.', 1, 1).toInt())
                          .arg(QCoreApplication::applicationVersion().section('.', 2, 2).toInt());
    QString text = QStringLiteral("ZQ7100 程序设计  版本: ") + version + QStringLiteral("\r\n维朗科技有限公司 ") +
                   zq::os::Installation::current().webAddress();
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("关于 ZQ7100 程序设计"));
    box.setIconPixmap(zq::artwork::appIcon().pixmap(48));
    box.setText(QStringLiteral("ZQ7100 程序设计"));
    box.setInformativeText(text);
    box.exec();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Every other window closes with the main window; the close is never cancelled.
    mdiArea->closeAllSubWindows();
    // Covers windows outside the MDI area. This window is skipped, as closing it here would enter
    // closeEvent() again, and so are hidden ones, such as popup menus not on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->close();
    event->accept();
}
