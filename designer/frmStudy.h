// The infrared code editor: the IrCode library, learning and testing through the learner, waveforms,
// saving, export to and import from code files.
#pragma once

#include "LearningRequests.h"
#include "db/Connection.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;
class QMenu;
class frmMain;
class frmMessage;

namespace zq::comm {
class SerialPort;
}

// One waveform strip; geometry in twips, painted at 15 twips per pixel.
class IrWaveStrip : public QWidget {
    Q_OBJECT
public:
    explicit IrWaveStrip(QWidget* parent = nullptr);
    void draw(const QByteArray& code, QColor colour);
    int widthTwips = 200000;
    int leftTwips = 0;
    QColor colour;
    QByteArray code;
    void place(); // applies leftTwips and widthTwips

protected:
    void paintEvent(QPaintEvent*) override;
};

class frmStudy : public QWidget, public zq::maker::LearningEditor {
    Q_OBJECT
public:
    // `main` may be null (tests without the main window); `cn` is the project database.
    frmStudy(zq::db::Connection& cn, frmMain* main, QWidget* parent = nullptr);
    ~frmStudy() override;

    qint16 intCommStatus = 0;
    QByteArray TestCode{256, '\0'};
    QByteArray LearnedCode;

    zq::comm::SerialPort* MSComm1;
    QTimer timOver;

    // Waveform area.
    QWidget* waveMain;
    std::array<IrWaveStrip*, 2> picWave{};
    QScrollBar* hsrIrWave;
    // Library and detail.
    QListWidget* lstIr;
    QGroupBox* fraIrDetail;
    QLineEdit *txtCodeIndex, *txtDevice, *txtDescription;
    QPushButton* cmdDisplaySrc;
    QWidget* picIrSrc;
    QPlainTextEdit* txtIrSrcCode;
    QPushButton* cmdRedraw;
    QPushButton *cmdDelete, *cmdSave, *cmdTest, *cmdStudy, *cmdImportCode, *cmdExport, *cmdExit;
    QString saveTag; // the mode word: "", "Import", "Export"
    QString displaySrcTag;
    // Learning menu.
    QMenu* mnuStudy;
    QAction *mnuStudyNew, *mnuStudyAgain;
    frmMessage* learningPrompt = nullptr;
    // Export mode.
    QGroupBox* fraExport;
    QListWidget* lstIrExport;
    QLineEdit* txtExportFile;
    QPushButton* cmdExportFile;
    QComboBox *cboMaker, *cboDevice;
    QPlainTextEdit* txtDeviceDescription;
    // Import mode.
    QGroupBox* fraImport;
    std::array<QLineEdit*, 2> txtIndex{}, txtMachine{}, txtFunction{};
    QLineEdit* txtDevDescription;
    QTreeWidget* trvImport;
    QListWidget* lstImport;
    QString lstImportTag;
    QPushButton *cmdImport, *cmdOpen;
    std::unique_ptr<zq::db::Connection> cnCodeFile;

    zq::maker::LearningRequests& requests() { return *requests_; }

    void Form_Load();
    void lstIr_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdStudy_Click();
    void mnuStudyNew_Click();
    void mnuStudyAgain_Click();
    void cmdTest_Click();
    void MSComm1_OnComm();
    void timOver_Timer();
    void cmdMessageCancel_Click();
    void DrawIrWave(const QByteArray& code, int strip, QColor colour);
    void hsrIrWave_Change(int value);
    void cmdDisplaySrc_Click();
    void cmdRedraw_Click();
    // Export.
    void cmdExport_Click();
    void cmdExportFile_Click();
    void cboMaker_Click();
    void cboDevice_Click();
    void lstIrExport_ItemCheck();
    void saveExport();
    // Import.
    void cmdImportCode_Click();
    void cmdOpen_Click();
    void trvImport_NodeClick(QTreeWidgetItem* node);
    void lstImport_Click();
    void cmdImport_Click();

    // The user's closing (close box, Exit in normal mode): design mode and the property window's list refill.
    void queryUnload();
    // Status panel 1 of the main window (kept here too).
    QString statusText() const { return status_; }

    // LearningEditor
    void showLearningPrompt() override;
    void hideLearningPrompt() override;
    void setStatusText(const QString& text) override;
    void restoreButtons() override;

    // The raw-code password prompt; tests replace it. Returns the typed text (empty on cancel).
    static std::function<QString()>& passwordPrompt();
    // The usage report; tests replace it.
    static std::function<void(const QString& summary, const QStringList& lines)>& usageReport();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillList();
    QString entryText(int id, const QString& machine, const QString& function, bool blank = true) const;
    int selectedId() const;
    void putEntry(int id, const QString& text); // keeps lstIr in ID order
    void beginLearning(bool newCode);
    void endOfUnload();
    void releaseCodeFile();
    bool openCodeFileAt(const QString& path, bool forReading = false);
    void fillMakers();
    void showImportTree();

    zq::db::Connection& cn_;
    frmMain* main_;
    std::unique_ptr<zq::maker::LearningRequests> requests_;
    QString status_;
    bool unloaded_ = false;
};

// The main window's "红外码编辑": leaves design mode, closes the other editors and shows the code editor.
frmStudy* openIrCodeEditor(frmMain* main);
