// The login dialog of the three programs, placed on the start-up window.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
public:
    // `splash` is the start-up window the dialog sits on (may be null in tests).
    explicit frmLogin(QWidget* splash);

    std::array<QLabel*, 2> lblLabels{};
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* Image1;

    bool LoginSucceeded = false;
    bool AllowSystemUser = false;

    void Form_Load();
    void Form_Activate();
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* splash_;
    bool cursorSaved_ = false;
    void restoreCursor();
};
