// Kills a program with SIGKILL at random moments of a save, a backup and a restore, and checks the files after
// every kill: the project database opens with its pages intact and holds the old or the new state, never a
// mix, and the previous backup is never lost. Prints the figures; exits 1 at the first broken rule.
//   bench_kill [--rounds N] [--kinds save,backup,restore] [--seed S]
#include "Globals.h"
#include "Helpers.h"
#include "PrepareDatabase.h"
#include "ProjectOpen.h"
#include "Schema.h"
#include "Settings.h"
#include "admin/frmSys.h"
#include "admin/frmSysFiles.h"
#include "os/Installation.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>

namespace db = zq::db;

namespace {

// makeProject, childSave and checkSave share this number: the check expects exactly that many
// rows, so a save caught half done shows in the count.
constexpr int kActionsPerSave = 20;
constexpr int kBulkActions = 6000; // rows that make a backup and a restore take a while
const QString kInstallation = QStringLiteral(ZQ_SOURCE_DIR "/assets/ZQControl.conf");

// The parent sets the current installation in main before this is used. The child does not; it is
// started with ZQ_INSTALLATION_FILE naming the same file.
QString password() { return zq::os::Installation::current().databasePassword(); }
QString projectFolder(const QString& root) { return QDir(root).filePath(QStringLiteral("project")); }
QString projectFile(const QString& root) { return zq::projectDatabasePath(projectFolder(root)); }
QString backupFile(const QString& root, const char* name) { return QDir(root).filePath(QString::fromLatin1(name)); }

// Flushes each line, because stdout of the child is a pipe and SIGKILL discards what is still
// buffered. A commit reported but not flushed would be missing from the parent's log.
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// std::exit does not destroy the locals of main, so the temporary folder stays on disk in the
// state that broke the rule.
[[noreturn]] void broken(const QString& rule) {
    std::fprintf(stderr, "BROKEN: %s\n", rule.toUtf8().constData());
    std::exit(1);
}

// ---- the child: one kind of work in a loop until it is killed ----

void answerEveryBox() {
    // The text goes out as one line, since the parent reads line by line and takes a line starting
    // with "box " as a message. Yes-or-no questions get yes, so a restore is not stopped by its
    // confirmation.
    zq::ui::setMsgBoxHandler([](const zq::ui::MsgBoxCall& call) {
        say(QStringLiteral("box ") + QString(call.prompt).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (call.buttons() == zq::ui::vbYesNo || call.buttons() == zq::ui::vbYesNoCancel) return int(zq::ui::vbYes);
        return int(zq::ui::vbOK);
    });
}

// Reads the generation from the caption, "g12" giving 12, and goes on from there, so a new child
// continues where the killed one stopped. The loop has no exit.
int childSave() {
    const int start = cnMain.query(QStringLiteral("SELECT Caption FROM Buttons WHERE ButtonID=1"))
                          .text(QStringLiteral("Caption")).mid(1).toInt();
    for (int g = start + 1;; ++g) {
        // The statements of the property window's save of a button, in one transaction.
        cnMain.BeginTrans();
        // The caption and the Para3 of each new action carry the same g. That is what lets
        // checkSave see rows of two generations side by side.
        cnMain.execute(QStringLiteral("UPDATE Buttons SET Caption=? WHERE TemplateID=1 AND PanelID=0 AND ButtonID=1"),
                       {QStringLiteral("g%1").arg(g)});
        cnMain.execute(QStringLiteral("DELETE FROM MouseAction WHERE TemplateID=1 AND PanelID=0 AND ButtonID=1"));
        for (int i = 0; i < kActionsPerSave; ++i)
            cnMain.execute(QStringLiteral("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, "
                                          "ActionID, CommandID, Para1, Para2, Para3, Para4, HostID) "
                                          "VALUES (1, 0, 1, 1, ?, 1, 1, 1, ?, 0, 0)"),
                           {i, g});
        cnMain.CommitTrans();
        // Reported only after CommitTrans has returned. A kill between the two leaves a committed
        // generation that the parent has not heard of, which checkSave accepts as one step ahead.
        say(QStringLiteral("committed %1").arg(g));
    }
}

// Backs up to the same file again and again, so each round replaces the backup before it and a
// kill can strike during the replacement.
int childBackup(const QString& root) {
    frmSys dialog;
    dialog.programFolder = QDir(root).filePath(QStringLiteral("program"));
    dialog.chkPictures->setChecked(true);
    dialog.txtBakFile->setText(backupFile(root, "kill.bak"));
    for (int n = 1;; ++n) {
        dialog.cmdBakup_Click();
        say(QStringLiteral("backed up %1").arg(n));
    }
}

// Restores the two backups in turn, a.bak first, so that successive restores change the state
// between A and B.
int childRestore(const QString& root) {
    frmSys dialog;
    dialog.programFolder = QDir(root).filePath(QStringLiteral("program"));
    for (int n = 0;; ++n) {
        dialog.txtBakFile->setText(backupFile(root, n % 2 ? "b.bak" : "a.bak"));
        dialog.cmdRecover_Click();
        say(QStringLiteral("restored %1").arg(n % 2 ? 'B' : 'A'));
    }
}

// The work shared by the kinds comes before "ready": opening the project is thus outside the time
// measured by calibrate and outside the span in which the parent kills.
int child(const QString& kind, const QString& root) {
    answerEveryBox();
    gSourcePath = projectFolder(root);
    gControllerVersion = 2;
    zq::openProjectAtStart(cnMain, projectFile(root), password());
    say(QStringLiteral("ready"));
    if (kind == QLatin1String("save")) return childSave();
    if (kind == QLatin1String("backup")) return childBackup(root);
    if (kind == QLatin1String("restore")) return childRestore(root);
    return 2;
}

// ---- the parent: the project, the kills and the checks ----

// A whole state: its marker and its templates, written together.
void setState(db::Connection& cn, const QString& state, int templates) {
    // The templates and the marker change in one transaction, so a project with marker A and two
    // templates cannot come from here, only from a restore that mixed two files.
    cn.BeginTrans();
    cn.execute(QStringLiteral("DELETE FROM Template"));
    for (int t = 1; t <= templates; ++t)
        cn.execute(QStringLiteral("INSERT INTO Template (TemplateID, Template) VALUES (?, ?)"),
                   {t, QStringLiteral("模板%1").arg(t)});
    zq::SaveSysSetting(cn, QStringLiteral("KillState"), state);
    cn.CommitTrans();
}

// Builds the project the children work on: folders and picture first, then the database, its
// preparation and the rows, ending in state A.
void makeProject(const QString& root) {
    QDir().mkpath(QDir(projectFolder(root)).filePath(QStringLiteral("Template/Default")));
    QDir().mkpath(QDir(root).filePath(QStringLiteral("program")));
    const QString picture = QDir(projectFolder(root)).filePath(QStringLiteral("Template/Default/btn.bmp"));
    QImage img(QSize(256, 256), QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    img.save(picture, "BMP");
    zq::createStartingDatabase(projectFile(root), password());
    db::Connection cn;
    cn.open(projectFile(root), password());
    if (zq::PrepareDatabase(cn, projectFolder(root), nullptr, 2).status != zq::PrepareStatus::Ready)
        broken(QStringLiteral("the project could not be prepared"));
    cn.BeginTrans();
    cn.execute(QStringLiteral("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Caption, Picture) VALUES (1, 0, 1, 'g0', ?)"),
               {picture});
    // These actions have Para3 = 0 to match the caption g0, so the starting state already passes
    // the rule of checkSave.
    for (int i = 0; i < kActionsPerSave; ++i)
        cn.execute(QStringLiteral("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, "
                                  "CommandID, Para1, Para2, Para3, Para4, HostID) VALUES (1, 0, 1, 1, ?, 1, 1, 1, 0, 0, 0)"),
                   {i});
    // Fifty actions to a button, on panel 5 and so outside the rows that checkSave counts: i = 123
    // becomes button 4, action 23.
    for (int i = 0; i < kBulkActions; ++i)
        cn.execute(QStringLiteral("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, "
                                  "CommandID, Para1, Para2, Para3, Para4, HostID) VALUES (1, 5, ?, 1, ?, 6, ?, 2, 3, 4, 0)"),
                   {i / 50 + 2, i % 50, i});
    cn.CommitTrans();
    setState(cn, QStringLiteral("A"), 1);
}

// Two backups of two whole states for the restores, made by the dialog as a user makes them.
void makeBackups(const QString& root) {
    gSourcePath = projectFolder(root);
    gControllerVersion = 2;
    cnMain.open(projectFile(root), password());
    zq::ui::setMsgBoxHandler([](const zq::ui::MsgBoxCall& call) {
        // Here a message other than the one for success ends the program, since the later checks
        // rest on these backups.
        if (!call.prompt.startsWith(QStringLiteral("系统设置备份成功"))) broken(QStringLiteral("backup: ") + call.prompt);
        return int(zq::ui::vbOK);
    });
    // State A goes with one template and B with two. checkRestore has the same pairs written out,
    // so change them together.
    for (const auto& [state, templates, file] : {std::tuple{"A", 1, "a.bak"}, std::tuple{"B", 2, "b.bak"}}) {
        setState(cnMain, QString::fromLatin1(state), templates);
        frmSys dialog;
        dialog.programFolder = QDir(root).filePath(QStringLiteral("program"));
        dialog.chkPictures->setChecked(true);
        dialog.txtBakFile->setText(backupFile(root, file));
        dialog.cmdBakup_Click();
    }
    // Goes back to A and writes kill.bak in advance, so that the first kill during a backup
    // already has a previous backup to lose.
    setState(cnMain, QStringLiteral("A"), 1);
    {
        frmSys dialog;
        dialog.programFolder = QDir(root).filePath(QStringLiteral("program"));
        dialog.txtBakFile->setText(backupFile(root, "kill.bak"));
        dialog.cmdBakup_Click();
    }
    // The children open the same database file, so the parent lets go of it before the first one
    // starts.
    cnMain.close();
    zq::ui::setMsgBoxHandler({});
}

struct Figures {
    int kills = 0;
    int operations = 0;   // saves committed, backups or restores finished, as the child reported them
    int oldState = 0;     // the kill left the state before the operation it hit
    // For a save, this counts a commit that was done but not yet reported. For a backup or a
    // restore, it means that the file or the state differs from what the previous check found.
    int newState = 0;
    int preparedAfter = 0; // restores killed during the preparation, finished by the next start
    int leftovers = 0;    // kills that left a work file behind (removed by the next operation)
    qint64 msTotal = 0;
};

// What the child printed so far.
struct ChildLog {
    // Stays at -1 when no commit was reported. This is below any generation, so std::max in
    // checkSave falls back to the number from the round before.
    int lastCommitted = -1;
    int finished = 0;
    QString lastRestored;
    QStringList boxes;
    // Takes complete lines only; a line cut off by the kill stays in the buffer and counts for
    // nothing.
    void read(QProcess& p) {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine()).trimmed();
            if (line.startsWith(QLatin1String("box "))) {
                boxes << line.mid(4);
                // Messages are kept apart, so that finished counts operations and not boxes.
                continue;
            }
            if (line.startsWith(QLatin1String("committed "))) lastCommitted = line.mid(10).toInt();
            if (line.startsWith(QLatin1String("restored "))) lastRestored = line.mid(9);
            ++finished;
        }
    }
};

// A sound SQLite database answers integrity_check with a single row "ok"; other text, or an error
// on the way, ends the program.
void checkPages(db::Connection& cn, const QString& what) {
    try {
        cn.quickCheck();
        const QString ok = cn.query(QStringLiteral("PRAGMA integrity_check")).rows().front().front().toString();
        if (ok != QLatin1String("ok")) broken(what + QStringLiteral(": integrity ") + ok);
    } catch (const db::DbError& e) {
        broken(what + QStringLiteral(": ") + e.text());
    }
}

// Opens the project with the same call as the child, so that what the kill left behind is met as
// at a normal start. The connection stays open for the caller, who closes it.
void checkProjectOpens(const QString& root, db::Connection& cn) {
    try {
        zq::openProjectAtStart(cn, projectFile(root), password());
    } catch (const db::DbError& e) {
        broken(QStringLiteral("the project does not open: ") + e.text());
    }
    checkPages(cn, QStringLiteral("project"));
}

// One saved generation in the caption and every action of the button.
int checkSave(const QString& root, const ChildLog& log, int before, Figures& f) {
    db::Connection cn;
    checkProjectOpens(root, cn);
    const int caption = cn.query(QStringLiteral("SELECT Caption FROM Buttons WHERE ButtonID=1")).text(QStringLiteral("Caption")).mid(1).toInt();
    db::Recordset actions = cn.query(QStringLiteral(
        "SELECT count(*) AS N, min(Para3) AS Lo, max(Para3) AS Hi FROM MouseAction WHERE TemplateID=1 AND PanelID=0 AND ButtonID=1"));
    // Equal minimum and maximum show that the rows are of one generation, and the count shows that
    // none is missing or doubled; both must agree with the caption.
    if (actions.integer(QStringLiteral("N")) != kActionsPerSave || actions.integer(QStringLiteral("Lo")) != caption ||
        actions.integer(QStringLiteral("Hi")) != caption)
        broken(QStringLiteral("a mix: caption g%1, actions %2 rows of %3..%4").arg(caption)
                   .arg(actions.integer(QStringLiteral("N"))).arg(actions.integer(QStringLiteral("Lo")))
                   .arg(actions.integer(QStringLiteral("Hi"))));
    // Example with 57 as the last reported commit: a caption of g57 is the old state and g58 the
    // new one, g56 means a lost save, and g59 cannot come from a single unreported commit.
    if (caption < log.lastCommitted) broken(QStringLiteral("a committed save is lost: g%1 < g%2").arg(caption).arg(log.lastCommitted));
    if (caption > std::max(before, log.lastCommitted) + 1) broken(QStringLiteral("a save from nowhere"));
    (caption == std::max(before, log.lastCommitted) ? f.oldState : f.newState)++;
    zq::closeProject(cn);
    // Becomes the starting number for the check of the next round.
    return caption;
}

void checkBackup(const QString& root, QByteArray& previous, Figures& f) {
    {
        // A backup has no business changing the project, so the project is checked as well, and
        // closed again before the backup file is opened.
        db::Connection cn;
        checkProjectOpens(root, cn);
        zq::closeProject(cn);
    }
    db::Connection bak;
    try {
        // The file exists since makeBackups, so failing to open it at this point means that the
        // kill destroyed it.
        zq::maintenance::openBackupFile(bak, backupFile(root, "kill.bak"), password());
    } catch (const db::DbError& e) {
        broken(QStringLiteral("the previous backup is lost: ") + e.text());
    }
    // A finished backup carries the value "0" here; another value means that a plain copy of the
    // database took its place before it was completed.
    if (zq::GetSysSetting(bak, zq::setting::IsFirstRun) != QLatin1String("0")) broken(QStringLiteral("a raw copy in the backup's place"));
    bak.close();
    QFile file(backupFile(root, "kill.bak"));
    file.open(QIODevice::ReadOnly);
    // The bytes of the whole file decide between old and new. The hash is kept for the next round,
    // and the backup connection is closed before the file is read.
    const QByteArray now = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    (now == previous ? f.oldState : f.newState)++;
    previous = now;
    // A work file left behind is counted but breaks no rule.
    if (QFileInfo::exists(zq::maintenance::backupWorkFile(backupFile(root, "kill.bak")))) ++f.leftovers;
}

void checkRestore(const QString& root, QString& state, Figures& f) {
    const QString db = projectFile(root);
    // Looked for before the project is opened, so that the count shows what the kill left and not
    // what the opening made of it.
    if (QFileInfo::exists(db + QStringLiteral(".restore")) || QFileInfo::exists(db + QStringLiteral(".previous"))) ++f.leftovers;
    db::Connection cn;
    checkProjectOpens(root, cn);
    const QString now = zq::GetSysSetting(cn, QStringLiteral("KillState"));
    const qint64 templates = cn.query(QStringLiteral("SELECT count(*) AS N FROM Template")).integer(QStringLiteral("N"));
    // Only the two pairs written by setState pass; A with two templates, for example, is a mix.
    if (!((now == QLatin1String("A") && templates == 1) || (now == QLatin1String("B") && templates == 2)))
        broken(QStringLiteral("a mix: state %1 with %2 templates").arg(now).arg(templates));
    (now == state ? f.oldState : f.newState)++;
    state = now;
    // Killed in the preparation: the next start of a program finishes it.
    if (zq::GetSysSetting(cn, zq::setting::IsFirstRun) == QLatin1String("0")) {
        // The preparation has to reach Ready, and it leaves the project prepared for the next
        // child.
        const zq::PrepareResult r = zq::PrepareDatabase(cn, projectFolder(root), nullptr, 2);
        if (r.status != zq::PrepareStatus::Ready) broken(QStringLiteral("the next start cannot finish the preparation: ") + r.error);
        ++f.preparedAfter;
    }
    zq::closeProject(cn);
}

// Starts this same program again with "child", the kind and the folder as arguments, which main
// recognises. The caller owns the process object and passes it to runAndKill, which deletes it.
QProcess* startChild(const QString& kind, const QString& root) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(root).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ZQ_INSTALLATION_FILE"), kInstallation);
    p->setProcessEnvironment(env);
    // stdout carries the lines the parent reads, so stderr is kept out of it and thrown away.
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("child"), kind, root});
    if (!p->waitForStarted(30000)) broken(QStringLiteral("the child did not start"));
    QElapsedTimer ready;
    ready.start();
    // Lines before "ready" are read and dropped. A child that has ended, or needs more than 60
    // seconds, ends the program instead of hanging it.
    while (!p->canReadLine() || !p->readLine().startsWith("ready")) {
        if (ready.elapsed() > 60000 || p->state() == QProcess::NotRunning) broken(QStringLiteral("the child is not ready"));
        p->waitForReadyRead(100);
    }
    return p;
}

