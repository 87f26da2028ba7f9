// The host command editor "主机控制命令编辑": the HostCommand rows in a grid, adding, deleting, and a
// picker of the controller commands of each model.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zq::db {
class Connection;
}

class frmHostCommand : public QDialog {
    Q_OBJECT
public:
    // Works on the project connection (cnMain unless another is given).
    explicit frmHostCommand(QWidget* parent = nullptr, zq::db::Connection* cn = nullptr);

    void Form_Load();
    void cboControllerType_Click();
    void cmdNewHostCommand_Click();
    void cmdEditHostCommand_Click();
    void cmdDeleteHostCommand_Click();
    // The grid's current row changed (the recordset moved).
    void rsHostCommand_MoveComplete();
    // HostCommandID of the current row; -1 when there is none.
    int currentHostCommandId() const;

    QPushButton* cmdNewHostCommand;
    QPushButton* cmdEditHostCommand;
    QPushButton* cmdDeleteHostCommand;
    QTableWidget* dtgHostCommand;
    QWidget* picCommandName;
    QLabel* lblControllerType;
    QComboBox* cboControllerType;
    QListWidget* lstCommandName;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QLabel* lblCommand;
    QListWidget* lstCommand;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reload(int selectId);
    void cellEdited(int row, int column);
    bool editMode() const;
    zq::db::Connection& cn_;
    bool filling_ = false;
};
