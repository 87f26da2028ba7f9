// frmWork: the canvas's controls, template loading, window objects and their selection and dragging.
#include "frmWork.h"

#include "Artwork.h"
#include "Globals.h"
#include "GraphicButton.h"
#include "Helpers.h"
#include "Maquee.h"
#include "Pictures.h"
#include "Settings.h"
#include "frmTool.h"
#include "mdlMain.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

// The three lists run in step: entry n of each describes the same picture slot of the selected
// object. selectMainWindow and selectLamp replace all three together, with the path from the row
// as both the saved and the current file.
QStringList gPictureSlotNames;
QStringList gPictureSlotSaved;
QStringList gPictureSlotFiles;

using namespace zq::designer;
using zq::ui::MsgBox;

namespace {

// Shown once at the end of a load in which at least one picture file failed; the template is on
// the canvas all the same.
const QString kLoadErrors = QStringLiteral("加载模板出现错误，请检查界面元素是否设置正确！");
// Shown when the template's own row cannot be read; the load then stops before anything of the new
// template is applied.
const QString kLoadFailed = QStringLiteral("读取模板出现错误，加载失败！");
const QString kSaveFailed = QStringLiteral("数据保存不成功，请检查后重试！");

// Stored geometry is kept inside what a window can show; the row itself is never changed.
constexpr int kMaxPlace = 1000000;
// The rounded value is clamped as a long long before it is narrowed to int, so a wild number in
// the database cannot overflow: 5000000 becomes 1000000 and -5000000 becomes -1000000.
int place(double v) { return static_cast<int>(std::clamp<long long>(zq::ui::roundBankers(v), -kMaxPlace, kMaxPlace)); }
// As place, but for widths and heights, whose lower limit is 0: a stored width of -300 gives 0.
int extent(double v) { return static_cast<int>(std::clamp<long long>(zq::ui::roundBankers(v), 0, kMaxPlace)); }

// Builds the column names from the prefix, so one function serves both tables: "Panel" reads
// PanelLeft, PanelTop, PanelWidth and PanelHeight, "Button" reads ButtonLeft and so on. The
// rectangle is in twips.
QRect rowRect(const zq::db::Recordset& rs, const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    return QRect(place(rs.number(p + QStringLiteral("Left"))), place(rs.number(p + QStringLiteral("Top"))),
                 extent(rs.number(p + QStringLiteral("Width"))), extent(rs.number(p + QStringLiteral("Height"))));
}

// The hourglass for a scope, restored on every way out.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each one set has to be popped exactly once. Keep
    // the object in one scope and do not copy it, as a copy would pop a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Halves are rounded away from zero here, unlike in place and extent. With 15 twips to the pixel,
// 10.5 pixels are 157.5 twips and give 158.
int twipsOf(double pixels) { return static_cast<int>(std::lround(pixels * zq::ui::twipsPerPixel())); }

// The picture is not scaled to the label: it is drawn at its own size from the top left corner,
// and what goes beyond the label is cut off.
QLabel* lampLabel(QWidget* parent, const QRect& twips) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTwipsGeometry(l, twips);
    return l;
}

QLabel* textLabel(QWidget* parent, const QString& text, const QRect& twips) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #FFFF80; background: transparent;"));
    setTwipsGeometry(l, twips);
    return l;
}

// A null image becomes a null pixmap, which empties the label it is set on.
QPixmap pixmapOf(const QImage& image) { return image.isNull() ? QPixmap() : QPixmap::fromImage(image); }

// Each picture is made on first use and kept until the program ends. Use the returned reference at
// once: a later call with a new name inserts into the hash, which may move its entries.
const QImage& builtIn(const char* name) {
    static QHash<QString, QImage> cache;
    const QString key = QString::fromLatin1(name);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, zq::artwork::templatePicture(key));
    return *it;
}

} // namespace

namespace zq::designer {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

// QImage shares its pixels between copies, so giving the same picture to both panels costs no
// second bitmap. The new picture appears with the next paint event, not within this call.
void PictureBox::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

// The picture is drawn unscaled from the top left, so the caller has to stretch it to the box's
// size beforehand, as applyPanelRow does. The fill covers whatever the picture leaves free or lets
// show through.
void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::oleColor(ui::kSysWindow));
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
}

// Creates the canvas and the tool window, links them to each other and to the property sheet, and
// only then runs their Form_Load. The order matters: the canvas's Form_Load shows the windows it
// finds in designWindows and fills the property sheet, so both must be set by then. `property` may
// be null.
void createDesignWindows(frmMain* main, PropertySheet* property) {
    auto* work = new frmWork;
    QMdiSubWindow* workFrame = main->mdiArea->addSubWindow(work, Qt::SubWindow | Qt::FramelessWindowHint);
    workFrame->setWindowTitle(QStringLiteral("控制主界面"));
    // Must follow addSubWindow: from then on frame() finds the sub-window, and the size goes to
    // the frame as well as to the canvas inside it.
    work->setCanvasTwips(QRect(2160, 2640, 12585, 8430));
    // The canvas stays hidden here; loadOnce shows its frame, also when the template could not be
    // read.
    workFrame->hide();
    auto* tool = new frmTool;
    QMdiSubWindow* toolFrame = main->mdiArea->addSubWindow(
        tool, Qt::SubWindow | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    toolFrame->setWindowTitle(tool->windowTitle());
    toolFrame->setFixedSize(toolFrame->sizeHint());
    toolFrame->hide();
    work->setTool(tool);
    tool->setCanvas(work);
    work->setPropertySheet(property);
    main->setCanvas(work);
    main->designWindows().work = work;
    main->designWindows().tool = tool;
    if (property) main->designWindows().property = property->window();
    tool->Form_Load();
    work->Form_Load();
}

} // namespace zq::designer

