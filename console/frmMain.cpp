// The console main window: template look, main and panel buttons, the three pages, keys, tray, leaving.
#include "frmMain.h"

#include "Artwork.h"
#include "Globals.h"
#include "Helpers.h"
#include "Pictures.h"
#include "Settings.h"
#include "StatusPageLayout.h"
#include "frmCapture.h"
#include "frmMenu.h"
#include "frmSetVol.h"
#include "frmVideoSettings.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QSystemTrayIcon>

using namespace zq;
using namespace zq::console;

namespace zq::console {

ConsolePage::ConsolePage(QWidget* parent) : QWidget(parent) {}

void ConsolePage::setPicture(const QImage& picture) {
    Picture = picture;
    update();
}

void ConsolePage::paintEvent(QPaintEvent*) {
    if (Picture.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, Picture);
}

// The press is not passed to the base class, so it stays accepted and does not reach the main
// window. Pressing on a page therefore starts no window drag; panel_MouseDown decides what
// happens.
void ConsolePage::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(vbButton(event->button()), vbShift(event->modifiers()));
}

void ConsolePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Page 0 is connected to this, so that its lamps and captions are placed again for the new
    // size.
    emit Resized();
}

} // namespace zq::console

// The PC commands the window itself carries out; the others go to the PC functions when they are there.
class frmMain::PcBridge : public PcCommandExecutor {
public:
    // The bridge asks for pcFunctions() at each command instead of keeping the pointer, so the
    // functions may appear or go while the window lives. Without them a command does nothing, and
    // startVolumeMixer answers false.
    explicit PcBridge(frmMain& main) : m(main) {}
    void minimizeMain() override { m.showMinimized(); }
    void cmdExit_Click() override { m.cmdExit_Click(); }
    void ShutdownComputer() override {
        if (auto* pc = m.pcFunctions()) pc->ShutdownComputer();
    }
    void OpenCdTray() override {
        if (auto* pc = m.pcFunctions()) pc->OpenCdTray();
    }
    void CloseCdTray() override {
        if (auto* pc = m.pcFunctions()) pc->CloseCdTray();
    }
    void StepVolumeUp() override {
        if (auto* pc = m.pcFunctions()) pc->StepVolumeUp();
    }
    void StepVolumeDown() override {
        if (auto* pc = m.pcFunctions()) pc->StepVolumeDown();
    }
    void ToggleMute() override {
        if (auto* pc = m.pcFunctions()) pc->ToggleMute();
    }
    bool startVolumeMixer() override {
        auto* pc = m.pcFunctions();
        return pc && pc->startVolumeMixer();
    }
    void mnuCapture_Click() override {
        // The menu item's enabled state goes along, and ShowCaptureWindow leaves the main window
        // as it is when the item is disabled.
        if (m.menuForm) ShowCaptureWindow(m, m.menuForm->mnuCapture->isEnabled());
    }
    bool captureMenuEnabled() const override { return m.menuForm && m.menuForm->mnuCapture->isEnabled(); }

private:
    frmMain& m;
};

