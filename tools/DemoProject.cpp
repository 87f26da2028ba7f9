// The demo project: template, commands, codes and panel set, as zqdemo and the help pictures write them.
#include "DemoProject.h"

#include "Globals.h"
#include "Settings.h"
#include "Simulator.h"
#include "canvas/TemplateDefaults.h"

#include <QDateTime>
#include <vector>

namespace zq::tools {
namespace {

// Writes a complete demo project through the global cnMain, which must be open. writeDemoProject
// does everything in one transaction: it creates the template row, lets the designer write the
// defaults under that id, replaces the captions and press actions of some buttons, and then adds
// codes, a panel set and the default-template setting. The order matters, since the button step
// changes rows instead of creating them. The template id is computed, while codes and panel set
// use fixed ids starting at 1.
struct DemoAction {
    int commandId, para1, para2, para3;
};
struct DemoButton {
    int buttonId;
    const char* caption;
    // The position in this list becomes the ActionID, so reordering the entries reorders the
    // stored actions.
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
        // An UPDATE changes nothing and reports no error when the row is missing, so the
        // template's buttons must be there before this runs.
        cnMain.execute(
            QStringLiteral("UPDATE Buttons SET Caption=? WHERE TemplateID=? AND PanelID=0 AND ButtonID=?"),
            {QString::fromUtf8(b.caption), templateId, b.buttonId});
        // Clears every action of the button, whatever its ActionType, so that none left by the
        // defaults mixes with the list inserted below.
        cnMain.execute(
            QStringLiteral("DELETE FROM MouseAction WHERE TemplateID=? AND PanelID=0 AND ButtonID=?"),
            {templateId, b.buttonId});
        // Numbering restarts for each button. Button 0 gets ActionID 0 with command 7 and
        // parameters 1, 0, 500, then ActionID 1 with command 7 and parameters 5, 0, 0; Para4 is 0
        // in both.
        int order = 0;
        for (const DemoAction& a : b.press)
            cnMain.execute(
                QStringLiteral("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, "
                               "ActionID, CommandID, Para1, Para2, Para3, Para4) "
                               "VALUES (?, 0, ?, 1, ?, ?, ?, ?, ?, 0)"),
                {templateId, b.buttonId, order++, a.commandId, a.para1, a.para2, a.para3});
    }
}

// Codes to bind and to send: learned infrared codes (the simulated controller's pattern) and RS-232 codes.
void addDemoCodes() {
    const char* ir[][2] = {{"投影机", "开机"}, {"投影机", "关机"}, {"投影机", "电脑信号"}};
    // All three functions get the same simulated pattern and differ only in id and name.
    for (int i = 0; i < 3; ++i)
        cnMain.execute(
            QStringLiteral("INSERT INTO IrCode (ID, Machine, Function, Code) VALUES (?, ?, ?, ?)"),
            {i + 1, QString::fromUtf8(ir[i][0]), QString::fromUtf8(ir[i][1]), sim::defaultLearnedCode()});
    // The code is a QByteArray, unlike the two names, so it is bound as bytes with its closing
    // carriage return.
    struct Rs {
        const char* machine;
        const char* function;
        QByteArray code;
    } rs[] = {{"投影机", "开机", QByteArray("PWR ON\r")}, {"投影机", "关机", QByteArray("PWR OFF\r")}};
    for (int i = 0; i < 2; ++i)
        cnMain.execute(
            QStringLiteral("INSERT INTO RsCode (ID, Machine, Function, Code, Baud, Databit, Parity) "
                           "VALUES (?, ?, ?, ?, 0, 8, 0)"),
            {i + 1, QString::fromUtf8(rs[i].machine), QString::fromUtf8(rs[i].function), rs[i].code});
}

} // namespace

void writeDemoProject(const QString& sourcePath) {
    // Outside the try block: if the transaction cannot be started, there is nothing to roll back.
    cnMain.BeginTrans();
    try {
        const int id = designer::nextTemplateId(cnMain);
        cnMain.execute(
            QStringLiteral("INSERT INTO Template (TemplateID, Template, Author, Company, CreateTime) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {id, QStringLiteral("演示模板"), QStringLiteral("admin"), QStringLiteral("演示学校"),
             QDateTime::currentDateTime()});
        designer::WriteNewTemplateDefaults(cnMain, id, sourcePath, 15);
        addDemoButtons(id);
        addDemoCodes();
        // A panel set for ZQPanel's set dialog to offer.
        cnMain.execute(
            QStringLiteral("INSERT INTO PSet (PSetID, PSetName, Author, Company, CreateTime, "
                           "LastUpdateTime, PanelType, isFactory) VALUES (1, ?, ?, ?, ?, ?, 1, 0)"),
            {QStringLiteral("演示面板"), QStringLiteral("admin"), QStringLiteral("演示学校"),
             QDateTime::currentDateTime(), QDateTime::currentDateTime()});
        // SaveSysSetting reports failure through its result, so it is turned into an exception
        // here; otherwise the commit would keep a demo project without its default template.
        if (!SaveSysSetting(setting::DefaultTemplate, QString::number(id)))
            throw db::DbError(db::DbErrorKind::Other, 0,
                              QStringLiteral("the default template could not be saved"));
        cnMain.CommitTrans();
    } catch (...) {
        // Undoes all the rows written so far, then passes the same exception on to the caller.
        cnMain.RollbackTrans();
        throw;
    }
}

} // namespace zq::tools
