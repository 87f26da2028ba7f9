// The host command editor: grid of HostCommand rows, adding, deleting unless a panel set uses one.
#include "frmHostCommand.h"

#include "Globals.h"
#include "PanelCommands.h"
#include "db/Connection.h"
#include "ui/DialogKeys.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// Tag value of cmdEditHostCommand while the picker is shown; editMode() compares against it.
const QString kEdit = QStringLiteral("Edit");
} // namespace

// The connection is held by reference, so it has to outlive the dialog.
frmHostCommand::frmHostCommand(QWidget* parent, zq::db::Connection* cn)
    : QDialog(parent), cn_(cn ? *cn : cnMain) {
    setWindowTitle(u("主机控制命令编辑"));
    cmdNewHostCommand = new QPushButton(u("新增(&N)"), this);
    cmdEditHostCommand = new QPushButton(u("编辑(&E)"), this);
    cmdDeleteHostCommand = new QPushButton(u("删除(&D)"), this);
    dtgHostCommand = new QTableWidget(0, 2, this);
    dtgHostCommand->setObjectName(QStringLiteral("dtgHostCommand"));
    dtgHostCommand->setHorizontalHeaderLabels({u("命令"), u("说明")});
    dtgHostCommand->setToolTip(u("主机控制命令列表"));
    dtgHostCommand->setSelectionBehavior(QAbstractItemView::SelectRows);
    dtgHostCommand->setSelectionMode(QAbstractItemView::SingleSelection);
    dtgHostCommand->horizontalHeader()->setStretchLastSection(true);
    auto* gridCaption = new QLabel(u("主机控制命令列表"), this);

    picCommandName = new QWidget(this);
    lblControllerType = new QLabel(u("控制器类型"), picCommandName);
    cboControllerType = new QComboBox(picCommandName);
    lstCommandName = new QListWidget(picCommandName);
    cmdAdd = new QPushButton(QStringLiteral(">>"), picCommandName);
    cmdRemove = new QPushButton(QStringLiteral("<<"), picCommandName);
    auto* pg = new QGridLayout(picCommandName);
    pg->addWidget(lblControllerType, 0, 0);
    pg->addWidget(cboControllerType, 0, 1);
    pg->addWidget(lstCommandName, 1, 0, 3, 2);
    pg->addWidget(cmdAdd, 1, 2);
    pg->addWidget(cmdRemove, 2, 2);

    lblCommand = new QLabel(u("命令列表"), this);
    lstCommand = new QListWidget(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewHostCommand);
    buttons->addWidget(cmdEditHostCommand);
    buttons->addWidget(cmdDeleteHostCommand);
    auto* left = new QVBoxLayout;
    left->addWidget(gridCaption);
    left->addWidget(dtgHostCommand);
    left->addWidget(picCommandName);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(lblCommand);
    right->addWidget(lstCommand);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 2);
    top->addLayout(right, 1);

    // Connected before Form_Load() runs, so the first entry added to the box already fills the
    // command list for its model.
    connect(cboControllerType, &QComboBox::currentIndexChanged, this, [this] { cboControllerType_Click(); });
    // No default button: Enter elsewhere must not add a command.
    for (QPushButton* b : {cmdNewHostCommand, cmdEditHostCommand, cmdDeleteHostCommand, cmdAdd, cmdRemove})
        b->setAutoDefault(false);
    connect(cmdNewHostCommand, &QPushButton::clicked, this, [this] { cmdNewHostCommand_Click(); });
    connect(cmdEditHostCommand, &QPushButton::clicked, this, [this] { cmdEditHostCommand_Click(); });
    connect(cmdDeleteHostCommand, &QPushButton::clicked, this, [this] { cmdDeleteHostCommand_Click(); });
    connect(dtgHostCommand, &QTableWidget::currentCellChanged, this,
            [this] { rsHostCommand_MoveComplete(); });
    // This signal also fires when code sets an item or its text, not just when the user types;
    // filling_ tells the two apart.
    connect(dtgHostCommand, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
    Form_Load();
}

