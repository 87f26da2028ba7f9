// frmVerify: "密码验证", 5625 x 1995 twips.
#include "frmVerify.h"

#include "os/PasswordHash.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using zq::ui::twipsToPixels;

namespace {
// Asks for a device's password and answers yes or no. Verify is the entry point: it runs a
// temporary dialog modally and reads the outcome from the window's Tag, which cmdOk_Click fills
// only after verifyPassword has accepted the entry. Every other way of leaving keeps the Tag empty
// and so counts as a refusal.
QRect twipsRect(int l, int t, int w, int h) {
    return QRect(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
}
} // namespace

frmVerify::frmVerify(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmVerify"));
    setWindowTitle(QStringLiteral("密码验证"));
    setFixedSize(twipsToPixels(5625), twipsToPixels(1995));
    lblPrompt = new QLabel(QStringLiteral("该设备有密码保护，请输入密码："), this);
    lblPrompt->setGeometry(twipsRect(360, 240, 2700, 180));
    lblPrompt->adjustSize();
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(twipsRect(360, 600, 4815, 375));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setGeometry(twipsRect(1200, 1320, 1215, 495));
    // Enter in the password field therefore submits it.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setGeometry(twipsRect(2880, 1320, 1215, 495));
    connect(cmdOK, &QPushButton::clicked, this, &frmVerify::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVerify::cmdCancel_Click);
}

bool frmVerify::Verify(const QByteArray& storedPassword, QWidget* parent) {
    frmVerify dlg(parent); // a fresh window, with an empty Tag, for every call
    dlg.expected_ = storedPassword;
    dlg.wrong_ = 0;
    dlg.txtPassword->clear();
    dlg.exec();
    // The Tag decides, not the result of exec().
    return !zq::ui::tag(&dlg).isEmpty();
}

void frmVerify::cmdOk_Click() {
    if (zq::os::verifyPassword(expected_, txtPassword->text())) {
        zq::ui::setTag(this, QStringLiteral("OK"));
        accept();
        return;
    }
    zq::ui::MsgBox(QStringLiteral("对不起，你输入的密码不正确！"), zq::ui::vbExclamation, {}, this);
    // Counted after the message, so the third wrong entry is reported too before the dialog
    // closes: wrong_ goes 1, 2, 3 and the third call rejects. The first two leave the text
    // selected for retyping.
    if (++wrong_ >= 3) {
        reject();
        return;
    }
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmVerify::cmdCancel_Click() { reject(); }
