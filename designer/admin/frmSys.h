// ZQMaker's maintenance dialog: backup of the project database with its pictures, and restore.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace zq::db {
class Connection;
}

class frmSys : public QDialog {
    Q_OBJECT
public:
    explicit frmSys(QWidget* parent = nullptr);

    QLabel *lblBakFile, *lblLastBakupTime, *lblMaker;
    QLineEdit *txtBakFile, *txtLastBakupTime, *txtMaker;
    QToolButton* cmdBakFile;
    QCheckBox *chkDeleteDesign, *chkPictures;
    QPushButton *cmdBakup, *cmdRecover, *cmdExit;
    QProgressBar* prg;

    // ZQMaker's own folder (the design programs and the file dialog's start); tests point it elsewhere.
    QString programFolder;

    void Form_Load();
    void ShowBackupInfo();
    void txtBakFile_Change();
    void cmdBakFile_Click();
    void chkDeleteDesign_Click();
    void cmdBakup_Click();
    void cmdRecover_Click();
    void cmdExit_Click();

    // Picture counts of the last backup.
    int missingPictures = 0;
    int badPictures = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void endBackup();
    void storePictures(zq::db::Connection& backup);
    QString designProgram(const QString& name) const;
};
