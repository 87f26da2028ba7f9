// Shared fixtures of the test binaries.
#include "TestSupport.h"

#include "Globals.h"
#include "PrepareDatabase.h"
#include "Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

namespace zqtest {

// Gives the tests their surroundings: a temporary folder with its own settings directory, the
// shipped installation data, a project database opened on cnMain, damaged file copies and a child
// process that works on the same database. Message boxes pass through one global handler, which
// MsgBoxRecorder takes over for its lifetime and its destructor hands back to the failing default.
// ChildProgram talks to its process line by line over the standard streams, and finish() ends that
// conversation.
QString installationFile() { return QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"); }

const zq::os::Installation& installation() {
    // Loaded at the first call and then kept for the whole process. If loading throws, the static
    // stays uninitialised and the next call tries again.
    static const zq::os::Installation inst = [] {
        zq::os::Installation i;
        if (!i.load(installationFile())) throw std::runtime_error(i.error().toStdString());
        return i;
    }();
    return inst;
}

QString databasePassword() { return installation().databasePassword(); }

void TempFolderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    // Replaces the folder that main() chose for the whole binary, so settings saved by one test do
    // not reach the next.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    zq::os::Installation::setCurrent(installation());
}

void TempFolderTest::TearDown() { qunsetenv("XDG_CONFIG_HOME"); }

QString TempFolderTest::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

MsgBoxRecorder::MsgBoxRecorder(std::vector<int> answers, int fallback)
    : answers_(std::move(answers)), fallback_(fallback) {
    // The handler keeps a pointer to this recorder, so the recorder must stay where it is until
    // its destructor replaces the handler.
    zq::ui::setMsgBoxHandler([this](const zq::ui::MsgBoxCall& call) {
        calls_.push_back(call);
        // Index of the call just stored. With two scripted answers, the third box has i = 2 and
        // gets fallback_.
        std::size_t i = calls_.size() - 1;
        return i < answers_.size() ? answers_[i] : fallback_;
    });
}

// Installs the failing handler and not the one that was there before, so once an inner recorder
// ends, an outer one records nothing more.
MsgBoxRecorder::~MsgBoxRecorder() { installUnexpectedMsgBoxHandler(); }

void installUnexpectedMsgBoxHandler() {
    zq::ui::setMsgBoxHandler([](const zq::ui::MsgBoxCall& call) {
        ADD_FAILURE() << "unexpected message box: " << call.prompt.toStdString();
        return int(zq::ui::vbCancel);
    });
}

QStringList MsgBoxRecorder::prompts() const {
    QStringList out;
    for (const auto& c : calls_) out << c.prompt;
    return out;
}

QString TempFolderTest::writePicture(const QString& name, QSize size, QColor colour) const {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString p = path(name);
    EXPECT_TRUE(img.save(p, "BMP"));
    return p;
}

void openPreparedProjectDatabase(const QString& folder) {
    const QString file = QDir(folder).filePath(QStringLiteral("Corvane.cfg"));
    zq::createStartingDatabase(file, databasePassword());
    cnMain.open(file, databasePassword());
    // Answers OK to the boxes of the upgrade. When it goes out of scope the failing handler is
    // back, so a test should create its own recorder after this call.
    MsgBoxRecorder boxes;
    const zq::PrepareResult r = zq::PrepareDatabase(cnMain, folder, nullptr, 2);
    ASSERT_NE(r.status, zq::PrepareStatus::Failed) << r.error.toStdString();
}

std::vector<DamagedCopy> damagedCopies(const QByteArray& sound) {
    constexpr int kPage = 1024; // SQLCipher's page size
    QByteArray flipped = sound;
    // Inverts bytes 1524 to 1531, inside the second page (1024 to 2047), and keeps the file's
    // length. The sound file must therefore have at least 1532 bytes.
    for (int i = kPage + 500; i < kPage + 508; ++i) flipped[i] = char(~flipped[i]); // in a table's page
    const QString damaged = QStringLiteral("数据库文件已损坏");
    return {
        {"last pages cut off", sound.left(sound.size() - 3 * kPage), damaged},
        {"last 500 bytes cut off", sound.left(sound.size() - 500), damaged},
        {"bytes flipped in a page", flipped, damaged},
        {"empty file", QByteArray(), QStringLiteral("文件是空的")},
        {"text file", QByteArray("[Settings]\nSourcePath=/tmp\n").repeated(200), QStringLiteral("文件已损坏、不是系统的数据库文件")},
    };
}

// An unreadable file and an empty one both give an empty array.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The flush is part of the result because write() may only fill QFile's buffer; a failure to pass
// the bytes on shows up there.
bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

namespace {
constexpr int kChildDeadlineMs = 60000; // generous: CI runs the tests in parallel
}

ChildProgram::ChildProgram(const QString& command, const QString& database, const QStringList& more) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQ_INSTALLATION_FILE"), installationFile());
    process_.setProcessEnvironment(env);
    // The child's error output goes to the test's own, which leaves standard output to the answers
    // that readLine() reads.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(ZQ_DBCHILD), QStringList{command, database} + more);
    EXPECT_TRUE(process_.waitForStarted(kChildDeadlineMs)) << "zqdbchild did not start";
}

ChildProgram::~ChildProgram() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kChildDeadlineMs);
    }
}

QString ChildProgram::readLine() {
    QElapsedTimer clock;
    clock.start();
    // Looks for a complete line before checking the process, so a line that arrived just before
    // the child ended is still returned.
    while (!process_.canReadLine()) {
        if (clock.elapsed() > kChildDeadlineMs || process_.state() == QProcess::NotRunning) return {};
        process_.waitForReadyRead(200);
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

// Waits for exactly one answer line, which suits statements but not "quit", to which the child
// prints nothing.
QString ChildProgram::send(const QString& line) {
    process_.write(line.toUtf8() + '\n');
    process_.waitForBytesWritten(kChildDeadlineMs);
    return readLine();
}

bool ChildProgram::finish() {
    process_.write("quit\n");
    // End of input also stops the child's reading loop, so it ends even if it does not see "quit".
    process_.closeWriteChannel();
    return process_.waitForFinished(kChildDeadlineMs) && process_.exitCode() == 0;
}

} // namespace zqtest
