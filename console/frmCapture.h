// The full-screen video monitor window and the operations it asks of the capture controls.
#pragma once

#include <QSize>
#include <QVariantList>
#include <QWidget>

class QMenu;
class QAction;
class QPushButton;
class frmMain;

namespace zq::console {

// The capture controls by their dispatch numbers: this window's two and the main window's two.
enum class CaptureControl { Capwnd1, SDK_20001, MainCapwnd2, MainSDK_20001 };

namespace capture {
inline constexpr int Connect = 8, Format = 24, Overlay = 11, Preview = 12, Size = 19, Stop = 17, Disconnect = 9;
inline constexpr int Running = 6; // property of the capture window
inline constexpr int CardShow = 53, CardStop = 18;
} // namespace capture

class CaptureWindow;

class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    // The full-screen window's capture windows while it is open (null when it closes).
    virtual void attachWindow(CaptureControl, CaptureWindow*) {}
    virtual void call(CaptureControl control, int dispatch, const QVariantList& args = {}) = 0;
    virtual int property(CaptureControl control, int dispatch) = 0;
    // The screen at width × height for as long as the window is active, not stored.
    virtual void setTemporaryDisplayMode(const QSize& size) = 0;
    // The screen mode stored by the system.
    virtual void restoreDisplayMode() = 0;
};

// The capture controls are capture windows on the video input: connect, preview, overlay and show start the
// picture, size asks the device for a picture size, stop pauses it, disconnect and the card's stop end it.
// No screen mode is switched: the full-screen window takes the screen as it is.
class ConsoleCaptureBackend : public CaptureBackend {
public:
    explicit ConsoleCaptureBackend(frmMain& main) : main_(main) {}
    void attachWindow(CaptureControl control, CaptureWindow* window) override;
    void call(CaptureControl control, int dispatch, const QVariantList& args = {}) override;
    int property(CaptureControl control, int dispatch) override;
    void setTemporaryDisplayMode(const QSize&) override {}
    void restoreDisplayMode() override {}

private:
    CaptureWindow* window(CaptureControl control) const;
    frmMain& main_;
    CaptureWindow* capwnd1_ = nullptr;
    CaptureWindow* sdk1_ = nullptr;
};

// The back-end the console's capture windows use; the console's own when none is set.
CaptureBackend& captureBackend(frmMain& main);
void setCaptureBackend(CaptureBackend* backend);

// The menu command "视频最大化(&C)": hides the main window, stops its small picture, shows frmCapture.
void ShowCaptureWindow(frmMain& main, bool menuEnabled);

} // namespace zq::console

class frmCapture : public QWidget {
    Q_OBJECT
public:
    frmCapture(frmMain& main, zq::console::CaptureBackend& backend);
    ~frmCapture() override;

    zq::console::CaptureWindow* Capwnd1;
    zq::console::CaptureWindow* SDK_20001;
    QPushButton* cmdExit;
    QMenu* mnuPop;
    QAction* mnuExit;
    QSize displayMode; // the mode record between load and activation

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void cmdExit_Click();
    void mnuExit_Click();
    void Capwnd1_KeyDown(int KeyCode, int Shift);
    int menuPopups() const { return menuPopups_; }
    bool left() const { return left_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave();
    frmMain& main_;
    zq::console::CaptureBackend& backend_;
    bool active_ = false;
    bool left_ = false;
    int menuPopups_ = 0;
};
