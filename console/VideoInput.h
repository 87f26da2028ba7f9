// The video input devices of this computer (V4L2 capture cards, USB grabbers, cameras) as the console shows
// them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zq::console {

inline const QString kNoVideoDevice = QStringLiteral("没有视频输入设备");

struct VideoFormatInfo {
    QSize resolution;
    float maxFrameRate = 0;
    QString pixelFormat;
};

struct VideoDeviceInfo {
    QByteArray id; // the device file for a V4L2 device
    QString description;
    std::vector<VideoFormatInfo> formats;
};
// The value of CaptureDevice that names the device: its device file, else its description.
QString deviceSettingFor(const VideoDeviceInfo& device);
// "640 x 480, 30 帧/秒, YUYV": a line of the settings dialog's format list.
QString videoFormatText(const VideoFormatInfo& format);

// The device the setting CaptureDevice names: its device file (or a link to it) or its description; an empty
// setting takes the first device. -1 when none fits.
int chooseVideoInput(const std::vector<VideoDeviceInfo>& devices, const QString& setting);
// The format that shows a picture of `size` best: the smallest at least that large, else the largest.
// -1 when there is none or the size is empty.
int chooseVideoFormat(const std::vector<VideoFormatInfo>& formats, QSize size);

// The standards of the monitor command's list, as V4L2 standard sets: 0 NTSC, 1 PAL, 2 SECAM.
std::optional<quint64> videoStandardFor(int choice);
QString videoStandardName(int choice);
// The inputs of the monitor command's list: 0 "S-Video", 1 "AV1", 2 "AV2" (the device's input number).
QString videoInputName(int choice);

// VIDIOC_S_STD and VIDIOC_S_INPUT on a device file: 0, or the error number.
int setDeviceStandard(const QString& deviceFile, quint64 standard);
int setDeviceInput(const QString& deviceFile, int input);
// Whether `folder` holds a video device file (video0, video1, ...): a V4L2 device, the only kind the capture
// windows can show.
bool hasVideoDeviceFile(const QString& folder = QStringLiteral("/dev"));

// Where a running input's pictures go: a capture window.
class VideoReceiver {
public:
    virtual ~VideoReceiver() = default;
    virtual void showFrame(const QImage& frame) = 0;
};

// The device the console's capture windows show. One picture at a time: a start with another receiver moves
// it.
class VideoInput {
public:
    virtual ~VideoInput() = default;
    virtual std::vector<VideoDeviceInfo> devices() = 0;
    // Takes the device the setting names; false when there is none (no device, no working back-end).
    virtual bool open(const QString& deviceSetting) = 0;
    virtual bool isOpen() const = 0;
    virtual VideoDeviceInfo device() const = 0;
    // The format chosen in the settings dialog; -1: the one that suits the window.
    virtual int format() const = 0;
    virtual void setFormat(int index) = 0;
    // The picture goes to `receiver`, in the chosen format or else in the one that suits `size`.
    virtual void start(VideoReceiver* receiver, QSize size) = 0;
    virtual void stop() = 0;
    // The receiver the picture goes to while running, else null.
    virtual VideoReceiver* receiver() const = 0;
    // 0 when the device took the value, else the error number.
    virtual int setStandard(quint64 standard) = 0;
    virtual int setInput(int input) = 0;

    // A running device failed, with the reason.
    std::function<void(const QString&)> onFailure;
};

// No device at all: what tests and a computer without video inputs get.
class NullVideoInput : public VideoInput {
public:
    std::vector<VideoDeviceInfo> devices() override { return {}; }
    bool open(const QString&) override { return false; }
    bool isOpen() const override { return false; }
    VideoDeviceInfo device() const override { return {}; }
    int format() const override { return -1; }
    void setFormat(int) override {}
    void start(VideoReceiver*, QSize) override {}
    void stop() override {}
    VideoReceiver* receiver() const override { return nullptr; }
    int setStandard(quint64) override;
    int setInput(int) override;
};

// The input the console uses: Qt Multimedia's devices unless one was set. They come from the capture module,
// loaded when a device file is first seen; without the module there is no device.
VideoInput& videoInput();
void setVideoInput(VideoInput* input);
// A receiver about to go: the input in use stops when the picture goes there.
void releaseVideoReceiver(VideoReceiver* receiver);

// The capture module's file name, and its input; null with `error` set when the module does not load.
inline const QString kCaptureModule = QStringLiteral("zqcapture.so");
VideoInput* loadCaptureModule(const QString& path, QString* error);

// Registry value (application ZQControl, section Settings) naming the device.
inline const QString kCaptureDeviceSetting = QStringLiteral("CaptureDevice");
QString captureDeviceSetting();
void saveCaptureDeviceSetting(const QString& value);

} // namespace zq::console
