// The tray volume window: its step queue paced by tmrVol and the controller's answers, tray messages, menu.
#include "frmSetVol.h"

#include "Artwork.h"
#include "ControllerCommands.h"
#include "Settings.h"
#include "frmMain.h"
#include "os/Installation.h"
#include "ui/Geometry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

using namespace zq;
using namespace zq::console;

namespace zq::console {

// Queues volume steps from the control and sends them to the controller one at a time, and also
// answers the tray icon's messages. Changes and resets append rows to volumeQueue and start
// tmrVol; each tick sends one row if the link is free, and an empty queue ends with a volume
// query. The link's busy flags are shared with the rest of the console, so a tick must claim the
// link before it writes. The window is only hidden when closed, until the exit item really ends
// it.
VolumeQueue resetVolumeRows(int line, int level) {
    VolumeQueue rows;
    if (level <= 0) return rows;
    const int code = volumeUpCode(line);
    const QDateTime now = QDateTime::currentDateTime();
    // The remainder goes first, then the whole fives: level 23 gives 3, 5, 5, 5, 5, which adds up
    // to 23.
    rows.push_back({code, level % 5, now});
    for (int k = 0; k < level / 5; ++k) rows.push_back({code, 5, now});
    return rows;
}

// Infers the taskbar's side from where the work area lies within the screen. Coordinates are
// relative to that screen, so PlaceNearTray shifts them before and after the call.
QPoint placeNearTray(const QRect& workArea, const QSize& screen, const QSize& window, const QPoint& current,
                     int margin) {
    const int left = workArea.left(), top = workArea.top();
    // Computed from left and width because QRect::right() and bottom() are one pixel less than the
    // true edge.
    const int right = workArea.left() + workArea.width(), bottom = workArea.top() + workArea.height();
    if (left == 0 && top == 0) {
        // Full width means the bar is at the bottom. On a 1920 by 1080 screen with a work area
        // 1040 high, a 246 by 245 window and margin 3 go to (1671, 792). A narrower work area
        // means a bar on the right, and the window touches it without a side margin.
        if (right >= screen.width())
            return {right - window.width() - margin, bottom - window.height() - margin};
        return {right - window.width(), bottom - window.height() - margin};
    }
    if (left == 0 && top > 0) return {screen.width() - window.width(), top};
    if (left > 0 && top == 0) return {left, screen.height() - window.height() - margin};
    return current;
}

} // namespace zq::console

namespace {
// A QPointer clears itself when the window is destroyed, so instance() then returns null and not a
// dangling pointer.
QPointer<frmSetVol> gVolumeWindow;
}

frmSetVol* frmSetVol::instance() { return gVolumeWindow.data(); }

