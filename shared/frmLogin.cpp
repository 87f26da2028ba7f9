// frmLogin: user code and password checked against tbUser.
#include "frmLogin.h"

#include "Artwork.h"
#include "Globals.h"
#include "ui/DialogKeys.h"
#include "Settings.h"
#include "Users.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using zq::ui::twipsToPixels;

namespace {
// Asks for a user code and password and reports the outcome through LoginSucceeded, gCurrentUserID
// and the dialog's result. Construction builds the controls and ends in Form_Load, which fills in
// the remembered code and places the window; each showing then picks the field to focus. Enter in
// the password field and the 确定 button both end in cmdOk_Click, while Esc and 取消 end in
// cmdCancel_Click. The arrow cursor set at load is an entry on the application's override stack,
// which these handlers and closeEvent give back through restoreCursor.
QRect twipsRect(int l, int t, int w, int h) {
    return QRect(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
}
} // namespace

frmLogin::frmLogin(QWidget* splash)
    : QDialog(splash, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      splash_(splash) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);
    setFixedSize(twipsToPixels(4665), twipsToPixels(1995));

    lblLabels[0] = new QLabel(QStringLiteral("用户名称(&U):"), this);
    lblLabels[0]->setGeometry(twipsRect(825, 457, 1080, 180));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setGeometry(twipsRect(2010, 375, 2325, 345));
    lblLabels[0]->setBuddy(txtUserName);
    lblLabels[1] = new QLabel(QStringLiteral("密码(&P):"), this);
    lblLabels[1]->setGeometry(twipsRect(825, 847, 720, 180));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(twipsRect(2010, 765, 2325, 345));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblLabels[1]->setBuddy(txtPassword);
    // Only the positions above are kept for the labels: the size now follows the text and font, so
    // a wider font does not cut the caption off.
    for (QLabel* l : lblLabels) l->adjustSize();

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setGeometry(twipsRect(1215, 1380, 1140, 390));
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them from any field.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setGeometry(twipsRect(2820, 1380, 1140, 390));
    cmdCancel->setAutoDefault(false);
    Image1 = new QLabel(this);
    Image1->setGeometry(twipsRect(120, 480, 480, 480));
    Image1->setPixmap(zq::artwork::loginPicture());

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
    // Must stay last: it needs the fixed size for the placement and txtUserName for the stored
    // code.
    Form_Load();
}

void frmLogin::Form_Load() {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    cursorSaved_ = true;
    // Reset during construction, so a caller that wants the "system" user must set the flag after
    // creating the dialog.
    AllowSystemUser = false;
    if (splash_) {
        QRect s = splash_->frameGeometry();
        // Centred across the start-up window with the bottom edges level: a window at 100,100 of
        // 400 x 320 and a dialog of 300 x 120 give left 150 and top 300.
        int left = s.left() + (s.width() - frameGeometry().width()) / 2;
        int top = s.top() + s.height() - frameGeometry().height();
        move(left, top);
    }
    txtUserName->setText(zq::GetRegSetting(zq::Reg::UserCode));
}

void frmLogin::Form_Activate() {
    if (!txtUserName->text().isEmpty())
        txtPassword->setFocus();
    else
        txtUserName->setFocus();
}

void frmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

// Returning true consumes the key, so neither the line edit nor keyPressEvent sees the same Enter
// again.
bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == txtUserName) {
                txtPassword->setFocus();
                return true;
            }
            if (watched == txtPassword) {
                cmdOk_Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through the handler rather than QDialog's own Esc, which would reject without
        // clearing LoginSucceeded or restoring the cursor.
        cmdCancel_Click();
        return;
    }
    if (zq::ui::pressFocusedButton(this, event)) return;
    // Enter elsewhere does not log in: 确定 is not the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void frmLogin::closeEvent(QCloseEvent* event) {
    // Without a control box the window manager's close counts as Cancel.
    if (isVisible() && !LoginSucceeded) LoginSucceeded = false;
    restoreCursor();
    QDialog::closeEvent(event);
}

void frmLogin::restoreCursor() {
    // The flag makes repeated calls harmless. A second pop would take away an override cursor that
    // someone else pushed, such as the wait cursor of the start-up window.
    if (cursorSaved_) {
        QApplication::restoreOverrideCursor();
        cursorSaved_ = false;
    }
}

void frmLogin::cmdOk_Click() {
    const QString code = txtUserName->text();
    // An empty code is ignored without a message; an empty password is still passed on to the
    // check.
    if (code.isEmpty()) return;
    zq::LoginCheck r = zq::CheckLogin(cnMain, code, txtPassword->text(), AllowSystemUser);
    switch (r.result) {
    case zq::LoginResult::Ok:
        // Set on success only, so a failed attempt leaves the previous user ID alone.
        gCurrentUserID = r.userId;
        LoginSucceeded = true;
        restoreCursor();
        hide();
        accept();
        return;
    case zq::LoginResult::NoSuchUser:
        zq::ui::MsgBox(QStringLiteral("用户不存在，请重新登录!"), zq::ui::vbCritical, {}, this);
        txtUserName->setFocus();
        txtUserName->selectAll();
        return;
    case zq::LoginResult::WrongPassword:
        zq::ui::MsgBox(QStringLiteral("密码不正确，请重新登录！"), zq::ui::vbExclamation, {}, this);
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    // The user sees the general text only; the reason in r.error is not shown.
    case zq::LoginResult::Error:
        zq::ui::MsgBox(QStringLiteral("用户名或密码不正确，请重新登录！"), zq::ui::vbExclamation, {}, this);
        txtUserName->setFocus();
        txtUserName->selectAll();
        return;
    }
}

void frmLogin::cmdCancel_Click() {
    LoginSucceeded = false;
    restoreCursor();
    hide();
    reject();
}