// Builds the fixed controls once, at default places in twips. Loading a template later moves and
// repaints these same widgets, so pointers to them hold for the window's life; Item entries above
// 16 are the ones that come and go. Tags carry the IDs under which the objects are stored.
frmWork::frmWork(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWork"));
    setWindowTitle(QStringLiteral("控制主界面"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);
    // Tells Qt not to clear the background before painting, so paintEvent has to cover the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTwipsGeometry(this, QRect(2160, 2640, 12585, 8430));

    // Both panels lie on the same spot: Panel[0] is the status page, Panel[1] carries the buttons
    // of the chosen function, and showFunctionPanel shows one and hides the other. Their tag 1
    // matches the PanelID of the row that places them both.
    for (int i = 0; i < 2; ++i) {
        Panel[i] = new PictureBox(this);
        Panel[i]->setObjectName(QStringLiteral("Panel"));
        Panel[i]->setProperty("index", i);
        zq::ui::setTag(Panel[i], QStringLiteral("1"));
        setTwipsGeometry(Panel[i], QRect(540, 4815, 7815, 2760));
        Panel[i]->installEventFilter(this);
    }
    Panel[1]->hide();

    // Status page: a row of lamps per signal, power, screen and VGA on the right.
    const char* rows[] = {"开  关", "视频一", "视频二", "音频一", "音频二"};
    // The label and lamp tables hold pointers to the members, so one loop can fill them. Their
    // entries must stay in the order of the captions in rows: r = 2 makes the label and the six
    // lamps of the second video signal, at top 480 + 420 * 2 = 1320.
    QLabel** rowLabels[] = {&lblSwitch, &lblVideo1, &lblVideo2, &lblAudio1, &lblAudio2};
    std::array<QLabel*, 6>* rowLamps[] = {&imgSwitchStatus, &imgVideo1Status, &imgVideo2Status, &imgAudio1Status,
                                          &imgAudio2Status};
    for (int n = 0; n < 6; ++n)
        labSwitch[n] = textLabel(Panel[0], QString::number(n + 1), QRect(1230 + 500 * n, 150, 300, 240));
    for (int r = 0; r < 5; ++r) {
        const int top = 480 + 420 * r;
        *rowLabels[r] = textLabel(Panel[0], QString::fromUtf8(rows[r]), QRect(150, top, 900, 255));
        for (int n = 0; n < 6; ++n) (*rowLamps[r])[n] = lampLabel(Panel[0], QRect(1200 + 500 * n, top, 255, 255));
    }
    for (int i = 0; i < 2; ++i) {
        lblPower[i] = textLabel(Panel[0], QStringLiteral("POWER %1").arg(i + 1), QRect(4650, 480 + 420 * i, 1000, 255));
        imgPower[i] = lampLabel(Panel[0], QRect(5700, 480 + 420 * i, 255, 255));
    }
    lblScreen = textLabel(Panel[0], QStringLiteral("屏幕状态"), QRect(4650, 1320, 1200, 255));
    const char* screen[] = {"升", "降", "停"};
    const char* vga[] = {"台式电脑", "手提电脑", "数字展台"};
    for (int i = 0; i < 3; ++i) {
        lblScreenStatus[i] = textLabel(Panel[0], QString::fromUtf8(screen[i]), QRect(4650 + 700 * i, 1740, 300, 255));
        imgScreen[i] = lampLabel(Panel[0], QRect(4950 + 700 * i, 1740, 255, 255));
        labVGA[i] = textLabel(Panel[0], QString::fromUtf8(vga[i]), QRect(4650, 2100 + 0 * i, 0, 0));
        setTwipsGeometry(labVGA[i], QRect(4200 + 1150 * i, 2220, 900, 255));
        imgVGA[i] = lampLabel(Panel[0], QRect(5100 + 1150 * i, 2220, 255, 255));
        imgVGA[i]->setPixmap(pixmapOf(builtIn("GrayLed")));
    }

    // Main buttons in two columns, minimise and exit at the top right.
    for (int i = 0; i < 12; ++i) {
        // Default places in two columns of six: button 7 is the second of the right column, at
        // left 6748 and top 1515 + 480 * 1 = 1995. applyMainButtonRow replaces them with the
        // stored ones.
        const int left = i < 6 ? (i == 0 ? 840 : 870) : 6748;
        const int top = 1515 + 480 * (i < 6 ? i : i - 6);
        // Button 0 has to be made first, because newButton copies its design settings to the
        // buttons made after it.
        zq::GraphicButton* b = newButton(i, this);
        setTwipsGeometry(b, QRect(left, top, 1125, 375));
        if (i == 0) b->setToolTip(QStringLiteral("查看系统的控制状态"));
        // The lamp stands 20 twips to the right of its button and 60 below its top;
        // applyMainButtonRow keeps the same gap when it moves the button.
        ItemLight[i] = lampLabel(this, QRect(left + 1125 + 20, top + 60, 255, 255));
    }
    // Indexes 15 and 16 are stored under the button IDs -1 and -2; 12 to 14 stay free. As 16 is
    // the highest fixed index, the buttons of the function panels start at 17.
    zq::GraphicButton* minimise = newButton(15, this);
    setTwipsGeometry(minimise, QRect(7920, 107, 405, 375));
    minimise->setToolTip(QStringLiteral("最小化"));
    zq::GraphicButton* exit = newButton(16, this);
    setTwipsGeometry(exit, QRect(8316, 108, 408, 372));
    exit->setToolTip(QStringLiteral("退出控制程序"));

    // Four sample lamps in a two by two block. Led[0] and Led[1] are the dim and bright pictures
    // for the lamps beside the main buttons, and the code copies their pixmaps from here. The tag
    // is the PanelID of the lamp's row: i = 2 gives -1 - 2 = -3.
    const int ledLeft[] = {6885, 6525, 6885, 6525};
    const int ledTop[] = {135, 135, 450, 450};
    const char* ledPicture[] = {"GrayPointer", "LightPointer", "GrayLed", "LightLed"};
    for (int i = 0; i < 4; ++i) {
        Led[i] = lampLabel(this, QRect(ledLeft[i], ledTop[i], 255, 240));
        Led[i]->setObjectName(QStringLiteral("Led"));
        Led[i]->setProperty("index", i);
        Led[i]->setToolTip(lampInfo(i).tip);
        Led[i]->setPixmap(pixmapOf(builtIn(ledPicture[i])));
        zq::ui::setTag(Led[i], QString::number(-1 - i));
        // A label reports no clicks of its own, so its mouse events are caught in eventFilter and
        // passed to the Led_ handlers.
        Led[i]->installEventFilter(this);
    }

    imgVideo = new QLabel(this);
    imgVideo->setObjectName(QStringLiteral("imgVideo"));
    imgVideo->setScaledContents(true);
    imgVideo->setToolTip(QStringLiteral("视频监视窗口"));
    imgVideo->setStyleSheet(QStringLiteral("background: #202028;"));
    // The tags -5 here and -6 on the marquee are the PanelIDs of their rows, as applyPanelRow and
    // the select methods use them.
    zq::ui::setTag(imgVideo, QStringLiteral("-5"));
    setTwipsGeometry(imgVideo, QRect(2610, 1350, 3795, 2895));
    imgVideo->installEventFilter(this);

    maqAdv = new zq::Maquee(this);
    maqAdv->setObjectName(QStringLiteral("maqAdv"));
    zq::ui::setTag(maqAdv, QStringLiteral("-6"));
    setTwipsGeometry(maqAdv, QRect(2730, 4370, 3165, 270));
    cmdMaq = new QPushButton(QStringLiteral("▾"), this); // a small down arrow, as the symbol font drew it
    cmdMaq->setObjectName(QStringLiteral("cmdMaq"));
    cmdMaq->setFocusPolicy(Qt::NoFocus);
    setTwipsGeometry(cmdMaq, QRect(4140, 4365, 285, 285));
    cmdMaq->installEventFilter(this);

    for (auto& handle : picBorder) {
        handle = new QLabel(this);
        handle->setStyleSheet(QStringLiteral("background: black;"));
        setTwipsGeometry(handle, QRect(0, 0, 100, 100));
        handle->hide();
    }
    // Stands for "nothing selected". CurrentControl points to this hidden label rather than to
    // null, so the selection can be compared without a null test, and a deleted button can be
    // replaced by it.
    lblNoUse = new QLabel(this);
    lblNoUse->setObjectName(QStringLiteral("lblNoUse"));
    setTwipsGeometry(lblNoUse, QRect(810, 150, 1245, 525));
    lblNoUse->hide();
    state.CurrentControl = lblNoUse;

    // A child of the canvas, so its position is in the canvas's own pixels, the same system as
    // that of the controls it outlines.
    dragBox_ = new QRubberBand(QRubberBand::Rectangle, this);
    dragBox_->hide();

    // One menu serves the objects of the canvas, so its title and entries are set afresh from the
    // spec before it opens. popup() returns at once and does not wait for a choice. Without a main
    // window nothing is shown.
    showPopup = [this](const PopupSpec& spec) {
        frmMain* main = mainWindow();
        if (!main) return;
        main->mnuPropertyName->setText(spec.title);
        main->mnuPicture->setEnabled(spec.picture);
        main->mnuAction->setEnabled(spec.action);
        main->mnuProperty->popup(QCursor::pos());
    };
}

frmWork::~frmWork() = default;

// Makes a button and enters it in Item under its index, which must be free, as an existing entry
// would be overwritten. The index is the place in Item, while the tag holds the database ButtonID:
// index 15 gets the tag -1, and index 3 gets 3. Above 16 no tag is set here; LoadPanelButtons
// takes it from the row.
zq::GraphicButton* frmWork::newButton(int index, QWidget* parent) {
    auto* b = new zq::GraphicButton(parent);
    b->setObjectName(QStringLiteral("Item"));
    b->setProperty("index", index);
    if (index == 0) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(9.75);
        b->setFont(f);
    } else if (Item.count(0)) {
        b->copyDesignSettings(*Item.at(0));
    }
    const int buttonId = index == 15 ? -1 : index == 16 ? -2 : index;
    if (index <= 16) zq::ui::setTag(b, QString::number(buttonId));
    // The index is captured by value, so each button reports its own number. Presses during a load
    // are ignored, since loadOnce lets events run while the buttons are being changed.
    connect(b, &zq::GraphicButton::MouseDown, this, [this, index](int button, int shift, float x, float y) {
        if (!state.loading) Item_MouseDown(index, button, shift, x, y);
    });
    Item[index] = b;
    return b;
}

