// The infrared code editor window.
#include "frmStudy.h"

#include "CodeFile.h"
#include "ControllerFrames.h"
#include "Globals.h"
#include "Helpers.h"
#include "IrWaveform.h"
#include "Settings.h"
#include "comm/SerialPort.h"
#include "frmMain.h"
#include "frmMessage.h"
#include "mdlMain.h"
#include "os/Installation.h"
#include "properties/PropertyActions.h"
#include "properties/frmProperty.h"
#include "rscodes/CodeFileTree.h"
#include "rscodes/RsCodeFiles.h"
#include "rscodes/frmRS.h"
#include "ui/DialogKeys.h"
#include "ui/FileDialog.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

using zq::ui::MsgBox;
using zq::ui::twipsToPixels;
namespace ui = zq::ui;

namespace {

// The layout numbers in this window are twips; they become pixels here and in the strips' own
// drawing code.
QRect tw(int l, int t, int w, int h) {
    return twipsToPixels(QRect(l, t, w, h));
}

// Returns the widget it was given, so creating, placing and storing it fit in one expression.
template <class W> W* place(W* w, int l, int t, int wd, int h) {
    w->setGeometry(tw(l, t, wd, h));
    return w;
}

QLabel* label(QWidget* parent, const QString& text, int l, int t, int w = 1200) {
    return place(new QLabel(text, parent), l, t, w, 270);
}

// The grey background shows the lock to the user. The read-only state also carries meaning:
// cmdSave_Click asks before overwriting an existing row only while the index box is unlocked.
void setLocked(QLineEdit* box, bool locked) {
    box->setReadOnly(locked);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, locked ? QApplication::palette().color(QPalette::Button)
                                      : QApplication::palette().color(QPalette::Base));
    box->setPalette(p);
}

// The index boxes: the leading number, halves to even; below 1 or above the 16-bit range is no index.
int readIndex(const QString& text) {
    // The range is left to the callers: cmdSave_Click and cmdImport_Click refuse results outside 1
    // to 32767 before they touch the database.
    return zq::ValInt(text);
}

// Gives the form in which listedFile_ is kept and compared, so a relative and an absolute spelling
// of one path count as the same file.
QString absolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

QString codeFileFilterIrc() {
    return QStringLiteral("(*.irc)红外码文件 (*.irc);;(*.*)所有文件 (*)");
}

} // namespace

IrWaveStrip::IrWaveStrip(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

// Stores the code and its natural width but does not resize the widget. DrawIrWave calls this
// first, then fits both strips' widths to each other and calls place() on each.
void IrWaveStrip::draw(const QByteArray& newCode, QColor newColour) {
    code = newCode;
    colour = newColour;
    widthTwips = zq::ir::waveformOf(code).width;
    update();
}

// Moves the strip horizontally and keeps its row and height. The width is at least one pixel, so a
// code of no width still leaves a valid widget.
void IrWaveStrip::place() {
    setGeometry(twipsToPixels(leftTwips), y(), std::max(1, twipsToPixels(widthTwips)), height());
}

void IrWaveStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (code.isEmpty()) return;
    p.setPen(colour);
    // The polyline is worked out again from the code at each paint, since the strip keeps just the
    // bytes and the width. The default height of 660 twips matches the geometry set in the
    // frmStudy constructor.
    const zq::ir::Waveform w = zq::ir::waveformOf(code);
    QPolygon poly;
    for (const QPoint& pt : w.points)
        poly << QPoint(twipsToPixels(pt.x()), twipsToPixels(pt.y()));
    p.drawPolyline(poly);
}

// Returns a reference to a function-local static, so assigning to it replaces the prompt for every
// editor window. A cancelled dialog yields an empty string, which cmdDisplaySrc_Click treats as a
// refusal.
std::function<QString()>& frmStudy::passwordPrompt() {
    static std::function<QString()> prompt = [] {
        return QInputDialog::getText(nullptr, QStringLiteral("查看红外原码"), QStringLiteral("请输入密码:"),
                                     QLineEdit::Password);
    };
    return prompt;
}

// Replaceable in the same way as passwordPrompt(). The built-in report is a modal dialog over the
// active window, so cmdDelete_Click waits here until the user has closed it.
std::function<void(const QString&, const QStringList&)>& frmStudy::usageReport() {
    static std::function<void(const QString&, const QStringList&)> report = [](const QString& summary,
                                                                               const QStringList& lines) {
        frmUsedCodeDetail report(QApplication::activeWindow());
        report.lblSummary->setText(summary);
        report.lstSummary->clear();
        report.lstSummary->addItems(lines);
        report.exec();
    };
    return report;
}

