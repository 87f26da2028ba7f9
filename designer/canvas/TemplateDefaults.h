// The starting content of a new template: its Panels, Buttons and MouseAction rows and default pictures.
#pragma once

#include "db/Connection.h"

#include <QString>

namespace zq::designer {

// MAX(TemplateID) + 1, or 1 for an empty table.
int nextTemplateId(db::Connection& cn);

// The default picture at `path`: written from the built-in picture `name` when no readable file is there,
// then read. An existing file is never replaced. Throws db::DbError when it cannot be written or read.
QImage provideDefaultPicture(const QString& path, const QString& name);

// Writes the rows inside the caller's transaction; throws db::DbError on the first failure (the caller
// rolls back). Picture paths are `sourcePath` + "\Template\Default\...", the folder made when missing.
void WriteNewTemplateDefaults(db::Connection& cn, int newTemplateID, const QString& sourcePath, int twipsPerPixel);
// On cnMain, gSourcePath and the screen's twips per pixel.
void WriteNewTemplateDefaults(int newTemplateID);

} // namespace zq::designer
