// ZQMaker's settings dialog: controller and panel model, project folder, port, console switches and password.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmSetting(QWidget* parent = nullptr);

    QLabel *lblControlVersion, *lblPanel, *lblCfgPath, *lblCommPort, *lbl密码;
    QComboBox *cboVersion, *cboPanel, *cboCommPort;
    QLineEdit* txtCfgPath;
    QToolButton* cmdCfgPath;
    QCheckBox *chkAllowChangeTemplate, *chkNeedPassword;
    QLineEdit* txtPassword;
    QPushButton *cmdOk, *cmdCancel;

    void Form_Load();
    void chkNeedPassword_Click();
    void cmdCfgPath_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    bool writeDatabase();
    void refillPropertyHosts();
    // The stored password of `system` is never shown: the box holds a stand-in until the user types.
    bool passwordKept_ = false;
};
