// SerialPort over QSerialPort: port numbers to devices, settings text, checked I/O, drain before close.
#include "SerialPort.h"

#include "os/RegistrySettings.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zq::comm {

namespace {
const QString kApp = QStringLiteral("ZQControl");
const QString kSection = QStringLiteral("Settings");

// Setting name for a port number: port 3 is looked up as ComDevice3.
QString deviceKey(int port) { return QStringLiteral("ComDevice%1").arg(port); }

// The user is told why in the system's words: the driver's texts are English.
QString reasonText(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::PermissionError: return QStringLiteral("没有使用该端口设备的权限");
    case QSerialPort::UnsupportedOperationError: return QStringLiteral("端口设备不支持该操作");
    case QSerialPort::WriteError: return QStringLiteral("向端口写入失败");
    case QSerialPort::ResourceError: return QStringLiteral("端口设备已断开");
    default: return QStringLiteral("该设备不是可用的串行端口");
    }
}
} // namespace

// A stored mapping wins; without one, port 3 becomes /dev/ttyS2. Numbers below 1 give an empty
// path, which setPortOpen reports as comPortInvalid.
QString devicePathForPort(int port) {
    if (port < 1) return {};
    QString mapped = os::GetSetting(kApp, kSection, deviceKey(port));
    if (!mapped.isEmpty()) return mapped;
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

bool setDevicePathForPort(int port, const QString& device) {
    return os::SaveSetting(kApp, kSection, deviceKey(port), device);
}

// The what_ text is built from the members, not from the description parameter that has been moved
// from, so number_ and description_ must stay declared before what_.
CommError::CommError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QStringLiteral("%1: %2").arg(number_).arg(description_).toUtf8()) {}

// Counts 1.5 stop bits (stored as 3) as 2, so the result is a whole number that is never too
// small. "9600,n,8,1" gives 1 + 8 + 0 + 1 = 10, "1200,e,7,2" gives 1 + 7 + 1 + 2 = 11.
int LineSettings::bitsPerChar() const { return 1 + dataBits + (parity == 'n' ? 0 : 1) + (stopBits == 1 ? 1 : 2); }

QString LineSettings::text() const {
    QString stop = stopBits == 3 ? QStringLiteral("1.5") : QString::number(stopBits);
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QChar(parity)).arg(dataBits).arg(stop);
}

LineSettings parseSettings(const QString& text) {
    const QStringList parts = text.split(',');
    auto invalid = [&] { return CommError(comInvalidValue, QStringLiteral("无效的端口设置: ") + text); };
    if (parts.size() != 4) throw invalid();
    LineSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) throw invalid();
    QString parity = parts[1].trimmed().toLower();
    // The length test is needed because an empty field or a run such as "eo" would also count as
    // contained in the list.
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity)) throw invalid();
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 4 || s.dataBits > 8) throw invalid();
    QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1")) s.stopBits = 1;
    else if (stop == QLatin1String("2")) s.stopBits = 2;
    else if (stop == QLatin1String("1.5")) s.stopBits = 3;
    else throw invalid();
    return s;
}

// Line time rounded up to a whole millisecond, plus half again and 200 ms of slack, capped at ten
// minutes. For 960 bytes at "9600,n,8,1": 960 * 10 * 1000 / 9600 = 1000 ms, so the bound is 1700
// ms.
int drainBoundMs(qint64 bytes, const LineSettings& settings) {
    if (bytes <= 0) return 0;
    qint64 lineMs = (bytes * settings.bitsPerChar() * 1000 + settings.baud - 1) / settings.baud;
    return int(std::min<qint64>(lineMs * 3 / 2 + 200, 600000));
}

