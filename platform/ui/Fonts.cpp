// Font substitution table.
#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace zq::ui {
namespace {

const QStringList& windowsNames() {
    static const QStringList names = {
        QStringLiteral("宋体"),     QStringLiteral("新宋体"),   QStringLiteral("黑体"),
        QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋_GB2312"), QStringLiteral("楷体"),
        QStringLiteral("仿宋"),     QStringLiteral("隶书"),     QStringLiteral("幼圆"),
        QStringLiteral("微软雅黑"), QStringLiteral("SimSun"),   QStringLiteral("NSimSun"),
        QStringLiteral("SimHei"),   QStringLiteral("MS Sans Serif"), QStringLiteral("MS Shell Dlg"),
        QStringLiteral("System"),
    };
    return names;
}

const QStringList& cjkFamilies() {
    static const QStringList families = {QStringLiteral("WenQuanYi Micro Hei"),
                                         QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                         QStringLiteral("Noto Sans SC"), QStringLiteral("AR PL UMing CN")};
    return families;
}

} // namespace

void installFontSubstitutions() {
    for (const QString& name : windowsNames()) QFont::insertSubstitutions(name, cjkFamilies());
}

QString substituteFontFamily(const QString& storedName) {
    const QStringList installed = QFontDatabase::families();
    if (storedName.isEmpty() || (!windowsNames().contains(storedName) && installed.contains(storedName)))
        return storedName.isEmpty() ? cjkFamilies().front() : storedName;
    for (const QString& f : cjkFamilies())
        if (installed.contains(f)) return f;
    return storedName;
}

} // namespace zq::ui
