// frmRS: "RS232设备控制码编辑", 9600 x 6720 twips; the code list, the shown code, new, save and delete.
#include "frmRS.h"

#include "CodeFile.h"
#include "Globals.h"
#include "RsCodeFiles.h"
#include "RsCodeText.h"
#include "RsCodeUsage.h"
#include "frmMain.h"
#include "frmVerify.h"
#include "mdlMain.h"
#include "os/Cp936.h"
#include "os/Installation.h"
#include "os/PasswordHash.h"
#include "properties/PropertyActions.h"
#include "properties/frmProperty.h"
#include "ui/DialogKeys.h"
#include "ui/FileDialog.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zq;
using namespace zq::designer;
using zq::ui::MsgBox;

namespace {

// The two hints for lblTip have to agree with chkDisplay: kHexTip while it is unchecked,
// kStringTip while it is checked. Code that changes the check box by hand also sets the hint.
const QString kHexTip = QStringLiteral("请输入16进制控制码，格式为: B1,B2,B3");
const QString kStringTip = QStringLiteral("请直接输入字符串控制码");
const QString kDeleteFailed = QStringLiteral("删除控制码不成功，请检查后重试！");
const QString kBadCodeForSave = QStringLiteral("控制码不正确，请重新输入后再保存！");
// Stands in the password box for a stored password, which is kept as a hash and cannot be shown.
const QString kStoredPasswordMask = QStringLiteral("********");
// The last number cmdNew_Click hands out. If the list ends with code 32767, the next number would
// be 32768 and the request is refused.
constexpr int kMaxCodeId = 32767;

// A QPointer turns null by itself when the editor is destroyed, so closing the window needs no
// reset here and openRsCodeEditor can test it for an existing editor.
QPointer<frmRS> gEditor;

QFont editorFont() {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    return f;
}

// Gives null when the widget does not sit directly in an MDI frame; the callers then close the
// widget itself. The widget passed in must not be null.
QMdiSubWindow* frameOf(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

// QGroupBox has no double-click signal, so this subclass passes the event to a callback, which may
// be left empty. The base class still receives the event afterwards.
class DoubleClickFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (onDoubleClick) onDoubleClick();
        QGroupBox::mouseDoubleClickEvent(e);
    }
};

class ClickFrame : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must land inside the frame, so pressing here and dragging out before letting
        // go does not count as a click.
        if (onClick && rect().contains(e->position().toPoint())) onClick();
        QFrame::mouseReleaseEvent(e);
    }
};

} // namespace

