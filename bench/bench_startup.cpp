// Start-up of the three programs on a demo project beside a bare Qt Widgets window, and one key derivation.
//   bench_startup [--runs N] [--bin FOLDER]   (7 runs of each by default, interleaved, after a warm-up run;
//                                            FOLDER: the programs of another build, to compare)
// Uses the display in DISPLAY, or an Xvfb of its own when there is none; needs xdotool for ZQPanel's login.
// BENCH_STARTUP_STDERR=1 lets the programs' error output through.
#include "db/Connection.h"
#include "os/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The programs measured: this build's, or those of the folder given with --bin (another build to compare).
QString kBinDir = QStringLiteral(ZQ_BIN_DIR);
const QString kBenchDir = QStringLiteral(ZQ_BENCH_DIR);

struct Subject {
    QString label;
    QString program;
    QStringList captions;    // watched windows (caption or object name), in the order they come
    bool typesLogin = false; // the first caption is the login: the bench types the password, not timed
};

struct Sample {
    double ms = 0;
    double residentMb = 0;
};

struct Figures {
    double median = 0, min = 0, max = 0;
};

Figures figuresOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

[[noreturn]] void die(const QString& text) {
    std::fprintf(stderr, "bench_startup: %s\n", qPrintable(text));
    std::exit(1);
}

void run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        die(QStringLiteral("%1 failed").arg(program));
}

// Runs a helper program, its output dropped; its exit code.
int quietly(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

bool waitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

// A display to run on: DISPLAY, or an Xvfb started here (ended with the bench).
class Display {
public:
    Display() {
        if (!qEnvironmentVariable("DISPLAY").isEmpty()) {
            name_ = qEnvironmentVariable("DISPLAY");
            return;
        }
        int n = 120;
        while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        name_ = QStringLiteral(":%1").arg(n);
        xvfb_.setStandardOutputFile(QProcess::nullDevice());
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start(QStringLiteral("Xvfb"),
                    {name_, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(5000)) die(QStringLiteral("Xvfb does not start"));
        const bool up = waitFor(
            [this] {
                return quietly(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), name_}) == 0;
            },
            20000);
        if (!up) die(QStringLiteral("Xvfb %1 does not answer").arg(name_));
        qputenv("DISPLAY", name_.toLocal8Bit());
        own_ = true;
    }
    ~Display() { stop(xvfb_); }
    QString describe() const { return own_ ? name_ + QStringLiteral(" (Xvfb of the bench)") : name_; }

private:
    QString name_;
    QProcess xvfb_;
    bool own_ = false;
};

class Bench {
public:
    Bench() {
        if (!sandbox_.isValid()) die(QStringLiteral("no temporary folder"));
        const QString conf = QDir(kBinDir).filePath(QStringLiteral("ZQControl.conf"));
        if (!installation_.load(conf)) die(installation_.error());
        source_ = sandbox_.filePath(QStringLiteral("source"));
        for (const char* dir : {"source/Template/Default", "config/ZQControl", "runtime", "data"})
            QDir().mkpath(sandbox_.filePath(QString::fromLatin1(dir)));
        QFile::setPermissions(sandbox_.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        database_ = QDir(source_).filePath(QStringLiteral("Corvane.cfg"));
        run(bin(QStringLiteral("zqnewdb")), {QStringLiteral("--conf"), conf, database_});
        QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run(bin(QStringLiteral("zqdemo")), {QStringLiteral("--conf"), conf, database_, source_}, offscreen);

        const QString tty = sandbox_.filePath(QStringLiteral("ttyZQ"));
        QFile ini(sandbox_.filePath(QStringLiteral("config/ZQControl/ZQControl.ini")));
        if (!ini.open(QIODevice::WriteOnly)) die(QStringLiteral("cannot write the settings file"));
        ini.write(QStringLiteral("[Settings]\nSourcePath=%1\nComDevice1=%2\nCommPort=1\n")
                      .arg(source_, tty)
                      .toUtf8());
        ini.close();

        sim_.setStandardOutputFile(QProcess::nullDevice());
        sim_.setStandardErrorFile(QProcess::nullDevice());
        sim_.start(bin(QStringLiteral("zqsim")), {QStringLiteral("--link"), tty});
        if (!waitFor([&] { return QFileInfo::exists(tty); }, 10000))
            die(QStringLiteral("zqsim does not start"));

        env_ = QProcessEnvironment::systemEnvironment();
        env_.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), sandbox_.filePath(QStringLiteral("config")));
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), sandbox_.filePath(QStringLiteral("runtime")));
        env_.insert(QStringLiteral("XDG_DATA_HOME"), sandbox_.filePath(QStringLiteral("data")));
    }
    ~Bench() { stop(sim_); }

    static QString bin(const QString& name) { return QDir(kBinDir).filePath(name); }

    std::optional<Sample> measure(const Subject& s) {
        // The previous program's end (its windows, its memory) is the display's and the kernel's work for a
        // while after it is gone: each start meets a quiet machine, as a user's does.
        QThread::msleep(500);
        QProcessEnvironment env = env_;
        env.insert(QStringLiteral("ZQ_STARTUP_PROBE"), s.captions.join(QLatin1Char('|')));
        QProcess p;
        p.setProcessEnvironment(env);
        if (qEnvironmentVariableIsEmpty("BENCH_STARTUP_STDERR"))
            p.setStandardErrorFile(QProcess::nullDevice());
        else
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(s.program, QStringList());
        double untimed = 0; // from the shown login to the typed password's Enter
        Sample sample;
        int next = 0;
        while (next < s.captions.size() && t.elapsed() < 30000) {
            if (!p.canReadLine() && !p.waitForReadyRead(200)) {
                if (p.state() == QProcess::NotRunning) break;
                continue;
            }
            while (p.canReadLine()) {
                const double at = t.nsecsElapsed() / 1e6;
                const QList<QByteArray> words = p.readLine().trimmed().split(' ');
                if (words.size() != 3 || words[0] != "shown" || words[1].toInt() != next) continue;
                sample.residentMb = words[2].toDouble() / 1024.0;
                sample.ms = at - untimed;
                ++next;
                if (s.typesLogin && next == 1) {
                    quietly(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                        QStringLiteral("0"), installation_.adminPassword()});
                    quietly(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
                    untimed = t.nsecsElapsed() / 1e6 - at;
                }
            }
        }
        stop(p);
        if (next < s.captions.size()) return std::nullopt;
        return sample;
    }

    double keyDerivationMs() {
        QElapsedTimer t;
        t.start();
        zq::db::Connection cn;
        cn.open(database_, installation_.databasePassword());
        const double ms = t.nsecsElapsed() / 1e6;
        cn.close();
        return ms;
    }

