// Widget-free parts of the action tab: command kinds, the catalogue per controller model, the model's page
// lists, the infrared box layout, list entry texts, typed numbers and the stored form of the VGA command.
#pragma once

#include "CommandKinds.h"

#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zq::designer {

using enum zq::CommandKind;

enum class ControllerModel { QVPro, QlxD, QlxE };
// 2 is QLX-D, 4 is QLX-E, every other ControlType QVPro.
ControllerModel modelOf(int controlType);
ControllerModel modelOfTag(const QString& tagText);

// A list line: its text and item data (0 for headers and blank lines of the catalogue).
struct ListEntry {
    QString text;
    int data = 0;
    bool operator==(const ListEntry&) const = default;
};

// Every line of lstActionName for a model, in order.
std::vector<ListEntry> commandCatalogue(ControllerModel model);
// Whether the model's catalogue has a command line for `commandId`.
bool catalogueOffers(ControllerModel model, int commandId);
// The lists a catalogue rebuild refills; an empty optional leaves the list as it is.
std::vector<ListEntry> rsPortEntries(ControllerModel model); // cboRschannel, used by position
std::vector<ListEntry> powerEntries(ControllerModel model);  // cboPower, by item data
std::optional<std::vector<ListEntry>> volumeKindEntries(ControllerModel model);    // cboSndChangeType
std::optional<std::vector<ListEntry>> volumeChannelEntries(ControllerModel model); // cboSndChannel
int irChannelCount(ControllerModel model);

// Places of the eight infrared boxes (twips) after a rebuild: box 1 keeps its Top, and its Left except on
// the QLX models; every box has the width and height of box 1. Boxes past irChannelCount are hidden.
std::array<QRect, 8> irChannelLayout(ControllerModel model, const QRect& box1);

// The text of an action's entry in lstAction: video and audio by the model of the action's own controller,
// any other command by the catalogue listed; a command the catalogue lacks gets its text from the fullest
// catalogue, so that every action keeps one entry.
QString actionText(int commandId, std::optional<int> hostControlType,
                   const std::vector<ListEntry>& catalogue);

// Code list entry: FitColumns(ID, 4) + FitColumns(Machine, 10) + Function.
QString codeEntryText(int id, const QString& machine, const QString& function);
// Controller list entry: FitColumns(HostName, 10) + "QLX-D", "QLX-E" or "QVPRO".
QString hostEntryText(const QString& hostName, int controlType);

// The number at the start of a typed text (blanks, sign, digits, decimal point, exponent), rounded half to
// even; 0 when the text starts with no number; empty when it does not fit a signed 32-bit field.
std::optional<qint32> typedNumber(const QString& text);

// Stored form of an action's CommandID and Para2: a VGA source 3 to 5 goes as CommandID 13, source - 3.
struct StoredCommand {
    qint32 commandId = 0;
    qint32 para2 = 0;
};
StoredCommand storedCommand(qint32 commandId, qint32 para2);
// And back: a stored 13 reads as 12 with Para2 + 3.
StoredCommand readCommand(qint32 storedId, qint32 storedPara2);

} // namespace zq::designer