// Builds the window in an order that matters: the pictures come before the lamps that use them,
// the page before its labels, and the link and the bridges before the commands that refer to them.
// Nothing is opened or sent yet; Form_Load does that.
frmMain::frmMain(LinkTimings timings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kConsoleCaption);
    setWindowIcon(artwork::appIcon());
    resize(800, 600);

    IndicatorOff = artwork::templatePicture(QStringLiteral("GrayPointer"));
    IndicatorOn = artwork::templatePicture(QStringLiteral("LightPointer"));
    ledoff = artwork::templatePicture(QStringLiteral("GrayLed"));
    ledon = artwork::templatePicture(QStringLiteral("LightLed"));
    imgButton[0] = artwork::templatePicture(QStringLiteral("NormalButton"));
    imgButton[1] = artwork::templatePicture(QStringLiteral("DownButton"));

    // Page 0 is the status page, page 1 shows the connection error text, and page 2 carries the
    // buttons of the selected panel.
    for (int i = 0; i < 3; ++i) {
        panel[size_t(i)] = new ConsolePage(this);
        panel[size_t(i)]->setObjectName(QStringLiteral("panel%1").arg(i));
        panel[size_t(i)]->setGeometry(20, 80, 600, 420);
        connect(panel[size_t(i)], &ConsolePage::MouseDown, this,
                [this, i](int button, int shift) { panel_MouseDown(i, button, shift); });
    }
    auto* err = new QLabel(QStringLiteral("错误信息：\n\n连机失败！请确认集中控制器已连上电脑。"), panel[1]);
    err->move(20, 20);
    panel[1]->hide();
    panel[2]->hide();
    buildStatusPage();

    for (int i = 0; i < 12; ++i) {
        auto* b = new GraphicButton(this);
        b->setObjectName(QStringLiteral("Item%1").arg(i));
        b->setGeometry(640, 80 + i * 36, 110, 30);
        // The tag decides how Item_MouseDown runs the button's actions: zero runs all of them at
        // each press, another number runs one per press in turn.
        ui::setTag(b, QStringLiteral("0"));
        Item[size_t(i)] = b;
        connect(b, &GraphicButton::MouseDown, this,
                [this, i](int bt, int sh, float x, float y) { Item_MouseDown(i, bt, sh, x, y); });
        connect(b, &GraphicButton::MouseUp, this,
                [this, i](int bt, int sh, float x, float y) { Item_MouseUp(i, bt, sh, x, y); });
        auto* lamp = new QLabel(this);
        lamp->setObjectName(QStringLiteral("ItemLight%1").arg(i));
        lamp->setPixmap(QPixmap::fromImage(IndicatorOff));
        lamp->adjustSize();
        lamp->move(755, 85 + i * 36);
        ItemLight[size_t(i)] = lamp;
    }
    Item[0]->setToolTip(QStringLiteral("查看系统的控制状态"));
    // This tag holds the number of the panel whose buttons are loaded on page 2, so pressing the
    // same main button again does not read the database. 0 stands for none.
    ui::setTag(ItemLight[0], QStringLiteral("0"));

    cmdMin = new GraphicButton(this);
    cmdMin->setObjectName(QStringLiteral("cmdMin"));
    cmdMin->setToolTip(QStringLiteral("最小化"));
    cmdMin->setGeometry(730, 10, 25, 25);
    connect(cmdMin, &GraphicButton::Click, this, &frmMain::cmdMin_Click);
    cmdExit = new GraphicButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("退出控制程序"));
    cmdExit->setGeometry(760, 10, 25, 25);
    connect(cmdExit, &GraphicButton::Click, this, &frmMain::cmdExit_Click);

    // Butt[0] stays hidden and serves as the pattern whose settings each panel button copies. Real
    // buttons therefore count from 1, and the handlers refuse index 0.
    auto* pattern = new GraphicButton(panel[2]);
    pattern->setObjectName(QStringLiteral("Butt0"));
    pattern->hide();
    Butt.push_back(pattern);

    maqAdv = new Maquee(this);
    // The control's saved defaults (bounce, 100 twips every 300 ms) come first; the template's row follows.
    maqAdv->ReadProperties(Maquee::defaultProperties(font()));
    maqAdv->setObjectName(QStringLiteral("maqAdv"));
    maqAdv->setCaption(QString());
    maqAdv->setGeometry(20, 40, 600, 30);

    Capwnd2 = new CaptureWindow(this);
    Capwnd2->setObjectName(QStringLiteral("Capwnd2"));
    Capwnd2->hide();
    SDK_20001 = new CaptureWindow(this);
    SDK_20001->setObjectName(QStringLiteral("SDK_20001"));
    SDK_20001->hide();

    linkLamp = new QLabel(this);
    linkLamp->setObjectName(QStringLiteral("linkLamp"));
    linkLamp->setGeometry(4, 4, 16, 16);
    linkLamp->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter picks the presses out of the lamp's events.
    linkLamp->installEventFilter(this);
    linkLamp->hide();

    link = std::make_unique<ControllerLink>(*this, timings);
    pcBridge_ = std::make_unique<PcBridge>(*this);
    videoCommands_ = std::make_unique<VideoWindowCommands>(videoWindowHooks(*this));
    commands = std::make_unique<ConsoleCommands>(*link, *pcBridge_, *videoCommands_);
    // The handler reaches the commands through the member when a request arrives, so it is set
    // once they exist.
    link->setPcCommandHandler([this](int id) { commands->runControllerRequest(id); });
    addShortcuts();
}

frmMain::~frmMain() {
    removeTrayIcon();
}

