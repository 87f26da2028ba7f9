// Keys of dialogs whose buttons are not default buttons.
#include "ui/DialogKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zq::ui {

bool pressFocusedButton(QWidget* dialog, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    auto* button = qobject_cast<QPushButton*>(dialog->focusWidget());
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}

} // namespace zq::ui
