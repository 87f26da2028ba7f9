// RS-232 code text forms.
#include "RsCodeText.h"

#include "Helpers.h"
#include "os/Cp936.h"

namespace zq::designer::rscode {

QString hexForm(const QByteArray& bytes) {
    QStringList parts;
    parts.reserve(bytes.size());
    for (char c : bytes)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(','));
}

namespace {

// One entry as a hex number; more than 0xFF (kept from growing without bound) means too large.
int hexEntryValue(const QString& entry) {
    int value = 0;
    for (QChar ch : entry) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') ||
            ch == QLatin1Char('\r'))
            continue;
        int digit;
        const ushort u = ch.unicode();
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
        if (value > 0xFFFF) value = 0x10000;
    }
    return value;
}

} // namespace

std::optional<QByteArray> parseHex(const QString& text, bool atLeastOne) {
    QByteArray bytes;
    QString rest = text;
    bool first = true;
    while (!rest.isEmpty() || (first && atLeastOne)) {
        first = false;
        const int comma = rest.indexOf(QLatin1Char(','));
        const QString entry = comma < 0 ? rest : rest.left(comma);
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
        const int value = hexEntryValue(entry);
        if (value > 0xFF) return std::nullopt;
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

StringFormResult hexToStringForm(const QString& hexText) {
    const QString trimmed = hexText.trimmed();
    if (trimmed.isEmpty()) return {StringFormResult::Converted, QString()};
    const std::optional<QByteArray> bytes = parseHex(trimmed);
    if (!bytes) return {StringFormResult::BadHex, {}};
    const QString text = os::fromCp936(*bytes);
    const QByteArray back = os::toCp936(text);
    for (int i = 0; i < bytes->size(); ++i) {
        if (i >= back.size()) return {StringFormResult::BadHex, {}};
        if (back[i] != bytes->at(i)) return {StringFormResult::SpecialCharacters, {}};
    }
    return {StringFormResult::Converted, text};
}

QString stringToHexForm(const QString& text) {
    return hexForm(os::toCp936(text));
}

std::optional<QByteArray> codeBytesForSave(const QString& text, bool stringForm) {
    if (text.isEmpty()) return QByteArray();
    if (stringForm) return os::toCp936(text);
    return parseHex(text.trimmed(), true);
}

const std::vector<SettingEntry>& baudEntries() {
    static const std::vector<SettingEntry> e{{"38400", 140}, {"28800", 136}, {"19200", 132}, {"14400", 128},
                                             {"9600", 0},    {"4800", 12},   {"2400", 8},    {"1200", 4}};
    return e;
}
const std::vector<SettingEntry>& databitEntries() {
    static const std::vector<SettingEntry> e{{"8位", 8}, {"7位", 7}, {"6位", 6}, {"5位", 5}, {"4位", 4}};
    return e;
}
const std::vector<SettingEntry>& parityEntries() {
    static const std::vector<SettingEntry> e{{"无校验", 0}, {"奇校验", 16}, {"偶校验", 32}};
    return e;
}
const std::vector<SettingEntry>& flowControlEntries() {
    static const std::vector<SettingEntry> e{{"无", 0}, {"XON/XOFF", 64}};
    return e;
}

QString listItemText(int id, const QString& machine, const QString& function) {
    return FitColumns(QString::number(id), 4) + FitColumns(machine, 10) + QLatin1Char(' ') + function;
}

QString propertyItemText(int id, const QString& machine, const QString& function) {
    return FitColumns(QString::number(id), 4) + FitColumns(machine, 10) + function;
}

} // namespace zq::designer::rscode
