// Action tab fixture.
#include "ActionFixture.h"

#include "Schema.h"

#include <QComboBox>
#include <QListWidget>

namespace zqtest {

// Gives tests of the action tab a database, a live tab and helpers that add rows and read back
// what was saved for one fixed button. A test normally adds its rows, calls load and select,
// changes the tab and compares rows() with what it expects. Save requests from the tab run through
// a callback that writes to the same database, and the formLoad flag shared with the tab holds
// them back while a button is being shown. This operator prints a stored row in readable form when
// a comparison fails.
std::ostream& operator<<(std::ostream& os, const StoredAction& a) {
    return os << "{type " << a.actionType << " id " << a.actionId << " cmd " << a.commandId << " p "
              << a.para1 << "," << a.para2 << "," << a.para3 << "," << a.para4 << " host " << a.hostId << "}";
}

void ActionTest::SetUp() {
    TempFolderTest::SetUp();
    zq::createStartingDatabase(path("Corvane.cfg"), databasePassword());
    cn.open(path("Corvane.cfg"), databasePassword());
    // The tests supply the Host table and the HostID column themselves; both must exist before
    // addHost and addAction are used.
    cn.execute("CREATE TABLE Host (HostID int NOT NULL,HostName varchar(50) NULL,HostIP varchar(100) NULL,"
               "Description text NULL,ControlType int NOT NULL,CommPort int NOT NULL)");
    cn.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
    // Host 0 is the row that setOwnModel changes later.
    addHost(0, QStringLiteral("本机"), 1);
    cn.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ActionType) VALUES (?, ?, ?, 0)",
               {kTemplate, kPanel, kButton});
    tab = std::make_unique<zq::designer::ActionTab>();
    // The tab gets the address of the flag, not its value, so it sees each change made by select
    // at once.
    tab->setFormLoadFlag(&formLoad);
    tab->requestSave = [this] {
        // Requests during loading are dropped before the counter, so saves counts only those that
        // were written.
        if (formLoad) return;
        ++saves;
        // The button's rows are written in one transaction and become permanent together.
        cn.BeginTrans();
        tab->writeActionRows(cn, kTemplate, kPanel, kButton);
        cn.CommitTrans();
    };
    tab->resize(520, 260);
    tab->show();
}

void ActionTest::TearDown() {
    // The tab goes first, while the connection it was loaded from is still open.
    tab.reset();
    cn.close();
    TempFolderTest::TearDown();
}

void ActionTest::addHost(int id, const QString& name, int controlType) {
    cn.execute("INSERT INTO Host (HostID, HostName, HostIP, ControlType, CommPort) VALUES (?, ?, '', ?, 1)",
               {id, name, controlType});
}

// Updates the stored row only; a tab that is already loaded is not told of it.
void ActionTest::setOwnModel(int controlType) {
    cn.execute("UPDATE Host SET ControlType=? WHERE HostID=0", {controlType});
}

// Code is left out, as the lists need only the ID and the two texts.
void ActionTest::addIrCode(int id, const QString& machine, const QString& function) {
    cn.execute("INSERT INTO IrCode (ID, Machine, Function) VALUES (?, ?, ?)", {id, machine, function});
}

void ActionTest::addRsCode(int id, const QString& machine, const QString& function) {
    cn.execute("INSERT INTO RsCode (ID, Machine, Function) VALUES (?, ?, ?)", {id, machine, function});
}

// The row always belongs to the fixture's own button, the one that select shows and rows reads.
void ActionTest::addAction(int actionType, int actionId, int commandId, int p1, int p2, int p3, int p4,
                           int hostId) {
    cn.execute(
        "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
        "Para2, Para3, Para4, HostID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {kTemplate, kPanel, kButton, actionType, actionId, commandId, p1, p2, p3, p4, hostId});
}

void ActionTest::load() {
    tab->Form_Load(cn);
}

void ActionTest::select(int rotateFlag) {
    // Filling the controls can raise the same change signals as a user's edit. With the flag set,
    // these do not count as saves or rewrite the rows just read; later edits do.
    formLoad = true;
    tab->showButton(cn, kTemplate, kPanel, kButton, rotateFlag);
    formLoad = false;
}

// The order is fixed so that results can be compared by position: higher action types come first,
// so type 2 precedes type 1, and within a type the ActionID rises.
std::vector<StoredAction> ActionTest::rows() {
    zq::db::Recordset rs = cn.query(
        "SELECT ActionType, ActionID, CommandID, Para1, Para2, Para3, Para4, HostID FROM MouseAction "
        "WHERE TemplateID=? AND PanelID=? AND ButtonID=? ORDER BY ActionType DESC, ActionID",
        {kTemplate, kPanel, kButton});
    std::vector<StoredAction> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.int32("ActionType"), rs.int32("ActionID"), rs.int32("CommandID"), rs.int32("Para1"),
                       rs.int32("Para2"), rs.int32("Para3"), rs.int32("Para4"), rs.int32("HostID")});
    return out;
}

// Accepts a list or a combo box through their common base. Any other widget matches neither cast
// and gives an empty list, which looks the same as a list without entries.
QStringList ActionTest::entries(const QWidget* list) const {
    QStringList out;
    if (auto* l = qobject_cast<const QListWidget*>(list))
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
    if (auto* c = qobject_cast<const QComboBox*>(list))
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    return out;
}

} // namespace zqtest
