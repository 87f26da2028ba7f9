// The video input on Qt Multimedia, in a module of its own: the console loads it only on a computer with a
// video device file, so that without one it carries neither Qt Multimedia nor the media framework under it.
#include "VideoInput.h"

#include <QCamera>
#include <QCameraDevice>
#include <QFile>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <cerrno>
#include <memory>

namespace zq::console {
namespace {

// The formats keep the order of videoFormats(), because start() uses an index chosen from this
// list on the device's own list.
VideoDeviceInfo deviceInfo(const QCameraDevice& d) {
    VideoDeviceInfo info{d.id(), d.description(), {}};
    for (const QCameraFormat& f : d.videoFormats())
        info.formats.push_back(
            {f.resolution(), f.maxFrameRate(), QVideoFrameFormat::pixelFormatToString(f.pixelFormat())});
    return info;
}

// Qt Multimedia's camera on the chosen device; its device file takes the V4L2 requests.
class QtVideoInput : public VideoInput {
public:
    std::vector<VideoDeviceInfo> devices() override {
        std::vector<VideoDeviceInfo> out;
        for (const QCameraDevice& d : QMediaDevices::videoInputs())
            out.push_back(deviceInfo(d));
        return out;
    }

    // Picks a device by the setting and prepares its camera without starting it. The chosen index
    // is valid for both lists because they are built in the same order. When the choice is the
    // device already open, camera, receiver and format stay untouched; when there is none, the old
    // camera is let go and the result is false.
    bool open(const QString& deviceSetting) override {
        const QList<QCameraDevice> list = QMediaDevices::videoInputs();
        std::vector<VideoDeviceInfo> infos;
        for (const QCameraDevice& d : list)
            infos.push_back(deviceInfo(d));
        const int i = chooseVideoInput(infos, deviceSetting);
        if (i < 0) {
            release();
            return false;
        }
        if (camera_ && list[i] == device_) return true;
        release();
        device_ = list[i];
        camera_ = std::make_unique<QCamera>(device_);
        // The camera is also the connection's context, so the handler goes away with it. The
        // receiver is cleared before onFailure runs, so no further frame is passed on and
        // receiver() already answers null there.
        QObject::connect(camera_.get(), &QCamera::errorOccurred, camera_.get(),
                         [this](QCamera::Error error, const QString& text) {
                             if (error == QCamera::NoError) return;
                             receiver_ = nullptr;
                             if (onFailure) onFailure(text);
                         });
        // Session and sink are made once and serve each later camera. The frame handler reads
        // receiver_ at each frame, so frames that arrive after stop() are dropped.
        if (!session_) {
            session_ = std::make_unique<QMediaCaptureSession>();
            sink_ = std::make_unique<QVideoSink>();
            QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(),
                             [this](const QVideoFrame& frame) {
                                 if (receiver_ && frame.isValid()) receiver_->showFrame(frame.toImage());
                             });
            session_->setVideoSink(sink_.get());
        }
        session_->setCamera(camera_.get());
        // A format index counts in one device's list and means nothing for the next, so it falls
        // back to -1, the choice by size.
        format_ = -1;
        return true;
    }

    bool isOpen() const override { return camera_ != nullptr; }
    VideoDeviceInfo device() const override { return camera_ ? deviceInfo(device_) : VideoDeviceInfo{}; }

    int format() const override { return format_; }
    void setFormat(int index) override { format_ = index; }

    void start(VideoReceiver* receiver, QSize size) override {
        if (!camera_) return;
        const QList<QCameraFormat> list = device_.videoFormats();
        int i = format_;
        // An index outside the list, -1 included, is replaced by the best match for the wanted
        // size. If that finds nothing either, the camera keeps the format it has.
        if (i < 0 || i >= list.size()) i = chooseVideoFormat(deviceInfo(device_).formats, size);
        if (i >= 0 && i < list.size() && !(camera_->cameraFormat() == list[i]))
            camera_->setCameraFormat(list[i]);
        receiver_ = receiver;
        camera_->start();
    }

    void stop() override {
        receiver_ = nullptr;
        if (camera_) camera_->stop();
    }

    VideoReceiver* receiver() const override { return receiver_; }

    // Returns 0 or an error number in the manner of errno, as setInput does; withDevice adds
    // ENODEV for no camera and ENOTTY for an id that is not a device file.
    int setStandard(quint64 standard) override {
        return withDevice([&](const QString& file) { return setDeviceStandard(file, standard); });
    }
    int setInput(int input) override {
        return withDevice([&](const QString& file) { return setDeviceInput(file, input); });
    }

private:
    // A device busy streaming takes the request while the picture pauses.
    int withDevice(const std::function<int(const QString&)>& request) {
        if (!camera_) return ENODEV;
        const QString file = QFile::decodeName(device_.id());
        if (!file.startsWith(QStringLiteral("/dev/"))) return ENOTTY;
        int err = request(file);
        // Tried once more with the stream stopped, and only when a receiver shows that a picture
        // is running. The camera starts again whatever the second try returns, and that second
        // result is the one reported.
        if (err == EBUSY && receiver_) {
            camera_->stop();
            err = request(file);
            camera_->start();
        }
        return err;
    }

    void release() {
        receiver_ = nullptr;
        // The session lets go of the camera before it is destroyed, so it does not keep a pointer
        // to a deleted object.
        if (session_) session_->setCamera(nullptr);
        camera_.reset();
        device_ = QCameraDevice();
    }

    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QCamera> camera_;
    QCameraDevice device_;
    std::unique_ptr<QMediaCaptureSession> session_; // goes first, before what it shows
    VideoReceiver* receiver_ = nullptr;
    int format_ = -1;
};

} // namespace
} // namespace zq::console

// C linkage keeps the exported name plain, so a loader can look it up by that name. The caller
// receives a new object and owns it.
extern "C" Q_DECL_EXPORT zq::console::VideoInput* zqCreateVideoInput() {
    return new zq::console::QtVideoInput;
}
