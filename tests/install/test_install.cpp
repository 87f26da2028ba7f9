// The installed suite: `cmake --install` into a staging prefix, and its programs started for a fresh user.
#include "TestSupport.h"

#include "Settings.h"
#include "os/Installation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// One staging install for the whole binary.
class Installed : public ::testing::Test {
protected:
    // Runs once before the first test, when no fixture object exists yet, so the folder, log and
    // result live in static members. root_ has to be made first because stage() reads it while the
    // install arguments are built.
    static void SetUpTestSuite() {
        root_ = new QTemporaryDir;
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(
            QStringLiteral(ZQ_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(ZQ_BUILD_DIR), QStringLiteral("--prefix"), stage()});
        install.waitForFinished(300000);
        installLog_ = new QByteArray(install.readAll());
        installed_ = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the staged tree from disk, so no program started
        // from it may still be running by then.
        delete root_;
        delete installLog_;
    }
    // A fatal failure in SetUp keeps the test body from running, so after a failed install each
    // test prints the install log instead of a list of missing files.
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_->constData(); }

    static QString stage() { return root_->filePath(QStringLiteral("stage")); }
    static QString at(const QString& relative) { return QDir(stage()).filePath(relative); }

    // A user who never ran the suite: own home, runtime folder, no settings.
    QProcessEnvironment freshUser(const QString& home) {
        // Starts from the real environment so that PATH and library paths still work, then changes
        // only what ties a program to the current user.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the two XDG variables gone, the standard locations fall back to .config and
        // .local/share under HOME, which is where the tests below look for and place their files.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ZQ_INSTALLATION_FILE"})
            env.remove(QString::fromLatin1(name));
        QDir().mkpath(home + QStringLiteral("/run"));
        // The XDG rules want a runtime folder that only its owner can enter, so the rights are
        // narrowed once the folder exists.
        QFile::setPermissions(home + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        // The offscreen platform lets the programs create and show windows on a machine without a
        // display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Starts an installed program and waits until the window `probe` names shows; the program's output.
    QByteArray startUntilShown(const QString& program, const QProcessEnvironment& env, const QString& probe) {
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("ZQ_STARTUP_PROBE"), probe);
        QProcess p;
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(at(QStringLiteral("bin/") + program), QStringList());
        // Output is collected across reads and the whole of it is searched, so a marker that
        // arrives split in two pieces is still found.
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("shown 0") && t.elapsed() < 120000) {
            // A false return means either half a second of silence or an ended process. Only the
            // second leaves the loop early; a slow start goes on waiting, up to 120 seconds in
            // all.
            if (!p.waitForReadyRead(500) && p.state() == QProcess::NotRunning) break;
            out += p.readAll();
        }
        // A program that has shown its window keeps running, so it is ended here. The wait lets
        // the process finish before the last output is read and p is destroyed. Callers must look
        // for the marker themselves, as the output is returned after a timeout too.
        p.kill();
        p.waitForFinished();
        return out + p.readAll();
    }

    static QTemporaryDir* root_;
    static QByteArray* installLog_;
    static bool installed_;
};
QTemporaryDir* Installed::root_ = nullptr;
QByteArray* Installed::installLog_ = nullptr;
bool Installed::installed_ = false;

