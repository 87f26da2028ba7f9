// zqdemo [--conf ZQControl.conf] PATH SOURCEPATH: adds the demo project (a template with commands, codes,
// an empty panel set) to the project database at PATH, its pictures below SOURCEPATH.
#include "DemoProject.h"
#include "Globals.h"
#include "ToolSupport.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // the default pictures are drawn
    QStringList args = app.arguments().mid(1);
    zq::os::Installation inst;
    if (!zq::tools::loadInstallation(args, inst, "zqdemo")) return 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zqdemo [--conf ZQControl.conf] PATH SOURCEPATH\n");
        return 2;
    }
    zq::setCurrentProgram(zq::Program::Maker);
    try {
        cnMain.open(args[0], inst.databasePassword());
        zq::tools::writeDemoProject(args[1]);
    } catch (const zq::db::DbError& e) {
        std::fprintf(stderr, "zqdemo: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
