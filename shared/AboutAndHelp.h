// The help page and the About box that the programs' help menus open.
#pragma once

#include <QString>

class QIcon;
class QWidget;

namespace zq {

// The installed help page: help/ZQhelp.html in the programs' folder.
QString helpPagePath();
// Opens the help page in the desktop's viewer; a missing page, or no viewer to show it, is told in a warning.
void openHelpPage(QWidget* owner);

// The About box owned by `owner`: the program's icon and name, then `text`.
void ShellAbout(QWidget* owner, const QString& appName, const QString& text, const QIcon& icon);

} // namespace zq
