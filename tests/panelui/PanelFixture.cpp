#include "PanelFixture.h"

#include "Globals.h"
#include "PrepareDatabase.h"
#include "Schema.h"

namespace paneltest {

void PanelDbTest::SetUp() {
    TempFolderTest::SetUp();
    zq::setCurrentProgram(zq::Program::Panel);
    const QString file = path(QStringLiteral("Corvane.cfg"));
    zq::createStartingDatabase(file, zqtest::databasePassword());
    cnMain.open(file, zqtest::databasePassword());
    gSourcePath = dir_.path();
    zq::PrepareDatabase(cnMain, gSourcePath, nullptr, 1);
    cnMain.execute(QStringLiteral("DELETE FROM PanelButtonAction"));
    cnMain.execute(QStringLiteral("DELETE FROM PSet"));
    zq::panel::lngCurrentPSetId = -1;
    zq::panel::rsPanelAction.clear();
}

void PanelDbTest::TearDown() {
    if (cnMain.isOpen()) cnMain.close();
    gSourcePath.clear();
    TempFolderTest::TearDown();
}

void PanelDbTest::addSet(int id, const QString& name, int panelType, int controllerType, bool factory,
                         const QDateTime& updated) {
    cnMain.execute(QStringLiteral("INSERT INTO PSet (PSetID, PSetName, Author, Company, PanelType, ControlerType, "
                                  "CreateTime, LastUpdateTime, isFactory, UseController) VALUES (?,?,?,?,?,?,?,?,?,1)"),
                   {id, name, QStringLiteral("作者") + QString::number(id), QVariant(), panelType, controllerType,
                    updated, updated, factory ? 1 : 0});
}

qint64 PanelDbTest::addAction(int psetId, int buttonId, int pressOrder, int listIndex, int commandId, int p1) {
    cnMain.execute(QStringLiteral("INSERT INTO PanelButtonAction (PSetID, ButtonID, PressOrder, ListIndex, CommandID, "
                                  "Para1, Para2, Para3, Para4, Updated) VALUES (?,?,?,?,?,?,0,0,0,0)"),
                   {psetId, buttonId, pressOrder, listIndex, commandId, p1});
    return cnMain.lastInsertId();
}

int PanelDbTest::count(const QString& sql, const zq::db::Params& params) {
    auto rs = cnMain.query(sql, params);
    return rs.isEOF() ? 0 : rs.int32(rs.columns().first());
}

} // namespace paneltest
