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
class QMdiSubWindow;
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
    void draw(const QByteArray& newCode, QColor newColour);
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
    // The learning port chosen in the main window's menu; an open port is closed first. True when it changed.
    bool setLearningPort(int port);
    // A whole learned or redrawn code waits to be saved.
    bool codeWaiting() const { return codeWaiting_; }
    // Closes the window without the user's closing step (another editor opens).
    void unloadByCode();
    // Closes the user starts on `frame` run the user's closing step.
    void watchUserCloses(QMdiSubWindow* frame);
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc presses 退出 (closes, or leaves the import or export mode); Enter the default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Exchange { None, Learning, Test };
    // While a learning runs the library list and the buttons that change it wait.
    void setLearningUnderWay(bool on);
    // Ends the exchange under way; answers that come later are ignored.
    void endExchange();
    void dropLearnedCode();
    // The detail boxes, TestCode and the upper strip from the IrCode row; false when there is none.
    bool showRow(int id);
    void fillList();
    QString entryText(int id, const QString& machine, const QString& function, bool blank = true) const;
    int selectedId() const;
    void putEntry(int id, const QString& text); // keeps lstIr in ID order
    void beginLearning(bool newCode);
    void endOfUnload();
    void releaseCodeFile();
    bool openCodeFileAt(const QString& path, bool forReading = false);
    void fillMakers();
    // Refills the maker and device boxes from the open code file, keeping the typed names.
    void relistExportBoxes();
    void showImportTree();

    zq::db::Connection& cn_;
    frmMain* main_;
    std::unique_ptr<zq::maker::LearningRequests> requests_;
    QString status_;
    bool unloaded_ = false;
    Exchange exchange_ = Exchange::None;
    bool codeWaiting_ = false;
    bool userClosing_ = false;
    QString listedFile_; // the code file cboMaker and cboDevice were filled from
};

// The main window's "红外码编辑": leaves design mode, closes the other editors and shows the code editor.
frmStudy* openIrCodeEditor(frmMain* main);
// The open code editor, if any.
frmStudy* irCodeEditor(frmMain* main);
