/*
 * Reads and writes panel sets in two tables: PSet holds the headers, PanelButtonAction the command
 * rows, tied to them by PSetID. Copying, deleting and saving actions touch both tables and run in
 * a transaction that is rolled back before the exception goes on to the caller; savePanelSetHeader
 * opens none. Keys of newly inserted rows go back into the PanelActionTable, so a later save
 * updates those rows instead of adding them again.
 */
#include "PanelSetStore.h"

#include "Helpers.h"

#include <QSet>

namespace zq::panel {
namespace {

QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Reads the current row, so callers check isEOF first. The names used here and the list in
// kHeaderColumns have to change together.
PanelSetHeader headerFrom(const db::Recordset& rs) {
    PanelSetHeader h;
    h.PsetID = rs.int32("PSetID");
    h.PSetName = rs.text("PSetName");
    h.Author = rs.text("Author");
    h.Company = rs.text("Company");
    h.PanelType = rs.int32("PanelType");
    h.ControlerType = rs.int32("ControlerType");
    h.CreateTime = rs.dateTime("CreateTime");
    h.LastUpdateTime = rs.dateTime("LastUpdateTime");
    h.isFactory = rs.integer("isFactory") != 0;
    h.UseController = rs.int32("UseController");
    return h;
}

const QString kHeaderColumns = QStringLiteral(
    "PSetID, PSetName, Author, Company, PanelType, ControlerType, CreateTime, LastUpdateTime, isFactory, "
    "UseController");

std::optional<int> optInt(const db::Recordset& rs, const QString& name) {
    // A column the result lacks counts as no value, just like a null.
    if (rs.columnIndex(name) < 0 || rs.isNull(name)) return std::nullopt;
    return rs.int32(name);
}

// A missing parameter is stored as no value.
QVariant value(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant();
}

} // namespace

std::vector<PanelSetHeader> listPanelSets(db::Connection& cn) {
    std::vector<PanelSetHeader> out;
    auto rs = cn.query(QStringLiteral("SELECT %1 FROM PSet ORDER BY LastUpdateTime DESC, Company, Author")
                           .arg(kHeaderColumns));
    for (; !rs.isEOF(); rs.MoveNext()) out.push_back(headerFrom(rs));
    return out;
}

std::optional<PanelSetHeader> readPanelSet(db::Connection& cn, int psetId) {
    auto rs = cn.query(QStringLiteral("SELECT %1 FROM PSet WHERE PSetID=?").arg(kHeaderColumns), {psetId});
    if (rs.isEOF()) return std::nullopt;
    return headerFrom(rs);
}

int nextPanelSetId(db::Connection& cn) {
    auto rs = cn.query(QStringLiteral("SELECT MAX(PSetID) AS M FROM PSet"));
    // MAX over an empty table gives one row holding null, so the first ID is 1; with IDs 3 and 7
    // the result is 8. Nothing is reserved: two calls without an insert between them return the
    // same number.
    if (rs.isEOF() || rs.isNull("M")) return 1;
    return rs.int32("M") + 1;
}

bool savePanelSetHeader(db::Connection& cn, const PanelSetHeader& header, const QDateTime& now) {
    const bool isNew = !readPanelSet(cn, header.PsetID).has_value();
    if (isNew) {
        cn.execute(
            QStringLiteral("INSERT INTO PSet (PSetID, PSetName, Author, Company, PanelType, ControlerType, "
                           "CreateTime, LastUpdateTime, isFactory, UseController) "
                           "VALUES (?,?,?,?,?,?,?,?,0,?)"),
            {header.PsetID, header.PSetName, textOrNull(header.Author), textOrNull(header.Company),
             header.PanelType, header.ControlerType, now, now, header.UseController});
    } else {
        // PanelType, ControlerType, CreateTime and isFactory keep their stored values on an
        // update, whatever the header holds.
        cn.execute(QStringLiteral("UPDATE PSet SET LastUpdateTime=?, Author=?, Company=?, PSetName=?, "
                                  "UseController=? WHERE PSetID=?"),
                   {now, textOrNull(header.Author), textOrNull(header.Company), header.PSetName,
                    header.UseController, header.PsetID});
    }
    return isNew;
}

int copyPanelSet(db::Connection& cn, const PanelSetHeader& source, int newId, const QDateTime& now) {
    cn.BeginTrans();
    try {
        cn.execute(
            QStringLiteral("INSERT INTO PSet (PSetID, PSetName, Author, Company, PanelType, ControlerType, "
                           "CreateTime, LastUpdateTime) VALUES (?,?,?,?,?,?,?,?)"),
            {newId, QStringLiteral("复制 ") + source.PSetName, source.Author, source.Company,
             source.PanelType, source.ControlerType, now, now});
        // ORDER BY Id hands the rows over in the source's key order, which matters because
        // readPanelActions breaks ties in ListIndex by Id.
        const int n = cn.execute(
            QStringLiteral("INSERT INTO PanelButtonAction (PSetID, ButtonID, CommandID, Para1, Para2, Para3, Para4, "
                           "ListIndex, PressOrder, Updated) SELECT ?, ButtonID, CommandID, Para1, Para2, Para3, "
                           "Para4, ListIndex, PressOrder, 0 FROM PanelButtonAction WHERE PSetID=? ORDER BY Id"),
            {newId, source.PsetID});
        cn.CommitTrans();
        return n;
    } catch (...) {
        cn.RollbackTrans();
        throw;
    }
}

void deletePanelSet(db::Connection& cn, int psetId) {
    cn.BeginTrans();
    try {
        // Both deletes stand or fall together, so a failure between them cannot leave a header
        // stripped of its commands.
        cn.execute(QStringLiteral("DELETE FROM PanelButtonAction WHERE PSetID=?"), {psetId});
        cn.execute(QStringLiteral("DELETE FROM PSet WHERE PSetID=?"), {psetId});
        cn.CommitTrans();
    } catch (...) {
        cn.RollbackTrans();
        throw;
    }
}

std::vector<PanelAction> readPanelActions(db::Connection& cn, int psetId) {
    std::vector<PanelAction> out;
    auto rs = cn.query(QStringLiteral("SELECT * FROM PanelButtonAction WHERE PSetID=? ORDER BY ListIndex, Id"),
                       {psetId});
    for (; !rs.isEOF(); rs.MoveNext()) {
        PanelAction a;
        a.ID = rs.integer("Id");
        a.PSetID = rs.int32("PSetID");
        a.ButtonID = rs.int32("ButtonID");
        a.PressOrder = rs.int32("PressOrder");
        a.ListIndex = rs.int32("ListIndex");
        a.CommandID = rs.int32("CommandID");
        a.Para1 = optInt(rs, QStringLiteral("Para1"));
        a.Para2 = optInt(rs, QStringLiteral("Para2"));
        a.Para3 = optInt(rs, QStringLiteral("Para3"));
        a.Para4 = optInt(rs, QStringLiteral("Para4"));
        a.Updated = rs.integer("Updated") != 0;
        a.HostID = optInt(rs, QStringLiteral("HostID"));
        a.HostCommandID = optInt(rs, QStringLiteral("HostCommandID"));
        out.push_back(a);
    }
    return out;
}

void savePanelActions(db::Connection& cn, int psetId, PanelActionTable& table, const QDateTime& now,
                      const std::function<void(int, int)>& progress) {
    // The inserts below overwrite a.ID in memory, so the old keys are kept for the rollback path.
    std::vector<qint64> keysBefore;
    for (const PanelAction& a : table.rows()) keysBefore.push_back(a.ID);
    cn.BeginTrans();
    try {
        // Clears the flag in the rows of all sets; the loop then sets it for each row in the
        // table. What is still 0 in this set at the end is no longer in memory and gets deleted:
        // with keys 4, 5 and 6 stored and 4 and 6 in the table, row 5 goes.
        cn.execute(QStringLiteral("UPDATE PanelButtonAction SET Updated=0"));
        // Keys of the set's stored rows; a memory row matches only a row of this set.
        QSet<qint64> stored;
        auto rs = cn.query(QStringLiteral("SELECT Id FROM PanelButtonAction WHERE PSetID=?"), {psetId});
        for (; !rs.isEOF(); rs.MoveNext()) stored.insert(rs.integer("Id"));
        const int total = table.count();
        int done = 0;
        for (PanelAction& a : table.rows()) {
            if (progress) progress(++done, total);
            // A negative key, or one that belongs to another set, leads to an insert, so the
            // commands of other sets are not overwritten.
            if (a.ID >= 0 && stored.contains(a.ID)) {
                // Only the parameters and ListIndex are written besides the flag; CommandID,
                // ButtonID and PressOrder stay as stored.
                cn.execute(QStringLiteral("UPDATE PanelButtonAction SET Updated=1, Para1=?, Para2=?, Para3=?, "
                                          "Para4=?, ListIndex=? WHERE Id=?"),
                           {value(a.Para1), value(a.Para2), value(a.Para3), value(a.Para4), a.ListIndex, a.ID});
            } else {
                cn.execute(QStringLiteral("INSERT INTO PanelButtonAction (CommandID, PSetID, ButtonID, PressOrder, "
                                          "Updated, Para1, Para2, Para3, Para4, ListIndex) "
                                          "VALUES (?,?,?,?,1,?,?,?,?,?)"),
                           {a.CommandID, psetId, a.ButtonID, a.PressOrder, value(a.Para1), value(a.Para2),
                            value(a.Para3), value(a.Para4), a.ListIndex});
                // Has to be read before the next insert replaces it.
                a.ID = cn.lastInsertId();
                a.PSetID = psetId;
                stored.insert(a.ID);
            }
            a.Updated = true;
        }
        cn.execute(QStringLiteral("DELETE FROM PanelButtonAction WHERE PSetID=? AND (Updated=0 OR Updated IS NULL)"),
                   {psetId});
        cn.execute(QStringLiteral("UPDATE PSet SET LastUpdateTime=? WHERE PSetID=?"), {now, psetId});
        cn.CommitTrans();
    } catch (...) {
        cn.RollbackTrans();
        auto& rows = table.rows();
        // The rollback undid the inserts, so the keys taken from them no longer name a row. With
        // the earlier keys back, the next save inserts those rows again.
        for (std::size_t i = 0; i < rows.size() && i < keysBefore.size(); ++i) rows[i].ID = keysBefore[i];
        throw;
    }
}

QString panelSetItemText(int psetId, const QString& name) {
    return FitColumns(QString::number(psetId), 4) + name;
}

QString panelSetTimeText(const QDateTime& t) {
    // Month, day, hour and minute are padded to two digits; an invalid time gives an empty text.
    return t.isValid() ? t.toString(QStringLiteral("yyyy年MM月dd日 hh:mm")) : QString();
}

} // namespace zq::panel
