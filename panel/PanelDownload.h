// Writing a panel set into the wall panel: the image in 128-byte blocks, then the infrared codes, each step
// started by the panel's answer and guarded by the answer timer.
#pragma once

#include "comm/SerialPort.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

namespace zq::panel {

constexpr int AnswerTimeoutMs = 5000;
constexpr int IrCodeSize = 256;
constexpr int IrDoneMark = 383; // lngIrNo once every infrared code went out

// The port-sharing program is asked to let go of the port before it opens; an absent program is no error.
// The default does nothing (the program does not run on this platform).
using PortReleaseHook = std::function<void()>;

// One download at a time; everything runs on the thread that owns the object (the window's).
// The main window connects its status label, progress bar and write menu item to the signals and calls
// WritePanelSet from mnuWriteSet after moving the focus to lstCommand.
// "清除面板设置": the open set's command list in memory becomes empty (the database is untouched until the
// set is saved). The window then shows the start-up commands of its panel.
void ClearPanelSet();

class PanelDownload : public QObject {
    Q_OBJECT
public:
    explicit PanelDownload(QObject* parent = nullptr);

    comm::SerialPort& MSComm() { return port_; }
    QTimer& timOver() { return timOver_; }

    // Port number chosen in the port menu (Tag of mnuCommPorts); 0 or less opens port 1.
    void setCommPort(int port) { commPort_ = port; }
    int commPort() const { return commPort_; }
    void setPortRelease(PortReleaseHook hook) { release_ = std::move(hook); }
    // Owner of the message boxes.
    void setMessageParent(QWidget* parent) { parent_ = parent; }

    // True when the port is open (the failure is not reported here).
    bool OpenCommPort();
    // Opens the port, builds the image (PreparePanelImage) and asks for block 0. Does nothing while a
    // write runs or is being started.
    void WritePanelSet();

    bool busy() const { return busy_; }
    int blockNo() const { return intBlockNo; }
    int irNo() const { return lngIrNo; }

    // Receive event and answer time-out (public so that tests can call them too).
    void MSComm_OnComm();
    void timOver_Timer();

signals:
    void statusChanged(const QString& text);     // labSendName
    void progressChanged(int value, int maximum); // process
    void writeEnabledChanged(bool enabled);       // mnuWriteSet
    // The write is over: completed, or ended by a time-out, a port failure or a refused set.
    void finished(bool completed);

private:
    void send(const QByteArray& bytes);
    void endWrite(); // port closed, state idle, menu item enabled
    void complete();
    void portFailed(const QString& description);

    comm::SerialPort port_;
    QTimer timOver_;
    PortReleaseHook release_;
    QWidget* parent_ = nullptr;
    int commPort_ = 0;
    bool busy_ = false; // from the click until the write is over
    int intBlockNo = 0;
    int lngIrNo = 0;
    size_t irRow_ = 0; // current row of rsIrSend
    int progress_ = 0, progressMax_ = 0;
};

} // namespace zq::panel
