// Project databases with a template of buttons and actions, on real files, for the canvas's edits.
#pragma once

#include "TestSupport.h"
#include "db/Connection.h"

#include <QString>

namespace zqtest {

// A starting database in a temporary folder: template 1 with the main window (PanelID 0), the control
// area (PanelID 1), main buttons 0..2 and, on function panel 3, buttons 1..`panelButtons` with two
// actions each; template 2 with buttons 1..`otherButtons` on panel 3.
class EditingDatabase : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void build(int panelButtons = 3, int otherButtons = 7);
    int count(const QString& sql, const zq::db::Params& params = {});
    // Rows of a table as text, sorted, for "nothing else changed" checks.
    QStringList rows(const QString& table);
    // Makes every statement of `kind` (INSERT, UPDATE, DELETE) on `table` fail.
    void failOn(const QString& kind, const QString& table);

    zq::db::Connection cn;
    QString source; // the folder of the database and its pictures
};

} // namespace zqtest
