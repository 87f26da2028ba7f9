// Video input devices: which one the setting names, their formats, V4L2 standard and input, and Qt
// Multimedia.
#include "VideoInput.h"

#include "os/RegistrySettings.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zq::console {

QString videoFormatText(const VideoFormatInfo& format) {
    QString text = QStringLiteral("%1 x %2").arg(format.resolution.width()).arg(format.resolution.height());
    if (format.maxFrameRate > 0)
        text += QStringLiteral(", %1 帧/秒").arg(double(format.maxFrameRate), 0, 'g', 3);
    if (!format.pixelFormat.isEmpty()) text += QStringLiteral(", ") + format.pixelFormat;
    return text;
}

QString deviceSettingFor(const VideoDeviceInfo& device) {
    return device.id.startsWith('/') ? QFile::decodeName(device.id) : device.description;
}

int chooseVideoInput(const std::vector<VideoDeviceInfo>& devices, const QString& setting) {
    const QString wanted = setting.trimmed();
    if (devices.empty()) return -1;
    if (wanted.isEmpty()) return 0;
    if (wanted.startsWith(QLatin1Char('/'))) {
        const QByteArray file = QFile::encodeName(wanted);
        const QString target = QFileInfo(wanted).canonicalFilePath();
        for (size_t i = 0; i < devices.size(); ++i) {
            const QString id = QFile::decodeName(devices[i].id);
            if (devices[i].id == file || (!target.isEmpty() && QFileInfo(id).canonicalFilePath() == target))
                return int(i);
        }
        return -1;
    }
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].description.compare(wanted, cs) == 0) return int(i);
    return -1;
}

int chooseVideoFormat(const std::vector<VideoFormatInfo>& formats, QSize size) {
    if (formats.empty() || size.isEmpty()) return -1;
    auto area = [](QSize s) { return qint64(s.width()) * s.height(); };
    // Better: large enough before too small; then the smaller area if large enough, the larger if not; then
    // the higher frame rate.
    auto better = [&](const VideoFormatInfo& a, const VideoFormatInfo& b) {
        const bool aFits = a.resolution.width() >= size.width() && a.resolution.height() >= size.height();
        const bool bFits = b.resolution.width() >= size.width() && b.resolution.height() >= size.height();
        if (aFits != bFits) return aFits;
        if (area(a.resolution) != area(b.resolution))
            return aFits ? area(a.resolution) < area(b.resolution) : area(a.resolution) > area(b.resolution);
        return a.maxFrameRate > b.maxFrameRate;
    };
    int best = 0;
    for (size_t i = 1; i < formats.size(); ++i)
        if (better(formats[i], formats[size_t(best)])) best = int(i);
    return best;
}

std::optional<quint64> videoStandardFor(int choice) {
    switch (choice) {
    case 0:
        return V4L2_STD_NTSC;
    case 1:
        return V4L2_STD_PAL;
    case 2:
        return V4L2_STD_SECAM;
    default:
        return std::nullopt;
    }
}

QString videoStandardName(int choice) {
    switch (choice) {
    case 0:
        return QStringLiteral("NTSC");
    case 1:
        return QStringLiteral("PAL");
    case 2:
        return QStringLiteral("SECAM");
    default:
        return QString::number(choice);
    }
}

QString videoInputName(int choice) {
    switch (choice) {
    case 0:
        return QStringLiteral("S-Video");
    case 1:
        return QStringLiteral("AV1");
    case 2:
        return QStringLiteral("AV2");
    default:
        return QString::number(choice);
    }
}

namespace {

template <typename T> int deviceIoctl(const QString& file, unsigned long request, T value) {
    if (file.isEmpty()) return ENODEV;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    while (::ioctl(fd, request, &value) != 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
    }
    ::close(fd);
    return err;
}

} // namespace

int setDeviceStandard(const QString& deviceFile, quint64 standard) {
    return deviceIoctl(deviceFile, VIDIOC_S_STD, v4l2_std_id(standard));
}