TEST_F(Installed, FilesLandInTheirPlaces) {
    const char* files[] = {
        "bin/ZQMaker",
        "bin/ZQConsole",
        "bin/ZQPanel",
        "lib/zqcontrol/zqcapture.so", // the console's capture module
        "etc/zqcontrol/ZQControl.conf", // /etc/zqcontrol for the prefix /usr
        "share/zqcontrol/Corvane.cfg",
        "share/zqcontrol/help/ZQhelp.html",
        "share/applications/zqmaker.desktop",
        "share/applications/zqconsole.desktop",
        "share/applications/zqpanel.desktop",
        "share/icons/hicolor/scalable/apps/zqmaker.svg",
        "share/icons/hicolor/48x48/apps/zqconsole.png",
        "share/icons/hicolor/256x256/apps/zqpanel.png",
    };
    for (const char* f : files)
        EXPECT_TRUE(QFileInfo(at(QString::fromLatin1(f))).isFile()) << f;
    EXPECT_TRUE(QFileInfo(at("bin/ZQConsole")).isExecutable());
    // The lookup gets the staged bin folder and has to arrive at the staged lib folder, which
    // shows that it works relative to the program and not to a fixed prefix.
    EXPECT_EQ(zq::os::shippedModulePath(QStringLiteral("zqcapture.so"), at("bin")), at("lib/zqcontrol/zqcapture.so"))
        << "the installed console finds its module";
    // The configuration belongs under etc only, and the two tools stay in the build folder, from
    // where the console test below starts zqnewdb and zqsim.
    for (const char* stray : {"bin/ZQControl.conf", "bin/zqsim", "bin/zqnewdb"})
        EXPECT_FALSE(QFileInfo::exists(at(QString::fromLatin1(stray)))) << stray;
}

TEST_F(Installed, DesignerStartsForAFreshUserOnACopyOfTheStartingDatabase) {
    QTemporaryDir home;
    const QByteArray out = startUntilShown("ZQMaker", freshUser(home.path()), " "); // the login dialog
    ASSERT_TRUE(out.contains("shown 0")) << out.constData();
    const QString copy = home.filePath(".local/share/ZQControl/Corvane.cfg");
    // Fatal, so that a missing copy is reported as such and not as a failed open on the next
    // lines.
    ASSERT_TRUE(QFileInfo::exists(copy));
    zq::db::Connection cn;
    cn.open(copy, zqtest::databasePassword()); // the installed installation file's password
    EXPECT_FALSE(cn.isReadOnly());
    EXPECT_NE(zq::GetSysSetting(cn, zq::setting::DatabaseVersion), "") << "prepared by the start-up";
}

TEST_F(Installed, ConsoleShowsItsMainWindowOnTheUsersProject) {
    QTemporaryDir home;
    // The tools and the console share this one environment, so they agree on the home folder and
    // on everything found through it.
    const QProcessEnvironment env = freshUser(home.path());
    const QString data = home.filePath(".local/share/ZQControl");
    QDir().mkpath(data);
    // The user's project with a template, and the controller on a simulated port.
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ZQ_BIN_DIR "/zqnewdb"),
               {QStringLiteral("--conf"), at("etc/zqcontrol/ZQControl.conf"),
                data + QStringLiteral("/Corvane.cfg")});
    ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0);
    // Runs after zqnewdb has ended with code 0, because it is given the database path that zqnewdb
    // was given. The same QProcess can be started again once its earlier run has finished.
    tool.start(QStringLiteral(ZQ_BIN_DIR "/zqdemo"),
               {QStringLiteral("--conf"), at("etc/zqcontrol/ZQControl.conf"),
                data + QStringLiteral("/Corvane.cfg"), data});
    ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0);
    QProcess sim;
    sim.start(QStringLiteral(ZQ_BIN_DIR "/zqsim"), {QStringLiteral("--link"), home.filePath("ttyZQ")});
    // The simulator's first output is the sign that it is up; the console must not be started
    // before that, since its settings point to the simulator's link.
    ASSERT_TRUE(sim.waitForReadyRead(30000));
    QDir().mkpath(home.filePath(".config/ZQControl"));
    QFile ini(home.filePath(".config/ZQControl/ZQControl.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Settings]\nComDevice1=%1\n").arg(home.filePath("ttyZQ")).toUtf8());
    // Closing writes the buffered text to disk before the console starts and reads it.
    ini.close();

    const QByteArray out = startUntilShown("ZQConsole", env, "frmMain");
    sim.kill();
    sim.waitForFinished();
    EXPECT_TRUE(out.contains("shown 0")) << out.constData();
}

} // namespace
