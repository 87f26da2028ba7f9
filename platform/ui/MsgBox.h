// Every message box of the system: the familiar button and icon codes, and a hook for tests.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zq::ui {

// Button sets and icons, combined by addition.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};

// Answers.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MsgBoxCall {
    QString prompt;
    int style = vbOKOnly;
    QString title;
    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0x70; }
};

// The window title every box gets when the caller gives none (the program's title).
void setMsgBoxTitle(const QString& title);

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {}, QWidget* parent = nullptr);

// Tests answer boxes through a handler; an empty handler restores the real boxes.
using MsgBoxHandler = std::function<int(const MsgBoxCall&)>;
void setMsgBoxHandler(MsgBoxHandler handler);

} // namespace zq::ui
