// The About box of the programs.
#include "AboutBox.h"

#include <QIcon>
#include <QMessageBox>

namespace zq {

// Fills a message box on the stack and blocks in exec() until the user closes it; a null icon
// leaves the box without a picture.
void ShellAbout(QWidget* owner, const QString& appName, const QString& text, const QIcon& icon) {
    QMessageBox box(owner);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(QStringLiteral("关于 ") + appName);
    if (!icon.isNull()) box.setIconPixmap(icon.pixmap(48));
    box.setText(appName);
    box.setInformativeText(text);
    box.exec();
}

} // namespace zq
