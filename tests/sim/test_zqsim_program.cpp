// The zqsim program: the path it prints, the link it makes, its answers and log lines, its end.
#include "SimTestSupport.h"
#include "TestSupport.h"

#include "ControllerFrames.h"

#include <QFileInfo>
#include <QProcess>

using namespace simtest;

namespace {

// Starts the zqsim program as a child process and works it from outside, by its command line, the
// link it makes and the log it prints. The start method returns the first line of output, which
// names the terminal; after that the tests talk over a serial port and look for RX and TX lines in
// the rest of the output. The process belongs to the fixture, so TearDown can end it when a test
// stops halfway.
class ZqsimProgramTest : public zqtest::TempFolderTest {
protected:
    void TearDown() override {
        // A failed ASSERT leaves the test before its terminate call. The child has to be gone
        // before the folder with its link is cleared away.
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(2000);
        }
        TempFolderTest::TearDown();
    }
    // Starts zqsim with `args` and returns the first line it prints.
    QString start(const QStringList& args) {
        proc.start(QStringLiteral(ZQ_BIN_DIR "/zqsim"), args);
        if (!proc.waitForStarted(3000)) return {};
        // Waits for a complete line, so a half-printed path is not returned. If none comes in
        // time, the result is empty or incomplete, and the callers check for empty text.
        waitUntil([this] { return proc.canReadLine(); }, 3000);
        return QString::fromLocal8Bit(proc.readLine()).trimmed();
    }
    QProcess proc;
};

} // namespace

TEST_F(ZqsimProgramTest, AnswersALinkRequestWrittenToItsLinkAndLogsBothWays) {
    const QString link = path(QStringLiteral("ttyZQ"));
    const QString terminal = start({QStringLiteral("--link"), link});
    ASSERT_FALSE(terminal.isEmpty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), terminal);

    zq::comm::setDevicePathForPort(1, link);
    zq::comm::SerialPort port;
    port.setCommPort(1);
    port.setPortOpen(true);
    Reads reads;
    collect(port, reads);
    port.Output(zq::makeFrame(zq::cmd::Link));
    ASSERT_TRUE(waitUntil([&] { return reads.all().size() >= 10; }, 3000));
    EXPECT_EQ(reads.all(), zq::answer::linkReply({0, 0, 0, 0, 0}));
    port.setPortOpen(false);

    QString log;
    waitUntil([&] {
        // Output comes in pieces, so it is added up; a log line split between two reads would
        // otherwise be missed.
        log += QString::fromLocal8Bit(proc.readAll());
        return log.contains(QStringLiteral("TX "));
    }, 2000);
    EXPECT_TRUE(log.contains(QStringLiteral("RX 5A 51 32 4B 31 0A 08 FF FF"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TX 4C 69 6E 6B 0A 00 00 00 00 00"))) << log.toStdString();

    // SIGTERM ends it and takes the link away.
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(3000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    // Asks about the link itself, because exists follows a link and would also be false for one
    // left dangling.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST_F(ZqsimProgramTest, LearnerAbortsOrStaysSilentWhenToldSo) {
    const QByteArray link = zq::answer::linkReply({0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    struct Case {
        const char* fault;
        QByteArray wire; // what a learn frame and then a link request bring back
    } cases[] = {
        {"abort", zq::answer::learnAbortReply() + link},
        {"learn-silence", link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const QString linkPath = path(QStringLiteral("tty_%1").arg(QString::fromLatin1(c.fault)));
        ASSERT_FALSE(start({QStringLiteral("--link"), linkPath, QStringLiteral("--role"), QStringLiteral("learner"),
                            QStringLiteral("--no-pace"), QStringLiteral("--fault"), QString::fromLatin1(c.fault)})
                         .isEmpty());
        zq::comm::setDevicePathForPort(1, linkPath);
        zq::comm::SerialPort port;
        port.setCommPort(1);
        port.setPortOpen(true);
        Reads reads;
        collect(port, reads);
        port.Output(zq::makeFrame(zq::cmd::Learn));
        // The link request goes once the learn frame was taken (answered or not).
        QByteArray log;
        ASSERT_TRUE(waitUntil([&] {
            log += proc.readAllStandardOutput();
            return log.contains("RX 5A 51 32 4B 31 0A 02");
        }, 3000));
        port.Output(zq::makeFrame(zq::cmd::Link));
        // Waits for the ending and not for a size, since the abort case brings its own reply first
        // and the silent case brings the link reply alone.
        ASSERT_TRUE(waitUntil([&] { return reads.all().endsWith(link); }, 5000));
        // The full comparison shows that a silent learn frame really put nothing in front of the
        // link reply.
        EXPECT_EQ(reads.all(), c.wire);
        port.setPortOpen(false);
        proc.terminate();
        // The same QProcess is used for the next case, so this run has to be over before start is
        // called again.
        ASSERT_TRUE(proc.waitForFinished(3000));
    }
}

TEST_F(ZqsimProgramTest, RefusesOptionsItCannotUse) {
    struct Case {
        QStringList args;
    } cases[] = {{{QStringLiteral("--model"), QStringLiteral("3")}},
                 {{QStringLiteral("--fault"), QStringLiteral("lightning")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        proc.start(QStringLiteral(ZQ_BIN_DIR "/zqsim"), c.args);
        ASSERT_TRUE(proc.waitForFinished(3000));
        EXPECT_EQ(proc.exitCode(), 2);
        // The first line of output is where a caller expects the terminal's path, so a refused
        // start must print nothing there.
        EXPECT_TRUE(proc.readAllStandardOutput().isEmpty());
    }
}