// The labels and list start with no real data: cmdDelete_Click writes lblSummary and fills
// lstSummary before it calls exec().
frmUsedCodeDetail::frmUsedCodeDetail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUsedCodeDetail"));
    setWindowTitle(QStringLiteral("控制码使用情况"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(editorFont());
    setFixedSize(441, 308);
    lblSummary = new QLabel(QStringLiteral("控制码使用情况总结"), this);
    lblSummary->setGeometry(8, 8, 340, 90);
    lblSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lstSummary = new QListWidget(this);
    lstSummary->setGeometry(8, 92, 425, 212);
    lstSummary->setStyleSheet(
        QStringLiteral("QListWidget { background: palette(button); color: palette(highlight); }"));
    cmdExit = new QPushButton(QStringLiteral("退出"), this);
    cmdExit->setGeometry(352, 8, 81, 25);
    connect(cmdExit, &QPushButton::clicked, this, &frmUsedCodeDetail::cmdExit_Click);
}

void frmUsedCodeDetail::cmdExit_Click() {
    // Ends the exec() in cmdDelete_Click, which ignores the result, so every way of closing the
    // dialog has the same effect.
    reject();
}

// Builds the widgets and connects them but reads no data; Form_Load must follow before the form is
// useful. The detail, export and import panels share the middle row, and the last two start
// hidden.
frmRS::frmRS(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRS"));
    setWindowTitle(QStringLiteral("RS232设备控制码编辑"));
    setFont(editorFont());
    // Closing destroys the form, which in turn clears gEditor.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* root = new QVBoxLayout(this);
    auto* banner = new QLabel(QStringLiteral("RS232 控制码"), this);
    banner->setStyleSheet(
        QStringLiteral("QLabel { background: #1b3a6b; color: white; padding: 6px; font-weight: bold; }"));
    root->addWidget(banner);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    lstRs = new QListWidget(this);
    lstRs->setObjectName(QStringLiteral("lstRs"));
    lstRs->setMinimumWidth(260);
    middle->addWidget(lstRs);

    // The local variable keeps the derived type, so that onDoubleClick can be assigned at the end
    // of the constructor.
    auto* frame = new DoubleClickFrame(this);
    fraRsDetail = frame;
    fraRsDetail->setObjectName(QStringLiteral("fraRsDetail"));
    middle->addWidget(fraRsDetail, 1);
    auto* detail = new QVBoxLayout(fraRsDetail);
    auto* head = new QGridLayout;
    detail->addLayout(head);
    txtRsIndex = new QLineEdit(fraRsDetail);
    txtRsIndex->setReadOnly(true);
    // Five characters are enough for the largest number given out, 32767.
    txtRsIndex->setMaxLength(5);
    txtRsIndex->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; }"));
    txtRsMachine = new QLineEdit(fraRsDetail);
    txtRsMachine->setMaxLength(30);
    txtRsFunction = new QLineEdit(fraRsDetail);
    txtRsFunction->setMaxLength(30);
    head->addWidget(new QLabel(QStringLiteral("控制码索引"), fraRsDetail), 0, 0);
    head->addWidget(txtRsIndex, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("设备描述"), fraRsDetail), 1, 0);
    head->addWidget(txtRsMachine, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("功能描述"), fraRsDetail), 2, 0);
    head->addWidget(txtRsFunction, 2, 1);

    // This label is a sibling of picRsDetail, not a child of it, so it can be shown in place of
    // the settings while that frame is hidden for a protected code.
    lblSecurity = new QLabel(fraRsDetail);
    lblSecurity->setObjectName(QStringLiteral("lblSecurity"));
    detail->addWidget(lblSecurity);
    auto* pic = new ClickFrame(fraRsDetail);
    picRsDetail = pic;
    picRsDetail->setObjectName(QStringLiteral("picRsDetail"));
    detail->addWidget(picRsDetail, 1);
    auto* grid = new QGridLayout(picRsDetail);
    txtRsCode = new QLineEdit(picRsDetail);
    txtRsCode->setToolTip(QStringLiteral("16进制示例: 51,AE,0D"));
    chkDisplay = new QCheckBox(picRsDetail);
    chkDisplay->setToolTip(QStringLiteral("切换控制码的显示方式"));
    lblTip = new QLabel(kHexTip, picRsDetail);
    lblTip->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    lblTip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboRsBaud = new QComboBox(picRsDetail);
    cboDatabit = new QComboBox(picRsDetail);
    cboRsParity = new QComboBox(picRsDetail);
    cboFlowControl = new QComboBox(picRsDetail);
    lblParity = new QLabel(QStringLiteral("校验位"), picRsDetail);
    lblRsPassword = new QLabel(QStringLiteral("保护密码"), picRsDetail);
    txtRsPassword = new QLineEdit(picRsDetail);
    txtRsPassword->setEchoMode(QLineEdit::Password);
    txtRsPassword->setMaxLength(30);
    // The password row appears on request, through picRsDetail_Click, and is hidden again each
    // time another code is loaded.
    lblRsPassword->hide();
    txtRsPassword->hide();
    grid->addWidget(new QLabel(QStringLiteral("控制码"), picRsDetail), 0, 0);
    grid->addWidget(txtRsCode, 0, 1, 1, 3);
    grid->addWidget(chkDisplay, 0, 4);
    grid->addWidget(lblTip, 1, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("波特率"), picRsDetail), 2, 0);
    grid->addWidget(cboRsBaud, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("数据位"), picRsDetail), 2, 2);
    grid->addWidget(cboDatabit, 2, 3);
    grid->addWidget(lblParity, 3, 0);
    grid->addWidget(cboRsParity, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("流控制"), picRsDetail), 3, 2);
    grid->addWidget(cboFlowControl, 3, 3);
    grid->addWidget(lblRsPassword, 4, 0);
    grid->addWidget(txtRsPassword, 4, 1, 1, 3);
    grid->setRowStretch(5, 1); // spare height below the fields

    lstRsExport = new QListWidget(this);
    lstRsExport->hide();
    // Slot 1 lies between lstRs and fraRsDetail, so the export list takes the place beside the
    // code list rather than the end of the row.
    middle->insertWidget(1, lstRsExport);
    fraExport = new QGroupBox(this);
    fraExport->hide();
    middle->addWidget(fraExport, 1);
    auto* ex = new QGridLayout(fraExport);
    txtExportFile = new QLineEdit(fraExport);
    cmdExportFile = new QPushButton(QStringLiteral("..."), fraExport);
    cboMaker = new QComboBox(fraExport);
    cboMaker->setEditable(true);
    // Without NoInsert, pressing Enter on a typed name would add it to the entries.
    cboMaker->setInsertPolicy(QComboBox::NoInsert);
    cboDevice = new QComboBox(fraExport);
    cboDevice->setEditable(true);
    cboDevice->setInsertPolicy(QComboBox::NoInsert);
    txtDeviceDescription = new QPlainTextEdit(fraExport);
    ex->addWidget(new QLabel(QStringLiteral("导出文件"), fraExport), 0, 0);
    ex->addWidget(txtExportFile, 0, 1);
    ex->addWidget(cmdExportFile, 0, 2);
    ex->addWidget(new QLabel(QStringLiteral("设备厂商"), fraExport), 1, 0);
    ex->addWidget(cboMaker, 1, 1, 1, 2);
    ex->addWidget(new QLabel(QStringLiteral("设备名称"), fraExport), 2, 0);
    ex->addWidget(cboDevice, 2, 1, 1, 2);
    ex->addWidget(new QLabel(QStringLiteral("控制码说明"), fraExport), 3, 0);
    ex->addWidget(txtDeviceDescription, 3, 1, 1, 2);

    fraImport = new QGroupBox(this);
    fraImport->hide();
    middle->addWidget(fraImport, 1);
    auto* im = new QGridLayout(fraImport);
    cmdOpen = new QPushButton(QStringLiteral("打开"), fraImport);
    cmdOpen->setToolTip(QStringLiteral("导入控制码"));
    cmdImport = new QPushButton(QStringLiteral("<<"), fraImport);
    cmdImport->setToolTip(QStringLiteral("导入控制码"));
    cmdImport->setEnabled(false);
    trvImport = new QTreeWidget(fraImport);
    trvImport->setHeaderHidden(true);
    lstImport = new QListWidget(fraImport);
    lstImport->hide();
    auto* importButtons = new QHBoxLayout;
    importButtons->addWidget(cmdOpen);
    importButtons->addWidget(cmdImport);
    importButtons->addStretch(1);
    im->addLayout(importButtons, 0, 0, 1, 4);
    im->addWidget(trvImport, 1, 0, 1, 4);
    // Shares the grid cells of trvImport, so one of the two should be hidden at a time; the list
    // starts hidden.
    im->addWidget(lstImport, 1, 0, 1, 4);
    // Index 0 holds the source code's fields and index 1 the target's. The source fields are made
    // read-only below, while the target fields get length limits and accept typing.
    for (int i = 0; i < 2; ++i) {
        auto* codes = new QGroupBox(i == 0 ? QStringLiteral("源码") : QStringLiteral("目标码"), fraImport);
        auto* g = new QGridLayout(codes);
        txtIndex[i] = new QLineEdit(codes);
        txtMachine[i] = new QLineEdit(codes);
        txtFunction[i] = new QLineEdit(codes);
        g->addWidget(new QLabel(QStringLiteral("控制码索引"), codes), 0, 0);
        g->addWidget(txtIndex[i], 0, 1);
        g->addWidget(new QLabel(QStringLiteral("设备描述"), codes), 1, 0);
        g->addWidget(txtMachine[i], 1, 1);
        g->addWidget(new QLabel(QStringLiteral("功能描述"), codes), 2, 0);
        g->addWidget(txtFunction[i], 2, 1);
        im->addWidget(codes, 2 + i, 0, 1, 4); // one above the other, so the boxes are wide enough to read
    }
    for (QLineEdit* e : {txtIndex[0], txtMachine[0], txtFunction[0]})
        e->setReadOnly(true);
    txtIndex[1]->setMaxLength(5);
    // The pattern allows digits alone, and the star also lets the box be empty.
    txtIndex[1]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    txtMachine[1]->setMaxLength(30);
    txtFunction[1]->setMaxLength(30);
    txtDevDescription = new QLineEdit(fraImport);
    txtDevDescription->setReadOnly(true);
    im->addWidget(new QLabel(QStringLiteral("备注"), fraImport), 4, 0);
    im->addWidget(txtDevDescription, 4, 1, 1, 3);
    im->setRowStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    cmdDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
    cmdNew = new QPushButton(QStringLiteral("新增(&N)"), this);
    cmdSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    cmdImportCode = new QPushButton(QStringLiteral("导入(&I)"), this);
    cmdExport = new QPushButton(QStringLiteral("导出(&E)"), this);
    cmdExit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {cmdDelete, cmdNew, cmdSave, cmdImportCode, cmdExport, cmdExit})
        buttons->addWidget(b);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdSave->setDefault(true);

    connect(lstRs, &QListWidget::currentRowChanged, this, [this] { lstRs_Click(); });
    // Clicking the row that is already current gives no row change, so this second signal is
    // needed to load it again. On a mouse press the current row can also change before the row is
    // selected; lstRs_Click then stops early, and this signal does the loading.
    connect(lstRs, &QListWidget::itemClicked, this, [this] { lstRs_Click(); });
    connect(chkDisplay, &QCheckBox::clicked, this, &frmRS::chkDisplay_Click);
    connect(cboDatabit, &QComboBox::currentIndexChanged, this, &frmRS::cboDatabit_Click);
    // textEdited fires for the user's typing but not for setText, so putting the mask or a blank
    // into the box does not count as a new password.
    connect(txtRsPassword, &QLineEdit::textEdited, this, [this] { passwordTyped_ = true; });
    connect(cmdNew, &QPushButton::clicked, this, &frmRS::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmRS::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRS::cmdDelete_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmRS::cmdExit_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmRS::cmdExport_Click);
    connect(lstRsExport, &QListWidget::itemChanged, this, [this] { lstRsExport_ItemCheck(); });
    connect(lstRsExport, &QListWidget::currentRowChanged, this, [this] { lstRsExport_Click(); });
    connect(cmdExportFile, &QPushButton::clicked, this, &frmRS::cmdExportFile_Click);
    connect(cboMaker, &QComboBox::currentIndexChanged, this, [this] { cboMaker_Click(); });
    connect(cboDevice, &QComboBox::currentIndexChanged, this, [this] { cboDevice_Click(); });
    // Typing a name leaves no entry selected, as in a drop-down combo.
    for (QComboBox* box : {cboMaker, cboDevice})
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& text) {
            {
                // Setting the index to -1 would otherwise run cboMaker_Click or cboDevice_Click,
                // and it also empties the edit line. The typed text is therefore put back, and the
                // cursor with it: after typing X into the middle of AB, the cursor stays behind
                // the X instead of jumping to the end.
                QSignalBlocker block(box);
                const int cursor = box->lineEdit()->cursorPosition();
                box->setCurrentIndex(-1);
                box->setEditText(text);
                box->lineEdit()->setCursorPosition(cursor);
            }
            if (box == cboMaker) {
                // The listed devices belong to the maker chosen before, so a newly typed maker
                // name drops them together with the description. The blocker keeps cboDevice_Click
                // from running on the clear.
                QSignalBlocker block(cboDevice);
                cboDevice->clear();
                txtDeviceDescription->clear();
            } else if (ui::tag(cboDevice).isEmpty()) {
                txtDeviceDescription->clear();
            }
        });
    connect(cmdImportCode, &QPushButton::clicked, this, &frmRS::cmdImportCode_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmRS::cmdOpen_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmRS::cmdImport_Click);
    connect(trvImport, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* n) { trvImport_NodeClick(n); });
    connect(lstImport, &QListWidget::currentRowChanged, this, [this] { lstImport_Click(); });
    connect(lstImport, &QListWidget::itemDoubleClicked, this, [this] { cmdImport_Click(); });
    connect(txtIndex[1], &QLineEdit::textChanged, this, [this] { txtIndex_Change(); });
    frame->onDoubleClick = [this] { fraRsDetail_DblClick(); };
    pic->onClick = [this] { picRsDetail_Click(); };
    setFixedSize(640, 448); // 9600 x 6720 twips; the sub-window would otherwise take the smaller size hint
}