// Builds three frames in the same rectangle: detail, export and import. The mode handlers show one
// and hide the others, and saveTag records which mode is active: empty for detail, otherwise
// Export or Import. Form_Load comes last because it uses the list, the buttons and the serial port
// created before it.
frmStudy::frmStudy(zq::db::Connection& cn, frmMain* main, QWidget* parent)
    : QWidget(parent), cn_(cn), main_(main) {
    setObjectName(QStringLiteral("frmStudy"));
    setWindowTitle(QStringLiteral("红外遥控码学习"));
    setFont(QFont(QStringLiteral("宋体"), 10));
    setFixedSize(tw(0, 0, 10230, 6600).size());
    auto* fraStudy = place(new QWidget(this), 150, 0, 9930, 6465);

    waveMain = place(new QWidget(fraStudy), 135, 240, 9735, 1560);
    for (int i = 0; i < 2; ++i) {
        // Both strips are children of waveMain, which is 9735 twips wide and clips them. Scrolling
        // moves the strips to the left under that window instead of redrawing a section of the
        // code.
        picWave[static_cast<std::size_t>(i)] = new IrWaveStrip(waveMain);
        picWave[static_cast<std::size_t>(i)]->setGeometry(tw(0, i == 0 ? 0 : 630, 200000, 660));
    }
    hsrIrWave = new QScrollBar(Qt::Horizontal, waveMain);
    hsrIrWave->setGeometry(tw(0, 1275, 9675, 255));
    hsrIrWave->setMaximum(2000);
    hsrIrWave->setSingleStep(10);
    connect(hsrIrWave, &QScrollBar::valueChanged, this, &frmStudy::hsrIrWave_Change);

    lstIr = place(new QListWidget(fraStudy), 135, 1920, 2490, 4155);
    connect(lstIr, &QListWidget::itemClicked, this, [this] { lstIr_Click(); });
    // Both signals are needed: this one covers the keyboard and changes made by code, itemClicked
    // a click on the row that is already current. A click on another row runs lstIr_Click twice,
    // so that handler must stay repeatable.
    connect(lstIr, &QListWidget::currentRowChanged, this, [this] { lstIr_Click(); });

    fraIrDetail = place(new QGroupBox(QStringLiteral("当前码库"), fraStudy), 2700, 1845, 7125, 3840);
    label(fraIrDetail, QStringLiteral("控制码索引"), 600, 735);
    txtCodeIndex = place(new QLineEdit(fraIrDetail), 1905, 735, 975, 270);
    txtCodeIndex->setMaxLength(5);
    setLocked(txtCodeIndex, true);
    cmdDisplaySrc = place(new QPushButton(QStringLiteral("▼"), fraIrDetail), 2880, 720, 330, 330);
    cmdDisplaySrc->setToolTip(QStringLiteral("显示原码，高级用户使用"));
    label(fraIrDetail, QStringLiteral("设备描述"), 600, 1110);
    txtDevice = place(new QLineEdit(fraIrDetail), 1905, 1110, 3135, 270);
    label(fraIrDetail, QStringLiteral("功能描述"), 600, 1500);
    txtDescription = place(new QLineEdit(fraIrDetail), 1905, 1500, 3135, 270);
    picIrSrc = place(new QWidget(fraIrDetail), 45, 2250, 7035, 735);
    label(picIrSrc, QStringLiteral("原码"), 0, 0, 600);
    txtIrSrcCode = place(new QPlainTextEdit(picIrSrc), 600, 0, 5900, 735);
    cmdRedraw = place(new QPushButton(QStringLiteral("✓"), picIrSrc), 6600, 0, 400, 400);
    cmdRedraw->setToolTip(QStringLiteral("重新绘制波形图，并可保存"));
    // Stays hidden until cmdDisplaySrc_Click has accepted the password.
    picIrSrc->hide();
    connect(cmdDisplaySrc, &QPushButton::clicked, this, &frmStudy::cmdDisplaySrc_Click);
    connect(cmdRedraw, &QPushButton::clicked, this, &frmStudy::cmdRedraw_Click);
    txtDevice->installEventFilter(this);
    txtDescription->installEventFilter(this);

    // Export frame.
    fraExport = place(new QGroupBox(QStringLiteral("导出红外码"), fraStudy), 2700, 1845, 7125, 3840);
    label(fraExport, QStringLiteral("导出文件"), 200, 400);
    txtExportFile = place(new QLineEdit(fraExport), 1400, 400, 4800, 300);
    cmdExportFile = place(new QPushButton(QStringLiteral("…"), fraExport), 6250, 400, 400, 300);
    label(fraExport, QStringLiteral("设备厂商"), 200, 900);
    cboMaker = place(new QComboBox(fraExport), 1400, 900, 4800, 300);
    cboMaker->setEditable(true);
    label(fraExport, QStringLiteral("设备名称"), 200, 1400);
    cboDevice = place(new QComboBox(fraExport), 1400, 1400, 4800, 300);
    cboDevice->setEditable(true);
    label(fraExport, QStringLiteral("控制码说明"), 200, 1900);
    txtDeviceDescription = place(new QPlainTextEdit(fraExport), 1400, 1900, 5300, 1700);
    fraExport->hide();
    lstIrExport = place(new QListWidget(fraStudy), 135, 1920, 2490, 4155);
    lstIrExport->hide();
    connect(cmdExportFile, &QPushButton::clicked, this, &frmStudy::cmdExportFile_Click);
    // activated is emitted for a choice by the user, not for setCurrentIndex. Code that selects an
    // entry therefore calls cboMaker_Click or cboDevice_Click itself.
    connect(cboMaker, qOverload<int>(&QComboBox::activated), this, [this] { cboMaker_Click(); });
    connect(cboMaker, &QComboBox::editTextChanged, this, [this] {
        // A non-empty Tag marks changes made by code. Without this test, refilling the maker box
        // would wipe the device and description that belong to the refill.
        if (!cboMaker->property("Tag").toString().isEmpty()) return;
        // Typed text that differs from the selected maker means another maker, so the devices
        // listed for the old one no longer apply.
        if (cboMaker->currentIndex() < 0 ||
            cboMaker->currentText() != cboMaker->itemText(cboMaker->currentIndex())) {
            cboDevice->clear();
            txtDeviceDescription->clear();
        }
    });
    connect(cboDevice, qOverload<int>(&QComboBox::activated), this, [this] { cboDevice_Click(); });
    connect(lstIrExport, &QListWidget::itemChanged, this, [this] { lstIrExport_ItemCheck(); });
    // The export list is filled row for row from lstIr, so the same row number selects the same
    // code. Through currentRowChanged the hidden list then loads that row and draws its waveform.
    connect(lstIrExport, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstIr->setCurrentRow(lstIrExport->row(item)); });

    // Import frame: the file's tree or records on the left, source and target on the right; the library
    // list stays beside it.
    fraImport = place(new QGroupBox(fraStudy), 2700, 1845, 7125, 3840);
    trvImport = place(new QTreeWidget(fraImport), 120, 240, 2700, 3480);
    trvImport->setHeaderHidden(true);
    trvImport->hide();
    lstImport = place(new QListWidget(fraImport), 120, 240, 2700, 3480);
    lstImport->hide();
    // Index 0 is the source, shown read-only, and index 1 the target, which the user may edit
    // before importing. The two frames stand 1380 twips apart.
    for (int i = 0; i < 2; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        auto* f = place(new QGroupBox(i == 0 ? QStringLiteral("源码") : QStringLiteral("目标码"), fraImport),
                        2940, 150 + i * 1380, 4050, 1320);
        label(f, QStringLiteral("控制码索引"), 100, 270, 1000);
        txtIndex[k] = place(new QLineEdit(f), 1150, 270, 2750, 300);
        label(f, QStringLiteral("设备描述"), 100, 620, 1000);
        txtMachine[k] = place(new QLineEdit(f), 1150, 620, 2750, 300);
        label(f, QStringLiteral("功能描述"), 100, 970, 1000);
        txtFunction[k] = place(new QLineEdit(f), 1150, 970, 2750, 300);
    }
    for (QLineEdit* b : {txtIndex[0], txtMachine[0], txtFunction[0]})
        b->setReadOnly(true);
    // Five digits still allow 99999, so cmdImport_Click has to check the upper limit of 32767
    // itself.
    txtIndex[1]->setMaxLength(5);
    txtIndex[1]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    label(fraImport, QStringLiteral("设备备注"), 3040, 2950, 1000);
    txtDevDescription = place(new QLineEdit(fraImport), 4090, 2950, 2900, 300);
    txtDevDescription->setReadOnly(true);
    cmdImport = place(new QPushButton(QStringLiteral("→"), fraImport), 5040, 3330, 900, 420);
    cmdImport->setToolTip(QStringLiteral("导入控制码"));
    cmdOpen = place(new QPushButton(QStringLiteral("打开"), fraImport), 6090, 3330, 900, 420);
    cmdOpen->setToolTip(QStringLiteral("导入控制码"));
    fraImport->hide();
    connect(cmdImport, &QPushButton::clicked, this, &frmStudy::cmdImport_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmStudy::cmdOpen_Click);
    connect(trvImport, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* n) { trvImport_NodeClick(n); });
    connect(lstImport, &QListWidget::itemClicked, this, [this] { lstImport_Click(); });
    // The first click of a double click has already run lstImport_Click, so the boxes hold this
    // record when the import starts.
    connect(lstImport, &QListWidget::itemDoubleClicked, this, [this] { cmdImport_Click(); });

    // Buttons along the bottom.
    const std::array<std::pair<QPushButton**, QString>, 7> buttons{
        {{&cmdDelete, QStringLiteral("删除(&D)")},
         {&cmdSave, QStringLiteral("保存(&S)")},
         {&cmdTest, QStringLiteral("测试(&T)")},
         {&cmdStudy, QStringLiteral("学习(&U)")},
         {&cmdImportCode, QStringLiteral("导入(&I)")},
         {&cmdExport, QStringLiteral("导出(&E)")},
         {&cmdExit, QStringLiteral("退出")}}};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        *buttons[i].first = place(new QPushButton(buttons[i].second, fraStudy),
                                  2715 + static_cast<int>(i) * 1022, 5850, 1020, 420);
    cmdStudy->setToolTip(QStringLiteral("学习红外码"));
    connect(cmdDelete, &QPushButton::clicked, this, &frmStudy::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmStudy::cmdSave_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmStudy::cmdTest_Click);
    connect(cmdStudy, &QPushButton::clicked, this, &frmStudy::cmdStudy_Click);
    connect(cmdImportCode, &QPushButton::clicked, this, &frmStudy::cmdImportCode_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmStudy::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmStudy::cmdExit_Click);

    mnuStudy = new QMenu(this);
    mnuStudyNew = mnuStudy->addAction(QStringLiteral("新增红外码     &0"));
    mnuStudy->addSeparator();
    mnuStudy->addSeparator();
    mnuStudyAgain = mnuStudy->addAction(QStringLiteral("重新学习当前码 &1"));
    connect(mnuStudyNew, &QAction::triggered, this, &frmStudy::mnuStudyNew_Click);
    connect(mnuStudyAgain, &QAction::triggered, this, &frmStudy::mnuStudyAgain_Click);

    MSComm1 = new zq::comm::SerialPort(this);
    MSComm1->setSettings(QStringLiteral("9600,n,8,1"));
    MSComm1->setInBufferSize(5000);
    connect(MSComm1, &zq::comm::SerialPort::OnComm, this, &frmStudy::MSComm1_OnComm);
    // One start gives at most one time-out; each later step of an exchange has to start the timer
    // again.
    timOver.setSingleShot(true);
    connect(&timOver, &QTimer::timeout, this, &frmStudy::timOver_Timer);
    // Receives the port, the timer and this window by reference, so it is created after the first
    // two are set up.
    requests_ = std::make_unique<zq::maker::LearningRequests>(*MSComm1, timOver, *this);

    Form_Load();
}

// Also covers a window destroyed without a close event; after a normal close endOfUnload returns
// at once. The prompt is deleted by hand because its parent may be the main window, which outlives
// this editor.
frmStudy::~frmStudy() {
    endOfUnload();
    delete learningPrompt;
}

// Builds the display text of a list row. The id is stored separately under Qt::UserRole, so
// nothing has to be read back out of this text.
QString frmStudy::entryText(int id, const QString& machine, const QString& function, bool blank) const {
    return zq::FitColumns(QString::number(id), 4) + zq::FitColumns(machine, 10) +
           (blank ? QStringLiteral(" ") : QString()) + function;
}