// Creates one label for each item of the layout and names it by the item's name and index. These
// names are the only tie between layout and labels: the lamp arrays and placeStatusPage find the
// labels by them, so a change to the naming must be made in all three places.
void frmMain::buildStatusPage() {
    QWidget* page = panel[0];
    // Captions in light yellow on the page's picture, as the designer shows them.
    const StatusPageLayout design = layoutStatusPage(0, {}, {});
    for (const StatusPageItem& item : design.items) {
        auto* l = new QLabel(page);
        l->setObjectName(item.index < 0 ? item.name : item.name + QString::number(item.index));
        // An item without a caption is a lamp: its picture is stretched to the label, so the lamp
        // follows the page's scale.
        if (item.caption.isEmpty()) {
            l->setScaledContents(true);
            continue;
        }
        l->setText(item.caption);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ui::oleColor(0x0080FFFF));
        l->setPalette(pal);
        l->setAlignment(item.name == QLatin1String("labSwitch") ? Qt::AlignCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Fills an array from labels named by the prefix and position, such as imgPower0. A label the
    // layout does not have leaves a null entry, which setLamp passes over.
    auto lamps = [page](auto& array, const char* name) {
        for (size_t k = 0; k < array.size(); ++k)
            array[k] = page->findChild<QLabel*>(QString::fromLatin1(name) + QString::number(k),
                                                Qt::FindDirectChildrenOnly);
    };
    lamps(imgVideo1Status, "imgVideo1Status");
    lamps(imgVideo2Status, "imgVideo2Status");
    lamps(imgAudio1Status, "imgAudio1Status");
    lamps(imgAudio2Status, "imgAudio2Status");
    lamps(imgSwitchStatus, "imgSwitchStatus");
    lamps(imgPower, "imgPower");
    lamps(imgScreen, "imgScreen");
    lamps(imgVGA, "imgVGA");
    resetStatusLamps();
    placeStatusPage();
    connect(panel[0], &ConsolePage::Resized, this, &frmMain::placeStatusPage);
}

// Computes the layout for the current controller model and page size and applies it to the
// existing labels. It runs on each resize of the page and again in Form_Load, once the model is
// known. The layout works in twips, so sizes are converted on the way in and back.
void frmMain::placeStatusPage() {
    QWidget* page = panel[0];
    const QSize lamp(ui::pixelsToTwips(ledon.width()), ui::pixelsToTwips(ledon.height()));
    const StatusPageLayout layout = layoutStatusPage(
        statusModel_, QSize(ui::pixelsToTwips(page->width()), ui::pixelsToTwips(page->height())), lamp);
    QFont font(QStringLiteral("宋体"));
    // The text shrinks with the page but not below 6 points: a scale of 0.8 gives 7.8, a scale of
    // 0.5 would give 4.875 and is held at 6.
    font.setPointSizeF(std::max(6.0, 9.75 * layout.scale));
    for (const StatusPageItem& item : layout.items) {
        auto* l = page->findChild<QLabel*>(
            item.index < 0 ? item.name : item.name + QString::number(item.index), Qt::FindDirectChildrenOnly);
        if (!l) continue;
        QRect r = ui::twipsToPixels(item.twips);
        // Rounding can push a label past the edge. The last column of a page 600 wide is 599,
        // because QRect's right edge is its left plus its width minus 1.
        if (r.right() >= page->width()) r.moveRight(page->width() - 1);
        if (r.bottom() >= page->height()) r.moveBottom(page->height() - 1);
        l->setGeometry(r);
        if (!item.caption.isEmpty()) {
            l->setText(item.caption);
            l->setFont(font);
        }
        l->setVisible(item.shown);
    }
}

void frmMain::setLamp(QLabel* lamp, bool lit) {
    if (!lamp) return;
    lamp->setPixmap(QPixmap::fromImage(lit ? ledon : ledoff));
    // The tag keeps the lamp's state as "1" or "0" beside the picture, so it can be read without
    // comparing images.
    ui::setTag(lamp, lit ? QStringLiteral("1") : QStringLiteral("0"));
}

// The state shown before a controller has reported: the first lamp lit in each video and audio row
// and in imgVGA, the third in imgScreen, and the switch and power lamps dark.
void frmMain::resetStatusLamps() {
    for (auto* lamps : {&imgVideo1Status, &imgVideo2Status, &imgAudio1Status, &imgAudio2Status})
        for (size_t k = 0; k < lamps->size(); ++k)
            setLamp((*lamps)[k], k == 0);
    for (QLabel* l : imgSwitchStatus)
        setLamp(l, false);
    for (QLabel* l : imgPower)
        setLamp(l, false);
    for (size_t k = 0; k < imgScreen.size(); ++k)
        setLamp(imgScreen[k], k == 2);
    for (size_t k = 0; k < imgVGA.size(); ++k)
        setLamp(imgVGA[k], k == 0);
}

// Copies the reported states lamp by lamp. The loops run over the image arrays, so each state
// array needs at least as many entries as its images.
void frmMain::showControllerStatus(const LampStates& lamps) {
    auto apply = [this](auto& images, const auto& states) {
        for (size_t k = 0; k < images.size(); ++k)
            setLamp(images[k], states[k]);
    };
    apply(imgVideo1Status, lamps.imgVideo1Status);
    apply(imgVideo2Status, lamps.imgVideo2Status);
    apply(imgAudio1Status, lamps.imgAudio1Status);
    apply(imgAudio2Status, lamps.imgAudio2Status);
    apply(imgSwitchStatus, lamps.imgSwitchStatus);
    apply(imgPower, lamps.imgPower);
    apply(imgScreen, lamps.imgScreen);
    apply(imgVGA, lamps.imgVGA);
}

// A key sequence matches its modifiers exactly, so each key is registered with all eight
// combinations of Shift, Ctrl and Alt, 24 shortcuts in all. Form_KeyDown then gets the key code
// and the modifier mask and decides for itself.
void frmMain::addShortcuts() {
    const Qt::KeyboardModifiers combos[] = {Qt::NoModifier,
                                            Qt::ShiftModifier,
                                            Qt::ControlModifier,
                                            Qt::AltModifier,
                                            Qt::ShiftModifier | Qt::ControlModifier,
                                            Qt::ShiftModifier | Qt::AltModifier,
                                            Qt::ControlModifier | Qt::AltModifier,
                                            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier};
    for (int key : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F10}) {
        for (Qt::KeyboardModifiers mods : combos) {
            auto* sc = new QShortcut(QKeySequence(QKeyCombination(mods, Qt::Key(key))), this);
            // Window context makes the keys work whichever child of this window has the focus.
            sc->setContext(Qt::WindowShortcut);
            const int code = key == Qt::Key_F4 ? 115 : key == Qt::Key_F5 ? 116 : 121;
            const int shift = vbShift(mods);
            connect(sc, &QShortcut::activated, this, [this, code, shift] { Form_KeyDown(code, shift); });
        }
    }
}

