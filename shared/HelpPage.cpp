// Finding and opening the help page.
#include "HelpPage.h"

#include "ui/MsgBox.h"

#include <QDesktopServices>
#include <QUrl>

namespace zq {
namespace {
const QString kHelpPage = QStringLiteral("help/ZQhelp.html");
} // namespace

QString helpPagePath(const QString& programFolder) {
    return os::shippedFilePath(kHelpPage, programFolder);
}

bool ShowHelpPage(QWidget* parent, const QString& programFolder) {
    const QString page = helpPagePath(programFolder);
    // An empty path means there is no full path to report, so the box names the relative one.
    if (page.isEmpty()) {
        ui::MsgBox(QStringLiteral("没有安装帮助文件 ") + kHelpPage, ui::vbExclamation, {}, parent);
        return false;
    }
    // fromLocalFile escapes spaces and characters such as "#" in the path. A true result only says
    // that the desktop took the request.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
        ui::MsgBox(QStringLiteral("没有可以显示帮助文件的程序，请用浏览器打开 ") + page, ui::vbExclamation, {}, parent);
        return false;
    }
    return true;
}

} // namespace zq
