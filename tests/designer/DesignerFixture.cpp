// The designer's windows for the family fixtures.
#include "DesignerFixture.h"

#include "Globals.h"
#include "canvas/frmWork.h"
#include "mdlMain.h"

namespace zqtest {

void DesignerTest::openDesigner(QSize size) {
    main = std::make_unique<frmMain>();
    // A default QSize is (-1, -1) and not valid, so without an argument the window keeps its own
    // size.
    if (size.isValid()) main->resize(size);
    zq::designer::setMainWindow(main.get());
    property = zq::designer::createPropertyWindow(main.get());
    zq::designer::createDesignWindows(main.get(), property);
    main->show();
}

void DesignerTest::closeDesigner() {
    // Unregistered first, so that the designer holds no pointer to the window reset() destroys.
    zq::designer::setMainWindow(nullptr);
    main.reset();
}

QVariant DesignerTest::value(const QString& sql, const zq::db::Params& params) {
    zq::db::Recordset rs = cnMain.query(sql, params);
    return rs.isEOF() ? QVariant() : rs.field(rs.columns().first());
}

int DesignerTest::count(const QString& sql, const zq::db::Params& params) {
    // No row gives a null QVariant, which toInt() turns into 0.
    return value(sql, params).toInt();
}

} // namespace zqtest