frmSetVol::frmSetVol(frmMain& main, int tickMs)
    : QWidget(&main, Qt::Tool | Qt::FramelessWindowHint), main_(main) {
    setObjectName(QStringLiteral("frmSetVol"));
    setFixedSize(ui::twipsToPixels(3690), ui::twipsToPixels(3675));
    atvSetVol = new ZQVol(this);
    atvSetVol->setObjectName(QStringLiteral("atvSetVol"));
    atvSetVol->setGeometry(0, 0, ui::twipsToPixels(3495), ui::twipsToPixels(3375));
    chkAutoHide = new QCheckBox(QStringLiteral("自动隐藏"), this);
    chkAutoHide->setObjectName(QStringLiteral("chkAutoHide"));
    chkAutoHide->setChecked(true);
    chkAutoHide->move(ui::twipsToPixels(120), ui::twipsToPixels(3390));
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(artwork::appIcon().pixmap(32));
    imgIcon->hide();

    tmrVol.setInterval(tickMs);
    tmrVol.setTimerType(Qt::PreciseTimer);
    connect(&tmrVol, &QTimer::timeout, this, &frmSetVol::tmrVol_Timer);

    mnuMain = new QMenu(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    mnuSetVol = mnuMain->addAction(QStringLiteral("音量(&V)"));
    // While this item is disabled, a left click on the tray icon is ignored too; see
    // Form_MouseMove.
    mnuSetVol->setEnabled(false);
    mnuAbout = mnuMain->addAction(QStringLiteral("关于(&A)"));
    mnuMain->addSeparator();
    mnuExit = mnuMain->addAction(QStringLiteral("退出(&X)"));
    connect(mnuSetVol, &QAction::triggered, this, &frmSetVol::mnuSetVol_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmSetVol::mnuAbout_Click);
    connect(mnuExit, &QAction::triggered, this, &frmSetVol::mnuExit_Click);
    // Uses clicked, which only user action emits. The setChecked call in Form_Load therefore does
    // not write the setting back.
    connect(chkAutoHide, &QCheckBox::clicked, this, &frmSetVol::chkAutoHide_Click);
    connect(atvSetVol, &ZQVol::Change, this, &frmSetVol::atvSetVol_Change);
    connect(atvSetVol, &ZQVol::ResetVol, this, &frmSetVol::atvSetVol_ResetVol);

    gVolumeWindow = this;
    Form_Load();
}

// Destroyed with the main window, after its link: nothing of the link is touched here.
frmSetVol::~frmSetVol() = default;

// Also drops steps not yet sent, and runs again whenever the window is opened from the menu. A
// missing setting leaves the box as it is; any stored value except "0" ticks it.
void frmSetVol::Form_Load() {
    volumeQueue.clear();
    const QString stored = GetRegSetting(Reg::AutoHideVolPannel, QString());
    if (!stored.isEmpty()) chkAutoHide->setChecked(stored.trimmed() != QStringLiteral("0"));
}

void frmSetVol::atvSetVol_Change(int Channel, int Volume) {
    volumeQueue.push_back({Channel, Volume, QDateTime::currentDateTime()});
    // Starting a running QTimer would restart its interval, so quick successive changes could keep
    // putting off the next tick.
    if (!tmrVol.isActive()) tmrVol.start();
}

void frmSetVol::atvSetVol_ResetVol(int Channel, int Volume) {
    if (Volume == 0) return;
    // Set at once and not at the first tick, so the link already counts as taken while the rows
    // wait.
    main_.link->gVolumeWindowBusy = true;
    for (const auto& row : resetVolumeRows(Channel, Volume)) volumeQueue.push_back(row);
    if (!tmrVol.isActive()) tmrVol.start();
}

void frmSetVol::sendVolumeFrame(const QByteArray& frame) {
    ControllerLink& link = *main_.link;
    link.trayState.icon = TrayIcon::imgWorking;
    main_.trayChanged(link.trayState);
    comm::SerialPort& port = link.MSComm1;
    try {
        // A time-out closed the port: it opens again quietly; when it cannot, the time-out ends the step.
        if (!port.PortOpen() && !link.portMarkedInvalid()) port.setPortOpen(true);
        if (port.PortOpen()) {
            // Old input goes before the write: emptied after it, a quick answer would be thrown away.
            link.RxBuffer.clear();
            port.setInBufferCount(0);
            port.setRThreshold(7);
            port.Output(frame);
        }
    } catch (const comm::CommError&) {
    }
    // The time-out is armed even if the port stayed shut or the write failed. gLinkBusy is not
    // cleared here, so without it a lost step would hold up the queue.
    link.tmrOver.stop();
    link.tmrOver.setInterval(link.timings().frameTimeoutMs);
    link.tmrOver.start();
}

void frmSetVol::tmrVol_Timer() {
    ControllerLink& link = *main_.link;
    // The row stays queued and the next tick tries again, so steps go out no faster than the link
    // becomes free.
    if (link.gLinkBusy) return;
    // Whatever goes out now is this window's: the answer completes no queued row.
    link.gLinkBusy = true;
    link.gCurrentQueueRow.reset();
    // After the last step one query asks for the resulting volumes. The timer stops first, so this
    // happens once per batch.
    if (volumeQueue.empty()) {
        tmrVol.stop();
        link.gVolumeWindowBusy = false;
        sendVolumeFrame(link.frames.VolumeQuery());
        return;
    }
    link.gVolumeWindowBusy = true;
    const VolumeStepRow row = volumeQueue.front();
    // Removed before sending: a step that gets no answer is not repeated from this queue.
    volumeQueue.pop_front();
    // A muted line is never raised: the same filter as the console's own volume frames.
    std::array<bool, 4> muted{};
    // Mutes are read when the step is sent, so muting a line also affects steps queued earlier.
    for (int line = 0; line < 4; ++line)
        muted[size_t(line)] = atvSetVol->IsMute(line);
    const quint8 code = adjustVolumeCodeForMutes(quint8(row.Channel), muted);
    sendVolumeFrame(link.frames.DigitalVolume(code, quint8(row.VolChange)));
}

// Activation matters as well as visibility, because auto-hide reacts to the window losing it.
void frmSetVol::showOwned() {
    show();
    raise();
    activateWindow();
}

void frmSetVol::Form_MouseMove(int, int, float X, float) {
    // X carries a tray message number, not a position; other values are ignored.
    switch (int(X)) {
    case kTrayLeftUp:
        if (mnuSetVol->isEnabled()) {
            PlaceNearTray();
            showOwned();
        }
        break;
    case kTrayLeftDoubleClick:
        main_.showNormal();
        main_.hide();
        QCoreApplication::processEvents();
        main_.show();
        main_.raise();
        main_.activateWindow();
        break;
    case kTrayRightUp:
        ++menuPopups_;
        mnuMain->popup(QCursor::pos());
        break;
    default:
        break;
    }
}

void frmSetVol::PlaceNearTray() {
    QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect full = screen->geometry();
    // Moves the work area to the screen's own origin, as placeNearTray tests for 0. The screen's
    // top left is added back for move().
    QRect wa = screen->availableGeometry().translated(-full.topLeft());
    move(full.topLeft() + placeNearTray(wa, full.size(), frameGeometry().size(), pos() - full.topLeft(),
                                        ui::twipsToPixels(50)));
}

void frmSetVol::mnuSetVol_Click() {
    Form_Load();
    PlaceNearTray();
    showOwned();
}

QString frmSetVol::aboutText() const {
    const QString v = QCoreApplication::applicationVersion();
    // Missing or non-numeric parts become 0, so "5.2" is shown as 5.2.0.
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(v.section('.', 0, 0).toInt())
                                .arg(v.section('.', 1, 1).toInt())
                                .arg(v.section('.', 2, 2).toInt());
    QString company = QCoreApplication::organizationName();
    if (company.isEmpty()) company = QStringLiteral("维朗科技有限公司");
    return QStringLiteral("ZQ版本:") + version + QStringLiteral("@") +
           main_.link->gControllerVersionText.left(18) + QStringLiteral("\r\n") + company + QStringLiteral(" ") +
           os::Installation::current().webAddress();
}

void frmSetVol::mnuAbout_Click() {
    QMessageBox box(&main_);
    box.setWindowTitle(QStringLiteral("关于 ZQ PC 智能控制"));
    box.setIconPixmap(imgIcon->pixmap(Qt::ReturnByValue));
    box.setText(QStringLiteral("ZQ PC 智能控制"));
    box.setInformativeText(aboutText());
    box.exec();
}

void frmSetVol::mnuExit_Click() {
    main_.removeTrayIcon();
    if (main_.Capwnd2->isVisible()) main_.Capwnd2->stopCapture();
    // Must be set before the windows are closed, otherwise closeEvent would refuse and only hide
    // this one.
    exiting_ = true;
    tmrVol.stop();
    // Closing one window may destroy others in the list; guarded pointers turn null and are
    // skipped.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this) windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        if (w) w->close();
    hide();
    main_.commands->gExitRequested = true;
}

void frmSetVol::chkAutoHide_Click() {
    SaveRegSetting(Reg::AutoHideVolPannel, chkAutoHide->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmSetVol::Form_Deactivate() {
    if (chkAutoHide->isChecked()) hide();
}

void frmSetVol::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event both on gaining and on losing activation, so isActiveWindow() picks out
    // the loss.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) Form_Deactivate();
}

void frmSetVol::closeEvent(QCloseEvent* event) {
    if (exiting_) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}
