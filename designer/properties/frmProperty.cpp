// frmProperty: "属性定义", 7740 x 4245 twips: tabs 通用, 图片, 动作定义 and the save routine.
#include "frmProperty.h"

#include "Globals.h"
#include "GraphicButton.h"
#include "Helpers.h"
#include "Maquee.h"
#include "Pictures.h"
#include "PropertyFields.h"
#include "Settings.h"
#include "canvas/CanvasEditing.h"
#include "canvas/CanvasState.h"
#include "canvas/frmWork.h"
#include "frmMain.h"
#include "frmVerify.h"
#include "mdlMain.h"
#include "os/Installation.h"
#include "ui/FileDialog.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>

using namespace zq::designer;
using zq::ui::MsgBox;

namespace {

const QString kListsFailed = QStringLiteral("读取系统数据出现错误，属性窗口的列表不完整！");
const QString kDefaultFont = QStringLiteral("宋体");
const QString kPictureUnreadable = QStringLiteral("不能读取该图片文件，请选择其它图片！");

// The file list's patterns, without the kinds this build cannot read.
const QStringList& pictureFilter() {
    // Worked out on the first call and kept, so each refill of the file list uses the same
    // patterns.
    static const QStringList patterns = pictureFilePatterns(QImageReader::supportedImageFormats());
    return patterns;
}

// Inside the MDI area the widget sits in a QMdiSubWindow, and that frame carries the visible title
// and border. Titles and hiding must be applied to the frame, or it would stay on screen around a
// hidden widget. Without such a parent the widget itself is returned.
QWidget* frameOf(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

// Brings two spellings of one path to a common form before they are compared, for example with
// doubled separators or "." parts removed. Letter case is left as it is.
QString samePathKey(const QString& stored) {
    return QDir::cleanPath(zq::NativePath(stored));
}

// Goes through the signed 32-bit type, so a colour with its top bit set is stored as a negative
// number: 0x000000FF gives 255, 0x80000000 gives -2147483648. paintSlot writes its tags in the
// same form.
qint64 colourValue(quint32 c) {
    return qint64(qint32(c));
}

// What a save may have changed on the object, to put back when it fails.
struct ObjectLook {
    QRect place;
    QString caption;
    QString tip;
    QFont font;
    // In slot order: text, over, down and transparent colour. A marquee uses only the first.
    std::array<quint32, 4> colours{};
    bool useMask = false;
};

// Taken by cmdApply_Click before it changes anything. The canvas reports its own size in twips,
// other objects are measured by their geometry. Pictures are not part of the copy; after a failure
// they are loaded again from gPictureStored.
ObjectLook lookOf(QWidget* c, frmWork* canvas) {
    ObjectLook l;
    l.place = c == canvas ? canvas->canvasTwips() : twipsGeometry(c);
    l.tip = c->toolTip();
    if (auto* b = qobject_cast<zq::GraphicButton*>(c)) {
        l.caption = b->Caption();
        l.font = b->Font();
        l.colours = {b->ForeColor(), b->OverColor(), b->DownColor(), b->MaskColor()};
        l.useMask = b->UseMaskColor();
    } else if (auto* m = qobject_cast<zq::Maquee*>(c)) {
        l.caption = m->Caption();
        l.font = m->Font();
        l.colours[0] = m->ForeColor();
    }
    return l;
}

// Puts back everything in the copy except the place, which the caller sets through placeObject
// after it has looked at the stored row.
void restoreLook(QWidget* c, const ObjectLook& l) {
    c->setToolTip(l.tip);
    if (auto* b = qobject_cast<zq::GraphicButton*>(c)) {
        b->setFont(l.font);
        b->setForeColor(l.colours[0]);
        b->setOverColor(l.colours[1]);
        b->setDownColor(l.colours[2]);
        b->setMaskColor(l.colours[3]);
        b->setUseMaskColor(l.useMask);
        // The caption passes through empty, as it does in the save after a font change, so the
        // second call brings a changed text even when the caption itself was never edited.
        b->setCaption(QString());
        b->setCaption(l.caption);
    } else if (auto* m = qobject_cast<zq::Maquee*>(c)) {
        m->setFont(l.font);
        m->setForeColor(l.colours[0]);
        m->setCaption(l.caption);
    }
}

QLabel* label(const QString& text, QWidget* parent, const QRect& twips) {
    auto* l = new QLabel(text, parent);
    setTwipsGeometry(l, twips);
    return l;
}

// No value means that the dialog was cancelled, which the caller can tell apart from an empty
// entry.
std::optional<QString> promptCaptionPassword(QWidget* parent) {
    frmVerify dlg(parent);
    dlg.setWindowTitle(QStringLiteral("更改字幕文字"));
    dlg.lblPrompt->setText(QStringLiteral("请输入密码："));
    dlg.lblPrompt->adjustSize();
    // The entry is compared by the caller; a wrong one is not answered with a message.
    QObject::disconnect(dlg.cmdOK, nullptr, &dlg, nullptr);
    // Must come after the disconnect, which drops every connection from the button to the dialog
    // and would remove this one too.
    QObject::connect(dlg.cmdOK, &QPushButton::clicked, &dlg, &QDialog::accept);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.txtPassword->text();
}

} // namespace

// Builds the widgets and their connections only. The font, card, mode and action lists stay empty
// until Form_Load, which createPropertyWindow calls. Widgets are owned by their Qt parents.
frmProperty::frmProperty(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmProperty"));
    setWindowTitle(QStringLiteral("属性定义"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);
    setFixedSize(zq::ui::twipsToPixels(7740), zq::ui::twipsToPixels(4245));

    sstProperties = new QTabWidget(this);
    sstProperties->setObjectName(QStringLiteral("sstProperties"));
    sstProperties->setGeometry(rect());
    auto* general = new QWidget;
    auto* pictures = new QWidget;
    actions = new ActionTab;
    // The action tab works on the same flag as this window, not on a copy. It can therefore change
    // the flag during its own loading, and Form_Load has to raise it again afterwards.
    actions->setFormLoadFlag(&isFormLoad_);
    // A save asked for by the action tab runs the full routine, so the general and picture fields
    // are stored along with the actions.
    actions->requestSave = [this] { cmdApply_Click(); };
    // The order of these three calls fixes the tab numbers: fillFor shows or hides tabs 1 and 2 by
    // number, and showTab is called with the same numbers.
    sstProperties->addTab(general, QStringLiteral("通用"));
    sstProperties->addTab(pictures, QStringLiteral("图片"));
    sstProperties->addTab(actions, QStringLiteral("动作定义"));

    // ---- 通用 ----
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    lblCaption = label(QStringLiteral("标题"), general, QRect(120, 180, 800, 255));
    txtCaption = new QLineEdit(general);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    setTwipsGeometry(txtCaption, QRect(960, 120, 2520, 330));
    lblTip = label(QStringLiteral("提示"), general, QRect(120, 570, 800, 255));
    txtTip = new QLineEdit(general);
    txtTip->setObjectName(QStringLiteral("txtTip"));
    setTwipsGeometry(txtTip, QRect(960, 510, 2520, 330));
    lblFONT = label(QStringLiteral("字体"), general, QRect(120, 960, 800, 255));
    cboFont = new QComboBox(general);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    setTwipsGeometry(cboFont, QRect(960, 900, 2520, 330));
    lblFontSize = label(QStringLiteral("字体大小"), general, QRect(120, 1350, 840, 255));
    txtFontSize = new QLineEdit(general);
    txtFontSize->setObjectName(QStringLiteral("txtFontSize"));
    txtFontSize->setValidator(digits);
    setTwipsGeometry(txtFontSize, QRect(960, 1290, 600, 330));
    chkUseMaskColor = new QCheckBox(QStringLiteral("使用透明色(&M)"), general);
    chkUseMaskColor->setToolTip(QStringLiteral("选中使按钮使用透明色"));
    setTwipsGeometry(chkUseMaskColor, QRect(1680, 1290, 1800, 330));

    fraPos = new QGroupBox(QStringLiteral("位置"), general);
    setTwipsGeometry(fraPos, QRect(120, 1710, 3360, 1380));
    const char* posNames[] = {"左边距", "上边距", "宽度", "高度"};
    for (int i = 0; i < 4; ++i) {
        // Two fields to a row: i = 3 gives left 120 + 1620 = 1740 and top 330 + 480 = 810.
        const int left = 120 + (i % 2) * 1620;
        const int top = 330 + (i / 2) * 480;
        lblPos[i] = label(QString::fromUtf8(posNames[i]), fraPos, QRect(left, top + 45, 660, 255));
        txtPos[i] = new QLineEdit(fraPos);
        txtPos[i]->setObjectName(QStringLiteral("txtPos%1").arg(i));
        txtPos[i]->setMaxLength(5);
        // The validator limits what is typed to digits. Text set by code is not checked against
        // it, so setPositionFields can still show a negative left or top.
        txtPos[i]->setValidator(digits);
        txtPos[i]->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC0; }"));
        setTwipsGeometry(txtPos[i], QRect(left + 690, top, 780, 330));
        // QLineEdit emits returnPressed only while its text passes the validator.
        connect(txtPos[i], &QLineEdit::returnPressed, this, [this, i] { txtPos_Enter(i); });
        txtPos[i]->installEventFilter(this);
    }

    lblColor = label(QStringLiteral("文字颜色"), general, QRect(3660, 180, 1200, 255));
    picColors = new QFrame(general);
    picColors->setObjectName(QStringLiteral("picColors"));
    setTwipsGeometry(picColors, QRect(3660, 450, 3960, 2640));
    const char* slotTips[] = {"前景色", "文字经过颜色", "文字按下颜色", "按钮透明色"};
    for (int i = 0; i < 4; ++i) {
        picSelectedColor[i] = new QFrame(picColors);
        picSelectedColor[i]->setToolTip(QString::fromUtf8(slotTips[i]));
        picSelectedColor[i]->setAutoFillBackground(true);
        picSelectedColor[i]->setLineWidth(2);
        setTwipsGeometry(picSelectedColor[i], QRect(60 + i * 480, 60, 420, 420));
        // A QFrame has no click signal, so presses on the colour slots and the palette boxes reach
        // their handlers through eventFilter.
        picSelectedColor[i]->installEventFilter(this);
    }
    cmdPickColor = new QToolButton(picColors);
    cmdPickColor->setToolTip(QStringLiteral("选取颜色"));
    cmdPickColor->setText(QStringLiteral("✚"));
    setTwipsGeometry(cmdPickColor, QRect(2100, 60, 420, 420));
    cmdPickColor->installEventFilter(this);
    picColorSet = new QFrame(picColors);
    setTwipsGeometry(picColorSet, QRect(60, 600, 1935, 1455));
    for (int i = 0; i < 48; ++i) {
        picColor[i] = new QFrame(picColorSet);
        picColor[i]->setAutoFillBackground(true);
        picColor[i]->setFrameShape(QFrame::Box);
        QPalette p = picColor[i]->palette();
        p.setColor(QPalette::Window, zq::ui::oleColor(kPalette[static_cast<std::size_t>(i)]));
        picColor[i]->setPalette(p);
        // The step is 15 twips less than the box, so neighbours overlap by their border. Eight
        // columns take 7 * 240 + 255 = 1935 and six rows 5 * 240 + 255 = 1455, the exact size of
        // picColorSet.
        setTwipsGeometry(picColor[i], QRect((i % 8) * 240, (i / 8) * 240, 255, 255));
        picColor[i]->installEventFilter(this);
    }
    // The tag of picColors holds the number of the colour slot in edit, and currentSlot reads it
    // back. setSlotRaised changes only the look, so the two calls belong together.
    zq::ui::setTag(picColors, QStringLiteral("0"));
    setSlotRaised(0);

    // Starts at the same point as picColors and covers part of it. fillFor sets the visibility of
    // the two panels separately, from captureCardShown and colorsShown.
    pic视频采集卡 = new QFrame(general);
    setTwipsGeometry(pic视频采集卡, QRect(3660, 450, 3960, 1200));
    lbl采集卡 = label(QStringLiteral("视频采集卡"), pic视频采集卡, QRect(60, 90, 1200, 255));
    cbo视频采集卡 = new QComboBox(pic视频采集卡);
    setTwipsGeometry(cbo视频采集卡, QRect(1320, 30, 2400, 330));
    lbl视频显示模式 = label(QStringLiteral("视频显示模式"), pic视频采集卡, QRect(60, 570, 1260, 255));
    cbo视频显示模式 = new QComboBox(pic视频采集卡);
    setTwipsGeometry(cbo视频显示模式, QRect(1320, 510, 2400, 330));
    pic视频采集卡->hide();
    connect(cbo视频采集卡, &QComboBox::currentIndexChanged, this, [this] { cbo视频采集卡_Click(); });

    txtCaption->installEventFilter(this);
    txtTip->installEventFilter(this);
    txtFontSize->installEventFilter(this);

    // ---- 图片 ----
    lblPicture = label(QStringLiteral("图片"), pictures, QRect(120, 150, 1000, 255));
    lstPicture = new QListWidget(pictures);
    lstPicture->setObjectName(QStringLiteral("lstPicture"));
    setTwipsGeometry(lstPicture, QRect(120, 420, 2310, 1200));
    connect(lstPicture, &QListWidget::itemClicked, this, [this] { lstPicture_Click(); });
    imgPicture = new QLabel(pictures);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setScaledContents(true);
    imgPicture->setFrameShape(QFrame::Box);
    setTwipsGeometry(imgPicture, QRect(120, 1740, 2310, 1560));
    imgPicture->installEventFilter(this);
    imgPicture->hide();
    lblNoPicture = label(QStringLiteral("(无图片)"), pictures, QRect(720, 2280, 1200, 255));
    txtPath = new QLineEdit(pictures);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setReadOnly(true);
    setTwipsGeometry(txtPath, QRect(2580, 120, 4260, 330));
    txtPath->installEventFilter(this);
    cmdPath = new QToolButton(pictures);
    cmdPath->setToolTip(QStringLiteral("切换图片目录"));
    cmdPath->setText(QStringLiteral("…"));
    setTwipsGeometry(cmdPath, QRect(6870, 120, 330, 330));
    connect(cmdPath, &QToolButton::clicked, this, [this] { cmdPath_Click(); });
    cmdChangePicturePath = new QToolButton(pictures);
    cmdChangePicturePath->setToolTip(QStringLiteral("更改图片文件所在路径"));
    cmdChangePicturePath->setText(QStringLiteral("▸"));
    setTwipsGeometry(cmdChangePicturePath, QRect(7230, 120, 330, 330));
    connect(cmdChangePicturePath, &QToolButton::clicked, this, [this] { cmdChangePicturePath_Click(); });
    filPicture = new QListWidget(pictures);
    filPicture->setObjectName(QStringLiteral("filPicture"));
    setTwipsGeometry(filPicture, QRect(2580, 510, 4980, 2790));
    connect(filPicture, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { filPicture_Click(item->text()); });
    picPath = new QFrame(pictures);
    picPath->setFrameShape(QFrame::Box);
    picPath->setAutoFillBackground(true);
    // Has the rectangle of filPicture, so the open folder panel covers the file list exactly.
    setTwipsGeometry(picPath, QRect(2580, 510, 4980, 2790));
    dirPath = new QListWidget(picPath);
    dirPath->setObjectName(QStringLiteral("dirPath"));
    setTwipsGeometry(dirPath, QRect(30, 30, 4920, 2220));
    connect(dirPath, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { dirPath_Click(item->data(Qt::UserRole).toString()); });
    connect(dirPath, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The path is copied first, because fillFolderList clears the list and deletes the item
        // that this slot was given.
        const QString folder = item->data(Qt::UserRole).toString();
        fillFolderList(folder);
        dirPath_Click(folder);
    });
    dirPath->installEventFilter(this);
    cmdOk = new QPushButton(QStringLiteral("确定"), picPath);
    cmdOk->setDefault(true);
    setTwipsGeometry(cmdOk, QRect(2280, 2310, 1200, 390));
    // The same handler as the button that opens the panel: while the panel is open, cmdPath_Click
    // accepts the folder and closes it.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdPath_Click(); });
    cmdCancel = new QPushButton(QStringLiteral("取消"), picPath);
    setTwipsGeometry(cmdCancel, QRect(3600, 2310, 1200, 390));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    picPath->hide();
    // Until a slot is selected both lists show the project's picture folder.
    fileFolder_ = startingPictureFolder(gSourcePath);
    fillFolderList(fileFolder_);
    // fillFolderList sets this only when the folder exists, so it is set here for either case.
    dirFolder_ = fileFolder_;
    txtPath->setText(fileFolder_);
    txtPath->setToolTip(fileFolder_);
    fillFileList();

