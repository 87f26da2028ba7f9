// Panel sets in the project database: the headers (PSet) and the command rows (PanelButtonAction).
#pragma once

#include "PanelState.h"
#include "db/Connection.h"

#include <QDateTime>
#include <functional>
#include <QString>
#include <optional>
#include <vector>

namespace zq::panel {

// One PSet row.
struct PanelSetHeader {
    int PsetID = 0;
    QString PSetName, Author, Company; // a missing value reads as ""
    int PanelType = 1;
    int ControlerType = 0;
    QDateTime CreateTime, LastUpdateTime;
    bool isFactory = false;
    int UseController = 0;
};

// Every header, newest update first, then by company and author.
std::vector<PanelSetHeader> listPanelSets(db::Connection& cn);
std::optional<PanelSetHeader> readPanelSet(db::Connection& cn, int psetId);
// Highest stored PsetID plus 1; 1 for an empty table.
int nextPanelSetId(db::Connection& cn);

// Writes a header. A missing row is added with CreateTime, both models and isFactory false; an existing
// row keeps its models, CreateTime and isFactory. Empty author and company are stored as no value.
// Returns true when the row was new. Throws DbError (nothing written then).
bool savePanelSetHeader(db::Connection& cn, const PanelSetHeader& header, const QDateTime& now);

// Copies a set with its commands under newId in one transaction; returns the number of command rows.
// Throws DbError after rolling back.
int copyPanelSet(db::Connection& cn, const PanelSetHeader& source, int newId, const QDateTime& now);
// Deletes a set with its commands in one transaction; throws DbError after rolling back.
void deletePanelSet(db::Connection& cn, int psetId);

// The set's command rows in ascending ListIndex order.
std::vector<PanelAction> readPanelActions(db::Connection& cn, int psetId);

// Writes the table back for the set in one transaction: rows found by ID keep their kind, key and area
// and get the parameters, ListIndex and the mark; rows with no stored match are inserted and receive
// their new key; stored rows of the set not written are deleted; LastUpdateTime := now.
// `progress` (may be empty) is told each row. On a failure everything is rolled back, the keys given to
// the table before the failure are put back, and DbError is thrown.
void savePanelActions(db::Connection& cn, int psetId, PanelActionTable& table, const QDateTime& now,
                      const std::function<void(int done, int total)>& progress = {});

// Text shown for a set in the list: the ID fitted to 4 columns, then the name.
QString panelSetItemText(int psetId, const QString& name);
// "yyyy年mm月dd日 hh:mm"; empty for a missing time.
QString panelSetTimeText(const QDateTime& t);

} // namespace zq::panel
