// The settings dialog: loads from the registry and the database, "确定" writes them back in order.
#include "frmSetting.h"

#include "Globals.h"
#include "Helpers.h"
#include "Settings.h"
#include "frmMain.h"
#include "mdlMain.h"
#include "os/PasswordHash.h"
#include "properties/PropertyActions.h"
#include "properties/PropertyActionsLogic.h"
#include "properties/frmProperty.h"
#include "ui/FileDialog.h"
#include "ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
// UserCode of the tbUser row that holds the password set in this dialog; writeDatabase creates the
// row if it does not exist.
const QString kSystemUser = QStringLiteral("system");
// Shown in place of a stored password; its length says nothing about the password.
const QString kKeptPassword = QStringLiteral("********");
} // namespace

// Builds the dialog, connects it and then loads it, because Form_Load fills the widgets created
// here.
frmSetting::frmSetting(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    // Puts a caption into the first grid column of the given row. The text is decoded as UTF-8, so
    // the source must stay in that encoding.
    auto label = [&](const char* text, int row) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        grid->addWidget(l, row, 0);
        return l;
    };
    lblControlVersion = label("控制器版本", 0);
    cboVersion = new QComboBox(this);
    grid->addWidget(cboVersion, 0, 1, 1, 2);
    lblPanel = label("面板类型", 1);
    cboPanel = new QComboBox(this);
    grid->addWidget(cboPanel, 1, 1, 1, 2);
    lblCfgPath = label("配制文件路径", 2);
    txtCfgPath = new QLineEdit(this);
    grid->addWidget(txtCfgPath, 2, 1);
    cmdCfgPath = new QToolButton(this);
    cmdCfgPath->setText(QStringLiteral("…"));
    grid->addWidget(cmdCfgPath, 2, 2);
    lblCommPort = label("控制端口", 3);
    cboCommPort = new QComboBox(this);
    grid->addWidget(cboCommPort, 3, 1, 1, 2);
    chkAllowChangeTemplate = new QCheckBox(QStringLiteral("允许用户动态更改控制界面"), this);
    grid->addWidget(chkAllowChangeTemplate, 4, 0, 1, 3);
    chkNeedPassword = new QCheckBox(QStringLiteral("使用ZQ36控制界面需要密码"), this);
    grid->addWidget(chkNeedPassword, 5, 0, 1, 3);
    lbl密码 = label("密码", 6);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(txtPassword, 6, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 7, 0, 1, 3);

    connect(chkNeedPassword, &QCheckBox::clicked, this, [this] { chkNeedPassword_Click(); });
    connect(cmdCfgPath, &QToolButton::clicked, this, [this] { cmdCfgPath_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(txtPassword, &QLineEdit::textEdited, this, [this] { passwordKept_ = false; });
    Form_Load();
}

// Loads the registry values first and the database values last, since the former are available
// even when no project database is open.
void frmSetting::Form_Load() {
    using namespace zq;
    cboPanel->clear();
    cboPanel->addItem(QStringLiteral("KWB-A"), 2);
    cboPanel->addItem(QStringLiteral("ZQ"), 1);
    // The entries are not in the order of their codes: index 0 carries 2 and index 1 carries 1. A
    // stored "1" selects index 1, and any other value selects index 0.
    cboPanel->setCurrentIndex(ValInt(GetRegSetting(Reg::PanelType, QStringLiteral("2"))) == 1 ? 1 : 0);

    cboVersion->clear();
    cboVersion->addItem(QStringLiteral("QVPro"), 1);
    cboVersion->addItem(QStringLiteral("QLX-D"), 2);
    cboVersion->addItem(QStringLiteral("QLX-E"), 4);
    const int version = ValInt(GetRegSetting(Reg::Version, QStringLiteral("2")));
    // Maps the stored code to the entry's position: 2 to index 1, 4 to index 2, anything else to
    // the first entry, which carries 1.
    cboVersion->setCurrentIndex(version == 2 ? 1 : version == 4 ? 2 : 0);

    txtCfgPath->setText(GetRegSetting(Reg::SourcePath));
    // A missing registry value counts as 1, so the box starts out checked.
    chkAllowChangeTemplate->setChecked(Val(GetRegSetting(Reg::AllowChangeTemplate, QStringLiteral("1"))) != 0);

    cboCommPort->clear();
    for (int port = 1; port <= 10; ++port) cboCommPort->addItem(QStringLiteral("COM%1").arg(port), port);
    const int port = ValInt(GetRegSetting(Reg::CommPort, QStringLiteral("1")));
    // Entry i stands for port i + 1, which cmdOk_Click and writeDatabase rely on. A stored 4
    // selects index 3; a value outside 1 to 10, such as 12, falls back to COM1.
    cboCommPort->setCurrentIndex(port >= 1 && port <= 10 ? port - 1 : 0);

    txtPassword->clear();
    passwordKept_ = false;
    // The password settings live in the database. Without one they are disabled, and "确定" then
    // writes the registry values alone.
    if (!cnMain.isOpen()) {
        chkNeedPassword->setEnabled(false);
        txtPassword->setEnabled(false);
        lbl密码->setEnabled(false);
        return;
    }
    chkNeedPassword->setEnabled(true);
    chkNeedPassword->setChecked(Val(GetSysSetting(setting::NeedPassword)) != 0);
    // setChecked does not emit clicked, so the password box is brought in line by a direct call.
    chkNeedPassword_Click();
    try {
        db::Recordset rs = cnMain.query(QStringLiteral("SELECT UserPassword FROM tbUser WHERE UserCode=?"),
                                        {kSystemUser});
        if (!rs.isEOF() && !rs.bytes(QStringLiteral("UserPassword")).isEmpty()) {
            txtPassword->setText(kKeptPassword);
            passwordKept_ = true;
        }
    } catch (const db::DbError&) {
        // No user table: the box stays empty and "确定" reports the failure.
    }
}

// Disabling the box leaves its text and passwordKept_ as they are, so switching the option off
// does not by itself erase the password.
void frmSetting::chkNeedPassword_Click() {
    const bool on = chkNeedPassword->isChecked();
    lbl密码->setEnabled(on);
    txtPassword->setEnabled(on);
}

// Lets the user pick a folder, starting at the present path. A cancelled dialog returns an empty
// string and keeps the old path.
void frmSetting::cmdCfgPath_Click() {
    zq::ui::FileDialogCall call;
    call.kind = zq::ui::FileChoice::Folder;
    call.title = QStringLiteral("请选择系统图片路径");
    call.directory = txtCfgPath->text();
    const QString folder = zq::ui::chooseFile(call, txtCfgPath);
    if (folder.isEmpty()) return;
    txtCfgPath->setText(folder);
    txtCfgPath->setToolTip(folder);
}

// Writes the registry, then the database, and closes the dialog when both are done. The registry
// values and gControllerVersion are outside the database transaction, so a rollback does not take
// them back.
void frmSetting::cmdOk_Click() {
    using namespace zq;
    const int version = cboVersion->currentData().toInt();
    const int port = cboCommPort->currentIndex() + 1;
    SaveRegSetting(Reg::PanelType, QString::number(cboPanel->currentData().toInt()));
    SaveRegSetting(Reg::Version, QString::number(version));
    // The running program works with this global; a restore, for example, passes it on to
    // PrepareDatabase.
    gControllerVersion = version;
    SaveRegSetting(Reg::CommPort, QString::number(port));
    SaveRegSetting(Reg::SourcePath, txtCfgPath->text());
    SaveRegSetting(Reg::AllowChangeTemplate, chkAllowChangeTemplate->isChecked() ? QStringLiteral("1")
                                                                                  : QStringLiteral("0"));
    if (cnMain.isOpen()) {
        if (!writeDatabase()) return; // the dialog stays open; the rows are as they were
        // Done after the commit, because the list is read from the Host table and shows the model
        // that was just saved.
        refillPropertyHosts();
    }
    accept();
}

// Writes the password option, the system user and the local controller in one transaction. Returns
// false after a rollback and a message, so the caller can keep the dialog open.
bool frmSetting::writeDatabase() {
    using namespace zq;
    const int version = cboVersion->currentData().toInt();
    const int port = cboCommPort->currentIndex() + 1;
    try {
        cnMain.BeginTrans();
        // SaveSysSetting reports failure by its result; throwing turns that into the same rollback
        // and message as a failed statement.
        if (!SaveSysSetting(cnMain, setting::NeedPassword,
                            chkNeedPassword->isChecked() ? QStringLiteral("1") : QStringLiteral("0")))
            throw db::DbError(db::DbErrorKind::Other, 0, QStringLiteral("Settings"));
        db::Recordset rs =
            cnMain.query(QStringLiteral("SELECT UserID FROM tbUser WHERE UserCode=?"), {kSystemUser});
        if (rs.isEOF()) {
            cnMain.execute(QStringLiteral("INSERT INTO tbUser (UserCode, UserName, Description, CreateTime, "
                                          "IsDeleted) VALUES (?, ?, ?, ?, 1)"),
                           {kSystemUser, QStringLiteral("系统用户"), QStringLiteral("系统缺省用户，用户不能管理"),
                            QDateTime::currentDateTime()});
            // Queried again to learn the UserID the database gave the new row, which the password
            // update below needs.
            rs = cnMain.query(QStringLiteral("SELECT UserID FROM tbUser WHERE UserCode=?"), {kSystemUser});
        }
        if (!passwordKept_) {
            const QString typed = txtPassword->text();
            cnMain.execute(QStringLiteral("UPDATE tbUser SET UserPassword=? WHERE UserID=?"),
                           {typed.isEmpty() ? QVariant() : QVariant(os::hashPassword(typed)),
                            rs.int32(QStringLiteral("UserID"))});
        }
        // HostID 0 is the local controller, so its row follows the port and model chosen here. If
        // that row does not exist the statement changes nothing.
        cnMain.execute(QStringLiteral("UPDATE Host SET CommPort=?, ControlType=? WHERE HostID=0"), {port, version});
        cnMain.CommitTrans();
        return true;
    } catch (const db::DbError& e) {
        // BeginTrans itself may be what failed, and then there is nothing to roll back.
        if (cnMain.inTransaction()) cnMain.RollbackTrans();
        ui::MsgBox(zq::designer::kSaveFailed + QStringLiteral("\n\n") + e.text(), ui::vbExclamation, {}, this);
        return false;
    }
}

// Rebuilds the controller list of the property window and selects the same controller again. Does
// nothing when the main window or the property window does not exist.
void frmSetting::refillPropertyHosts() {
    using namespace zq;
    frmMain* main = designer::mainWindow();
    auto* property = main ? qobject_cast<frmProperty*>(main->designWindows().property) : nullptr;
    if (!property) return;
    QComboBox* cbo = property->actions->cboHost;
    // The HostID is remembered, not the position, because the list is sorted by name and positions
    // can shift.
    const QVariant remembered = cbo->currentIndex() >= 0 ? cbo->currentData() : QVariant();
    property->setFormLoad(true);
    {
        QSignalBlocker block(cbo);
        cbo->clear();
    }
    property->setFormLoad(false);
    try {
        db::Recordset rs =
            cnMain.query(QStringLiteral("SELECT HostID, ControlType, HostName FROM Host ORDER BY HostName"));
        int chosen = -1, local = -1;
        {
            QSignalBlocker block(cbo);
            for (; !rs.isEOF(); rs.MoveNext()) {
                const int id = rs.int32(QStringLiteral("HostID"));
                cbo->addItem(designer::hostEntryText(rs.text(QStringLiteral("HostName")),
                                                     rs.int32(QStringLiteral("ControlType"))),
                             id);
                // If the remembered controller is gone, the local one is chosen. With HostIDs 3,
                // 0, 5 in the list and 5 remembered, index 2 is selected; with 9 remembered it is
                // index 1.
                if (remembered.isValid() && id == remembered.toInt()) chosen = cbo->count() - 1;
                if (id == 0 && local < 0) local = cbo->count() - 1;
            }
            // Adding to an empty combo box makes the first entry current. Going back to -1 while
            // signals are blocked ensures that the selection below is a real change and is
            // signalled, even for index 0.
            cbo->setCurrentIndex(-1);
        }
        if (chosen < 0) chosen = local;
        if (chosen >= 0) cbo->setCurrentIndex(chosen); // the catalogue follows the chosen model
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("数据读取不成功！\n\n") + e.text(), ui::vbExclamation, {}, this);
    }
}

void frmSetting::cmdCancel_Click() { reject(); }
