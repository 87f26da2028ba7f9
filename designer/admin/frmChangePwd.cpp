// The password change: old password checked against the stored verifier, the new one stored as its hash.
#include "frmChangePwd.h"
#include "mdlMain.h"

#include "Globals.h"
#include "os/PasswordHash.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Changes the current user's password from three hidden-text boxes. The event filter on the boxes
// selects their text on focus and makes Enter walk from old password to new, to its repeat and to
// the change button. cmdOk_Click compares the two new entries, checks the old password against the
// stored value and only then writes. The dialog closes itself only after a successful write, so
// after an error message the user can try again.
frmChangePwd::frmChangePwd(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("更改密码"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    // The label and box are passed as references to pointers, so each call fills the members that
    // eventFilter later compares with.
    auto row = [&](const QString& caption, int r, QLabel*& lbl, QLineEdit*& txt) {
        lbl = new QLabel(caption, this);
        txt = new QLineEdit(this);
        txt->setEchoMode(QLineEdit::Password);
        txt->installEventFilter(this);
        grid->addWidget(lbl, r, 0);
        grid->addWidget(txt, r, 1);
    };
    row(QStringLiteral("原密码"), 0, lblOldPwd, txtOldPwd);
    row(QStringLiteral("新密码"), 1, lblNewPwd1, txtNewPwd1);
    row(QStringLiteral("重复新密码"), 2, lblNewPwd2, txtNewPwd2);
    // Enter presses the button that has the focus (the boxes' Enter only moves the focus, see eventFilter).
    cmdOk = new QPushButton(QStringLiteral("更改"), this);
    cmdExit = new QPushButton(QStringLiteral("退出"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdExit);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

bool frmChangePwd::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // Delayed until the current event is done, because a mouse press that gives the focus
        // would then place the cursor and clear the selection. With box as context the call is
        // dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = box == txtOldPwd ? static_cast<QWidget*>(txtNewPwd1)
                          : box == txtNewPwd1 ? static_cast<QWidget*>(txtNewPwd2)
                                              : static_cast<QWidget*>(cmdOk);
            next->setFocus(Qt::TabFocusReason);
            // The key is consumed here; passed on, it would reach the dialog, where Enter presses
            // a button before all boxes are filled.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmChangePwd::cmdOk_Click() {
    using namespace zq;
    // Checked first, so a typing slip is reported without touching the database.
    if (txtNewPwd1->text() != txtNewPwd2->text()) {
        ui::MsgBox(QStringLiteral("你两次输入的新密码不正确，不能更改密码！"), ui::vbExclamation, {}, this);
        txtOldPwd->setFocus();
        return;
    }
    try {
        db::Recordset rs = cnMain.query(QStringLiteral("SELECT UserID, UserPassword FROM tbUser WHERE UserID=?"),
                                        {gCurrentUserID});
        if (rs.isEOF()) return;
        if (!os::verifyPassword(rs.bytes(QStringLiteral("UserPassword")), txtOldPwd->text())) {
            ui::MsgBox(QStringLiteral("你输入的原密码不正确，不能更改密码！"), ui::vbExclamation, {}, this);
            txtOldPwd->setFocus();
            return;
        }
        const QString typed = txtNewPwd1->text();
        // An empty new password is stored as null and not as the hash of an empty text. A result
        // below 1 means no row was changed, and the success message is skipped.
        if (cnMain.execute(QStringLiteral("UPDATE tbUser SET UserPassword=? WHERE UserID=?"),
                           {typed.isEmpty() ? QVariant() : QVariant(os::hashPassword(typed)), gCurrentUserID}) < 1)
            return;
    } catch (const db::DbError& e) {
        // A database error from either the query or the update lands here, and the dialog stays
        // open with the entries kept.
        ui::MsgBox(zq::designer::kSaveFailed + QStringLiteral("\n\n") + e.text(), ui::vbExclamation, {}, this);
        return;
    }
    ui::MsgBox(QStringLiteral("密码更改成功！"), ui::vbInformation, {}, this);
    accept();
}

void frmChangePwd::cmdExit_Click() { reject(); }
