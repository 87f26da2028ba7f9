// Keys of dialogs whose buttons are not default buttons.
#pragma once

class QKeyEvent;
class QWidget;

namespace zq::ui {

// Enter on a focused push button that is not a default button clicks it, as on a Windows dialog;
// true when the key was taken. Call from the dialog's keyPressEvent.
bool pressFocusedButton(QWidget* dialog, QKeyEvent* event);

} // namespace zq::ui
