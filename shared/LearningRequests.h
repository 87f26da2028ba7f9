// The designer's requests to the infrared learner: link, start learning, announce a code, read the learned code.
#pragma once

#include "ControllerFrames.h"

#include <QString>

class QTimer;

namespace zq::comm {
class SerialPort;
}

namespace zq::maker {

// What the infrared code editor offers the requests.
class LearningEditor {
public:
    virtual ~LearningEditor() = default;
    // The learning prompt, modeless over the main window, with the focus.
    virtual void showLearningPrompt() = 0;
    virtual void hideLearningPrompt() = 0;
    // Panel 1 of the main window's status bar.
    virtual void setStatusText(const QString& text) = 0;
    // Test and delete when a code is selected, import, export when the list is not empty, learn.
    virtual void restoreButtons() = 0;
};

// Answer time-outs of the four requests, in ms.
struct LearningTimeouts {
    int linkMs = 1000;
    int learnMs = 15000;
    int sendCodeMs = 1000;
    int readCodeMs = 1000;
};

// Each request opens the port when closed, drops waiting input, sets the receive threshold to the answer's
// length, writes its frame and arms the time-out. A failure ends the exchange: time-out stopped, port
// closed, prompt gone, "打开通讯端口失败！" with the reason, buttons back. Returns whether the frame went out.
class LearningRequests {
public:
    LearningRequests(comm::SerialPort& MSComm1, QTimer& timOver, LearningEditor& editor, LearningTimeouts t = {});

    bool LinkLearner();
    bool StartLearning();
    // The code index is not used; the frame carries the channel mask.
    bool SendIrCodeRequest(int codeIndex, quint8 channels);
    bool ReadLearnedCode();

    const LearningTimeouts& timeouts() const { return timeouts_; }

private:
    bool request(const ControllerFrame& frame, int threshold, int timeoutMs, bool prompt);
    void fail(const QString& reason);

    comm::SerialPort& port_;
    QTimer& timOver_;
    LearningEditor& editor_;
    LearningTimeouts timeouts_;
};

} // namespace zq::maker
