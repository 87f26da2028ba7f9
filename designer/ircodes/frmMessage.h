// The learning prompt: aim the remote control at the learning window and hold the key.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    QLabel* lblMessage;
    QPushButton* cmdCancel;
    // What the editor does on cancel (stop the time-out, buttons back, the message).
    std::function<void()> onCancel;

    void cmdCancel_Click();

protected:
    void reject() override; // Esc
};
