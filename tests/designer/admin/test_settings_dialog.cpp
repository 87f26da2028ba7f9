// Settings dialog: registry and database round trips, the console password, the property window's refill.
#include "AdminFixture.h"

#include "Globals.h"
#include "Settings.h"
#include "admin/frmSetting.h"
#include "mdlMain.h"
#include "os/PasswordHash.h"
#include "properties/PropertyActions.h"
#include "ui/FileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace zqtest;
using zq::Reg;

namespace {
// Checks that the settings dialog shows what is stored and writes back what it shows, to the
// registry and to the database. The dialog reads its values when it is built, so a test seeds them
// first, then sets controls, runs cmdOk_Click and reads the stores again. RegCase and shownFor
// carry the registry part as a table. The other tests cover the local Host row, the NeedPassword
// setting, the 'system' user and the property window's controller list, along with a closed
// connection, a cancelled dialog and a failing write.
struct RegCase {
    Reg key;
    const char* stored; // nullptr: missing
    const char* shown;
    const char* written;
};

// Gives the text a user would see for a key. Keys without a case of their own fall to the
// AllowChangeTemplate check box, so a new key in the table needs a case here, or the wrong control
// is read.
QString shownFor(frmSetting& d, Reg key) {
    switch (key) {
    case Reg::Version:
        return d.cboVersion->currentText();
    case Reg::PanelType:
        return d.cboPanel->currentText();
    case Reg::CommPort:
        return d.cboCommPort->currentText();
    default:
        return d.chkAllowChangeTemplate->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    }
}
} // namespace

class SettingsDialogTest : public AdminTest {};

TEST_F(SettingsDialogTest, RegistryValuesShowAndWriteBack) {
    // OK writes the value shown, not the one that was stored, so an unusable value is replaced:
    // "abc" shows as QVPro and becomes "1", and port "12" shows as COM1 and becomes "1". For the
    // version, missing and unknown differ: a missing one shows QLX-D and gives "2", an unknown one
    // QVPro and "1".
    const RegCase cases[] = {
        {Reg::Version, nullptr, "QLX-D", "2"},    {Reg::Version, "3", "QVPro", "1"},
        {Reg::Version, "0", "QVPro", "1"},        {Reg::Version, "abc", "QVPro", "1"},
        {Reg::Version, "4", "QLX-E", "4"},        {Reg::PanelType, "0", "KWB-A", "2"},
        {Reg::PanelType, "1", "ZQ", "1"},         {Reg::PanelType, nullptr, "KWB-A", "2"},
        {Reg::CommPort, "12", "COM1", "1"},       {Reg::CommPort, "3", "COM3", "3"},
        {Reg::CommPort, nullptr, "COM1", "1"},    {Reg::AllowChangeTemplate, nullptr, "checked", "1"},
        {Reg::AllowChangeTemplate, "0", "unchecked", "0"},
    };
    for (const RegCase& c : cases) {
        SCOPED_TRACE(zq::regName(c.key).toStdString() + "=" + (c.stored ? c.stored : "<missing>"));
        // The OK of an earlier case has written its key, so a "missing" case has to delete it and
        // cannot count on its absence.
        if (c.stored)
            zq::SaveRegSetting(c.key, QString::fromUtf8(c.stored));
        else
            zq::DeleteRegSetting(c.key);
        frmSetting d(main.get());
        EXPECT_EQ(shownFor(d, c.key), QString::fromUtf8(c.shown));
        d.cmdOk_Click();
        EXPECT_EQ(zq::GetRegSetting(c.key, QStringLiteral("<none>")), QString::fromUtf8(c.written));
    }
}

