// ZQMaker's main window with its design windows over a prepared project database, for the family fixtures.
#pragma once

#include "TestSupport.h"
#include "frmMain.h"
#include "properties/frmProperty.h"

#include <QSize>
#include <QString>
#include <QVariant>
#include <memory>

namespace zqtest {

class DesignerTest : public TempFolderTest {
protected:
    // The main window (resized to `size` when one is given) with its canvas, tool and property windows as
    // ZQMaker makes them, shown.
    void openDesigner(QSize size = {});
    void closeDesigner();
    // The first field of the query's first row, null when there is none; count() gives it as a number.
    QVariant value(const QString& sql, const zq::db::Params& params = {});
    int count(const QString& sql, const zq::db::Params& params = {});

    std::unique_ptr<frmMain> main;
    frmProperty* property = nullptr;
};

} // namespace zqtest
