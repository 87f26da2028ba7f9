// frmWork: the canvas's controls, template loading, window objects and their selection and dragging.
#include "frmWork.h"

#include "Artwork.h"
#include "CanvasEditing.h"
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
#include <QScopeGuard>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

// Parallel lists with one entry per picture slot of the selected object: the column name, the path
// its row holds, and a working copy of that path. A button fills three entries (Picture,
// OverPicture, DownPicture); the main window, a lamp and the control area fill one. Index n must
// mean the same slot in all three.
QStringList gPictureProperty;
QStringList gPictureStored;
QStringList gPicturePath;
// Nonzero makes the next left press on a button pick a colour instead of selecting or dragging;
// pickColor sets it back to 0 before doing anything else, so one setting serves one press.
int gPickColorMode = 0;

using namespace zq::designer;
using zq::ui::MsgBox;

namespace {

const QString kLoadErrors = QStringLiteral("加载模板出现错误，请检查界面元素是否设置正确！");
const QString kLoadFailed = QStringLiteral("读取模板出现错误，加载失败！");
const QString kDeleteQuestion = QStringLiteral("真的要删除当前按钮吗？");
const QString kDeleteFailed = QStringLiteral("保存数据失败，不能删除按钮！");
const QString kButtonMissing =
    QStringLiteral("系统数据出现错误,按钮不存在！\n\n有可能是其他人同时在修改该模板设计！");

// TwipsBox is filled left, top, width, height. The width comes from QRect::width(), not right(),
// because QRect::right() is left + width - 1 and would lose one twip on the way back through
// rectOf.
zq::designer::TwipsBox boxOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect rectOf(const zq::designer::TwipsBox& b) { return QRect(b.left, b.top, b.width, b.height); }

// Stored geometry is kept inside what a window can show; the row itself is never changed.
constexpr int kMaxPlace = 1000000;
// The clamp runs on the 64-bit rounded value before the cast, so an absurd number in a row cannot
// overflow int: a stored Left of 5000000 becomes 1000000. Places may be negative, unlike sizes.
int place(double v) { return static_cast<int>(std::clamp<long long>(zq::ui::roundBankers(v), -kMaxPlace, kMaxPlace)); }
// A negative stored size becomes 0 here instead of turning the rectangle inside out.
int extent(double v) { return static_cast<int>(std::clamp<long long>(zq::ui::roundBankers(v), 0, kMaxPlace)); }

// The prefix picks the column family: "Panel" reads PanelLeft, PanelTop, PanelWidth and
// PanelHeight, "Button" the same four with its own prefix. The two tables share this reader and
// its clamping.
QRect rowRect(const zq::db::Recordset& rs, const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    return QRect(place(rs.number(p + QStringLiteral("Left"))), place(rs.number(p + QStringLiteral("Top"))),
                 extent(rs.number(p + QStringLiteral("Width"))), extent(rs.number(p + QStringLiteral("Height"))));
}

// The hourglass for a scope, restored on every way out.
struct WaitCursor {
    // Override cursors form a stack in Qt, so each set here needs exactly one restore. The
    // destructor gives it even when a load returns early or throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Qt reports mouse positions in pixels, while the canvas, panel, lamp, video and marquee handlers
// work in twips. At 15 twips per pixel, 10 pixels give 150.
int twipsOf(double pixels) { return static_cast<int>(std::lround(pixels * zq::ui::twipsPerPixel())); }

// The picture is shown at its own size from the top left corner. Without scaled contents, a
// picture larger than the label is cut off, not shrunk.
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

QPixmap pixmapOf(const QImage& image) { return image.isNull() ? QPixmap() : QPixmap::fromImage(image); }

// Each picture is made once and kept for the life of the program. The returned reference points
// into the hash, so use or copy it at once: a later call with a new name may move the entries.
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

void PictureBox::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

// The picture is drawn unscaled, so callers stretch it to the panel's size first, as applyPanelRow
// and placeControlArea do. The fill covers whatever a smaller or absent picture leaves bare.
void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::oleColor(ui::kSysWindow));
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
}

// Builds the canvas, the tool window and, when no property sheet is passed, a PlacementSheet owned
// by the canvas. The windows must know each other and be entered in designWindows() before the two
// Form_Load calls at the end: the canvas's Form_Load selects the main window, which fills the
// sheet, and then shows the tool and property windows it finds there.
void createDesignWindows(frmMain* main, PropertySheet* property) {
    auto* work = new frmWork;
    QMdiSubWindow* workFrame = main->mdiArea->addSubWindow(work, Qt::SubWindow | Qt::FramelessWindowHint);
    workFrame->setWindowTitle(QStringLiteral("控制主界面"));
    // This must follow addSubWindow: only then does frame() find the QMdiSubWindow, so that the
    // place and size go to the frame as well as to the inner widget.
    work->setCanvasTwips(QRect(2160, 2640, 12585, 8430));
    workFrame->hide();
    auto* tool = new frmTool;
    QMdiSubWindow* toolFrame = main->mdiArea->addSubWindow(
        tool, Qt::SubWindow | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    toolFrame->setWindowTitle(tool->windowTitle());
    toolFrame->setFixedSize(toolFrame->sizeHint());
    toolFrame->hide();
    work->setTool(tool);
    tool->setCanvas(work);
    if (property) {
        work->setPropertySheet(property);
        property->setCanvas(work);
    } else {
        auto sheet = std::make_unique<PlacementSheet>();
        QMdiSubWindow* sheetFrame = main->mdiArea->addSubWindow(
            sheet->window(), Qt::SubWindow | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sheetFrame->setWindowTitle(QStringLiteral("属性"));
        sheetFrame->hide();
        // The plain pointer is taken before the unique_ptr is moved into the canvas. It stays
        // valid afterwards because ownership moves, not the object.
        property = sheet.get();
        work->adoptPlacementSheet(std::move(sheet));
    }
    main->setCanvas(work);
    main->designWindows().work = work;
    main->designWindows().tool = tool;
    if (property) main->designWindows().property = property->window();
    main->designWindows().sheet = property;
    tool->Form_Load();
    work->Form_Load();
}

} // namespace zq::designer

// Puts the canvas's objects at default places, in twips; a template's rows later move and fill
// them. The tags given here are database ids that the select and store methods read back: a
// button's tag is its ButtonID, a lamp, the video window and the marquee carry their negative
// PanelID, and a container's tag is the PanelID of the buttons on it.
frmWork::frmWork(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWork"));
    setWindowTitle(QStringLiteral("控制主界面"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);
    // Qt does not clear the background before painting with this attribute, so paintEvent has to
    // cover the whole rectangle itself on each call.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTwipsGeometry(this, QRect(2160, 2640, 12585, 8430));

    // Both panels share one place and only one is shown: Panel[0] is the status page with its
    // lamps, Panel[1] holds the buttons of the function page in use. Geometry and picture are
    // therefore set on both together.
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
    // Tables of the members' addresses let one loop create and assign every label and lamp. Row r
    // = 2 sits at 480 + 420 * 2 = 1320, and its lamp n = 3 starts at 1200 + 500 * 3 = 2700.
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
        // lampImage has no entry for imgVGA, so neither a status lamp row nor setObjectPicture
        // changes these three; they get their picture here.
        imgVGA[i]->setPixmap(pixmapOf(builtIn("GrayLed")));
    }

    // Main buttons in two columns, minimise and exit at the top right.
    for (int i = 0; i < 12; ++i) {
        // Indexes 0 to 5 form the left column and 6 to 11 the right one. Button 7 lands at left
        // 6748, top 1515 + 480 * 1 = 1995. Button 0 has to be made first, since newButton copies
        // its settings to the others.
        const int left = i < 6 ? (i == 0 ? 840 : 870) : 6748;
        const int top = 1515 + 480 * (i < 6 ? i : i - 6);
        zq::GraphicButton* b = newButton(i, this);
        setTwipsGeometry(b, QRect(left, top, 1125, 375));
        if (i == 0) b->setToolTip(QStringLiteral("查看系统的控制状态"));
        ItemLight[i] = lampLabel(this, QRect(left + 1125 + 20, top + 60, 255, 255));
    }
    // Indexes 12 to 14 stay free. Minimise and exit take 15 and 16, and because 16 is the highest
    // fixed key, the buttons of function pages are numbered from 17 on. Tests such as index > 16
    // throughout the code rest on this.
    zq::GraphicButton* minimise = newButton(15, this);
    setTwipsGeometry(minimise, QRect(7920, 107, 405, 375));
    minimise->setToolTip(QStringLiteral("最小化"));
    zq::GraphicButton* exit = newButton(16, this);
    setTwipsGeometry(exit, QRect(8316, 108, 408, 372));
    exit->setToolTip(QStringLiteral("退出控制程序"));

    const int ledLeft[] = {6885, 6525, 6885, 6525};
    const int ledTop[] = {135, 135, 450, 450};
    // The four lamps are samples, in the order dim pointer, bright pointer, dim status lamp,
    // bright status lamp. ItemLight copies the first two; the status page's lamps take the last
    // two when a template's rows are applied.
    const char* ledPicture[] = {"GrayPointer", "LightPointer", "GrayLed", "LightLed"};
    for (int i = 0; i < 4; ++i) {
        Led[i] = lampLabel(this, QRect(ledLeft[i], ledTop[i], 255, 240));
        Led[i]->setObjectName(QStringLiteral("Led"));
        Led[i]->setProperty("index", i);
        Led[i]->setToolTip(lampInfo(i).tip);
        Led[i]->setPixmap(pixmapOf(builtIn(ledPicture[i])));
        // The tag is the PanelID of the lamp's row in Panels: lamp 2 gets -3, which is the case
        // applyPanelRow handles for the dim status lamps and the id selectLamp asks for.
        zq::ui::setTag(Led[i], QString::number(-1 - i));
        Led[i]->installEventFilter(this);
    }

    imgVideo = new QLabel(this);
    imgVideo->setObjectName(QStringLiteral("imgVideo"));
    imgVideo->setScaledContents(true);
    imgVideo->setToolTip(QStringLiteral("视频监视窗口"));
    imgVideo->setStyleSheet(QStringLiteral("background: #202028;"));
    zq::ui::setTag(imgVideo, QStringLiteral("-5"));
    setTwipsGeometry(imgVideo, QRect(2610, 1350, 3795, 2895));
    imgVideo->installEventFilter(this);

    maqAdv = new zq::Maquee(this);
    // The control's saved defaults (bounce, 100 twips every 300 ms) come first; the template's row follows.
    maqAdv->ReadProperties(zq::Maquee::defaultProperties(font()));
    maqAdv->setObjectName(QStringLiteral("maqAdv"));
    zq::ui::setTag(maqAdv, QStringLiteral("-6"));
    setTwipsGeometry(maqAdv, QRect(2730, 4370, 3165, 270));
    // The marquee is selected and dragged by this button. The event filter sits on cmdMaq, not on
    // maqAdv, and the cmdMaq handlers then act on the marquee itself.
    cmdMaq = new QPushButton(QStringLiteral("▾"), this); // a small down arrow, as the symbol font drew it
    cmdMaq->setObjectName(QStringLiteral("cmdMaq"));
    cmdMaq->setFocusPolicy(Qt::NoFocus);
    setTwipsGeometry(cmdMaq, QRect(4140, 4365, 285, 285));
    cmdMaq->installEventFilter(this);

    picBorder = new SelectionHandles(this);
    connect(picBorder, &SelectionHandles::resized, this, [this](const TwipsBox& box) { applyResize(box); });
    sizingFrame_ = new CanvasSizingFrame(
        this,
        [this](QSize px) {
            // The frame supplies a size alone; the present place is read back and kept, so
            // resizing does not shift the canvas.
            const QRect t = canvasTwips();
            setCanvasTwips(QRect(t.x(), t.y(), zq::ui::pixelsToTwips(px.width()), zq::ui::pixelsToTwips(px.height())));
        },
        this);
    connect(sizingFrame_, &CanvasSizingFrame::userResized, this, [this](QSize px) { canvasFrameResized(px); });
    // Drops are taken on the function page only, as the status page holds no buttons. The drag
    // events arrive in eventFilter through the filter installed above.
    Panel[1]->setAcceptDrops(true);
    // This hidden label means "nothing selected". CurrentControl points at it instead of being
    // null, and SetBorder, applyResize, placeObject and storeSelectedPlace test for it so that it
    // is neither framed, moved nor stored.
    lblNoUse = new QLabel(this);
    lblNoUse->setObjectName(QStringLiteral("lblNoUse"));
    setTwipsGeometry(lblNoUse, QRect(810, 150, 1245, 525));
    lblNoUse->hide();
    state.CurrentControl = lblNoUse;

    dragBox_ = new DragBox(this);
    stackObjects();

    // Kept as a replaceable function so that the right-click handlers do not depend on the main
    // window's menu. QMenu::popup returns at once, so the mouse handler that asked for the menu
    // finishes before the user chooses.
    showPopup = [this](const PopupChoice& popup) {
        frmMain* main = mainWindow();
        if (!main) return;
        main->mnuPropertyName->setText(popup.title);
        main->mnuPicture->setEnabled(popup.picture);
        main->mnuAction->setEnabled(popup.action);
        main->mnuProperty->popup(QCursor::pos());
    };
}

frmWork::~frmWork() = default;

// Creates a button, wires its mouse signals and enters it in Item under the given index, which
// must be free: an entry already there would be overwritten. The lambdas capture the index and not
// the pointer, so a handler looks the button up again and finds nothing once it has been removed.
// While a load runs, input is dropped, because loadOnce lets events through.
zq::GraphicButton* frmWork::newButton(int index, QWidget* parent) {
    auto* b = new zq::GraphicButton(parent);
    b->setObjectName(QStringLiteral("Item"));
    b->setProperty("index", index);
    if (index == 0) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(9.75);
        b->setFont(f);
    } else if (Item.count(0)) {
        // Buttons other than 0 start from button 0's design settings, so a new panel button has a
        // font and colours before its row is read or written.
        b->copyDesignSettings(*Item.at(0));
    }
    // For the fixed buttons the tag is the ButtonID: index 15 gives -1, 16 gives -2, and 0 to 11
    // give themselves. From 17 on the index says nothing about the row, so the caller sets the
    // tag.
    const int buttonId = index == 15 ? -1 : index == 16 ? -2 : index;
    if (index <= 16) zq::ui::setTag(b, QString::number(buttonId));
    connect(b, &zq::GraphicButton::MouseDown, this, [this, index](int button, int shift, float x, float y) {
        if (!state.loading) Item_MouseDown(index, button, shift, x, y);
    });
    connect(b, &zq::GraphicButton::MouseMove, this, [this, index](int button, int shift, float x, float y) {
        if (!state.loading) Item_MouseMove(index, button, shift, x, y);
    });
    connect(b, &zq::GraphicButton::MouseUp, this, [this, index](int button, int shift, float x, float y) {
        if (!state.loading) Item_MouseUp(index, button, shift, x, y);
    });
    connect(b, &zq::GraphicButton::DblClick, this, [this, index] {
        if (!state.loading) Item_DblClick(index);
    });
    Item[index] = b;
    return b;
}

