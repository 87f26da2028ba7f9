#include "frmPanel.h"

#include "AboutBox.h"
#include "Artwork.h"
#include "Globals.h"
#include "PanelCommandPages.h"
#include "PanelDownload.h"
#include "PanelKeyButton.h"
#include "PanelSetStore.h"
#include "PanelState.h"
#include "Settings.h"
#include "frmPSet.h"
#include "HelpPage.h"
#include "Helpers.h"
#include "frmPanelArtwork.h"
#include "os/Installation.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zq::panel {

using namespace zq::ui;

namespace {

constexpr int kWindowHeightTwips = 6795;
constexpr int kDebugGridHeightTwips = 1935;

QPixmap markPicture(QSize size, QColor fill) {
    QPixmap p(size);
    p.fill(fill);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return p;
}

} // namespace

frmPanel::frmPanel() {
    setWindowIcon(artwork::appIcon());
    setFixedSize(twipsToPixels(10800), twipsToPixels(kWindowHeightTwips));
    // No minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    mnuFileOpenSet = file->addAction(QStringLiteral("打开面板设置"), this, &frmPanel::mnuFileOpenSet_Click);
    mnuFileOpenSet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSaveSet = file->addAction(QStringLiteral("保存面板设置"), this, &frmPanel::mnuFileSaveSet_Click);
    mnuFileSaveSet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    mnuFileExit = file->addAction(QStringLiteral("退出(&X)"), this, &frmPanel::mnuFileExit_Click);
    mnuFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QMenu* reset = menuBar()->addMenu(QStringLiteral("重置(&R)"));
    mnuResetRet = reset->addAction(QStringLiteral("清除面板设置"), this, &frmPanel::mnuResetRet_Click);
    mnuResetCode = reset->addAction(QStringLiteral("刷新面板控制码"), this, &frmPanel::mnuResetCode_Click);
    mnuCommPorts = menuBar()->addMenu(QStringLiteral("通信端口(&P)"));
    QMenu* other = nullptr;
    for (int n = 1; n <= 8; ++n) {
        if (n == 3) other = mnuCommPorts->addMenu(QStringLiteral("其他"));
        QMenu* m = n <= 2 ? mnuCommPorts : other;
        mnuCommPort[n] = m->addAction(QStringLiteral("COM%1").arg(n), this, [this, n] { mnuCommPort_Click(n); });
        mnuCommPort[n]->setCheckable(true);
    }
    QMenu* transfer = menuBar()->addMenu(QStringLiteral("传送接收(&W)"));
    mnuWrite = transfer->addAction(QStringLiteral("写入面板设置"), this, &frmPanel::mnuWriteSet_Click);
    mnuWrite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    mnuHelp = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    mnuHelpIndex = mnuHelp->addAction(QStringLiteral("帮助主题"), this, &frmPanel::mnuHelpIndex_Click);
    mnuHelpIndex->setShortcut(QKeySequence(Qt::Key_F1)); // F1 in the window opens the same page
    mnuAbout = mnuHelp->addAction(QStringLiteral("关于ZQ36面板编程设计"), this, &frmPanel::mnuAbout_Click);

    for (int t = 0; t < 3; ++t) buildPanel(t);
    // Both marks have their size from the start: placeIndicator centres them by their width.
    const QSize markSize = twipsToPixels(QRect(0, 0, 180, 105)).size();
    imgIndicator = new QLabel(central);
    imgIndicator->setPixmap(markPicture(markSize, Qt::red));
    imgIndicator->setFixedSize(markSize);
    imgIndicator->hide();
    imgSmallIndicator = new QLabel(central);
    imgSmallIndicator->setPixmap(markPicture(markSize, Qt::yellow));
    imgSmallIndicator->setFixedSize(markSize);
    imgSmallIndicator->hide();
    editorArea = new QWidget(central);
    editorArea->setObjectName(QStringLiteral("editorArea"));
    editorArea->setGeometry(twipsToPixels(QRect(8265, 700, 2295, 5250)));
    auto* editorLayout = new QVBoxLayout(editorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editor = new PanelCommandEditor(editorArea);
    editorLayout->addWidget(editor);
    lblActionOrder = editor->lblActionOrder;
    labLedNumber = editor->labLedNumber;
    // The parameter pages lie under the panel picture, the debug grid under the window's normal height.
    editor->settingsArea->setParent(central);
    editor->settingsArea->setGeometry(twipsToPixels(QRect(480, 4560, 7400, 1335)));
    editor->settingsArea->show();
    editor->dtgTest->setParent(central);
    editor->dtgTest->hide();
    connect(editor, &PanelCommandEditor::debugGridToggled, this, &frmPanel::debugGridToggled);
    process = new QProgressBar(central);
    process->setGeometry(twipsToPixels(QRect(3390, 6000, 7095, 255)));
    process->setTextVisible(false);
    labSendName = new QLabel(central);
    labSendName->setGeometry(twipsToPixels(QRect(150, 6045, 3200, 255)));

    download = new PanelDownload(this);
    download->setMessageParent(this);
    connect(download, &PanelDownload::statusChanged, labSendName, &QLabel::setText);
    connect(download, &PanelDownload::progressChanged, this, [this](int value, int maximum) {
        if (maximum > 0) process->setMaximum(maximum);
        process->setValue(value);
    });
    connect(download, &PanelDownload::writeEnabledChanged, mnuWrite, &QAction::setEnabled);
}

void frmPanel::buildPanel(int panelType) {
    auto* pic = new QLabel(centralWidget());
    pic->setObjectName(QStringLiteral("picControl%1").arg(panelType));
    pic->setGeometry(twipsToPixels(panelPictureTwips().translated(panelType == 0 ? 0 : 240, 180)));
    pic->setPixmap(panelPicture(panelType));
    pic->hide();
    picControl[panelType] = pic;
    for (const PanelKey& key : panelKeys(panelType)) {
        auto* b = new GraphicButton(pic);
        const QRect r = twipsToPixels(key.twips);
        b->move(r.topLeft());
        b->setBmpNormal(keyPicture(r.size(), key.small, false));
        b->setBmpOver(keyPicture(r.size(), key.small, true));
        b->setObjectName(QStringLiteral("key%1_%2%3").arg(panelType).arg(key.small ? "s" : "b").arg(key.index));
        connect(b, &GraphicButton::MouseDown, this,
                [this, panelType, key](int button, int, double, double) { keyMouseDown(panelType, key, button); });
        keys_[panelType].push_back(b);
    }
    auto* start = new GraphicButton(pic);
    const QRect r = twipsToPixels(startupKeyTwips(panelType));
    start->move(r.topLeft());
    start->setBmpNormal(startKeyPicture(r.size()));
    connect(start, &GraphicButton::Click, this, &frmPanel::gpbStartCommand_Click);
    startKeys_[panelType] = start;
}

void frmPanel::placeIndicator(QLabel* mark, QWidget* key) {
    const QPoint topLeft = key->mapTo(centralWidget(), QPoint(0, 0));
    mark->move(topLeft.x() + key->width() / 2 - mark->width() / 2, topLeft.y() - twipsToPixels(100));
    mark->show();
    mark->raise();
}

void frmPanel::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(kMainCaption);
    commPort = ValInt(GetRegSetting(Reg::CommPort, QStringLiteral("1")));
    for (int n = 1; n <= 8; ++n) mnuCommPort[n]->setChecked(n == commPort);
    const int panelVersion = ValInt(GetRegSetting(Reg::PanelVersion, QStringLiteral("2")));
    if (panelVersion != 1 && panelVersion != 2) SaveRegSetting(Reg::PanelVersion, QStringLiteral("2"));
    editor->LoadCommandCatalog(cnMain);
    editor->loadCodeLists();
    labSendName->setText(QStringLiteral("| | | | |  就绪 > > >"));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());
    show();
    QApplication::restoreOverrideCursor();
    mnuFileOpenSet_Click();
}

