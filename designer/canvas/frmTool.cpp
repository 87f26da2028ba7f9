// frmTool: tools, lock, full-screen box and the object tree whose nodes select canvas objects.
#include "frmTool.h"

#include "Artwork.h"
#include "CanvasLogic.h"
#include "frmMain.h"
#include "frmWork.h"
#include "mdlMain.h"
#include "ui/Tag.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDrag>
#include <QFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Shows the tool palette and the object tree, and passes the user's choices on to the canvas and
// the main window. The constructor builds the widgets, Form_Load ties them to the main window and
// Form_Unload, run on closing, undoes that tie. The tree is filled through addNode, and nodes_
// maps each key to its item, so adding and removing must keep tree and map in step. A click on a
// node turns its key into a canvas target. Changes that code makes to the full-screen box run
// under a tag guard, so they are not taken for clicks.
QRect twips(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }

// Draws each icon once and keeps it by image name for the life of the program. A name that matches
// no branch gets the grey rounded button shape, so an unknown image still shows something.
QIcon nodeIcon(const QString& image) {
    static QHash<QString, QIcon> icons;
    if (icons.contains(image)) return icons.value(image);
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x30, 0x30, 0x40));
    if (image == QLatin1String("main")) {
        p.setBrush(QColor(0x9a, 0xa0, 0xa8));
        p.drawRect(1, 2, 13, 11);
        p.fillRect(2, 3, 12, 3, QColor(0x12, 0x3a, 0x7a));
    } else if (image == QStringLiteral("控制区")) {
        p.setBrush(Qt::black);
        p.drawRect(1, 4, 13, 8);
    } else if (image == QStringLiteral("指示灯")) {
        p.setBrush(QColor(0xe0, 0x20, 0x20));
        p.drawEllipse(3, 3, 10, 10);
    } else if (image == QStringLiteral("视频监视")) {
        p.setBrush(QColor(0x20, 0x20, 0x28));
        p.drawRect(1, 3, 13, 10);
    } else if (image == QStringLiteral("字幕")) {
        p.setBrush(QColor(0xff, 0xff, 0x60));
        p.drawRect(1, 6, 13, 5);
    } else {
        p.setBrush(QColor(0xb8, 0xbc, 0xc0));
        p.drawRoundedRect(1, 4, 13, 8, 2, 2);
    }
    icons.insert(image, QIcon(pm));
    return icons.value(image);
}

} // namespace