frmRS::~frmRS() = default;

// The form's mode is kept as the tag of cmdSave: empty for normal editing, otherwise "Export" or
// "Import". Saving, leaving, the Ctrl+N key and the loading of a code all depend on it.
QString frmRS::mode() const {
    return ui::tag(cmdSave);
}

void frmRS::Form_Load() {
    lblSecurity->setText(QStringList{QStringLiteral("需要编辑控制码请使用"),
                                     QStringLiteral("       Lumenforge(控制码管理中心)"), QString(),
                                     QStringLiteral("进行管理和编辑。"), QString(),
                                     QStringLiteral("详细的情况请访问  ") + zq::os::Installation::current().webAddress()}
                             .join(QStringLiteral("\r\n")));
    lblSecurity->hide();
    // The boxes are filled first because lstRs_Click finds a stored setting by searching their
    // entries.
    fillSettingBoxes();
    fillList();
    if (frmMain* main = mainWindow()) {
        main->setStatusText(QStringLiteral("RS232控制码编辑"));
        // The toolbar button and menu entry stay disabled while the editor is open; onUnload
        // enables them again and removes the check mark.
        main->tbRsCode->setEnabled(false);
        main->mnu232code->setEnabled(false);
        main->mnu232code->setChecked(true);
    }
}

void frmRS::fillSettingBoxes() {
    // Each entry carries its database value as item data. Saving reads that data back, so the
    // visible text can change without touching stored codes.
    auto fill = [](QComboBox* box, const std::vector<rscode::SettingEntry>& entries, int selected) {
        box->clear();
        for (const auto& e : entries)
            box->addItem(QString::fromUtf8(e.text), e.value);
        box->setCurrentIndex(selected);
    };
    // The last argument is a position, not a value: the baud rate starts at the fifth entry, the
    // other boxes at their first.
    fill(cboRsBaud, rscode::baudEntries(), 4);
    fill(cboDatabit, rscode::databitEntries(), 0);
    fill(cboRsParity, rscode::parityEntries(), 0);
    fill(cboFlowControl, rscode::flowControlEntries(), 0);
}

