// ZQMaker's start-up module: Main, the template list and the design-mode switches.
#pragma once

#include "db/DbError.h"

#include <QString>
#include <functional>

class frmMain;
class frmSetting;

// TemplateID of the designer's current template.
extern int gCurrentTemplateID;

namespace zq::designer {

// The designer's message for a save that did not reach the database.
inline const QString kSaveFailed = QStringLiteral("数据保存不成功，请检查后重试！");

// Result of opening the project database at start-up, with the retry in the program's folder.
struct OpenOutcome {
    enum Kind { Opened, NotFound, Failed } kind = Failed;
    QString sourcePath;           // folder the database was opened in
    bool deleteStoredSourcePath = false; // the stored SourcePath led nowhere and the retry worked
    QString error;                // reason for Failed
};

// open(path) opens the file or throws db::DbError. storedSourcePath is the registry value (empty when
// missing). A missing file or a rejected password is tried once more in programFolder (the default folder,
// defaultSourcePath()); a Windows project database with another password is not (NotFound at once).
OpenOutcome openProjectDatabase(const std::function<void(const QString&)>& open, const QString& storedSourcePath,
                                const QString& programFolder);

// The project database was not found: the message, then the settings dialog shown modeless.
frmSetting* showSettingsWithoutDatabase();

// The designer's entry point; returns the program's exit code.
int Main(int argc, char** argv);

frmMain* mainWindow();
void setMainWindow(frmMain* window);

// Fills cboTemplates by name and selects the default template (exactly one template load).
void LoadTemplateList();
// After the project database was replaced: the template list and the canvas are read anew, so that nothing
// on show (and saved from there) belongs to the replaced project. Nothing when no template is on show; the
// design windows keep their shown or hidden state.
void ReloadTemplates();
void EnterDesignMode();
void LeaveDesignMode();

} // namespace zq::designer
