// Text, path and file helpers shared by the three programs.
#pragma once

#include <QString>
#include <QStringList>

namespace zq {

// `text` cut or filled with blanks to exactly `width` display columns (two for a double-byte character of
// code page 936); a two-column character that would end past `width` gives way to one blank. `fill` is
// accepted for the callers' sake; the filling is always with blanks.
QString FitColumns(const QString& text, int width, const QString& fill = QStringLiteral(" "));
// The part before (before = true) or after the first occurrence of `separator`.
QString SplitHead(const QString& text, const QString& separator, bool before);
// Folder and file parts of a path. Both "/" and "\" separate, so paths stored by older databases split too.
QString GetFolderPart(const QString& path);
QString GetFilePart(const QString& path);
// True for a regular file that can be opened for reading; false for folders and missing files.
bool FileExists(const QString& path);
// Makes the missing folders of `path` from the top down (with isFile, only those above the last part).
// A file that has the name of a needed folder counts as that folder being present.
bool MakeFolders(const QString& path, bool isFile);
// Doubles every apostrophe, for the rare SQL literal; statements with outside text bind parameters.
QString SqlQuote(const QString& text);

// Joins path parts with the native separator; a stored part may use "\".
QString JoinPath(const QString& folder, const QString& name);
QString JoinPath(std::initializer_list<QString> parts);
// A stored path with backslashes, as the native path.
QString NativePath(const QString& stored);
// The spelling in which rows store file paths, as the Windows version and older databases hold them:
// every separator a backslash. Readers take either spelling (NativePath).
QString StoredPath(const QString& path);
// `folder` and `name` in that spelling, joined by exactly one backslash.
QString StoredPath(const QString& folder, const QString& name);

// The number at the start of a text, as the settings are read: "2abc" -> 2, "" or "abc" -> 0.
double Val(const QString& text);
int ValInt(const QString& text); // rounded half to even, clamped to 32 bits

// Names in the one order all lists use: Latin and digits first, then Chinese by pinyin (zh_CN collation).
void SortNames(QStringList& names);
bool NameLess(const QString& a, const QString& b);

} // namespace zq
