// Qt's own texts (file dialog buttons and labels, standard message box buttons) in Chinese.
#pragma once

namespace zq::ui {

// Loads Qt's zh_CN translation once; false where it is not installed (Qt's texts then stay English).
bool installChineseQtTexts();

} // namespace zq::ui
