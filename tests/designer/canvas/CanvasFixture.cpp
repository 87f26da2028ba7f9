// Canvas fixture.
#include "CanvasFixture.h"

#include "Globals.h"
#include "Schema.h"
#include "mdlMain.h"
#include "ui/Geometry.h"

#include <QImage>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace zqtest {

RecordingPropertySheet::RecordingPropertySheet() { widget.setObjectName(QStringLiteral("frmProperty")); }

void RecordingPropertySheet::fillFor(const zq::designer::ObjectSheet& sheet) {
    fills.push_back(sheet);
    formLoadDuringFill.push_back(formLoad);
}

QString RecordingPropertySheet::positionField(int index) const {
    const int v[] = {pos.x(), pos.y(), pos.width(), pos.height()};
    return index >= 0 && index < 4 ? QString::number(v[index]) : QString();
}

void RecordingPropertySheet::cmdApply_Click() {
    if (formLoad) return;
    saves.push_back(pos);
}

void CanvasTest::SetUp() {
    TempFolderTest::SetUp();
    zq::ui::setTwipsPerPixel(15);
    zq::createStartingDatabase(path("Corvane.cfg"), databasePassword());
    cnMain.open(path("Corvane.cfg"), databasePassword());
    cnMain.execute("ALTER TABLE Template ADD COLUMN ShowIndicator int NULL");
    cnMain.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
    gSourcePath = dir_.path();
    gCurrentTemplateID = 0;
    main = std::make_unique<frmMain>();
    main->resize(1400, 900);
    zq::designer::setMainWindow(main.get());
    zq::designer::createDesignWindows(main.get(), &property);
    work = static_cast<frmWork*>(main->designWindows().work);
    tool = static_cast<frmTool*>(main->designWindows().tool);
    main->show();
}

void CanvasTest::TearDown() {
    zq::designer::setMainWindow(nullptr);
    main.reset();
    cnMain.close();
    gSourcePath.clear();
    TempFolderTest::TearDown();
}

void CanvasTest::addTemplate(int id, const QString& name) {
    cnMain.execute("INSERT INTO Template (TemplateID, Template, ShowIndicator) VALUES (?, ?, 1)", {id, name});
}

void CanvasTest::addPanel(int templateId, int panelId, const QString& picture, QRect r) {
    cnMain.execute("INSERT INTO Panels (TemplateID, PanelID, Picture, PanelLeft, PanelTop, PanelWidth, PanelHeight) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {templateId, panelId, picture, r.x(), r.y(), r.width(), r.height()});
}

void CanvasTest::addButton(int templateId, int panelId, int buttonId, QRect r, const QString& caption,
                           const QString& tip, const QString& picture) {
    cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                   "ButtonHeight, Caption, Tip, Picture, FontSize, Font) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 9, '宋体')",
                   {templateId, panelId, buttonId, r.x(), r.y(), r.width(), r.height(), caption, tip, picture});
}

int CanvasTest::count(const QString& sql, const zq::db::Params& params) {
    zq::db::Recordset rs = cnMain.query(sql, params);
    return rs.isEOF() ? 0 : static_cast<int>(rs.field(rs.columns().first()).toLongLong());
}

QStringList CanvasTest::treeKeys() const {
    QStringList keys;
    for (QTreeWidgetItemIterator it(tool->trv); *it; ++it) keys << frmTool::nodeKey(*it);
    return keys;
}

QString CanvasTest::nodeText(const QString& key) const {
    QTreeWidgetItem* n = tool->node(key);
    return n ? n->text(0) : QStringLiteral("<none>");
}

} // namespace zqtest
