// The tray volume window: the volume control's steps sent to the controller, and the tray icon's messages.
#pragma once

#include "ZQVol.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <deque>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class frmMain;

namespace zq::console {

// One volume step waiting to be sent.
struct VolumeStepRow {
    int Channel = 0;
    int VolChange = 0;
    QDateTime SendTime;
    bool operator==(const VolumeStepRow& o) const { return Channel == o.Channel && VolChange == o.VolChange; }
};
using VolumeQueue = std::deque<VolumeStepRow>;

// Rows that raise an unmuted line i with level v back: v mod 5, then 5 for each whole 5.
VolumeQueue resetVolumeRows(int line, int level);

// Where the window goes next to the taskbar, in pixels. `margin` is 50 twips in pixels.
QPoint placeNearTray(const QRect& workArea, const QSize& screen, const QSize& window, const QPoint& current,
                     int margin);

// Tray icon messages as mouse-move values.
inline constexpr int kTrayLeftUp = 514;
inline constexpr int kTrayLeftDoubleClick = 515;
inline constexpr int kTrayRightUp = 517;

} // namespace zq::console

class frmSetVol : public QWidget {
    Q_OBJECT
public:
    // tickMs: tmrVol's interval, 10 ms.
    explicit frmSetVol(frmMain& main, int tickMs = 10);
    ~frmSetVol() override;

    // The window of this process, while it exists.
    static frmSetVol* instance();

    zq::console::ZQVol* atvSetVol;
    QCheckBox* chkAutoHide;
    QTimer tmrVol;
    QLabel* imgIcon;
    QMenu* mnuMain;
    QAction* mnuSetVol;
    QAction* mnuAbout;
    QAction* mnuExit;
    zq::console::VolumeQueue volumeQueue;

    void Form_Load();
    void atvSetVol_Change(int Channel, int Volume);
    void atvSetVol_ResetVol(int Channel, int Volume);
    void tmrVol_Timer();
    // The tray icon's message arrives as X (pixels).
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void mnuSetVol_Click();
    void mnuAbout_Click();
    void mnuExit_Click();
    void chkAutoHide_Click();
    void Form_Deactivate();
    void PlaceNearTray();
    // The about box's text.
    QString aboutText() const;
    // How often the tray menu was opened.
    int menuPopups() const { return menuPopups_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void sendVolumeFrame(const QByteArray& frame);
    void showOwned();
    frmMain& main_;
    bool exiting_ = false;
    int menuPopups_ = 0;
};
