// Making a written file, or a rename into a folder, last through a power cut.
#pragma once

#include <QString>

namespace zq::os {

// fsync of the file or folder at `path`, opened with the open() flags `flags`; false when it cannot be opened
// or synced.
bool syncPath(const QString& path, int flags);
// fsync of the folder holding `path`, so that a file renamed there stays there.
bool syncFolderOf(const QString& path);

} // namespace zq::os
