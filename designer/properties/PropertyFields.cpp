// Palette, fixed lists and field rules of the property window.
#include "PropertyFields.h"

#include <QDir>

#include "Helpers.h"
#include "ui/Geometry.h"

#include <algorithm>
#include <cmath>

namespace zq::designer {

// A swatch's index is its position here, eight to a row: index 17 is the second box of the third
// row, 0x000000FF, which is red in BBGGRR order.
const std::array<quint32, 48> kPalette = {
    0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFFF, 0x00C0FFC0, 0x00FFFFC0, 0x00FFC0C0, 0x00FFC0FF,
    0x00E0E0E0, 0x008080FF, 0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF,
    0x00C0C0C0, 0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF,
    0x00808080, 0x000000C0, 0x000040C0, 0x0000C0C0, 0x0000C000, 0x00C0C000, 0x00C00000, 0x00C000C0,
    0x00404040, 0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080,
    0x00000000, 0x00000040, 0x00404080, 0x00004040, 0x00004000, 0x00404000, 0x00400000, 0x00400040,
};

// The number is the item data that the save stores. 0 stands for no card, and cbo视频采集卡_Click
// treats each other value as a card, -1 included.
const std::vector<ListEntry>& captureCardEntries() {
    static const std::vector<ListEntry> entries = {{QStringLiteral("无"), 0},
                                                    {QStringLiteral("FlyVideo"), 1},
                                                    {QStringLiteral("10Moons"), 2},
                                                    {QStringLiteral("其它 VFW 兼容"), -1}};
    return entries;
}

const std::vector<ListEntry>& displayModeEntries() {
    static const std::vector<ListEntry> entries = {
        {QStringLiteral("无效"), -1}, {QStringLiteral("Preview"), 0}, {QStringLiteral("Overlay"), 1}};
    return entries;
}

// Works on its own copy, so the shared static lists keep their added order. Each number moves with
// its text, which is why callers select by item data and not by position.
std::vector<ListEntry> sortedEntries(std::vector<ListEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ListEntry& a, const ListEntry& b) { return NameLess(a.text, b.text); });
    return entries;
}

// A name outside this list gives None, on which cmdApply_Click returns without saving.
ObjectKind objectKind(const QString& controlName) {
    const QString n = controlName.toLower();
    if (n == QLatin1String("frmwork")) return ObjectKind::MainWindow;
    if (n == QLatin1String("panel")) return ObjectKind::ControlArea;
    if (n == QLatin1String("led")) return ObjectKind::Lamp;
    if (n == QLatin1String("imgvideo")) return ObjectKind::Video;
    if (n == QLatin1String("maqadv")) return ObjectKind::Marquee;
    if (n == QLatin1String("item")) return ObjectKind::Button;
    return ObjectKind::None;
}

int pictureSlotCount(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::MainWindow:
    case ObjectKind::ControlArea:
    case ObjectKind::Lamp:
        return 1;
    case ObjectKind::Button:
        return 3;
    default:
        return 0;
    }
}

// Two patterns depend on a format of another name: with readers for bmp and jpeg the result is
// *.bmp, *.jpg, *.rle.
QStringList pictureFilePatterns(const QList<QByteArray>& readableFormats) {
    // Each pattern of the file list with the reader format its files need.
    static const std::pair<const char*, const char*> kinds[] = {
        {"bmp", "bmp"}, {"jpg", "jpeg"}, {"gif", "gif"}, {"ico", "ico"},
        {"wmf", "wmf"}, {"emf", "emf"},  {"rle", "bmp"}, {"cur", "cur"},
    };
    QStringList out;
    for (const auto& [extension, format] : kinds)
        if (readableFormats.contains(QByteArray(format))) out << QStringLiteral("*.") + QLatin1String(extension);
    return out;
}

// A blank path is tested first because QDir takes an empty string as the current folder, and
// Template/Default would then be looked for there.
QString startingPictureFolder(const QString& sourcePath) {
    if (!sourcePath.trimmed().isEmpty()) {
        const QDir project(sourcePath);
        if (project.exists(QStringLiteral("Template/Default")))
            return QDir::cleanPath(project.filePath(QStringLiteral("Template/Default")));
        if (project.exists()) return QDir::cleanPath(project.absolutePath());
    }
    return QDir::currentPath();
}

double savedFontSize(const QString& field) {
    const double v = Val(field);
    return v > 2 ? v : 12;
}

// Below 1e15 a whole double is exact and fits qint64, so 3600.0 becomes "3600" with no exponent;
// 2812.5 keeps its fraction.
QString decimalText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// The value is first snapped to whole pixels, then scaled. At 15 twips per pixel a width of 4800
// is 320 pixels and gives a height of 320 * 15 * 3 / 4 = 3600. A width of 7 rounds to 0 pixels and
// gives none.
std::optional<QString> videoAspectPartner(const QString& field, bool width, int twipsPerPixel) {
    if (twipsPerPixel <= 0) return std::nullopt;
    const long long twips = ui::roundBankers(Val(field));
    const long long pixels = ui::roundBankers(double(twips) / twipsPerPixel);
    if (pixels <= 0) return std::nullopt;
    const double other =
        width ? double(pixels) * twipsPerPixel * 3 / 4 : double(pixels) * twipsPerPixel * 4 / 3;
    return decimalText(other);
}

} // namespace zq::designer