// Leaves out rows whose ID is zero or less, which refillPropertyLists does include. The ascending
// order matters: cmdNew_Click takes the last row as the highest number. Signals are blocked so
// that filling does not load codes into the fields. If reading fails halfway, the rows already
// added stay in the list.
void frmRS::fillList() {
    QSignalBlocker block(lstRs);
    lstRs->clear();
    try {
        db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM RsCode WHERE ID>0 ORDER BY ID"));
        for (; !rs.isEOF(); rs.MoveNext()) {
            const int id = rs.int32(QStringLiteral("ID"));
            auto* item = new QListWidgetItem(rscode::listItemText(id, rs.text(QStringLiteral("Machine")),
                                                                  rs.text(QStringLiteral("Function"))));
            // Other methods identify a row by this number and not by its text or position.
            item->setData(Qt::UserRole, id);
            lstRs->addItem(item);
        }
    } catch (const db::DbError& e) {
        MsgBox(QStringLiteral("读取控制码不成功，请检查后重试！\n\n") + e.text(), ui::vbExclamation, {},
               this);
    }
    lstRs->setCurrentRow(-1);
}

// With firstBefore set, a value that has no entry ends on the first entry; without it, the box
// keeps its present choice.
void frmRS::selectByValue(QComboBox* box, int value, bool firstBefore) {
    if (firstBefore) box->setCurrentIndex(0);
    const int i = box->findData(value);
    if (i >= 0) box->setCurrentIndex(i);
}