// With a placement sheet, applying the fields ends in storeSelectedPlace, which moves the selected
// object and writes its row. Passing null just detaches the sheet.
void frmWork::usePlacementSheet(PlacementSheet* sheet) {
    setPropertySheet(sheet);
    if (sheet) sheet->onApply = [this](const PlacementSheet::Fields& f) { storeSelectedPlace(f); };
}

// The sheet is wired through its plain pointer before the move; after std::move the argument would
// be null.
void frmWork::adoptPlacementSheet(std::unique_ptr<PlacementSheet> sheet) {
    usePlacementSheet(sheet.get());
    ownSheet_ = std::move(sheet);
}

QString frmWork::tagOf(QObject* o) const { return zq::ui::tag(o); }

// The widget whose geometry counts as the canvas's: the MDI subwindow when there is one, otherwise
// the canvas itself. Show, hide, raise and place calls go through it, or an empty frame would be
// left behind in the MDI area.
QWidget* frmWork::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<frmWork*>(this);
}

QRect frmWork::canvasTwips() const {
    QWidget* f = frame();
    return f == this ? twipsGeometry(this) : twipsGeometry(f);
}

// The inner widget is resized directly as well, without waiting for the subwindow to lay out its
// content, so that size() is already right for the FormResize that follows in a load.
void frmWork::setCanvasTwips(const QRect& twips) {
    QWidget* f = frame();
    setTwipsGeometry(f, twips);
    if (f != this) resize(f->size());
}

QImage frmWork::controlAreaPicture() const { return Panel[0]->picture(); }

// Without a tool window the canvas counts as locked: objects can be selected, but no drag starts.
bool frmWork::locked() const { return !tool_ || tool_->isLocked(); }

// ---- Life cycle ----

void frmWork::Form_Load() {
    state.CurrentControl = lblNoUse;
    // The canvas is the parent of the main buttons, and their PanelID is read from the parent's
    // tag. Without this "0" selectButton and storeSelectedPlace would have no set page number for
    // them.
    zq::ui::setTag(this, QStringLiteral("0"));
    // Automatic redraw stays off until loadOnce turns it on again, after the template's rows have
    // been applied.
    for (auto& [index, b] : Item) b->setAutoRedraw(false);
    state.intCurrentPanel = 0;
    // All twelve lamps beside the buttons start dim, then the first is lit, because page 0 has
    // just become the current one. The order matters: the loop would overwrite the lit lamp.
    for (QLabel* lamp : ItemLight) lamp->setPixmap(Led[0]->pixmap());
    ItemLight[0]->setPixmap(Led[1]->pixmap());
    setWindowTitle(QStringLiteral("控制主界面"));
    // Cause::Load lets ensurePanelRow read but not insert, so opening the canvas writes nothing to
    // the database.
    selectMainWindow(Cause::Load);
    FormResize();
    frmMain* main = mainWindow();
    if (main) {
        DesignWindows& w = main->designWindows();
        for (QWidget* win : {w.tool, w.property}) {
            if (!win) continue;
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

void frmWork::Form_Unload() {
    frmMain* main = mainWindow();
    if (!main) return;
    main->mnuWindowTool->setEnabled(false);
    main->mnuWindowProperty->setEnabled(false);
    main->tbProgram->setEnabled(true);
    main->lblTemplates->setEnabled(false);
    main->cboTemplates->setEnabled(false);
    main->mnuTemplate->menuAction()->setVisible(false);
    // The main window's pointer is cleared only if it still names this canvas; a canvas set in the
    // meantime is left alone.
    if (main->canvas() == this) main->setCanvas(nullptr);
}

void frmWork::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// Reads a picture file through a cache. An empty path gives a null image and is no failure; a
// missing or unreadable file gives a null image with *failed set. Callers use the difference to
// count errors or to choose between clearing a picture and keeping the old one. failed may be
// null.
QImage frmWork::picture(const QString& path, bool* failed) {
    if (failed) *failed = false;
    if (path.trimmed().isEmpty()) return {};
    const QFileInfo info(zq::NativePath(path));
    if (!info.isFile()) {
        if (failed) *failed = true;
        return {};
    }
    // A cached picture is reused only while the file's time and size are unchanged, so a file
    // replaced on disk is decoded again at the next request.
    auto it = pictures_.find(path);
    if (it != pictures_.end() && it->modified == info.lastModified() && it->size == info.size()) return it->image;
    QImage image = zq::loadPicture(path);
    if (image.isNull()) {
        // The stale entry goes, so that an older version of the picture is not kept for a file
        // that no longer decodes.
        pictures_.remove(path);
        if (failed) *failed = true;
        return {};
    }
    pictures_.insert(path, Decoded{info.lastModified(), info.size(), image});
    return image;
}

// Stretches the background from the source picture each time, not from the last stretched copy, so
// repeated resizing does not blur it step by step. A picture that cannot be read clears the
// background without a message.
void frmWork::FormResize() {
    bool failed = false;
    const QImage source = picture(state.strPicture, &failed);
    // An empty path clears the background as a missing file does.
    background_ = source.isNull() ? QImage() : zq::stretchedPicture(source, size(), false);
    update();
}

void frmWork::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), zq::ui::oleColor(0x8000000C));
    if (!background_.isNull()) p.drawImage(0, 0, background_);
}