frmTool::frmTool(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTool"));
    setWindowTitle(QStringLiteral("工具条"));
    setFixedSize(5760 / 15, 3885 / 15);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);

    trv = new QTreeWidget(this);
    trv->setObjectName(QStringLiteral("trv"));
    trv->setHeaderHidden(true);
    trv->setGeometry(twips(870, 45, 4815, 3660));
    // itemClicked comes from the mouse only, so selecting a node in code does not select anything
    // on the canvas.
    connect(trv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { trv_NodeClick(item); });

    fraTools = new QFrame(this);
    fraTools->setGeometry(twips(90, 0, 735, 3750));
    fraTools->setToolTip(QStringLiteral("切换全屏/窗口显示"));
    tools_ = new QButtonGroup(this);
    tools_->setExclusive(true);
    const char* tips[] = {"选择对象", "增加对象", "删除对象"};
    const char* icons[] = {"select", "add", "delete"};
    const int tops[] = {200, 900, 1450};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(fraTools);
        b->setCheckable(true);
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setIcon(zq::artwork::toolIcon(QString::fromLatin1(icons[i])));
        b->setIconSize(QSize(24, 24));
        b->setGeometry(twips(90, tops[i], 555, 555));
        tools_->addButton(b, i);
        optTool[static_cast<std::size_t>(i)] = b;
        // clicked is not emitted by setChecked, so code that checks a tool must call optTool_Click
        // itself, as Form_Load does.
        connect(b, &QToolButton::clicked, this, [this, i] { optTool_Click(i); });
    }
    // The add tool is also a drag source; its presses and moves are watched in eventFilter.
    optTool[1]->installEventFilter(this);
    chkLock = new QToolButton(fraTools);
    chkLock->setCheckable(true);
    chkLock->setToolTip(QStringLiteral("锁定对象，防止按钮移动"));
    chkLock->setIcon(zq::artwork::toolIcon(QStringLiteral("lock")));
    chkLock->setIconSize(QSize(24, 24));
    chkLock->setGeometry(twips(90, 2070, 510, 555));
    chkLock->setChecked(true);
    chkFullScreen = new QToolButton(fraTools);
    chkFullScreen->setCheckable(true);
    chkFullScreen->setText(QStringLiteral(" "));
    chkFullScreen->setToolTip(QStringLiteral("切换到全屏幕显示"));
    chkFullScreen->setIcon(zq::artwork::toolIcon(QStringLiteral("fullscreen")));
    chkFullScreen->setIconSize(QSize(24, 24));
    chkFullScreen->setGeometry(twips(45, 3015, 645, 600));
    // toggled also fires when code sets the box, which is why the handler tests the tag first.
    connect(chkFullScreen, &QToolButton::toggled, this, [this] { chkFullScreen_Click(); });

    // Held as a replaceable function, so a drag can be started some other way without touching
    // eventFilter. The mime type is the mark by which a drop target can tell a new button from
    // other data. The drag owns the mime data, and exec returns only when the drag has ended.
    startAddToolDrag = [this] {
        auto* drag = new QDrag(optTool[1]);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("application/x-zq-new-button"), QByteArray("1"));
        drag->setMimeData(data);
        drag->setPixmap(optTool[1]->icon().pixmap(24, 24));
        drag->exec(Qt::CopyAction);
    };
}

void frmTool::Form_Load() {
    frmMain* main = zq::designer::mainWindow();
    if (main) {
        {
            // The guard keeps chkFullScreen_Click from switching the main window's mode while the
            // box is merely being matched to it.
            zq::ui::ProgramTagGuard guard(chkFullScreen);
            chkFullScreen->setChecked(main->isFullScreenMode());
        }
        // The callback captures this frmTool and is kept by the main window, so it must be cleared
        // before the frmTool goes away. Form_Unload does that.
        main->setToolFullScreenBox = [this](bool on) {
            zq::ui::ProgramTagGuard guard(chkFullScreen);
            chkFullScreen->setChecked(on);
        };
        main->mnuWindowTool->setChecked(true);
    }
    optTool[0]->setChecked(true);
    // Called directly because checking the button in code emits no click; without it the tag and
    // addDraggable_ would not match the checked tool.
    optTool_Click(0);
    chkLock->setChecked(true);
}

void frmTool::Form_Unload() {
    if (frmMain* main = zq::designer::mainWindow()) {
        main->mnuWindowTool->setChecked(false);
        main->setToolFullScreenBox = nullptr;
    }
}

void frmTool::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmTool::optTool_Click(int Index) {
    // The tag of button 0 stores the choice for the whole group, whichever button was clicked;
    // chosenTool reads it back as text.
    zq::ui::setTag(optTool[0], QString::number(Index));
    addDraggable_ = Index == 1;
}

QString frmTool::chosenTool() const { return zq::ui::tag(optTool[0]); }
bool frmTool::isLocked() const { return chkLock->isChecked(); }
void frmTool::setLocked(bool on) { chkLock->setChecked(on); }

void frmTool::chkFullScreen_Click() {
    // A tag on the box marks a change made by code. Returning here prevents a loop, since the
    // guarded setChecked calls emit toggled as well.
    if (!zq::ui::tag(chkFullScreen).isEmpty()) return;
    frmMain* main = zq::designer::mainWindow();
    if (!main) return;
    main->mnuFullScreen_Click();
    // The box shows the mode the switch reached, also when the main window did not report it back.
    zq::ui::ProgramTagGuard guard(chkFullScreen);
    chkFullScreen->setChecked(main->isFullScreenMode());
}

