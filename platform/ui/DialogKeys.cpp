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

bool pressDefaultButton(QWidget* window, QKeyEvent* event) {
    if (pressFocusedButton(window, event)) return true;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible()) {
            if (button->isEnabled()) button->click();
            return true;
        }
    }
    return false;
}

} // namespace zq::ui