private:
    QTemporaryDir sandbox_;
    zq::os::Installation installation_;
    QString source_;
    QString database_;
    QProcess sim_;
    QProcessEnvironment env_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 7;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) die(QStringLiteral("usage: bench_startup [--runs N] [--bin FOLDER]"));
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--bin"))
            kBinDir = QDir(args[i + 1]).absolutePath();
        else
            die(QStringLiteral("usage: bench_startup [--runs N] [--bin FOLDER]"));
    }

    Display display;
    Bench bench;
    const std::vector<Subject> subjects = {
        {QStringLiteral("bare Qt window with one label"),
         QDir(kBenchDir).filePath(QStringLiteral("bench_bare_window")),
         {QStringLiteral("bare")}},
        {QStringLiteral("ZQConsole to its main window"),
         Bench::bin(QStringLiteral("ZQConsole")),
         {QStringLiteral("frmMain")}},
        {QStringLiteral("ZQPanel to its set dialog *"),
         Bench::bin(QStringLiteral("ZQPanel")),
         {QStringLiteral(" "), QStringLiteral("∞面板设置∞")},
         true},
        {QStringLiteral("ZQMaker to its login dialog"),
         Bench::bin(QStringLiteral("ZQMaker")),
         {QStringLiteral(" ")}},
    };

    std::vector<std::vector<double>> ms(subjects.size()), mb(subjects.size());
    std::vector<double> kdf;
    for (int round = 0; round <= runs; ++round) {
        for (size_t i = 0; i < subjects.size(); ++i) {
            const std::optional<Sample> s = bench.measure(subjects[i]);
            if (!s) die(QStringLiteral("%1: the window did not show within 30 s").arg(subjects[i].label));
            if (round == 0) continue; // warm-up: caches, and the first run's preparation of the database
            ms[i].push_back(s->ms);
            mb[i].push_back(s->residentMb);
        }
        const double k = bench.keyDerivationMs();
        if (round > 0) kdf.push_back(k);
    }

    std::printf("start-up on a demo project, median of %d runs (min-max), display %s\n", runs,
                qPrintable(display.describe()));
    std::printf("%-34s %8s %15s %7s %12s %7s\n", "", "ms", "(min-max)", "x bare", "resident MB", "x bare");
    const Figures bare = figuresOf(ms[0]);
    const Figures bareMb = figuresOf(mb[0]);
    for (size_t i = 0; i < subjects.size(); ++i) {
        const Figures f = figuresOf(ms[i]);
        const Figures m = figuresOf(mb[i]);
        std::printf("%-34s %8.1f %7.0f-%-7.0f %7.2f %12.1f %7.2f\n", qPrintable(subjects[i].label), f.median,
                    f.min, f.max, f.median / bare.median, m.median, m.median / bareMb.median);
    }
    const Figures k = figuresOf(kdf);
    std::printf("%-34s %8.1f %7.1f-%-7.1f\n", "key derivation (one database open)", k.median, k.min, k.max);
    std::printf("* the time from the shown login to the typed password's Enter is not counted\n\n");

    const Figures console = figuresOf(ms[1]);
    const Figures consoleMb = figuresOf(mb[1]);
    const double goal = 1.25 * bare.median + k.median;
    std::printf("ZQConsole less one key derivation: %.1f ms = %.2f x bare\n", console.median - k.median,
                (console.median - k.median) / bare.median);
    std::printf("goal ZQConsole <= 1.25 x bare + key derivation = %.1f ms: %.1f ms, %s\n", goal,
                console.median, console.median <= goal ? "met" : "not met");
    std::printf("goal ZQConsole memory <= 1.5 x bare = %.1f MB: %.1f MB, %s\n", 1.5 * bareMb.median,
                consoleMb.median, consoleMb.median <= 1.5 * bareMb.median ? "met" : "not met");
    return 0;
}