QString frmWork::tagOf(QObject* o) const { return zq::ui::tag(o); }

// Gives the window that carries the canvas's place and size: the sub-window of the document area,
// or the canvas itself when it stands alone.
QWidget* frmWork::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<frmWork*>(this);
}

QRect frmWork::canvasTwips() const {
    QWidget* f = frame();
    return f == this ? twipsGeometry(this) : twipsGeometry(f);
}

// The canvas inside the frame is resized directly as well, so that size() is right at once, even
// while the frame is hidden. FormResize stretches the background to that size.
void frmWork::setCanvasTwips(const QRect& twips) {
    QWidget* f = frame();
    setTwipsGeometry(f, twips);
    if (f != this) resize(f->size());
}

QImage frmWork::controlAreaPicture() const { return Panel[0]->picture(); }

// Without a tool window the canvas counts as locked, so nothing can be dragged.
bool frmWork::locked() const { return !tool_ || tool_->isLocked(); }

// ---- Life cycle ----

void frmWork::Form_Load() {
    // Puts the canvas into its starting state with panel 0 as the current one, then switches the
    // main window to design mode. The selection with Cause::Load writes no row. Without a main
    // window the second half is skipped.
    state.CurrentControl = lblNoUse;
    zq::ui::setTag(this, QStringLiteral("0"));
    // AutoRedraw stays off until loadOnce has applied the template's rows to the buttons and
    // switches it on again.
    for (auto& [index, b] : Item) b->setAutoRedraw(false);
    state.intCurrentPanel = 0;
    for (QLabel* lamp : ItemLight) lamp->setPixmap(Led[0]->pixmap());
    // Panel 0 is the current one, so its lamp gets the bright picture over the dim one just set on
    // every lamp.
    ItemLight[0]->setPixmap(Led[1]->pixmap());
    setWindowTitle(QStringLiteral("控制主界面"));
    selectMainWindow(Cause::Load);
    FormResize();
    frmMain* main = mainWindow();
    if (main) {
        DesignWindows& w = main->designWindows();
        for (QWidget* win : {w.tool, w.property}) {
            if (!win) continue;
            // The sub-window and the widget within it are both shown, because a child that was
            // hidden by itself stays hidden when its parent appears.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(win->parentWidget())) sub->show();
            win->show();
        }
        QCoreApplication::processEvents();
        main->mnuWindowProperty->setEnabled(true);
        main->mnuWindowTool->setEnabled(true);
        main->tbProgram->setEnabled(false);
        main->mnuProgram->setEnabled(false);
        main->lblTemplates->setEnabled(true);
        main->cboTemplates->setEnabled(true);
        main->mnuTemplate->menuAction()->setVisible(true);
        main->setStatusText(QStringLiteral("控制界面编辑"));
    }
}

// Takes the template controls of the main window out of use and gives up the canvas pointer, which
// would otherwise outlast this window. The pointer is cleared only while it still names this
// canvas, so another one set in the meantime stays.
void frmWork::Form_Unload() {
    frmMain* main = mainWindow();
    if (!main) return;
    main->mnuWindowTool->setEnabled(false);
    main->mnuWindowProperty->setEnabled(false);
    main->tbProgram->setEnabled(true);
    main->lblTemplates->setEnabled(false);
    main->cboTemplates->setEnabled(false);
    main->mnuTemplate->menuAction()->setVisible(false);
    if (main->canvas() == this) main->setCanvas(nullptr);
}

void frmWork::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// Loads a picture through a cache keyed by the path as stored. There are two kinds of null result:
// an empty path means "no picture" and is no failure, while a missing file or one that cannot be
// decoded sets `failed`. Callers count the second kind and not the first. `failed` may be null.
QImage frmWork::picture(const QString& path, bool* failed) {
    if (failed) *failed = false;
    if (path.trimmed().isEmpty()) return {};
    const QFileInfo info(zq::NativePath(path));
    if (!info.isFile()) {
        if (failed) *failed = true;
        return {};
    }
    auto it = pictures_.find(path);
    // The kept image is used only while the file's time and size are unchanged, so a picture
    // edited under the same name is read again.
    if (it != pictures_.end() && it->modified == info.lastModified() && it->size == info.size()) return it->image;
    QImage image = zq::loadPicture(path);
    if (image.isNull()) {
        // Drops the entry of the file's earlier contents, which no longer match what is on disk.
        pictures_.remove(path);
        if (failed) *failed = true;
        return {};
    }
    pictures_.insert(path, Decoded{info.lastModified(), info.size(), image});
    return image;
}

void frmWork::FormResize() {
    // Stretches the background once for the present size, so that paintEvent can draw it as it is.
    // It has to run after each change of size or of state.strPicture; the cache in picture()
    // spares reading the file each time.
    bool failed = false;
    const QImage source = picture(state.strPicture, &failed);
    // An empty path clears the background as a missing file does.
    background_ = source.isNull() ? QImage() : zq::stretchedPicture(source, size(), false);
    update();
}

void frmWork::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Needed even with a background picture, because Qt does not clear the area beforehand and the
    // picture may be null or partly transparent.
    p.fillRect(rect(), zq::ui::oleColor(0x8000000C));
    if (!background_.isNull()) p.drawImage(0, 0, background_);
}

void frmWork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// ---- Loading ----

void frmWork::LoadTemplate(int lngTemplateID) {
    // loadOnce lets events run and may open a message box, so a second call can arrive in the
    // middle of a load. Running it at once would change the same controls from two places, so just
    // the number is kept.
    if (state.loading) {
        // Asked again while a load runs: the last wish is loaded next.
        pendingLoad_ = lngTemplateID;
        return;
    }
    frmMain* main = mainWindow();
    // The list's state is remembered and put back as it was, rather than simply switched on, since
    // outside design mode it is disabled.
    const bool listEnabled = main && main->cboTemplates->isEnabled();
    if (main) main->cboTemplates->setEnabled(false);
    state.loading = true;
    std::optional<int> next = lngTemplateID;
    // Runs until no further wish came in during a load. If 5 and then 8 are asked for while 3
    // loads, 8 overwrites 5, and 8 alone is loaded next. The wish is cleared before loadOnce, not
    // after, so one that arrives during it is not lost.
    while (next) {
        const int id = *next;
        pendingLoad_.reset();
        loadOnce(id);
        next = pendingLoad_;
    }
    state.loading = false;
    if (main) main->cboTemplates->setEnabled(listEnabled);
}

