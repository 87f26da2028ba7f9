// The video settings dialog of the monitor command -103: which video input device, in which format.
#pragma once

#include "CaptureWindow.h"
#include "VideoInput.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QPushButton;

class frmMain;

namespace zq::console {
class CaptureWindow;
}

class frmVideoSettings : public QDialog {
    Q_OBJECT
public:
    // focus 0: the device list, 1: the format list.
    frmVideoSettings(zq::console::CaptureWindow& window, int focus, QWidget* parent = nullptr);

    QComboBox* cboDevice;
    QComboBox* cboFormat;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cboDevice_Click();
    void cmdOK_Click();

private:
    zq::console::CaptureWindow& window_;
    std::vector<zq::console::VideoDeviceInfo> devices_;
};

namespace zq::console {
// What the monitor commands need of the main window: its video window by card type, mnuVideo, this dialog.
VideoWindowCommands::Hooks videoWindowHooks(frmMain& main);
} // namespace zq::console
