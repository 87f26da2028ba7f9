// Panel command editor fixture.
#include "PanelCommandFixture.h"

#include "PanelFrames.h"
#include "PrepareDatabase.h"
#include "Schema.h"

#include <QComboBox>
#include <QListWidget>

using namespace zq::panel;

namespace zqtest {

// Gives a test a prepared database in a temporary folder, with two infrared codes and one RS-232
// code, and a shown editor working on set 7. The editor and the helpers meet in the shared
// rsPanelAction rows. A test calls openSet first to load the catalogue, then selectKey to fix the
// key and area. After that, addCommand goes through the editor's double-click handler, while
// addRow writes a row directly, past the editor.
void PanelEditorTest::SetUp() {
    TempFolderTest::SetUp();
    zq::createStartingDatabase(path("Corvane.cfg"), databasePassword());
    cn.open(path("Corvane.cfg"), databasePassword());
    // A failure here leaves SetUp before the editor exists. The test body is then skipped but
    // TearDown still runs, where resetting the empty ed does nothing.
    ASSERT_EQ(zq::PrepareDatabase(cn, dir_.path(), nullptr, 1).status, zq::PrepareStatus::Ready);
    cn.execute("INSERT INTO IrCode (ID, Machine, Function) VALUES (1, '投影机', '开机')");
    cn.execute("INSERT INTO IrCode (ID, Machine, Function) VALUES (2, '投影机', '关机')");
    cn.execute(
        "INSERT INTO RsCode (ID, Machine, Function, Baud, Parity, Databit, FlowControl, fld状态, fld命令号) "
        "VALUES (5, 'DVD', '播放', 0, 0, 8, 0, 1, 0)");
    InitFrames();
    rsIrCode = loadIrCodes(cn);
    rsRsCode = loadRsCodes(cn);
    rsPanelAction.clear();
    lngCurrentPSetId = 7;
    ed = std::make_unique<PanelCommandEditor>();
    ed->resize(600, 500);
    ed->show();
    ed->loadCodeLists();
}

void PanelEditorTest::TearDown() {
    ed.reset();
    rsPanelAction.clear();
    cn.close();
    TempFolderTest::TearDown();
}

void PanelEditorTest::openSet(int controllerModel, int panelType) {
    lngControllerType = controllerModel;
    intPanelType = panelType;
    ed->LoadCommandCatalog(cn);
    ed->fillLedStatus();
    ed->selectStartup();
}

void PanelEditorTest::selectKey(int buttonId, int area) {
    ed->selectKey(buttonId);
    ed->cboActionOrder->setCurrentIndex(area);
}

void PanelEditorTest::addCommand(const QString& catalogueText) {
    auto found = ed->lstCommandName->findItems(catalogueText, Qt::MatchExactly);
    // A failed assertion leaves just this helper, so the calling test carries on with the failure
    // recorded and no command added.
    ASSERT_FALSE(found.isEmpty()) << catalogueText.toStdString();
    ed->lstCommandName->setCurrentItem(found.first());
    ed->lstCommandName_DblClick();
}

void PanelEditorTest::selectCommand(int position) {
    ed->lstCommand->setCurrentRow(position);
    ed->lstCommand_Click();
}

PanelAction& PanelEditorTest::addRow(int commandId, int para1, int para2, qint64 id) {
    PanelAction a;
    a.ID = id;
    a.PSetID = lngCurrentPSetId;
    a.ButtonID = ed->intCurrentButton;
    // The combo box reports -1 when nothing is selected, which counts as the first area.
    a.PressOrder = std::max(0, ed->cboActionOrder->currentIndex());
    // Counted before the row is stored, so it is the next free position: with three rows already
    // in the area the new one gets 3.
    a.ListIndex = int(rsPanelAction.indicesOf(a.ButtonID, a.PressOrder).size());
    a.CommandID = commandId;
    a.Para1 = para1;
    a.Para2 = para2;
    rsPanelAction.rows().push_back(a);
    return rsPanelAction.rows().back();
}

std::vector<PanelAction> PanelEditorTest::areaRows() const {
    return rsPanelAction.commandsOf(ed->intCurrentButton, std::max(0, ed->cboActionOrder->currentIndex()));
}

QStringList PanelEditorTest::listed() const {
    QStringList out;
    for (int i = 0; i < ed->lstCommand->count(); ++i)
        out << ed->lstCommand->item(i)->text();
    return out;
}

} // namespace zqtest