// Loads one template and returns false when its name cannot be read; the tree and
// gCurrentTemplateID then stay as they were. Pictures that fail and rows that cannot be read do
// not stop it. Call it through LoadTemplate, which sets state.loading and so keeps input and
// repeated calls away.
bool frmWork::loadOnce(int lngTemplateID) {
    WaitCursor hourglass;
    // Runs while gCurrentTemplateID still names the previous template, so a main window row that
    // is looked up, or added, here belongs to that one.
    if (state.CurrentControl != this) selectMainWindow(Cause::Press);
    int id = lngTemplateID;
    // -1 asks for the default template from the settings.
    if (id == -1) id = zq::ValInt(zq::GetSysSetting(zq::setting::DefaultTemplate));

    QString name;
    try {
        zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT Template FROM Template WHERE TemplateID=?"), {id});
        // A missing template is thrown as a database error, so that it takes the same way out as a
        // failed query.
        if (rs.isEOF()) throw zq::db::DbError(zq::db::DbErrorKind::Other, 0, QStringLiteral("no template"));
        name = rs.text(QStringLiteral("Template"));
    } catch (const zq::db::DbError&) {
        frame()->show();
        MsgBox(kLoadFailed, zq::ui::vbExclamation, {}, mainWindow());
        return false;
    }
    // From here on the rows that ensurePanelRow and LoadPanelButtons read or write belong to the
    // new template, and templateLoaded permits the writing.
    gCurrentTemplateID = id;
    state.templateLoaded = true;
    if (tool_) {
        tool_->clearTree();
        // The root node must exist before the rows are applied, because applyPanelRow and
        // applyMainButtonRow hang their nodes under the key "root".
        tool_->addNode({}, QStringLiteral("root"), name, QStringLiteral("main"));
    }

    // Takes the selection off the canvas. Otherwise selectMainWindow(Cause::Load) further down
    // would find the canvas already selected and return without reading the new template's row or
    // filling the property window.
    state.CurrentControl = lblNoUse;
    frame()->hide();
    QCoreApplication::processEvents();

    // Counts the picture files that failed over all rows, so that one message at the end covers
    // them.
    int failures = 0;
    try {
        // The descending order (1, 0, -1, -2 ...) matters for the lamps: row -1 gives the dim
        // picture to every lamp beside the buttons, and row -2 then the bright one to the lamp of
        // the current panel. The other way round, the dim picture would cover the bright one.
        zq::db::Recordset rs = cnMain.query(
            QStringLiteral("SELECT * FROM Panels WHERE TemplateID=? AND PanelID<=1 ORDER BY PanelID DESC"), {id});
        // applyPanelRow catches the errors of its own row. One that comes from the query or from
        // MoveNext ends the loop, and what was applied so far stays.
        for (; !rs.isEOF(); rs.MoveNext()) applyPanelRow(rs, &failures);
    } catch (const zq::db::DbError&) {
    }
    Panel[0]->show();
    Panel[1]->hide();
    try {
        // Buttons 0-11 first, then -1 and -2.
        zq::db::Recordset rs = cnMain.query(
            QStringLiteral("SELECT * FROM Buttons WHERE TemplateID=? AND PanelID=0 ORDER BY (ButtonID<0), ABS(ButtonID)"),
            {id});
        for (; !rs.isEOF(); rs.MoveNext()) applyMainButtonRow(rs, &failures);
    } catch (const zq::db::DbError&) {
    }

    QCoreApplication::processEvents();
    // Called explicitly because row 0 sets the canvas's size before its picture path, and an
    // unchanged size brings no resize event; the new background would then not appear.
    FormResize();
    // Cause::Load keeps mere loading from writing to the database. If the template has no main
    // window row, mainRowPending is set, and the next press or tree choice adds it.
    selectMainWindow(Cause::Load);
    Panel[0]->update();
    for (auto& [index, b] : Item) b->setAutoRedraw(true);
    cmdMaq->update();
    frame()->show();
    frame()->raise();
    update();
    QCoreApplication::processEvents();
    ++loads_;
    if (failures != 0) MsgBox(kLoadErrors, zq::ui::vbExclamation, {}, mainWindow());
    // The first child is scrolled to only when the root has one; a template without any object
    // rows has none.
    if (tool_ && tool_->trv->topLevelItemCount() > 0 && tool_->trv->topLevelItem(0)->childCount() > 0) {
        tool_->trv->topLevelItem(0)->setExpanded(true);
        tool_->trv->scrollToItem(tool_->trv->topLevelItem(0)->child(0));
    }
    // Comes last because the tool and property windows are placed by the width of the canvas's
    // frame, which the rows have just set.
    placeDesignWindows();
    return true;
}

void frmWork::setLampPicture(QLabel* lamp, const QImage& picture) {
    if (lamp) lamp->setPixmap(pixmapOf(picture));
}

// Finds the label for an array name and an index. An unknown name or an index outside the array
// gives null, which setLampPicture ignores. The helper is generic because the arrays differ in
// length.
QLabel* frmWork::lampImage(const LampTarget& t) const {
    auto at = [&](const auto& arr) -> QLabel* {
        return t.index >= 0 && t.index < static_cast<int>(arr.size()) ? arr[static_cast<std::size_t>(t.index)] : nullptr;
    };
    if (t.array == QLatin1String("Led")) return at(Led);
    if (t.array == QLatin1String("imgSwitchStatus")) return at(imgSwitchStatus);
    if (t.array == QLatin1String("imgVideo1Status")) return at(imgVideo1Status);
    if (t.array == QLatin1String("imgVideo2Status")) return at(imgVideo2Status);
    if (t.array == QLatin1String("imgAudio1Status")) return at(imgAudio1Status);
    if (t.array == QLatin1String("imgAudio2Status")) return at(imgAudio2Status);
    if (t.array == QLatin1String("imgPower")) return at(imgPower);
    if (t.array == QLatin1String("imgScreen")) return at(imgScreen);
    return nullptr;
}

// Applies one row of Panels; the PanelID tells which object it describes. The lamps and the
// control area keep their present picture when the row gives none. `failures` must not be null.
void frmWork::applyPanelRow(const zq::db::Recordset& rs, int* failures) {
    try {
        const int panelId = rs.int32(QStringLiteral("PanelID"));
        const QString path = rs.text(QStringLiteral("Picture"));
        bool failed = false;
        const QImage pic = picture(path, &failed);
        if (failed) ++*failures;
        // Not every PanelID has a tree node; a row without one is still applied below.
        if (auto node = objectNode(panelId); node && tool_) tool_->addNode(QStringLiteral("root"), node->key, node->text, node->image);
        switch (panelId) {
        case 0:
            setCanvasTwips(rowRect(rs, "Panel"));
            state.strPicture = path;
            break;
        case 1: {
            const QRect r = rowRect(rs, "Panel");
            setTwipsGeometry(Panel[0], r);
            setTwipsGeometry(Panel[1], r);
            // The unscaled picture is kept apart from the stretched one, so each scaling starts
            // from the original and a row without a picture still has something to stretch to the
            // new size.
            if (!pic.isNull()) controlAreaSource_ = pic;
            // Scaled once and shared by both panels.
            const QImage scaled = zq::stretchedPicture(controlAreaSource_, Panel[0]->size(), false);
            Panel[0]->setPicture(scaled);
            Panel[1]->setPicture(scaled);
            break;
        }
        case -1:
            if (!pic.isNull()) {
                setLampPicture(Led[0], pic);
                for (QLabel* lamp : ItemLight) setLampPicture(lamp, pic);
            }
            break;
        case -2:
            if (!pic.isNull()) {
                setLampPicture(Led[1], pic);
                // The check keeps the panel number within the 12 lamps before it is used as an
                // index.
                if (state.intCurrentPanel >= 0 && state.intCurrentPanel < 12)
                    setLampPicture(ItemLight[static_cast<std::size_t>(state.intCurrentPanel)], pic);
            }
            break;
        case -3:
            if (!pic.isNull())
                for (const LampTarget& t : dimStatusTargets()) setLampPicture(lampImage(t), pic);
            break;
        case -4:
            if (!pic.isNull())
                for (const LampTarget& t : brightStatusTargets()) setLampPicture(lampImage(t), pic);
            break;
        case -5:
            setTwipsGeometry(imgVideo, rowRect(rs, "Panel"));
            break;
        case -6: {
            const QRect r = rowRect(rs, "Panel");
            maqAdv->setCaption(rs.text(QStringLiteral("Caption")));
            // Starts from the present font, so an empty font name or a size of 0 leaves that part
            // unchanged.
            QFont f = maqAdv->Font();
            const QString font = rs.text(QStringLiteral("Font"));
            if (!font.isEmpty()) f.setFamily(font);
            const double size = rs.number(QStringLiteral("FontSize"));
            if (size > 0) f.setPointSizeF(size);
            maqAdv->setFont(f);
            if (!rs.isNull(QStringLiteral("ForeColor")))
                maqAdv->setForeColor(static_cast<quint32>(rs.integer(QStringLiteral("ForeColor"))));
            setTwipsGeometry(maqAdv, r);
            // The handle keeps its width, takes the marquee's height and is centred on it. For a
            // marquee at left 2730 with width 3165 and a handle of 285, the left edge is 2730 +
            // (3165 - 285) / 2 = 4170.
            const int handleWidth = twipsGeometry(cmdMaq).width();
            setTwipsGeometry(cmdMaq, QRect(r.left() + static_cast<int>(zq::ui::intDivide(r.width() - handleWidth, 2)),
                                           r.top(), handleWidth, r.height()));
            break;
        }
        default:
            break;
        }
    } catch (const zq::db::DbError&) {
        // A row that cannot be read is skipped; the load goes on.
    }
}