// Brings the console up: resets the link state, opens the network relay if wanted, sets the serial
// port, shows the window, presses the first panel button and only then starts the link.
void frmMain::Form_Load() {
    link->gCurrentQueueRow.reset();
    gSelectedItem = 0;
    link->gLinked = false;
    setWindowTitle(kConsoleCaption);
    commands->network.gNetworkAvailable = false;
    if (useNetwork) {
        try {
            relay = std::make_unique<NetworkRelay>(commands->network, *link);
            relay->gRelayPort = gRelayPort;
            // Set before setUp() so that it already holds while the relay starts. If anything
            // throws, relay and flag are both taken back and the console goes on without the
            // network.
            commands->network.gNetworkAvailable = true;
            relay->setUp();
        } catch (const std::exception&) {
            relay.reset();
            commands->network.gNetworkAvailable = false;
        }
    }
    blnDragging = false;
    int port = ValInt(GetRegSetting(Reg::CommPort, QStringLiteral("1")));
    // A port setting below 1 becomes port 1.
    if (port < 1) port = 1;
    try {
        link->setCommPort(port);
    } catch (const std::exception&) {
    }
    // The model is taken over before the window is shown, so the page first appears in the layout
    // for this controller.
    statusModel_ = gControllerVersion;
    placeStatusPage();
    show();
    // -1 matches no panel, so the press below is sure to load panel 1. That press also runs the
    // button's press actions, before the link has started.
    ui::setTag(ItemLight[0], QStringLiteral("-1"));
    Item_MouseDown(1, 1, 0, 0, 0);
    // Back to 0 although panel 1 is loaded, so the next press of a panel button, button 1
    // included, reads its buttons again.
    ui::setTag(ItemLight[0], QStringLiteral("0"));
    ItemLight[0]->setPixmap(QPixmap::fromImage(ledon));
    link->start();
}

// Stops the timers so that none fires into a window on its way out, then removes the tray icon and
// closes the menu form. The flag makes a second close do nothing, and the signal is sent once.
void frmMain::Form_Unload() {
    if (unloaded) return;
    unloaded = true;
    link->tmrLocal.stop();
    link->tmr接收.stop();
    link->tmrOver.stop();
    link->tmrDelay.stop();
    link->tmrReopen.stop();
    removeTrayIcon();
    if (relay) relay->tmrNet.stop();
    if (menuForm) menuForm->close();
    emit unloadedSignal();
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmMain::Form_DblClick() {
    link->StartLink();
}

void frmMain::Form_KeyDown(int KeyCode, int Shift) {
    switch (KeyCode) {
    case 115:
        // 4 is the mask for Alt alone: Alt+F4 quits, while F4 with no or other modifiers
        // minimises.
        if (Shift == 4)
            cmdExit_Click();
        else
            showMinimized();
        break;
    case 121:
        // F10 opens the template menu, under the same condition as a right click on the window.
        if (menuForm && menuForm->templateMenuAllowed()) popupTemplateMenu();
        break;
    case 116:
        // F5 reads the control codes again. The assignment happens only after the whole read has
        // succeeded.
        try {
            commands->codes = loadCodeRows(cnMain);
        } catch (const db::DbError& e) {
            // The rows read before stay in use.
            ui::MsgBox(QStringLiteral("重新读取控制码失败：") + e.text(), ui::vbExclamation, {}, this);
        }
        break;
    default:
        break;
    }
}

void frmMain::popupTemplateMenu() {
    if (!menuForm) return;
    ++menuPopups_;
    menuForm->mnuFaces->popup(QCursor::pos());
}

void frmMain::Form_MouseDown(int Button, int Shift, float X, float Y) {
    if (Button == 1 && Shift == 0) {
        blnDragging = true;
        // The grip point within the window, in twips. It stays fixed for the whole drag, since the
        // window follows the pointer.
        lngDragX = qRound(X);
        lngDragY = qRound(Y);
        // The small picture pauses while the window moves; Form_MouseUp starts it again.
        if (Capwnd2->isVisible()) Capwnd2->stopCapture();
    } else {
        blnDragging = false;
    }
}

void frmMain::Form_MouseMove(int, int, float X, float Y) {
    if (!blnDragging) return;
    // Positions are relative to the window. Gripped at 300 twips with the pointer now at 450, the
    // window moves by 150 twips, after which the pointer is at 300 again. Updating the grip point
    // here would make the window lag behind.
    const int dx = ui::twipsToPixels(qRound(X) - lngDragX);
    const int dy = ui::twipsToPixels(qRound(Y) - lngDragY);
    move(x() + dx, y() + dy);
}

// A right release opens a menu: the template menu where it is allowed, otherwise the tray's menu
// if the link lamp is on show. Other releases end a drag that is under way.
void frmMain::Form_MouseUp(int Button, int Shift, float, float) {
    if (Button == 2 && Shift == 0) {
        if (menuForm && menuForm->templateMenuAllowed())
            popupTemplateMenu();
        else if (linkLamp->isVisibleTo(this))
            linkLamp_MouseDown(2); // no tray: its menu is reached from the window
        return;
    }
    if (blnDragging) {
        blnDragging = false;
        if (Capwnd2->isVisible()) Capwnd2->start();
    }
}

void frmMain::panel_MouseDown(int, int Button, int Shift) {
    // A page reports presses only, so its right press is handled as a right release on the window
    // and opens the same menu.
    if (Button == 2 && Shift == 0) Form_MouseUp(2, 0, 0, 0);
}

void frmMain::mousePressEvent(QMouseEvent* event) {
    // The form handlers work in twips, so the three mouse events convert their pixel positions
    // here first.
    Form_MouseDown(vbButton(event->button()), vbShift(event->modifiers()),
                   float(ui::pixelsToTwips(event->position().x())),
                   float(ui::pixelsToTwips(event->position().y())));
}

void frmMain::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove(vbButton(event->buttons()), vbShift(event->modifiers()),
                   float(ui::pixelsToTwips(event->position().x())),
                   float(ui::pixelsToTwips(event->position().y())));
}