// Lets the child work for `ms`, reading what it prints, then kills it.
void runAndKill(QProcess* p, int ms, ChildLog& log) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && p->state() == QProcess::Running) {
        // The clock may pass the limit between the loop test and this call: with ms = 100 and 101
        // elapsed the difference is -1, which Qt takes as waiting without limit. The lower bound
        // of 1 prevents that.
        p->waitForReadyRead(std::max<qint64>(1, ms - t.elapsed()));
        log.read(*p);
    }
    p->kill(); // SIGKILL
    p->waitForFinished(30000);
    // Lines written just before the kill may still be in the pipe. Without this last read a
    // reported commit would be missing from the log and the check would judge by too low a number.
    log.read(*p);
    delete p;
}

// Milliseconds one operation takes in the child, measured over a few before the kills begin.
int calibrate(const QString& kind, const QString& root, ChildLog& log) {
    QProcess* p = startChild(kind, root);
    QElapsedTimer t;
    t.start();
    // Stops after three operations, or after two minutes if they are that slow.
    while (log.finished < 3 && t.elapsed() < 120000) {
        p->waitForReadyRead(100);
        log.read(*p);
    }
    // Both lower bounds are 1: the inner one avoids dividing by zero when nothing finished, the
    // outer one keeps fast operations from rounding down to 0. Three operations in 900 ms give
    // 300.
    const int each = std::max(1, int(t.elapsed() / std::max(1, log.finished)));
    // With 0 ms the waiting loop is skipped and the child is killed at once, probably in the
    // middle of its next operation.
    runAndKill(p, 0, log);
    return each;
}