void frmPanel::keyMouseDown(int panelType, const PanelKey& key, int button) {
    if (button == 2) {
        labLedNumber->setText(QString::number(keyLedNumber(panelType, key)));
        return;
    }
    if (button != 1) return;
    int id;
    if (key.small) {
        id = keyButtonId(panelType, key, intDeviceGroup);
        if (id < 0) return;
    } else {
        id = keyButtonId(panelType, key, 0);
    }
    if (id != intCurrentButton) {
        intCurrentButton = id;
        editor->selectKey(id);
    }
    const auto& list = keys_[panelType];
    const auto all = panelKeys(panelType);
    QWidget* w = nullptr;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].small == key.small && all[i].index == key.index) w = list[i];
    if (key.small) {
        if (w) placeIndicator(imgSmallIndicator, w);
    } else {
        intDeviceGroup = keyDeviceGroup(panelType, key);
        imgSmallIndicator->hide();
        if (w) placeIndicator(imgIndicator, w);
    }
}

void frmPanel::gpbStartCommand_Click() {
    intCurrentButton = -1;
    imgSmallIndicator->hide();
    editor->selectStartup();
    if (intPanelType >= 0 && intPanelType <= 2 && startKeys_[intPanelType])
        placeIndicator(imgIndicator, startKeys_[intPanelType]);
}