    cmdApply = new QPushButton(QStringLiteral("保存(&A)"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // A child of the window and not of a tab page, so it stays in view on each tab, above the tab
    // widget that fills the window.
    setTwipsGeometry(cmdApply, QRect(6420, 3780, 1200, 375));
    cmdApply->raise();
    cmdApply->installEventFilter(this);
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });

    // Kept as a replaceable function. When it is empty, txtCaption_DblClick leaves a locked
    // caption locked.
    askCaptionPassword = [this] { return promptCaptionPassword(this); };
    sstProperties->setCurrentIndex(2);
}

frmProperty::~frmProperty() = default;

namespace zq::designer {
// The MDI area owns the frame and the frame owns the property window, so the caller must not
// delete the returned pointer. The window stays hidden, and Form_Load runs once it has its frame.
frmProperty* createPropertyWindow(frmMain* main) {
    auto* property = new frmProperty;
    QMdiSubWindow* sub =
        main->mdiArea->addSubWindow(property, Qt::SubWindow | Qt::Tool | Qt::CustomizeWindowHint |
                                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                  Qt::WindowCloseButtonHint);
    sub->setWindowTitle(property->windowTitle());
    sub->setFixedSize(sub->sizeHint());
    sub->hide();
    property->Form_Load();
    return property;
}
} // namespace zq::designer

