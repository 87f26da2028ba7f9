// Shared fixtures of the test binaries.
#include "TestSupport.h"

#include "Globals.h"
#include "PrepareDatabase.h"
#include "Schema.h"

#include <QDir>
#include <QImage>

namespace zqtest {

QString installationFile() { return QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf"); }

const zq::os::Installation& installation() {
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
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    zq::os::Installation::setCurrent(installation());
}

void TempFolderTest::TearDown() { qunsetenv("XDG_CONFIG_HOME"); }

QString TempFolderTest::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

MsgBoxRecorder::MsgBoxRecorder(std::vector<int> answers, int fallback)
    : answers_(std::move(answers)), fallback_(fallback) {
    zq::ui::setMsgBoxHandler([this](const zq::ui::MsgBoxCall& call) {
        calls_.push_back(call);
        std::size_t i = calls_.size() - 1;
        return i < answers_.size() ? answers_[i] : fallback_;
    });
}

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
    MsgBoxRecorder boxes;
    const zq::PrepareResult r = zq::PrepareDatabase(cnMain, folder, nullptr, 2);
    ASSERT_NE(r.status, zq::PrepareStatus::Failed) << r.error.toStdString();
}

} // namespace zqtest
