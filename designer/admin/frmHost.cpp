// The controller list editor: an in-memory list of the Host rows over a grid, with drop-down lists for
// port and model.
#include "frmHost.h"
#include "mdlMain.h"

#include "Globals.h"
#include "Settings.h"
#include "ui/DialogKeys.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QCloseEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace db = zq::db;
namespace {
// These values are the column indexes of dtgHost. The header labels, the widths array and texts[]
// in addGridRow are laid out in the same order, so a moved or inserted column has to change in all
// of them.
enum Column { ColName = 0, ColIP = 1, ColPort = 2, ColModel = 3, ColDescription = 4 };
const QString kLocalAddress = QStringLiteral("本机连接控制器");
const QString kNoKey = QStringLiteral("NoKey");
// Both limits are compared with QString::size(), which counts UTF-16 units. A name of exactly 50
// is accepted and one of 51 is refused by dtgHost_AfterColUpdate.
constexpr int kNameLength = 50;
constexpr int kAddressLength = 100;

QRect twips(int x, int y, int w, int h) { return zq::ui::twipsToPixels(QRect(x, y, w, h)); }
} // namespace

// Translates the stored ControlType code for display. The codes are not consecutive: 1, 2 and 4
// have names, so 3, like 0 or 5, comes out as "Other". Form_Load also uses it to label the entries
// of the model list.
QString hostModelName(int controlType) {
    switch (controlType) {
    case 1:
        return QStringLiteral("QVPRO");
    case 2:
        return QStringLiteral("QLX-D");
    case 4:
        return QStringLiteral("QLX-E");
    default:
        return QStringLiteral("Other");
    }
}

// Builds the form at a fixed size and connects the signals before Form_Load runs, so the filling_
// flag has to keep that first fill from being taken for user edits.
frmHost::frmHost(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("网络控制器管理"));
    setFont(QFont(QStringLiteral("宋体"), 10));
    setFixedSize(zq::ui::twipsToPixels(QRect(0, 0, 8970, 5160)).size());
    lblHostList = new QLabel(QStringLiteral("控制器列表"), this);
    lblHostList->setGeometry(twips(120, 180, 1500, 255));
    cmdNew = new QPushButton(QStringLiteral("新增(&N)"), this);
    cmdNew->setGeometry(twips(4800, 90, 1215, 375));
    cmdDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
    cmdDelete->setGeometry(twips(6120, 90, 1215, 375));
    cmdExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    cmdExit->setGeometry(twips(7440, 90, 1215, 375));
    dtgHost = new QTableWidget(0, 5, this);
    dtgHost->setGeometry(twips(120, 570, 8655, 4335));
    dtgHost->setHorizontalHeaderLabels({QStringLiteral("控制器名称"), QStringLiteral("IP地址"), QStringLiteral("控制端口"),
                                        QStringLiteral("控制器类型"), QStringLiteral("说明")});
    // Widths in twips; together they make 8115 of the grid's 8655, which leaves 540 for the row
    // header and the frame.
    const int widths[] = {1590, 1515, 1140, 1515, 2355};
    for (int c = 0; c < 5; ++c) dtgHost->setColumnWidth(c, zq::ui::twipsToPixels(widths[c]));
    dtgHost->setSelectionMode(QAbstractItemView::SingleSelection);
    dtgHost->verticalHeader()->setDefaultSectionSize(zq::ui::twipsToPixels(285));
    // The filter sees a key before the grid does, which is how a typed character can open a list
    // instead of starting an edit.
    dtgHost->installEventFilter(this);
    // Both lists are children of the form, not of the grid, so they can lie over any cell and are
    // placed in form coordinates by dtgHost_ButtonClick.
    lstCommPort = new QListWidget(this);
    lstCommPort->setGeometry(twips(0, 0, 1215, 1500));
    lstControlType = new QListWidget(this);
    lstControlType->setGeometry(twips(0, 0, 1575, 900));
    for (QListWidget* l : {lstCommPort, lstControlType}) {
        l->hide();
        l->installEventFilter(this);
    }

    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Every move of the current cell refreshes two things derived from it: the key mode of the
    // column and whether the row may be deleted.
    connect(dtgHost, &QTableWidget::currentCellChanged, this, [this] {
        dtgHost_RowColChange();
        rsHost_MoveComplete();
    });
    connect(dtgHost, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == ColPort || column == ColModel) dtgHost_ButtonClick(column);
    });
    // Signals raised by the form's own writes to the grid are dropped through filling_. For a user
    // edit the edited row is made current first, because dtgHost_AfterColUpdate takes its row from
    // currentRow() and would otherwise save the text to another HostID.
    connect(dtgHost, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_) return;
        if (item->row() != dtgHost->currentRow()) dtgHost->setCurrentCell(item->row(), item->column());
        dtgHost_AfterColUpdate(item->column());
    });
    connect(lstCommPort, &QListWidget::itemClicked, this, [this] { lstCommPort_Click(); });
    connect(lstControlType, &QListWidget::itemClicked, this, [this] { lstControlType_Click(); });
    Form_Load();
}

