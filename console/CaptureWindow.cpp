// Capture windows paint the video input's frames; the monitor commands map onto the device and the window.
#include "CaptureWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <cerrno>

namespace zq::console {

namespace {
// Shows live video in a widget and turns numbered monitor commands into calls on the device and
// that widget. All windows share the input returned by videoInput(), and the window registered
// there as receiver is the running one. Starting opens the device and registers the window; frames
// then arrive at showFrame, which stores the picture for paintEvent to draw. VideoWindowCommands
// checks each choice and reports refusals on the window's status line.
constexpr int kStatusShownMs = 8000;
}

CaptureWindow::CaptureWindow(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusLine_->setWordWrap(true);
    statusLine_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 170); padding: 2px 4px; }"));
    statusLine_->hide();
    statusTimer_.setSingleShot(true);
    statusTimer_.setInterval(kStatusShownMs);
    connect(&statusTimer_, &QTimer::timeout, statusLine_, &QLabel::hide);
}

CaptureWindow::~CaptureWindow() {
    // The input knows its receiver by pointer, so the window must be let go before it is
    // destroyed.
    releaseVideoReceiver(this);
}

bool CaptureWindow::start() {
    VideoInput& in = videoInput();
    if (!in.open(captureDeviceSetting())) {
        setNoDevice(true);
        return false;
    }
    setNoDevice(false);
    // The callback stays with the input and can outlive this window. QPointer turns null when the
    // window is destroyed, so a later failure is then ignored.
    QPointer<CaptureWindow> self(this);
    in.onFailure = [self](const QString& text) {
        if (self) self->showStatus(QStringLiteral("视频输入设备出错：") + text);
    };
    in.start(this, videoSize_);
    return true;
}

void CaptureWindow::stopCapture(bool keepPicture) {
    VideoInput& in = videoInput();
    // Another window may be the receiver by now; stopping unconditionally would cut off its
    // picture.
    if (isRunning()) in.stop();
    if (!keepPicture) {
        picture_ = QImage();
        update();
    }
}

bool CaptureWindow::resizeVideo(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    videoSize_ = QSize(width, height);
    // Starting again while running applies the new size at once. Otherwise the size is only
    // remembered for the next start.
    if (isRunning()) videoInput().start(this, videoSize_);
    return true;
}

bool CaptureWindow::isRunning() const {
    return videoInput().receiver() == this;
}

void CaptureWindow::useDevice(const VideoDeviceInfo& device, int format) {
    VideoInput& in = videoInput();
    // Read before anything is stopped, because stopping changes who the receiver is and the
    // restart at the end depends on the earlier state.
    const bool wasRunning = isRunning();
    if (device.id != in.device().id || !in.isOpen()) {
        // Saved before opening, since both the open below and start() take the device from this
        // setting. If the open fails, the new choice stays saved.
        saveCaptureDeviceSetting(deviceSettingFor(device));
        if (wasRunning) stopCapture(true);
        if (!in.open(captureDeviceSetting())) {
            setNoDevice(true);
            return;
        }
    }
    in.setFormat(format);
    if (wasRunning) start();
}

void CaptureWindow::showFrame(const QImage& frame) {
    // A frame delivered after the window stopped being the receiver is dropped, so it cannot bring
    // back a picture that stopCapture cleared.
    if (frame.isNull() || !isRunning()) return;
    picture_ = frame;
    update();
}

void CaptureWindow::setNoDevice(bool none) {
    // Repeated calls must end here: a second call with true would store the no-device text as the
    // window's own tooltip, and the original could not be restored.
    if (none == noDevice_) return;
    if (none) ownToolTip_ = toolTip();
    noDevice_ = none;
    setToolTip(none ? kNoVideoDevice : ownToolTip_);
    if (none) picture_ = QImage();
    update();
}

void CaptureWindow::showStatus(const QString& text) {
    statusLine_->setText(text);
    placeStatusLine();
    statusLine_->show();
    statusLine_->raise();
    // Starting a running timer restarts it, so a new message gets its full 8000 ms even when it
    // replaces an older one.
    statusTimer_.start();
}