void frmHostCommand::Form_Load() {
    cboControllerType->clear();
    cboControllerType->addItem(QStringLiteral("QVPRO"), 1);
    cboControllerType->addItem(QStringLiteral("QLX"), 2);
    cboControllerType->addItem(QStringLiteral("QLX-E"), 4);
    cboControllerType->setCurrentIndex(0);
    // No row matches -1, so the first row becomes current.
    reload(-1);
    picCommandName->hide();
    dtgHostCommand->show();
    rsHostCommand_MoveComplete();
}

void frmHostCommand::cboControllerType_Click() {
    // Clearing the box sets its index to -1, and then there is no model to list.
    if (cboControllerType->currentIndex() < 0) return;
    const int model = cboControllerType->currentData().toInt();
    zq::ui::setTag(lstCommandName, QString::number(model));
    lstCommandName->clear();
    for (const auto& e : zq::panel::hostPickerCommands(model)) {
        auto* it = new QListWidgetItem(e.text, lstCommandName);
        it->setData(Qt::UserRole, e.value);
    }
}

// Rebuilds the grid from the database and makes the row with selectId current, or the first row
// when the ID is not found. Every item of the old grid is deleted, so item pointers taken before
// the call must not be used after it.
void frmHostCommand::reload(int selectId) {
    // Without this flag each setItem below would reach cellEdited and be written back to the
    // database as if typed.
    filling_ = true;
    dtgHostCommand->setRowCount(0);
    try {
        auto rs =
            cn_.query(QStringLiteral("SELECT HostCommandID, HostCommandName, HostCommandDescription FROM "
                                     "HostCommand ORDER BY HostCommandID"));
        int r = 0, select = -1;
        for (; !rs.isEOF(); rs.MoveNext(), ++r) {
            dtgHostCommand->insertRow(r);
            const int id = rs.int32(QStringLiteral("HostCommandID"));
            auto* name = new QTableWidgetItem(rs.text(QStringLiteral("HostCommandName")));
            // The ID is kept on the name cell alone; edits of the description find their row
            // through column 0 too.
            name->setData(Qt::UserRole, id);
            dtgHostCommand->setItem(r, 0, name);
            dtgHostCommand->setItem(r, 1,
                                    new QTableWidgetItem(rs.text(QStringLiteral("HostCommandDescription"))));
            if (id == selectId) select = r;
        }
        if (r > 0) dtgHostCommand->setCurrentCell(select >= 0 ? select : 0, 0);
    } catch (const std::exception& e) {
        zq::ui::MsgBox(u("读取主机控制命令失败：") + QString::fromUtf8(e.what()), zq::ui::vbExclamation);
    }
    filling_ = false;
    // Called directly because an empty table may give no signal of a changed cell, and the buttons
    // still have to be switched off.
    rsHostCommand_MoveComplete();
}

int frmHostCommand::currentHostCommandId() const {
    const int r = dtgHostCommand->currentRow();
    // A row can exist before its items do, as between insertRow and setItem in reload(), so the
    // item is tested as well.
    if (r < 0 || r >= dtgHostCommand->rowCount() || !dtgHostCommand->item(r, 0)) return -1;
    return dtgHostCommand->item(r, 0)->data(Qt::UserRole).toInt();
}

// The mode is kept in the button's tag, so the caption can be changed without affecting it.
bool frmHostCommand::editMode() const {
    return zq::ui::tag(cmdEditHostCommand) == kEdit;
}

void frmHostCommand::cmdNewHostCommand_Click() {
    try {
        cn_.execute(QStringLiteral("INSERT INTO HostCommand (HostCommandName) VALUES (?)"), {u("新增命令")});
    } catch (const std::exception& e) {
        zq::ui::MsgBox(u("新增主机控制命令失败：") + QString::fromUtf8(e.what()), zq::ui::vbExclamation);
        return;
    }
    // Makes the new row current, so that the user can go on to rename it.
    reload(int(cn_.lastInsertId()));
    dtgHostCommand->setFocus();
}