// Reads the Host table into rsHost and rebuilds the grid from it. Grid row i and rsHost[i] must
// stay the same controller from here on, since currentRow() is used as the index into both.
void frmHost::Form_Load() {
    rsHost.clear();
    try {
        db::Recordset rs = cnMain.query(QStringLiteral(
            "SELECT HostID, HostName, HostIP, Description, ControlType, CommPort FROM Host ORDER BY HostIP, CommPort"));
        for (; !rs.isEOF(); rs.MoveNext()) {
            HostListRow r;
            r.HostID = rs.int32(QStringLiteral("HostID"));
            r.HostName = rs.text(QStringLiteral("HostName"));
            // HostID 0 is the local controller; it shows a fixed text in place of whatever address
            // the table holds.
            r.HostIP = r.HostID == 0 ? QVariant(kLocalAddress) : rs.field(QStringLiteral("HostIP"));
            r.CommPort = rs.int32(QStringLiteral("CommPort"));
            r.CommPortName = QStringLiteral("COM %1").arg(r.CommPort);
            r.ControlType = rs.int32(QStringLiteral("ControlType"));
            r.ControlTypeName = hostModelName(r.ControlType);
            r.Description = rs.text(QStringLiteral("Description"));
            // Rows are added one by one, so if reading fails halfway the rows read so far stay in
            // rsHost and are still shown after the message.
            rsHost.push_back(r);
        }
    } catch (const db::DbError& e) {
        zq::ui::MsgBox(QStringLiteral("数据出现错误!\n\n") + e.text(), zq::ui::vbExclamation, {}, this);
    }
    // Creating and setting cells makes the table emit itemChanged; without the flag each filled
    // cell would be written back to the database.
    filling_ = true;
    dtgHost->setRowCount(0);
    for (const HostListRow& r : rsHost) addGridRow(r);
    filling_ = false;
    if (!rsHost.empty()) dtgHost->setCurrentCell(0, ColName);
    // With an empty list no cell becomes current and no signal arrives, so the delete button is
    // set here explicitly.
    rsHost_MoveComplete();

    // The tag keeps the width the list was built with. It has to be taken before
    // dtgHost_ButtonClick widens the list, which later reads it back as the minimum width.
    zq::ui::setTag(lstCommPort, QString::number(lstCommPort->width()));
    zq::ui::setTag(lstControlType, QString::number(lstControlType->width()));
    lstCommPort->clear();
    for (int port = 1; port <= 8; ++port) {
        auto* item = new QListWidgetItem(QStringLiteral("COM %1").arg(port), lstCommPort);
        // The number travels with the entry as user data, so pick() never has to parse "COM 3" to
        // get 3.
        item->setData(Qt::UserRole, port);
    }
    lstControlType->clear();
    for (int type : {1, 2, 4}) {
        auto* item = new QListWidgetItem(hostModelName(type), lstControlType);
        item->setData(Qt::UserRole, type);
    }
}

// Appends one row at the bottom of the grid. Callers set filling_ around the call and keep rsHost
// in the same order.
void frmHost::addGridRow(const HostListRow& r) {
    const int row = dtgHost->rowCount();
    dtgHost->insertRow(row);
    const QString texts[] = {r.HostName, r.HostIP.toString(), r.CommPortName, r.ControlTypeName,
                             r.Description.toString()};
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        // Port and model come from their lists; row 0's address is fixed.
        if (c == ColPort || c == ColModel || (c == ColIP && r.HostID == 0))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        dtgHost->setItem(row, c, item);
    }
}