TEST_F(SettingsDialogTest, OkWritesHostRowNeedPasswordAndHashedSystemPassword) {
    // The starting values differ from those chosen below, so the checks fail if OK leaves the row
    // alone: the type goes from 2 to 4 and the port from 1 to 5. With the 'system' user deleted,
    // OK has to create it.
    cnMain.execute("UPDATE Host SET ControlType=2, CommPort=1 WHERE HostID=0");
    cnMain.execute("DELETE FROM tbUser WHERE UserCode='system'");
    frmSetting d(main.get());
    EXPECT_TRUE(d.chkNeedPassword->isEnabled());
    EXPECT_FALSE(d.txtPassword->isEnabled());
    d.cboVersion->setCurrentIndex(2); // QLX-E
    d.cboCommPort->setCurrentIndex(4); // COM5
    d.chkNeedPassword->click();
    EXPECT_TRUE(d.txtPassword->isEnabled());
    d.txtPassword->setText(QStringLiteral("控制abc"));
    d.cmdOk_Click();

    EXPECT_EQ(gControllerVersion, 4);
    EXPECT_EQ(count("SELECT ControlType FROM Host WHERE HostID=0"), 4);
    EXPECT_EQ(count("SELECT CommPort FROM Host WHERE HostID=0"), 5);
    EXPECT_EQ(zq::GetSysSetting(zq::setting::NeedPassword), QStringLiteral("1"));
    zq::db::Recordset rs = cnMain.query("SELECT * FROM tbUser WHERE UserCode='system'");
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("UserName"), QStringLiteral("系统用户"));
    EXPECT_EQ(rs.text("Description"), QStringLiteral("系统缺省用户，用户不能管理"));
    // The system row carries the deleted mark even though it is in use.
    EXPECT_NE(rs.integer("IsDeleted"), 0);
    const QByteArray stored = rs.bytes("UserPassword");
    // Only the ASCII part is searched for, because its bytes are the same in UTF-8 and in code
    // page 936.
    EXPECT_FALSE(stored.contains("abc")) << "the password is not kept in the clear";
    EXPECT_TRUE(zq::os::verifyPassword(stored, QStringLiteral("控制abc")));

    // Shown again: the password is not shown, and an untouched box keeps it; only one system row.
    frmSetting again(main.get());
    // The second dialog must not put the password in its box, and its OK must not save whatever
    // stands there instead. The old password still verifies afterwards, which proves both the row
    // and its hash survived.
    EXPECT_TRUE(again.chkNeedPassword->isChecked());
    EXPECT_NE(again.txtPassword->text(), QStringLiteral("控制abc"));
    again.chkNeedPassword->click(); // unchecked: the box is disabled but still written
    again.cmdOk_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbUser WHERE UserCode='system'"), 1);
    EXPECT_EQ(zq::GetSysSetting(zq::setting::NeedPassword), QStringLiteral("0"));
    EXPECT_TRUE(zq::os::verifyPassword(
        cnMain.query("SELECT UserPassword FROM tbUser WHERE UserCode='system'").bytes("UserPassword"),
        QStringLiteral("控制abc")));

    frmSetting cleared(main.get());
    cleared.txtPassword->clear();
    // In Qt, clear() sends textChanged but not textEdited, so the signal of a user's own edit is
    // sent by hand. An emptied box is then saved as NULL.
    emit cleared.txtPassword->textEdited(QString());
    cleared.cmdOk_Click();
    EXPECT_TRUE(value("SELECT UserPassword FROM tbUser WHERE UserCode='system'").isNull());
}

TEST_F(SettingsDialogTest, WithoutConnectionOnlyRegistryIsWritten) {
    // A known port, so that a write to the Host row would be noticed: index 6 chosen below stands
    // for port 7, which has to reach the registry only.
    cnMain.execute("UPDATE Host SET CommPort=1 WHERE HostID=0");
    cnMain.close();
    {
        MsgBoxRecorder boxes;
        frmSetting* d = zq::designer::showSettingsWithoutDatabase();
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("不能找到控制配置文件，请重新指定控制配置文件所在路径！")});
        EXPECT_EQ(boxes.calls().front().icon(), zq::ui::vbExclamation);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->isModal());
        EXPECT_FALSE(d->chkNeedPassword->isEnabled());
        EXPECT_FALSE(d->txtPassword->isEnabled());
        EXPECT_FALSE(d->lbl密码->isEnabled());
        d->cboCommPort->setCurrentIndex(6);
        d->txtCfgPath->setText(QStringLiteral("/somewhere/else"));
        d->cmdOk_Click();
        // The one message is the warning from before the dialog opened. Saving without a database
        // adds no other.
        EXPECT_TRUE(boxes.calls().size() == 1);
    }
    EXPECT_EQ(zq::GetRegSetting(Reg::CommPort), QStringLiteral("7"));
    EXPECT_EQ(zq::GetRegSetting(Reg::SourcePath), QStringLiteral("/somewhere/else"));
    // The connection is needed again to look at the tables. The port is still 1, and NeedPassword
    // was never written.
    cnMain.reopen();
    EXPECT_EQ(count("SELECT CommPort FROM Host WHERE HostID=0"), 1);
    EXPECT_EQ(zq::GetSysSetting(zq::setting::NeedPassword), QString());
}

