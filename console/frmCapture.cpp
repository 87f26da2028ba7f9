// The video monitor window: full-screen capture while active, the main window's small picture afterwards.
#include "frmCapture.h"

#include "ConsoleState.h"
#include "GraphicButton.h"
#include "frmMain.h"
#include "ui/Geometry.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <memory>

using namespace zq;
using namespace zq::console;

namespace zq::console {

namespace {
// Set from outside and not owned here; while it is set, captureBackend returns it instead of the
// console's own.
CaptureBackend* gBackend = nullptr;
// Card types 1 and -1 share the Capwnd controls. Type 2 is tested separately and takes the
// SDK_20001 controls; with other types no capture control is called.
bool usesCaptureWindow(int kind) { return kind == 1 || kind == -1; }
} // namespace

// Only the full-screen window's two controls are stored, since they come and go with it. The main
// window's two are read from main_ at each request, and attaching them here has no effect.
void ConsoleCaptureBackend::attachWindow(CaptureControl control, CaptureWindow* window) {
    if (control == CaptureControl::Capwnd1) capwnd1_ = window;
    if (control == CaptureControl::SDK_20001) sdk1_ = window;
}

CaptureWindow* ConsoleCaptureBackend::window(CaptureControl control) const {
    switch (control) {
    case CaptureControl::Capwnd1: return capwnd1_;
    case CaptureControl::SDK_20001: return sdk1_;
    case CaptureControl::MainCapwnd2: return main_.Capwnd2;
    case CaptureControl::MainSDK_20001: return main_.SDK_20001;
    }
    return nullptr;
}

// Turns dispatch numbers into calls on the capture window. Starting is skipped when it already
// runs, so Connect followed by Preview starts it once. Format has no case and does nothing, Size
// needs exactly two arguments, and a control whose window is closed is passed over.
void ConsoleCaptureBackend::call(CaptureControl control, int dispatch, const QVariantList& args) {
    CaptureWindow* w = window(control);
    if (!w) return;
    switch (dispatch) {
    case capture::Connect:
    case capture::Preview:
    case capture::Overlay:
    case capture::CardShow:
        if (!w->isRunning()) w->start();
        break;
    case capture::Stop: w->stopCapture(true); break;
    case capture::Disconnect:
    case capture::CardStop: w->stopCapture(false); break;
    case capture::Size:
        if (args.size() == 2) w->resizeVideo(args[0].toInt(), args[1].toInt());
        break;
    default: break;
    }
}

int ConsoleCaptureBackend::property(CaptureControl control, int dispatch) {
    CaptureWindow* w = window(control);
    if (w && dispatch == capture::Running) return w->isRunning() ? 1 : 0;
    return 0;
}

CaptureBackend& captureBackend(frmMain& main) {
    if (gBackend) return *gBackend;
    static QPointer<frmMain> owner;
    static std::unique_ptr<ConsoleCaptureBackend> own;
    // The back-end holds a reference to its main window, so another window needs a new one. The
    // QPointer becomes null when the old window is destroyed, so even a new window at the same
    // address is recognised as different.
    if (!own || owner != &main) {
        own = std::make_unique<ConsoleCaptureBackend>(main);
        owner = &main;
    }
    return *own;
}

void setCaptureBackend(CaptureBackend* backend) { gBackend = backend; }

void ShowCaptureWindow(frmMain& main, bool menuEnabled) {
    if (!menuEnabled) return;
    CaptureBackend& backend = captureBackend(main);
    // The main window is hidden and its small picture ended before the full-screen window starts
    // its own on activation. leave() reverses this.
    main.hide();
    if (usesCaptureWindow(gCaptureCardType)) {
        backend.call(CaptureControl::MainCapwnd2, capture::Stop);
        backend.call(CaptureControl::MainCapwnd2, capture::Disconnect);
    } else if (gCaptureCardType == 2) {
        backend.call(CaptureControl::MainSDK_20001, capture::CardStop);
    }
    auto* w = new frmCapture(main, backend);
    w->showFullScreen();
    w->activateWindow();
}

} // namespace zq::console