// Loads the selected code into the detail fields. The row is read again from the database by its
// number, since the list holds no more than the number and a caption. If no row is selected or the
// row is not in the table, the fields keep their contents.
void frmRS::lstRs_Click() {
    QListWidgetItem* item = lstRs->currentItem();
    if (!item || !item->isSelected()) {
        cmdDelete->setEnabled(false);
        return;
    }
    cmdDelete->setEnabled(true);
    // Outside normal mode the save button serves another purpose, so its state is left alone.
    if (mode().isEmpty()) cmdSave->setEnabled(true);
    const int id = item->data(Qt::UserRole).toInt();
    db::Recordset rs;
    try {
        rs = cnMain.query(QStringLiteral("SELECT * FROM RsCode WHERE ID=?"), {id});
    } catch (const db::DbError& e) {
        MsgBox(QStringLiteral("读取控制码不成功，请检查后重试！\n\n") + e.text(), ui::vbExclamation, {},
               this);
        return;
    }
    if (rs.isEOF()) return;
    txtRsIndex->setText(QString::number(rs.int32(QStringLiteral("ID"))));
    txtRsMachine->setText(rs.text(QStringLiteral("Machine")).left(30));
    txtRsFunction->setText(rs.text(QStringLiteral("Function")).left(30));
    // Data bits come before parity because a change of data bits runs cboDatabit_Click, which can
    // set parity back to its first entry. In the reverse order the parity just loaded could be
    // lost.
    selectByValue(cboDatabit, rs.int32(QStringLiteral("Databit")), true);
    selectByValue(cboRsParity, rs.int32(QStringLiteral("Parity")), true);
    selectByValue(cboRsBaud, rs.int32(QStringLiteral("Baud")), true);
    if (!rs.isNull(QStringLiteral("FlowControl")))
        selectByValue(cboFlowControl, rs.int32(QStringLiteral("FlowControl")), false);
    txtRsCode->clear();
    // setChecked does not emit clicked, so chkDisplay_Click does not run and the hint must be set
    // here. The box has to be unchecked because the code is loaded in hex form.
    chkDisplay->setChecked(false);
    lblTip->setText(kHexTip);
    const QByteArray code = rs.bytes(QStringLiteral("Code"));
    if (!code.isEmpty()) txtRsCode->setText(rscode::hexForm(code));
    lblRsPassword->hide();
    txtRsPassword->hide();
    // This is the hash, not the password. fraRsDetail_DblClick checks against it, and
    // saveShownCode writes it back if nothing new is typed.
    storedPassword_ = rs.bytes(QStringLiteral("CodePassword"));
    passwordTyped_ = false;
    if (storedPassword_.isEmpty()) {
        picRsDetail->show();
        lblSecurity->hide();
        txtRsPassword->clear();
    } else {
        // The mask shows that a password exists. The settings are hidden but still loaded, so
        // saving a protected code writes its own values back.
        txtRsPassword->setText(kStoredPasswordMask);
        picRsDetail->hide();
        lblSecurity->show();
    }
}

void frmRS::chkDisplay_Click() {
    // A tag marks a change made by this handler itself; a nested call then refreshes the hint and
    // converts nothing.
    if (!ui::tag(chkDisplay).isEmpty()) {
        lblTip->setText(chkDisplay->isChecked() ? kStringTip : kHexTip);
        return;
    }
    ui::setTag(chkDisplay, QStringLiteral("Program"));
    // The click has already switched the box, so its state names the wanted form while the text is
    // still in the old one.
    if (chkDisplay->isChecked()) {
        const rscode::StringFormResult r = rscode::hexToStringForm(txtRsCode->text());
        if (r.kind == rscode::StringFormResult::Converted) {
            txtRsCode->setText(r.text);
        } else {
            if (r.kind == rscode::StringFormResult::SpecialCharacters)
                MsgBox(QStringLiteral("控制码中含有特殊字符，不能以字符串方式显示！"), ui::vbExclamation, {},
                       this);
            else
                MsgBox(QStringLiteral("控制码不正确，请重新输入后再切换！"), ui::vbCritical, {}, this);
            // The text was not converted, so the box returns to unchecked to match the hex form
            // still shown.
            chkDisplay->setChecked(false);
        }
    } else {
        txtRsCode->setText(rscode::stringToHexForm(txtRsCode->text()));
    }
    ui::setTag(chkDisplay, QString());
    lblTip->setText(chkDisplay->isChecked() ? kStringTip : kHexTip);
}

void frmRS::cboDatabit_Click() {
    // The test covers the first entry and also -1, when nothing is selected. Any other entry sets
    // parity to its first choice and locks it.
    const bool eight = cboDatabit->currentIndex() <= 0;
    if (!eight) cboRsParity->setCurrentIndex(0);
    cboRsParity->setEnabled(eight);
    lblParity->setEnabled(eight);
}