// Gives the selected row as a valid index into rsHost, or -1 when nothing is selected or the grid
// and the list differ in length for a moment. Callers test for a negative value before they index.
int frmHost::currentRow() const {
    const int row = dtgHost->currentRow();
    return row >= 0 && row < static_cast<int>(rsHost.size()) ? row : -1;
}

QString frmHost::keyMode() const { return zq::ui::tag(dtgHost); }

// Marks the grid as "NoKey" while the current cell cannot be typed into: port, model, and the
// address of HostID 0. Other cells get an empty tag, and so does a grid without a current cell,
// whose column is -1.
void frmHost::dtgHost_RowColChange() {
    const int column = dtgHost->currentColumn();
    const int row = currentRow();
    const bool noKey = column == ColPort || column == ColModel || (column == ColIP && row >= 0 && rsHost[row].HostID == 0);
    zq::ui::setTag(dtgHost, noKey ? kNoKey : QString());
}

// In a cell that takes no typing, a character opens the drop-down list of the port or model column
// and is swallowed. In the local controller's address cell it is swallowed with no other effect.
int frmHost::dtgHost_KeyPress(int KeyAscii) {
    if (keyMode() != kNoKey) return KeyAscii;
    const int column = dtgHost->currentColumn();
    if (column == ColPort || column == ColModel) dtgHost_ButtonClick(column);
    return 0;
}

// Opens the list that belongs to the column over the current cell, with the row's present value
// preselected. Other columns and a missing row are ignored.
void frmHost::dtgHost_ButtonClick(int ColIndex) {
    const int row = currentRow();
    if (row < 0 || (ColIndex != ColPort && ColIndex != ColModel)) return;
    QListWidget* list = ColIndex == ColPort ? lstCommPort : lstControlType;
    const int wanted = ColIndex == ColPort ? rsHost[row].CommPort : rsHost[row].ControlType;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == wanted) list->setCurrentRow(i);
    // The list is at least as wide as its column. Starting from the tagged width instead of the
    // present one lets it shrink again after the user has narrowed a column.
    const int designWidth = zq::ui::tag(list).toInt();
    const int columnWidth = dtgHost->columnWidth(ColIndex);
    list->resize(std::max(designWidth, columnWidth), list->height());
    const int rowHeight = dtgHost->rowHeight(row);
    const int cellBottom =
        dtgHost->y() + dtgHost->horizontalHeader()->height() + dtgHost->rowViewportPosition(row) + rowHeight;
    // The list drops below the cell if it fits in the form, otherwise it goes above. With a cell
    // bottom of 300, a row height of 20, a list of 100 and a form of 344, 400 is too low and the
    // top becomes 180.
    const int top = cellBottom + list->height() < height() ? cellBottom : cellBottom - rowHeight - list->height();
    list->move(dtgHost->x() + dtgHost->columnViewportPosition(ColIndex), top);
    list->show();
    list->raise();
    // The list needs the focus for its arrow and Enter keys, and losing it again is what makes
    // eventFilter close the list.
    list->setFocus();
}

// Takes over the chosen entry of either list, after a click or Enter. The database is written
// first; rsHost and the cell follow after success, so a failed update leaves both showing the old
// value.
void frmHost::pick(QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    const int row = currentRow();
    if (!item || !item->isSelected() || row < 0) return;
    list->hide();
    const bool port = list == lstCommPort;
    const int value = item->data(Qt::UserRole).toInt();
    HostListRow& r = rsHost[row];
    try {
        cnMain.execute(port ? QStringLiteral("UPDATE Host SET CommPort=? WHERE HostID=?")
                            : QStringLiteral("UPDATE Host SET ControlType=? WHERE HostID=?"),
                       {value, r.HostID});
    } catch (const db::DbError& e) {
        zq::ui::MsgBox(zq::designer::kSaveFailed + QStringLiteral("\n\n") + e.text(), zq::ui::vbExclamation, {}, this);
        dtgHost->setFocus();
        return;
    }
    (port ? r.CommPort : r.ControlType) = value;
    (port ? r.CommPortName : r.ControlTypeName) = item->text();
    // setText raises itemChanged, which would send this already saved value through
    // dtgHost_AfterColUpdate.
    filling_ = true;
    dtgHost->item(row, port ? ColPort : ColModel)->setText(item->text());
    filling_ = false;
    // The local controller's port is kept in the registry as well, and the settings dialog loads
    // its port from there, so both places are updated together.
    if (port && r.HostID == 0) zq::SaveRegSetting(zq::Reg::CommPort, QString::number(value));
    dtgHost->setFocus();
}