frmCapture::frmCapture(frmMain& main, CaptureBackend& backend)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), main_(main), backend_(backend) {
    setObjectName(QStringLiteral("frmCapture"));
    // close() deletes the window through the event loop, not at once. leave() depends on that,
    // because it goes on using members after close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twipsToPixels(9480), ui::twipsToPixels(7080));
    Capwnd1 = new CaptureWindow(this);
    Capwnd1->setObjectName(QStringLiteral("Capwnd1"));
    Capwnd1->setToolTip(QStringLiteral("视频监视窗口"));
    Capwnd1->setFocusPolicy(Qt::StrongFocus);
    Capwnd1->installEventFilter(this);
    Capwnd1->hide();
    SDK_20001 = new CaptureWindow(this);
    SDK_20001->setObjectName(QStringLiteral("SDK_20001"));
    SDK_20001->setFocusPolicy(Qt::StrongFocus);
    SDK_20001->hide();
    cmdExit = new QPushButton(QStringLiteral("返回"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("返回控制界面"));
    QFont f(QStringLiteral("楷体_GB2312"));
    f.setPointSizeF(8.25);
    cmdExit->setFont(f);
    cmdExit->resize(ui::twipsToPixels(510), ui::twipsToPixels(375));
    cmdExit->move(0, height() - cmdExit->height());
    mnuPop = new QMenu(this);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    mnuExit = mnuPop->addAction(QStringLiteral("退出"));
    mnuPop->setDefaultAction(mnuExit);
    connect(cmdExit, &QPushButton::clicked, this, &frmCapture::cmdExit_Click);
    connect(mnuExit, &QAction::triggered, this, &frmCapture::mnuExit_Click);
    // Attached before the window can be activated, since the first Connect looks the control up
    // through these pointers.
    backend_.attachWindow(CaptureControl::Capwnd1, Capwnd1);
    backend_.attachWindow(CaptureControl::SDK_20001, SDK_20001);
    Form_Load();
}

// Takes the pointers back, so a later call for these controls finds null and does nothing instead
// of reaching a deleted window.
frmCapture::~frmCapture() {
    backend_.attachWindow(CaptureControl::Capwnd1, nullptr);
    backend_.attachWindow(CaptureControl::SDK_20001, nullptr);
}

void frmCapture::Form_Load() {
    QScreen* screen = QGuiApplication::primaryScreen();
    displayMode = screen ? screen->size() : QSize();
    if (usesCaptureWindow(gCaptureCardType)) {
        displayMode = QSize(640, 480);
        Capwnd1->show();
    } else if (gCaptureCardType == 2) {
        SDK_20001->show();
    }
}

// Starts the picture when the window becomes active. active_ pairs each start with one stop in
// Form_Deactivate, and left_ keeps a late activation from starting the picture again after
// leave().
void frmCapture::Form_Activate() {
    if (left_ || active_) return;
    active_ = true;
    if (usesCaptureWindow(gCaptureCardType)) {
        backend_.setTemporaryDisplayMode(displayMode);
        // The screen keeps its mode, so the button keeps to the window's lower left itself.
        cmdExit->move(0, height() - cmdExit->height());
        Capwnd1->setGeometry(0, 0, width(), height());
        Capwnd1->setFocus();
        // Raised after the capture window has been stretched over the whole area, which would
        // otherwise cover the button.
        cmdExit->raise();
        backend_.call(CaptureControl::Capwnd1, capture::Connect);
        backend_.call(CaptureControl::Capwnd1, capture::Format, {1});
        backend_.call(CaptureControl::Capwnd1, capture::Size, {640, 480});
    } else if (gCaptureCardType == 2) {
        cmdExit->move(ui::twipsToPixels(100), height() - cmdExit->height() - ui::twipsToPixels(100));
        SDK_20001->setGeometry(0, 0, width(), height());
        SDK_20001->setFocus();
        cmdExit->raise();
        backend_.call(CaptureControl::SDK_20001, capture::CardShow, {gVideoDisplayMode != 0});
    }
}

void frmCapture::Form_Deactivate() {
    if (left_ || !active_) return;
    active_ = false;
    backend_.restoreDisplayMode();
    if (usesCaptureWindow(gCaptureCardType)) {
        backend_.call(CaptureControl::Capwnd1, capture::Stop);
        backend_.call(CaptureControl::Capwnd1, capture::Disconnect);
    } else if (gCaptureCardType == 2) {
        backend_.call(CaptureControl::SDK_20001, capture::CardStop);
    }
}

// The one way out for both the button and the menu. It ends the full-screen picture, closes,
// starts the small picture again and shows the main window. A second call does nothing.
void frmCapture::leave() {
    if (left_) return;
    // Set before close(), so that the deactivation caused by closing does not stop the controls a
    // second time.
    left_ = true;
    if (usesCaptureWindow(gCaptureCardType)) {
        backend_.restoreDisplayMode();
        backend_.call(CaptureControl::Capwnd1, capture::Stop);
        backend_.call(CaptureControl::Capwnd1, capture::Disconnect);
    } else if (gCaptureCardType == 2) {
        backend_.call(CaptureControl::SDK_20001, capture::CardStop);
    }
    close();
    if (usesCaptureWindow(gCaptureCardType)) {
        backend_.call(CaptureControl::MainCapwnd2, capture::Connect);
        backend_.call(CaptureControl::MainCapwnd2, capture::Format, {1});
        // Mode 0 asks for Preview and mode 1 for Overlay; with another value only Connect, Format
        // and Size are sent.
        if (gVideoDisplayMode == 0) backend_.call(CaptureControl::MainCapwnd2, capture::Preview);
        if (gVideoDisplayMode == 1) backend_.call(CaptureControl::MainCapwnd2, capture::Overlay);
        backend_.call(CaptureControl::MainCapwnd2, capture::Size, {gVideoWidth, gVideoHeight});
    } else if (gCaptureCardType == 2) {
        backend_.call(CaptureControl::MainSDK_20001, capture::CardShow, {gVideoDisplayMode != 0});
    }
    main_.show();
}

void frmCapture::cmdExit_Click() { leave(); }
void frmCapture::mnuExit_Click() { leave(); }

void frmCapture::Capwnd1_KeyDown(int KeyCode, int) {
    // Key codes 49 to 121 run from the digit 1 to F10, so Escape (27), Enter (13) and the space
    // bar (32) open no menu.
    if (KeyCode < 49 || KeyCode > 121) return;
    ++menuPopups_;
    // popup() returns at once; the choice arrives later through mnuExit's triggered signal.
    mnuPop->popup(QCursor::pos(), mnuExit);
}

void frmCapture::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Activation is handled as a state change of the window, so switching to another program stops
    // the picture and coming back starts it again.
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow())
        Form_Activate();
    else
        Form_Deactivate();
}

// Only Capwnd1 has this filter installed. Its key presses end here and do not reach the capture
// window; the keys of SDK_20001 take their normal way.
bool frmCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Capwnd1 && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        Capwnd1_KeyDown(vbKeyCode(ke), vbShift(ke->modifiers()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
