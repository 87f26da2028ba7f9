// Administration dialog fixture.
#include "AdminFixture.h"

#include "Globals.h"
#include "PrepareDatabase.h"
#include "ProjectOpen.h"
#include "Schema.h"
#include "mdlMain.h"
#include "canvas/frmWork.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QDateTime>

namespace zqtest {

void AdminTest::SetUp() {
    TempFolderTest::SetUp();
    zq::ui::setTwipsPerPixel(15);
    openPreparedProjectDatabase(dir_.path());
    // A fatal assertion inside a helper returns from that helper alone, so SetUp() has to stop
    // here itself.
    if (HasFatalFailure()) return;
    gSourcePath = dir_.path();
    gControllerVersion = 2;
    openDesigner();
}

void AdminTest::TearDown() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // The windows go before the connection closes and the project's lock is released, and the base
    // class tears down last, in the reverse of the order in SetUp().
    closeDesigner();
    cnMain.close();
    zq::projectInUseLock().unlock();
    gSourcePath.clear();
    TempFolderTest::TearDown();
}

// The code also fills UserName; passwordBytes is stored as given, with no hashing here.
int AdminTest::addUser(const QString& code, const QVariant& passwordBytes) {
    cnMain.execute(QStringLiteral("INSERT INTO tbUser (UserCode, UserPassword, UserName, CreateTime, IsDeleted) "
                                  "VALUES (?, ?, ?, ?, 0)"),
                   {code, passwordBytes, code, QDateTime::currentDateTime()});
    return value(QStringLiteral("SELECT UserID FROM tbUser WHERE UserCode=?"), {code}).toInt();
}

} // namespace zqtest
