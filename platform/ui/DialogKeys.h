// Keys of dialogs whose buttons are not default buttons.
#pragma once

class QKeyEvent;
class QWidget;

namespace zq::ui {

// Enter on a focused push button that is not a default button clicks it, as on a Windows dialog;
// true when the key was taken. Call from the dialog's keyPressEvent.
bool pressFocusedButton(QWidget* dialog, QKeyEvent* event);
// For a window that is no dialog: Enter presses the focused button, else the window's default button.
bool pressDefaultButton(QWidget* window, QKeyEvent* event);

} // namespace zq::ui
