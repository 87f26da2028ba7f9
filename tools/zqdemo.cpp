// zqdemo [--conf ZQControl.conf] PATH SOURCEPATH: adds a demo template with the default content of a new
// template to the project database at PATH, makes it the default template, and adds an empty panel set.
#include "Globals.h"
#include "Settings.h"
#include "TemplateDefaults.h"
#include "ToolSupport.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace {

struct DemoAction {
    int commandId, para1, para2, para3;
};
struct DemoButton {
    int buttonId;
    const char* caption;
    std::vector<DemoAction> press;
};

// Captions and press lists of some main buttons, with commands a model-2 controller offers.
void addDemoButtons(int templateId) {
    const std::vector<DemoButton> buttons = {
        {0, "系统开机", {{7, 1, 0, 500}, {7, 5, 0, 0}}},
        {1, "系统关机", {{7, 6, 0, 0}, {9, 0, 3, 0}}},
        {2, "台式电脑", {{2, 0, 0, 0}, {4, 0, 0, 0}}},
        {3, "手提电脑", {{2, 1, 0, 0}, {4, 1, 0, 0}}},
        {4, "数字展台", {{2, 2, 0, 0}, {4, 2, 0, 0}}},
        {5, "幕布下降", {{7, 5, 0, 0}}},
        {6, "幕布上升", {{7, 6, 0, 0}}},
        {7, "幕布停止", {{7, 7, 0, 0}}},
    };
    for (const DemoButton& b : buttons) {
        cnMain.execute(QStringLiteral("UPDATE Buttons SET Caption=? WHERE TemplateID=? AND PanelID=0 AND ButtonID=?"),
                       {QString::fromUtf8(b.caption), templateId, b.buttonId});
        cnMain.execute(QStringLiteral("DELETE FROM MouseAction WHERE TemplateID=? AND PanelID=0 AND ButtonID=?"),
                       {templateId, b.buttonId});
        int order = 0;
        for (const DemoAction& a : b.press)
            cnMain.execute(QStringLiteral("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, "
                                          "ActionID, CommandID, Para1, Para2, Para3, Para4) "
                                          "VALUES (?, 0, ?, 1, ?, ?, ?, ?, ?, 0)"),
                           {templateId, b.buttonId, order++, a.commandId, a.para1, a.para2, a.para3});
    }
}

} // namespace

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
            addDemoButtons(id);
            // A panel set for ZQPanel's set dialog to offer.
            cnMain.execute(QStringLiteral("INSERT INTO PSet (PSetID, PSetName, Author, Company, CreateTime, "
                                          "LastUpdateTime, PanelType, isFactory) VALUES (1, ?, ?, ?, ?, ?, 1, 0)"),
                           {QStringLiteral("演示面板"), QStringLiteral("admin"), QStringLiteral("演示学校"),
                            QDateTime::currentDateTime(), QDateTime::currentDateTime()});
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