void frmHost::lstCommPort_Click() { pick(lstCommPort); }
void frmHost::lstControlType_Click() { pick(lstControlType); }

// Saves an edited name, address or description at once. rsHost still holds the old text at this
// point, which is what a refused edit is restored from; it takes the new text after the update has
// gone through.
void frmHost::dtgHost_AfterColUpdate(int ColIndex) {
    const int row = currentRow();
    if (row < 0) return;
    HostListRow& r = rsHost[row];
    try {
        // The row may have been deleted by another program since it was loaded. An UPDATE would
        // then match nothing without raising an error, so its existence is checked first and a
        // vanished row leaves the list.
        db::Recordset rs = cnMain.query(QStringLiteral("SELECT HostID FROM Host WHERE HostID=?"), {r.HostID});
        if (rs.isEOF()) {
            zq::ui::MsgBox(QStringLiteral("数据出现错误!"), zq::ui::vbExclamation, {}, this);
            removeCurrentRow();
            return;
        }
        const QString text = dtgHost->item(row, ColIndex)->text();
        // Puts the old text back into the cell; the flag stops this write from being handled as
        // another edit.
        auto restore = [&](const QString& old) {
            filling_ = true;
            dtgHost->item(row, ColIndex)->setText(old);
            filling_ = false;
        };
        if (ColIndex == ColName) {
            if (text.size() > kNameLength) {
                zq::ui::MsgBox(QStringLiteral("控制器名称不能超过 %1 个字符！").arg(kNameLength), zq::ui::vbExclamation,
                               {}, this);
                restore(r.HostName);
                return;
            }
            cnMain.execute(QStringLiteral("UPDATE Host SET HostName=? WHERE HostID=?"), {text, r.HostID});
            r.HostName = text;
        } else if (ColIndex == ColIP) {
            if (r.HostID == 0) { // the fixed text of the local controller is no address
                restore(r.HostIP.toString());
                return;
            }
            if (text.size() > kAddressLength) {
                zq::ui::MsgBox(QStringLiteral("IP地址不能超过 %1 个字符！").arg(kAddressLength), zq::ui::vbExclamation,
                               {}, this);
                restore(r.HostIP.toString());
                return;
            }
            cnMain.execute(QStringLiteral("UPDATE Host SET HostIP=? WHERE HostID=?"), {text, r.HostID});
            r.HostIP = text;
        } else if (ColIndex == ColDescription) {
            cnMain.execute(QStringLiteral("UPDATE Host SET Description=? WHERE HostID=?"), {text, r.HostID});
            r.Description = text;
        }
    } catch (const db::DbError& e) {
        zq::ui::MsgBox(zq::designer::kSaveFailed + QStringLiteral("\n\n") + e.text(), zq::ui::vbExclamation, {}, this);
    }
}

// Takes the current row out of rsHost and out of the grid, without touching the database; callers
// have already deleted the row there or found it gone.
void frmHost::removeCurrentRow() {
    const int row = currentRow();
    if (row < 0) return;
    rsHost.erase(rsHost.begin() + row);
    filling_ = true;
    dtgHost->removeRow(row);
    filling_ = false;
    // The grid can move its current cell while a row is being removed, so the button is set again
    // once the list and the grid agree.
    rsHost_MoveComplete();
}

// The local controller, HostID 0, can never be deleted, so the button is off for it as well as
// when no row is current.
void frmHost::rsHost_MoveComplete() {
    const int row = currentRow();
    cmdDelete->setEnabled(row >= 0 && rsHost[row].HostID != 0);
}

