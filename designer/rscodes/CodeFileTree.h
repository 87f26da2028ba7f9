// The import tree both code editors show of a code file: makers, their devices of one type, their codes.
#pragma once

#include "db/Connection.h"

#include <QString>
#include <Qt>

class QTreeWidget;

namespace zq::designer::rscode {

// Beside a node's key (Qt::UserRole): a device's description, a code's FunctionID.
inline constexpr int kCodeFileTreeValueRole = Qt::UserRole + 1;

// Fills `tree` afresh: a root captioned `rootCaption` (key "root"), the makers owning devices of `deviceType`
// (keys "M<MakerID>"), their devices (keys "D<DeviceID>") and, when the file has its code table, each device's
// codes. Nodes are added as they are read: a db::DbError is passed on with what was read so far shown.
void fillCodeFileTree(QTreeWidget* tree, db::Connection& cn, const QString& rootCaption, int deviceType);

} // namespace zq::designer::rscode
