// Video input devices: which one the setting names, their formats, and the V4L2 standard and input of a
// device file.
#include "VideoInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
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

} // namespace zq::console