// Stores one edited cell at once; there is no separate save step. Column 0 is the name, the other
// column the description.
void frmHostCommand::cellEdited(int row, int column) {
    if (filling_) return;
    QTableWidgetItem* name = dtgHostCommand->item(row, 0);
    QTableWidgetItem* cell = dtgHostCommand->item(row, column);
    if (!name || !cell) return;
    const int id = name->data(Qt::UserRole).toInt();
    QString text = cell->text();
    // A name of 60 characters is stored as its first 50; the cell is brought into line after the
    // update.
    if (column == 0) text = text.left(50);
    try {
        // Thrown to share the path of a failed update: a message, then the stored text back in the
        // grid. An empty description is allowed.
        if (column == 0 && text.isEmpty()) throw std::runtime_error("empty name");
        cn_.execute(
            column == 0
                ? QStringLiteral("UPDATE HostCommand SET HostCommandName=? WHERE HostCommandID=?")
                : QStringLiteral("UPDATE HostCommand SET HostCommandDescription=? WHERE HostCommandID=?"),
            {text, id});
    } catch (const std::exception&) {
        zq::ui::MsgBox(u("命令名称不能为空，修改没有保存！"), zq::ui::vbExclamation);
        // name and cell are deleted by this call, so the method has to return without touching
        // them.
        reload(id); // the grid shows the stored row again
        return;
    }
    // Shows the shortened name. The flag keeps setText from running this method again and issuing
    // a second UPDATE.
    if (text != cell->text()) {
        filling_ = true;
        cell->setText(text);
        filling_ = false;
    }
}

// Switches between the grid and the command picker, which take turns in the same place. Nothing is
// written to the database here.
void frmHostCommand::cmdEditHostCommand_Click() {
    if (!editMode()) {
        cmdEditHostCommand->setText(u("命令列表(&L)"));
        zq::ui::setTag(cmdEditHostCommand, kEdit);
        picCommandName->show();
        dtgHostCommand->hide();
        // The current row is out of sight in this mode, so adding and deleting are switched off
        // until the grid returns.
        cmdNewHostCommand->setEnabled(false);
        cmdDeleteHostCommand->setEnabled(false);
    } else {
        picCommandName->hide();
        dtgHostCommand->show();
        cmdNewHostCommand->setEnabled(true);
        // Delete comes back just when a row is current; on an empty grid it stays off.
        cmdDeleteHostCommand->setEnabled(currentHostCommandId() >= 0);
        zq::ui::setTag(cmdEditHostCommand, {});
        cmdEditHostCommand->setText(u("编辑(&E)"));
    }
}

void frmHostCommand::cmdDeleteHostCommand_Click() {
    const int id = currentHostCommandId();
    if (id < 0) return;
    try {
        // A command row with CommandID -1 refers to a host command through Para1, so one such row
        // in any panel set blocks the deletion.
        auto rs = cn_.query(
            QStringLiteral("SELECT COUNT(*) AS n FROM PanelButtonAction WHERE CommandID=-1 AND Para1=?"),
            {id});
        if (rs.integer(QStringLiteral("n")) > 0) {
            zq::ui::MsgBox(u("该控制命令有面板设置在使用,不能删除!"), zq::ui::vbExclamation);
            return;
        }
        lstCommand->clear();
        // The steps and the command go together, so no step is left without its command.
        cn_.BeginTrans();
        cn_.execute(QStringLiteral("DELETE FROM HostCommandList WHERE HostCommandID=?"), {id});
        cn_.execute(QStringLiteral("DELETE FROM HostCommand WHERE HostCommandID=?"), {id});
        cn_.CommitTrans();
    } catch (const std::exception& e) {
        // The COUNT query can fail before BeginTrans, and then there is no transaction to roll
        // back.
        if (cn_.inTransaction()) cn_.RollbackTrans();
        zq::ui::MsgBox(u("删除主机控制命令失败：") + QString::fromUtf8(e.what()), zq::ui::vbExclamation);
        return;
    }
    reload(-1);
}

// With a current row in picker mode the buttons are left as they are: Delete has to stay off
// there, and Edit has to stay on as the way back to the grid.
void frmHostCommand::rsHostCommand_MoveComplete() {
    const bool current = currentHostCommandId() >= 0;
    if (!current) {
        cmdDeleteHostCommand->setEnabled(false);
        cmdEditHostCommand->setEnabled(false);
    } else if (!editMode()) {
        cmdDeleteHostCommand->setEnabled(true);
        cmdEditHostCommand->setEnabled(true);
    }
}

void frmHostCommand::keyPressEvent(QKeyEvent* event) {
    // The focused button gets the key first; when it takes it, QDialog's own handling of Enter and
    // Escape is skipped.
    if (zq::ui::pressFocusedButton(this, event)) return;
    QDialog::keyPressEvent(event);
}
