// The RS-232 code editor: the library of RsCode rows, their serial settings and protection passwords.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmMain;
class QMdiSubWindow;
namespace zq::db {
class Connection;
}

// Usage report window: filled and shown modally by the code editors.
class frmUsedCodeDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmUsedCodeDetail(QWidget* parent = nullptr);
    QLabel* lblSummary;
    QListWidget* lstSummary;
    QPushButton* cmdExit;
    void cmdExit_Click();
};

class frmRS : public QWidget {
    Q_OBJECT
public:
    explicit frmRS(QWidget* parent = nullptr);
    ~frmRS() override;

    QListWidget* lstRs;
    QGroupBox* fraRsDetail;
    QLineEdit *txtRsIndex, *txtRsMachine, *txtRsFunction;
    QLabel* lblSecurity;
    QFrame* picRsDetail;
    QLineEdit* txtRsCode;
    QCheckBox* chkDisplay;
    QLabel* lblTip;
    QComboBox *cboRsBaud, *cboDatabit, *cboRsParity, *cboFlowControl;
    QLabel *lblParity, *lblRsPassword;
    QLineEdit* txtRsPassword;
    QPushButton *cmdDelete, *cmdNew, *cmdSave, *cmdImportCode, *cmdExport, *cmdExit;

    // Export mode.
    QListWidget* lstRsExport;
    QGroupBox* fraExport;
    QLineEdit* txtExportFile;
    QPushButton* cmdExportFile;
    QComboBox *cboMaker, *cboDevice;
    QPlainTextEdit* txtDeviceDescription;
    // Import mode.
    QGroupBox* fraImport;
    QPushButton *cmdOpen, *cmdImport;
    QTreeWidget* trvImport;
    QListWidget* lstImport;
    std::array<QLineEdit*, 2> txtIndex{}, txtMachine{}, txtFunction{};
    QLineEdit* txtDevDescription;

    void Form_Load();
    void lstRs_Click();
    void chkDisplay_Click();
    void cboDatabit_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void picRsDetail_Click();
    void fraRsDetail_DblClick();
    void cmdExit_Click();
    void cmdExport_Click();
    void lstRsExport_ItemCheck();
    void lstRsExport_Click();
    void cmdExportFile_Click();
    void cboMaker_Click();
    void cboDevice_Click();
    void exportSave();
    void cmdImportCode_Click();
    void cmdOpen_Click();
    void trvImport_NodeClick(QTreeWidgetItem* node);
    void lstImport_Click();
    void cmdImport_Click();
    void txtIndex_Change();

    // Mode word (the Tag of cmdSave): empty, "Import" or "Export".
    QString mode() const;
    // Unloads the editor without its user-close step (another menu of the main window).
    void unloadByCode();
    // Closes the user starts on `frame` run the user-close step.
    void watchUserCloses(QMdiSubWindow* frame);
    // The stored verifier of the shown code's password (hash bytes; empty when unprotected).
    const QByteArray& shownPassword() const { return storedPassword_; }
    // Ctrl+N of the form.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillSettingBoxes();
    void fillList();
    bool saveShownCode();
    void refillPropertyLists();
    void userCloseStep();
    void selectByValue(QComboBox* box, int value, bool firstBefore);
    void onUnload();
    void leaveExport();
    void leaveImport();
    void clearMakers();
    bool openCodeFileOn(const QString& path, bool forReading = false);
    bool selectTypedItem(QComboBox* box);
    // Refills the maker and device boxes from the open code file, keeping the typed names.
    void relistExportBoxes();
    void clearImportBoxes();
    void upsertListItem(int id, const QString& machine, const QString& function);
    std::unique_ptr<zq::db::Connection> cnCodeFile;
    QString treeFile_;          // the code file the tree was filled from
    QString listedFile_;        // the code file cboMaker and cboDevice were filled from
    QByteArray storedPassword_; // verifier of the shown code's password, kept unless one is typed
    bool passwordTyped_ = false;
    bool userClosing_ = false;
    bool byCode_ = false;
    bool unloadedOnce_ = false;
};

namespace zq::designer {
// A close the user starts on an editor's frame (its close box, its window menu, Ctrl+F4) raises `userClosing`
// while it runs; a close by code leaves it down.
void markUserCloses(QMdiSubWindow* frame, QWidget* editor, bool& userClosing);
// mnu232code and the toolbar button "232控制码": leave design mode, unload other windows, show the editor.
frmRS* openRsCodeEditor(frmMain* main);
// The open editor, if any.
frmRS* rsCodeEditor();
} // namespace zq::designer