// Writes the shown fields under the number in txtRsIndex, as an update or an insert. It returns
// false if nothing was written, and cmdNew_Click relies on that to stop.
bool frmRS::saveShownCode() {
    // A blank index reads as 0, so an empty form leaves here without a message.
    const int id = txtRsIndex->text().toInt();
    if (id <= 0) return false;
    const std::optional<QByteArray> code =
        rscode::codeBytesForSave(txtRsCode->text(), chkDisplay->isChecked());
    // No value means that the text could not be read as a code. An empty byte array is a valid
    // result and is stored as a code without content.
    if (!code) {
        MsgBox(kBadCodeForSave, ui::vbCritical, {}, this);
        return false;
    }
    // There are three cases: an untouched box keeps the stored hash, a box the user emptied
    // removes the password, and newly typed text is hashed. Without the passwordTyped_ test, the
    // mask itself would be hashed and replace the real password.
    QByteArray password = storedPassword_;
    if (passwordTyped_)
        password = txtRsPassword->text().isEmpty() ? QByteArray() : os::hashPassword(txtRsPassword->text());
    // Empty content is passed as an invalid QVariant rather than as zero-length bytes; on loading,
    // an empty result means no code or no password.
    const QVariant codeValue = code->isEmpty() ? QVariant() : QVariant(*code);
    const QVariant passwordValue = password.isEmpty() ? QVariant() : QVariant(password);
    const int baud = cboRsBaud->currentData().toInt();
    const int databit = cboDatabit->currentData().toInt();
    const int parity = cboRsParity->currentData().toInt();
    const int flow = cboFlowControl->currentData().toInt();
    try {
        // A number just given out by cmdNew_Click has no row yet and takes the insert branch. The
        // update leaves the last two columns of the insert unchanged.
        const bool exists = !cnMain.query(QStringLiteral("SELECT ID FROM RsCode WHERE ID=?"), {id}).isEOF();
        if (exists)
            cnMain.execute(
                QStringLiteral("UPDATE RsCode SET Machine=?, Function=?, Baud=?, Databit=?, Parity=?, "
                               "FlowControl=?, Code=?, CodePassword=? WHERE ID=?"),
                {txtRsMachine->text(), txtRsFunction->text(), baud, databit, parity, flow, codeValue,
                 passwordValue, id});
        else
            cnMain.execute(QStringLiteral("INSERT INTO RsCode (ID, Machine, Function, Baud, Databit, Parity, "
                                          "FlowControl, Code, CodePassword, fld状态, fld命令号) VALUES "
                                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                           {id, txtRsMachine->text(), txtRsFunction->text(), baud, databit, parity, flow,
                            codeValue, passwordValue});
    } catch (const db::DbError& e) {
        MsgBox(kSaveFailed + QStringLiteral("\n\n") + e.text(), ui::vbExclamation, {}, this);
        return false;
    }
    // Reached after a successful write. After a failure, the typed mark stays set, so a second try
    // still uses the new password.
    storedPassword_ = password;
    passwordTyped_ = false;
    // The caption is changed in place, found by number, so the selection stays and the list need
    // not be read again.
    for (int i = 0; i < lstRs->count(); ++i) {
        QListWidgetItem* item = lstRs->item(i);
        if (item->data(Qt::UserRole).toInt() == id) {
            item->setText(rscode::listItemText(id, txtRsMachine->text(), txtRsFunction->text()));
            break;
        }
    }
    return true;
}

// The button is shared between modes; in import mode it does nothing.
void frmRS::cmdSave_Click() {
    if (mode().isEmpty())
        saveShownCode();
    else if (mode() == QLatin1String("Export"))
        exportSave();
}

// Adds a code that starts as a copy of the shown one, with its function text cleared. The shown
// code is saved first because its fields are about to be reused, and a failed save stops here with
// the user's input intact. With no code shown there is nothing to save.
void frmRS::cmdNew_Click() {
    const int shown = txtRsIndex->text().toInt();
    if (shown != 0 && !saveShownCode()) return;
    // Takes one more than the higher of the shown number and the last listed one. With 7 shown and
    // 12 last in the list, the result is max(8, 13) = 13; with an empty list and nothing shown it
    // is 1.
    int newId = shown + 1;
    if (lstRs->count() > 0)
        newId = std::max(newId, lstRs->item(lstRs->count() - 1)->data(Qt::UserRole).toInt() + 1);
    // The check stands before the fields and the list are changed, so a refusal leaves both as
    // they were.
    if (newId > kMaxCodeId) {
        MsgBox(QStringLiteral("控制码编号不能大于 %1 ！").arg(kMaxCodeId), ui::vbExclamation, {}, this);
        return;
    }
    txtRsIndex->setText(QString::number(newId));
    txtRsFunction->clear();
    auto* item = new QListWidgetItem(rscode::listItemText(newId, txtRsMachine->text(), QString()));
    item->setData(Qt::UserRole, newId);
    lstRs->addItem(item);
    // Selecting the row runs lstRs_Click, but the new number has no database row yet, so that
    // method returns before it overwrites the fields. They keep the copied settings, code and
    // stored password until the save below inserts them. Saving before selecting would not change
    // the values but selecting must not come before txtRsIndex is set.
    lstRs->setCurrentItem(item);
    item->setSelected(true);
    saveShownCode();
}

// A code that is still in use is not deleted; the user gets a report of the uses instead. If the
// uses cannot be counted, the deletion stops as well.
void frmRS::cmdDelete_Click() {
    QListWidgetItem* item = lstRs->currentItem();
    if (!item || !item->isSelected()) return;
    const int id = item->data(Qt::UserRole).toInt();
    rscode::CodeUses uses;
    try {
        uses = rscode::countUses(cnMain, id);
    } catch (const db::DbError& e) {
        MsgBox(kDeleteFailed + QStringLiteral("\n\n") + e.text(), ui::vbExclamation, {}, this);
        return;
    }
    if (uses.total() > 0) {
        frmUsedCodeDetail report(this);
        report.lblSummary->setText(rscode::usageSummary(uses));
        report.lstSummary->clear();
        try {
            report.lstSummary->addItems(rscode::usageLines(cnMain, id, uses));
        } catch (const db::DbError& e) {
            MsgBox(kDeleteFailed + QStringLiteral("\n\n") + e.text(), ui::vbExclamation, {}, this);
            return;
        }
        report.exec();
        return;
    }
    const QString question = QStringLiteral("真的要删除指定控制码吗？\r\n\r\n") + item->text();
    if (MsgBox(question, ui::vbQuestion + ui::vbYesNo, {}, this) != ui::vbYes) return;
    try {
        cnMain.execute(QStringLiteral("DELETE FROM RsCode WHERE ID=?"), {id});
    } catch (const db::DbError& e) {
        MsgBox(kDeleteFailed + QStringLiteral("\n\n") + e.text(), ui::vbExclamation, {}, this);
        return;
    }
    // The form is emptied after the row is gone. The blank index matters most: saveShownCode then
    // refuses to write and cmdNew_Click skips its first save, so the deleted code is not written
    // back.
    cmdDelete->setEnabled(false);
    txtRsCode->clear();
    txtRsFunction->clear();
    txtRsMachine->clear();
    txtRsIndex->clear();
    cboRsParity->setCurrentIndex(0);
    cboDatabit->setCurrentIndex(0);
    cboRsBaud->setCurrentIndex(0);
    chkDisplay->setChecked(false);
    lblTip->setText(kHexTip);
    cmdSave->setEnabled(false);
    // Removing the current row makes the list pick a neighbour, which would load that code into
    // the cleared fields if signals were not blocked.
    QSignalBlocker block(lstRs);
    // takeItem hands ownership to the caller, so the item must be deleted here. The pointer is
    // invalid from this line on.
    delete lstRs->takeItem(lstRs->row(item));
    lstRs->setCurrentRow(-1);
    lstRs->clearSelection();
}

void frmRS::picRsDetail_Click() {
    lblRsPassword->show();
    txtRsPassword->show();
    txtRsPassword->setFocus();
}

// For a protected code, the password check comes first, and a failure leaves the settings hidden.
// After that, or at once for an open code, the password row is shown too.
void frmRS::fraRsDetail_DblClick() {
    // isHidden reports the explicit hide() done in lstRs_Click, whereas isVisible would also
    // depend on whether the parents are shown.
    if (picRsDetail->isHidden()) {
        if (!frmVerify::Verify(storedPassword_, this)) return;
        picRsDetail->show();
        lblSecurity->hide();
    }
    picRsDetail_Click();
}

// In export or import mode this goes back to normal editing; the window closes from normal mode.
void frmRS::cmdExit_Click() {
    if (mode() == QLatin1String("Export")) {
        leaveExport();
    } else if (mode() == QLatin1String("Import")) {
        leaveImport();
    } else {
        // close() delivers the close event before it returns, so the flag is up when closeEvent
        // tests it. Deletion on close is deferred, so the member can still be reset afterwards.
        userClosing_ = true;
        if (QMdiSubWindow* sub = frameOf(this))
            sub->close();
        else
            close();
        userClosing_ = false;
    }
}

// byCode_ makes closeEvent skip userCloseStep, so a close started by the program does not return
// to design mode. The flag stays set because the form is going away.
void frmRS::unloadByCode() {
    byCode_ = true;
    if (QMdiSubWindow* sub = frameOf(this))
        sub->close();
    else
        close();
}

// Returns true when the key is used up. Ctrl+N must come without Shift or Alt, and it counts as
// used even if no code is added, as in export mode or with 255 rows listed.
bool frmRS::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_N &&
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        // Only in normal mode, where the button is enabled.
        if (mode().isEmpty() && lstRs->count() < 255) cmdNew_Click();
        return true;
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        cmdExit_Click();
        return true;
    }
    return false;
}

