// The help page and the About box of the programs.
#include "AboutAndHelp.h"

#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QUrl>

namespace zq {

// Builds the help page's path from the running program's folder, opens that page through the
// desktop, and shows a modal About box. openHelpPage() takes the path once, so both warnings name
// the very file it tried.
QString helpPagePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/ZQhelp.html"));
}

void openHelpPage(QWidget* owner) {
    const QString help = helpPagePath();
    // Tested first, so that a missing page gets its own message and not the one about a missing
    // viewer.
    if (!QFileInfo::exists(help))
        ui::MsgBox(QStringLiteral("没有安装帮助文件 ") + help, ui::vbExclamation, {}, owner);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        ui::MsgBox(QStringLiteral("没有可以显示帮助文件的程序，请用浏览器打开 ") + help, ui::vbExclamation, {}, owner);
}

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