// ---- Load ----

void frmProperty::Form_Load() {
    // Saving is muted until the lists are filled, and the guard puts the earlier state back on
    // each way out.
    FormLoadGuard guard(this);
    if (frmMain* main = mainWindow()) main->mnuWindowProperty->setChecked(true);
    cboFont->clear();
    QStringList fonts = QFontDatabase::families();
    // The stored objects' font and the fallback of the font box, whether or not it is installed here
    // (the system's font matching draws it with a Chinese font).
    if (!fonts.contains(kDefaultFont)) fonts << kDefaultFont;
    zq::SortNames(fonts);
    cboFont->addItems(fonts);
    cboFont->setCurrentIndex(-1);
    // A database error leaves the window usable with incomplete lists: the user is told and the
    // loading goes on.
    try {
        actions->Form_Load(cnMain);
    } catch (const zq::db::DbError& e) {
        MsgBox(kListsFailed + QStringLiteral("\n\n") + e.text(), zq::ui::vbExclamation, {}, this);
    }
    isFormLoad_ = true; // the catalogue rebuild lowers it
    // The entry is selected by its number, since its position depends on the sorting.
    auto fill = [](QComboBox* box, const std::vector<ListEntry>& entries, int selected) {
        box->clear();
        for (const ListEntry& e : sortedEntries(entries))
            box->addItem(e.text, e.data);
        box->setCurrentIndex(box->findData(selected));
    };
    // The cards go first. Each index change here runs cbo视频采集卡_Click, which may choose an entry of
    // the mode list; filling the mode list afterwards leaves it on -1.
    fill(cbo视频采集卡, captureCardEntries(), 0);
    fill(cbo视频显示模式, displayModeEntries(), -1);
}

// ---- Filling for a selection ----