void frmRS::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event->key(), event->modifiers())) return;
    if (zq::ui::pressDefaultButton(this, event)) return;
    QWidget::keyPressEvent(event);
}

void frmRS::watchUserCloses(QMdiSubWindow* frame) {
    markUserCloses(frame, this, userClosing_);
}

// Design mode and the property lists are restored first, for a close by the user, and then the
// general clean-up runs for every close.
void frmRS::closeEvent(QCloseEvent* event) {
    if (userClosing_ && !byCode_) userCloseStep();
    onUnload();
    event->accept();
}

void frmRS::userCloseStep() {
    EnterDesignMode();
    refillPropertyLists();
}

// Rebuilds the code boxes of the property window so that they show added, renamed and deleted
// codes. All rows are read before a box is touched, so a database error leaves the boxes as they
// were.
void frmRS::refillPropertyLists() {
    frmMain* main = mainWindow();
    if (!main) return;
    auto* property = qobject_cast<frmProperty*>(main->designWindows().property);
    if (!property || !property->actions) return;
    // Every row, the built-in PC function rows included.
    std::vector<std::pair<QString, int>> entries;
    try {
        db::Recordset rs =
            cnMain.query(QStringLiteral("SELECT ID, Machine, Function FROM RsCode ORDER BY ID"));
        for (; !rs.isEOF(); rs.MoveNext()) {
            const int id = rs.int32(QStringLiteral("ID"));
            entries.emplace_back(rscode::propertyItemText(id, rs.text(QStringLiteral("Machine")),
                                                          rs.text(QStringLiteral("Function"))),
                                 id);
        }
    } catch (const db::DbError& e) {
        MsgBox(QStringLiteral("读取控制码不成功，请检查后重试！\n\n") + e.text(), ui::vbExclamation, {},
               this);
        return;
    }
    // Raised during the refill and lowered after it, so the property window can tell these changes
    // from the user's. No return may be added between the two calls.
    property->setFormLoad(true);
    for (QComboBox* box : {property->actions->cboRsCode, property->actions->cboRsCodeDirect}) {
        if (!box) continue;
        // The choice is remembered by code number because positions shift. With codes 1 to 5,
        // number 5 is at position 4; once code 3 is deleted, it is at position 3. A chosen code
        // that no longer exists leaves nothing selected.
        const QVariant selected = box->currentIndex() >= 0 ? box->currentData() : QVariant();
        box->clear();
        for (const auto& [text, id] : entries)
            box->addItem(text, id);
        box->setCurrentIndex(selected.isValid() ? box->findData(selected) : -1);
    }
    property->setFormLoad(false);
}

