// The four learning requests on the infrared code editor's port.
#include "LearningRequests.h"

#include "comm/SerialPort.h"
#include "ui/MsgBox.h"

#include <QTimer>

namespace zq::maker {

// Port, timer and editor are held by reference and must outlive this object. The timer's timeout
// is not connected here.
LearningRequests::LearningRequests(comm::SerialPort& MSComm1, QTimer& timOver, LearningEditor& editor,
                                   LearningTimeouts t)
    : port_(MSComm1), timOver_(timOver), editor_(editor), timeouts_(t) {}

bool LearningRequests::LinkLearner() {
    return request(makerFrames().LinkRequest, answer::LinkReplyLength, timeouts_.linkMs, false);
}

bool LearningRequests::StartLearning() {
    return request(makerFrames().LearnRequest, answer::OkReplyLength, timeouts_.learnMs, true);
}

bool LearningRequests::SendIrCodeRequest(int, quint8 channels) {
    return request(sendCodeRequest(channels), answer::ReadyReplyLength, timeouts_.sendCodeMs, false);
}

// The threshold is the sum of both lengths, so it is reached when the ready reply and the code
// have both come in.
bool LearningRequests::ReadLearnedCode() {
    return request(makerFrames().ReadCodeRequest, answer::ReadyReplyLength + answer::LearnedCodeLength,
                   timeouts_.readCodeMs, false);
}

bool LearningRequests::request(const ControllerFrame& frame, int threshold, int timeoutMs, bool prompt) {
    try {
        if (!port_.PortOpen()) port_.setPortOpen(true);
        if (prompt) {
            editor_.showLearningPrompt();
            editor_.setStatusText(QStringLiteral("正在学习红外码..."));
        }
        // Emptied before the frame goes out, so that bytes left from an earlier exchange don't
        // count towards the new threshold.
        port_.setInBufferCount(0);
        port_.setRThreshold(threshold);
        port_.Output(frame);
    } catch (const comm::CommError& e) {
        fail(e.description());
        return false;
    }
    // Armed only after a successful send; starting a running timer restarts it, so one time-out is
    // pending at most.
    timOver_.setInterval(timeoutMs);
    timOver_.start();
    return true;
}

// Timer and port are shut before the message box, so no time-out can fire while it is open. The
// next request opens the port again.
void LearningRequests::fail(const QString& reason) {
    timOver_.stop();
    port_.setPortOpen(false);
    editor_.hideLearningPrompt();
    ui::MsgBox(QStringLiteral("打开通讯端口失败！\n\n") + reason, ui::vbExclamation);
    editor_.restoreButtons();
}

} // namespace zq::maker
