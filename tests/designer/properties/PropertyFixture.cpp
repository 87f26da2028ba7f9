// Property window fixture.
#include "PropertyFixture.h"

#include "Globals.h"
#include "PrepareDatabase.h"
#include "Schema.h"
#include "mdlMain.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>

namespace zqtest {

// Gives property window tests an emptied project database, an open designer and the canvas
// pointer, and undoes it all afterwards. SetUp leaves the design tables empty so that loadTemplate
// can insert rows with fixed ids and then have the canvas read them; failOn can make chosen
// statements fail from then on. The connection, source path and template id are globals, set
// before the designer opens and cleaned up after it closes.
void PropertyTest::SetUp() {
    TempFolderTest::SetUp();
    zq::ui::setTwipsPerPixel(15);
    openPreparedProjectDatabase(dir_.path());
    // A fatal assertion inside the helper returns from the helper alone, so without this check the
    // statements below would run on a database that was not prepared.
    if (HasFatalFailure()) return;
    for (const char* table : {"MouseAction", "Buttons", "Panels", "Template"})
        cnMain.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    gSourcePath = dir_.path();
    gCurrentTemplateID = 0;
    openDesigner(QSize(1400, 900));
    work = static_cast<frmWork*>(main->designWindows().work);
}

void PropertyTest::TearDown() {
    gPickColorMode = 0;
    // Qt stacks override cursors and one restore pops one, so the loop runs until none is left
    // over for the next test.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    closeDesigner();
    cnMain.close();
    gSourcePath.clear();
    TempFolderTest::TearDown();
}

void PropertyTest::loadTemplate() {
    cnMain.execute("INSERT INTO Template (TemplateID, Template, ShowIndicator) VALUES (1, '属性', 1)");
    auto panel = [](int id, const QString& picture, QRect r) {
        cnMain.execute(
            "INSERT INTO Panels (TemplateID, PanelID, Picture, PanelLeft, PanelTop, PanelWidth, "
            "PanelHeight, Caption, Font, FontSize, ForeColor) VALUES (1, ?, ?, ?, ?, ?, ?, ?, '宋体', 9, 0)",
            {id, picture, r.x(), r.y(), r.width(), r.height(),
             id == -6 ? QStringLiteral("欢迎") : QString()});
    };
    panel(0, {}, QRect(0, 0, 12000, 8400));
    panel(1, writePicture("area.bmp", QSize(52, 20), Qt::darkGreen), QRect(540, 4815, 7800, 2760));
    for (int id = -1; id >= -4; --id)
        panel(id, {}, QRect(0, 0, 255, 240));
    panel(-5, {}, QRect(2610, 1350, 3795, 2895));
    panel(-6, {}, QRect(2730, 4370, 3165, 270));
    auto button = [](int id, QRect r, const QString& picture, const QString& over) {
        cnMain.execute(
            "INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
            "ButtonHeight, Caption, Tip, Picture, OverPicture, DownPicture, FontSize, Font, ForeColor, "
            "OverColor, DownColor, MaskColor, UseMaskColor, ActionType) "
            "VALUES (1, 0, ?, ?, ?, ?, ?, '按钮', '提示', ?, ?, '', 9, '宋体', 255, 65280, 16711680, 0, 0, "
            "0)",
            {id, r.x(), r.y(), r.width(), r.height(), picture, over});
    };
    button(0, QRect(840, 1515, 1125, 375), writePicture("normal.bmp", QSize(75, 25)),
           writePicture("over.bmp", QSize(75, 25), Qt::yellow));
    button(3, QRect(870, 2955, 1125, 375), {}, {});
    MsgBoxRecorder boxes;
    work->LoadTemplate(1);
}

// Identifiers cannot be bound as parameters, so the names are pasted into the SQL text.
// RAISE(ABORT) undoes the failing statement but leaves a surrounding transaction open, so rolling
// back stays with the caller.
void PropertyTest::failOn(const QString& name, const QString& kind, const QString& table) {
    cnMain.execute(
        QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(name, kind, table));
}

} // namespace zqtest
