// RS-232 codes as text: the hex and string forms, the serial setting lists and the list item text.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace zq::designer::rscode {

// "51,AE,0D": two upper-case digits per byte, joined by "," without blanks.
QString hexForm(const QByteArray& bytes);

// Reads hex text entry by entry (split at ","). Blanks, tabs and line feeds inside an entry are
// skipped, reading stops at the first non-hex character, an entry without a digit is 0; a comma at
// the very end adds nothing. Empty text gives no bytes unless atLeastOne (then one entry is read).
// No value: an entry above FF.
std::optional<QByteArray> parseHex(const QString& text, bool atLeastOne = false);

// Hex text to string form; the failure tells which message the switch shows.
struct StringFormResult {
    enum Kind { Converted, BadHex, SpecialCharacters } kind = Converted;
    QString text;
};
StringFormResult hexToStringForm(const QString& hexText);
// String form to hex form (never fails).
QString stringToHexForm(const QString& text);

// The bytes a save writes: none for an empty text; the whole text in string form; the trimmed text
// read as hex (at least one entry) in hex form. No value: a hex entry above FF.
std::optional<QByteArray> codeBytesForSave(const QString& text, bool stringForm);

// Entries of the four setting boxes in list order.
struct SettingEntry {
    const char* text;
    int value;
};
const std::vector<SettingEntry>& baudEntries();
const std::vector<SettingEntry>& databitEntries();
const std::vector<SettingEntry>& parityEntries();
const std::vector<SettingEntry>& flowControlEntries();

// Item text of a code in the library list: ID in 4 columns, device in 10, a blank, the function.
QString listItemText(int id, const QString& machine, const QString& function);
// Item text of a code in the property window's lists: no blank before the function.
QString propertyItemText(int id, const QString& machine, const QString& function);

} // namespace zq::designer::rscode
