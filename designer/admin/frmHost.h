// ZQMaker's controller list editor: the Host table, every change written at once.
#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// One row of the list as shown (rsHost).
struct HostListRow {
    int HostID = 0;
    QString HostName;
    QVariant HostIP; // null for a row without an address
    int CommPort = 1;
    QString CommPortName;
    int ControlType = 1;
    QString ControlTypeName;
    QVariant Description;
};

// "QVPRO", "QLX-D", "QLX-E" or "Other".
QString hostModelName(int controlType);

class frmHost : public QWidget {
    Q_OBJECT
public:
    explicit frmHost(QWidget* parent = nullptr);

    QLabel* lblHostList;
    QPushButton *cmdNew, *cmdDelete, *cmdExit;
    QTableWidget* dtgHost;
    QListWidget *lstCommPort, *lstControlType;
    std::vector<HostListRow> rsHost;

    void Form_Load();
    void dtgHost_RowColChange();
    // Returns the key to pass on (0: swallowed).
    int dtgHost_KeyPress(int KeyAscii);
    void dtgHost_ButtonClick(int ColIndex);
    void dtgHost_AfterColUpdate(int ColIndex);
    void lstCommPort_Click();
    void lstControlType_Click();
    void rsHost_MoveComplete();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdExit_Click();

    int currentRow() const;
    // The grid's key mode: "NoKey" or empty.
    QString keyMode() const;

signals:
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showRow(int row);
    void addGridRow(const HostListRow& r);
    void removeCurrentRow();
    void pick(QListWidget* list);
    bool filling_ = false;
};