// Inserts a controller with default values and selects it for editing. The row joins the list
// after the INSERT has succeeded, so a failure leaves the grid unchanged.
void frmHost::cmdNew_Click() {
    HostListRow r;
    try {
        db::Recordset rs = cnMain.query(QStringLiteral("SELECT MAX(HostID) AS Largest FROM Host"));
        // The new key is one above the largest in use: with HostIDs 0, 2 and 7 it becomes 8, and
        // the gaps are not filled.
        r.HostID = static_cast<int>(rs.integer(QStringLiteral("Largest"))) + 1;
        r.HostName = QStringLiteral("新控制器");
        r.HostIP = QString();
        r.CommPort = 1;
        r.CommPortName = QStringLiteral("COM 1");
        r.ControlType = 1;
        r.ControlTypeName = QStringLiteral("QVPro");
        cnMain.execute(QStringLiteral("INSERT INTO Host (HostID, HostName, HostIP, CommPort, ControlType) "
                                      "VALUES (?, ?, ?, 1, 1)"),
                       {r.HostID, r.HostName, QString(QLatin1String(""))});
    } catch (const db::DbError& e) {
        zq::ui::MsgBox(zq::designer::kSaveFailed + QStringLiteral("\n\n") + e.text(), zq::ui::vbExclamation, {}, this);
        return;
    }
    rsHost.push_back(r);
    filling_ = true;
    addGridRow(r);
    filling_ = false;
    dtgHost->setCurrentCell(dtgHost->rowCount() - 1, ColName);
    rsHost_MoveComplete();
}

void frmHost::cmdDelete_Click() {
    const int row = currentRow();
    if (row < 0 || rsHost[row].HostID == 0) return;
    // A copy, so the name in the question and the key in the DELETE statements belong to the same
    // controller whatever happens to rsHost meanwhile.
    const HostListRow r = rsHost[row];
    try {
        // The commands that use this controller are counted first, because they will go with it
        // and the question has to say how many.
        const int n = static_cast<int>(
            cnMain.query(QStringLiteral("SELECT COUNT(*) AS N FROM MouseAction WHERE HostID=?"), {r.HostID})
                .integer(QStringLiteral("N")));
        QString prompt = QStringLiteral("你真的需要删除控制器 [") + r.HostName + QStringLiteral("] 吗？");
        if (n > 0)
            prompt += QStringLiteral("\r\n\r\n该控制器已经设置了 ") + QString::number(n) +
                      QStringLiteral(" 条命令，\r\n删除该控制器将同时删除该这些命令！\r\n\r\n  是否继续？");
        if (zq::ui::MsgBox(prompt, zq::ui::vbQuestion + zq::ui::vbYesNo, QStringLiteral("删除控制器"), this) !=
            zq::ui::vbYes)
            return;
        // Both deletions or neither: a half-done delete would leave actions of a controller still listed.
        cnMain.BeginTrans();
        cnMain.execute(QStringLiteral("DELETE FROM MouseAction WHERE HostID=?"), {r.HostID});
        cnMain.execute(QStringLiteral("DELETE FROM Host WHERE HostID=?"), {r.HostID});
        cnMain.CommitTrans();
    } catch (const db::DbError& e) {
        // The error may come from the count, before the transaction began, so the rollback depends
        // on one being open.
        if (cnMain.inTransaction()) cnMain.RollbackTrans();
        zq::ui::MsgBox(zq::designer::kSaveFailed + QStringLiteral("\n\n") + e.text(), zq::ui::vbExclamation, {}, this);
        return;
    }
    // The row leaves the list after the commit; a failed or declined deletion has already
    // returned.
    removeCurrentRow();
}

void frmHost::cmdExit_Click() { close(); }

// Escape closes the form. While a drop-down list is open, eventFilter consumes Escape first, so
// the first press closes the list and the next one the form.
void frmHost::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdExit_Click();
        return;
    }
    if (zq::ui::pressFocusedButton(this, event)) return;
    QWidget::keyPressEvent(event);
}

// The signal tells the owner that the form has been closed, whichever way the close was started.
void frmHost::closeEvent(QCloseEvent* event) {
    event->accept();
    emit unloaded();
}

bool frmHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dtgHost && event->type() == QEvent::KeyPress) {
        // Enter, Tab and arrow keys carry no printable text and pass on to the grid. A space is
        // printable, so it opens a list too.
        auto* key = static_cast<QKeyEvent*>(event);
        // Moving keys move; typed characters go through the key mode.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            if (dtgHost_KeyPress(key->text().at(0).unicode()) == 0) return true;
        }
    }
    auto* list = qobject_cast<QListWidget*>(watched);
    if (list && list->isVisible()) {
        // Escape closes the list without a change and Enter takes the entry. Both return the focus
        // to the grid, and the arrow keys reach the list as usual.
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Escape) {
                list->hide();
                dtgHost->setFocus();
                return true;
            }
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                pick(list);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A click elsewhere closes the list without a change. The event itself is still passed
            // on.
            list->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}