void frmProperty::fillFor(const ObjectSheet& sheet) {
    // Changes only the fields of this window; the object and its row stay as they are until
    // cmdApply_Click. An empty caption keeps the title, otherwise both the widget and its frame
    // get it.
    if (!sheet.caption.isEmpty()) {
        setWindowTitle(sheet.caption);
        frameOf(this)->setWindowTitle(sheet.caption);
    }
    pic视频采集卡->setVisible(sheet.captureCardShown);
    // A disabled field shows nothing of an earlier selection.
    lblCaption->setEnabled(sheet.captionEnabled);
    txtCaption->setEnabled(sheet.captionEnabled);
    txtCaption->setText(sheet.captionEnabled ? sheet.captionText : QString());
    txtCaption->setReadOnly(sheet.captionLocked);
    // An unlocked caption counts for one selection only: each fill sets the lock anew from the
    // sheet.
    captionUnlocked_ = false;
    lblTip->setEnabled(sheet.tipEnabled);
    txtTip->setEnabled(sheet.tipEnabled);
    txtTip->setText(sheet.tipEnabled ? sheet.tipText : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{lblFONT, lblFontSize, cboFont, txtFontSize})
        w->setEnabled(sheet.fontEnabled);
    int font = -1;
    if (sheet.fontEnabled) {
        // Tries the object's own font, then the fallback, then the first entry. Only an empty list
        // or a disabled field ends with -1.
        font = cboFont->findText(sheet.fontName);
        if (font < 0) font = cboFont->findText(sheet.fontFallback);
        if (font < 0 && cboFont->count() > 0) font = 0;
    }
    cboFont->setCurrentIndex(font);
    // The tag records where the object's own font stands in the list. It is -1 when that font is
    // missing, even though the box then shows a substitute.
    zq::ui::setTag(cboFont, QString::number(sheet.fontEnabled ? cboFont->findText(sheet.fontName) : -1));
    txtFontSize->setText(sheet.fontEnabled ? sheet.fontSize : QString());
    picColors->setVisible(sheet.colorsShown);
    picColorSet->setVisible(sheet.colorsShown);
    lblColor->setVisible(sheet.colorsShown);
    if (sheet.colorsShown) {
        // All four colours are taken over even when only slot 0 is shown. The save reads the last
        // three for a button only.
        slotColor_ = {sheet.foreColor, sheet.overColor, sheet.downColor, sheet.maskColor};
        for (int i = 0; i < 4; ++i) {
            picSelectedColor[i]->setVisible(i == 0 || sheet.allColorSlots);
            paintSlot(i);
        }
        // Each selection starts on slot 0. If slot 3 stayed current after a button, a palette
        // click for an object that shows only slot 0 would change a hidden colour.
        zq::ui::setTag(picColors, QStringLiteral("0"));
        setSlotRaised(0);
    }
    chkUseMaskColor->setVisible(sheet.useMaskColorShown);
    chkUseMaskColor->setChecked(sheet.useMaskColor);
    for (int i = 0; i < 4; ++i) {
        txtPos[i]->setEnabled(sheet.posEnabled[i]);
        lblPos[i]->setEnabled(sheet.posEnabled[i]);
        txtPos[i]->setText(sheet.pos[i]);
    }
    sstProperties->setTabVisible(1, sheet.picturesTab);
    sstProperties->setTabVisible(2, sheet.actionsTab);
    lstPicture->clear();
    if (sheet.picturesTab && !sheet.pictureSlots.isEmpty()) {
        lstPicture->addItems(sheet.pictureSlots);
        // Selecting a row by code does not emit itemClicked, so the handler is called directly. It
        // reads gPicturePath, which must already hold the paths of this object.
        lstPicture->setCurrentRow(0);
        lstPicture_Click();
    }
}

void frmProperty::setPositionFields(const QRect& twips) {
    const int v[] = {twips.x(), twips.y(), twips.width(), twips.height()};
    // Disabled fields keep their text, so a move on the canvas does not overwrite a value that the
    // selection has fixed.
    for (int i = 0; i < 4; ++i)
        if (txtPos[i]->isEnabled()) txtPos[i]->setText(QString::number(v[i]));
}

QString frmProperty::positionField(int index) const {
    return index >= 0 && index < 4 ? txtPos[static_cast<std::size_t>(index)]->text() : QString();
}

QList<int> frmProperty::captureCards() const {
    // The numbers come in the order shown, so a position in this result can be passed to
    // setCaptureCardIndex.
    QList<int> out;
    for (int i = 0; i < cbo视频采集卡->count(); ++i)
        out << cbo视频采集卡->itemData(i).toInt();
    return out;
}

void frmProperty::setCaptureCardIndex(int index) {
    // QComboBox signals only a real change of index. Choosing the current entry again must still
    // run the handler, so it is called directly.
    if (cbo视频采集卡->currentIndex() == index)
        cbo视频采集卡_Click();
    else
        cbo视频采集卡->setCurrentIndex(index);
}

void frmProperty::showButton(int templateId, int panelId, int buttonId, int rotateFlag) {
    // Mutes the saves that the action tab could ask for while its lists are being filled.
    FormLoadGuard guard(this);
    try {
        actions->showButton(cnMain, templateId, panelId, buttonId, rotateFlag);
    } catch (const zq::db::DbError& e) {
        MsgBox(kListsFailed + QStringLiteral("\n\n") + e.text(), zq::ui::vbExclamation, {}, this);
    }
}

void frmProperty::showTab(int index) {
    // A request for a tab that the current selection hides is ignored, and so is a number out of
    // range.
    if (index >= 0 && index < sstProperties->count() && sstProperties->isTabVisible(index))
        sstProperties->setCurrentIndex(index);
}

// ---- General tab ----

void frmProperty::txtFontSize_LostFocus() {
    // Disabling a field that has the focus also makes it lose the focus, so a disabled field is
    // left without a message. An empty field or 0 is refused here; 1 and 2 pass and become 12 in
    // the save.
    if (!txtFontSize->isEnabled() || zq::Val(txtFontSize->text()) > 0) return;
    MsgBox(QStringLiteral("文字大小不能小于1！"), zq::ui::vbCritical, {}, this);
    txtFontSize->setText(QStringLiteral("9"));
    txtFontSize->setFocus();
}

void frmProperty::txtPos_LostFocus(int index) {
    // The 4:3 rule applies to width and height only, and only while the video window is the
    // selected object.
    if (index != 2 && index != 3) return;
    if (!canvas_ || canvas_->state.CurrentControl != canvas_->imgVideo) return;
    // The field that the user has just left, whichever side it stands for.
    QLineEdit* left = txtPos[static_cast<std::size_t>(index)];
    const auto other = videoAspectPartner(left->text(), index == 2, zq::ui::twipsPerPixel());
    if (!other) {
        MsgBox(QStringLiteral("视频窗口大小不正确,请重新输入!"), zq::ui::vbExclamation, {}, this);
        left->selectAll();
        return;
    }
    // Only the text of the other field changes; the object follows with the next save. Setting
    // text moves no focus, so the rule does not run again from the other field.
    txtPos[index == 2 ? 3 : 2]->setText(*other);
}

void frmProperty::txtPos_Enter(int index) {
    if (index < 3)
        txtPos[static_cast<std::size_t>(index + 1)]->setFocus();
    else
        cmdApply->setFocus();
}

int frmProperty::currentSlot() const {
    // The clamp keeps the result a valid index for slotColor_ and picSelectedColor whatever number
    // the tag holds.
    return std::clamp(zq::ValInt(zq::ui::tag(picColors)), 0, 3);
}

void frmProperty::paintSlot(int index) {
    // slotColor_ holds the actual colour; the swatch and its tag are only copies. Whoever changes
    // an entry must call this to bring them up to date.
    QPalette p = picSelectedColor[index]->palette();
    p.setColor(QPalette::Window, zq::ui::oleColor(slotColor_[static_cast<std::size_t>(index)]));
    picSelectedColor[index]->setPalette(p);
    zq::ui::setTag(picSelectedColor[index],
                   QString::number(qint32(slotColor_[static_cast<std::size_t>(index)])));
}

