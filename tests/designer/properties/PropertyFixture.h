// A prepared project database with one template on the canvas and the real property window beside it.
#pragma once

#include "TestSupport.h"
#include "canvas/frmWork.h"
#include "frmMain.h"
#include "properties/frmProperty.h"

#include <QRect>
#include <QString>
#include <QVariant>
#include <memory>
#include <ostream>

namespace zqtest {

class PropertyTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Template 1: main window, control area, lamps, video window, marquee, main buttons 0 and 3.
    void loadTemplate();
    QVariant value(const QString& sql, const zq::db::Params& params = {});
    int count(const QString& sql, const zq::db::Params& params = {});
    // Makes the statement kind ("UPDATE OF ActionType", "INSERT", ...) on `table` fail.
    void failOn(const QString& name, const QString& kind, const QString& table);

    std::unique_ptr<frmMain> main;
    frmWork* work = nullptr;
    frmProperty* property = nullptr;
};

} // namespace zqtest

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
