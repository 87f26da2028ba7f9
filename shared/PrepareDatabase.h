// Schema upgrade and first-run preparation of the project database, run by every program at start-up.
#pragma once

#include "db/Connection.h"

#include <QString>

namespace zq {

class PrepareProgress { // frmSplash implements it; tests record it
public:
    virtual ~PrepareProgress() = default;
    virtual void setPrompt(const QString& text) = 0;      // lblPrompt caption, made visible
    virtual void setProgressVisible(bool visible) = 0;    // prog
    virtual void setProgress(int value, int maximum) = 0; // prog value and maximum
    virtual void showContinue() = 0;                      // cmdExit captioned "继续" and shown
    virtual void processEvents() = 0;                     // "let pending window events run"
};

enum class PrepareStatus { Ready, PicturesMissing, ReadOnly, Failed };

struct PrepareResult {
    PrepareStatus status = PrepareStatus::Failed;
    int failedPictures = 0;
    QString error; // reason for Failed (no password in it)
};

// The schema version the upgrade brings a database to.
inline const QString kDatabaseVersion = QStringLiteral("1.007");

// Runs on `cn` (cnMain in the programs). ReadOnly: the read-only message box has been shown (MsgBox,
// exclamation) and the caller closes the connection and ends the program. Failed: the transaction was
// rolled back and the version left as it was; the caller shows "程序启动失败:" + error.
// `progress` may be null.
PrepareResult PrepareDatabase(db::Connection& cn, const QString& sourcePath, PrepareProgress* progress,
                              int controllerVersion);

// A stored picture path with its leading folder `oldFolder` (matched without regard to case, "/" and "\"
// alike, and followed by a separator) replaced by `newFolder`; any other path unchanged.
QString ReplaceLeadingFolder(const QString& path, const QString& oldFolder, const QString& newFolder);

} // namespace zq
