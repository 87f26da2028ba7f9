// File and folder choice through QFileDialog (non-native, so it behaves alike everywhere).
#include "FileDialog.h"

#include <QFileDialog>

namespace zq::ui {
namespace {
FileDialogHandler& handlerSlot() {
    static FileDialogHandler handler;
    return handler;
}
} // namespace

void setFileDialogHandler(FileDialogHandler handler) { handlerSlot() = std::move(handler); }

QString chooseFile(const FileDialogCall& call, QWidget* parent) {
    if (handlerSlot()) return handlerSlot()(call);
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    switch (call.kind) {
    case FileChoice::Open:
        return QFileDialog::getOpenFileName(parent, call.title, call.directory, call.filter, nullptr, options);
    case FileChoice::Save:
        if (!call.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
        return QFileDialog::getSaveFileName(parent, call.title, call.directory, call.filter, nullptr, options);
    case FileChoice::Folder:
        return QFileDialog::getExistingDirectory(parent, call.title, call.directory,
                                                 options | QFileDialog::ShowDirsOnly);
    }
    return {};
}

} // namespace zq::ui
