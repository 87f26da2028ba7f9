// File and folder choices of the system, with a hook for tests.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zq::ui {

enum class FileChoice { Open, Save, Folder };

struct FileDialogCall {
    FileChoice kind = FileChoice::Open;
    QString title;
    QString directory;
    QString filter; // "代码文件 (*.irc);;所有文件 (*)"
    // The suite's save dialogs choose a file to add to or replace after its own checks: none asks first.
    bool confirmOverwrite = false;
};

// The chosen path, or empty when the user cancels.
QString chooseFile(const FileDialogCall& call, QWidget* parent = nullptr);

using FileDialogHandler = std::function<QString(const FileDialogCall&)>;
void setFileDialogHandler(FileDialogHandler handler);

} // namespace zq::ui
