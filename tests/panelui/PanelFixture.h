// A started project database for the panel programmer's tests, with helpers for sets and commands.
#pragma once

#include "PanelState.h"
#include "TestSupport.h"

namespace paneltest {

class PanelDbTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void addSet(int id, const QString& name, int panelType = 1, int controllerType = 1, bool factory = false,
                const QDateTime& updated = QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    qint64 addAction(int psetId, int buttonId, int pressOrder, int listIndex, int commandId, int p1 = 0);
    int count(const QString& sql, const zq::db::Params& params = {});
};

} // namespace paneltest
