// The installation file ZQControl.conf beside the programs: the values an installation sets once.
#pragma once

#include <QString>

namespace zq::os {

class Installation {
public:
    // Reads the file; false with `error()` set when it is missing, unreadable or incomplete.
    bool load(const QString& path);
    const QString& error() const { return error_; }
    const QString& path() const { return path_; }

    // ZQControl.conf in the programs' folder, or the file named by ZQ_INSTALLATION_FILE.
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
