// MsgBox over QMessageBox, or over the installed test handler.
#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zq::ui {
namespace {

MsgBoxHandler& handlerSlot() {
    static MsgBoxHandler handler;
    return handler;
}

QString& titleSlot() {
    static QString title;
    return title;
}

} // namespace

void setMsgBoxTitle(const QString& title) { titleSlot() = title; }

void setMsgBoxHandler(MsgBoxHandler handler) { handlerSlot() = std::move(handler); }

int MsgBox(const QString& prompt, int style, const QString& title, QWidget* parent) {
    MsgBoxCall call{prompt, style, title.isEmpty() ? titleSlot() : title};
    if (handlerSlot()) return handlerSlot()(call);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(prompt);
    switch (call.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Choice {
        const char* text;
        int result;
    };
    static const std::vector<std::vector<Choice>> kSets = {
        {{"确定", vbOK}},
        {{"确定", vbOK}, {"取消", vbCancel}},
        {{"终止", vbAbort}, {"重试", vbRetry}, {"忽略", vbIgnore}},
        {{"是", vbYes}, {"否", vbNo}, {"取消", vbCancel}},
        {{"是", vbYes}, {"否", vbNo}},
        {{"重试", vbRetry}, {"取消", vbCancel}},
    };
    const auto& set = kSets[static_cast<std::size_t>(std::min(call.buttons(), 5))];
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const Choice& c : set) {
        QMessageBox::ButtonRole role = (c.result == vbCancel || c.result == vbNo) ? QMessageBox::RejectRole
                                                                                   : QMessageBox::AcceptRole;
        buttons.emplace_back(box.addButton(QString::fromUtf8(c.text), role), c.result);
    }
    std::size_t def = (style & vbDefaultButton2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].first);
    // Esc answers Cancel, or No where there is no Cancel, or the only button.
    QPushButton* escape = buttons.back().first;
    for (auto& [b, r] : buttons)
        if (r == vbCancel) escape = b;
    box.setEscapeButton(escape);
    box.exec();
    for (auto& [b, r] : buttons)
        if (box.clickedButton() == b) return r;
    return buttons.back().second;
}

} // namespace zq::ui