// A list can have a current row that is not selected; that counts as no selection too. Callers
// test for a negative result, so 0 would still pass as an id.
int frmStudy::selectedId() const {
    QListWidgetItem* item = lstIr->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

void frmStudy::fillList() {
    lstIr->clear();
    try {
        // The order by ID is relied on later: putEntry inserts at the first larger id, and
        // mnuStudyNew_Click takes the last row's id as the highest.
        for (auto rs = cn_.query(QStringLiteral("SELECT ID, Machine, Function FROM IrCode ORDER BY ID"));
             !rs.isEOF(); rs.MoveNext()) {
            auto* item = new QListWidgetItem(entryText(rs.int32(QStringLiteral("ID")),
                                                       rs.text(QStringLiteral("Machine")),
                                                       rs.text(QStringLiteral("Function"))));
            item->setData(Qt::UserRole, rs.int32(QStringLiteral("ID")));
            lstIr->addItem(item);
        }
    } catch (const zq::db::DbError& e) {
        MsgBox(QStringLiteral("读取红外码失败！\n\n") + e.text(), ui::vbExclamation);
    }
}

void frmStudy::Form_Load() {
    {
        // Keeps lstIr_Click from running while the list is filled and its current row is cleared.
        // The window opens without a selection and with the buttons set below.
        QSignalBlocker block(lstIr);
        fillList();
        lstIr->setCurrentRow(-1);
    }
    for (QPushButton* b : {cmdDelete, cmdSave, cmdTest, cmdExport})
        b->setEnabled(false);
    cmdExport->setEnabled(lstIr->count() > 0);
    // The button for the raw code appears only when the registry setting holds a number other than
    // 0; a missing setting counts as 0.
    cmdDisplaySrc->setVisible(
        zq::ValInt(zq::GetRegSetting(zq::Reg::AllowDisplayIrSource, QStringLiteral("0"))) != 0);
    zq::maker::InitControllerFrames();
    setStatusText(QStringLiteral("红外控制码编辑"));
    int port = 1;
    if (main_) {
        // The menu and toolbar entries stay disabled while the editor is open, and the port menu
        // is shown for it. endOfUnload puts all of this back.
        main_->tbIrCode->setEnabled(false);
        main_->mnuIRcode->setEnabled(false);
        main_->mnuIRcode->setChecked(true);
        main_->mnuComm->menuAction()->setVisible(true);
        port = zq::ValInt(main_->mnuCommTag);
    }
    try {
        // A port number below 1 falls back to 1. A refused port is ignored here, so stored codes
        // can still be edited without a working serial port.
        MSComm1->setCommPort(port < 1 ? 1 : port);
    } catch (const zq::comm::CommError&) {
    }
}

void frmStudy::setStatusText(const QString& text) {
    status_ = text;
    if (main_) main_->setStatusText(text);
}

void frmStudy::showLearningPrompt() {
    // Created at the first use and then kept, hidden between exchanges. The callback connects both
    // the prompt's button and Esc to cmdMessageCancel_Click.
    if (!learningPrompt) {
        learningPrompt = new frmMessage(main_ ? static_cast<QWidget*>(main_) : this);
        learningPrompt->onCancel = [this] { cmdMessageCancel_Click(); };
    }
    learningPrompt->show();
    learningPrompt->activateWindow();
}

void frmStudy::hideLearningPrompt() {
    if (learningPrompt) learningPrompt->hide();
}

// Puts the buttons back after an exchange that could not go on, such as a failed send in
// MSComm1_OnComm. endExchange comes first, since after learning it sets some of the same buttons
// through setLearningUnderWay.
void frmStudy::restoreButtons() {
    endExchange();
    const bool selected = selectedId() >= 0;
    cmdTest->setEnabled(selected);
    cmdDelete->setEnabled(selected);
    cmdImportCode->setEnabled(true);
    cmdExport->setEnabled(lstIr->count() > 0);
    cmdStudy->setEnabled(true);
}

// Learning ties the index box and the waiting code to the current selection, so the list and the
// raw code box are locked until it ends. Test and Study are not touched here; the callers handle
// those two.
void frmStudy::setLearningUnderWay(bool on) {
    lstIr->setEnabled(!on);
    picIrSrc->setEnabled(!on);
    if (on) {
        for (QPushButton* b : {cmdSave, cmdDelete, cmdImportCode, cmdExport, cmdDisplaySrc})
            b->setEnabled(false);
        return;
    }
    const bool selected = selectedId() >= 0;
    // After learning a new code there may be no selected row, yet the code must be savable.
    // codeWaiting_ therefore has to be set before the exchange is ended.
    cmdSave->setEnabled(selected || codeWaiting_);
    cmdDelete->setEnabled(selected);
    cmdDisplaySrc->setEnabled(selected);
    cmdImportCode->setEnabled(true);
    cmdExport->setEnabled(lstIr->count() > 0);
}

// Shared end of every exchange. With exchange_ at None, MSComm1_OnComm drops whatever still
// arrives. The controls are unlocked only after learning, because a test does not lock them.
// intCommStatus is left alone, so timOver_Timer can still choose its message by it.
void frmStudy::endExchange() {
    const bool learning = exchange_ == Exchange::Learning;
    exchange_ = Exchange::None;
    if (learning) setLearningUnderWay(false);
}

// The bytes and the flag are cleared together, because cmdSave_Click and setLearningUnderWay rely
// on the flag to tell whether there is a code to store.
void frmStudy::dropLearnedCode() {
    LearnedCode.clear();
    codeWaiting_ = false;
}

// Reads the row from the database rather than from the list, so the boxes show what is stored. On
// false nothing has been changed: boxes, TestCode and waveform still belong to the row shown
// before.
bool frmStudy::showRow(int id) {
    zq::db::Recordset rs;
    try {
        rs = cn_.query(QStringLiteral("SELECT ID, Machine, Function, Code FROM IrCode WHERE ID = ?"), {id});
    } catch (const zq::db::DbError&) {
        return false;
    }
    if (rs.isEOF()) return false;
    txtCodeIndex->setText(QString::number(id));
    setLocked(txtCodeIndex, true);
    txtDescription->setText(rs.text(QStringLiteral("Function")));
    txtDevice->setText(rs.text(QStringLiteral("Machine")));
    // A row without code bytes shows no waveform and has nothing to test, never the row shown before.
    const QByteArray code = rs.bytes(QStringLiteral("Code"));
    TestCode = code.isEmpty() ? QByteArray() : zq::ir::fittedCode(code);
    DrawIrWave(TestCode, 0, Qt::yellow);
    return true;
}

void frmStudy::lstIr_Click() {
    // Selecting a row abandons a learned or redrawn code that was not saved. Otherwise the next
    // save could write that code into the newly selected row.
    intCommStatus = -1;
    dropLearnedCode();
    picIrSrc->hide();
    const int id = selectedId();
    if (id < 0) {
        // In export mode the Save button belongs to lstIrExport_ItemCheck, which enables it by the
        // number of ticks, so it is left alone here.
        if (saveTag.isEmpty()) cmdSave->setEnabled(false);
        for (QPushButton* b : {cmdTest, cmdDelete, cmdDisplaySrc})
            b->setEnabled(false);
        return;
    }
    // While importing, a row picked in the library only names the target index; the boxes of the
    // hidden detail frame are not reloaded. A row that has gone from the database is not offered
    // as a target.
    if (!fraImport->isHidden()) {
        try {
            if (cn_.query(QStringLiteral("SELECT ID FROM IrCode WHERE ID = ?"), {id}).isEOF()) return;
        } catch (const zq::db::DbError&) {
            return;
        }
        txtIndex[1]->setText(QString::number(id));
        return;
    }
    if (!showRow(id)) return;
    if (saveTag.isEmpty()) cmdSave->setEnabled(true);
    for (QPushButton* b : {cmdDelete, cmdDisplaySrc})
        b->setEnabled(true);
    // A row without code bytes can be edited and deleted but not tested.
    cmdTest->setEnabled(!TestCode.isEmpty());
}

// First counts the commands that use this code. If there are any, it reports them and stops;
// otherwise it asks, deletes the row from the database and then from the list. An error while
// counting also stops the deletion, since the use of the code is then unknown.
void frmStudy::cmdDelete_Click() {
    const int id = selectedId();
    if (id >= 0) {
        try {
            const int a = static_cast<int>(
                cn_.query(QStringLiteral(
                              "SELECT COUNT(*) AS n FROM MouseAction WHERE CommandID = 5 AND Para2 = ?"),
                          {id})
                    .integer(QStringLiteral("n")));
            int b = 0;
            // A database without this table has no panel buttons that could use the code, so b
            // stays 0 instead of the query failing.
            if (cn_.tableExists(QStringLiteral("PanelButtonAction")))
                b = static_cast<int>(cn_.query(QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction "
                                                              "WHERE CommandID = 3 AND Para2 = ?"),
                                               {id})
                                         .integer(QStringLiteral("n")));
            if (a + b != 0) {
                const QString summary =
                    QStringList{QStringLiteral("已经有控制按钮使用了该控制码，不能删除！其中:"),
                                QStringLiteral("    %1 条PC控制按钮命令！").arg(a),
                                QStringLiteral("    %1 条面板按钮控制命令！").arg(b),
                                QStringLiteral("如果确实需要删除，请检查模板定义和面板设计，"),
                                QStringLiteral("先取消该控制码的使用后再删除!")}
                        .join(QStringLiteral("\r\n"));
                // The count decides whether a section appears at all, while the listing uses
                // DISTINCT. A button with two commands for this code therefore counts twice in the
                // summary and is listed once.
                QStringList lines{QString()};
                if (a > 0) {
                    lines << QStringLiteral("PC 控制界面使用情况") << QString()
                          << zq::FitColumns(QStringLiteral("模板"), 20) + QStringLiteral("控制区 按钮 名称")
                          << QString(35, QLatin1Char('-'));
                    for (auto rs = cn_.query(QStringLiteral("SELECT DISTINCT Template.Template AS T, "
                                                            "Buttons.PanelID AS P, Buttons.ButtonID AS B, "
                                                            "Buttons.Caption AS C FROM MouseAction INNER "
                                                            "JOIN Buttons ON MouseAction.TemplateID = "
                                                            "Buttons.TemplateID AND MouseAction.PanelID = "
                                                            "Buttons.PanelID AND MouseAction.ButtonID = "
                                                            "Buttons.ButtonID INNER JOIN Template ON "
                                                            "Buttons.TemplateID = Template.TemplateID WHERE "
                                                            "MouseAction.CommandID = 5 AND MouseAction.Para2 "
                                                            "= ? ORDER BY Template.Template, "
                                                            "Buttons.PanelID, Buttons.ButtonID"),
                                             {id});
                         !rs.isEOF(); rs.MoveNext())
                        lines << zq::FitColumns(rs.text(QStringLiteral("T")), 20) +
                                     zq::FitColumns(rs.text(QStringLiteral("P")), 7) + QStringLiteral(" ") +
                                     zq::FitColumns(rs.text(QStringLiteral("B")), 4) + QStringLiteral(" ") +
                                     rs.text(QStringLiteral("C"));
                    lines << QString();
                }
                if (b > 0) {
                    lines << QStringLiteral("面板设置 使用情况") << QString()
                          << zq::FitColumns(QStringLiteral("设置名称"), 20) + QStringLiteral(" 按钮编号")
                          << QString(29, QLatin1Char('-'));
                    for (auto rs = cn_.query(
                             QStringLiteral("SELECT DISTINCT PSet.PSetName AS N, PanelButtonAction.ButtonID "
                                            "AS B FROM PanelButtonAction "
                                            "INNER JOIN PSet ON PanelButtonAction.PSetID = PSet.PSetID WHERE "
                                            "PanelButtonAction.CommandID = 3 AND PanelButtonAction.Para2 = ? "
                                            "ORDER BY PSet.PSetName, "
                                            "PanelButtonAction.ButtonID"),
                             {id});
                         !rs.isEOF(); rs.MoveNext())
                        lines << zq::FitColumns(rs.text(QStringLiteral("N")), 20) + QStringLiteral(" ") +
                                     rs.text(QStringLiteral("B"));
                    lines << QString();
                }
                usageReport()(summary, lines);
                return;
            }
        } catch (const zq::db::DbError& e) {
            MsgBox(QStringLiteral("读取红外码使用情况失败，不能删除！\n\n") + e.text(), ui::vbExclamation);
            return;
        }
        const QString prompt = QStringLiteral("真的要删除该红外码吗？\n\n设备描述 ") + txtDevice->text() +
                               QStringLiteral("\n功能描述 ") + txtDescription->text();
        if (MsgBox(prompt, ui::vbQuestion + ui::vbYesNo) != ui::vbYes) return;
        try {
            cn_.execute(QStringLiteral("DELETE FROM IrCode WHERE ID = ?"), {id});
        } catch (const zq::db::DbError& e) {
            MsgBox(QStringLiteral("删除红外码失败！\n\n") + e.text(), ui::vbExclamation);
            return;
        }
        // The selection moves to a neighbour before the row is taken out, which loads that
        // neighbour into the boxes. With row 2 of 5 current, row 3 becomes current and is row 2
        // after the removal; for the last row the one above is used.
        const int row = lstIr->currentRow();
        if (row < lstIr->count() - 1)
            lstIr->setCurrentRow(row + 1);
        else if (lstIr->count() > 1)
            lstIr->setCurrentRow(row - 1);
        // takeItem hands ownership of the item to the caller, so it has to be deleted here.
        delete lstIr->takeItem(row);
        // With no row left there is nothing to move to, so the handler is called directly to
        // disable the buttons that need a selection.
        if (lstIr->count() == 0) lstIr_Click();
    }
    if (lstIr->count() == 0) cmdExport->setEnabled(false);
}