void frmWork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// ---- Loading ----

void frmWork::LoadTemplate(int lngTemplateID) {
    // loadOnce processes events and shows message boxes, so this method can be entered again
    // before the first call has returned.
    if (state.loading) {
        // Asked again while a load runs: the last wish is loaded next.
        pendingLoad_ = lngTemplateID;
        return;
    }
    frmMain* main = mainWindow();
    // The list's state is remembered instead of simply being switched on at the end: if it was
    // disabled before the load, it stays disabled.
    const bool listEnabled = main && main->cboTemplates->isEnabled();
    if (main) main->cboTemplates->setEnabled(false);
    state.loading = true;
    std::optional<int> next = lngTemplateID;
    // Only the latest request survives. If template 3 is loading and 5 and then 7 are asked for,
    // pendingLoad_ ends as 7; 3 is finished, 7 is loaded next and 5 is skipped.
    while (next) {
        const int id = *next;
        // Cleared before the load, so that what is found afterwards was asked for during this run.
        // Left set, it would make the loop repeat the same template.
        pendingLoad_.reset();
        loadOnce(id);
        next = pendingLoad_;
    }
    state.loading = false;
    if (main) main->cboTemplates->setEnabled(listEnabled);
}

// Loads one template: reads its name, resets the tree and the selection, applies the Panels rows
// and then the main button rows with the canvas hidden, and shows the result with the main window
// selected. It returns false only when the name cannot be read; rows or pictures that fail later
// do not stop it. LoadTemplate is the caller that keeps it from running twice at once.
bool frmWork::loadOnce(int lngTemplateID) {
    WaitCursor hourglass;
    // This still belongs to the template being left: gCurrentTemplateID has not changed yet, so a
    // main window row added by this selection goes to the old template.
    if (state.CurrentControl != this) selectMainWindow(Cause::Press);
    int id = lngTemplateID;
    // -1 asks for the default template named in the system settings.
    if (id == -1) id = zq::ValInt(zq::GetSysSetting(zq::setting::DefaultTemplate));

    QString name;
    // The name is read before gCurrentTemplateID and the tree are touched. If the read fails or
    // there is no such template, the canvas goes on showing and editing what it had.
    try {
        zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT Template FROM Template WHERE TemplateID=?"), {id});
        if (rs.isEOF()) throw zq::db::DbError(zq::db::DbErrorKind::Other, 0, QStringLiteral("no template"));
        name = rs.text(QStringLiteral("Template"));
    } catch (const zq::db::DbError&) {
        frame()->show();
        MsgBox(kLoadFailed, zq::ui::vbExclamation, {}, mainWindow());
        return false;
    }
    gCurrentTemplateID = id;
    state.templateLoaded = true;
    if (tool_) {
        // The tree is emptied and given its root first, because the row methods below hang their
        // nodes under the key "root".
        tool_->clearTree();
        tool_->addNode({}, QStringLiteral("root"), name, QStringLiteral("main"));
    }

    // With the selection reset, the selectMainWindow call further down cannot take its early
    // return and has to read the new template's row.
    state.CurrentControl = lblNoUse;
    // The canvas is hidden while objects are moved one by one, so the half-built state is not
    // seen.
    frame()->hide();
    QCoreApplication::processEvents();

    // Counts picture files that could not be read. They are reported together in one message after
    // the canvas is shown, not one box per file.
    int failures = 0;
    try {
        // Descending order gives 1, 0, -1, -2 and so on. Row -1 paints all the lamps beside the
        // buttons dim and row -2 then lights the current one; in the other order the current lamp
        // would end up dim.
        zq::db::Recordset rs = cnMain.query(
            QStringLiteral("SELECT * FROM Panels WHERE TemplateID=? AND PanelID<=1 ORDER BY PanelID DESC"), {id});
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
    stackObjects();
    // Needed although resizing the canvas already redraws the background: applyPanelRow sets the
    // size before state.strPicture, so that redraw still used the old path, and an unchanged size
    // causes none at all.
    FormResize();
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
    // The root is opened and its first child scrolled into view, but only if the rows produced
    // nodes.
    if (tool_ && tool_->trv->topLevelItemCount() > 0 && tool_->trv->topLevelItem(0)->childCount() > 0) {
        tool_->trv->topLevelItem(0)->setExpanded(true);
        tool_->trv->scrollToItem(tool_->trv->topLevelItem(0)->child(0));
    }
    placeDesignWindows();
    return true;
}

void frmWork::stackObjects() {
    // The video window and the lamps were windowless images drawn on the form itself, under every
    // windowed control (buttons, the control area, the marquee and its handle).
    // The video window lowest, so that a lamp beside a button moved onto it still shows.
    for (QLabel* lamp : Led) lamp->lower();
    for (QLabel* lamp : ItemLight) lamp->lower();
    // lower() puts a widget beneath all its siblings, so the last one lowered ends at the bottom.
    // This call must stay after the two loops or the video window would cover the lamps. Methods
    // that move an object call stackObjects again.
    imgVideo->lower();
}

void frmWork::setLampPicture(QLabel* lamp, const QImage& picture) {
    if (lamp) lamp->setPixmap(pixmapOf(picture));
}

// Turns a target's array name and index into the label. An unknown name or an index outside the
// array gives null, which setLampPicture ignores, so a list of targets may name lamps the canvas
// does not have.
QLabel* frmWork::lampImage(const LampTarget& target) const {
    auto at = [&](const auto& arr) -> QLabel* {
        return target.index >= 0 && target.index < static_cast<int>(arr.size())
                   ? arr[static_cast<std::size_t>(target.index)]
                   : nullptr;
    };
    if (target.array == QLatin1String("Led")) return at(Led);
    if (target.array == QLatin1String("imgSwitchStatus")) return at(imgSwitchStatus);
    if (target.array == QLatin1String("imgVideo1Status")) return at(imgVideo1Status);
    if (target.array == QLatin1String("imgVideo2Status")) return at(imgVideo2Status);
    if (target.array == QLatin1String("imgAudio1Status")) return at(imgAudio1Status);
    if (target.array == QLatin1String("imgAudio2Status")) return at(imgAudio2Status);
    if (target.array == QLatin1String("imgPower")) return at(imgPower);
    if (target.array == QLatin1String("imgScreen")) return at(imgScreen);
    return nullptr;
}

// Applies one Panels row to the object its PanelID stands for: 0 the canvas, 1 the control area,
// -1 to -4 the sample lamps and the lamps that copy them, -5 the video window, -6 the marquee. A
// picture that is empty or cannot be read leaves the lamp or control area as it was; only an
// unreadable file is counted in failures, which must not be null.
void frmWork::applyPanelRow(const zq::db::Recordset& rs, int* failures) {
    try {
        const int panelId = rs.int32(QStringLiteral("PanelID"));
        const QString path = rs.text(QStringLiteral("Picture"));
        bool failed = false;
        const QImage pic = picture(path, &failed);
        if (failed) ++*failures;
        if (auto node = objectNode(panelId); node && tool_) tool_->addNode(QStringLiteral("root"), node->key, node->text, node->image);
        switch (panelId) {
        case 0:
            setCanvasTwips(rowRect(rs, "Panel"));
            state.strPicture = path;
            break;
        case 1: {
            const QRect r = rowRect(rs, "Panel");
            // Both pages take the same place, since one replaces the other on the screen.
            setTwipsGeometry(Panel[0], r);
            setTwipsGeometry(Panel[1], r);
            // The unscaled picture is kept so that placeControlArea can stretch it afresh at the
            // next resize. An absent picture leaves the former source in use.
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
                // The current page's number indexes the lamp array, so it is checked first; only
                // the lamp of that page shows the bright pointer.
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
            QFont f = maqAdv->Font();
            const QString font = rs.text(QStringLiteral("Font"));
            // A blank font name or a size of 0 keeps the marquee's present font, so a partly
            // filled row is still usable.
            if (!font.isEmpty()) f.setFamily(font);
            const double size = rs.number(QStringLiteral("FontSize"));
            if (size > 0) f.setPointSizeF(size);
            maqAdv->setFont(f);
            if (!rs.isNull(QStringLiteral("ForeColor")))
                maqAdv->setForeColor(static_cast<quint32>(rs.integer(QStringLiteral("ForeColor"))));
            setTwipsGeometry(maqAdv, r);
            // The handle keeps its width, is centred on the marquee and takes its top and height.
            // For a marquee at 2730, 3165 wide, and a handle 285 wide, the left edge is 2730 +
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

// Brings a button's tree text in line with its caption and tip. The tree knows keys, not pointers,
// so the index is first searched in Item: from 17 on the key is "CBTN" plus the index, for the
// fixed buttons it follows from the ButtonID in the tag. A button or node that is not found
// changes nothing.
void frmWork::refreshButtonNode(zq::GraphicButton* b) {
    if (!tool_ || !b) return;
    const auto it = std::find_if(Item.begin(), Item.end(), [b](const auto& item) { return item.second == b; });
    if (it == Item.end()) return;
    const int index = it->first;
    QString key, text;
    if (index >= 17) {
        key = QStringLiteral("CBTN") + QString::number(index);
        text = panelButtonNodeText(b->Caption(), b->toolTip(), index);
    } else if (auto node = mainButtonNode(zq::ValInt(tagOf(b)), b->Caption())) {
        key = node->key;
        text = node->text;
    }
    if (QTreeWidgetItem* n = key.isEmpty() ? nullptr : tool_->node(key)) n->setText(0, text);
}

// Fills one of the fixed buttons from its row; none is created here. Rows whose ButtonID belongs
// to no main button are passed over, and a database error in the middle keeps what was already
// applied and lets the load go on.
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
        // Only buttons 0 to 11 have a lamp beside them. It is put 20 twips to the right and
        // centred in height: a button at 870, 1995 of 1125 by 375 with a lamp 255 high puts it at
        // x = 2015, y = 1995 + 60 = 2055.
        if (index <= 11) {
            QLabel* lamp = ItemLight[static_cast<std::size_t>(index)];
            const QRect l = twipsGeometry(lamp);
            moveTwips(lamp, r.left() + r.width() + 20,
                      r.top() + static_cast<int>(zq::ui::intDivide(r.height() - l.height(), 2)));
        }
        auto load = [&](const char* column) {
            bool failed = false;
            QImage img = picture(rs.text(QString::fromLatin1(column)), &failed);
            if (failed) ++*failures;
            return img;
        };
        // The buttons are reused from one template to the next, so the three pictures are cleared
        // first. Otherwise an empty or unreadable picture would leave the former template's image
        // on the button.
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

// Removes the buttons of the function page and keeps the fixed ones, 0 to 16. The selection is
// moved off a button before it is deleted, so CurrentControl is not left pointing at freed memory.
void frmWork::destroyPanelButtons() {
    for (auto it = Item.begin(); it != Item.end();) {
        if (it->first > 16) {
            if (state.CurrentControl == it->second) state.CurrentControl = lblNoUse;
            delete it->second;
            it = Item.erase(it);
        } else {
            ++it;
        }
    }
}

// Rebuilds Panel[1] and its tree nodes from the rows of the page in state.intCurrentPanel. The old
// buttons and the nodes under all eleven page buttons go first, so only the current page has child
// nodes. The status page, number 0, ends there.
void frmWork::LoadPanelButtons() {
    destroyPanelButtons();
    if (tool_)
        for (int n = 1; n <= 11; ++n) tool_->removeChildren(QStringLiteral("MBTN") + QString::number(n));
    if (state.intCurrentPanel == 0) return;
    std::vector<int> ids;
    try {
        zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM Buttons WHERE TemplateID=? AND PanelID=? "
                                                           "ORDER BY ButtonLeft,ButtonTop"),
                                            {gCurrentTemplateID, state.intCurrentPanel});
        const QString parentKey = QStringLiteral("MBTN") + QString::number(state.intCurrentPanel);
        for (; !rs.isEOF(); rs.MoveNext()) {
            // The new index is one above the highest key. As the fixed buttons end at 16, a page
            // with three rows gets 17, 18 and 19, in order of their left and then top places.
            const int index = Item.rbegin()->first + 1;
            zq::GraphicButton* b = newButton(index, Panel[1]);
            // The button is hidden until its row has been read completely; it is shown at the end
            // of the loop body.
            b->hide();
            const int buttonId = rs.int32(QStringLiteral("ButtonID"));
            // The ids are collected for nextButtonId, which gives the number a button dropped on
            // this page will ask for.
            ids.push_back(buttonId);
            if (tool_) {
                const QString key = QStringLiteral("CBTN") + QString::number(index);
                tool_->addNode(parentKey,
                               key,
                               panelButtonNodeText(rs.text(QStringLiteral("Caption")), rs.text(QStringLiteral("Tip")), index),
                               QStringLiteral("按钮"));
                tool_->ensureVisible(key);
            }
            b->setAutoRedraw(false);
            // The built-in pictures are set before the row's own, so that a picture file that
            // fails has something to fall back on.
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
            // A button with no picture at all has nothing to mask, so the mask colour is switched
            // off whatever the row says.
            if (b->Picture().isNull() && b->DownPicture().isNull() && b->OverPicture().isNull())
                b->setUseMaskColor(false);
            b->setAutoRedraw(true);
            b->show();
        }
    } catch (const zq::db::DbError&) {
    }
    // This runs after a read error too, and then works from the ids read up to that point.
    state.intNextButtonID = nextButtonId(ids);
}

// Switches the canvas to one of the twelve pages; any other number is ignored. selectButton calls
// it whenever a main button is newly selected.
void frmWork::showFunctionPanel(int panel) {
    if (panel < 0 || panel > 11) return;
    state.intCurrentPanel = panel;
    // The tag is the PanelID for the buttons on this panel. selectButton, InsertButtonRecord,
    // deletePanelButton and storeSelectedPlace read it back, so it has to change together with
    // state.intCurrentPanel.
    zq::ui::setTag(Panel[1], QString::number(panel));
    for (QLabel* lamp : ItemLight) lamp->setPixmap(Led[0]->pixmap());
    ItemLight[static_cast<std::size_t>(panel)]->setPixmap(Led[1]->pixmap());
    Panel[0]->setVisible(panel == 0);
    Panel[1]->setVisible(panel != 0);
    LoadPanelButtons();
}

// Empties the canvas when no template is open. With templateLoaded false, ensurePanelRow,
// createPanelButton and storeSelectedPlace write no rows, and the emptied path makes the
// FormResize below clear the background.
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

// Puts the tool window beside the canvas's right edge and the property sheet under it.
void frmWork::placeDesignWindows() {
    frmMain* main = mainWindow();
    if (!main) return;
    const QRect area = main->mdiArea->viewport()->rect();
    const int left = frame()->width();
    // Kept inside the main window's client area, whatever the canvas's width.
    auto place = [&](QWidget* w, int top) {
        if (!w) return 0;
        QWidget* f = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) f = sub;
        // If there is no room beside the canvas, the window moves left over it: with a canvas 839
        // pixels wide, an area of 1000 and a window of 200, x is min(839, 800) = 800. The max with
        // 0 keeps the left edge visible when the window is wider than the area.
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
    // Finds the object's Panels row or, if allowed, inserts one from the defaults. ok is false
    // only after a database or file failure, which has then been reported. existed is true only
    // for a row that was already there; ok without existed means it was just added, or is missing
    // and may not be written.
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
        // The picture file and the row belong together: the file is written inside the
        // transaction, and if that fails, the row that would name it is not inserted.
        cnMain.BeginTrans();
        try {
            // The picture on screen is saved only when the default path is not empty, no file is
            // there yet and there is something to save. An existing file is not overwritten.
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
            // Rolls back on any exception and passes it on; the outer handler then reports
            // database errors.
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

// Selecting works without a property sheet; there is just nothing to fill.
void frmWork::fill(const ObjectSheet& sheet) {
    if (!property_) return;
    FormLoadGuard guard(property_);
    property_->fillFor(sheet);
}

bool frmWork::selectMainWindow(Cause cause) {
    // A repeated selection is skipped, with one exception. If a load found no row for the main
    // window, mainRowPending is set and nothing was written; the next selection by press or tree
    // then goes on, inserts the row and clears the flag. That keeps merely looking at a template
    // from changing the database.
    if (state.CurrentControl == this && !(state.mainRowPending && cause != Cause::Load)) return true;
    const QRect r = canvasTwips();
    const DefaultPanelRow defaults = defaultPanelRow(0, gSourcePath, 0, 0, r.width(), r.height());
    RowRead row = ensurePanelRow(0, defaults, background_, cause != Cause::Load);
    if (!row.ok) return false;
    // This can become true only during a load with a template open. Any other selection that
    // succeeds has found the row or just added it, so the flag falls back to false.
    state.mainRowPending = state.templateLoaded && !row.existed && cause == Cause::Load;
    state.sizingFrame = true;
    gPictureProperty = {QStringLiteral("Picture")};
    gPictureStored = {row.picture};
    gPicturePath = {row.picture};
    state.CurrentControl = this;
    ObjectSheet s;
    s.caption = QStringLiteral("主界面 属性");
    // Left and top are blank and disabled, because the canvas's place in the main window is not
    // part of the template; only width and height can be edited.
    s.posEnabled = {false, false, true, true};
    s.pos = {QString(), QString(), QString::number(r.width()), QString::number(r.height())};
    s.picturesTab = true;
    s.pictureSlots = {QStringLiteral("背景")};
    fill(s);
    // SetBorder looks at state.CurrentControl, so it comes after the assignment, in this method
    // and in the other select methods.
    SetBorder();
    update();
    return true;
}

bool frmWork::selectMarquee(Cause) {
    if (state.CurrentControl == maqAdv) return true;
    const QRect r = twipsGeometry(maqAdv);
    // The row is secured before the selection changes. If that fails, the old selection stays and
    // the caller cancels the drag, so nothing is stored for an object without a row.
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
    s.fontFallback = QStringLiteral("宋体");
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
    // The capture card is a system setting, not a template field, so it is read apart from the
    // sheet. A negative choice means no match, and the list keeps its index.
    if (property_) {
        FormLoadGuard guard(property_);
        const int choice = captureCardChoice(property_->captureCards(), zq::GetSysSetting(zq::setting::CaptureCardType));
        if (choice >= 0) property_->setCaptureCardIndex(choice);
    }
    SetBorder();
    return true;
}

bool frmWork::selectLamp(int index, Cause cause) {
    if (index < 0 || index > 3) return false;
    QLabel* lamp = Led[static_cast<std::size_t>(index)];
    // With the lock on a lamp is selected afresh on every press.
    if (cause == Cause::Press && !locked() && state.CurrentControl == lamp) return true;
    // The size offered for a new row is that of lamp 0, whichever lamp is selected.
    const QRect lamp0 = twipsGeometry(Led[0]);
    const DefaultPanelRow defaults = defaultPanelRow(-1 - index, gSourcePath, 0, 0, lamp0.width(), lamp0.height());
    // What the lamp shows now is passed along so that ensurePanelRow can write it to the default
    // file if the row has to be made.
    const QImage shown = lamp->pixmap().isNull() ? QImage() : lamp->pixmap().toImage();
    RowRead row = ensurePanelRow(-1 - index, defaults, shown, true);
    if (!row.ok) return false;
    state.sizingFrame = false;
    state.CurrentControl = lamp;
    gPictureProperty = {QStringLiteral("Picture")};
    gPictureStored = {row.picture};
    gPicturePath = {row.picture};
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

// Both panels stand for one object, so the same row serves either index; index only decides which
// widget becomes the selection and carries the handles.
bool frmWork::selectControlArea(Cause, int index) {
    if (index < 0 || index > 1) return false;
    if (state.CurrentControl == Panel[static_cast<std::size_t>(index)]) return true;
    QString picturePath;
    // Without a template no row is looked up or made; the control area can still be selected, with
    // an empty picture path.
    if (state.templateLoaded) {
        auto stored = ensureControlAreaRow(cnMain, gCurrentTemplateID, gSourcePath, state.intCurrentPanel,
                                           boxOf(twipsGeometry(Panel[1])), Panel[1]->picture());
        if (!stored) {
            MsgBox(kSaveFailed, zq::ui::vbExclamation, {}, mainWindow());
            return false;
        }
        picturePath = *stored;
    }
    state.sizingFrame = false;
    gPictureProperty = {QStringLiteral("Picture")};
    gPictureStored = {picturePath};
    gPicturePath = {picturePath};
    QWidget* panel = Panel[static_cast<std::size_t>(index)];
    state.CurrentControl = panel;
    const QRect r = twipsGeometry(panel);
    ObjectSheet s;
    s.caption = QStringLiteral("操作区属性");
    s.tipEnabled = true;
    s.tipText = panel->toolTip();
    s.posEnabled = {true, true, true, true};
    s.pos = {QString::number(r.x()), QString::number(r.y()), QString::number(r.width()), QString::number(r.height())};
    s.picturesTab = true;
    s.pictureSlots = {QStringLiteral("背景")};
    fill(s);
    SetBorder();
    return true;
}

bool frmWork::selectButton(int index, Cause) {
    auto it = Item.find(index);
    if (it == Item.end()) return false; // a stale node selects nothing
    zq::GraphicButton* b = it->second;
    if (state.CurrentControl == b) return true;
    // A button is found in the database by its page and its id. The page is the parent's tag: "0"
    // on the canvas, the current page's number on Panel[1].
    const int panelId = zq::ValInt(tagOf(b->parentWidget()));
    const int buttonId = zq::ValInt(tagOf(b));
    std::optional<ButtonRecord> row;
    try {
        row = readButtonRecord(cnMain, gCurrentTemplateID, panelId, buttonId);
    } catch (const zq::db::DbError&) {
        return false; // the selection stays as it was
    }
    // The row can be gone if someone else changed the same template meanwhile. A read error, by
    // contrast, leaves the selection untouched, because then nothing is known about the row.
    if (!row) {
        MsgBox(kButtonMissing, zq::ui::vbExclamation, {}, mainWindow());
        // A button loaded with its panel goes; the fixed main buttons stay but are not selected.
        if (index > 16) removePanelButton(index);
        state.CurrentControl = lblNoUse;
        SetBorder();
        return false;
    }
    state.sizingFrame = false;
    state.CurrentControl = b;
    gPictureProperty = {QStringLiteral("Picture"), QStringLiteral("OverPicture"), QStringLiteral("DownPicture")};
    gPictureStored = {row->picture, row->overPicture, row->downPicture};
    // The working paths start equal to the stored ones, so a difference between the two lists
    // marks a changed picture.
    gPicturePath = gPictureStored;
    const QRect r = twipsGeometry(b);
    ObjectSheet s;
    s.caption = buttonTitle(index);
    s.captionEnabled = true;
    s.captionText = b->Caption();
    s.tipEnabled = true;
    s.tipText = b->toolTip();
    s.fontEnabled = true;
    s.fontName = b->Font().family();
    s.fontFallback = QStringLiteral("宋体");
    s.fontSize = QString::number(b->Font().pointSizeF());
    s.colorsShown = true;
    s.foreColor = b->ForeColor();
    s.allColorSlots = true;
    s.overColor = b->OverColor();
    s.downColor = b->DownColor();
    s.maskColor = b->MaskColor();
    s.useMaskColorShown = true;
    s.useMaskColor = b->UseMaskColor();
    s.posEnabled = {true, true, true, true};
    s.pos = {QString::number(r.x()), QString::number(r.y()), QString::number(r.width()), QString::number(r.height())};
    s.picturesTab = true;
    s.pictureSlots = {QStringLiteral("正常图片"), QStringLiteral("经过图片"), QStringLiteral("按下图片")};
    s.actionsTab = true;
    fill(s);
    if (property_) {
        FormLoadGuard guard(property_);
        property_->showButton(gCurrentTemplateID, panelId, buttonId, row->actionType);
    }
    // Every fresh selection of a main button switches: a load shows the status page and keeps the number.
    if (index >= 0 && index <= 11) showFunctionPanel(index);
    SetBorder();
    return true;
}

void frmWork::selectTarget(const TreeTarget& target) {
    // Clicks in the tree are ignored during a load, since the nodes and buttons they name are just
    // being replaced.
    if (state.loading) return;
    switch (target.kind) {
    case TreeTarget::MainWindow: selectMainWindow(Cause::Tree); break;
    case TreeTarget::ControlArea: selectControlArea(Cause::Tree); break;
    case TreeTarget::Lamp: selectLamp(target.index, Cause::Tree); break;
    case TreeTarget::Marquee: selectMarquee(Cause::Tree); break;
    case TreeTarget::Video: selectVideo(Cause::Tree); break;
    case TreeTarget::Button:
        // The delete tool asks and deletes a panel button's node as a press on the button does.
        if (tool_ && tool_->chosenTool() == QLatin1String("2") && target.index > 16 && Item.count(target.index))
            deletePanelButton(target.index, 0);
        else
            selectButton(target.index, Cause::Tree);
        break;
    case TreeTarget::None: break;
    }
}

// Redraws the frame that fits the selection. The canvas gets the sizing frame, and only with a
// template open; other objects get the handles, placed in the object's own parent because its
// coordinates are relative to that. Call it after any change of selection or geometry.
void frmWork::SetBorder() {
    QWidget* c = state.CurrentControl;
    sizingFrame_->setShown(c == this && state.templateLoaded);
    if (!c || c == this || c == lblNoUse || !c->parentWidget()) {
        picBorder->hideAll();
        return;
    }
    picBorder->placeAround(c->parentWidget(), boxOf(twipsGeometry(c)));
}

void frmWork::showDragBox(const QRect& twips) { showDragBox(this, twips, 2); }

void frmWork::showDragBox(QWidget* container, const QRect& twips, int penWidth) {
    // DrawDragBox takes two corners, not a size: a box at 540, 4815 of 7815 by 2760 is passed as
    // 540, 4815, 8355, 7575.
    dragBox_->DrawDragBox(container, twips.x(), twips.y(), twips.x() + twips.width(),
                          twips.y() + twips.height(), penWidth);
}

void frmWork::hideDragBox() { dragBox_->hideBox(); }
bool frmWork::dragBoxVisible() const { return dragBox_->isShown(); }

// ---- Press, move, release ----

void frmWork::beginDrag(QWidget* object, float X, float Y) {
    // Starts the drag shared by the marquee and the video window. The object itself stays put
    // until the release and only the box moves, so the press point and all later positions are
    // measured from the same origin.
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

void frmWork::cancelDrag() {
    // A drag whose object did not become the selection stores nothing at its release.
    state.blnDragging = false;
    dragItem_ = -1;
    hideDragBox();
}

void frmWork::moveDrag(QWidget* object, float X, float Y) {
    // Without a drag in progress mouse moves do nothing, so the handlers can pass every move on.
    // For an object at x = 2610, pressed at 300 and now at 450, the box goes to 2610 + 450 - 300 =
    // 2760.
    if (!state.blnDragging) return;
    const QRect r = twipsGeometry(object);
    state.intBoxLeft = static_cast<int>(zq::ui::roundBankers(r.x() + X - state.intStartX));
    state.intBoxTop = static_cast<int>(zq::ui::roundBankers(r.y() + Y - state.intStartY));
    showDragBox(QRect(state.intBoxLeft, state.intBoxTop, r.width(), r.height()));
}

// Ends the drag and returns the new place, or nothing if no drag was running, as when the canvas
// is locked or the right button was used. The release handlers read the empty result as "not a
// drag" and go on to the popup menu. The place is not limited to the canvas.
std::optional<QPoint> frmWork::endDrag(QWidget* object, float X, float Y) {
    if (!state.blnDragging) return std::nullopt;
    state.blnDragging = false;
    hideDragBox();
    const QRect r = twipsGeometry(object);
    return QPoint(static_cast<int>(zq::ui::roundBankers(r.x() + X - state.intStartX)),
                  static_cast<int>(zq::ui::roundBankers(r.y() + Y - state.intStartY)));
}

void frmWork::requestPopup(PopupObject object, int shift, bool selected) {
    const PopupChoice popup = popupFor(object, shift, selected);
    if (!popup.show) return;
    // The signal is sent whether or not a menu function is set, so a listener learns of the
    // request either way.
    emit popupRequested(popup.title);
    if (showPopup) showPopup(popup);
}

void frmWork::Form_Click() { selectMainWindow(Cause::Press); }

void frmWork::Form_DblClick() {
    // Selecting comes first, so that the property window opens with the main window's values.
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
    // The lock prevents the drag but not the selection. The drag is started before the selection
    // because the box should follow the press at once; a selection that fails takes it back, since
    // the release would store the place under whatever is selected.
    if (!locked()) beginDrag(maqAdv, X, Y);
    if (!selectMarquee(Cause::Press)) cancelDrag();
}

void frmWork::cmdMaq_MouseMove(int, int, float X, float Y) { moveDrag(maqAdv, X, Y); }

void frmWork::cmdMaq_MouseUp(int Button, int, float X, float Y) {
    if (auto to = endDrag(maqAdv, X, Y)) {
        // The distance is worked out before the marquee moves. The handle is shifted by the same
        // amount, which keeps it where it was along the marquee.
        const int dx = to->x() - twipsGeometry(maqAdv).x();
        moveTwips(maqAdv, to->x(), to->y());
        const QRect handle = twipsGeometry(cmdMaq);
        moveTwips(cmdMaq, handle.x() + dx, to->y());
        if (property_) {
            // The new place goes into the sheet's fields and is applied from there, the same way
            // as typed values. Applying concerns the selected object, so the marquee must be the
            // selection by now.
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
    if (!selectVideo(Cause::Press)) cancelDrag();
}

void frmWork::imgVideo_MouseMove(int, int, float X, float Y) { moveDrag(imgVideo, X, Y); }

void frmWork::imgVideo_MouseUp(int Button, int, float X, float Y) {
    if (auto to = endDrag(imgVideo, X, Y)) {
        moveTwips(imgVideo, to->x(), to->y());
        stackObjects();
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
    // Opens the property window if it is hidden, without changing the selection: the press that
    // came before has already done that. Buttons, lamps and the video window share this method.
    if (property_ && !property_->window()->isVisible()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(property_->window()->parentWidget())) sub->show();
        property_->window()->show();
    }
}

// (Button editing, below.)

void frmWork::mousePressEvent(QMouseEvent* event) {
    // childAt is null only over bare canvas. A press that a child ignored and Qt passed up to the
    // canvas is thus not taken for a click on the canvas.
    pressedOnForm_ = !state.loading && childAt(event->position().toPoint()) == nullptr;
    event->accept();
}

void frmWork::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is copied and cleared at once, so each press allows one release, even if the
    // release arrives during a load and is dropped.
    const bool pressed = pressedOnForm_;
    pressedOnForm_ = false;
    if (!pressed || state.loading) return;
    // Releasing outside the canvas takes back a click. The mouse-up handler still runs, and it
    // comes after the click, so it sees the new selection.
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && inside) Form_Click();
    const QPointF p = event->position();
    Form_MouseUp(zq::vbButton(event->button()), zq::vbShift(event->modifiers()), twipsOf(p.x()), twipsOf(p.y()));
}

void frmWork::mouseDoubleClickEvent(QMouseEvent* event) {
    if (state.loading || childAt(event->position().toPoint()) != nullptr) return;
    if (event->button() == Qt::LeftButton) Form_DblClick();
}

// Receives the mouse events of the panels, lamps, video window and marquee handle, and the drops
// on Panel[1], and passes them to the handlers in twips. Returning true ends an event here, so it
// does not also reach the canvas as a press on bare ground.
bool frmWork::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Panel[1] && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // In Qt 6 the enter and move events of a drag derive from QDropEvent, so one cast covers
        // all three types.
        auto* d = static_cast<QDropEvent*>(event);
        const bool ours = !state.loading && d->mimeData() && d->mimeData()->hasFormat(newButtonMimeType());
        if (!ours) {
            d->ignore();
            return true;
        }
        // Enter and move have to be accepted as well: Qt sends no drop to a widget that refused
        // the drag.
        d->acceptProposedAction();
        if (type == QEvent::Drop) {
            const QPointF p = d->position();
            Panel_DragDrop(1, d->source(), float(twipsOf(p.x())), float(twipsOf(p.y())));
        }
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (state.loading) return true; // input waits until the load is done
    auto* m = static_cast<QMouseEvent*>(event);
    // A move event reports no single button, so the buttons held down are taken instead; press and
    // release name the one that changed.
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
        if (type == QEvent::MouseButtonPress) Panel_MouseDown(i, button, shift, x, y);
        if (type == QEvent::MouseMove) Panel_MouseMove(i, button, shift, x, y);
        if (type == QEvent::MouseButtonRelease) Panel_MouseUp(i, button, shift, x, y);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Button editing: selection, drag, deletion, colour pick ----

QWidget* frmWork::containerOf(QWidget* object) const { return object ? object->parentWidget() : nullptr; }

QPoint frmWork::buttonDropPlace(zq::GraphicButton* button, float X, float Y) const {
    // The button stays put while dragged, so its own coordinates map to the screen the same way throughout.
    const QPoint cursor =
        button->mapToGlobal(QPoint(int(zq::ui::roundBankers(X)), int(zq::ui::roundBankers(Y))));
    // The offset is measured between two screen points, in pixels, while the button's place is in
    // twips; dragPlace gets both and returns the new place.
    const QRect r = twipsGeometry(button);
    return dragPlace(r.x(), r.y(), cursor - state.ptDragStart);
}

// A left press on a button is tried in a fixed order: colour picking, then the delete tool on a
// panel button, then drag and selection. The first two return at once, so they neither start a
// drag nor change the sheet to this button first. X and Y are pixels inside the button here, as
// mapToGlobal expects.
void frmWork::Item_MouseDown(int Index, int Button, int Shift, float X, float Y) {
    auto it = Item.find(Index);
    if (it == Item.end() || Button != 1) return;
    zq::GraphicButton* b = it->second;
    if (gPickColorMode) {
        pickColor(b, X, Y);
        return;
    }
    if (tool_ && tool_->chosenTool() == QLatin1String("2") && Index > 16) {
        deletePanelButton(Index, Shift);
        return;
    }
    if (!locked()) {
        const QRect r = twipsGeometry(b);
        state.ptDragStart = b->mapToGlobal(QPoint(int(zq::ui::roundBankers(X)), int(zq::ui::roundBankers(Y))));
        state.intStartX = int(zq::ui::roundBankers(X));
        state.intStartY = int(zq::ui::roundBankers(Y));
        state.blnDragging = true;
        state.intBoxLeft = r.x();
        state.intBoxTop = r.y();
        state.intBoxWidth = r.width();
        state.intBoxHeight = r.height();
        // The index ties the drag to one button; moves and releases of other buttons are then
        // ignored.
        dragItem_ = Index;
        showDragBox(containerOf(b), r, 2);
    }
    // Pressing the selected button again only starts a drag. Selecting it anew would read its row
    // again and, for a main button, rebuild the page.
    if (state.CurrentControl == b) return;
    // The second test is needed because a failed selection may already have removed the button and
    // ended the drag through removePanelButton.
    if (!selectButton(Index, Cause::Press) && dragItem_ == Index) {
        // Not selected (or taken away): its release must not store another object's row.
        state.blnDragging = false;
        dragItem_ = -1;
        hideDragBox();
    }
}

void frmWork::Item_MouseMove(int Index, int, int, float X, float Y) {
    if (!state.blnDragging || dragItem_ != Index) return;
    auto it = Item.find(Index);
    if (it == Item.end()) return;
    const QPoint to = buttonDropPlace(it->second, X, Y);
    state.intBoxLeft = to.x();
    state.intBoxTop = to.y();
    // The box is drawn in the button's own container, the canvas or Panel[1], since the place is
    // relative to it.
    showDragBox(containerOf(it->second), QRect(to, twipsGeometry(it->second).size()), 2);
}

void frmWork::Item_MouseUp(int Index, int Button, int, float X, float Y) {
    auto it = Item.find(Index);
    if (it == Item.end()) return;
    zq::GraphicButton* b = it->second;
    if (state.blnDragging && dragItem_ == Index) {
        // The drag is closed before anything is applied, so a later release finds none to finish a
        // second time.
        state.blnDragging = false;
        dragItem_ = -1;
        hideDragBox();
        if (state.CurrentControl != b) return; // the save addresses the selection only
        const QRect r = twipsGeometry(b);
        QWidget* container = containerOf(b);
        // The limits are those of the container. For main buttons the canvas's size is taken from
        // its frame, for panel buttons from Panel[1].
        const QSize area = container == this ? canvasTwips().size() : twipsGeometry(container).size();
        const QPoint to = boundDrop(buttonDropPlace(b, X, Y), r.size(), area);
        moveTwips(b, to.x(), to.y());
        stackObjects();
        // The lamp beside a main button follows it, placed from the button's new geometry; panel
        // buttons have none.
        if (Index >= 0 && Index <= 11) {
            QLabel* lamp = ItemLight[static_cast<std::size_t>(Index)];
            const QPoint l = lampPlace(boxOf(twipsGeometry(b)), twipsGeometry(lamp).height());
            moveTwips(lamp, l.x(), l.y());
        }
        SetBorder();
        if (property_) {
            property_->setPositionFields(twipsGeometry(b));
            property_->cmdApply_Click();
        }
        return;
    }
    if (Button == 2 && state.CurrentControl == b) {
        const QString title = buttonTitle(Index);
        emit popupRequested(title);
        if (showPopup) showPopup(PopupChoice{true, title, true, true});
    }
}

void frmWork::Item_DblClick(int) { Panel_DblClick(0); }

void frmWork::pickColor(zq::GraphicButton* button, float X, float Y) {
    gPickColorMode = 0;
    // Only the cross cursor is taken off the stack. If another override cursor lies on top, such
    // as the hourglass, it is left for its owner to remove.
    if (const QCursor* c = QApplication::overrideCursor(); c && c->shape() == Qt::CrossCursor)
        QApplication::restoreOverrideCursor();
    const QPoint at(int(zq::ui::roundBankers(X)), int(zq::ui::roundBankers(Y)));
    // grab() draws the button into a picture, so the colour is the one the button shows and
    // nothing lying over it on the screen is picked.
    const QImage shot = button->grab().toImage();
    // A point off the button has no colour: the slot keeps its own.
    if (!QRect(QPoint(0, 0), shot.size()).contains(at)) return;
    if (property_) property_->pickColor(zq::ui::oleFromColor(QColor(shot.pixel(at))));
}

// Takes one panel button off the canvas without touching the database. It leaves Item first, so
// signals still arriving for its index find nothing; then the selection, drag and tree node that
// refer to it are cleared. Fixed buttons are refused.
void frmWork::removePanelButton(int index) {
    auto it = Item.find(index);
    if (it == Item.end() || index <= 16) return;
    zq::GraphicButton* b = it->second;
    Item.erase(it);
    if (state.CurrentControl == b) state.CurrentControl = lblNoUse;
    if (dragItem_ == index) {
        state.blnDragging = false;
        dragItem_ = -1;
        hideDragBox();
    }
    if (tool_) tool_->removeNode(QStringLiteral("CBTN") + QString::number(index));
    // deleteLater acts only when control returns to the event loop, so the button is hidden at
    // once.
    b->hide();
    b->deleteLater(); // it may be inside its own mouse handler
    SetBorder();
}

// Deletes a panel button's records and then the button. Item.at throws on an unknown index, so
// callers check it first. A shift state other than 0 skips the question.
void frmWork::deletePanelButton(int index, int shift) {
    zq::GraphicButton* b = Item.at(index);
    if (shift == 0 && MsgBox(kDeleteQuestion, zq::ui::vbYesNo + zq::ui::vbQuestion, {}, mainWindow()) != zq::ui::vbYes)
        return;
    // The rows go first; the button leaves the canvas only once that is committed.
    if (!DeleteButtonRecords(cnMain, gCurrentTemplateID, zq::ValInt(tagOf(Panel[1])), zq::ValInt(tagOf(b)))) {
        MsgBox(kDeleteFailed, zq::ui::vbExclamation, {}, mainWindow());
        return;
    }
    removePanelButton(index);
    // Selecting the main window returns early if it is already the selection. Pointing to Panel[0]
    // first makes Form_Click do the full selection and refill the sheet.
    state.CurrentControl = Panel[0];
    Form_Click();
}

// ---- Resizing by the handles and by the canvas frame ----

void frmWork::picBorder_MouseDown(int Index, int Button, int Shift, float X, float Y) {
    // These three only round the coordinates and hand the event to the handles. The result comes
    // back through the resized signal, which ends in applyResize.
    picBorder->picBorder_MouseDown(Index, Button, Shift, int(zq::ui::roundBankers(X)), int(zq::ui::roundBankers(Y)));
}
void frmWork::picBorder_MouseMove(int Index, int Button, int Shift, float X, float Y) {
    picBorder->picBorder_MouseMove(Index, Button, Shift, int(zq::ui::roundBankers(X)), int(zq::ui::roundBankers(Y)));
}
void frmWork::picBorder_MouseUp(int Index, int Button, int Shift, float X, float Y) {
    picBorder->picBorder_MouseUp(Index, Button, Shift, int(zq::ui::roundBankers(X)), int(zq::ui::roundBankers(Y)));
}

void frmWork::placeControlArea(const QRect& twips) {
    // The sizes are compared before the panels change. A plain move keeps the stretched picture,
    // so dragging the control area costs no rescaling.
    const bool resized = twipsGeometry(Panel[0]).size() != twips.size();
    setTwipsGeometry(Panel[0], twips);
    setTwipsGeometry(Panel[1], twips);
    if (resized) {
        // Both panels show the one picture, stretched to the new size.
        const QImage scaled = zq::stretchedPicture(controlAreaSource_, Panel[0]->size(), false);
        Panel[0]->setPicture(scaled);
        Panel[1]->setPicture(scaled);
    }
}

// Takes over a box set with the handles: moves the object, restacks, realigns the marquee's handle
// and applies the place through the sheet. The canvas is left out, because it is resized by its
// own frame.
void frmWork::applyResize(const TwipsBox& box) {
    QWidget* c = state.CurrentControl;
    if (!c || c == this || c == lblNoUse) return;
    const QRect r = rectOf(box);
    if (c == Panel[0] || c == Panel[1])
        placeControlArea(r);
    else
        setTwipsGeometry(c, r);
    stackObjects();
    if (c == maqAdv) {
        const int handleWidth = twipsGeometry(cmdMaq).width();
        setTwipsGeometry(cmdMaq, QRect(r.left() + int(zq::ui::intDivide(r.width() - handleWidth, 2)), r.top(),
                                       handleWidth, r.height()));
    }
    if (property_) {
        // The geometry is read back from the widget instead of using the box, so what is stored is
        // what the widget really took after rounding to pixels.
        property_->setPositionFields(twipsGeometry(c));
        property_->cmdApply_Click();
    }
    SetBorder();
}

void frmWork::canvasFrameResized(QSize) {
    // Only a size the user gave the selected main window is stored.
    if (state.CurrentControl != this || !state.templateLoaded || !property_) return;
    // The main window's row is made now if the load left it missing.
    if (state.mainRowPending && !selectMainWindow(Cause::Press)) return;
    const QRect t = canvasTwips();
    // Left and top are passed as 0, since for the main window only the size is stored.
    property_->setPositionFields(QRect(0, 0, t.width(), t.height()));
    property_->cmdApply_Click();
}

void frmWork::placeObject(QWidget* object, const QRect& twips) {
    if (!object || object == lblNoUse) return;
    // The guard restacks the objects on whichever branch the method leaves by. The method changes
    // the screen only and writes no row.
    auto restack = qScopeGuard([this] { stackObjects(); });
    if (object == this) {
        const QRect now = canvasTwips();
        // The canvas takes the new size but keeps its place in the main window.
        setCanvasTwips(QRect(now.x(), now.y(), twips.width(), twips.height()));
    } else if (object == Panel[0] || object == Panel[1]) {
        placeControlArea(twips);
    } else if (object == maqAdv) {
        setTwipsGeometry(maqAdv, twips);
        const int handleWidth = twipsGeometry(cmdMaq).width();
        setTwipsGeometry(cmdMaq, QRect(twips.left() + int(zq::ui::intDivide(twips.width() - handleWidth, 2)),
                                       twips.top(), handleWidth, twips.height()));
    } else {
        setTwipsGeometry(object, twips);
    }
}

// Shows a picture on an object without storing it; a null picture clears the slot. Buttons have
// three slots, the others only "Picture", and any other property name is ignored.
void frmWork::setObjectPicture(QWidget* object, const QString& property, const QImage& picture) {
    if (auto* b = qobject_cast<zq::GraphicButton*>(object)) {
        if (property == QLatin1String("Picture")) b->setPicture(picture);
        if (property == QLatin1String("OverPicture")) b->setOverPicture(picture);
        if (property == QLatin1String("DownPicture")) b->setDownPicture(picture);
        return;
    }
    if (property != QLatin1String("Picture")) return;
    if (object == Panel[0] || object == Panel[1]) {
        // The new picture also becomes the source for later stretching. Without this the next
        // resize would bring the old one back.
        controlAreaSource_ = picture;
        const QImage scaled =
            picture.isNull() ? QImage() : zq::stretchedPicture(picture, Panel[0]->size(), false);
        Panel[0]->setPicture(scaled);
        Panel[1]->setPicture(scaled);
        return;
    }
    // A lamp's picture is shown by every lamp of its kind, as the load shows it.
    for (int i = 0; i < 4; ++i) {
        if (object != Led[static_cast<std::size_t>(i)]) continue;
        setLampPicture(Led[static_cast<std::size_t>(i)], picture);
        // Lamp 0 is the sample for the pages not in use and lamp 1 for the page in use. With page
        // 4 current, a change of lamp 0 repaints the other eleven lamps and a change of lamp 1
        // only that of page 4.
        if (i == 0)
            for (int n = 0; n < 12; ++n)
                if (n != state.intCurrentPanel)
                    setLampPicture(ItemLight[static_cast<std::size_t>(n)], picture);
        if (i == 1 && state.intCurrentPanel >= 0 && state.intCurrentPanel < 12)
            setLampPicture(ItemLight[static_cast<std::size_t>(state.intCurrentPanel)], picture);
        if (i == 2)
            for (const LampTarget& t : dimStatusTargets()) setLampPicture(lampImage(t), picture);
        if (i == 3)
            for (const LampTarget& t : brightStatusTargets()) setLampPicture(lampImage(t), picture);
    }
}

// Moves the selected object and stores its place. The fields are left, top, width and height, and
// an empty one keeps the present value: only a top of 300 for an object at 2610, 1350 gives 2610,
// 300 with the size unchanged. The screen changes first; if the write fails, the object goes back
// to the stored place and a message follows.
bool frmWork::storeSelectedPlace(const std::array<std::optional<int>, 4>& fields) {
    QWidget* c = state.CurrentControl;
    if (!c || c == lblNoUse || !state.templateLoaded) return false;
    const QRect now = c == this ? canvasTwips() : twipsGeometry(c);
    const QRect to(fields[0].value_or(now.x()), fields[1].value_or(now.y()), fields[2].value_or(now.width()),
                   fields[3].value_or(now.height()));
    bool ok = false;
    if (c == this) {
        // The canvas keeps its place in the main window; the fields give its size.
        const QRect size(now.x(), now.y(), to.width(), to.height());
        if (size != now) setCanvasTwips(size);
        ok = storePanelPlace(cnMain, gCurrentTemplateID, 0, boxOf(size));
        if (!ok)
            if (auto back = storedPanelPlace(cnMain, gCurrentTemplateID, 0)) setCanvasTwips(rectOf(*back));
    } else if (auto* b = qobject_cast<zq::GraphicButton*>(c)) {
        const int panelId = zq::ValInt(tagOf(b->parentWidget()));
        const int buttonId = zq::ValInt(tagOf(b));
        setTwipsGeometry(b, to);
        ok = storeButtonPlace(cnMain, gCurrentTemplateID, panelId, buttonId, boxOf(to));
        if (!ok)
            if (auto back = storedButtonPlace(cnMain, gCurrentTemplateID, panelId, buttonId))
                setTwipsGeometry(b, rectOf(*back));
    } else {
        const bool area = c == Panel[0] || c == Panel[1];
        // The control area is always row 1, whichever page is shown, although Panel[1]'s tag holds
        // the page number. Lamps, video window and marquee have their row's id as tag.
        const int panelId = area ? 1 : zq::ValInt(tagOf(c));
        if (area)
            placeControlArea(to);
        else
            setTwipsGeometry(c, to);
        ok = storePanelPlace(cnMain, gCurrentTemplateID, panelId, boxOf(to));
        if (!ok) {
            // If the stored place cannot be read either, the place from before the change is used.
            const QRect back = rectOf(storedPanelPlace(cnMain, gCurrentTemplateID, panelId).value_or(boxOf(now)));
            if (area)
                placeControlArea(back);
            else
                setTwipsGeometry(c, back);
        }
    }
    SetBorder();
    if (!ok) MsgBox(kSaveFailed, zq::ui::vbExclamation, {}, mainWindow());
    return ok;
}

// ---- Control area: selection, move, new buttons ----

QString frmWork::newButtonMimeType() { return QStringLiteral("application/x-zq-new-button"); }

void frmWork::Panel_MouseDown(int Index, int Button, int Shift, float X, float Y) {
    if (Index < 0 || Index > 1) return;
    hideDragBox(); // what was drawn on the panel goes at every press
    if (Button != 1 || Shift != 0) return;
    state.intStartX = int(zq::ui::roundBankers(X));
    state.intStartY = int(zq::ui::roundBankers(Y));
    // Without a tool window the select tool is assumed. As that also counts as locked, a press
    // then selects the control area but does not drag it.
    const QString chosen = tool_ ? tool_->chosenTool() : QStringLiteral("0");
    if (chosen == QLatin1String("1")) {
        // New buttons go on a function panel only: the status page holds none.
        if (Index == 1 && state.intCurrentPanel >= 1 && state.intCurrentPanel <= 11) {
            state.blnDragging = false;
            // Drawing a new button: the press point is one corner in the panel's own twips, and
            // the box grows from there with each move.
            state.blnDrawing = true;
            state.intBoxLeft = state.intStartX;
            state.intBoxTop = state.intStartY;
            dragPanel_ = Index;
        }
    } else if (chosen == QLatin1String("0") && !locked()) {
        const QRect r = twipsGeometry(Panel[static_cast<std::size_t>(Index)]);
        state.blnDragging = true;
        state.blnDrawing = false;
        state.intBoxLeft = r.x();
        state.intBoxTop = r.y();
        dragPanel_ = Index;
        showDragBox(this, QRect(r.topLeft(), twipsGeometry(Panel[1]).size()), 2);
    }
    if (state.CurrentControl == Panel[static_cast<std::size_t>(Index)]) return;
    if (!selectControlArea(Cause::Press, Index)) {
        // Both kinds of drag are called off when the selection fails, so the release neither moves
        // the control area nor creates a button.
        state.blnDragging = state.blnDrawing = false;
        dragPanel_ = -1;
        hideDragBox();
    }
}

void frmWork::Panel_MouseMove(int Index, int, int, float X, float Y) {
    if (dragPanel_ != Index) return;
    if (state.blnDragging) {
        const QRect r = twipsGeometry(Panel[static_cast<std::size_t>(Index)]);
        state.intBoxLeft = int(zq::ui::roundBankers(r.x() + X - state.intStartX));
        state.intBoxTop = int(zq::ui::roundBankers(r.y() + Y - state.intStartY));
        showDragBox(this, QRect(QPoint(state.intBoxLeft, state.intBoxTop), r.size()), 2);
    } else if (state.blnDrawing) {
        state.intBoxLeft = int(zq::ui::roundBankers(X));
        state.intBoxTop = int(zq::ui::roundBankers(Y));
        // The pointer may go left of or above the press point, so the box is built from two
        // corners. It is drawn inside Panel[1], while a moved control area is drawn on the canvas.
        const TwipsBox b = boxBetween(state.intStartX, state.intStartY, state.intBoxLeft, state.intBoxTop);
        showDragBox(Panel[1], rectOf(b), 1);
    }
}

void frmWork::Panel_MouseUp(int Index, int Button, int, float X, float Y) {
    if (Index < 0 || Index > 1) return;
    if (state.blnDragging && dragPanel_ == Index) {
        state.blnDragging = false;
        dragPanel_ = -1;
        hideDragBox();
        const QRect r = twipsGeometry(Panel[static_cast<std::size_t>(Index)]);
        const QRect to(int(zq::ui::roundBankers(r.x() + X - state.intStartX)),
                       int(zq::ui::roundBankers(r.y() + Y - state.intStartY)), r.width(), r.height());
        placeControlArea(to); // not bounded
        if (property_) {
            property_->setPositionFields(to);
            property_->cmdApply_Click();
        }
        SetBorder();
        return;
    }
    if (state.blnDrawing && dragPanel_ == Index) {
        state.blnDrawing = false;
        dragPanel_ = -1;
        hideDragBox();
        const int x = int(zq::ui::roundBankers(X));
        const int y = int(zq::ui::roundBankers(Y));
        // A box that does not count as a new button, such as a mere click, ends here without
        // touching the database.
        if (!isNewButtonBox(state.intStartX, state.intStartY, x, y)) return;
        int id = 1;
        try {
            // A drawn button gets its number from the database for the current page; a dropped one
            // uses state.intNextButtonID.
            id = drawnButtonId(cnMain, zq::ValInt(tagOf(Panel[1])));
        } catch (const zq::db::DbError&) {
            MsgBox(kSaveFailed, zq::ui::vbExclamation, {}, mainWindow());
            return;
        }
        createPanelButton(boxBetween(state.intStartX, state.intStartY, x, y), id);
        return;
    }
    if (Button == 2 && (state.CurrentControl == Panel[0] || state.CurrentControl == Panel[1])) {
        const QString title = QStringLiteral("功能区面板属性");
        emit popupRequested(title);
        if (showPopup) showPopup(PopupChoice{true, title, true, false});
    }
}

bool frmWork::Panel_DragDrop(int Index, const QObject* source, float X, float Y) {
    if (Index != 1 || !tool_ || state.loading) return false;
    // Only a drag that began on one of this tool window's tool buttons is taken.
    if (std::none_of(tool_->optTool.begin(), tool_->optTool.end(),
                     [source](const QToolButton* t) { return static_cast<const QObject*>(t) == source; }))
        return false;
    if (state.intCurrentPanel < 1 || state.intCurrentPanel > 11) return false;
    // A drop gives only a point, so the new button takes main button 0's size with its top left
    // corner at that point.
    const QRect size = twipsGeometry(Item.at(0));
    const TwipsBox box{int(zq::ui::roundBankers(X)), int(zq::ui::roundBankers(Y)), size.width(), size.height()};
    return createPanelButton(box, state.intNextButtonID) >= 0;
}

// Makes a button on the current function page, inserts its row, adds its tree node and selects it.
// Returns its index in Item, or -1 if there is no template, no function page, or the row could not
// be written.
int frmWork::createPanelButton(const TwipsBox& box, int requestedId) {
    if (!state.templateLoaded || state.intCurrentPanel < 1 || state.intCurrentPanel > 11) return -1;
    const int index = Item.rbegin()->first + 1;
    zq::GraphicButton* b = newButton(index, Panel[1]); // Item(0)'s font and colours
    b->setAutoRedraw(false);
    b->setUseMaskColor(false);
    b->setPicture(builtIn("NormalButton"));
    b->setOverPicture({});
    b->setDownPicture(builtIn("DownButton"));
    b->setCaption({});
    b->setToolTip({});
    zq::ui::setTag(b, QString::number(requestedId));
    setTwipsGeometry(b, rectOf(box));
    // The row is written before the button appears in the tree or on the screen, so after a
    // failure it is enough to take it out of Item and delete it.
    if (!InsertButtonRecord(index)) {
        Item.erase(index);
        delete b;
        MsgBox(kSaveFailed, zq::ui::vbExclamation, {}, mainWindow());
        return -1;
    }
    // The id is read back from the tag, because the insert may have given another than the one
    // requested. If 4 was asked for and 6 given, the next number becomes max(5, 7) = 7 when it
    // stood at 5.
    const int id = zq::ValInt(tagOf(b));
    state.intNextButtonID = std::max(state.intNextButtonID, id + 1);
    if (tool_) {
        const QString key = QStringLiteral("CBTN") + QString::number(index);
        tool_->addNode(QStringLiteral("MBTN") + QString::number(state.intCurrentPanel), key,
                       panelButtonNodeText(b->Caption(), b->toolTip(), index), QStringLiteral("按钮"));
        tool_->ensureVisible(key);
    }
    b->setAutoRedraw(true);
    b->show();
    // A press and release at the same point select the new button as a user's click would. When
    // the canvas is unlocked this is also a drag of zero length, which passes the place through
    // boundDrop and applies it.
    Item_MouseDown(index, 1, 0, 0, 0);
    Item_MouseUp(index, 1, 0, 0, 0);
    return index;
}

bool frmWork::InsertButtonRecord(int Index) {
    auto it = Item.find(Index);
    if (it == Item.end()) return false;
    zq::GraphicButton* b = it->second;
    // The default picture files are seen to before the row is written, because the row names them
    // by path.
    ensureDefaultButtonPictures(gSourcePath);
    ButtonRecord r;
    r.templateId = gCurrentTemplateID;
    r.panelId = zq::ValInt(tagOf(b->parentWidget()));
    r.buttonId = zq::ValInt(tagOf(b));
    r.box = boxOf(twipsGeometry(b));
    r.caption = b->Caption();
    r.tip = b->toolTip();
    r.font = b->Font().family();
    r.fontSize = b->Font().pointSizeF();
    r.foreColor = b->ForeColor();
    r.useMaskColor = b->UseMaskColor();
    r.maskColor = b->MaskColor();
    r.picture = normalButtonPicturePath(gSourcePath);
    r.downPicture = downButtonPicturePath(gSourcePath);
    try {
        const int id = zq::designer::InsertButtonRecord(cnMain, r);
        // The button takes over the id the insert returned; later saves and deletions find the row
        // by this tag.
        zq::ui::setTag(b, QString::number(id));
    } catch (const zq::db::DbError&) {
        return false;
    }
    // The button shows the pictures its row names.
    if (QImage p = picture(r.picture, nullptr); !p.isNull()) b->setPicture(p);
    // The record names no picture for hovering, so the button shows none either.
    b->setOverPicture({});
    if (QImage p = picture(r.downPicture, nullptr); !p.isNull()) b->setDownPicture(p);
    return true;
}
