// A prepared project database and the designer's main window with its property window.
#pragma once

#include "TestSupport.h"
#include "frmMain.h"
#include "properties/frmProperty.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <ostream>

namespace zqtest {

class AdminTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    QVariant value(const QString& sql, const zq::db::Params& params = {});
    int count(const QString& sql, const zq::db::Params& params = {});
    // Adds a user and returns its UserID.
    int addUser(const QString& code, const QVariant& passwordBytes);

    std::unique_ptr<frmMain> main;
    frmProperty* property = nullptr;
};

} // namespace zqtest

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
