// Password change: checks of the old and new passwords, the stored verifier, the messages.
#include "AdminFixture.h"

#include "Globals.h"
#include "admin/frmChangePwd.h"
#include "os/Cp936.h"
#include "os/PasswordHash.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zqtest;

// Drives the change-password dialog through its own boxes and button against a real row in tbUser,
// then reads that row back to see what was stored. A test first adds a user and puts its id in
// gCurrentUserID, which tells the dialog whose password it changes. It then fills the boxes and
// sets off cmdOk, while a MsgBoxRecorder that is already alive collects the messages. Stored
// passwords are checked with verifyPassword and not by comparing bytes, so the tests do not depend
// on the form of the hash.
class ChangePasswordTest : public AdminTest {};

TEST_F(ChangePasswordTest, ChecksOldAndNewPasswords) {
    struct Case {
        const char* name;
        QVariant stored; // bytes of the user's row
        const char* oldTyped;
        const char* new1;
        const char* new2;
        const char* message;
        const char* nowValid; // a password that must verify afterwards
    };
    // The password's own bytes in code page 936, with no hash around them. The last case seeds its
    // row with them to show that such a row still accepts its old password and holds a hash once
    // the change is made.
    const QByteArray gbk = zq::os::toCp936(QStringLiteral("密码"));
    // Both comparisons are case-sensitive: "New" against "new" counts as a mismatch, and "OLD"
    // does not match the hash of "old". A null row accepts an empty old password. In the refused
    // cases nowValid is still "old", which proves the row was not touched.
    const Case cases[] = {
        {"mismatch", QVariant(zq::os::hashPassword("old")), "old", "a", "b",
         "你两次输入的新密码不正确，不能更改密码！", "old"},
        {"case differs", QVariant(zq::os::hashPassword("old")), "old", "New", "new",
         "你两次输入的新密码不正确，不能更改密码！", "old"},
        {"wrong old", QVariant(zq::os::hashPassword("old")), "OLD", "n", "n",
         "你输入的原密码不正确，不能更改密码！", "old"},
        {"changed", QVariant(zq::os::hashPassword("old")), "old", "新的", "新的", "密码更改成功！", "新的"},
        {"empty old", QVariant(), "", "x1", "x1", "密码更改成功！", "x1"},
        {"older clear bytes", QVariant(gbk), "密码", "y", "y", "密码更改成功！", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the code 'tester', so the row of the previous case has to go before the
        // next one is added. The id is taken anew each time for the same reason.
        cnMain.execute("DELETE FROM tbUser WHERE UserCode='tester'");
        gCurrentUserID = addUser(QStringLiteral("tester"), c.stored);
        MsgBoxRecorder boxes;
        frmChangePwd d(main.get());
        d.txtOldPwd->setText(QString::fromUtf8(c.oldTyped));
        d.txtNewPwd1->setText(QString::fromUtf8(c.new1));
        d.txtNewPwd2->setText(QString::fromUtf8(c.new2));
        d.cmdOk_Click();
        // Comparing the whole list also proves that exactly one message appeared. The
        // calls().front() below relies on that, so this has to stay an ASSERT.
        ASSERT_EQ(boxes.prompts(), QStringList{QString::fromUtf8(c.message)});
        const QByteArray now =
            value("SELECT UserPassword FROM tbUser WHERE UserID=?", {gCurrentUserID}).toByteArray();
        EXPECT_TRUE(zq::os::verifyPassword(now, QString::fromUtf8(c.nowValid)));
        if (QString::fromUtf8(c.message) == QStringLiteral("密码更改成功！")) {
            EXPECT_EQ(boxes.calls().front().icon(), zq::ui::vbInformation);
            EXPECT_FALSE(zq::os::isLegacyClearPassword(now));
        } else {
            EXPECT_EQ(boxes.calls().front().icon(), zq::ui::vbExclamation);
            EXPECT_EQ(d.txtNewPwd1->text(), QString::fromUtf8(c.new1)) << "typed texts stay";
        }
    }
}

TEST_F(ChangePasswordTest, EmptyNewPasswordStoresNullAndMissingUserDoesNothing) {
    gCurrentUserID = addUser(QStringLiteral("tester"), zq::os::hashPassword("old"));
    {
        MsgBoxRecorder boxes;
        frmChangePwd d(main.get());
        // The two new-password boxes stay empty and so agree with each other. The change succeeds,
        // and the row gets NULL instead of the hash of an empty text.
        d.txtOldPwd->setText(QStringLiteral("old"));
        d.cmdOk_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("密码更改成功！")});
    }
    EXPECT_TRUE(value("SELECT UserPassword FROM tbUser WHERE UserID=?", {gCurrentUserID}).isNull());

    // With an id that has no row, OK ends without a message, not even the one about a wrong old
    // password.
    gCurrentUserID = 9999;
    MsgBoxRecorder boxes;
    frmChangePwd d(main.get());
    d.cmdOk_Click();
    EXPECT_TRUE(boxes.calls().empty());
}

// Another program holds a write longer than the busy time-out: the change is told as not saved, with the
// reason in Chinese, and the stored password stays.
TEST_F(ChangePasswordTest, AWriteThatCannotGetTheLockIsToldAsNotSaved) {
    gCurrentUserID = addUser(QStringLiteral("tester"), QVariant(zq::os::hashPassword("old")));
    zq::db::Connection other;
    other.open(cnMain.path(), databasePassword());
    other.BeginTrans();
    // The update changes no value, but it takes the write lock, and the open transaction keeps it
    // while cmdOk_Click tries to save.
    other.execute("UPDATE Settings SET SetValue=SetValue WHERE Setting='Is First Run'");
    frmChangePwd d(main.get());
    d.txtOldPwd->setText("old");
    d.txtNewPwd1->setText("new");
    d.txtNewPwd2->setText("new");
    MsgBoxRecorder boxes;
    d.cmdOk_Click();
    other.RollbackTrans();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.prompts().front(), QStringLiteral("数据保存不成功，请检查后重试！\n\n数据库文件正被其它程序使用: ") +
                                           cnMain.path() + QStringLiteral("（database is locked）"));
    EXPECT_TRUE(zq::os::verifyPassword(value("SELECT UserPassword FROM tbUser WHERE UserID=?", {gCurrentUserID}).toByteArray(),
                                       "old"));
}

// Enter moves from box to box and onto "更改"; Enter there changes the password, as on a focused button.
TEST_F(ChangePasswordTest, EnterThroughTheBoxesAndOnTheButtonChangesThePassword) {
    gCurrentUserID = addUser(QStringLiteral("tester"), QVariant(zq::os::hashPassword("old")));
    MsgBoxRecorder boxes;
    frmChangePwd d(main.get());
    d.show();
    d.txtOldPwd->setFocus();
    // Each pass types into whatever box has the focus, so a wrong move by Enter shows up in the
    // next pass. After the third Enter the focus has to be on cmdOk.
    for (const char* typed : {"old", "new", "new"}) {
        QWidget* box = d.focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(box));
        QTest::keyClicks(box, QString::fromUtf8(typed));
        QTest::keyClick(box, Qt::Key_Return);
    }
    ASSERT_EQ(d.focusWidget(), d.cmdOk);
    EXPECT_TRUE(boxes.prompts().isEmpty()) << "Enter in the boxes only moves on";
    QTest::keyClick(d.cmdOk, Qt::Key_Return);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("密码更改成功！")});
    EXPECT_TRUE(zq::os::verifyPassword(
        value("SELECT UserPassword FROM tbUser WHERE UserID=?", {gCurrentUserID}).toByteArray(), QStringLiteral("new")));
}
