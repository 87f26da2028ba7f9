// Loading Qt's Simplified-Chinese catalogues from Qt's translation folder.
#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zq::ui {

bool installQtTexts() {
    static bool base = false;
    static bool done = false;
    if (done) return base;
    done = true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase", "qtserialport", "qtmultimedia"}) {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral("%1_zh_CN").arg(QLatin1String(catalogue)), folder)) {
            delete t;
            continue;
        }
        QCoreApplication::installTranslator(t);
        if (qstrcmp(catalogue, "qtbase") == 0) base = true;
    }
    return base;
}

} // namespace zq::ui