void frmWork::applyMainButtonRow(const zq::db::Recordset& rs, int* failures) {
    try {
        const int buttonId = rs.int32(QStringLiteral("ButtonID"));
        const int index = mainButtonIndex(buttonId);
        auto node = mainButtonNode(buttonId, rs.text(QStringLiteral("Caption")));
        if (index < 0 || !node) return;
        if (tool_) tool_->addNode(QStringLiteral("root"), node->key, node->text, QStringLiteral("按钮"));
        zq::GraphicButton* b = Item.at(index);
        b->setAutoRedraw(false);
        const QRect r = rowRect(rs, "Button");
        setTwipsGeometry(b, r);
        // Only buttons 0 to 11 have a lamp. It goes 20 twips to the right and is centred in
        // height: for a button of 375 and a lamp of 255 it stands (375 - 255) / 2 = 60 below the
        // top.
        if (index <= 11) {
            QLabel* lamp = ItemLight[static_cast<std::size_t>(index)];
            const QRect l = twipsGeometry(lamp);
            moveTwips(lamp, r.left() + r.width() + 20,
                      r.top() + static_cast<int>(zq::ui::intDivide(r.height() - l.height(), 2)));
        }
        // Reads one picture column. An empty path gives a null image without counting as a
        // failure.
        auto load = [&](const char* column) {
            bool failed = false;
            QImage img = picture(rs.text(QString::fromLatin1(column)), &failed);
            if (failed) ++*failures;
            return img;
        };
        // Cleared first, so a button whose path is empty or fails ends up without a picture and
        // does not keep that of the template shown before. The lamps, by contrast, keep theirs.
        b->setPicture({});
        b->setOverPicture({});
        b->setDownPicture({});
        if (QImage pic = load("Picture"); !pic.isNull()) b->setPicture(pic);
        if (QImage pic = load("OverPicture"); !pic.isNull()) b->setOverPicture(pic);
        if (QImage pic = load("DownPicture"); !pic.isNull()) b->setDownPicture(pic);
        QFont f = b->Font();
        const QString font = rs.text(QStringLiteral("Font"));
        if (!font.isEmpty()) f.setFamily(font);
        if (const double size = rs.number(QStringLiteral("FontSize")); size > 0) f.setPointSizeF(size);
        b->setFont(f);
        b->setToolTip(rs.text(QStringLiteral("Tip")));
        b->setForeColor(static_cast<quint32>(rs.integer(QStringLiteral("ForeColor"))));
        b->setOverColor(static_cast<quint32>(rs.integer(QStringLiteral("OverColor"))));
        b->setDownColor(static_cast<quint32>(rs.integer(QStringLiteral("DownColor"))));
        b->setUseMaskColor(rs.integer(QStringLiteral("UseMaskColor")) != 0);
        b->setMaskColor(static_cast<quint32>(rs.integer(QStringLiteral("MaskColor"))));
        b->setCaption(rs.text(QStringLiteral("Caption")));
    } catch (const zq::db::DbError&) {
    }
}

// Removes the buttons of the function panel and leaves the fixed ones, 0 to 16. It deletes at
// once, so it must not run inside a signal of one of these buttons; Item_MouseDown gets here only
// for indexes 0 to 11.
void frmWork::destroyPanelButtons() {
    for (auto it = Item.begin(); it != Item.end();) {
        if (it->first > 16) {
            // Takes the selection off the button before it is deleted, so CurrentControl is not
            // left pointing to freed memory.
            if (state.CurrentControl == it->second) state.CurrentControl = lblNoUse;
            delete it->second;
            it = Item.erase(it);
        } else {
            ++it;
        }
    }
}

void frmWork::LoadPanelButtons() {
    // Replaces the buttons on Panel[1] and their tree nodes with those of state.intCurrentPanel,
    // which must be set beforehand. The old nodes are cleared under all eleven function buttons,
    // so the tree lists the buttons of one panel at a time.
    destroyPanelButtons();
    if (tool_)
        for (int n = 1; n <= 11; ++n) tool_->removeChildren(QStringLiteral("MBTN") + QString::number(n));
    // Panel 0 is the status page. In the table, PanelID 0 marks the main buttons, so the query
    // below would create those a second time on Panel[1].
    if (state.intCurrentPanel == 0) return;
    std::vector<int> ids;
    try {
        zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM Buttons WHERE TemplateID=? AND PanelID=? "
                                                           "ORDER BY ButtonLeft,ButtonTop"),
                                            {gCurrentTemplateID, state.intCurrentPanel});
        const QString parentKey = QStringLiteral("MBTN") + QString::number(state.intCurrentPanel);
        for (; !rs.isEOF(); rs.MoveNext()) {
            // Item is sorted by index, so its last entry holds the highest one. With the fixed
            // buttons alone that is 16, and the new buttons get 17, 18 and so on in the order of
            // the query.
            const int index = Item.rbegin()->first + 1;
            zq::GraphicButton* b = newButton(index, Panel[1]);
            // Kept hidden until all its properties are set, so it does not appear half finished.
            b->hide();
            const int buttonId = rs.int32(QStringLiteral("ButtonID"));
            // Noted before the other columns are read, so nextButtonId takes this ID into account
            // even if the rest of the row fails.
            ids.push_back(buttonId);
            if (tool_) {
                // The tree key is built from the index in Item and the tag from the ButtonID. They
                // are different numbers: the first button of a panel has the key CBTN17 whatever
                // its ID.
                const QString key = QStringLiteral("CBTN") + QString::number(index);
                tool_->addNode(parentKey,
                               key,
                               panelButtonNodeText(rs.text(QStringLiteral("Caption")), rs.text(QStringLiteral("Tip")), index),
                               QStringLiteral("按钮"));
                tool_->ensureVisible(key);
            }
            b->setAutoRedraw(false);
            // The built-in pictures are set first; the calls of apply further down replace them,
            // remove them or let them stand.
            b->setPicture(builtIn("NormalButton"));
            b->setDownPicture(builtIn("DownButton"));
            b->setOverPicture({});
            zq::ui::setTag(b, QString::number(buttonId));
            setTwipsGeometry(b, rowRect(rs, "Button"));
            b->setForeColor(static_cast<quint32>(rs.integer(QStringLiteral("ForeColor"))));
            b->setOverColor(static_cast<quint32>(rs.integer(QStringLiteral("OverColor"))));
            b->setDownColor(static_cast<quint32>(rs.integer(QStringLiteral("DownColor"))));
            b->setCaption(rs.text(QStringLiteral("Caption")));
            // A file that fails keeps the built-in picture (none for hover); an empty path gives none.
            auto apply = [&](const char* column, auto setter) {
                const QString path = rs.text(QString::fromLatin1(column));
                bool failed = false;
                QImage img = picture(path, &failed);
                if (path.trimmed().isEmpty())
                    (b->*setter)(QImage());
                else if (!failed)
                    (b->*setter)(img);
            };
            apply("DownPicture", &zq::GraphicButton::setDownPicture);
            QFont f = b->Font();
            if (const QString font = rs.text(QStringLiteral("Font")); !font.isEmpty()) f.setFamily(font);
            if (const double size = rs.number(QStringLiteral("FontSize")); size > 0) f.setPointSizeF(size);
            b->setFont(f);
            b->setMaskColor(static_cast<quint32>(rs.integer(QStringLiteral("MaskColor"))));
            apply("OverPicture", &zq::GraphicButton::setOverPicture);
            apply("Picture", &zq::GraphicButton::setPicture);
            b->setToolTip(rs.text(QStringLiteral("Tip")));
            b->setUseMaskColor(rs.integer(QStringLiteral("UseMaskColor")) != 0);
            // With no picture in any of the three states there is nothing to mask, so the mask
            // colour is switched off whatever the row says.
            if (b->Picture().isNull() && b->DownPicture().isNull() && b->OverPicture().isNull())
                b->setUseMaskColor(false);
            b->setAutoRedraw(true);
            b->show();
        }
    } catch (const zq::db::DbError&) {
    }
    // Also reached when the query broke off; the next ID is then worked out from the rows read
    // until then.
    state.intNextButtonID = nextButtonId(ids);
}

