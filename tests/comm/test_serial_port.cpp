// SerialPort against the simulator's terminal: numbers to devices, errors, both receive models, drain.
#include "TestSupport.h"

#include "ControllerFrames.h"
#include "Settings.h"
#include "Simulator.h"
#include "comm/SerialPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

using namespace zq::comm;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms = 2000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

// The error an open fails with; number 0 when the port opens.
CommError openFailure(SerialPort& port) {
    try {
        port.setPortOpen(true);
    } catch (const CommError& e) {
        return e;
    }
    return CommError(0, {});
}

int openError(SerialPort& port) { return openFailure(port).number(); }

class SerialPortTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(sim.start(path("com1")));
        setDevicePathForPort(1, sim.devicePath());
        port.setCommPort(1);
    }
    void TearDown() override {
        port.setPortOpen(false);
        sim.stop();
        TempFolderTest::TearDown();
    }
    zq::sim::Simulator sim;
    SerialPort port;
};

TEST_F(SerialPortTest, PortNumbersMapThroughTheSettingElseToTtyS) {
    EXPECT_EQ(devicePathForPort(1), sim.devicePath());
    EXPECT_EQ(devicePathForPort(3), "/dev/ttyS2");
    EXPECT_EQ(devicePathForPort(0), "");
    // The shared settings helper names the same device.
    EXPECT_EQ(zq::comDevicePath(1), sim.devicePath());
    zq::setComDevicePath(4, "/dev/ttyUSB0");
    EXPECT_EQ(devicePathForPort(4), "/dev/ttyUSB0");
}

TEST_F(SerialPortTest, OpenErrorsCarryTheirNumbers) {
    SerialPort missing;
    setDevicePathForPort(2, path("no-such-device"));
    missing.setCommPort(2);
    EXPECT_EQ(openError(missing), comPortInvalid);
    SerialPort none; // port 0 names no device
    EXPECT_EQ(openError(none), comPortInvalid);

    ASSERT_EQ(openError(port), 0);
    EXPECT_EQ(openError(port), comPortAlreadyOpen);
    SerialPort second; // the device is held by the first object
    second.setCommPort(1);
    EXPECT_EQ(openError(second), comPortAlreadyOpen);
    EXPECT_THROW(port.setCommPort(2), CommError);

    // Anything else is told in the system's words, never the driver's: a plain file is no serial device.
    QFile plain(path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    setDevicePathForPort(3, plain.fileName());
    SerialPort file;
    file.setCommPort(3);
    const CommError plainFailure = openFailure(file);
    EXPECT_EQ(plainFailure.number(), comOpenFailed);
    EXPECT_EQ(plainFailure.description(), "该设备不是可用的串行端口");
}

TEST(SerialSettings, TextsParseAndRefuse) {
    struct Case {
        const char* text;
        bool valid;
        int baud;
        char parity;
        int bits;
        int stop;
    };
    const Case cases[] = {
        {"9600,n,8,1", true, 9600, 'n', 8, 1},   {"1200,E,7,1", true, 1200, 'e', 7, 1},
        {"38400,o,5,2", true, 38400, 'o', 5, 2}, {"2400,n,4,1", true, 2400, 'n', 4, 1},
        {"9600,n,8", false, 0, 0, 0, 0},         {"fast,n,8,1", false, 0, 0, 0, 0},
        {"9600,x,8,1", false, 0, 0, 0, 0},       {"9600,n,9,1", false, 0, 0, 0, 0},
        {"9600,n,8,3", false, 0, 0, 0, 0},       {"-9600,n,8,1", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.valid) {
            try {
                parseSettings(c.text);
                ADD_FAILURE() << "accepted";
            } catch (const CommError& e) {
                EXPECT_EQ(e.number(), comInvalidValue);
            }
            continue;
        }
        LineSettings s = parseSettings(c.text);
        EXPECT_EQ(s.baud, c.baud);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(s.dataBits, c.bits);
        EXPECT_EQ(s.stopBits, c.stop);
    }
    EXPECT_EQ(parseSettings("1200,E,7,1").text(), "1200,e,7,1");
    // 960 bytes of 10 bits take 1 s at 9600 baud; the bound allows half as much again and 200 ms.
    EXPECT_EQ(drainBoundMs(960, parseSettings("9600,n,8,1")), 1700);
    EXPECT_EQ(drainBoundMs(0, parseSettings("9600,n,8,1")), 0);
}

TEST_F(SerialPortTest, SettingsTheDeviceCannotTakeFailTheOpen) {
    port.setSettings("2400,n,4,1"); // termios has no 4-bit characters
    EXPECT_EQ(openError(port), comSettingsRefused);
    EXPECT_FALSE(port.PortOpen());
    port.setSettings("1200,E,7,1"); // a terminal keeps 8 bits without parity
    const CommError refused = openFailure(port);
    EXPECT_EQ(refused.number(), comSettingsRefused);
    EXPECT_EQ(refused.description(), "端口设置 1200,e,7,1 无法使用: 端口设备不支持该操作");
    EXPECT_FALSE(port.PortOpen());
    port.setSettings("1200,o,8,2");
    ASSERT_EQ(openError(port), 0);
    EXPECT_EQ(port.device().baudRate(), 1200);
    EXPECT_EQ(port.device().stopBits(), QSerialPort::TwoStop);
    EXPECT_THROW(port.setSettings("9600,n,4,1"), CommError); // refused on the open port too
    port.setSettings("9600,n,8,1");
    EXPECT_EQ(port.device().baudRate(), 9600);
}

TEST_F(SerialPortTest, ThresholdEventComesOnceWhenAllBytesOfAChunkedAnswerWait) {
    ASSERT_EQ(openError(port), 0);
    port.setRThreshold(262);
    std::vector<QByteArray> events;
    QObject::connect(&port, &SerialPort::OnComm, [&] { events.push_back(port.Input()); });
    QByteArray answer = zq::answer::readyReply() + sim.learnedCode();
    ASSERT_EQ(answer.size(), 262);
    for (int at = 0; at < answer.size(); at += 60) {
        sim.sendRaw(answer.mid(at, 60));
        QThread::msleep(15);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    waitUntil([] { return false; }, 50);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], answer);
    // With no threshold the receive event stays quiet; the bytes wait for a polled read.
    port.setRThreshold(0);
    sim.sendRaw("Link\n\xFF\xFF\xFF\xFF\xFF");
    ASSERT_TRUE(waitUntil([&] { return port.InBufferCount() == 10; }));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(port.Input(), QByteArray("Link\n\xFF\xFF\xFF\xFF\xFF"));
    EXPECT_EQ(port.InBufferCount(), 0);
}

