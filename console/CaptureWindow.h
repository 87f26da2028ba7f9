// A capture window: the video input's picture in a widget, dark with a tip when there is no device, and the
// monitor commands -100 to -103 on the template's video window.
#pragma once

#include "ConsoleInterfaces.h"
#include "VideoInput.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace zq::console {

class CaptureWindow : public QWidget, public VideoReceiver {
    Q_OBJECT
public:
    explicit CaptureWindow(QWidget* parent = nullptr);
    ~CaptureWindow() override;

    // Opens the device CaptureDevice names and shows its picture; false, dark with the tip, when there is
    // none.
    bool start();
    // Stops the picture; keepPicture leaves its last frame on show.
    void stopCapture(bool keepPicture = false);
    // The picture size asked of the device; false for an empty size.
    bool resizeVideo(int width, int height);
    QSize videoSize() const { return videoSize_; }
    bool isRunning() const;
    // The settings dialog's choice: CaptureDevice names the device, the picture restarts in `format` (-1: the
    // one that suits the window) when it was running.
    void useDevice(const VideoDeviceInfo& device, int format);

    bool showsNoDevice() const { return noDevice_; }
    // A line over the picture's foot, for what the device refused; it goes after a while.
    void showStatus(const QString& text);
    QString statusText() const;
    const QImage& picture() const { return picture_; }
    // A picture of the running input.
    void showFrame(const QImage& frame) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setNoDevice(bool none);
    void placeStatusLine();

    QImage picture_;
    QSize videoSize_{260, 195};
    bool noDevice_ = false;
    QString ownToolTip_;
    QLabel* statusLine_;
    QTimer statusTimer_;
};

// The monitor commands on the template's video window (standard, input, operation, settings).
class VideoWindowCommands : public VideoCapture {
public:
    struct Hooks {
        std::function<CaptureWindow*()> window; // the video window of the capture card type
        std::function<int()> cardType;
        std::function<void(const QString&)> setVideoMenuText; // mnuVideo's caption
        std::function<void(int focus)> openSettings;          // 0 the device list, 1 the format list
    };
    explicit VideoWindowCommands(Hooks hooks) : hooks_(std::move(hooks)) {}

    void standard(int choice) override;
    void input(int choice) override;
    void operation(int choice) override;
    void settings(int choice) override;

private:
    void report(const QString& text);
    Hooks hooks_;
};

// The status line's text for a value the device refused with error number `err`.
QString deviceRefusal(const QString& what, int err);

} // namespace zq::console