Figures runKind(const QString& kind, const QString& root, int rounds, QRandomGenerator& random) {
    Figures f;
    QElapsedTimer total;
    total.start();
    ChildLog first;
    const int each = calibrate(kind, root, first);
    // The calibration's kill is checked too, and sets where the rounds start from.
    Figures ignored;
    int generation = 0;
    QString state;
    QByteArray backupHash;
    // The number before is 0 because makeProject stores the caption g0.
    if (kind == QLatin1String("save")) generation = checkSave(root, first, 0, ignored);
    if (kind == QLatin1String("backup")) checkBackup(root, backupHash, ignored);
    if (kind == QLatin1String("restore")) checkRestore(root, state, ignored);
    // The kill comes after 0 to 4 * each milliseconds, but the range is at least 50: each = 300
    // draws from 0 to 1200, each = 3 from 0 to 50. The + 1 is there because bounded() leaves out
    // its upper limit.
    for (int r = 0; r < rounds; ++r) {
        QProcess* p = startChild(kind, root);
        ChildLog log;
        // Anywhere within the first few operations, the very start included.
        runAndKill(p, int(random.bounded(std::max(4 * each, 50) + 1)), log);
        ++f.kills;
        f.operations += log.finished;
        // Four message openings are expected: backup done, restore question, restore done and file
        // exists. Another text ends the program, and so does a database error in the child, which
        // main prints as a "box error" line.
        for (const QString& box : log.boxes)
            if (!box.startsWith(QStringLiteral("系统设置备份成功")) && !box.startsWith(QStringLiteral("真的要恢复")) &&
                !box.startsWith(QStringLiteral("系统恢复成功")) && !box.startsWith(QStringLiteral("备份文件已经存在")))
                broken(kind + QStringLiteral(" said: ") + box);
        // Each check returns or updates what it found, and that is the old state for the next
        // round.
        if (kind == QLatin1String("save")) generation = checkSave(root, log, generation, f);
        if (kind == QLatin1String("backup")) checkBackup(root, backupHash, f);
        if (kind == QLatin1String("restore")) checkRestore(root, state, f);
    }
    f.msTotal = total.elapsed();
    std::printf("%-8s %4d kills, one operation %5d ms, %5d operations finished; after a kill: %d old, %d new state, "
                "%d preparations finished by the next start, %d work files left (cleared by the next operation); "
                "%.1f s\n",
                kind.toUtf8().constData(), f.kills, each, f.operations, f.oldState, f.newState, f.preparedAfter,
                f.leftovers, f.msTotal / 1000.0);
    std::fflush(stdout);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    // Tested before anything else, so that a child does not create a project of its own. The kind
    // and the folder have to follow the word.
    if (argc >= 4 && QByteArray(argv[1]) == "child") {
        QApplication app(argc, argv);
        try {
            return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        } catch (const db::DbError& e) {
            // Sent as a box line, so that runKind finds it among the messages and reports it.
            say(QStringLiteral("box error ") + e.text());
            return 1;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 100;
    // Random unless --seed is given, and printed below. The same seed repeats the draws, but the
    // moments also depend on the time that calibrate measures.
    quint32 seed = QRandomGenerator::global()->generate();
    QStringList kinds = {QStringLiteral("save"), QStringLiteral("backup"), QStringLiteral("restore")};
    const QStringList args = app.arguments();
    // An option needs a value after it, so one standing last is ignored, as are unknown words. A
    // value for --rounds that is no number becomes 0, which leaves only the calibration and its
    // check.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds")) rounds = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed")) seed = args[++i].toUInt();
        else if (args[i] == QLatin1String("--kinds")) kinds = args[++i].split(QLatin1Char(','));
    }
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(QDir(root).filePath(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(root).filePath(QStringLiteral("config"))));
    zq::os::Installation inst;
    // Must come before makeProject, which needs the database password from the installation.
    if (!inst.load(kInstallation)) broken(inst.error());
    zq::os::Installation::setCurrent(inst);
    std::printf("kill -9 loop, seed %u, %d rounds per kind, project %s\n", seed, rounds, root.toUtf8().constData());
    makeProject(root);
    makeBackups(root);
    QRandomGenerator random(seed);
    // The kinds run one after the other on the same project, so each starts from what the one
    // before it left.
    for (const QString& kind : kinds) runKind(kind, root, rounds, random);
    // Reached only if no rule was broken, because broken() ends the program on the spot.
    std::printf("every kill: the project opened with its pages intact, held the old or the new state, and the "
                "previous backup was there\n");
    return 0;
}
