// The property window's fixed pieces without widgets: palette, fixed lists, object kinds, field rules.
#pragma once

#include "PropertyActionsLogic.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zq::designer {

// The palette boxes picColor(0) to picColor(47), row by row (0x00BBGGRR).
extern const std::array<quint32, 48> kPalette;

// cbo视频采集卡 and cbo视频显示模式 in the order added (both lists show them sorted).
const std::vector<ListEntry>& captureCardEntries();
const std::vector<ListEntry>& displayModeEntries();
// The entries as a sorted list shows them.
std::vector<ListEntry> sortedEntries(std::vector<ListEntry> entries);

// The selected object, by its control name in lower case.
enum class ObjectKind { None, MainWindow, ControlArea, Lamp, Video, Marquee, Button };
ObjectKind objectKind(const QString& controlName);
// Picture columns of a kind: 1 for the main window, control area and lamps, 3 for a button, else 0.
int pictureSlotCount(ObjectKind kind);

// The file list's patterns ("*.bmp", ...) of the picture kinds the given reader formats (lower case, as
// the image reader names them) can read, in the list's order; .rle files are run-length bitmaps.
QStringList pictureFilePatterns(const QList<QByteArray>& readableFormats);

// Where the folder and file lists start before a slot is chosen: the project's default pictures, else the
// project's folder, else the current folder (the program's folder when the pictures lived beside it).
QString startingPictureFolder(const QString& sourcePath);

// The font size a save gives: the field's number when above 2, else 12.
double savedFontSize(const QString& field);

// The video window's 4:3 rule for a width (or height) field that was left: the text for the other field,
// or none when the value gives no whole pixel.
std::optional<QString> videoAspectPartner(const QString& field, bool width, int twipsPerPixel);
// A number as decimal text, with its fraction only when it has one.
QString decimalText(double value);

} // namespace zq::designer
