// zqnewdb [--conf ZQControl.conf] PATH: writes a starting project database at PATH.
#include "Schema.h"
#include "ToolSupport.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    zq::os::Installation inst;
    // Removes a leading --conf pair from args, so the count below sees only what is left: "--conf
    // a.conf p.db" shrinks from 3 entries to 1.
    if (!zq::tools::loadInstallation(args, inst, "zqnewdb")) return 1;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zqnewdb [--conf ZQControl.conf] PATH\n");
        return 2;
    }
    try {
        zq::createStartingDatabase(args[0], inst.databasePassword());
    } catch (const zq::db::DbError& e) {
        std::fprintf(stderr, "zqnewdb: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    // Reached only on success; errors go to stderr, so standard output carries just the path.
    std::printf("%s\n", args[0].toLocal8Bit().constData());
    return 0;
}