void frmMain::mouseReleaseEvent(QMouseEvent* event) {
    Form_MouseUp(vbButton(event->button()), vbShift(event->modifiers()),
                 float(ui::pixelsToTwips(event->position().x())),
                 float(ui::pixelsToTwips(event->position().y())));
}

void frmMain::mouseDoubleClickEvent(QMouseEvent*) {
    Form_DblClick();
}

void frmMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Picture.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, Picture);
}

void frmMain::runAction(const ButtonAction& a) {
    commands->ExecuteCommand(a.CommandID, a.Para1, a.Para2, a.Para3, a.Para4, a.HostID);
}

// Does three things for a main button: shows its page and loads the panel if another is loaded,
// moves the indicator light, and runs the press actions. Button 0 shows the status page. Form_Load
// also calls it directly, as a press of button 1.
void frmMain::Item_MouseDown(int Index, int, int, float, float) {
    if (Index < 0 || Index > 11) return;
    for (auto* p : panel)
        p->hide();
    if (Index == 0) {
        panel[0]->show();
    } else {
        panel[2]->show();
        if (ValInt(ui::tag(ItemLight[0])) != Index) {
            try {
                LoadPanelButtons(Index);
                // Written only after loading has succeeded, so after a failure the old number
                // stays and still describes the buttons on the page.
                ui::setTag(ItemLight[0], QString::number(Index));
            } catch (const db::DbError& e) {
                // The panel on show stays, and the next press of this button tries again.
                ui::MsgBox(QStringLiteral("读取功能面板的按钮失败：") + e.text(), ui::vbExclamation, {},
                           this);
            }
        }
    }
    for (int k = 0; k < 12; ++k) {
        ItemLight[size_t(k)]->setPixmap(QPixmap::fromImage(k == Index ? IndicatorOn : IndicatorOff));
        ItemLight[size_t(k)]->adjustSize();
    }
    ActionList& list = rsMainPressActions[size_t(Index)];
    // A button without press actions changes page and light but leaves gSelectedItem as it was.
    if (list.count() == 0) return;
    gSelectedItem = Index;
    if (ValInt(ui::tag(Item[size_t(Index)])) != 0) {
        // One action per press, going round: with three rows, four presses run rows 1, 2, 3 and 1.
        if (list.isEOF()) list.MoveFirst();
        const ButtonAction a = list.current();
        // The action is copied and the position moved on before it runs, because running it may
        // replace the lists and with them the row.
        list.MoveNext();
        runAction(a);
        return;
    }
    const std::vector<ButtonAction> rows = list.rows(); // a load during an action replaces the lists
    for (const ButtonAction& a : rows) {
        runAction(a);
        // An action can be the exit command, which closes the database. The remaining rows must
        // not run after that.
        if (commands->gExitRequested) return;
    }
}

void frmMain::Item_MouseUp(int Index, int, int, float, float) {
    if (Index < 0 || Index > 11) return;
    // The release actions all run at each release; the button's tag, which can limit a press to
    // one action, is not consulted. The rows are copied because an action may replace the lists.
    const std::vector<ButtonAction> rows = rsMainReleaseActions[size_t(Index)].rows();
    for (const ButtonAction& a : rows) {
        runAction(a);
        if (commands->gExitRequested) return;
    }
}

