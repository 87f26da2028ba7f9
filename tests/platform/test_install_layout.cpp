// Where the programs find the installation file and the shipped files: beside them, then the installed
// layout.
#include "TestSupport.h"

#include "os/Installation.h"

#include <QDir>
#include <QFile>

using namespace zq::os;

namespace {

// Runs the search for installation, shipped and module files against a small tree built in a
// temporary folder. The lookups take the program folder as an argument, so a made-up stage/bin can
// stand for an installed one. The tests add files step by step, the installed place before the
// program folder, and look again after each step to see which place wins.
class InstallLayout : public zqtest::TempFolderTest {
protected:
    // Creates missing parent folders too and returns the full path, ready to compare with a
    // lookup's result. The file is closed when f goes out of scope.
    QString touch(const QString& name) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return file;
    }
};

TEST(InstallLayoutPaths, InstallationFileBesideThenInTheEtcOfThePrefix) {
    // A program folder named bin adds the etc folder of its prefix: /usr/local/bin gives
    // /usr/local/etc. The prefix /usr is the exception and gives /etc. A slash at the end changes
    // nothing.
    struct Row {
        const char* folder;
        QStringList expected;
    } rows[] = {
        {"/usr/bin", {"/usr/bin/ZQControl.conf", "/etc/zqcontrol/ZQControl.conf"}},
        {"/usr/local/bin", {"/usr/local/bin/ZQControl.conf", "/usr/local/etc/zqcontrol/ZQControl.conf"}},
        {"/tmp/stage/bin/", {"/tmp/stage/bin/ZQControl.conf", "/tmp/stage/etc/zqcontrol/ZQControl.conf"}},
        {"/home/me/zq", {"/home/me/zq/ZQControl.conf"}}, // a folder of its own: only beside the programs
    };
    for (const Row& r : rows)
        EXPECT_EQ(installationFileCandidates(QString::fromLatin1(r.folder)), r.expected) << r.folder;
}

TEST_F(InstallLayout, ShippedFilesBesideTheProgramsComeFirst) {
    const QString bin = path("stage/bin");
    QDir().mkpath(bin);
    EXPECT_EQ(shippedFilePath("Corvane.cfg", bin), "") << "in neither place";

    const QString installed = touch("stage/share/zqcontrol/Corvane.cfg");
    const QString help = touch("stage/share/zqcontrol/help/ZQhelp.html");
    EXPECT_EQ(shippedFilePath("Corvane.cfg", bin), installed);
    EXPECT_EQ(shippedFilePath("help/ZQhelp.html", bin), help);

    // The installed copy is still there, so this result shows the order of the two places and not
    // just that the file is found.
    const QString beside = touch("stage/bin/Corvane.cfg");
    EXPECT_EQ(shippedFilePath("Corvane.cfg", bin), beside) << "a build tree runs as an installation";

    // Not below a bin folder: nothing but the folder itself counts.
    touch("other/share/zqcontrol/Corvane.cfg");
    EXPECT_EQ(shippedFilePath("Corvane.cfg", path("other/programs")), "");
}

TEST_F(InstallLayout, ModulesBesideTheProgramsComeFirstThenLibZqcontrol) {
    const QString bin = path("stage/bin");
    QDir().mkpath(bin);
    EXPECT_EQ(shippedModulePath("zqcapture.so", bin), "") << "in neither place";
    touch("stage/share/zqcontrol/zqcapture.so");
    EXPECT_EQ(shippedModulePath("zqcapture.so", bin), "") << "shipped files are no modules";
    const QString installed = touch("stage/lib/zqcontrol/zqcapture.so");
    EXPECT_EQ(shippedModulePath("zqcapture.so", bin), installed);
    const QString beside = touch("stage/bin/zqcapture.so");
    EXPECT_EQ(shippedModulePath("zqcapture.so", bin), beside);
}

TEST_F(InstallLayout, UserDataFolderFollowsXdgDataHome) {
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
    EXPECT_EQ(userDataFolder(), path("data/ZQControl"));
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
