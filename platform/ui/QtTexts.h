// Qt's own texts (standard buttons, file dialogs, edit menus, port errors) in Chinese like the programs' own.
#pragma once

namespace zq::ui {

// Installs the Simplified-Chinese catalogues of Qt, whatever the user's locale; call once after
// QApplication. False when the base catalogue is not installed (Qt's texts then stay English).
bool installQtTexts();

} // namespace zq::ui
