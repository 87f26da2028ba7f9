// The suite's help page, help/ZQhelp.html of the installation, shown in the desktop's browser.
#pragma once

#include "os/Installation.h"

#include <QString>

class QWidget;

namespace zq {

// The page beside the programs or in the installed share folder; "" when it is not installed.
QString helpPagePath(const QString& programFolder = os::programFolder());
// Opens the page; a missing page or a desktop that cannot show it is told in a message box. False then.
bool ShowHelpPage(QWidget* parent, const QString& programFolder = os::programFolder());

} // namespace zq
