// ZQMaker's password change of the logged-in user.
#pragma once

#include <QDialog>

// Declares a password dialog with one box for the old password and two for the new one, whose
// button handlers are public plain methods.
class QLabel;
class QLineEdit;
class QPushButton;

class frmChangePwd : public QDialog {
    Q_OBJECT
public:
    explicit frmChangePwd(QWidget* parent = nullptr);

    QLabel *lblOldPwd, *lblNewPwd1, *lblNewPwd2;
    QLineEdit *txtOldPwd, *txtNewPwd1, *txtNewPwd2;
    QPushButton *cmdOk, *cmdExit;

    void cmdOk_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