void frmPanel::mnuCommPort_Click(int n) {
    for (int i = 1; i <= 8; ++i) mnuCommPort[i]->setChecked(i == n);
    commPort = n;
}

void frmPanel::mnuFileOpenSet_Click() {
    const int open = lngCurrentPSetId;
    int chosen = -1;
    {
        frmPSet dlg(this);
        chosen = dlg.OpenPset(lngCurrentPSetId, runSetDialog);
    }
    if (chosen == -1) {
        // No choice: the open set stays open, whatever the dialog did to the current id.
        lngCurrentPSetId = open;
        return;
    }
    // Both reads come first: a set that cannot be read is not opened, so that no save can take it for empty.
    std::optional<PanelSetHeader> h;
    std::vector<PanelAction> rows;
    try {
        h = readPanelSet(cnMain, chosen);
        rows = readPanelActions(cnMain, chosen);
    } catch (const db::DbError& e) {
        lngCurrentPSetId = open;
        MsgBox(QStringLiteral("读取面板设置出现错误，没有打开该面板设置！\n\n") + e.text(), vbExclamation, {}, this);
        return;
    }
    lngCurrentPSetId = chosen;
    for (QWidget* p : picControl) p->hide();
    if (h) {
        lngControllerType = h->ControlerType;
        intPanelType = h->PanelType;
        if (intPanelType >= 0 && intPanelType <= 2) picControl[intPanelType]->show();
        setWindowTitle(QStringLiteral("面板设置—【") + h->PSetName + QStringLiteral("/") + h->Author +
                       QStringLiteral("】"));
    }
    rsPanelAction.clear();
    rsPanelAction.rows() = std::move(rows);
    editor->LoadCommandCatalog(cnMain);
    editor->fillLedStatus();
    gpbStartCommand_Click();
}

void frmPanel::mnuFileSaveSet_Click() {
    editor->commitEdits();
    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    labSendName->setText(QStringLiteral("| | | | | 正在保存面板设置..."));
    process->setValue(0);
    if (rsPanelAction.count() > 0) process->setMaximum(rsPanelAction.count());
    bool ok = true;
    QString error;
    try {
        savePanelActions(cnMain, lngCurrentPSetId, rsPanelAction, QDateTime::currentDateTime(),
                         [this](int done, int) { process->setValue(done); });
    } catch (const db::DbError& e) {
        ok = false;
        error = e.text();
    }
    labSendName->setText(QStringLiteral("| | | | |  就绪 > > >"));
    QApplication::restoreOverrideCursor();
    if (ok)
        MsgBox(QStringLiteral("面板设置已经保存！"), vbInformation, {}, this);
    else
        MsgBox(QStringLiteral("面板设置保存失败，数据库中的面板设置没有改变！\n\n") + error, vbExclamation, {}, this);
    process->setValue(0);
}

void frmPanel::mnuFileExit_Click() {
    close();
}

void frmPanel::mnuWriteSet_Click() {
    if (blnSending || download->busy()) return;
    editor->commitEdits();
    download->setCommPort(commPort);
    download->WritePanelSet();
}

void frmPanel::mnuResetRet_Click() {
    ClearPanelSet();
    gpbStartCommand_Click();
}

void frmPanel::mnuResetCode_Click() {
    editor->mnuResetCode_Click(cnMain);
}

void frmPanel::Form_DblClick() {
    editor->Form_DblClick();
}

void frmPanel::debugGridToggled(bool shown) {
    const int grid = twipsToPixels(kDebugGridHeightTwips);
    const int normal = twipsToPixels(kWindowHeightTwips);
    if (shown && height() == normal) editor->dtgTest->setGeometry(0, centralWidget()->height(), width(), grid);
    setFixedSize(width(), shown ? normal + grid : normal);
}

void frmPanel::mnuHelpIndex_Click() {
    ShowHelpPage(this);
}

QString frmPanel::aboutText() {
    return QStringLiteral("ZQ面板编程设计  版本: ") + QStringLiteral(ZQ_VERSION) + QStringLiteral("\n维朗科技有限公司 ") +
           os::Installation::current().webAddress();
}

void frmPanel::mnuAbout_Click() {
    ShellAbout(this, QStringLiteral("ZQ36面板编程设计"), aboutText(), windowIcon());
}

void frmPanel::closeEvent(QCloseEvent* e) {
    e->accept();
    emit unloaded();
}

void frmPanel::mouseDoubleClickEvent(QMouseEvent* e) {
    QMainWindow::mouseDoubleClickEvent(e);
    // Only the window's own surface, not a double click that a child let through.
    QWidget* under = childAt(e->position().toPoint());
    if (under == nullptr || under == centralWidget()) Form_DblClick();
}

} // namespace zq::panel
