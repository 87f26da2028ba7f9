// Qt's own texts (file dialogs, edit menus, standard buttons) in the system's Simplified Chinese.
#pragma once

namespace zq::ui {

// Loads Qt's Simplified Chinese translation into the application; call once after QApplication. False when
// the translation is not installed (Qt's texts then stay English).
bool installQtTexts();

} // namespace zq::ui