SerialPort::SerialPort(QObject* parent) : QObject(parent) {
    connect(&serial_, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
    connect(&serial_, &QSerialPort::errorOccurred, this, &SerialPort::onErrorOccurred);
}

// May block as long as setPortOpen(false) does, since both drain the output first.
SerialPort::~SerialPort() {
    if (serial_.isOpen()) {
        drainOutput();
        serial_.close();
    }
}

void SerialPort::setCommPort(int port) {
    if (serial_.isOpen()) throw CommError(comPortOpenNow, QStringLiteral("端口打开时不能改变端口号"));
    port_ = port;
}

QString SerialPort::devicePath() const { return devicePathForPort(port_); }

void SerialPort::setSettings(const QString& text) {
    // The parser throws before the assignment, so an invalid text leaves the earlier settings in
    // place.
    settings_ = parseSettings(text);
    if (serial_.isOpen()) applySettings();
}

bool SerialPort::PortOpen() const { return serial_.isOpen(); }

void SerialPort::applySettings() {
    // Termios has no 4-bit characters; mark and space parity are left to the driver.
    static const QSerialPort::DataBits kBits[] = {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                                  QSerialPort::Data8};
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (settings_.parity) {
    case 'e': parity = QSerialPort::EvenParity; break;
    case 'o': parity = QSerialPort::OddParity; break;
    case 'm': parity = QSerialPort::MarkParity; break;
    case 's': parity = QSerialPort::SpaceParity; break;
    default: break;
    }
    QSerialPort::StopBits stop = settings_.stopBits == 2   ? QSerialPort::TwoStop
                                 : settings_.stopBits == 3 ? QSerialPort::OneAndHalfStop
                                                           : QSerialPort::OneStop;
    // The range test stands first to keep the index dataBits - 5 from going negative. The chain
    // stops at the first setter that fails, so the error read below belongs to that setter.
    bool ok = settings_.dataBits >= 5 && serial_.setDataBits(kBits[settings_.dataBits - 5]) &&
              serial_.setBaudRate(settings_.baud) && serial_.setParity(parity) && serial_.setStopBits(stop) &&
              serial_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        QString why = settings_.dataBits < 5 ? QStringLiteral("%1 个数据位无法设置").arg(settings_.dataBits)
                                             : reasonText(serial_.error());
        throw CommError(comSettingsRefused, QStringLiteral("端口设置 %1 无法使用: %2").arg(settings_.text(), why));
    }
}

void SerialPort::setPortOpen(bool open) {
    if (!open) {
        // Closing a closed port does nothing, whereas opening an open one throws.
        if (!serial_.isOpen()) return;
        drainOutput();
        serial_.close();
        return;
    }
    if (serial_.isOpen()) throw CommError(comPortAlreadyOpen, QStringLiteral("端口已经打开"));
    const QString path = devicePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw CommError(comPortInvalid, QStringLiteral("端口号无效 (COM%1)").arg(port_));
    // A loss noted during an earlier opening must not carry over: onErrorOccurred ignores errors
    // while this flag is set, and Output would report the old text.
    lostPending_ = false;
    serial_.setPortName(path);
    if (inBufferSize_ > 0) serial_.setReadBufferSize(inBufferSize_);
    if (!serial_.open(QIODevice::ReadWrite)) {
        QSerialPort::SerialPortError e = serial_.error();
        // Opening a device that is no terminal fails on its first terminal call.
        const QString text = reasonText(e == QSerialPort::UnsupportedOperationError ? QSerialPort::UnknownError : e);
        serial_.clearError();
        if (e == QSerialPort::DeviceNotFoundError)
            throw CommError(comPortInvalid, QStringLiteral("端口号无效 (COM%1)").arg(port_));
        // A permission error on a device we may use means another holder has locked it.
        if (e == QSerialPort::PermissionError && ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0)
            throw CommError(comPortAlreadyOpen, QStringLiteral("端口已经打开"));
        throw CommError(comOpenFailed, text);
    }
    try {
        // The line settings go to the device after it is open. A refusal closes it again, so the
        // caller is not left with an open port on the wrong settings.
        applySettings();
    } catch (...) {
        serial_.close();
        throw;
    }
}

void SerialPort::setRThreshold(int count) { rthreshold_ = std::max(0, count); }

int SerialPort::InBufferCount() const { return serial_.isOpen() ? int(serial_.bytesAvailable()) : 0; }

