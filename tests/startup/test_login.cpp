// The login dialog: placement, keys, messages and the logged-in user.
#include "TestSupport.h"

#include "Globals.h"
#include "Schema.h"
#include "Settings.h"
#include "frmLogin.h"
#include "os/PasswordHash.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives frmLogin against a real database in the test's temporary folder. SetUp creates the file,
// opens it through the global cnMain and fills a small tbUser table; the tests then type into the
// dialog, press keys or buttons, and check LoginSucceeded, visibility, the recorded message boxes
// and gCurrentUserID. The connection and the user id are shared by the whole process, so SetUp
// resets the id and TearDown closes the connection before the next test.
class LoginDialog : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        zq::createStartingDatabase(path("Corvane.cfg"), zqtest::databasePassword());
        cnMain.open(path("Corvane.cfg"), zqtest::databasePassword());
        // IDENTITY(0,1) counts from 0, so the insertion order below fixes the ids: corvane gets 0
        // and admin gets 1, which the login test relies on.
        cnMain.execute("CREATE TABLE tbUser (UserID int IDENTITY(0,1),UserCode VARCHAR(10) NOT NULL,UserPassword "
                       "IMAGE NULL,UserName VARCHAR(20) NULL,Description TEXT NULL,CreateTime DATETIME NULL,IsDeleted "
                       "bit NOT NULL,CONSTRAINT PK_USER PRIMARY KEY (UserID))");
        addUser("corvane", "super", true);
        addUser("admin", "secret", false);
        // No row can have the id -1, so a refused login that still wrote an id would be noticed.
        gCurrentUserID = -1;
    }
    void TearDown() override {
        // ClosedConnectionGivesTheGenericMessage has closed the connection already, so there this
        // is a second close.
        cnMain.close();
        TempFolderTest::TearDown();
    }
    void addUser(const QString& code, const QString& pw, bool deleted) {
        cnMain.execute("INSERT INTO tbUser (UserCode, UserPassword, IsDeleted) VALUES (?, ?, ?)",
                       {code, zq::os::hashPassword(pw), deleted});
    }
};

TEST_F(LoginDialog, SitsOnTheSplashAndPrefillsTheStoredUserCode) {
    QWidget splash;
    splash.setGeometry(100, 100, 431, 322);
    frmLogin login(&splash);
    // One pixel is 15 twips here: 4665 / 15 = 311 and 1995 / 15 = 133.
    EXPECT_EQ(login.size(), QSize(311, 133)); // 4665 x 1995 twips
    EXPECT_EQ(login.windowTitle(), " ");
    EXPECT_EQ(login.txtUserName->text(), "Admin");
    EXPECT_EQ(login.frameGeometry().center().x(), splash.frameGeometry().center().x());
    EXPECT_EQ(login.frameGeometry().bottom(), splash.frameGeometry().bottom());
    EXPECT_EQ(login.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(login.cmdOK->isDefault());

    // The stored code is picked up when a dialog is built, so a second dialog is needed to see it;
    // the first one had fallen back to "Admin".
    zq::SaveRegSetting(zq::Reg::UserCode, "operator");
    frmLogin again(&splash);
    EXPECT_EQ(again.txtUserName->text(), "operator");
}

TEST_F(LoginDialog, EnterMovesOnThenLogsIn) {
    zqtest::MsgBoxRecorder boxes;
    frmLogin login(nullptr);
    login.show();
    // The row holds "admin", so this also proves that the user code is matched without regard to
    // case.
    login.txtUserName->setText("ADMIN");
    login.txtUserName->setFocus();
    QTest::keyClick(login.txtUserName, Qt::Key_Return);
    EXPECT_EQ(login.focusWidget(), login.txtPassword);
    EXPECT_FALSE(login.LoginSucceeded);
    login.txtPassword->setText("secret");
    QTest::keyClick(login.txtPassword, Qt::Key_Return);
    EXPECT_TRUE(login.LoginSucceeded);
    EXPECT_EQ(gCurrentUserID, 1);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(LoginDialog, RefusalsKeepTheDialogWithTheirMessages) {
    struct Case {
        const char* code;
        const char* password;
        const char* message;
        int icon;
    } cases[] = {
        {"nobody", "x", "用户不存在，请重新登录!", zq::ui::vbCritical},
        {"corvane", "super", "用户不存在，请重新登录!", zq::ui::vbCritical},
        {"admin", "Secret", "密码不正确，请重新登录！", zq::ui::vbExclamation},
    };
    // The second case gives the correct password of a deleted user and must read like an unknown
    // one; the third differs from the stored password only in the case of one letter.
    for (const Case& c : cases) {
        zqtest::MsgBoxRecorder boxes;
        frmLogin login(nullptr);
        login.show();
        login.txtUserName->setText(c.code);
        login.txtPassword->setText(c.password);
        login.cmdOK->click();
        // ASSERT rather than EXPECT, because the lines below index the first recorded call.
        ASSERT_EQ(boxes.calls().size(), 1u) << c.code;
        EXPECT_EQ(boxes.calls()[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.calls()[0].icon(), c.icon);
        EXPECT_FALSE(login.LoginSucceeded);
        EXPECT_TRUE(login.isVisible());
        EXPECT_EQ(gCurrentUserID, -1);
    }
}

TEST_F(LoginDialog, EmptyCodeDoesNothingAndCancelLeaves) {
    zqtest::MsgBoxRecorder boxes;
    frmLogin login(nullptr);
    login.show();
    // The constructor has prefilled a code, so the field must be emptied first.
    login.txtUserName->clear();
    login.cmdOK->click();
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(login.isVisible());
    QTest::keyClick(&login, Qt::Key_Escape);
    EXPECT_FALSE(login.LoginSucceeded);
    EXPECT_FALSE(login.isVisible());
}

TEST_F(LoginDialog, ClosedConnectionGivesTheGenericMessage) {
    zqtest::MsgBoxRecorder boxes;
    frmLogin login(nullptr);
    login.show();
    login.LoginSucceeded = false;
    // Closed only after the dialog is built and shown, so the failure is met by the click on
    // cmdOK.
    cnMain.close();
    login.txtUserName->setText("admin");
    login.txtPassword->setText("secret");
    login.cmdOK->click();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, "用户名或密码不正确，请重新登录！");
    EXPECT_TRUE(login.isVisible());
}

TEST_F(LoginDialog, EnterPressesTheFocusedButtonAndNoButtonIsTheDefault) {
    // This code differs from the "admin" row only in case and has the same password, so the login
    // succeeds whichever of the two rows is matched.
    addUser("Admin", "secret", false);
    for (bool cancel : {true, false}) {
        zqtest::MsgBoxRecorder boxes;
        frmLogin login(nullptr);
        login.show();
        EXPECT_FALSE(login.cmdOK->isDefault());
        EXPECT_FALSE(login.cmdCancel->isDefault());
        login.txtUserName->setText("Admin");
        // Valid entries in both rounds: if Return on the cancel button reached cmdOK instead,
        // LoginSucceeded would turn true and the check would fail.
        login.txtPassword->setText("secret");
        QPushButton* focused = cancel ? login.cmdCancel : login.cmdOK;
        focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(login.LoginSucceeded, !cancel) << cancel;
        EXPECT_FALSE(login.isVisible()) << cancel;
    }
}

} // namespace