// Updates the entry with this id or inserts a new one so that the ids stay ascending. With 1, 3, 7
// in the list, 5 goes in before 7 at row 2, while 9 runs through the loop and is added at the end.
void frmStudy::putEntry(int id, const QString& text) {
    int row = 0;
    for (; row < lstIr->count(); ++row) {
        const int here = lstIr->item(row)->data(Qt::UserRole).toInt();
        if (here == id) {
            lstIr->item(row)->setText(text);
            break;
        }
        if (here > id) {
            auto* item = new QListWidgetItem(text);
            item->setData(Qt::UserRole, id);
            lstIr->insertItem(row, item);
            break;
        }
    }
    // Reached with row equal to the count only if the loop found no place. After an insertion the
    // count has grown by one, so the entry is not added a second time.
    if (row == lstIr->count()) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, id);
        lstIr->addItem(item);
    }
}

// In export mode the same button writes the export file. In import mode and during learning a save
// does nothing. Otherwise the row is written, with the code bytes only if a finished code is
// waiting, and then selected again so the window shows the stored state.
void frmStudy::cmdSave_Click() {
    if (saveTag == QStringLiteral("Export")) return saveExport();
    if (!saveTag.isEmpty() || exchange_ == Exchange::Learning) return;
    const int id = readIndex(txtCodeIndex->text());
    if (id < 1 || id > 32767) {
        // An index outside the 16-bit range can never be stored either.
        cmdSave->setEnabled(false);
        return;
    }
    try {
        auto rs = cn_.query(QStringLiteral("SELECT Machine, Function FROM IrCode WHERE ID = ?"), {id});
        const bool exists = !rs.isEOF();
        // A locked index box means the user is saving the index already shown, so no question is
        // needed. An unlocked one holds a number proposed for a new code or typed, which may hit
        // somebody else's row.
        if (exists && !txtCodeIndex->isReadOnly()) {
            const QString prompt = QStringLiteral("指定编号的红外码已经存在，是否覆盖？\n\n设备描述 ") +
                                   rs.text(QStringLiteral("Machine")) + QStringLiteral("\n功能描述 ") +
                                   rs.text(QStringLiteral("Function"));
            if (MsgBox(prompt, ui::vbQuestion + ui::vbYesNo) != ui::vbYes) return;
        }
        // Only a whole learned or redrawn code is ever written over the stored one.
        const bool withCode = intCommStatus == 2 && codeWaiting_ && !LearnedCode.isEmpty();
        // The texts and the code bytes are stored together or not at all. The row is inserted
        // without its code first, so one UPDATE serves new and existing rows.
        cn_.BeginTrans();
        if (!exists)
            cn_.execute(QStringLiteral("INSERT INTO IrCode (ID, Machine, Function) VALUES (?, ?, ?)"),
                        {id, txtDevice->text(), txtDescription->text()});
        else
            cn_.execute(QStringLiteral("UPDATE IrCode SET Machine = ?, Function = ? WHERE ID = ?"),
                        {txtDevice->text(), txtDescription->text(), id});
        if (withCode)
            cn_.execute(QStringLiteral("UPDATE IrCode SET Code = ? WHERE ID = ?"), {LearnedCode, id});
        cn_.CommitTrans();
        if (withCode) {
            intCommStatus = -1;
            // The saved code moves to the upper strip, which shows the stored code.
            DrawIrWave(LearnedCode, 0, Qt::yellow);
        }
    } catch (const zq::db::DbError& e) {
        if (cn_.inTransaction()) {
            // A failing rollback is swallowed so that the message about the original error still
            // appears.
            try {
                cn_.RollbackTrans();
            } catch (const zq::db::DbError&) {
            }
        }
        MsgBox(QStringLiteral("保存红外码失败！\n\n") + e.text(), ui::vbExclamation);
        return;
    }
    putEntry(id, entryText(id, txtDevice->text(), txtDescription->text()));
    cmdExport->setEnabled(true); // the library has a code now
    for (int row = 0; row < lstIr->count(); ++row)
        if (lstIr->item(row)->data(Qt::UserRole).toInt() == id) {
            lstIr->setCurrentRow(row);
            lstIr->item(row)->setSelected(true);
            // Called directly because setCurrentRow sends no signal when the row is already
            // current. It reloads the row and clears the learned code, so a second click on Save
            // does not write the bytes again.
            lstIr_Click();
        }
    setLocked(txtCodeIndex, true);
}

// What the button does depends on saveTag: without a tag it closes the window, in import or export
// mode it returns to the detail frame. Esc takes the same way through keyPressEvent.
void frmStudy::cmdExit_Click() {
    if (saveTag.isEmpty()) {
        // Tells closeEvent that the user is closing the window, so queryUnload runs. The reset
        // after close() still finds the object, because WA_DeleteOnClose deletes through
        // deleteLater.
        userClosing_ = true;
        // Inside the MDI area the frame has to be closed; closing just the inner widget would
        // leave an empty frame behind.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
        userClosing_ = false;
    } else if (saveTag == QStringLiteral("Import")) {
        fraImport->hide();
        fraIrDetail->show();
        if (selectedId() >= 0)
            for (QPushButton* b : {cmdSave, cmdTest, cmdDelete})
                b->setEnabled(true);
        for (QPushButton* b : {cmdExport, cmdImportCode, cmdStudy})
            b->setEnabled(true);
        cmdSave->setDefault(true);
        cmdExit->setText(QStringLiteral("退出"));
        saveTag.clear();
    } else if (saveTag == QStringLiteral("Export")) {
        txtExportFile->clear();
        listedFile_.clear();
        cboMaker->clear();
        cboDevice->clear();
        txtDeviceDescription->clear();
        fraExport->hide();
        lstIrExport->hide();
        fraIrDetail->show();
        lstIr->show();
        for (QPushButton* b : {cmdExport, cmdImportCode, cmdStudy, cmdTest})
            b->setEnabled(true);
        // The tag has to be empty before lstIr_Click runs, since that handler enables Save for the
        // selected row only without a tag.
        saveTag.clear();
        cmdExit->setText(QStringLiteral("退出"));
        lstIr_Click();
        lstIr->setFocus();
        // Lets go of the export file when the user leaves export mode, so it does not stay open
        // behind the detail frame.
        releaseCodeFile();
    }
}

void frmStudy::cmdStudy_Click() {
    // Learning again needs a selected row, so without one the menu is skipped and a new code is
    // learned at once.
    if (selectedId() < 0) return mnuStudyNew_Click();
    // Opens the menu one and a half button heights above the button row. The point is in the
    // coordinates of the buttons' parent, hence the mapping through parentWidget().
    const QPoint at(cmdStudy->x(), cmdSave->y() - static_cast<int>(1.5 * cmdSave->height()));
    mnuStudy->popup(cmdStudy->parentWidget()->mapToGlobal(at));
}

// Starts the learning sequence. intCommStatus 0 means waiting for the link, 1 a test, 2 a linked
// learner or a code ready to save, and -1 none of these. The exchange is marked before the request
// goes out, because MSComm1_OnComm ignores answers while exchange_ is None.
void frmStudy::beginLearning(bool newCode) {
    setLocked(txtCodeIndex, !newCode);
    intCommStatus = 0;
    dropLearnedCode();
    exchange_ = Exchange::Learning;
    setLearningUnderWay(true);
    setStatusText(QStringLiteral("正在连接红外抓码器.. ..."));
    cmdStudy->setEnabled(false);
    cmdTest->setEnabled(false);
    requests_->LinkLearner();
}

void frmStudy::mnuStudyNew_Click() {
    const int count = lstIr->count();
    const int lastId = count > 0 ? lstIr->item(count - 1)->data(Qt::UserRole).toInt() : 0;
    int proposal = count > 0 ? lastId + 1 : 1;
    const int id = selectedId();
    if (id >= 0 && count > 0) {
        // Proposes the highest id plus one, unless the box no longer shows the selected row. With
        // ids up to 7 and row 3 selected, a box showing 3 gives 4 = 3 + 1 and so proposes 8; a box
        // showing 12 proposes 13.
        const int n = readIndex(txtCodeIndex->text()) + 1;
        proposal = (n == id + 1) ? lastId + 1 : n;
    }
    txtCodeIndex->setText(QString::number(proposal));
    beginLearning(true);
}