void frmProperty::setSlotRaised(int current) {
    // Marks the given slot and repaints all four. It does not record the slot as current: the
    // callers write the tag of picColors.
    for (int i = 0; i < 4; ++i) {
        picSelectedColor[i]->setFrameShape(i == current ? QFrame::Panel : QFrame::Box);
        picSelectedColor[i]->setFrameShadow(i == current ? QFrame::Raised : QFrame::Plain);
        paintSlot(i);
    }
}

void frmProperty::picSelectedColor_Click(int index) {
    if (index < 0 || index > 3 || index == currentSlot()) return;
    setSlotRaised(index);
    zq::ui::setTag(picColors, QString::number(index));
}

void frmProperty::picColor_Click(int index) {
    if (index < 0 || index >= 48) return;
    const quint32 c = kPalette[static_cast<std::size_t>(index)];
    const int slot = currentSlot();
    // The click changes the colour held for the slot in edit. The object itself gets it when
    // cmdApply_Click copies slotColor_ over.
    if (slotColor_[static_cast<std::size_t>(slot)] == c) return;
    slotColor_[static_cast<std::size_t>(slot)] = c;
    paintSlot(slot);
}

void frmProperty::pickColor(quint32 colour) {
    const int slot = currentSlot();
    slotColor_[static_cast<std::size_t>(slot)] = colour;
    paintSlot(slot);
}

void frmProperty::cmdPickColor_MouseDown() {
    // Each press switches the mode. gPickColorMode is global, and a colour taken from the canvas
    // comes back through pickColor for the slot current at that moment.
    if (gPickColorMode) {
        gPickColorMode = 0;
        // Override cursors form a stack. The top one is removed only if it is the cross set below,
        // so an override that other code has put on top is not popped by mistake.
        if (const QCursor* c = QApplication::overrideCursor(); c && c->shape() == Qt::CrossCursor)
            QApplication::restoreOverrideCursor();
    } else {
        gPickColorMode = 1;
        QApplication::setOverrideCursor(Qt::CrossCursor);
    }
}

void frmProperty::txtCaption_DblClick() {
    // Asks only while the caption is locked. A cancelled or wrong entry changes nothing; a right
    // one makes the field editable until the next fillFor.
    if (!txtCaption->isReadOnly() || !askCaptionPassword) return;
    const std::optional<QString> entry = askCaptionPassword();
    if (entry && *entry == zq::os::Installation::current().captionPassword()) {
        txtCaption->setReadOnly(false);
        captionUnlocked_ = true;
    }
}

void frmProperty::cbo视频采集卡_Click() {
    const bool card = cbo视频采集卡->currentIndex() >= 0 && cbo视频采集卡->currentData().toInt() != 0;
    if (card) {
        // The mode list starts from the stored setting each time a card is chosen. A stored number
        // that is not in the list leaves the present choice.
        const int mode = zq::ValInt(zq::GetSysSetting(zq::setting::VideoDisplayMode));
        const int at = cbo视频显示模式->findData(mode);
        if (at >= 0) cbo视频显示模式->setCurrentIndex(at);
    }
    lbl视频显示模式->setVisible(card);
    cbo视频显示模式->setVisible(card);
}

// ---- Picture tab ----

QString frmProperty::selectedSlotPath() const {
    // The row of lstPicture is the index into gPicturePath. With no row selected, or fewer paths
    // than rows, the result is empty, which callers treat as a slot without a picture.
    const int row = lstPicture->currentRow();
    return row >= 0 && row < gPicturePath.size() ? gPicturePath.at(row) : QString();
}

bool frmProperty::moveFileList(const QString& folder) {
    // fileFolder_ changes only when the folder exists and can be read, so a failed move leaves the
    // old list valid. Callers refresh the list, the path text and its colour themselves. The empty
    // name is tested apart because QDir would take it as the current folder.
    const QDir d(folder);
    if (folder.isEmpty() || !d.exists() || !d.isReadable()) return false;
    fileFolder_ = d.absolutePath();
    return true;
}

void frmProperty::fillFileList() {
    filPicture->clear();
    QDir d(fileFolder_);
    // QDir matches these patterns without regard to case, so PHOTO.BMP is listed under *.bmp.
    d.setNameFilters(pictureFilter());
    d.setFilter(QDir::Files | QDir::Readable);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    filPicture->addItems(d.entryList());
}

void frmProperty::fillFolderList(const QString& folder) {
    // A folder that does not exist leaves the list empty and dirFolder_ unchanged.
    dirPath->clear();
    QDir d(folder);
    if (!d.exists()) return;
    auto add = [&](const QString& text, const QString& path) {
        auto* item = new QListWidgetItem(text, dirPath);
        // The full path travels with the item, so the click handlers need not build it from the
        // text. Cleaning turns the ".." entry into the real parent: D:/a/b/.. is kept as D:/a.
        item->setData(Qt::UserRole, QDir::cleanPath(path));
    };
    add(d.absolutePath(), d.absolutePath());
    if (!d.isRoot()) add(QStringLiteral(".."), d.absoluteFilePath(QStringLiteral("..")));
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(sub, d.absoluteFilePath(sub));
    // The first row is the listed folder itself, so the selection agrees with dirFolder_ before
    // anything is clicked.
    dirPath->setCurrentRow(0);
    dirFolder_ = d.absolutePath();
}

void frmProperty::lstPicture_Click() {
    if (lstPicture->currentRow() < 0) return;
    ShowPicture();
    const QString path = selectedSlotPath();
    // A slot without a picture leaves the lists where they are.
    if (!path.isEmpty()) {
        // When the folder of the slot's picture cannot be opened, the lists stay on the former
        // folder and its path is shown in red.
        const bool moved = moveFileList(zq::NativePath(zq::GetFolderPart(path)));
        if (moved) fillFolderList(fileFolder_);
        txtPath->setStyleSheet(moved ? QString() : QStringLiteral("QLineEdit { color: red; }"));
    } else {
        txtPath->setStyleSheet(QString());
    }
    txtPath->setText(fileFolder_);
    txtPath->setToolTip(fileFolder_);
    fillFileList();
    highlightSlotFile();
}

void frmProperty::highlightSlotFile() {
    const QString path = selectedSlotPath();
    const QString folder = zq::GetFolderPart(path);
    // A path without a folder part counts as lying in the current folder. Both sides are made
    // absolute, so a relative stored path still matches the folder on show.
    const bool here = !path.isEmpty() && QDir(zq::NativePath(folder.isEmpty() ? QStringLiteral(".") : folder))
                                                 .absolutePath() == QDir(fileFolder_).absolutePath();
    const QString file = here ? zq::GetFilePart(path) : QString();
    // The old selection goes first, so no file stays marked when the slot's picture is elsewhere
    // or the slot is empty.
    filPicture->setCurrentRow(-1);
    for (int i = 0; i < filPicture->count(); ++i)
        if (!file.isEmpty() && filPicture->item(i)->text() == file) filPicture->setCurrentRow(i);
}