TEST_F(SettingsDialogTest, CancelAfterChoosingFolderWritesNothing) {
    zq::SaveRegSetting(Reg::SourcePath, QStringLiteral("/kept"));
    // Answers the folder choice in place of the real dialog. The handler is global, so it is
    // removed right after use and cannot answer for a later test.
    zq::ui::setFileDialogHandler([](const zq::ui::FileDialogCall& call) {
        EXPECT_EQ(call.kind, zq::ui::FileChoice::Folder);
        EXPECT_EQ(call.title, QStringLiteral("请选择系统图片路径"));
        return QStringLiteral("/chosen/folder");
    });
    frmSetting d(main.get());
    d.cmdCfgPath_Click();
    zq::ui::setFileDialogHandler({});
    EXPECT_EQ(d.txtCfgPath->text(), QStringLiteral("/chosen/folder"));
    EXPECT_EQ(d.txtCfgPath->toolTip(), QStringLiteral("/chosen/folder"));
    d.cmdCancel_Click();
    EXPECT_EQ(zq::GetRegSetting(Reg::SourcePath), QStringLiteral("/kept"));
}

TEST_F(SettingsDialogTest, PropertyControllerListKeepsSelectionOrFallsBackToLocal) {
    cnMain.execute("INSERT INTO Host (HostID, HostName, HostIP, ControlType, CommPort) VALUES (1, '教室', '10.0.0.2', 1, 1)");
    QComboBox* cbo = property->actions->cboHost;
    property->actions->refillHosts(cnMain);
    // The entry is found by its data, the HostID, since its place in the list may change with a
    // refill.
    cbo->setCurrentIndex(cbo->findData(1));
    {
        frmSetting d(main.get());
        d.cboVersion->setCurrentIndex(2);
        d.cmdOk_Click();
    }
    ASSERT_EQ(cbo->count(), 2);
    EXPECT_EQ(cbo->currentData().toInt(), 1);
    // The refill after OK brings in the new model of the local controller, while controller 1
    // stays selected.
    EXPECT_TRUE(cbo->itemText(cbo->findData(0)).endsWith(QStringLiteral("QLX-E")));

    // The row is deleted directly in the database, so the list learns of it only through the
    // refill that OK sets off. The selected controller is then gone and the choice falls to HostID
    // 0.
    cnMain.execute("DELETE FROM Host WHERE HostID=1");
    {
        frmSetting d(main.get());
        d.cmdOk_Click();
    }
    ASSERT_EQ(cbo->count(), 1);
    EXPECT_EQ(cbo->currentData().toInt(), 0);
}

TEST_F(SettingsDialogTest, DatabaseFailureKeepsDialogOpenAndRowsUnchanged) {
    cnMain.execute("UPDATE Host SET CommPort=2 WHERE HostID=0");
    // Without tbUser the password cannot be written, so the save fails. Port 6 was chosen, yet the
    // row must still say 2 and NeedPassword must be missing: the database writes take effect
    // together or not at all.
    cnMain.execute("DROP TABLE tbUser");
    MsgBoxRecorder boxes;
    frmSetting d(main.get());
    d.show();
    d.cboCommPort->setCurrentIndex(5);
    d.cmdOk_Click();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.prompts().front().startsWith(QStringLiteral("数据保存不成功，请检查后重试！")));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(count("SELECT CommPort FROM Host WHERE HostID=0"), 2);
    EXPECT_EQ(zq::GetSysSetting(zq::setting::NeedPassword), QString());
}