void frmStudy::mnuStudyAgain_Click() {
    // The index box is locked, so saving the new code replaces the row of that index without
    // asking first.
    beginLearning(false);
}

// Starts a test: after the link reply MSComm1_OnComm asks to send a code, after the ready reply it
// sends TestCode, and the OK reply ends the test. The list stays usable meanwhile.
void frmStudy::cmdTest_Click() {
    if (selectedId() < 0 || TestCode.isEmpty()) return;
    cmdTest->setEnabled(false);
    cmdStudy->setEnabled(false);
    intCommStatus = 1;
    dropLearnedCode();
    exchange_ = Exchange::Test;
    requests_->LinkLearner();
}

void frmStudy::MSComm1_OnComm() {
    // Answers that come after the exchange ended (a time-out, a cancel) start nothing.
    if (exchange_ == Exchange::None) return;
    const bool learning = exchange_ == Exchange::Learning;
    // The answers are told apart by length: 10 bytes for the link, 7 for OK or abort, 6 for ready
    // and 262 for a learned code. At any other count the bytes are left in the buffer until more
    // have come.
    const int count = MSComm1->InBufferCount();
    if (count != 6 && count != 7 && count != 10 && count != 262) return;
    const QByteArray in = MSComm1->Input();
    using namespace zq::maker;
    if (in.size() == 10) {
        // While learning, a link reply counts only in state 0. A repeated one would otherwise
        // start learning a second time.
        if (!isLinkReply(in) || (learning && intCommStatus != 0)) return;
        timOver.stop();
        QApplication::beep();
        setStatusText(QStringLiteral("联机成功！"));
        if (learning) {
            // Set before the request, so that a time-out from here on reports a failed learning
            // and no longer a failed connection.
            intCommStatus = 2;
            requests_->StartLearning();
        } else {
            requests_->SendIrCodeRequest(0, 1);
        }
    } else if (in.size() == 7 && isOkReply(in)) {
        // In learning the OK reply means the learner has taken a key, and the code is fetched
        // next. Before the link is made it has no meaning and is dropped.
        if (learning && intCommStatus != 2) return;
        timOver.stop();
        if (learning) {
            setStatusText(QStringLiteral("红外学习完成，正在接收数据... ..."));
            requests_->ReadLearnedCode();
        } else {
            // Ended before the message box, whose event loop could otherwise deliver further
            // answers into a finished test.
            endExchange();
            setStatusText(QStringLiteral("红外控制结束。"));
            MSComm1->setPortOpen(false);
            cmdTest->setEnabled(true);
            cmdStudy->setEnabled(true);
            setStatusText(QStringLiteral("红外控制码编辑  就绪..."));
            MsgBox(QStringLiteral("红外测试结束！"), ui::vbInformation);
        }
    } else if (in.size() == 7 && isLearnAbortReply(in)) {
        // An abort concerns learning alone; during a test it is ignored and the timer keeps
        // running.
        if (!learning) return;
        timOver.stop();
        hideLearningPrompt();
        // Nothing learned waits to be saved.
        endExchange();
        intCommStatus = -1;
        dropLearnedCode();
        MsgBox(QStringLiteral("红外学习中断！"), ui::vbExclamation, QStringLiteral("提示信息"));
        setStatusText(QStringLiteral("红外控制码编辑"));
        cmdStudy->setEnabled(true);
        cmdTest->setEnabled(true);
    } else if (in.size() == 6 && isReadyReply(in)) {
        if (learning) return;
        setStatusText(QStringLiteral("红外控制连接成功，正在发码... ..."));
        timOver.stop();
        try {
            // Old input is cleared and the threshold raised to 7, because the answer awaited after
            // the code is the 7-byte one.
            MSComm1->setInBufferCount(0);
            MSComm1->setRThreshold(7);
            MSComm1->Output(TestCode);
        } catch (const zq::comm::CommError& e) {
            MSComm1->setPortOpen(false);
            MsgBox(QStringLiteral("打开通讯端口失败！\n\n") + e.description(), ui::vbExclamation);
            restoreButtons();
            return;
        }
        // Without an answer within 3 seconds timOver_Timer ends the test; intCommStatus is still 1
        // then, which selects the test message.
        timOver.setInterval(3000);
        timOver.start();
    } else if (in.size() == 262) {
        const QByteArray code = learnedCodeOf(in);
        // A frame that yields no code, or that arrives outside state 2 of a learning exchange,
        // changes nothing and leaves the timer running.
        if (code.isEmpty() || !learning || intCommStatus != 2) return;
        setStatusText(QStringLiteral("红外码编辑  就绪..."));
        timOver.stop();
        LearnedCode = code;
        // Set before endExchange, which uses the flag to decide whether Save is enabled.
        // intCommStatus stays at 2, the other condition cmdSave_Click needs to store the code.
        codeWaiting_ = true;
        endExchange();
        // The new code is drawn in red on the lower strip, so it can be compared with the stored
        // one above it.
        DrawIrWave(LearnedCode, 1, QColor(255, 0, 0));
        hideLearningPrompt();
        MSComm1->setPortOpen(false);
        MsgBox(QStringLiteral("红外码学习结束！"), ui::vbInformation);
        for (QPushButton* b : {cmdTest, cmdStudy, cmdSave})
            b->setEnabled(true);
    }
}

void frmStudy::timOver_Timer() {
    timOver.stop();
    // Over before the message shows: an answer arriving while it is up is ignored.
    endExchange();
    dropLearnedCode();
    hideLearningPrompt();
    // The switch reads the state in which the exchange stopped. lstIr_Click resets that state to
    // -1, so it must stay behind the messages.
    switch (intCommStatus) {
    case 0:
        QApplication::beep();
        MsgBox(QStringLiteral("连机不成功，不能学习！"), ui::vbExclamation, QStringLiteral("状态显示"));
        break;
    case 1:
        QApplication::beep();
        MsgBox(QStringLiteral("连机不成功，不能测试红外码！"), ui::vbExclamation, QStringLiteral("状态显示"));
        break;
    case 2:
        QApplication::beep();
        MsgBox(QStringLiteral("学习红外码失败，你可能没有将遥控器对准红外学习窗口！"), ui::vbExclamation);
        break;
    default:
        break;
    }
    hideLearningPrompt();
    setStatusText(QStringLiteral("红外码编辑, 就绪..."));
    cmdStudy->setEnabled(true);
    // Loads the selected row again. The index box may still show the number proposed for the new
    // code, which is now given up.
    lstIr_Click();
}

// Called by the prompt's callback. The exchange is ended before anything is shown, so a late
// answer is ignored, and lstIr_Click brings back the selected row in place of the proposed index.
void frmStudy::cmdMessageCancel_Click() {
    timOver.stop();
    endExchange();
    dropLearnedCode();
    cmdStudy->setEnabled(true);
    lstIr_Click();
    hideLearningPrompt();
    MsgBox(QStringLiteral("你取消了红外学习，请稍候再重新学习！"), ui::vbExclamation);
}

// Draws a code on strip 0 (stored) or 1 (learned, redrawn or import source). The upper strip is
// yellow whatever colour is passed. Both strips are fitted and placed again each time, because
// their widths and the scroll range depend on each other.
void frmStudy::DrawIrWave(const QByteArray& code, int strip, QColor colour) {
    waveMain->hide();
    IrWaveStrip* s = picWave[strip == 0 ? 0 : 1];
    s->draw(code, strip == 0 ? QColor(255, 255, 0) : colour);
    const zq::ir::StripWidths w = zq::ir::fitStrips(picWave[0]->widthTwips, picWave[1]->widthTwips);
    picWave[0]->widthTwips = w.upper;
    picWave[1]->widthTwips = w.lower;
    for (IrWaveStrip* p : picWave) {
        p->leftTwips = 0;
        p->place();
    }
    {
        // Both calls may change the bar's value and so trigger hsrIrWave_Change; the strips have
        // already been placed at the left edge, so the signal is blocked.
        QSignalBlocker block(hsrIrWave);
        hsrIrWave->setMaximum(w.scrollMax);
        hsrIrWave->setValue(0);
    }
    waveMain->show();
}

void frmStudy::hsrIrWave_Change(int value) {
    for (IrWaveStrip* p : picWave) {
        // Must match the 10 twips per step in fitStrips. For a strip of 20000 twips the maximum
        // 1026 moves it to -10260, which shows twips 10260 to 19995.
        p->leftTwips = -10 * value;
        p->place();
    }
}

void frmStudy::cmdDisplaySrc_Click() {
    // The password is asked for until it has been right once in this window; after that the button
    // just shows and hides the raw code.
    if (displaySrcTag != QStringLiteral("OK")) {
        const QString answer = passwordPrompt()();
        // An empty answer, which cancelling also gives, is refused whatever the password is. After
        // any refusal the button disappears for as long as this window is open.
        if (answer != zq::os::Installation::current().rawCodePassword() || answer.isEmpty()) {
            cmdDisplaySrc->hide();
            return;
        }
        displaySrcTag = QStringLiteral("OK");
    }
    if (!picIrSrc->isHidden()) {
        picIrSrc->hide();
        return;
    }
    const int id = selectedId();
    if (id < 0) {
        cmdDisplaySrc->setEnabled(false);
        return;
    }
    try {
        auto rs = cn_.query(QStringLiteral("SELECT Code FROM IrCode WHERE ID = ?"), {id});
        if (rs.isEOF()) {
            MsgBox(QStringLiteral("没有找到指定的红外码！"), ui::vbQuestion);
        } else {
            const QByteArray code = rs.bytes(QStringLiteral("Code"));
            // A code longer than 32767 bytes is not turned into text; the box is left empty for
            // it.
            txtIrSrcCode->setPlainText(code.size() > 32767 ? QString() : zq::ir::rawCodeText(code));
        }
    } catch (const zq::db::DbError& e) {
        MsgBox(QStringLiteral("没有找到指定的红外码！\n\n") + e.text(), ui::vbQuestion);
    }
    picIrSrc->show();
}

