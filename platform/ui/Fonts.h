// Windows font names of stored templates mapped to fonts installed here.
#pragma once

#include <QString>

namespace zq::ui {

// Maps "宋体" and the other Windows font names to an installed CJK font; call once after QApplication.
void installFontSubstitutions();
// The font family used for a stored font name (the name itself when it is installed).
QString substituteFontFamily(const QString& storedName);

} // namespace zq::ui
