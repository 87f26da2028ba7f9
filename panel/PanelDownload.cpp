/*
 * Sends the open panel set over a serial port as a dialogue in which the panel's answers drive the
 * steps. WritePanelSet opens the port, has the image built and sends the first request;
 * MSComm_OnComm then compares each answer with the templates in Frames and replies with a data
 * block, the next request or the end. Once the image is through, the infrared codes of rsIrSend
 * follow in the same pattern. send arms the answer timer, and success, time-out and port errors
 * leave through endWrite, which readies the object for the next write.
 */
#include "PanelDownload.h"

#include "PanelFrames.h"
#include "PanelImage.h"
#include "PanelState.h"
#include "ui/MsgBox.h"

#include <QApplication>

namespace zq::panel {

namespace {
const QString kReady = QStringLiteral("| | | | |  就绪 > > >");
}

void ClearPanelSet() { rsPanelAction.clear(); }

PanelDownload::PanelDownload(QObject* parent) : QObject(parent), port_(this), timOver_(this) {
    port_.setSettings(QStringLiteral("9600,n,8,1"));
    timOver_.setInterval(AnswerTimeoutMs);
    connect(&timOver_, &QTimer::timeout, this, &PanelDownload::timOver_Timer);
    connect(&port_, &comm::SerialPort::OnComm, this, &PanelDownload::MSComm_OnComm);
    // A lost device counts as a failure only during a write; when idle it is ignored.
    connect(&port_, &comm::SerialPort::deviceLost, this,
            [this](int, const QString& text) { if (busy_) portFailed(text); });
}

bool PanelDownload::OpenCommPort() {
    if (release_) release_();
    const int number = commPort_ <= 0 ? 1 : commPort_;
    try {
        // Closed first, so that the port number is never changed on an open port.
        if (port_.PortOpen()) port_.setPortOpen(false);
        port_.setCommPort(number);
        port_.setPortOpen(true);
    } catch (const comm::CommError&) {
        return false;
    }
    return true;
}

void PanelDownload::WritePanelSet() {
    if (busy_ || blnSending) return;
    if (Frames.CMDW.size() != PanelFrameLength) InitFrames();
    if (!OpenCommPort()) {
        ui::MsgBox(QStringLiteral("指定通信端口不可用！"), ui::vbCritical, {}, parent_);
        return;
    }
    // Set before the image is built, so a second call arriving meanwhile returns at the guard
    // above.
    busy_ = true;
    emit writeEnabledChanged(false);
    if (!PreparePanelImage([this](const QString& t) { emit statusChanged(t); }, parent_)) {
        endWrite();
        emit finished(false);
        return;
    }
    setFrameDigits(Frames.CMDW, 0);
    progress_ = 0;
    progressMax_ = panelTypeRow(intPanelType).BlockCount;
    emit progressChanged(progress_, progressMax_);
    intBlockNo = 0;
    lngIrNo = 0;
    emit statusChanged(QStringLiteral("| | | | |  传送面板设置  > > >"));
    blnSending = true;
    try {
        port_.setInBufferCount(0);
        port_.setRThreshold(PanelFrameLength);
    } catch (const comm::CommError& e) {
        portFailed(e.description());
        return;
    }
    send(Frames.CMDW);
}

void PanelDownload::send(const QByteArray& bytes) {
    try {
        // Drops leftover bytes; otherwise they would add to the next answer and its length would
        // no longer match.
        port_.setInBufferCount(0);
        timOver_.start();
        port_.Output(bytes);
    } catch (const comm::CommError& e) {
        portFailed(e.description());
    }
}

void PanelDownload::MSComm_OnComm() {
    if (!busy_ || !port_.PortOpen() || port_.InBufferCount() != PanelFrameLength) return;
    QByteArray answer;
    try {
        answer = port_.Input();
    } catch (const comm::CommError& e) {
        portFailed(e.description());
        return;
    }
    const int blockCount = panelTypeRow(intPanelType).BlockCount;
    if (matchesNumbered(answer, Frames.PMDW, intBlockNo)) {
        timOver_.stop();
        // Block 3, for example, starts at byte 384. After the increment the counter holds the
        // number of blocks sent, which is also the next one to request.
        QByteArray block = bytPanelImage.mid(intBlockNo * 128, 128);
        ++intBlockNo;
        send(block);
    } else if (answer == Frames.PMDWEND) {
        timOver_.stop();
        // With two blocks, the counter is 1 after the first, so CMDW goes out with 001; at 2 the
        // image is complete.
        if (intBlockNo != blockCount) {
            emit progressChanged(++progress_, progressMax_);
            setFrameDigits(Frames.CMDW, intBlockNo);
            send(Frames.CMDW);
            return;
        }
        intBlockNo = 0;
        blnSending = false;
        progress_ = 0;
        emit progressChanged(progress_, progressMax_);
        if (rsIrSend.empty()) {
            complete();
            return;
        }
        irRow_ = 0;
        emit statusChanged(QStringLiteral("| | | | |  传送红外设备控制码  > > >"));
        progressMax_ = int(rsIrSend.size());
        emit progressChanged(progress_, progressMax_);
        blnSending = true;
        setFrameDigits(Frames.CIRW, 0);
        lngIrNo = 0;
        send(Frames.CIRW);
    } else if (matchesNumbered(answer, Frames.PIRW, lngIrNo)) {
        timOver_.stop();
        // Each code goes out as 256 bytes, filled up with zeros when shorter and cut when longer.
        QByteArray code(IrCodeSize, '\0');
        if (irRow_ < rsIrSend.size()) {
            const QByteArray& c = rsIrSend[irRow_].Code;
            code.replace(0, std::min<qsizetype>(c.size(), IrCodeSize), c.left(IrCodeSize));
        }
        ++irRow_;
        // After the last row the counter jumps to the mark, which the PIRWEND branch takes as the
        // end: with two codes it runs 0, 1, 383.
        lngIrNo = irRow_ >= rsIrSend.size() ? IrDoneMark : lngIrNo + 1;
        send(code);
    } else if (answer == Frames.PIRWEND) {
        timOver_.stop();
        if (lngIrNo != IrDoneMark) {
            emit progressChanged(++progress_, progressMax_);
            setFrameDigits(Frames.CIRW, lngIrNo);
            send(Frames.CIRW);
            return;
        }
        lngIrNo = 0;
        complete();
    }
}

// Callers emit finished after this, so a listener already sees busy() false. A port error is
// swallowed because the state must be reset even when the device is gone.
void PanelDownload::endWrite() {
    timOver_.stop();
    try {
        if (port_.PortOpen()) {
            port_.setRThreshold(0);
            port_.setInBufferCount(0);
            port_.setPortOpen(false);
        }
    } catch (const comm::CommError&) {
    }
    blnSending = false;
    busy_ = false;
    progress_ = 0;
    emit progressChanged(progress_, progressMax_);
    emit statusChanged(kReady);
    emit writeEnabledChanged(true);
}

void PanelDownload::complete() {
    endWrite();
    emit finished(true);
    ui::MsgBox(QStringLiteral("面板设置数据下载完成！"), ui::vbInformation, {}, parent_);
}

void PanelDownload::timOver_Timer() {
    if (!busy_) {
        timOver_.stop();
        return;
    }
    // The beep needs a QApplication; under a plain QCoreApplication it is skipped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    endWrite();
    emit finished(false);
    ui::MsgBox(QStringLiteral("未连接到ZQ面板！！！"), ui::vbExclamation, QStringLiteral("连接失败……"), parent_);
}

void PanelDownload::portFailed(const QString& description) {
    endWrite();
    emit finished(false);
    ui::MsgBox(QStringLiteral("指定通信端口不可用！\n\n") + description, ui::vbCritical, {}, parent_);
}

} // namespace zq::panel