void frmStudy::cmdRedraw_Click() {
    const auto code = zq::ir::parseRawCode(txtIrSrcCode->toPlainText());
    if (!code) {
        MsgBox(QStringLiteral("原码格式不正确，每个字节应在 00 到 FF 之间！"), ui::vbExclamation);
        return;
    }
    // Puts the window in the same state as a finished learning, so Save stores these bytes. Even
    // an empty box parses to two zero bytes, so LearnedCode is not empty here. The blue line on
    // the lower strip marks the typed code.
    LearnedCode = *code;
    intCommStatus = 2;
    codeWaiting_ = true;
    DrawIrWave(LearnedCode, 1, QColor(0, 0, 255));
}

// ---- export ----

void frmStudy::releaseCodeFile() {
    cnCodeFile.reset();
}

bool frmStudy::openCodeFileAt(const QString& path, bool forReading) {
    // The previous connection is dropped before the new one is opened, since both may be on the
    // same file: an import source is opened again for writing this way. On failure cnCodeFile is
    // null, which the box handlers test.
    cnCodeFile.reset();
    cnCodeFile = zq::designer::rscode::openEditorCodeFile(path, forReading);
    return cnCodeFile != nullptr;
}

// Switches to export mode. The library list is copied into a list with check boxes, each item
// carrying its id for saveExport. Save stays disabled until lstIrExport_ItemCheck has counted a
// tick.
void frmStudy::cmdExport_Click() {
    fraExport->show();
    fraImport->hide();
    fraIrDetail->hide();
    saveTag = QStringLiteral("Export");
    cmdExit->setText(QStringLiteral("返回"));
    lstIr->hide();
    for (QPushButton* b : {cmdExport, cmdImportCode, cmdSave, cmdStudy})
        b->setEnabled(false);
    fraExport->setTitle(QStringLiteral("导出红外码　共有　０　条红外码！"));
    // Keeps lstIrExport_ItemCheck from running while the list is being filled.
    QSignalBlocker block(lstIrExport);
    lstIrExport->clear();
    for (int i = 0; i < lstIr->count(); ++i) {
        auto* item = new QListWidgetItem(lstIr->item(i)->text());
        item->setData(Qt::UserRole, lstIr->item(i)->data(Qt::UserRole));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        lstIrExport->addItem(item);
    }
    if (lstIr->count() > 0)
        lstIrExport->scrollToItem(
            lstIr->item(lstIr->indexAt(QPoint(1, 1)).row() < 0 ? 0 : lstIr->indexAt(QPoint(1, 1)).row()),
            QAbstractItemView::PositionAtTop);
    lstIrExport->show();
    lstIrExport->setFocus();
}

// Refills the maker box from the open code file, or empties all boxes if none is open. The Tag is
// set around the changes so the text handler ignores them; then the first maker is selected and
// its devices are loaded by a direct call.
void frmStudy::fillMakers() {
    cboMaker->setProperty("Tag", QStringLiteral("Program"));
    cboMaker->clear();
    cboDevice->clear();
    txtDeviceDescription->clear();
    cboMaker->setProperty("Tag", QString());
    if (!cnCodeFile) return;
    cboMaker->setProperty("Tag", QStringLiteral("Program"));
    try {
        for (const auto& m : zq::codefile::readMakers(*cnCodeFile))
            cboMaker->addItem(m.MakerName, m.MakerID);
    } catch (const zq::db::DbError&) {
    }
    cboMaker->setCurrentIndex(-1);
    cboMaker->setProperty("Tag", QString());
    if (cboMaker->count() > 0) {
        cboMaker->setCurrentIndex(0);
        cboMaker_Click();
    }
}

void frmStudy::cmdExportFile_Click() {
    const QString path = ui::chooseFile({ui::FileChoice::Save, QStringLiteral("保存红外码"),
                                         QCoreApplication::applicationDirPath(), codeFileFilterIrc()},
                                        this);
    if (path.isEmpty()) return;
    txtExportFile->setText(path);
    // A file that does not exist yet is only noted here; saveExport creates it. The old connection
    // is released first, so makers of another file are not offered.
    if (!zq::FileExists(path)) {
        releaseCodeFile();
        fillMakers();
        listedFile_ = absolutePath(path);
        return;
    }
    if (!openCodeFileAt(path)) {
        fillMakers();
        // With listedFile_ empty, saveExport will see the boxes as belonging to no file and look
        // their names up again.
        listedFile_.clear();
        MsgBox(QStringLiteral("指定的红外码文件格式不正确！"), ui::vbExclamation);
        return;
    }
    fillMakers();
    listedFile_ = absolutePath(path);
}

// The ids behind the box entries belong to the file they were read from. When the target file has
// changed, the texts are kept and looked up there; a name that is found gets that file's id, and
// one that is not stays as typed text and is saved as new.
void frmStudy::relistExportBoxes() {
    const QString maker = cboMaker->currentText();
    const QString device = cboDevice->currentText();
    const QString description = txtDeviceDescription->toPlainText();
    zq::designer::rscode::ExportChoices c;
    try {
        c = zq::designer::rscode::exportChoices(*cnCodeFile, maker, device, zq::codefile::DeviceTypeIr);
    } catch (const zq::db::DbError&) {
    }
    cboMaker->setProperty("Tag", QStringLiteral("Program"));
    cboDevice->setProperty("Tag", QStringLiteral("Program"));
    cboMaker->clear();
    cboDevice->clear();
    for (const auto& m : c.makers)
        cboMaker->addItem(m.MakerName, m.MakerID);
    for (const auto& d : c.devices)
        cboDevice->addItem(d.DeviceName, d.DeviceID);
    cboMaker->setCurrentIndex(c.maker);
    // Has to follow setCurrentIndex, because selecting -1 clears the edit text of the box.
    if (c.maker < 0) cboMaker->setEditText(maker);
    cboDevice->setCurrentIndex(c.device);
    if (c.device < 0) cboDevice->setEditText(device);
    txtDeviceDescription->setPlainText(description);
    cboMaker->setProperty("Tag", QString());
    cboDevice->setProperty("Tag", QString());
    listedFile_ = absolutePath(cnCodeFile->path());
}

void frmStudy::cboMaker_Click() {
    if (!cboMaker->property("Tag").toString().isEmpty() || !cnCodeFile) return;
    // Blocks cboDevice_Click during the refill. Only infrared devices of the chosen maker are
    // read, and the first one is then selected and its description loaded by a direct call.
    cboDevice->setProperty("Tag", QStringLiteral("Program"));
    cboDevice->clear();
    txtDeviceDescription->clear();
    const int index = cboMaker->currentIndex();
    if (index >= 0) {
        try {
            for (const auto& d : zq::codefile::readDevices(*cnCodeFile, cboMaker->itemData(index).toInt(),
                                                           zq::codefile::DeviceTypeIr))
                cboDevice->addItem(d.DeviceName, d.DeviceID);
        } catch (const zq::db::DbError&) {
        }
    }
    cboDevice->setCurrentIndex(-1);
    cboDevice->setProperty("Tag", QString());
    if (cboDevice->count() > 0) {
        cboDevice->setCurrentIndex(0);
        cboDevice_Click();
    }
}

void frmStudy::cboDevice_Click() {
    if (!cboDevice->property("Tag").toString().isEmpty() || !cnCodeFile) return;
    const int index = cboDevice->currentIndex();
    // Cleared before the read, so a failed read or a missing device leaves an empty box rather
    // than the previous device's description.
    txtDeviceDescription->clear();
    if (index < 0) return;
    try {
        if (auto d = zq::codefile::readDevice(*cnCodeFile, cboDevice->itemData(index).toInt()))
            txtDeviceDescription->setPlainText(d->Description);
    } catch (const zq::db::DbError&) {
    }
}

void frmStudy::lstIrExport_ItemCheck() {
    int ticked = 0;
    for (int i = 0; i < lstIrExport->count(); ++i)
        ticked += lstIrExport->item(i)->checkState() == Qt::Checked;
    fraExport->setTitle(QStringLiteral("导出红外码  共有 %1　条红外码！").arg(ticked));
    // An export needs at least one ticked code; this is what enables Save in export mode.
    cmdSave->setEnabled(ticked >= 1);
}

namespace {
// The entry whose text equals the box's trimmed text, or the one selected; -1 when none.
int matchEntry(QComboBox* box) {
    const QString typed = box->currentText().trimmed();
    // The selected entry comes first, so with two entries of the same name the chosen one is kept.
    // findText would return the first of them.
    if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == box->currentText())
        return box->currentIndex();
    return box->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
} // namespace

