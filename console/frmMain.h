// The console main window: template look, main and panel buttons, the three pages, keys, tray, leaving.
#pragma once

#include "CaptureWindow.h"
#include "ConsoleCommands.h"
#include "ConsoleState.h"
#include "ControllerLink.h"
#include "GraphicButton.h"
#include "Maquee.h"
#include "NetworkRelay.h"

#include <QImage>
#include <QSystemTrayIcon>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QAction;

namespace zq::console {

// A page of the control area, or any surface that shows a picture as drawn.
class ConsolePage : public QWidget {
    Q_OBJECT
public:
    explicit ConsolePage(QWidget* parent = nullptr);
    QImage Picture;
    void setPicture(const QImage& picture);

signals:
    void MouseDown(int Button, int Shift);
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace zq::console

class frmMenu;

class frmMain : public QWidget, public zq::console::LinkStatusSink {
    Q_OBJECT
public:
    explicit frmMain(zq::console::LinkTimings timings = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    std::array<zq::GraphicButton*, 12> Item{};
    std::array<QLabel*, 12> ItemLight{};
    QImage IndicatorOn, IndicatorOff, ledon, ledoff;
    std::array<QImage, 2> imgButton; // default normal and pressed pictures of panel buttons
    zq::GraphicButton* cmdMin;
    zq::GraphicButton* cmdExit;
    std::array<zq::console::ConsolePage*, 3> panel{};
    std::vector<zq::GraphicButton*> Butt; // element 0: the hidden pattern
    zq::Maquee* maqAdv;
    zq::console::CaptureWindow* Capwnd2;
    zq::console::CaptureWindow* SDK_20001;
    QImage Picture; // the window's background as drawn

    // Status page lamps.
    std::array<QLabel*, 6> imgVideo1Status{}, imgVideo2Status{}, imgAudio1Status{}, imgAudio2Status{},
        imgSwitchStatus{};
    std::array<QLabel*, 2> imgPower{};
    std::array<QLabel*, 3> imgScreen{}, imgVGA{};

    // Action lists of the main buttons and of the panel on the button page.
    std::array<zq::console::ActionList, 12> rsMainPressActions, rsMainReleaseActions;
    zq::console::ActionList rsPanelActions;
    std::vector<int> gPanelButtonIDs;  // 1-based: element 0 unused
    std::vector<int> gRotatePositions; // likewise

    std::unique_ptr<zq::console::ControllerLink> link;
    std::unique_ptr<zq::console::ConsoleCommands> commands;
    std::unique_ptr<zq::console::NetworkRelay> relay; // set up by the load; null without the network
    bool useNetwork = true;

    frmMenu* menuForm = nullptr;
    QSystemTrayIcon* tray = nullptr;
    // Without a tray: the link state's icon with the tray's tip, at the window's top left corner.
    QLabel* linkLamp = nullptr;
    QMenu* trayMenu = nullptr;
    QAction* mnuSetVol = nullptr;
    bool blnDragging = false;
    int lngDragX = 0, lngDragY = 0;
    bool unloaded = false;

    // The PC functions -3 to -9 (PcFunctions) plug in here; without them they do nothing.
    void setPcFunctions(zq::console::PcCommandExecutor* pc) { pcFunctions_ = pc; }
    zq::console::PcCommandExecutor* pcFunctions() const { return pcFunctions_; }

    void Form_Load();
    void Form_Unload();
    void Form_DblClick();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Form_MouseUp(int Button, int Shift, float X, float Y);
    void panel_MouseDown(int Index, int Button, int Shift);
    void Item_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Item_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Butt_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Butt_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Butt_KeyPress(int Index, int KeyAscii);
    void cmdMin_Click();
    void cmdExit_Click();
    void LoadPanelButtons(int panelNumber);
    // The status lamps as the controller has not reported them yet.
    void resetStatusLamps();
    // Captions and lamps of the status page for the controller model, inside the page as it is now.
    void placeStatusPage();
    int statusPageModel() const { return statusModel_; }
    // Adds the tray icon; on a desktop without a tray the window shows the link lamp instead.
    void addTrayIcon(bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable());
    void removeTrayIcon();
    // The tray's menu: the volume window's, or the window's own when there is no volume window.
    QMenu* trayPopupMenu();
    // A press on the link lamp: the tray icon's click (left) or its menu.
    void linkLamp_MouseDown(int Button);
    // The template menu at the pointer, when template switching is allowed.
    void popupTemplateMenu();
    int templateMenuPopups() const { return menuPopups_; }

    // LinkStatusSink
    void trayChanged(const zq::console::TrayState& state) override;
    void showControllerStatus(const zq::console::LampStates& lamps) override;
    void setVolumes(const std::array<int, 4>& levels) override;
    void setVolumeMenuEnabled(bool enabled) override;
    bool isMuted(int line) const override;
    void beep() override;
    void enableMainWindow() override;

    static QIcon trayIcon(zq::console::TrayIcon icon);

signals:
    void unloadedSignal();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PcBridge;
    void runAction(const zq::console::ButtonAction& a);
    void buildStatusPage();
    void addShortcuts();
    void setLamp(QLabel* lamp, bool lit);
    void showLinkLamp(const zq::console::TrayState& state);
    std::unique_ptr<PcBridge> pcBridge_;
    std::unique_ptr<zq::console::VideoWindowCommands> videoCommands_;
    zq::console::PcCommandExecutor* pcFunctions_ = nullptr;
    std::array<int, 4> volumes_{};
    int menuPopups_ = 0;
    int statusModel_ = 1; // the window's design until the load sets gControllerVersion's layout
};
