// Test fixtures: temporary folders, the shipped installation file, recorded message boxes.
#pragma once

#include "db/Connection.h"
#include "os/Installation.h"
#include "ui/MsgBox.h"

#include <QColor>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace zqtest {

// The installation file shipped in assets/.
QString installationFile();
const zq::os::Installation& installation();
QString databasePassword();

// A fresh folder per test; its settings folder becomes XDG_CONFIG_HOME.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString path(const QString& name) const;
    // A bitmap of one colour at path(name); returns that path.
    QString writePicture(const QString& name, QSize size, QColor colour = Qt::darkCyan) const;
    QTemporaryDir dir_;
};

// Creates a project database "Corvane.cfg" in `folder`, opens it as cnMain and runs the start-up upgrade on it
// (controller model 2); a failed upgrade fails the test.
void openPreparedProjectDatabase(const QString& folder);

// The handler every test starts with: a box nobody scripted fails the test and answers Cancel.
void installUnexpectedMsgBoxHandler();

// Records every message box and answers with the scripted answers in order (then `fallback`).
class MsgBoxRecorder {
public:
    explicit MsgBoxRecorder(std::vector<int> answers = {}, int fallback = zq::ui::vbOK);
    ~MsgBoxRecorder();
    const std::vector<zq::ui::MsgBoxCall>& calls() const { return calls_; }
    QStringList prompts() const;

private:
    std::vector<zq::ui::MsgBoxCall> calls_;
    std::vector<int> answers_;
    int fallback_;
};

// Damaged copies of a sound project database file, as a start-up meets them, with a text the refusal says.
struct DamagedCopy {
    const char* name;
    QByteArray bytes;
    QString says;
};
std::vector<DamagedCopy> damagedCopies(const QByteArray& sound);
QByteArray fileBytes(const QString& path);
bool writeFileBytes(const QString& path, const QByteArray& bytes);

// The helper program zqdbchild as a second program on a project database (see support/DbChild.cpp).
class ChildProgram {
public:
    ChildProgram(const QString& command, const QString& database, const QStringList& more = {});
    ~ChildProgram();
    // The next line the child prints, waiting up to a generous deadline; empty when it printed none.
    QString readLine();
    // Sends a line to the child and returns its answer.
    QString send(const QString& line);
    // Asks the child to end and waits for it.
    bool finish();

private:
    QProcess process_;
};

} // namespace zqtest

// Readable failures: texts printed as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