void frmProperty::ShowPicture() {
    imgPicture->clear();
    // An empty path and a file that cannot be loaded end the same way, with the label for no
    // picture in place of the preview.
    const QString path = selectedSlotPath();
    const QImage picture = path.isEmpty() ? QImage() : zq::loadPicture(path);
    imgPicture->hide();
    lblNoPicture->hide();
    if (picture.isNull()) {
        lblNoPicture->show();
        return;
    }
    // Icons and cursors keep the preview's height; bitmaps give it their proportions.
    const QByteArray format = QImageReader::imageFormat(zq::NativePath(path));
    if (format != "ico" && format != "cur" && picture.width() > 0) {
        // The width stays and the height follows the picture: at a width of 2310 twips a picture
        // of 200 x 100 pixels gets a height of 1155. An icon shown next keeps the height set last.
        QRect r = twipsGeometry(imgPicture);
        r.setHeight(int(zq::ui::roundBankers(double(r.width()) * picture.height() / picture.width())));
        setTwipsGeometry(imgPicture, r);
    }
    imgPicture->setPixmap(QPixmap::fromImage(picture));
    imgPicture->show();
}

void frmProperty::filPicture_Click(const QString& fileName) {
    const int row = lstPicture->currentRow();
    if (row < 0 || row >= gPicturePath.size()) return;
    const QString chosen = zq::StoredPath(fileFolder_, fileName);
    // Choosing the slot's present file keeps its stored spelling, so the save does not see it as a
    // changed picture.
    if (samePathKey(chosen) == samePathKey(gPicturePath.at(row))) return;
    // A file that cannot be read is refused here, so that it never stands in the way of a save.
    if (zq::loadPicture(chosen).isNull()) {
        MsgBox(kPictureUnreadable, zq::ui::vbExclamation, {}, this);
        // Moves the selection from the refused file back to the one that the slot still holds.
        highlightSlotFile();
        return;
    }
    // Only the pending path changes. The save finds the change by comparing it with
    // gPictureStored, which stays as it is until the commit.
    gPicturePath[row] = chosen;
    ShowPicture();
}

void frmProperty::cmdPath_Click() {
    // Serves both for opening and for accepting. isHidden tells whether the panel itself was
    // hidden, whereas isVisible would also be false when a parent is not shown.
    if (picPath->isHidden()) {
        picPath->show();
        picPath->raise();
        return;
    }
    picPath->hide();
    txtPath->setText(dirFolder_);
    txtPath->setToolTip(dirFolder_);
    if (fileFolder_ != dirFolder_ && moveFileList(dirFolder_)) {
        txtPath->setStyleSheet(QString());
        fillFileList();
    }
    filPicture->setFocus();
}

void frmProperty::cmdCancel_Click() {
    picPath->hide();
    // The folder shown is again the file list's.
    txtPath->setText(fileFolder_);
    txtPath->setToolTip(fileFolder_);
    filPicture->setFocus();
}

void frmProperty::dirPath_Click(const QString& folder) {
    if (folder.isEmpty()) return;
    // Only remembers the choice. The file list stays on fileFolder_ until the panel is accepted,
    // so cancelling can return to it.
    dirFolder_ = folder;
    txtPath->setText(folder);
}

void frmProperty::cmdChangePicturePath_Click() {
    const QString chosen = zq::ui::chooseFile(
        {zq::ui::FileChoice::Folder, QStringLiteral("请选择系统图片路径"), fileFolder_, QString()}, this);
    // A cancelled dialog gives an empty name. A folder that is accepted here applies at once to
    // both lists, without the folder panel.
    if (chosen.isEmpty() || !moveFileList(chosen)) return;
    txtPath->setStyleSheet(QString());
    txtPath->setText(fileFolder_);
    txtPath->setToolTip(fileFolder_);
    fillFolderList(fileFolder_);
    fillFileList();
}

void frmProperty::txtPath_Enter() {
    // On failure fileFolder_ and the file list stay as they were.
    if (!moveFileList(txtPath->text())) {
        MsgBox(QStringLiteral("路径不正确！"), zq::ui::vbCritical, {}, this);
        return;
    }
    txtPath->setStyleSheet(QString());
    fillFileList();
}

void frmProperty::ClearPic() {
    const int row = lstPicture->currentRow();
    if (row < 0 || row >= gPicturePath.size()) return;
    // The empty path differs from a stored one, so the save at the end writes it to the row and
    // passes an empty image to the object.
    gPicturePath[row].clear();
    imgPicture->clear();
    imgPicture->hide();
    lblNoPicture->show();
    cmdApply_Click();
}

// ---- Save ----

