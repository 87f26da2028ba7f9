// The per-computer settings file and the installation file.
#include "TestSupport.h"

#include "os/Installation.h"
#include "os/RegistrySettings.h"

#include <QDir>
#include <QFile>

using namespace zq::os;

namespace {

// Exercises the settings functions on an ini file in the test's own config folder, and
// Installation on .conf files. Settings tests either go through SaveSetting() and GetSetting() or
// plant raw text with writeIni() first. Damage to the settings file falls back to defaults and is
// reported separately, whereas a bad installation file makes load() fail with a reason in error().
class SettingsStore : public zqtest::TempFolderTest {
protected:
    // Writes bytes past SaveSetting(), which allows other spellings and damaged content. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    void writeIni(const QByteArray& text) {
        QDir().mkpath(QFileInfo(settingsFilePath()).path());
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(SettingsStore, FileLivesInTheConfigFolder) {
    EXPECT_EQ(settingsFilePath(), path("config/ZQControl/ZQControl.ini"));
}

TEST_F(SettingsStore, SaveGetDelete) {
    // The last argument is the default. It is returned before the key is saved and again after it
    // is deleted.
    EXPECT_EQ(GetSetting("ZQControl", "Settings", "CommPort", "1"), "1");
    ASSERT_TRUE(SaveSetting("ZQControl", "Settings", "CommPort", "3"));
    EXPECT_EQ(GetSetting("ZQControl", "Settings", "CommPort", "1"), "3");
    ASSERT_TRUE(DeleteSetting("ZQControl", "Settings", "CommPort"));
    EXPECT_EQ(GetSetting("ZQControl", "Settings", "CommPort", "1"), "1");
}

TEST_F(SettingsStore, KeysAreFoundWithoutRegardToCaseAndKeepOneSpelling) {
    writeIni("[Settings]\nsourcepath=/data/zq\nVERSION=4\n");
    EXPECT_EQ(GetSetting("ZQControl", "Settings", "SourcePath"), "/data/zq");
    EXPECT_EQ(GetSetting("ZQControl", "Settings", "Version"), "4");
    ASSERT_TRUE(SaveSetting("ZQControl", "Settings", "Version", "1"));
    // GetSetting() ignores case and could not tell which spelling is stored, so the file's bytes
    // are read directly.
    QFile f(settingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("Version=1"));
    EXPECT_FALSE(text.contains("VERSION")) << "the other spelling is replaced";
}

TEST_F(SettingsStore, ChineseValuesRoundTrip) {
    ASSERT_TRUE(SaveSetting("ZQControl", "Settings", "SourcePath", "/数据/模板"));
    EXPECT_EQ(GetSetting("ZQControl", "Settings", "SourcePath"), "/数据/模板");
}

TEST_F(SettingsStore, GarbageFileReadsAsDefaultsAndIsReported) {
    writeIni(QByteArray("\xff\xfe[Settings\n=\n\x01\x02garbage", 22));
    EXPECT_EQ(GetSetting("ZQControl", "Settings", "CommPort", "1"), "1");
    // GetSetting() only hands back the default, so a caller learns of the damage from
    // settingsFileProblem() alone.
    EXPECT_EQ(settingsFileProblem().isEmpty(), false);
}

TEST_F(SettingsStore, MissingFileIsNoProblem) { EXPECT_TRUE(settingsFileProblem().isEmpty()); }

TEST_F(SettingsStore, InstallationFileReadsItsValues) {
    Installation inst;
    ASSERT_TRUE(inst.load(zqtest::installationFile())) << inst.error().toStdString();
    EXPECT_EQ(inst.databasePassword().size(), 10);
    // This and the other isEmpty() checks print no password when they fail.
    EXPECT_FALSE(inst.adminPassword().isEmpty());
    EXPECT_EQ(inst.makerPrivilegedCode(), "ivok");
    EXPECT_EQ(inst.privilegedCode(), "corvane");
    EXPECT_FALSE(inst.captionPassword().isEmpty());
    EXPECT_FALSE(inst.rawCodePassword().isEmpty());
    EXPECT_FALSE(inst.backupAdminPassword().isEmpty());
}

TEST_F(SettingsStore, MissingOrIncompleteInstallationFileIsAnErrorWithItsReason) {
    Installation inst;
    EXPECT_FALSE(inst.load(path("nothing.conf")));
    EXPECT_TRUE(inst.error().contains("nothing.conf"));

    QFile f(path("empty.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Installation]\nAdminPassword=x\n");
    // QFile buffers its writes. Without the close, load() could find the file still empty and fail
    // for another reason.
    f.close();
    EXPECT_FALSE(inst.load(path("empty.conf")));
    EXPECT_TRUE(inst.error().contains("DatabasePassword"));
    // The message names the missing key but must not repeat what the file contains.
    EXPECT_FALSE(inst.error().contains("AdminPassword=x"));
}

} // namespace
