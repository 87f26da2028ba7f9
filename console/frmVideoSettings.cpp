// The video settings dialog: the devices Qt Multimedia lists, the formats of the one chosen.
#include "frmVideoSettings.h"

#include "CaptureWindow.h"
#include "ConsoleState.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QAction>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zq::console;

// Lets the user pick a video device and format and applies them to the capture window passed in.
// The device list is copied once, and a row in cboDevice is also the index into that copy.
// Choosing a device refills the formats, whose item data holds the format index or -1 for the
// window's size, and OK hands device and format to useDevice. videoWindowHooks gives the monitor
// commands their callbacks, which pick one of two capture windows by card type and open this
// dialog.
frmVideoSettings::frmVideoSettings(CaptureWindow& window, int focus, QWidget* parent)
    : QDialog(parent), window_(window) {
    setObjectName(QStringLiteral("frmVideoSettings"));
    setWindowTitle(QStringLiteral("视频设置"));
    cboDevice = new QComboBox(this);
    cboDevice->setObjectName(QStringLiteral("cboDevice"));
    cboFormat = new QComboBox(this);
    cboFormat->setObjectName(QStringLiteral("cboFormat"));
    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("视频输入设备"), cboDevice);
    form->addRow(QStringLiteral("视频格式"), cboFormat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    VideoInput& in = videoInput();
    devices_ = in.devices();
    const QByteArray current = in.device().id;
    for (const VideoDeviceInfo& d : devices_)
        cboDevice->addItem(d.description.isEmpty() ? QString::fromUtf8(d.id) : d.description);
    for (size_t i = 0; i < devices_.size(); ++i)
        if (devices_[i].id == current) cboDevice->setCurrentIndex(int(i));
    // The placeholder gets index 0 while devices_ is empty, so the range checks in cboDevice_Click
    // and cmdOK_Click must stay: index 0 alone does not prove a device.
    if (devices_.empty()) cboDevice->addItem(kNoVideoDevice);
    cboDevice->setEnabled(!devices_.empty());
    cmdOK->setEnabled(!devices_.empty());
    // Called by hand because setCurrentIndex does not emit activated, which is sent only for a
    // user's choice.
    cboDevice_Click();
    if (in.isOpen() && cboDevice->currentIndex() >= 0 &&
        size_t(cboDevice->currentIndex()) < devices_.size() &&
        devices_[size_t(cboDevice->currentIndex())].id == current)
        cboFormat->setCurrentIndex(cboFormat->findData(in.format()));

    connect(cboDevice, &QComboBox::activated, this, &frmVideoSettings::cboDevice_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVideoSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    (focus == 1 ? cboFormat : cboDevice)->setFocus();
}

void frmVideoSettings::cboDevice_Click() {
    cboFormat->clear();
    // This entry shifts the rows by one: format 2 sits in row 3, so the format is read from the
    // item data and not from the row.
    cboFormat->addItem(QStringLiteral("按窗口大小"), -1);
    const int i = cboDevice->currentIndex();
    if (i < 0 || size_t(i) >= devices_.size()) return;
    const std::vector<VideoFormatInfo>& formats = devices_[size_t(i)].formats;
    for (size_t k = 0; k < formats.size(); ++k)
        cboFormat->addItem(videoFormatText(formats[k]), int(k));
}

void frmVideoSettings::cmdOK_Click() {
    const int i = cboDevice->currentIndex();
    if (i >= 0 && size_t(i) < devices_.size())
        window_.useDevice(devices_[size_t(i)], cboFormat->currentData().toInt());
    accept();
}

VideoWindowCommands::Hooks zq::console::videoWindowHooks(frmMain& main) {
    frmMain* m = &main;
    VideoWindowCommands::Hooks h;
    // The card type is read at each call, so the hooks follow a later change of the global.
    h.cardType = [] { return gCaptureCardType; };
    h.window = [m]() -> CaptureWindow* { return gCaptureCardType == 2 ? m->SDK_20001 : m->Capwnd2; };
    h.setVideoMenuText = [m](const QString& text) {
        // The menu window is built after the main window, so the pointer is tested at the time of
        // the call.
        if (m->menuForm) m->menuForm->mnuVideo->setText(text);
    };
    h.openSettings = [m](int focus) {
        CaptureWindow* w = gCaptureCardType == 2 ? m->SDK_20001 : m->Capwnd2;
        auto* dialog = new frmVideoSettings(*w, focus, m);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the dialog must live on the heap; WA_DeleteOnClose frees it.
        dialog->open();
    };
    return h;
}