// Makes a panel current. Numbers outside 0 to 11 are ignored. The panel number has to be stored
// before LoadPanelButtons, which reads it from state. The lamps are first set dim and then the
// chosen one bright, so no earlier lamp stays lit.
void frmWork::showFunctionPanel(int panel) {
    if (panel < 0 || panel > 11) return;
    state.intCurrentPanel = panel;
    zq::ui::setTag(Panel[1], QString::number(panel));
    for (QLabel* lamp : ItemLight) lamp->setPixmap(Led[0]->pixmap());
    ItemLight[static_cast<std::size_t>(panel)]->setPixmap(Led[1]->pixmap());
    Panel[0]->setVisible(panel == 0);
    Panel[1]->setVisible(panel != 0);
    LoadPanelButtons();
}

// Empties the canvas and hides it. Clearing templateLoaded stops ensurePanelRow from adding rows;
// gCurrentTemplateID itself is left as it is. The picture path has to be cleared before
// FormResize, which then drops the background.
void frmWork::ClearTemplate() {
    state.templateLoaded = false;
    state.mainRowPending = false;
    state.strPicture.clear();
    state.intCurrentPanel = 0;
    destroyPanelButtons();
    if (tool_) tool_->clearTree();
    state.CurrentControl = lblNoUse;
    SetBorder();
    FormResize();
    frame()->hide();
}

void frmWork::placeDesignWindows() {
    frmMain* main = mainWindow();
    if (!main) return;
    const QRect area = main->mdiArea->viewport()->rect();
    // The windows stand beside the canvas's right edge, the property window below the tool window.
    // In an area 1000 wide, with a canvas of 839 and a tool window of 200, x is min(839, 1000 -
    // 200) = 800, so the tool window overlaps the canvas rather than leaving the area. A window
    // larger than the area starts at 0.
    const int left = frame()->width();
    // Kept inside the main window's client area, whatever the canvas's width.
    auto place = [&](QWidget* w, int top) {
        // A missing window counts as height 0, so without a tool window the property window starts
        // at the top.
        if (!w) return 0;
        QWidget* f = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) f = sub;
        const int x = std::max(0, std::min(left, area.width() - f->width()));
        const int y = std::max(0, std::min(top, area.height() - f->height()));
        f->move(x, y);
        return f->height();
    };
    const int toolHeight = place(main->designWindows().tool, 0);
    place(property_ ? property_->window() : nullptr, toolHeight);
}

// ---- Selection ----

frmWork::RowRead frmWork::ensurePanelRow(int panelId, const DefaultPanelRow& defaults, const QImage& shown,
                                         bool mayWrite) {
    // Finds the object's row in the current template, or adds one from the defaults. `ok` is false
    // after a database error, which has then been reported, and the caller must leave the
    // selection as it is. `existed` is true only for a row that was found. When nothing may be
    // written, `ok` is true and the picture path empty.
    RowRead out;
    try {
        zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM Panels WHERE PanelID=? AND TemplateID=?"),
                                            {panelId, gCurrentTemplateID});
        if (!rs.isEOF()) {
            out.ok = out.existed = true;
            out.picture = rs.text(QStringLiteral("Picture"));
            return out;
        }
    } catch (const zq::db::DbError&) {
        MsgBox(kSaveFailed, zq::ui::vbExclamation, {}, mainWindow());
        return out;
    }
    // No template on the canvas: nothing is written for it.
    if (!mayWrite || !state.templateLoaded) {
        out.ok = true;
        return out;
    }
    try {
        // The picture file is written before the row is inserted, so a row does not come to name a
        // picture that could not be saved: a failed write throws and the transaction is rolled
        // back.
        cnMain.BeginTrans();
        try {
            // A file that already exists under the default name is used as it is and not
            // overwritten. With no picture on show none is written, but the row is still added.
            if (!defaults.picture.isEmpty() && !zq::FileExists(defaults.picture) && !shown.isNull()) {
                if (!zq::MakeFolders(defaults.picture, true) || !shown.save(zq::NativePath(defaults.picture), "BMP"))
                    throw zq::db::DbError(zq::db::DbErrorKind::Other, 0, QStringLiteral("picture not written"));
            }
            cnMain.execute(QStringLiteral("INSERT INTO Panels (TemplateID, PanelID, Picture, Name, PanelLeft, PanelTop, "
                                          "PanelWidth, PanelHeight, Description, FontSize) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                           {gCurrentTemplateID, panelId, defaults.picture, defaults.name, defaults.left, defaults.top,
                            defaults.width, defaults.height, defaults.description, defaults.fontSize});
            cnMain.CommitTrans();
        } catch (...) {
            cnMain.RollbackTrans();
            throw;
        }
    } catch (const zq::db::DbError&) {
        MsgBox(kSaveFailed, zq::ui::vbExclamation, {}, mainWindow());
        return out;
    }
    out.ok = true;
    out.picture = defaults.picture;
    return out;
}

void frmWork::fill(const ObjectSheet& sheet) {
    // Without a property window the selection still works, just with nothing to fill. The guard is
    // held for the whole of fillFor.
    if (!property_) return;
    FormLoadGuard guard(property_);
    property_->fillFor(sheet);
}

bool frmWork::selectMainWindow(Cause cause) {
    // Returns early when the canvas is already selected, except while its row is still to be
    // added. After a load of a template without that row, the canvas is selected and
    // mainRowPending is set; the first press or tree choice therefore goes on and writes the row.
    if (state.CurrentControl == this && !(state.mainRowPending && cause != Cause::Load)) return true;
    const QRect r = canvasTwips();
    const DefaultPanelRow defaults = defaultPanelRow(0, gSourcePath, 0, 0, r.width(), r.height());
    RowRead row = ensurePanelRow(0, defaults, background_, cause != Cause::Load);
    if (!row.ok) return false;
    // Set only by a load that found no row; a press or tree choice, which has found or added the
    // row by now, clears it.
    state.mainRowPending = state.templateLoaded && !row.existed && cause == Cause::Load;
    state.sizingFrame = true;
    gPictureSlotNames = {QStringLiteral("Picture")};
    gPictureSlotSaved = {row.picture};
    gPictureSlotFiles = {row.picture};
    state.CurrentControl = this;
    ObjectSheet s;
    s.caption = QStringLiteral("主界面 属性");
    // The fields are in the order left, top, width, height. Only the size of the canvas can be
    // edited, so the first two are off and empty.
    s.posEnabled = {false, false, true, true};
    s.pos = {QString(), QString(), QString::number(r.width()), QString::number(r.height())};
    s.picturesTab = true;
    s.pictureSlots = {QStringLiteral("背景")};
    fill(s);
    SetBorder();
    update();
    return true;
}