QString CaptureWindow::statusText() const {
    return statusLine_->isHidden() ? QString() : statusLine_->text();
}

void CaptureWindow::placeStatusLine() {
    // The text wraps, so the height depends on the window's width and is worked out again on each
    // resize and each new message.
    const int h = statusLine_->heightForWidth(width());
    const int lineHeight = h > 0 ? h : statusLine_->sizeHint().height();
    statusLine_->setGeometry(0, height() - lineHeight, width(), lineHeight);
}

void CaptureWindow::resizeEvent(QResizeEvent*) {
    placeStatusLine();
}

void CaptureWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!picture_.isNull()) {
        // Keeps the proportions and centres the result: a 320x240 picture in a 400x240 window
        // stays 320x240 and is drawn at x 40, y 0, with black bars at both sides.
        const QSize shown = picture_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_);
    }
    if (noDevice_) {
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, kNoVideoDevice);
    }
}

QString deviceRefusal(const QString& what, int err) {
    // Known errors get a fixed phrase; an unlisted one also carries the system's own text, so that
    // its cause is not lost.
    switch (err) {
    case ENOTTY:
    case EOPNOTSUPP:
        return QStringLiteral("视频输入设备不支持设置") + what;
    case EINVAL:
    case ERANGE:
        return QStringLiteral("视频输入设备不接受") + what;
    case ENODEV:
    case ENOENT:
        return kNoVideoDevice + QStringLiteral("，不能设置") + what;
    default:
        return QStringLiteral("视频输入设备不接受") + what + QStringLiteral("：") + qt_error_string(err);
    }
}

void VideoWindowCommands::report(const QString& text) {
    // The hook may be unset or return no window; the message is then dropped.
    if (CaptureWindow* w = hooks_.window ? hooks_.window() : nullptr) w->showStatus(text);
}

void VideoWindowCommands::standard(int choice) {
    const std::optional<quint64> standard = videoStandardFor(choice);
    if (!standard) {
        report(QStringLiteral("视频制式 %1 无效").arg(choice));
        return;
    }
    if (const int err = videoInput().setStandard(*standard))
        report(deviceRefusal(QStringLiteral("视频制式 ") + videoStandardName(choice), err));
}

void VideoWindowCommands::input(int choice) {
    if (choice < 0) {
        report(QStringLiteral("视频通道 %1 无效").arg(choice));
        return;
    }
    if (const int err = videoInput().setInput(choice))
        report(deviceRefusal(QStringLiteral("视频通道 ") + videoInputName(choice), err));
}

void VideoWindowCommands::operation(int choice) {
    CaptureWindow* w = hooks_.window ? hooks_.window() : nullptr;
    if (!w) return;
    const bool card = hooks_.cardType && hooks_.cardType() == 2;
    switch (choice) {
    case 0: // 开始
        // Choosing start again while running does nothing, so the device is not reopened.
        if (!w->isRunning()) w->start();
        return;
    case 1: // 暂停: the last frame stays
        w->stopCapture(true);
        return;
    case 2: // 停止
        w->stopCapture(false);
        return;
    case 3: // 显示视频
        // Showing and hiding apply only to card type 2. The menu caption is changed along with the
        // window and names the opposite action.
        if (!card) return;
        w->show();
        if (hooks_.setVideoMenuText) hooks_.setVideoMenuText(QStringLiteral("隐藏视频"));
        return;
    case 4: // 隐藏视频
        if (!card) return;
        w->hide();
        if (hooks_.setVideoMenuText) hooks_.setVideoMenuText(QStringLiteral("显示视频"));
        return;
    default:
        report(QStringLiteral("视频操作 %1 无效").arg(choice));
        return;
    }
}

void VideoWindowCommands::settings(int choice) {
    if (choice < 0 || choice > 3) {
        report(QStringLiteral("视频设置 %1 无效").arg(choice));
        return;
    }
    // Choices 0 and 1 put the focus on the device list, 2 and 3 on the format list.
    if (hooks_.openSettings) hooks_.openSettings(choice < 2 ? 0 : 1);
}

} // namespace zq::console