// Makes sure a writable code file is open, looks up the maker and device names in it, and writes
// maker, device and ticked codes in one transaction. Only after the commit are the boxes updated
// with the new ids.
void frmStudy::saveExport() {
    const QString path = txtExportFile->text();
    if (!zq::FileExists(path) && !zq::codefile::CreateCodeFile(path)) return;
    // A file open only for reading (an import source) is opened again for writing.
    if (!cnCodeFile || cnCodeFile->path() != path || cnCodeFile->isReadOnly()) {
        if (!openCodeFileAt(path)) {
            // The file is about to be deleted, so both questions must be answered with yes.
            // Refusing the first one skips the second, and the file stays as it is.
            if (MsgBox(QStringLiteral("红外码文件格式不正确，是否重新创建？"),
                       ui::vbQuestion + ui::vbYesNo) != ui::vbYes ||
                MsgBox(QStringLiteral("红外码文件将会被覆盖，是否继续？"), ui::vbQuestion + ui::vbOKCancel) !=
                    ui::vbOK) {
                txtExportFile->setFocus();
                txtExportFile->selectAll();
                return;
            }
            // A write-protected file could not be removed on Windows, so the owner's write
            // permission is set first.
            QFile::setPermissions(path,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
            if (!QFile::remove(path)) {
                MsgBox(QStringLiteral("不能重新生成红外码文件，导出失败！"), ui::vbExclamation);
                return;
            }
            // The new file is empty, so ids read from the old one are void. Clearing the path
            // makes relistExportBoxes run below.
            listedFile_.clear();
            if (!zq::codefile::CreateCodeFile(path)) return;
            if (!openCodeFileAt(path)) {
                MsgBox(QStringLiteral("保存红外码文件失败！"), ui::vbExclamation);
                return;
            }
        }
    }
    // Boxes filled from another file (the path was typed since): their names are looked up in this one.
    if (listedFile_ != absolutePath(path)) relistExportBoxes();
    zq::db::Connection& cf = *cnCodeFile;
    // -1 means the name is not in the file and an entry will be inserted for it. The item data may
    // be used as ids here because the boxes were just matched to this file.
    const int makerIndex = matchEntry(cboMaker);
    const int deviceIndex = matchEntry(cboDevice);
    const bool newMaker = makerIndex < 0;
    int makerId = 0, deviceId = 0;
    const QDateTime now = QDateTime::currentDateTime();
    try {
        cf.BeginTrans();
        makerId = newMaker ? zq::codefile::insertMaker(cf, cboMaker->currentText())
                           : cboMaker->itemData(makerIndex).toInt();
        // An existing device is reused only together with an existing maker. Under a new maker the
        // listed device would belong to somebody else, so a new one is inserted.
        if (deviceIndex >= 0 && !newMaker) {
            deviceId = cboDevice->itemData(deviceIndex).toInt();
            zq::codefile::updateDeviceDescription(cf, deviceId, txtDeviceDescription->toPlainText(), now);
        } else {
            zq::codefile::Device d;
            d.MakerID = makerId;
            d.DeviceName = cboDevice->currentText();
            d.Description = txtDeviceDescription->toPlainText();
            d.CreateTime = d.LastUpdateTime = now;
            d.DeviceType = zq::codefile::DeviceTypeIr;
            d.Baud = zq::codefile::IrDeviceBaud;
            deviceId = zq::codefile::insertDevice(cf, d);
        }
        std::vector<zq::codefile::DeviceFunction> functions;
        // The exported codes are numbered from 1 in list order, and a row missing from the library
        // leaves no gap: with 3, 5 and 9 ticked and 5 gone, 3 becomes 1 and 9 becomes 2.
        int counter = 1;
        for (int i = 0; i < lstIrExport->count(); ++i) {
            if (lstIrExport->item(i)->checkState() != Qt::Checked) continue;
            auto rs = cn_.query(QStringLiteral("SELECT Function, Code FROM IrCode WHERE ID = ?"),
                                {lstIrExport->item(i)->data(Qt::UserRole).toInt()});
            if (rs.isEOF()) continue;
            functions.push_back(
                {deviceId, counter++, rs.text(QStringLiteral("Function")), rs.bytes(QStringLiteral("Code"))});
        }
        zq::codefile::replaceFunctions(cf, deviceId, functions);
        cf.CommitTrans();
    } catch (const zq::db::DbError&) {
        if (cf.inTransaction()) cf.RollbackTrans();
        MsgBox(QStringLiteral("保存红外码文件失败！"), ui::vbExclamation);
        return;
    }
    if (newMaker) {
        cboMaker->addItem(cboMaker->currentText(), makerId);
        cboMaker->setCurrentIndex(cboMaker->count() - 1);
        // Reads the new maker's devices back from the file, including the one just inserted, so
        // the search by id below finds it.
        cboMaker_Click();
    } else {
        cboMaker->setCurrentIndex(makerIndex);
        if (deviceIndex >= 0) cboDevice->setCurrentIndex(deviceIndex);
    }
    // Needed for a new device under an existing maker: its name is only typed text so far. Added
    // with its id, it is found and updated at the next export instead of being inserted again.
    if (cboDevice->findData(deviceId) < 0) {
        cboDevice->addItem(cboDevice->currentText().isEmpty() ? QString() : cboDevice->currentText(),
                           deviceId);
    }
    cboDevice->setCurrentIndex(cboDevice->findData(deviceId));
    cboDevice_Click();
    MsgBox(QStringLiteral("红外码导出成功！"), ui::vbInformation);
}

// ---- import ----

void frmStudy::cmdImportCode_Click() {
    fraImport->show();
    fraExport->hide();
    fraIrDetail->hide();
    // The arrow button stays disabled until a source has been loaded by trvImport_NodeClick or
    // lstImport_Click.
    for (QPushButton* b : {cmdSave, cmdStudy, cmdExport, cmdImportCode, cmdImport})
        b->setEnabled(false);
    cmdOpen->setFocus();
    cmdImport->setDefault(true);
    cmdExit->setText(QStringLiteral("返回"));
    // Makes cmdExit_Click return to the detail frame. The library list stays visible, and
    // lstIr_Click now uses it to choose the target index.
    saveTag = QStringLiteral("Import");
}

void frmStudy::showImportTree() {
    try {
        zq::designer::rscode::fillCodeFileTree(trvImport, *cnCodeFile, QStringLiteral("红外码"),
                                               zq::codefile::DeviceTypeIr);
    } catch (const zq::db::DbError&) {
    }
    trvImport->show();
    trvImport->setFocus();
    lstImport->hide();
}

void frmStudy::cmdOpen_Click() {
    const QString path = ui::chooseFile(
        {ui::FileChoice::Open, QString(), QCoreApplication::applicationDirPath(),
         QStringLiteral(
             "红外码库(*.irc) (*.irc);;红外码(ir.cod) (ir.cod);;红外码库(*.cod) (*.cod);;所有文件(*.*) (*)")},
        this);
    if (path.isEmpty()) return;
    // The database format is tried first, for reading. A file that cannot be opened that way is
    // read as the older format of fixed records.
    if (openCodeFileAt(path, true)) {
        showImportTree();
        return;
    }
    const zq::ir::LegacyIrCodeFile file = zq::ir::readLegacyIrCodeFile(path);
    if (file.status == zq::ir::LegacyStatus::Empty || file.status == zq::ir::LegacyStatus::Unreadable) {
        MsgBox(QStringLiteral("指定红外码文件为空！"), ui::vbExclamation);
    } else if (file.status == zq::ir::LegacyStatus::Malformed) {
        MsgBox(QStringLiteral("红外码文件格式不正确，请重新指定！"), ui::vbExclamation);
    } else {
        // The list holds display texts only. The path is kept because lstImport_Click and
        // cmdImport_Click read the chosen record from the file again. Records are numbered from 1.
        lstImportTag = path;
        lstImport->clear();
        for (std::size_t n = 0; n < file.records.size(); ++n)
            lstImport->addItem(
                entryText(static_cast<int>(n + 1), file.records[n].Machine, file.records[n].Function));
        lstImport->setCurrentRow(-1);
    }
    // Which of the two source views is hidden is more than looks: cmdImport_Click decides by it
    // where the bytes come from.
    lstImport->show();
    trvImport->hide();
    lstImport->setFocus();
}

// The key under Qt::UserRole tells the nodes apart: root, M for a maker, D for a device, and empty
// for a code. Only a code fills the boxes and enables the import.
void frmStudy::trvImport_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    const QString key = node->data(0, Qt::UserRole).toString();
    auto clearBoxes = [this] {
        for (int i = 0; i < 2; ++i)
            for (QLineEdit* b :
                 {txtIndex[static_cast<std::size_t>(i)], txtMachine[static_cast<std::size_t>(i)],
                  txtFunction[static_cast<std::size_t>(i)]})
                b->clear();
    };
    if (key == QStringLiteral("root")) return;
    if (key.startsWith(QLatin1Char('M')) || key.startsWith(QLatin1Char('D'))) {
        clearBoxes();
        txtDevDescription->setText(
            key.startsWith(QLatin1Char('D')) ? node->data(0, Qt::UserRole + 1).toString() : QString());
        cmdImport->setEnabled(false);
        return;
    }
    std::optional<zq::codefile::DeviceFunction> fn;
    std::optional<zq::codefile::Device> dev;
    if (cnCodeFile && node->parent()) {
        // A code node holds its number under UserRole + 1; the device id is in the parent's key,
        // so D12 gives 12.
        const int deviceId = node->parent()->data(0, Qt::UserRole).toString().mid(1).toInt();
        try {
            fn = zq::codefile::readFunction(*cnCodeFile, deviceId, node->data(0, Qt::UserRole + 1).toInt());
            dev = zq::codefile::readDevice(*cnCodeFile, deviceId);
        } catch (const zq::db::DbError&) {
        }
    }
    if (!fn || !dev) {
        clearBoxes();
        txtDevDescription->clear();
        cmdImport->setEnabled(false);
        return;
    }
    // Source and target start out equal, with the function's number as the proposed index. The
    // user can change the target boxes before importing.
    for (int i = 0; i < 2; ++i) {
        txtIndex[static_cast<std::size_t>(i)]->setText(QString::number(fn->FunctionID));
        txtMachine[static_cast<std::size_t>(i)]->setText(dev->DeviceName);
        txtFunction[static_cast<std::size_t>(i)]->setText(fn->FunctionName);
    }
    txtDevDescription->setText(node->parent()->data(0, Qt::UserRole + 1).toString());
    DrawIrWave(fn->Code.isEmpty() ? QByteArray(256, '\0') : fn->Code, 1, QColor(0, 0, 255));
    cmdImport->setEnabled(true);
}

