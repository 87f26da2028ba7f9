// The About box of the programs' help menus (the help page is in HelpPage.h).
#pragma once

#include <QString>

class QIcon;
class QWidget;

namespace zq {

// The About box owned by `owner`: the program's icon and name, then `text`.
void ShellAbout(QWidget* owner, const QString& appName, const QString& text, const QIcon& icon);

} // namespace zq