bool frmWork::selectMarquee(Cause) {
    // A marquee that is already selected is not read again. Its position fields stay right because
    // cmdMaq_MouseUp updates them after a drag.
    if (state.CurrentControl == maqAdv) return true;
    const QRect r = twipsGeometry(maqAdv);
    // The present place and size go into the row if it is missing, so adding it does not move
    // anything.
    RowRead row = ensurePanelRow(-6, defaultPanelRow(-6, gSourcePath, r.x(), r.y(), r.width(), r.height()), {}, true);
    if (!row.ok) return false;
    state.sizingFrame = false;
    state.CurrentControl = maqAdv;
    ObjectSheet s;
    s.caption = QStringLiteral("字幕属性");
    s.captionEnabled = true;
    s.captionText = maqAdv->Caption();
    s.captionLocked = true;
    s.tipEnabled = true;
    s.tipText = maqAdv->toolTip();
    s.fontEnabled = true;
    s.fontName = maqAdv->Font().family();
    s.fontSize = QString::number(maqAdv->Font().pointSizeF());
    s.colorsShown = true;
    s.foreColor = maqAdv->ForeColor();
    s.posEnabled = {true, true, true, true};
    s.pos = {QString::number(r.x()), QString::number(r.y()), QString::number(r.width()), QString::number(r.height())};
    fill(s);
    SetBorder();
    return true;
}

bool frmWork::selectVideo(Cause) {
    if (state.CurrentControl == imgVideo) return true;
    const QRect r = twipsGeometry(imgVideo);
    RowRead row = ensurePanelRow(-5, defaultPanelRow(-5, gSourcePath, r.x(), r.y(), r.width(), r.height()), {}, true);
    if (!row.ok) return false;
    state.sizingFrame = false;
    state.CurrentControl = imgVideo;
    ObjectSheet s;
    s.caption = QStringLiteral("视频窗口属性");
    s.captureCardShown = true;
    s.tipEnabled = true;
    s.tipText = imgVideo->toolTip();
    s.posEnabled = {true, true, true, true};
    s.pos = {QString::number(r.x()), QString::number(r.y()), QString::number(r.width()), QString::number(r.height())};
    fill(s);
    // The capture card comes from the system settings, not from the template's row, so it is
    // chosen apart from the sheet. The guard in fill has ended by now, hence a second one. A
    // negative choice leaves the list as it is.
    if (property_) {
        FormLoadGuard guard(property_);
        const int choice = captureCardChoice(property_->captureCards(), zq::GetSysSetting(zq::setting::CaptureCardType));
        if (choice >= 0) property_->setCaptureCardIndex(choice);
    }
    SetBorder();
    return true;
}

// Selects one of the four sample lamps. Its row has the PanelID -1 - index, so lamp 3 is stored
// under -4. An index outside 0 to 3 selects nothing.
bool frmWork::selectLamp(int index, Cause cause) {
    if (index < 0 || index > 3) return false;
    QLabel* lamp = Led[static_cast<std::size_t>(index)];
    // With the lock on a lamp is selected afresh on every press.
    if (cause == Cause::Press && !locked() && state.CurrentControl == lamp) return true;
    // The default row of every lamp takes its size from the first one.
    const QRect lamp0 = twipsGeometry(Led[0]);
    const DefaultPanelRow defaults = defaultPanelRow(-1 - index, gSourcePath, 0, 0, lamp0.width(), lamp0.height());
    // The picture now on the lamp is handed over, so that ensurePanelRow can write it to the
    // default file if that does not exist yet.
    const QImage shown = lamp->pixmap().isNull() ? QImage() : lamp->pixmap().toImage();
    RowRead row = ensurePanelRow(-1 - index, defaults, shown, true);
    if (!row.ok) return false;
    state.sizingFrame = false;
    state.CurrentControl = lamp;
    gPictureSlotNames = {QStringLiteral("Picture")};
    gPictureSlotSaved = {row.picture};
    gPictureSlotFiles = {row.picture};
    const QRect r = twipsGeometry(lamp);
    ObjectSheet s;
    s.caption = lamp->toolTip() + QStringLiteral(" 属性");
    s.tipEnabled = true;
    s.tipText = lamp->toolTip();
    s.posEnabled = {false, false, true, true};
    s.pos = {QString(), QString(), QString::number(r.width()), QString::number(r.height())};
    s.picturesTab = true;
    s.pictureSlots = {lampInfo(index).slotTitle};
    fill(s);
    SetBorder();
    return true;
}

// The control area's and the buttons' own rows and property pages come with the button editing.
bool frmWork::selectControlArea(Cause) {
    state.sizingFrame = false;
    state.CurrentControl = Panel[0];
    SetBorder();
    return true;
}

bool frmWork::selectButton(int index, Cause) {
    auto it = Item.find(index);
    if (it == Item.end()) return false; // a stale node selects nothing
    state.sizingFrame = false;
    state.CurrentControl = it->second;
    SetBorder();
    return true;
}

void frmWork::selectTarget(const TreeTarget& target) {
    // During a load the tree and the controls are being rebuilt, so a change of node must not
    // select anything.
    if (state.loading) return;
    switch (target.kind) {
    case TreeTarget::MainWindow: selectMainWindow(Cause::Tree); break;
    case TreeTarget::ControlArea: selectControlArea(Cause::Tree); break;
    case TreeTarget::Lamp: selectLamp(target.index, Cause::Tree); break;
    case TreeTarget::Marquee: selectMarquee(Cause::Tree); break;
    case TreeTarget::Video: selectVideo(Cause::Tree); break;
    case TreeTarget::Button: selectButton(target.index, Cause::Tree); break;
    case TreeTarget::None: break;
    }
}

void frmWork::SetBorder() {
    for (QLabel* handle : picBorder) handle->hide();
}

void frmWork::showDragBox(const QRect& twips) {
    // Drag positions are kept in twips and turned into pixels only here. The box is raised so that
    // no control covers it.
    dragBox_->setGeometry(zq::ui::twipsToPixels(twips));
    dragBox_->show();
    dragBox_->raise();
}

void frmWork::hideDragBox() { dragBox_->hide(); }
bool frmWork::dragBoxVisible() const { return dragBox_->isVisible(); }

// ---- Press, move, release ----

void frmWork::beginDrag(QWidget* object, float X, float Y) {
    // Notes where in the object it was grabbed and outlines it. The object itself stays put until
    // the release, so the mouse positions, which are relative to it, keep their origin throughout
    // the drag.
    const QRect r = twipsGeometry(object);
    state.blnDragging = true;
    state.intStartX = static_cast<int>(zq::ui::roundBankers(X));
    state.intStartY = static_cast<int>(zq::ui::roundBankers(Y));
    state.intBoxLeft = r.x();
    state.intBoxTop = r.y();
    state.intBoxWidth = r.width();
    state.intBoxHeight = r.height();
    showDragBox(QRect(state.intBoxLeft, state.intBoxTop, state.intBoxWidth, state.intBoxHeight));
}

// The new place is the object's own plus the way the mouse has gone since the press. An object at
// left 2610, grabbed at X 300 with the mouse now at 450, gives 2610 + 450 - 300 = 2760.
void frmWork::moveDrag(QWidget* object, float X, float Y) {
    if (!state.blnDragging) return;
    const QRect r = twipsGeometry(object);
    state.intBoxLeft = static_cast<int>(zq::ui::roundBankers(r.x() + X - state.intStartX));
    state.intBoxTop = static_cast<int>(zq::ui::roundBankers(r.y() + Y - state.intStartY));
    showDragBox(QRect(state.intBoxLeft, state.intBoxTop, r.width(), r.height()));
}

// Ends the drag and returns the object's new top left corner in twips, without moving it. With no
// drag under way the result is empty, which tells the release handlers to look at the right button
// instead.
std::optional<QPoint> frmWork::endDrag(QWidget* object, float X, float Y) {
    if (!state.blnDragging) return std::nullopt;
    state.blnDragging = false;
    hideDragBox();
    const QRect r = twipsGeometry(object);
    return QPoint(static_cast<int>(zq::ui::roundBankers(r.x() + X - state.intStartX)),
                  static_cast<int>(zq::ui::roundBankers(r.y() + Y - state.intStartY)));
}

// The signal is sent before the menu opens, and also when showPopup is empty.
void frmWork::requestPopup(PopupObject object, int shift, bool selected) {
    const PopupSpec spec = popupFor(object, shift, selected);
    if (!spec.show) return;
    emit popupRequested(spec.title);
    if (showPopup) showPopup(spec);
}

void frmWork::Form_Click() { selectMainWindow(Cause::Press); }

