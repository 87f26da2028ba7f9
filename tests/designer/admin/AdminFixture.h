// A prepared project database and the designer's main window with its property window.
#pragma once

#include "DesignerFixture.h"

#include <QString>
#include <QVariant>

namespace zqtest {

class AdminTest : public DesignerTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds a user and returns its UserID.
    int addUser(const QString& code, const QVariant& passwordBytes);
};

} // namespace zqtest
