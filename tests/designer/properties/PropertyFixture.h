// A prepared project database with one template on the canvas and the real property window beside it.
#pragma once

#include "DesignerFixture.h"
#include "canvas/frmWork.h"

#include <QRect>
#include <QString>
#include <QVariant>

namespace zqtest {

class PropertyTest : public DesignerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Template 1: main window, control area, lamps, video window, marquee, main buttons 0 and 3.
    void loadTemplate();
    // Makes the statement kind ("UPDATE OF ActionType", "INSERT", ...) on `table` fail.
    void failOn(const QString& name, const QString& kind, const QString& table);

    frmWork* work = nullptr;
};

} // namespace zqtest
