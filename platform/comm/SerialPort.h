// SerialPort: the serial control the programs use (port number, settings text, open, threshold event, I/O).
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <exception>

namespace zq::comm {

// Device of serial port number n: the setting ComDevice<n> when present, else /dev/ttyS<n-1>.
QString devicePathForPort(int port);
bool setDevicePathForPort(int port, const QString& device);

// Error numbers of the serial control.
enum CommErrorNumber : int {
    comPortOpenNow = 8000,    // the operation needs the port closed
    comPortInvalid = 8002,    // the device does not exist
    comPortAlreadyOpen = 8005,
    comOpenFailed = 8010,     // any other reason the device cannot be opened
    comSettingsRefused = 8015, // the device cannot take the line settings
    comPortNotOpen = 8018,
    comReadFailed = 8020,
    comWriteFailed = 8021,
    comInvalidValue = 380, // a property value that is no valid value
};

class CommError : public std::exception {
public:
    CommError(int number, QString description);
    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString description_;
    QByteArray what_;
};

// Line settings of a settings text such as "9600,n,8,1" or "1200,E,7,1".
struct LineSettings {
    int baud = 9600;
    char parity = 'n'; // n, e, o, m, s
    int dataBits = 8;  // 4 to 8
    int stopBits = 1;  // 1 or 2 (1.5 is stored as 3)
    int bitsPerChar() const; // start + data + parity + stop bits
    QString text() const;
};
// Throws CommError comInvalidValue for a text that is no settings text.
LineSettings parseSettings(const QString& text);
// Milliseconds a close may wait for `bytes` still being sent at these settings.
int drainBoundMs(qint64 bytes, const LineSettings& settings);

// Every failing operation throws CommError. Signals arrive on the thread that owns the port.
class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    int CommPort() const { return port_; }
    void setCommPort(int port); // comPortOpenNow while open
    // The device the port number maps to; empty until a port number is set.
    QString devicePath() const;

    QString Settings() const { return settings_.text(); }
    void setSettings(const QString& text); // applied at once to an open port
    const LineSettings& lineSettings() const { return settings_; }

    bool PortOpen() const;
    // Opening: comPortInvalid, comPortAlreadyOpen, comSettingsRefused or comOpenFailed with the system's text.
    // Closing first lets what is still being sent go out, within drainBoundMs.
    void setPortOpen(bool open);

    // One OnComm when at least this many bytes wait (0: no receive event).
    int RThreshold() const { return rthreshold_; }
    void setRThreshold(int count);

    // Bytes waiting; setting 0 drops them.
    int InBufferCount() const;
    void setInBufferCount(int count);
    // Largest number of bytes kept waiting (the rest waits in the device).
    void setInBufferSize(int bytes);

    // All waiting bytes.
    QByteArray Input();
    // Writes all of `bytes` or throws.
    void Output(const QByteArray& bytes);

    // The underlying port, for what the control does not cover (tests read the applied line settings).
    const QSerialPort& device() const { return serial_; }

signals:
    // Receive event: RThreshold or more bytes wait.
    void OnComm();
    // The device failed while open (it vanished, a read or a write failed); the port is closed.
    void deviceLost(int number, const QString& description);

private:
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    void applySettings();
    void drainOutput();
    void dropDevice();

    QSerialPort serial_;
    int port_ = 0;
    LineSettings settings_;
    int rthreshold_ = 0;
    int inBufferSize_ = 0;
    bool lostPending_ = false;
    int lostNumber_ = 0;
    QString lostText_;
};

} // namespace zq::comm
