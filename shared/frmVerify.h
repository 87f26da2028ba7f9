// The protection-password prompt of device codes.
#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmVerify : public QDialog {
    Q_OBJECT
public:
    explicit frmVerify(QWidget* parent = nullptr);

    QLabel* lblPrompt;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Shows the prompt modally; true when the user typed the password whose stored verifier is given
    // (a hash, or an older clear value). Three wrong entries, Cancel, Esc or the close box give false.
    static bool Verify(const QByteArray& storedPassword, QWidget* parent = nullptr);

    void cmdOk_Click();
    void cmdCancel_Click();
    int wrongEntries() const { return wrong_; }

private:
    QByteArray expected_;
    int wrong_ = 0;
};
