// zqdemo [--conf ZQControl.conf] PATH SOURCEPATH: adds a demo template with the default content of a new
// template to the project database at PATH and makes it the default template.
#include "Globals.h"
#include "Settings.h"
#include "TemplateDefaults.h"
#include "ToolSupport.h"

#include <QDateTime>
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
        cnMain.BeginTrans();
        try {
            const int id = zq::designer::nextTemplateId(cnMain);
            cnMain.execute(QStringLiteral("INSERT INTO Template (TemplateID, Template, Author, Company, CreateTime) "
                                          "VALUES (?, ?, ?, ?, ?)"),
                           {id, QStringLiteral("演示模板"), QStringLiteral("admin"), QStringLiteral("演示学校"),
                            QDateTime::currentDateTime()});
            zq::designer::WriteNewTemplateDefaults(cnMain, id, args[1], 15);
            cnMain.CommitTrans();
            if (!zq::SaveSysSetting(zq::setting::DefaultTemplate, QString::number(id))) {
                std::fprintf(stderr, "zqdemo: the default template could not be saved\n");
                return 1;
            }
        } catch (...) {
            cnMain.RollbackTrans();
            throw;
        }
    } catch (const zq::db::DbError& e) {
        std::fprintf(stderr, "zqdemo: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