void SerialPort::setInBufferCount(int count) {
    // Zero is the one meaningful value; other counts are ignored, even on a closed port.
    if (count != 0) return;
    if (!serial_.isOpen()) throw CommError(comPortNotOpen, QStringLiteral("端口没有打开"));
    serial_.clear(QSerialPort::Input);
    serial_.readAll();
}

void SerialPort::setInBufferSize(int bytes) {
    // Negative sizes become 0, which QSerialPort takes as no limit.
    inBufferSize_ = std::max(0, bytes);
    serial_.setReadBufferSize(inBufferSize_);
}

QByteArray SerialPort::Input() {
    if (!serial_.isOpen()) throw CommError(comPortNotOpen, QStringLiteral("端口没有打开"));
    return serial_.readAll();
}

void SerialPort::Output(const QByteArray& bytes) {
    if (!serial_.isOpen()) {
        // After dropDevice has closed the port, the first write reports the stored loss with its
        // own number; later writes get comPortNotOpen.
        if (lostPending_) {
            lostPending_ = false;
            throw CommError(lostNumber_, lostText_);
        }
        throw CommError(comPortNotOpen, QStringLiteral("端口没有打开"));
    }
    // A failure that lost the device reads as the loss does.
    auto failed = [this] {
        // The text has to be chosen before clearError resets the error it depends on.
        const QString text = lostPending_ ? lostText_
                             : reasonText(serial_.error() == QSerialPort::ResourceError ? QSerialPort::ResourceError
                                                                                        : QSerialPort::WriteError);
        serial_.clearError();
        return CommError(comWriteFailed, text);
    };
    qint64 n = serial_.write(bytes);
    if (n != bytes.size()) throw failed();
    // A full count from write means the bytes were buffered, not sent. Flushing hands the driver
    // what it will take now, and the error check below catches a failure from that attempt.
    serial_.flush();
    if (serial_.error() == QSerialPort::WriteError || serial_.error() == QSerialPort::ResourceError) throw failed();
}

void SerialPort::onReadyRead() {
    // Bytes below the threshold stay buffered: with a threshold of 4, three bytes give no signal
    // and the arrival of a fourth does. A threshold of 0 turns the event off.
    if (rthreshold_ > 0 && serial_.bytesAvailable() >= rthreshold_) emit OnComm();
}

void SerialPort::onErrorOccurred(QSerialPort::SerialPortError error) {
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError && error != QSerialPort::WriteError)
        return;
    // Further errors are ignored while a drop is pending, so the first one decides the number and
    // deviceLost is not queued twice.
    if (!serial_.isOpen() || lostPending_) return;
    lostPending_ = true;
    lostNumber_ = error == QSerialPort::WriteError ? comWriteFailed : comReadFailed;
    // The driver's words for a vanished device vary (and are English): the user is told it is gone.
    lostText_ = QStringLiteral("端口设备已断开");
    // Closed outside the port's own notification, which still uses its buffer.
    QMetaObject::invokeMethod(this, &SerialPort::dropDevice, Qt::QueuedConnection);
}

void SerialPort::dropDevice() {
    // The port may have been closed between the error and this queued call; then there is nothing
    // to report. No drain happens here, as the device can no longer send. The flag lostPending_
    // stays set for the next Output.
    if (!serial_.isOpen()) return;
    serial_.clearError();
    serial_.close();
    emit deviceLost(lostNumber_, lostText_);
}

// Works in two stages under one deadline: first Qt's buffer is pushed into the driver, then the
// driver's queue is polled every millisecond until it is empty.
void SerialPort::drainOutput() {
    // Bytes in our buffer and in the driver's queue go out before the device closes.
    int queued = 0;
    // If the driver cannot tell its queue length, the queue counts as empty and just Qt's own
    // buffer is waited for.
    if (::ioctl(int(serial_.handle()), TIOCOUTQ, &queued) != 0) queued = 0;
    qint64 pending = serial_.bytesToWrite() + queued;
    if (pending <= 0) return;
    QDeadlineTimer deadline(drainBoundMs(pending, settings_));
    while (serial_.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!serial_.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())))) break;
    while (!deadline.hasExpired()) {
        if (::ioctl(int(serial_.handle()), TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        QThread::msleep(1);
    }
}

} // namespace zq::comm
