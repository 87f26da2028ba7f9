// Panel command editor fixture: a prepared project database, the editor widget on a set of a model.
#pragma once

#include "PanelCommandPages.h"
#include "TestSupport.h"
#include "ui/Tag.h"

#include <QTableWidget>

#include <memory>

namespace zqtest {

class PanelEditorTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens an empty set of the controller and panel models and shows its start-up commands.
    void openSet(int controllerModel, int panelType);
    void selectKey(int buttonId, int area = 0);
    // Double-clicks the catalogue entry with the text (first one).
    void addCommand(const QString& catalogueText);
    void selectCommand(int position);
    // A stored row of the open set in the shown area.
    zq::panel::PanelAction& addRow(int commandId, int para1, int para2, qint64 id = 100);
    // The shown area's rows in ListIndex order.
    std::vector<zq::panel::PanelAction> areaRows() const;
    QStringList listed() const;

    zq::db::Connection cn;
    std::unique_ptr<zq::panel::PanelCommandEditor> ed;
};

} // namespace zqtest