int setDeviceInput(const QString& deviceFile, int input) {
    return deviceIoctl(deviceFile, VIDIOC_S_INPUT, input);
}

bool hasVideoDeviceFile(const QString& folder) {
    return !QDir(folder)
                .entryList({QStringLiteral("video*")}, QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

int NullVideoInput::setStandard(quint64) {
    return ENODEV;
}
int NullVideoInput::setInput(int) {
    return ENODEV;
}

namespace {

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
        for (const QCameraDevice& d : cameras())
            out.push_back(deviceInfo(d));
        return out;
    }

    bool open(const QString& deviceSetting) override {
        const QList<QCameraDevice> list = cameras();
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
        QObject::connect(camera_.get(), &QCamera::errorOccurred, camera_.get(),
                         [this](QCamera::Error error, const QString& text) {
                             if (error == QCamera::NoError) return;
                             running_ = nullptr;
                             if (onFailure) onFailure(text);
                         });
        if (!session_) session_ = std::make_unique<QMediaCaptureSession>();
        session_->setCamera(camera_.get());
        format_ = -1;
        return true;
    }

    bool isOpen() const override { return camera_ != nullptr; }
    VideoDeviceInfo device() const override { return camera_ ? deviceInfo(device_) : VideoDeviceInfo{}; }

    int format() const override { return format_; }
    void setFormat(int index) override { format_ = index; }

    void start(QVideoSink* sink, QSize size) override {
        if (!camera_) return;
        const QList<QCameraFormat> list = device_.videoFormats();
        int i = format_;
        if (i < 0 || i >= list.size()) i = chooseVideoFormat(deviceInfo(device_).formats, size);
        if (i >= 0 && i < list.size() && !(camera_->cameraFormat() == list[i]))
            camera_->setCameraFormat(list[i]);
        if (session_->videoSink() != sink) session_->setVideoSink(sink);
        running_ = sink;
        camera_->start();
    }

    void stop() override {
        running_ = nullptr;
        if (camera_) camera_->stop();
        if (session_) session_->setVideoSink(nullptr);
    }

    QVideoSink* sink() const override { return running_.data(); }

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
        if (err == EBUSY && running_) {
            camera_->stop();
            err = request(file);
            camera_->start();
        }
        return err;
    }

    // Qt Multimedia's back-end (and the media framework under it) is loaded only on a computer that has a
    // video device file: without one there is nothing it could show.
    static QList<QCameraDevice> cameras() {
        if (!hasVideoDeviceFile()) return {};
        return QMediaDevices::videoInputs();
    }

    void release() {
        running_ = nullptr;
        if (session_) session_->setCamera(nullptr);
        camera_.reset();
        device_ = QCameraDevice();
    }

    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    QCameraDevice device_;
    QPointer<QVideoSink> running_;
    int format_ = -1;
};

VideoInput* gInput = nullptr;
QtVideoInput* gOwnInput = nullptr;

} // namespace

VideoInput& videoInput() {
    if (gInput) return *gInput;
    if (!gOwnInput) {
        // Released with the application, while Qt Multimedia is still there.
        gOwnInput = new QtVideoInput;
        qAddPostRoutine([] {
            delete gOwnInput;
            gOwnInput = nullptr;
        });
    }
    return *gOwnInput;
}

void setVideoInput(VideoInput* input) {
    gInput = input;
}

void releaseVideoSink(QVideoSink* sink) {
    VideoInput* in = gInput ? gInput : gOwnInput;
    if (in && sink && in->sink() == sink) in->stop();
}

QString captureDeviceSetting() {
    return os::GetSetting(QStringLiteral("ZQControl"), QStringLiteral("Settings"), kCaptureDeviceSetting)
        .trimmed();
}

void saveCaptureDeviceSetting(const QString& value) {
    os::SaveSetting(QStringLiteral("ZQControl"), QStringLiteral("Settings"), kCaptureDeviceSetting, value);
}

} // namespace zq::console