TEST_F(SerialPortTest, InBufferCountZeroDropsWaitingInput) {
    ASSERT_EQ(openError(port), 0);
    sim.sendRaw("stale bytes");
    ASSERT_TRUE(waitUntil([&] { return port.InBufferCount() == 11; }));
    port.setInBufferCount(0);
    EXPECT_EQ(port.InBufferCount(), 0);
    sim.sendRaw("ZQ2KOK\n");
    ASSERT_TRUE(waitUntil([&] { return port.InBufferCount() == 7; }));
    EXPECT_EQ(port.Input(), QByteArray("ZQ2KOK\n"));
}

TEST_F(SerialPortTest, WritesAreCheckedAndGoOutWhole) {
    EXPECT_THROW(port.Output("x"), CommError);
    ASSERT_EQ(openError(port), 0);
    port.Output(zq::makeFrame(0x08));
    ASSERT_TRUE(waitUntil([&] { return sim.frames().size() == 1; }));
    EXPECT_EQ(sim.frames()[0], QByteArray("ZQ2K1\n\x08\xFF\xFF"));
}

TEST_F(SerialPortTest, CloseRightAfterAWriteDeliversEveryByte) {
    ASSERT_EQ(openError(port), 0);
    // More than the terminal buffers: most of it is still ours when the close begins.
    QByteArray block(300 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i) block[i] = char('a' + i % 26);
    port.setSettings("115200,n,8,1");
    port.Output(block);
    port.setPortOpen(false);
    ASSERT_TRUE(waitUntil([&] { return sim.receivedBytes().size() >= block.size(); }, 5000));
    EXPECT_EQ(sim.receivedBytes(), block);
}

TEST_F(SerialPortTest, VanishedDeviceClosesThePortAndReportsOnceThenIsInvalid) {
    ASSERT_EQ(openError(port), 0);
    int lost = 0;
    QString lostText;
    QObject::connect(&port, &SerialPort::deviceLost, [&](int, const QString& text) {
        ++lost;
        lostText = text;
    });
    sim.vanish();
    ASSERT_TRUE(waitUntil([&] { return !port.PortOpen(); }));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(lostText, QStringLiteral("端口设备已断开"));
    try {
        port.Output("x");
        ADD_FAILURE() << "wrote to a vanished device";
    } catch (const CommError& e) {
        EXPECT_NE(e.number(), 0);
        EXPECT_EQ(e.description(), QStringLiteral("端口设备已断开"));
    }
    EXPECT_EQ(openError(port), comPortInvalid);
    ASSERT_TRUE(sim.reappear());
    ASSERT_EQ(openError(port), 0);
    port.Output(zq::makeFrame(0x08));
    ASSERT_TRUE(waitUntil([&] { return sim.frames().size() == 1; }));
}

} // namespace