void frmProperty::cmdApply_Click() {
    // Reads the changed pictures, then in one transaction applies the fields to the object and
    // writes its row, settings and actions. The object changes before the database does, so a
    // database error has to undo both: the transaction by rollback, the object from the copy taken
    // below. While the fields are being filled, or without a canvas, nothing is saved.
    if (isFormLoad_ || !canvas_) return;
    QWidget* c = canvas_->state.CurrentControl;
    const ObjectKind kind = c ? objectKind(c->objectName()) : ObjectKind::None;
    if (kind == ObjectKind::None) return;
    const ObjectLook before = lookOf(c, canvas_);
    const QString strPictureBefore = canvas_->state.strPicture;
    // The loops below index gPicturePath and gPictureStored without further checks, so the count
    // never exceeds the shorter of the two.
    const int slotCount =
        std::min<int>(pictureSlotCount(kind), std::min(gPicturePath.size(), gPictureStored.size()));
    auto slotPath = [&](int i) { return i < gPicturePath.size() ? gPicturePath.at(i) : QString(); };
    // A button belongs to the panel it lies on, so its panel number is the tag of its parent. The
    // main window is always 0 and the control area 1; lamp, video and marquee carry their own
    // number.
    const int panelId = kind == ObjectKind::Button        ? zq::ValInt(zq::ui::tag(c->parentWidget()))
                        : kind == ObjectKind::MainWindow  ? 0
                        : kind == ObjectKind::ControlArea ? 1
                                                          : zq::ValInt(zq::ui::tag(c));
    const int buttonId = zq::ValInt(zq::ui::tag(c));
    std::array<int, 4> pos{};
    // Disabled fields are read too: their numbers go into the row, while the object is moved only
    // by the enabled ones.
    for (int i = 0; i < 4; ++i)
        pos[i] = zq::ValInt(txtPos[i]->text());
    auto* button = qobject_cast<zq::GraphicButton*>(c);
    auto* marquee = qobject_cast<zq::Maquee*>(c);
    // The changed pictures are read first. One that cannot be read now (its file has gone since it was
    // chosen) is not stored: its slot goes back to the stored picture and everything else is saved.
    std::vector<QImage> pictures(static_cast<std::size_t>(std::max(slotCount, 0)));
    bool pictureRefused = false;
    for (int i = 0; i < slotCount; ++i) {
        // A cleared slot is not read. Its image stays null and is handed to the object further
        // down.
        if (gPicturePath.at(i) == gPictureStored.at(i) || gPicturePath.at(i).isEmpty()) continue;
        pictures[static_cast<std::size_t>(i)] = zq::loadPicture(gPicturePath.at(i));
        if (pictures[static_cast<std::size_t>(i)].isNull()) {
            // With the path equal to the stored one again, the later loops treat this slot as
            // unchanged.
            gPicturePath[i] = gPictureStored.at(i);
            pictureRefused = true;
        }
    }
    bool begun = false;
    try {
        cnMain.BeginTrans();
        // Tells the catch whether there is a transaction to roll back: not when BeginTrans itself
        // failed, and not after the commit.
        begun = true;

        // The fields onto the object.
        QRect place = before.place;
        // moveLeft and moveTop keep the size, setWidth and setHeight keep the left and top edge,
        // so the four steps do not disturb one another.
        if (txtPos[0]->isEnabled()) place.moveLeft(pos[0]);
        if (txtPos[1]->isEnabled()) place.moveTop(pos[1]);
        if (txtPos[2]->isEnabled()) place.setWidth(pos[2]);
        if (txtPos[3]->isEnabled()) place.setHeight(pos[3]);
        if (place != before.place) canvas_->placeObject(c, place);
        auto setCaption = [&](const QString& text) {
            if (button) button->setCaption(text);
            if (marquee) marquee->setCaption(text);
        };
        if (txtCaption->isEnabled()) setCaption(txtCaption->text());
        if (txtTip->isEnabled()) c->setToolTip(txtTip->text());
        // Starts from the object's own font, so attributes that have no field here, such as bold,
        // are kept.
        QFont font = button ? button->Font() : marquee ? marquee->Font() : c->font();
        if (txtFontSize->isEnabled()) {
            const double size = savedFontSize(txtFontSize->text());
            // A field of 2 is saved as 12 and must show it. The row takes its size from this text
            // further down, so the correction has to come first for the object and the row to
            // agree.
            if (size != zq::Val(txtFontSize->text())) txtFontSize->setText(QStringLiteral("12"));
            font.setPointSizeF(size);
        }
        if (cboFont->isEnabled() && !cboFont->currentText().isEmpty()) font.setFamily(cboFont->currentText());
        if (txtFontSize->isEnabled() || cboFont->isEnabled()) {
            if (button) button->setFont(font);
            if (marquee) marquee->setFont(font);
        }
        if (cboFont->isEnabled()) {
            // The caption is cleared and set once more, so that it is given anew after the font
            // has changed.
            setCaption(QString());
            setCaption(txtCaption->text());
        }
        // Asks isHidden because the colour panel is not visible while another tab is in front.
        // isVisible would then lose the colours in a save from the picture or action tab.
        if (!picColors->isHidden()) {
            if (button) {
                button->setForeColor(slotColor_[0]);
                button->setOverColor(slotColor_[1]);
                button->setDownColor(slotColor_[2]);
                button->setMaskColor(slotColor_[3]);
                button->setUseMaskColor(chkUseMaskColor->isChecked());
            } else if (marquee) {
                marquee->setForeColor(slotColor_[0]);
            }
        }
        canvas_->SetBorder();

        // The row. A font list without a chosen entry keeps the object's font in the row too.
        const QString fontName = cboFont->currentIndex() >= 0 ? cboFont->currentText() : font.family();
        const double fontSize = zq::Val(txtFontSize->text());
        int written = 0;
        switch (kind) {
        // These three kinds share one statement, as each has a single picture in slot 0.
        case ObjectKind::MainWindow:
        case ObjectKind::ControlArea:
        case ObjectKind::Lamp:
            written =
                cnMain.execute(QStringLiteral("UPDATE Panels SET PanelLeft=?, PanelTop=?, PanelWidth=?, "
                                              "PanelHeight=?, Picture=? WHERE TemplateID=? AND PanelID=?"),
                               {pos[0], pos[1], pos[2], pos[3], slotPath(0), gCurrentTemplateID, panelId});
            break;
        case ObjectKind::Video:
            written =
                cnMain.execute(QStringLiteral("UPDATE Panels SET PanelLeft=?, PanelTop=?, PanelWidth=?, "
                                              "PanelHeight=? WHERE TemplateID=? AND PanelID=?"),
                               {pos[0], pos[1], pos[2], pos[3], gCurrentTemplateID, panelId});
            break;
        case ObjectKind::Marquee:
            written = cnMain.execute(
                QStringLiteral("UPDATE Panels SET PanelLeft=?, PanelTop=?, PanelWidth=?, PanelHeight=?, "
                               "ForeColor=?, Caption=?, Font=?, FontSize=? WHERE TemplateID=? AND PanelID=?"),
                {pos[0], pos[1], pos[2], pos[3], colourValue(slotColor_[0]), txtCaption->text(), fontName,
                 fontSize, gCurrentTemplateID, panelId});
            break;
        case ObjectKind::Button:
            // Slots 0, 1 and 2 go to Picture, OverPicture and DownPicture. All three paths are
            // written each time, changed or not.
            written = cnMain.execute(
                QStringLiteral(
                    "UPDATE Buttons SET ButtonLeft=?, ButtonTop=?, ButtonWidth=?, ButtonHeight=?, "
                    "ForeColor=?, OverColor=?, DownColor=?, MaskColor=?, UseMaskColor=?, Caption=?, "
                    "Tip=?, Font=?, FontSize=?, Picture=?, OverPicture=?, DownPicture=? "
                    "WHERE TemplateID=? AND PanelID=? AND ButtonID=?"),
                {pos[0], pos[1], pos[2], pos[3], colourValue(slotColor_[0]), colourValue(slotColor_[1]),
                 colourValue(slotColor_[2]), colourValue(slotColor_[3]), chkUseMaskColor->isChecked() ? 1 : 0,
                 txtCaption->text(), txtTip->text(), fontName, fontSize, slotPath(0), slotPath(1),
                 slotPath(2), gCurrentTemplateID, panelId, buttonId});
            break;
        case ObjectKind::None:
            break;
        }
        // An update that matches no row is not an error for the database. Throwing here leads to
        // the rollback and the restoring of the object, so the canvas does not show something that
        // was never stored.
        if (written != 1)
            throw zq::db::DbError(zq::db::DbErrorKind::Other, 0,
                                  QStringLiteral("the object's row is missing"));

        // Changed pictures onto the object.
        for (int i = 0; i < slotCount; ++i) {
            if (gPicturePath.at(i) == gPictureStored.at(i)) continue;
            // The main window takes its picture by path instead, through strPicture and FormResize
            // below.
            if (kind != ObjectKind::MainWindow)
                canvas_->setObjectPicture(c, i < gPictureProperty.size() ? gPictureProperty.at(i) : QString(),
                                          pictures[static_cast<std::size_t>(i)]);
        }
        if (kind == ObjectKind::MainWindow) {
            canvas_->state.strPicture = slotPath(0);
            canvas_->FormResize();
        }
        if (kind == ObjectKind::Video) {
            auto store = [](const QString& name, QComboBox* box) {
                if (box->currentIndex() < 0) return; // nothing chosen: the setting stays
                // A setting that cannot be written fails the whole save, so the update of the
                // video row is rolled back with it.
                if (!zq::SaveSysSetting(name, QString::number(box->currentData().toInt())))
                    throw zq::db::DbError(zq::db::DbErrorKind::Other, 0,
                                          QStringLiteral("setting not written"));
            };
            store(zq::setting::CaptureCardType, cbo视频采集卡);
            store(zq::setting::VideoDisplayMode, cbo视频显示模式);
        }
        if (kind == ObjectKind::Button) {
            // Actions that could not be read are not rewritten, and neither is the rotate flag that
            // depends on them.
            if (actions->writeActionRows(cnMain, gCurrentTemplateID, panelId, buttonId)) {
                // A button without actions gets 0, whatever model the action tab shows.
                const int rotate = actions->actions().empty() ? 0 : actions->actionModel();
                cnMain.execute(
                    QStringLiteral("UPDATE Buttons SET ActionType=? WHERE TemplateID=? AND PanelID=? AND "
                                   "ButtonID=?"),
                    {rotate, gCurrentTemplateID, panelId, buttonId});
            }
        }
        cnMain.CommitTrans();
        begun = false;
        if (kind == ObjectKind::Button) canvas_->refreshButtonNode(button);
        // Done only after the commit, since the error path loads the old pictures from
        // gPictureStored.
        for (int i = 0; i < slotCount; ++i)
            gPictureStored[i] = gPicturePath.at(i);
        // Everything else has been saved by now. The message tells the user that the chosen
        // picture was not, and the tab shows the stored one again.
        if (pictureRefused) {
            ShowPicture();
            highlightSlotFile();
            MsgBox(kPictureUnreadable, zq::ui::vbExclamation, {}, this);
        }
    } catch (const zq::db::DbError&) {
        if (begun) {
            try {
                // A failing rollback is passed over, so that the object is still restored and the
                // user still gets the message.
                cnMain.RollbackTrans();
            } catch (const zq::db::DbError&) {
            }
        }
        // The object shows again what its row holds; the fields keep what was typed.
        restoreLook(c, before);
        QRect back = before.place;
        try {
            // Read after the rollback, so these are the stored values. The object may already have
            // stood elsewhere than its row said when the save began: with a left of 300 on the
            // canvas and 120 in the row, it goes back to 120. If the row cannot be read, the place
            // before the save is used.
            const std::optional<TwipsBox> row =
                kind == ObjectKind::Button ? storedButtonPlace(cnMain, gCurrentTemplateID, panelId, buttonId)
                                           : storedPanelPlace(cnMain, gCurrentTemplateID, panelId);
            if (row) {
                if (txtPos[0]->isEnabled()) back.moveLeft(row->left);
                if (txtPos[1]->isEnabled()) back.moveTop(row->top);
                if (txtPos[2]->isEnabled()) back.setWidth(row->width);
                if (txtPos[3]->isEnabled()) back.setHeight(row->height);
            }
        } catch (const zq::db::DbError&) {
        }
        const QRect now = c == canvas_ ? canvas_->canvasTwips() : twipsGeometry(c);
        if (now != back) canvas_->placeObject(c, back);
        // Only pictures that differ from the stored ones are loaded again. gPicturePath keeps the
        // user's choice, so the next save tries it once more.
        for (int i = 0; i < slotCount; ++i)
            if (gPicturePath.at(i) != gPictureStored.at(i) && kind != ObjectKind::MainWindow)
                canvas_->setObjectPicture(c, i < gPictureProperty.size() ? gPictureProperty.at(i) : QString(),
                                          zq::loadPicture(gPictureStored.at(i)));
        // Differs only when the main window had already taken its new picture, so the canvas is
        // laid out again just in that case.
        if (canvas_->state.strPicture != strPictureBefore) {
            canvas_->state.strPicture = strPictureBefore;
            canvas_->FormResize();
        }
        canvas_->SetBorder();
        MsgBox(kSaveFailed, zq::ui::vbExclamation, {}, this);
    }
}

