// frmSplash: borderless, topmost start-up window of 6465 x 4830 twips.
#include "frmSplash.h"

#include "Artwork.h"
#include "Globals.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using zq::ui::twipsToPixels;

namespace {
// Shows the progress of the start and, when needed, holds it up or ends it. The preparation code
// drives it through the PrepareProgress overrides, which only change the child widgets. One
// button, cmdExit, serves two purposes, told apart by its caption: with "继续" it sets blnContinue,
// which waitForContinue waits for, and with "退出" it closes the window and emits unloaded. The wait
// cursor pushed by the constructor is popped once, either by showStartFailure or by the
// destructor, with cursorSet_ recording who still has to do it.
QRect twipsRect(int l, int t, int w, int h) {
    return QRect(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
}
// Labels on the picture: the text colour only, the background shows through (a palette, not a style sheet,
// which would cost the start-up a style sheet engine).
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setAutoFillBackground(false);
}
} // namespace

frmSplash::frmSplash(bool showVersionLabel)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("ZQ智能中央控制系统"));
    setWindowIcon(zq::artwork::appIcon());
    setFixedSize(twipsToPixels(6465), twipsToPixels(4830));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);
    // Uses size(), so the fixed size must be set before this.
    background_ = zq::artwork::splashPicture(size());

    prog = new QProgressBar(this);
    prog->setGeometry(twipsRect(720, 3720, 5175, 255));
    prog->setTextVisible(false);
    prog->hide();

    cmdExit = new QPushButton(QStringLiteral("退出"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(twipsRect(450, 4140, 1230, 510));
    cmdExit->setToolTip(QStringLiteral("程序启动错误"));
    cmdExit->setDefault(true);
    cmdExit->hide();
    connect(cmdExit, &QPushButton::clicked, this, &frmSplash::cmdExit_Click);

    lblShow = new QLabel(this);
    lblShow->setGeometry(twipsRect(45, 45, 1230, 510));
    lblShow->setAttribute(Qt::WA_TranslucentBackground);
    // QLabel has no double-click signal; the event filter picks the event up instead.
    lblShow->installEventFilter(this);

    lblPrompt = new QLabel(QStringLiteral("正在加载..."), this);
    setTextColour(lblPrompt, QColor(0x00, 0x00, 0x00));
    placeLabel(lblPrompt, 765, 3420);
    lblPrompt->hide();

    lblErr = new QLabel(QStringLiteral("程序启动错误"), this);
    setTextColour(lblErr, QColor(0xff, 0x00, 0x00));
    placeLabel(lblErr, 315, 3420);
    lblErr->hide();

    Label1 = new QLabel(QStringLiteral("For Windows 9X/NT/2000/XP"), this);
    QFont f2(QStringLiteral("宋体"));
    f2.setPointSizeF(10.5);
    Label1->setFont(f2);
    setTextColour(Label1, QColor(0x00, 0x00, 0xc0));
    Label1->setGeometry(twipsRect(2880, 2730, 2850, 210));
    Label1->setVisible(showVersionLabel);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet_ = true;
}

frmSplash::~frmSplash() {
    // After showStartFailure the flag is already false, and popping again would remove a cursor
    // this window did not set.
    if (cursorSet_) QApplication::restoreOverrideCursor();
}

void frmSplash::placeLabel(QLabel* label, int leftTwips, int topTwips) {
    label->move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    label->adjustSize();
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), background_);
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // Key preview: Enter and Esc press the default-and-cancel button while it is shown.
    int key = event->key();
    // A plain QWidget has no default-button handling like QDialog's, so the keys are matched here.
    // While the button is hidden they pass on and do nothing special.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && cmdExit->isVisible()) {
        cmdExit->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblShow && event->type() == QEvent::MouseButtonDblClick) {
        lblShow_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::cmdExit_Click() {
    // The caption is the state: whoever changes the button's text elsewhere changes what a press
    // does here.
    if (cmdExit->text() != QStringLiteral("退出")) {
        blnContinue = true;
        return;
    }
    hide();
    emit unloaded();
    // Deferred because this runs inside the button's own click signal; deleting the window at once
    // would destroy the sender while it is still emitting.
    deleteLater();
}

void frmSplash::lblShow_DblClick() {
    // While "继续" waits or a failure is shown the splash is the only way on or out: it stays.
    if (!cmdExit->isHidden()) return;
    hide();
}

// Call showContinue first: it clears blnContinue, and a value left over from an earlier wait would
// end this one at once.
void frmSplash::waitForContinue() {
    QEventLoop loop;
    // Slots run in the order they were connected. cmdExit_Click was connected in the constructor,
    // so blnContinue is already set when this lambda tests it.
    QMetaObject::Connection c = connect(cmdExit, &QPushButton::clicked, &loop, [&] {
        if (blnContinue) loop.quit();
    });
    // Skipped when the press came before the call, as the loop would otherwise wait for a second
    // one.
    if (!blnContinue) loop.exec();
    disconnect(c);
}

void frmSplash::showStartFailure(const QString& description) {
    const QString head = zq::currentProgram() == zq::Program::Console ? QStringLiteral("程序启动失败：")
                                                                       : QStringLiteral("程序启动失败:");
    lblPrompt->hide();
    prog->hide();
    lblErr->setText(head + QStringLiteral("\n\n") + description);
    lblErr->setWordWrap(true);
    // The text wraps within the window and ends above 退出: a long one grows upwards, no higher than
    // below the hot spot; what still does not fit is in the button's tool tip.
    const int width = this->width() - twipsToPixels(315) - twipsToPixels(300);
    const int bottom = cmdExit->y() - twipsToPixels(60);
    const int highest = twipsToPixels(45 + 510 + 60);
    const int height = std::min(lblErr->heightForWidth(width), bottom - highest);
    // In twips, 退出 starts at 4140, so the text must end by 4080 and may be at most 4080 - 615 =
    // 3465 high. A text 300 high starts at the usual 3420; one 1200 high would run past the button
    // from there and starts at 2880 instead.
    lblErr->setGeometry(twipsToPixels(315), std::min(twipsToPixels(3420), bottom - height), width, height);
    lblErr->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblErr->show();
    // The button may still read "继续", and a press would then only set blnContinue instead of
    // closing the window.
    cmdExit->setText(QStringLiteral("退出"));
    cmdExit->setToolTip(description);
    cmdExit->show();
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    // The user may have hidden the splash by a double click; the failure must be seen all the
    // same.
    show();
}

void frmSplash::setPrompt(const QString& text) {
    lblPrompt->setText(text);
    lblPrompt->adjustSize();
    lblPrompt->show();
}

void frmSplash::setProgressVisible(bool visible) { prog->setVisible(visible); }

void frmSplash::setProgress(int value, int maximum) {
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, hence at least 1. The maximum
    // goes first because the value is clamped to it: 7 of 5 shows as 5.
    prog->setMaximum(std::max(maximum, 1));
    prog->setValue(std::clamp(value, 0, prog->maximum()));
}

void frmSplash::showContinue() {
    // Cleared before the button appears, so that only a press made from now on counts.
    blnContinue = false;
    cmdExit->setText(QStringLiteral("继续"));
    cmdExit->show();
    cmdExit->setFocus();
}

void frmSplash::processEvents() { QCoreApplication::processEvents(); }