bool frmTool::eventFilter(QObject* watched, QEvent* event) {
    if (watched == optTool[1]) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            // Any other button clears the flag, so a right press never starts a drag.
            pressOnAdd_ = m->button() == Qt::LeftButton;
            pressAt_ = m->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && pressOnAdd_) {
            auto* m = static_cast<QMouseEvent*>(event);
            // The drag needs the add tool to be chosen already: addDraggable_ is set by the click,
            // which comes at the release, so the press that first chooses the tool cannot drag.
            // Distance is the sum of both axes: with a threshold of 10, a move of (6, 4) starts
            // the drag and (6, 3) does not.
            if (addDraggable_ && (m->buttons() & Qt::LeftButton) &&
                (m->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the drag starts, because the drag runs its own event loop and the
                // button may never see the release.
                pressOnAdd_ = false;
                if (startAddToolDrag) startAddToolDrag();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressOnAdd_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTool::trv_NodeClick(QTreeWidgetItem* Node) {
    // Without a canvas the tree can still be clicked, to no effect.
    if (!Node || !canvas_) return;
    canvas_->selectTarget(zq::designer::treeTarget(nodeKey(Node)));
}

QString frmTool::nodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

void frmTool::clearTree() {
    // The map holds plain pointers to items the tree owns, so it is emptied before they are
    // deleted.
    nodes_.clear();
    trv->clear();
}

QTreeWidgetItem* frmTool::addNode(const QString& parentKey, const QString& key, const QString& text,
                                  const QString& image) {
    QTreeWidgetItem* item = nullptr;
    if (parentKey.isEmpty()) {
        item = new QTreeWidgetItem(trv);
    } else {
        QTreeWidgetItem* parent = node(parentKey);
        // An unknown parent key adds nothing and returns null, so parents must be added before
        // their children. An empty key means a top-level node.
        if (!parent) return nullptr;
        item = new QTreeWidgetItem(parent);
    }
    item->setText(0, text);
    item->setData(0, Qt::UserRole, key);
    item->setData(0, Qt::UserRole + 1, image);
    item->setIcon(0, nodeIcon(image));
    // A key names one node; a repeated row replaces the older node in the lookup.
    nodes_.insert(key, item);
    return item;
}

QTreeWidgetItem* frmTool::node(const QString& key) const { return nodes_.value(key, nullptr); }

// Drops an item and everything below it from the lookup without deleting anything. It must run
// before the deletion, as it reads the keys from the items.
void frmTool::forgetNodes(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) forgetNodes(item->child(i));
    const QString key = nodeKey(item);
    // The entry is removed only if it still points to this item. If a key was added twice, the map
    // holds the second item, and removing the first must leave that entry alone.
    if (nodes_.value(key) == item) nodes_.remove(key);
}

void frmTool::removeChildren(const QString& key) {
    QTreeWidgetItem* parent = node(key);
    if (!parent) return;
    // The first child is taken until none is left, because each removal shifts the others down.
    // takeChild hands over ownership, so the item is deleted here, along with its own children.
    while (parent->childCount() > 0) {
        QTreeWidgetItem* child = parent->child(0);
        forgetNodes(child);
        delete parent->takeChild(0);
    }
}

void frmTool::removeNode(const QString& key) {
    QTreeWidgetItem* item = node(key);
    if (!item) return;
    forgetNodes(item);
    // Deleting the item also detaches it from its parent or the tree and deletes its children,
    // whose map entries are already gone.
    delete item;
}

void frmTool::ensureVisible(const QString& key) {
    QTreeWidgetItem* item = node(key);
    if (!item) return;
    // Starts at the parent, so every ancestor is opened while the node itself stays expanded or
    // collapsed as it was.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    trv->scrollToItem(item);
}