// Runs the press actions of a panel button, which are the rows narrowed with 1; Butt_MouseUp
// narrows with 0 for the release. Index 0 is the hidden pattern and is refused, as is an index
// beyond the loaded buttons.
void frmMain::Butt_MouseDown(int Index, int, int, float, float) {
    if (Index < 1 || Index >= int(gPanelButtonIDs.size()) || Index >= int(Butt.size())) return;
    const std::vector<ButtonAction> rows = rsPanelActions.narrowed(gPanelButtonIDs[size_t(Index)], 1);
    if (rows.empty()) return;
    if (ValInt(ui::tag(Butt[size_t(Index)])) != 0) {
        const RotateStep step = rotatePanelStep(gRotatePositions[size_t(Index)], int(rows.size()));
        // Stored before the action runs, since an action that loads another panel refills this
        // array. Positions count from 1, hence the minus 1 when picking the row.
        gRotatePositions[size_t(Index)] = step.next;
        runAction(rows[size_t(step.run - 1)]);
        return;
    }
    for (const ButtonAction& a : rows) {
        runAction(a);
        if (commands->gExitRequested) return;
    }
}

void frmMain::Butt_MouseUp(int Index, int, int, float, float) {
    if (Index < 1 || Index >= int(gPanelButtonIDs.size())) return;
    const std::vector<ButtonAction> rows = rsPanelActions.narrowed(gPanelButtonIDs[size_t(Index)], 0);
    for (const ButtonAction& a : rows) {
        runAction(a);
        if (commands->gExitRequested) return;
    }
}

void frmMain::Butt_KeyPress(int Index, int KeyAscii) {
    // Space (32) and Enter (13) count as a press. No release follows from here, so a key runs only
    // the press actions.
    if (KeyAscii == 32 || KeyAscii == 13) Butt_MouseDown(Index, 1, 0, 0, 0);
}

namespace {
// An empty name or a size of 0 or less leaves that part of the base font as it is.
QFont fontFrom(const QFont& base, const QString& name, double size) {
    QFont f = base;
    if (!name.isEmpty()) f.setFamily(name);
    if (size > 0) f.setPointSizeF(size);
    return f;
}
} // namespace

// Replaces the buttons on page 2 by those of one panel. A database error in the two queries leaves
// the function before anything is deleted, and Item_MouseDown reports it. A panel without buttons
// leaves the page empty, with only the hidden pattern in Butt.
void frmMain::LoadPanelButtons(int panelNumber) {
    // Both queries come first: when one fails, the panel on show keeps its buttons.
    db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM Buttons WHERE TemplateID=? AND PanelID=? "
                                                   "ORDER BY ButtonLeft, ButtonTop"),
                                    {gCurrentTemplateID, panelNumber});
    const int n = rs.RecordCount();
    ActionList actions;
    if (n > 0) actions = loadPanelActions(cnMain, gCurrentTemplateID, panelNumber);
    // Starts at 1, because the pattern in Butt[0] must survive for the next buttons to copy.
    for (size_t k = 1; k < Butt.size(); ++k)
        delete Butt[k];
    Butt.resize(1);
    if (n > 0) {
        // One entry more than there are rows, so that index k means the same button here and in
        // Butt: five rows give six entries, with 1 to 5 in use. Rotation starts at the first
        // action.
        gPanelButtonIDs.assign(size_t(n) + 1, 0);
        gRotatePositions.assign(size_t(n) + 1, 1);
        rsPanelActions = std::move(actions);
    }
    // A column that is empty shows no picture; a file that cannot be read keeps the default.
    auto pictureColumn = [&rs](GraphicButton* b, const QString& column,
                               void (GraphicButton::*set)(const QImage&)) {
        const QString path = rs.text(column);
        if (path.isEmpty()) {
            (b->*set)(QImage());
            return;
        }
        const QImage img = loadPicture(path);
        if (!img.isNull()) (b->*set)(img);
    };
    for (; !rs.isEOF(); rs.MoveNext()) {
        // Taken before the push, so it is the position the button is about to get. The name, the
        // arrays and the handlers below all use it.
        const int k = int(Butt.size());
        auto* b = new GraphicButton(panel[2]);
        b->copyDesignSettings(*Butt[0]);
        b->hide();
        b->setObjectName(QStringLiteral("Butt%1").arg(k));
        Butt.push_back(b);
        // A column that cannot be read ends the settings for this button only. It keeps what was
        // set up to there, is still shown and connected, and the loop goes on with the next row.
        try {
            b->setAutoRedraw(false);
            // The template's pictures are set first, so they remain when a picture file named in
            // the row cannot be loaded.
            b->setPicture(imgButton[0]);
            b->setDownPicture(imgButton[1]);
            b->setOverPicture(QImage());
            // Butt_MouseDown reads this tag: a number other than 0 makes the button run one action
            // per press in turn.
            ui::setTag(b, rs.isNull(QStringLiteral("ActionType"))
                              ? QString()
                              : QString::number(rs.int32(QStringLiteral("ActionType"))));
            gRotatePositions[size_t(k)] = 1;
            gPanelButtonIDs[size_t(k)] = rs.int32(QStringLiteral("ButtonID"));
            // Positions and sizes are stored in twips and converted here to pixels.
            b->setGeometry(ui::twipsToPixels(
                QRect(rs.int32(QStringLiteral("ButtonLeft")), rs.int32(QStringLiteral("ButtonTop")),
                      rs.int32(QStringLiteral("ButtonWidth")), rs.int32(QStringLiteral("ButtonHeight")))));
            b->setForeColor(quint32(rs.integer(QStringLiteral("ForeColor"))));
            b->setOverColor(quint32(rs.integer(QStringLiteral("OverColor"))));
            b->setDownColor(quint32(rs.integer(QStringLiteral("DownColor"))));
            b->setCaption(rs.text(QStringLiteral("Caption")));
            pictureColumn(b, QStringLiteral("DownPicture"), &GraphicButton::setDownPicture);
            b->setFont(
                fontFrom(b->Font(), rs.text(QStringLiteral("Font")), rs.number(QStringLiteral("FontSize"))));
            b->setCaption(QString());
            b->setCaption(rs.text(QStringLiteral("Caption")));
            pictureColumn(b, QStringLiteral("OverPicture"), &GraphicButton::setOverPicture);
            pictureColumn(b, QStringLiteral("Picture"), &GraphicButton::setPicture);
            b->setToolTip(rs.text(QStringLiteral("Tip")));
            b->setUseMaskColor(rs.integer(QStringLiteral("UseMaskColor")) != 0);
            b->setMaskColor(quint32(rs.integer(QStringLiteral("MaskColor"))));
        } catch (const db::DbError&) {
        }
        b->setEnabled(true);
        b->setAutoRedraw(true);
        b->setVisible(true);
        // The index is captured by value, so each button reports its own position for as long as
        // it exists. Deleting the button ends the connection.
        connect(b, &GraphicButton::MouseDown, this,
                [this, k](int bt, int sh, float x, float y) { Butt_MouseDown(k, bt, sh, x, y); });
        connect(b, &GraphicButton::MouseUp, this,
                [this, k](int bt, int sh, float x, float y) { Butt_MouseUp(k, bt, sh, x, y); });
        connect(b, &GraphicButton::KeyPress, this, [this, k](int key) { Butt_KeyPress(k, key); });
    }
}

