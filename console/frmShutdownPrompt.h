// The shutdown prompt: a five-second count-down that can be cut short or cancelled.
#pragma once

#include <QDialog>
#include <QTimer>

class QProgressBar;
class QPushButton;

class frm提示关机 : public QDialog {
    // No meta-object: moc does not take this class name, and the dialog needs no signals of its own.
public:
    // tickMs: the count-down's step, 100 ms.
    explicit frm提示关机(QWidget* parent = nullptr, int tickMs = 100);

    QProgressBar* prg;
    QTimer tmr关闭;
    QPushButton* cmd立即关闭;
    QPushButton* cmd取消关闭;

    void Form_Load();
    void tmr关闭_Timer();
    void cmd立即关闭_Click();
    void cmd取消关闭_Click();
    // Shown modally; true when the computer is to be shut down, false when cancelled.
    bool ask();
    bool cancelled() const;

    void reject() override; // Esc
protected:
    void closeEvent(QCloseEvent* event) override;
};