// The flag makes the clean-up run once even if another close event arrives. The signal goes out
// last, when the main window's controls are already restored.
void frmRS::onUnload() {
    if (unloadedOnce_) return;
    unloadedOnce_ = true;
    cnCodeFile.reset();
    if (frmMain* main = mainWindow()) {
        main->tbRsCode->setEnabled(true);
        main->mnu232code->setEnabled(true);
        main->mnu232code->setChecked(false);
    }
    emit unloaded();
}

namespace zq::designer {

namespace {
// A release on the frame (its close box) that closes the window is a close by the user.
class UserCloseMarker : public QObject {
public:
    // The editor is the parent, so the marker is destroyed with it and does not outlive the flag
    // it refers to.
    UserCloseMarker(QMdiSubWindow* frame, QWidget* editor, bool& userClosing)
        : QObject(editor), editor_(editor), userClosing_(userClosing) {
        frame->installEventFilter(this);
    }

protected:
    // The filter sees the release before the frame does and raises the flag in time for a close
    // caused by it. Returning false lets the frame handle the event as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && editor_) {
            userClosing_ = true;
            // Runs once control is back in the event loop, so a release that closes nothing, such
            // as the end of a window move, does not leave the flag raised. With the editor as
            // context, the timer is dropped if the editor is destroyed first.
            QTimer::singleShot(0, editor_, [flag = &userClosing_] { *flag = false; });
        }
        return false;
    }

private:
    QPointer<QWidget> editor_;
    bool& userClosing_;
};
} // namespace

// Covers two ways a user can close the frame: the mouse, through the event filter, and the window
// menu's close action. The flag must live as long as the editor does.
void markUserCloses(QMdiSubWindow* frame, QWidget* editor, bool& userClosing) {
    new UserCloseMarker(frame, editor, userClosing);
    // The window menu's close (also Ctrl+F4) closes with the flag raised.
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    // The close action is recognised by its shortcuts, not by its text, which can be translated. A
    // frame without a system menu gives an empty list.
    for (QAction* a : frame->systemMenu() ? frame->systemMenu()->actions() : QList<QAction*>{})
        if (!closeKeys.isEmpty() && a->shortcuts() == closeKeys) {
            // The frame's own connection is removed first; otherwise it could close the window
            // before the flag is raised.
            QObject::disconnect(a, &QAction::triggered, frame, nullptr);
            QObject::connect(a, &QAction::triggered, editor, [frame, &userClosing] {
                userClosing = true;
                frame->close();
                userClosing = false;
            });
        }
}

// Null when no editor is open.
frmRS* rsCodeEditor() {
    return gEditor.data();
}

// At most one editor is open through this function: an existing one is returned as it is, without
// loading it again. Without a main window the result is null.
frmRS* openRsCodeEditor(frmMain* main) {
    if (!main) return nullptr;
    if (gEditor) return gEditor.data();
    DesignWindows& w = main->designWindows();
    LeaveDesignMode();
    // The list is a copy, so windows can be closed while it is walked. The three design windows
    // are kept and every other one is asked to close.
    for (QMdiSubWindow* sub : main->mdiArea->subWindowList()) {
        QWidget* widget = sub->widget();
        if (widget == w.work || widget == w.tool || widget == w.property) continue;
        if (auto* rs = qobject_cast<frmRS*>(widget))
            rs->unloadByCode();
        else
            sub->close();
    }
    auto* editor = new frmRS;
    QMdiSubWindow* sub = main->mdiArea->addSubWindow(
        editor, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint); // a frame draws its close box only with the system menu
    // The editor deletes itself on close; the frame around it needs the same attribute or it would
    // stay behind empty.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    editor->watchUserCloses(sub);
    // Set before Form_Load, so that rsCodeEditor() already finds the editor while it loads.
    // Loading before show() means that the window first appears filled.
    gEditor = editor;
    editor->Form_Load();
    sub->show();
    return editor;
}

} // namespace zq::designer
