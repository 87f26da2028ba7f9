// The yardstick of the start-up bench: a Qt Widgets window with one label, linking nothing of the suite.
#include "ui/StartupProbe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zq::ui::StartupProbe::installFromEnvironment();
    QLabel label(QStringLiteral("ZQ智能中央控制系统"));
    label.setWindowTitle(QStringLiteral("bare"));
    label.resize(320, 120);
    label.show();
    return app.exec();
}