void frmWork::Form_DblClick() {
    if (state.CurrentControl != this) Form_Click();
    if (property_ && !property_->window()->isVisible()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(property_->window()->parentWidget())) sub->show();
        property_->window()->show();
    }
}

void frmWork::Form_MouseUp(int Button, int Shift, float, float) {
    if (Button == 2) requestPopup(PopupObject::Canvas, Shift, state.CurrentControl == this);
}

void frmWork::cmdMaq_MouseDown(int Button, int Shift, float X, float Y) {
    if (Button != 1 || Shift != 0) return;
    // The mouse is on the small handle, but the marquee is dragged: only the difference between
    // two mouse positions counts, so it does not matter which of the two widgets they refer to.
    // With the lock on, the press just selects.
    if (!locked()) beginDrag(maqAdv, X, Y);
    selectMarquee(Cause::Press);
}

void frmWork::cmdMaq_MouseMove(int, int, float X, float Y) { moveDrag(maqAdv, X, Y); }

void frmWork::cmdMaq_MouseUp(int Button, int, float X, float Y) {
    if (auto to = endDrag(maqAdv, X, Y)) {
        // Taken before the marquee moves, as the difference would be 0 afterwards. The handle then
        // goes the same way: a marquee moved from 2730 to 3030 takes a handle at 4140 to 4440.
        const int dx = to->x() - twipsGeometry(maqAdv).x();
        moveTwips(maqAdv, to->x(), to->y());
        const QRect handle = twipsGeometry(cmdMaq);
        moveTwips(cmdMaq, handle.x() + dx, to->y());
        if (property_) {
            // The fields must hold the new place before the apply button is run. They are read
            // back from the widget, not from the mouse. A click without movement takes this path
            // too, with an unchanged place.
            property_->setPositionFields(twipsGeometry(maqAdv));
            property_->cmdApply_Click();
        }
        SetBorder();
        return;
    }
    if (Button == 2) requestPopup(PopupObject::Marquee, 0, state.CurrentControl == maqAdv);
}

void frmWork::imgVideo_MouseDown(int Button, int Shift, float X, float Y) {
    if (Button != 1 || Shift != 0) return;
    if (!locked()) beginDrag(imgVideo, X, Y);
    selectVideo(Cause::Press);
}

void frmWork::imgVideo_MouseMove(int, int, float X, float Y) { moveDrag(imgVideo, X, Y); }

void frmWork::imgVideo_MouseUp(int Button, int, float X, float Y) {
    if (auto to = endDrag(imgVideo, X, Y)) {
        // As for the marquee, but with no handle to take along: move first, then fill the fields
        // from the widget and apply.
        moveTwips(imgVideo, to->x(), to->y());
        if (property_) {
            property_->setPositionFields(twipsGeometry(imgVideo));
            property_->cmdApply_Click();
        }
        SetBorder();
        return;
    }
    if (Button == 2) requestPopup(PopupObject::Video, 0, state.CurrentControl == imgVideo);
}

void frmWork::imgVideo_DblClick() { Panel_DblClick(0); }

// A lamp's place is not stored, so a lamp is never dragged.
void frmWork::Led_MouseDown(int Index, int Button, int Shift, float, float) {
    if (Button != 1 || Shift != 0) return;
    selectLamp(Index, Cause::Press);
}

void frmWork::Led_MouseMove(int, int, int, float, float) {}

void frmWork::Led_MouseUp(int Index, int Button, int, float, float) {
    if (Button == 2 && Index >= 0 && Index < 4)
        requestPopup(PopupObject::Lamp, 0, state.CurrentControl == Led[static_cast<std::size_t>(Index)]);
}

void frmWork::Led_DblClick(int) { Panel_DblClick(0); }

void frmWork::Panel_DblClick(int) {
    if (property_ && !property_->window()->isVisible()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(property_->window()->parentWidget())) sub->show();
        property_->window()->show();
    }
}

// A main button shows its panel; the buttons' own selection pages come with the button editing.
void frmWork::Item_MouseDown(int Index, int Button, int, float, float) {
    if (Button != 1) return;
    selectButton(Index, Cause::Press);
    // A press on the button of the panel already shown does not rebuild it. The limit of 11 leaves
    // out minimise, exit and the panel's own buttons, so showFunctionPanel does not delete the
    // button whose signal is being handled.
    if (Index >= 0 && Index <= 11 && Index != state.intCurrentPanel) showFunctionPanel(Index);
}

void frmWork::mousePressEvent(QMouseEvent* event) {
    // Labels without a handler of their own pass their mouse events on to the canvas, so childAt
    // has to tell whether the press was on bare ground. The flag lets the release count only when
    // the press began there.
    pressedOnForm_ = !state.loading && childAt(event->position().toPoint()) == nullptr;
    event->accept();
}

void frmWork::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is read and cleared first, so one press answers for one release. A double click
    // brings a second release without a new press, and that one is ignored.
    const bool pressed = pressedOnForm_;
    pressedOnForm_ = false;
    if (!pressed || state.loading) return;
    // A left release outside the canvas is no click; Form_MouseUp is still called, in twips like
    // the other handlers.
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && inside) Form_Click();
    const QPointF p = event->position();
    Form_MouseUp(zq::vbButton(event->button()), zq::vbShift(event->modifiers()), twipsOf(p.x()), twipsOf(p.y()));
}

void frmWork::mouseDoubleClickEvent(QMouseEvent* event) {
    if (state.loading || childAt(event->position().toPoint()) != nullptr) return;
    if (event->button() == Qt::LeftButton) Form_DblClick();
}

// Takes the mouse events of the handle, the video window, the sample lamps and the two panels,
// turns them into button number, shift state and twips, and calls the matching handler. Other
// kinds of event pass through untouched.
bool frmWork::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (state.loading) return true; // input waits until the load is done
    auto* m = static_cast<QMouseEvent*>(event);
    // A move event has no button that caused it, so the buttons held down are taken instead.
    const int button = type == QEvent::MouseMove ? zq::vbButton(m->buttons()) : zq::vbButton(m->button());
    const int shift = zq::vbShift(m->modifiers());
    const float x = static_cast<float>(twipsOf(m->position().x()));
    const float y = static_cast<float>(twipsOf(m->position().y()));
    if (watched == cmdMaq) {
        if (type == QEvent::MouseButtonPress) cmdMaq_MouseDown(button, shift, x, y);
        if (type == QEvent::MouseMove) cmdMaq_MouseMove(button, shift, x, y);
        if (type == QEvent::MouseButtonRelease) cmdMaq_MouseUp(button, shift, x, y);
        return type != QEvent::MouseMove; // the handle is no push button of its own
    }
    if (watched == imgVideo) {
        if (type == QEvent::MouseButtonPress) imgVideo_MouseDown(button, shift, x, y);
        if (type == QEvent::MouseMove) imgVideo_MouseMove(button, shift, x, y);
        if (type == QEvent::MouseButtonRelease) imgVideo_MouseUp(button, shift, x, y);
        if (type == QEvent::MouseButtonDblClick) imgVideo_DblClick();
        // Taken completely, so the canvas does not see the same click again as one on bare ground.
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != Led[static_cast<std::size_t>(i)]) continue;
        if (type == QEvent::MouseButtonPress) Led_MouseDown(i, button, shift, x, y);
        if (type == QEvent::MouseMove) Led_MouseMove(i, button, shift, x, y);
        if (type == QEvent::MouseButtonRelease) Led_MouseUp(i, button, shift, x, y);
        if (type == QEvent::MouseButtonDblClick) Led_DblClick(i);
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != Panel[static_cast<std::size_t>(i)]) continue;
        if (type == QEvent::MouseButtonDblClick) {
            Panel_DblClick(i);
            return true;
        }
        // A press on a free part of a panel selects the control area. The event ends here for both
        // panels, whatever the button, and does not travel on to the canvas.
        if (type == QEvent::MouseButtonPress && button == 1) selectControlArea(Cause::Press);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