void frmMain::cmdMin_Click() {
    showMinimized();
}

// Leaves the program step by step. close() runs Form_Unload through closeEvent, so the timers have
// stopped before the database is closed in the last line.
void frmMain::cmdExit_Click() {
    showMinimized();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the minimising and the wait cursor appear before the steps below occupy the thread.
    QCoreApplication::processEvents();
    removeTrayIcon();
    if (Capwnd2->isVisible()) Capwnd2->stopCapture();
    close();
    // Tells the loops in the button handlers to stop: this function may be running inside one of
    // their actions, and they continue when it returns.
    commands->gExitRequested = true;
    QApplication::restoreOverrideCursor();
    cnMain.close();
}

// Draws the state as a coloured disc of 16 by 16 pixels with a darker rim. The tray icon and the
// link lamp both use it, so they show the same colour for the same state.
QIcon frmMain::trayIcon(TrayIcon icon) {
    QColor colour;
    switch (icon) {
    case TrayIcon::imgWorking:
        colour = QColor(0x30, 0x80, 0xF0);
        break;
    case TrayIcon::imgRun:
        colour = QColor(0x20, 0xC0, 0x40);
        break;
    case TrayIcon::imgTime:
        colour = QColor(0xF0, 0xC0, 0x20);
        break;
    case TrayIcon::imgNotFound:
        colour = QColor(0x90, 0x90, 0x90);
        break;
    case TrayIcon::imgStop:
        colour = QColor(0xE0, 0x30, 0x30);
        break;
    }
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker());
    p.drawEllipse(1, 1, 14, 14);
    return QIcon(pm);
}

// Returns the volume window's menu when that window exists. Otherwise it builds a menu of its own
// at the first call and keeps it for later ones; the main window owns it.
QMenu* frmMain::trayPopupMenu() {
    if (frmSetVol* vol = frmSetVol::instance()) return vol->mnuMain;
    if (!trayMenu) {
        trayMenu = new QMenu(this);
        mnuSetVol = trayMenu->addAction(QStringLiteral("音量(&V)"));
        mnuSetVol->setEnabled(false); // the volume window joins with the accessories
        QAction* about = trayMenu->addAction(QStringLiteral("关于(&A)"));
        QAction* quit = trayMenu->addAction(QStringLiteral("退出(&X)"));
        connect(about, &QAction::triggered, this, [this] {
            ui::MsgBox(kConsoleCaption + QStringLiteral("\n\n版本 ") +
                           QCoreApplication::applicationVersion() + QStringLiteral("\n") +
                           link->gControllerVersionText.left(18),
                       ui::vbInformation);
        });
        connect(quit, &QAction::triggered, this, &frmMain::cmdExit_Click);
    }
    return trayMenu;
}

