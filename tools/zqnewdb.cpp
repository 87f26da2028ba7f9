// zqnewdb [--conf ZQControl.conf] PATH: writes a starting project database at PATH.
#include "Schema.h"
#include "os/Installation.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString conf = zq::os::Installation::defaultPath();
    if (args.size() >= 2 && args[0] == QLatin1String("--conf")) {
        conf = args[1];
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zqnewdb [--conf ZQControl.conf] PATH\n");
        return 2;
    }
    zq::os::Installation inst;
    if (!inst.load(conf)) {
        std::fprintf(stderr, "zqnewdb: %s\n", inst.error().toLocal8Bit().constData());
        return 1;
    }
    try {
        zq::createStartingDatabase(args[0], inst.databasePassword());
    } catch (const zq::db::DbError& e) {
        std::fprintf(stderr, "zqnewdb: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", args[0].toLocal8Bit().constData());
    return 0;
}
