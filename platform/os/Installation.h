// The installation file ZQControl.conf (the values an installation sets once) and where an installation
// keeps its files: beside the programs (a build tree runs so), else in the installed layout below
// <prefix> for programs in <prefix>/bin.
#pragma once

#include <QString>
#include <QStringList>

namespace zq::os {

// Folder of the running program, also before the application object exists.
QString programFolder();
// <prefix> when `folder` is <prefix>/bin, else "".
QString installPrefix(const QString& folder);
// ZQControl.conf beside the programs, then in <prefix>/etc/zqcontrol (/etc/zqcontrol for the prefix /usr).
QStringList installationFileCandidates(const QString& folder);
// A file the installation ships (the starting project database, help/ZQhelp.html): beside the programs,
// then in <prefix>/share/zqcontrol. "" when it is in neither place.
QString shippedFilePath(const QString& relative, const QString& folder = programFolder());
// A module the programs load when they need it (the capture module): beside the programs, then in
// <prefix>/lib/zqcontrol. "" when it is in neither place.
QString shippedModulePath(const QString& name, const QString& folder = programFolder());
// The user's data folder of the suite: $XDG_DATA_HOME/ZQControl (default ~/.local/share/ZQControl).
QString userDataFolder();

class Installation {
public:
    // Reads the file; false with `error()` set when it is missing, unreadable or incomplete.
    bool load(const QString& path);
    const QString& error() const { return error_; }
    const QString& path() const { return path_; }

    // The file named by ZQ_INSTALLATION_FILE, else the first of installationFileCandidates() that exists
    // (the first when none does).
    static QString defaultPath();
    // The process's installation, loaded once from defaultPath() (or set by a test or a program's start-up).
    static Installation& current();
    static void setCurrent(const Installation& installation);

    const QString& databasePassword() const { return databasePassword_; }
    const QString& superAdminPassword() const { return superAdminPassword_; }
    const QString& adminPassword() const { return adminPassword_; }
    const QString& makerPrivilegedCode() const { return makerPrivilegedCode_; }
    const QString& privilegedCode() const { return privilegedCode_; }
    const QString& captionPassword() const { return captionPassword_; }
    const QString& rawCodePassword() const { return rawCodePassword_; }
    const QString& backupAdminPassword() const { return backupAdminPassword_; }
    const QString& webAddress() const { return webAddress_; }
    bool isLoaded() const { return loaded_; }

private:
    QString path_;
    QString error_;
    bool loaded_ = false;
    QString databasePassword_;
    QString superAdminPassword_;
    QString adminPassword_;
    QString makerPrivilegedCode_;
    QString privilegedCode_;
    QString captionPassword_;
    QString rawCodePassword_;
    QString backupAdminPassword_;
    QString webAddress_;
};

} // namespace zq::os