void frmStudy::lstImport_Click() {
    const int row = lstImport->currentRow();
    if (row < 0) {
        cmdImport->setEnabled(false);
        return;
    }
    // Reads the record from the file by its position: row 2 starts at byte 2 * 316 = 632. If the
    // file has gone or become shorter since it was listed, the import is disabled.
    QFile f(lstImportTag);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(static_cast<qint64>(row) * zq::ir::kLegacyRecordLength)) {
        cmdImport->setEnabled(false);
        return;
    }
    const QByteArray bytes = f.read(zq::ir::kLegacyRecordLength);
    if (bytes.size() != zq::ir::kLegacyRecordLength) {
        cmdImport->setEnabled(false);
        return;
    }
    const zq::ir::LegacyIrCodeRecord r = zq::ir::legacyRecordOf(bytes);
    for (int i = 0; i < 2; ++i) {
        txtIndex[static_cast<std::size_t>(i)]->setText(QString::number(row + 1));
        txtMachine[static_cast<std::size_t>(i)]->setText(r.Machine);
        txtFunction[static_cast<std::size_t>(i)]->setText(r.Function);
        // Padded texts show from their start.
        txtMachine[static_cast<std::size_t>(i)]->home(false);
        txtFunction[static_cast<std::size_t>(i)]->home(false);
    }
    DrawIrWave(r.Code, 1, QColor(0, 0, 255));
    cmdImport->setEnabled(true);
}

// Copies one code from the tree or the older file into the library. The index is checked first,
// then the source is read, and the database is changed after that. An existing row is overwritten
// only after a question.
void frmStudy::cmdImport_Click() {
    const int id = readIndex(txtIndex[1]->text());
    if (id < 1 || id > 32767) {
        MsgBox(QStringLiteral("红外码索引号不正确，请重新输入！"), ui::vbExclamation);
        txtIndex[1]->setFocus();
        return;
    }
    const bool fromTree = !trvImport->isHidden();
    QTreeWidgetItem* node = trvImport->currentItem();
    // Accepts only a code node: its key is empty and it has both a parent and a grandparent.
    // Current makers, devices or the root import nothing.
    if (fromTree && (!node || !node->parent() || !node->data(0, Qt::UserRole).toString().isEmpty() ||
                     !node->parent()->parent()))
        return;
    if (!fromTree && lstImport->currentRow() < 0) return;
    // The source bytes first, so a vanished source writes nothing.
    QByteArray code;
    if (fromTree) {
        if (!cnCodeFile) return;
        std::optional<zq::codefile::DeviceFunction> fn;
        try {
            fn = zq::codefile::readFunction(*cnCodeFile,
                                            node->parent()->data(0, Qt::UserRole).toString().mid(1).toInt(),
                                            node->data(0, Qt::UserRole + 1).toInt());
        } catch (const zq::db::DbError&) {
        }
        if (!fn) return;
        code = fn->Code;
    } else {
        QFile f(lstImportTag);
        // The read-only source index names the record, counted from 1, so record 3 starts at byte
        // 2 * 316 = 632. The target index may have been changed and says nothing about the source.
        const int n = readIndex(txtIndex[0]->text());
        if (n < 1 || !f.open(QIODevice::ReadOnly) ||
            !f.seek(static_cast<qint64>(n - 1) * zq::ir::kLegacyRecordLength))
            return;
        const QByteArray bytes = f.read(zq::ir::kLegacyRecordLength);
        if (bytes.size() != zq::ir::kLegacyRecordLength) return;
        code = zq::ir::legacyRecordOf(bytes).Code;
    }
    try {
        auto rs = cn_.query(QStringLiteral("SELECT Machine, Function FROM IrCode WHERE ID = ?"), {id});
        const bool exists = !rs.isEOF();
        if (exists) {
            const QString prompt = QStringLiteral("指定的红外码已经存在，是否覆盖？\n\n设备描述: ") +
                                   rs.text(QStringLiteral("Machine")) + QStringLiteral("\n功能描述: ") +
                                   rs.text(QStringLiteral("Function"));
            if (MsgBox(prompt, ui::vbQuestion + ui::vbYesNo) != ui::vbYes) return;
            cn_.execute(QStringLiteral("UPDATE IrCode SET Machine = ?, Function = ? WHERE ID = ?"),
                        {txtMachine[1]->text(), txtFunction[1]->text(), id});
        } else {
            cn_.execute(QStringLiteral("INSERT INTO IrCode (ID, Machine, Function) VALUES (?, ?, ?)"),
                        {id, txtMachine[1]->text(), txtFunction[1]->text()});
        }
        // A source without bytes imports its texts only; an existing row then keeps the code it
        // had.
        if (!code.isEmpty())
            cn_.execute(QStringLiteral("UPDATE IrCode SET Code = ? WHERE ID = ?"), {code, id});
    } catch (const zq::db::DbError& e) {
        MsgBox(QStringLiteral("导入红外码失败！\n\n") + e.text(), ui::vbExclamation);
        return;
    }
    putEntry(id, entryText(id, txtMachine[1]->text(), txtFunction[1]->text(), false));
    // Brings the imported row into view without selecting it, so the user's selection stays as it
    // was.
    for (int row = 0; row < lstIr->count(); ++row)
        if (lstIr->item(row)->data(Qt::UserRole).toInt() == id) {
            lstIr->scrollToItem(lstIr->item(row), QAbstractItemView::PositionAtTop);
            // The selected row was replaced: its detail boxes show the imported code, so a later Save
            // keeps it.
            if (row == lstIr->currentRow() && selectedId() == id) {
                intCommStatus = -1;
                dropLearnedCode();
                showRow(id);
            }
        }
}

// ---- closing ----

void frmStudy::queryUnload() {
    zq::designer::EnterDesignMode();
    if (!main_) return;
    auto* property = qobject_cast<frmProperty*>(main_->designWindows().property);
    if (property && property->actions) property->actions->refillIrCodes(cn_);
}

bool frmStudy::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the two text boxes only moves the focus on, as far as the save button.
    if ((watched == txtDevice || watched == txtDescription) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (watched == txtDevice ? static_cast<QWidget*>(txtDescription) : cmdSave)->setFocus();
            // Consumed here; otherwise the key would travel up to keyPressEvent and press the
            // default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmStudy::keyPressEvent(QKeyEvent* event) {
    // Esc leaves the import or export mode first and closes the window only from the detail frame.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdExit_Click();
        return;
    }
    // The editor is a plain widget in the MDI area, without the default-button handling that
    // QDialog has.
    if (zq::ui::pressDefaultButton(this, event)) return;
    QWidget::keyPressEvent(event);
}

void frmStudy::closeEvent(QCloseEvent* event) {
    // Design mode is not restored when the application itself is shutting down. The clean-up in
    // endOfUnload runs for every way of closing.
    if (userClosing_ && !QCoreApplication::closingDown()) queryUnload();
    endOfUnload();
    event->accept();
}

void frmStudy::unloadByCode() {
    // Closing by code must not run queryUnload, so the flag is reset before the close event is
    // sent.
    userClosing_ = false;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void frmStudy::watchUserCloses(QMdiSubWindow* frame) {
    zq::designer::markUserCloses(frame, this, userClosing_);
}

// Returns false if the port number is unchanged. An open port is closed before its number changes.
// A refused number is swallowed and still gives true, so the result does not tell whether the port
// was accepted.
bool frmStudy::setLearningPort(int port) {
    if (MSComm1->CommPort() == port) return false;
    if (MSComm1->PortOpen()) MSComm1->setPortOpen(false);
    try {
        MSComm1->setCommPort(port);
    } catch (const zq::comm::CommError&) {
    }
    return true;
}

void frmStudy::endOfUnload() {
    // The close event and the destructor both come here. The flag keeps the second call from
    // resetting the main window's menus, which another editor may be using by then.
    if (unloaded_) return;
    unloaded_ = true;
    timOver.stop();
    // Set directly instead of through endExchange, as there is no point in enabling the controls
    // of a closing window.
    exchange_ = Exchange::None;
    hideLearningPrompt();
    if (main_) {
        main_->tbIrCode->setEnabled(true);
        main_->mnuIRcode->setEnabled(true);
        main_->mnuIRcode->setChecked(false);
        main_->mnuComm->menuAction()->setVisible(false);
    }
    if (MSComm1->PortOpen()) MSComm1->setPortOpen(false);
}

// Finds the open editor by type among the MDI windows, so no separate pointer has to be kept up to
// date when one closes.
frmStudy* irCodeEditor(frmMain* main) {
    if (!main) return nullptr;
    for (QMdiSubWindow* sub : main->mdiArea->subWindowList())
        if (auto* open = qobject_cast<frmStudy*>(sub->widget())) return open;
    return nullptr;
}

// Allows one editor at a time: an open one is brought to the front. Otherwise design mode is left,
// the other windows are closed and a new editor is created.
frmStudy* openIrCodeEditor(frmMain* main) {
    if (!main) return nullptr;
    if (frmStudy* open = irCodeEditor(main)) {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        return open;
    }
    if (main->canvas()) zq::designer::LeaveDesignMode();
    const zq::designer::DesignWindows& w = main->designWindows();
    for (QMdiSubWindow* sub : main->mdiArea->subWindowList()) {
        QWidget* widget = sub->widget();
        // The design windows stay open, since queryUnload returns to design mode later.
        // subWindowList() gives a copy, so closing windows does not disturb the loop.
        if (widget != w.work && widget != w.tool && widget != w.property) sub->close();
    }
    auto* study = new frmStudy(cnMain, main);
    // Set on the editor and on its frame below, so both are deleted after closing and irCodeEditor
    // no longer finds a closed editor.
    study->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub =
        main->mdiArea->addSubWindow(study, Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint |
                                               Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    study->watchUserCloses(sub);
    sub->show();
    study->show();
    return study;
}