void frmMain::addTrayIcon(bool trayAvailable) {
    // Either a tray icon or the lamp is set up, and only once; a repeated call changes nothing.
    if (tray || linkLamp->isVisibleTo(this)) return;
    const TrayState first{TrayIcon::imgWorking, QStringLiteral("ZQ 智能中央控制 正在查找控制器...")};
    // Asking for the menu here, before it is opened, creates it early when there is no volume
    // window. mnuSetVol then exists and setVolumeMenuEnabled can act on it.
    if (!trayAvailable) {
        // No tray on this desktop: the window itself shows the link state and offers the tray's menu.
        trayPopupMenu();
        showLinkLamp(first);
        linkLamp->show();
        linkLamp->raise();
        return;
    }
    tray = new QSystemTrayIcon(trayIcon(first.icon), this);
    tray->setToolTip(first.tip);
    if (frmSetVol* vol = frmSetVol::instance()) {
        // The volume window takes the tray's messages and brings its own menu.
        mnuSetVol = vol->mnuSetVol;
        // With the volume window as context, the connection ends when that window is destroyed. A
        // click and a double click are passed on as the tray codes its Form_MouseMove expects.
        connect(tray, &QSystemTrayIcon::activated, vol, [vol](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger) vol->Form_MouseMove(0, 0, kTrayLeftUp, 0);
            if (r == QSystemTrayIcon::DoubleClick) vol->Form_MouseMove(0, 0, kTrayLeftDoubleClick, 0);
        });
        tray->setContextMenu(vol->mnuMain);
        tray->show();
        return;
    }
    tray->setContextMenu(trayPopupMenu());
    // Without a volume window, a double click on the icon brings the main window back, from
    // minimised too, and to the front.
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick) {
            showNormal();
            raise();
            activateWindow();
        }
    });
    tray->show();
}

void frmMain::showLinkLamp(const TrayState& state) {
    linkLamp->setPixmap(trayIcon(state.icon).pixmap(16, 16));
    linkLamp->setToolTip(state.tip);
}

// With the volume window present, a left press acts as a left click on the tray icon if its volume
// entry is enabled; other presses act as a right click there. Without that window, any button
// opens the tray menu at the pointer.
void frmMain::linkLamp_MouseDown(int Button) {
    frmSetVol* vol = frmSetVol::instance();
    // A left press does what a click on the tray icon does once the volume window can be shown.
    if (Button == 1 && vol && vol->mnuSetVol->isEnabled()) {
        vol->Form_MouseMove(0, 0, kTrayLeftUp, 0);
        return;
    }
    if (vol) {
        vol->Form_MouseMove(0, 0, kTrayRightUp, 0);
        return;
    }
    trayPopupMenu()->popup(QCursor::pos());
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == linkLamp) {
        // The lamp's own clicks do not reach the window's background.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            linkLamp_MouseDown(vbButton(static_cast<QMouseEvent*>(event)->button()));
            return true;
        // Swallowed as well: a label passes unused mouse events to its parent, where a right
        // release could open a menu a second time and a double click would start the link.
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Called when leaving, on unloading and from the destructor. The null test and the reset at the
// end let these calls follow one another in any order.
void frmMain::removeTrayIcon() {
    if (!tray) return;
    tray->hide();
    delete tray;
    tray = nullptr;
}

void frmMain::trayChanged(const TrayState& state) {
    // The lamp is brought up to date even when it is hidden, so it needs no test for which of the
    // two displays is in use.
    showLinkLamp(state);
    if (!tray) return;
    tray->setIcon(trayIcon(state.icon));
    tray->setToolTip(state.tip);
}

void frmMain::setVolumes(const std::array<int, 4>& levels) {
    // Kept here even when there is no volume window to show them. SetVol raises no Change, so
    // levels reported by the controller are not sent back to it as commands, and it leaves muted
    // lines alone.
    volumes_ = levels;
    if (frmSetVol* vol = frmSetVol::instance())
        for (int i = 0; i < 4; ++i) vol->atvSetVol->SetVol(i, levels[size_t(i)]);
}

void frmMain::setVolumeMenuEnabled(bool enabled) {
    // The entry is null until a tray menu has been built or taken over. The volume window's own
    // entry is set too, since its menu may be the one in use.
    if (mnuSetVol) mnuSetVol->setEnabled(enabled);
    if (frmSetVol* vol = frmSetVol::instance()) vol->mnuSetVol->setEnabled(enabled);
}

// Muting is known only to the volume window's sliders; without that window a line counts as not
// muted.
bool frmMain::isMuted(int line) const {
    frmSetVol* vol = frmSetVol::instance();
    return vol && vol->atvSetVol->IsMute(line);
}

void frmMain::beep() {
    QApplication::beep();
}

void frmMain::enableMainWindow() {
    setEnabled(true);
}