// ---- Events ----

bool frmProperty::eventFilter(QObject* watched, QEvent* event) {
    // Handles events of widgets that have no suitable signal. Returning true ends the event here;
    // everything else goes on to the widget itself.
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        // Queued so that it runs after the mouse press that brought the focus, because that press
        // would place the cursor and drop the selection. The path field is left out.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit != txtPath)
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (type == QEvent::FocusOut) {
        if (watched == txtFontSize) txtFontSize_LostFocus();
        // Only width and height have a rule to apply on leaving.
        for (int i = 2; i < 4; ++i)
            if (watched == txtPos[i]) txtPos_LostFocus(i);
    } else if (type == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (watched == cmdPickColor) {
            cmdPickColor_MouseDown();
            // The tool button never sees the press, so it does not go down or emit a click; the
            // handler alone switches the mode.
            return true;
        }
        if (m->button() == Qt::LeftButton) {
            for (int i = 0; i < 4; ++i)
                if (watched == picSelectedColor[i]) picSelectedColor_Click(i);
            for (int i = 0; i < 48; ++i)
                if (watched == picColor[i]) picColor_Click(i);
        }
    } else if (type == QEvent::MouseButtonDblClick && watched == txtCaption) {
        txtCaption_DblClick();
        // Keeps the field from its usual reaction, which is to select the word under the pointer.
        return true;
    } else if (type == QEvent::MouseButtonRelease && watched == imgPicture) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            if (frmMain* main = mainWindow()) main->mnuPropertyClearPicture->popup(QCursor::pos());
            return true; // the release goes no further, so no other popup replaces this one
        }
    } else if (type == QEvent::ContextMenu && watched == imgPicture) {
        // Stops the context menu event of the same right click, since the menu already opens on
        // the release above.
        return true;
    } else if (type == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == txtPath) {
            txtPath_Enter();
            return true;
        }
        if (enter && watched == cmdApply) {
            // Outside a dialog a push button answers the space bar but not Enter, so Enter is
            // turned into a click here. This completes the path on which Enter leads through the
            // position fields to the save button.
            cmdApply->click();
            return true;
        }
        if ((enter || k->key() == Qt::Key_Escape) && watched == dirPath) {
            cmdPath_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmProperty::closeEvent(QCloseEvent* event) {
    // Once this flag is set the close goes through and the window can really end.
    if (closing_) {
        event->accept();
        return;
    }
    // The user's close only hides the window.
    event->ignore();
    // The frame asks its inner widget before closing, so the refusal above keeps both alive. The
    // frame is what gets hidden, and fields and selection are still there when it is shown again.
    frameOf(this)->hide();
    if (frmMain* main = mainWindow()) main->mnuWindowProperty->setChecked(false);
}
