// zqsim: the controller simulator as a program; prints its terminal's path, logs frames and answers.
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <optional>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

void onSignal(int) {
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &c, 1);
}

std::optional<zq::sim::Fault> faultNamed(const QString& name) {
    using zq::sim::Fault;
    if (name == QLatin1String("silence")) return Fault::Silence;
    if (name == QLatin1String("error")) return Fault::ErrorAnswers;
    if (name == QLatin1String("split")) return Fault::Split;
    if (name == QLatin1String("joined")) return Fault::Joined;
    if (name == QLatin1String("garbage")) return Fault::Garbage;
    if (name == QLatin1String("abort")) return Fault::LearnAbort;
    if (name == QLatin1String("learn-silence")) return Fault::LearnSilence;
    return std::nullopt;
}

// One command line of standard input.
void runCommand(zq::sim::Simulator& sim, const QString& line) {
    const QStringList w = line.simplified().split(' ', Qt::SkipEmptyParts);
    if (w.isEmpty()) return;
    const QString& c = w[0];
    QTextStream err(stderr);
    if (c == QLatin1String("pc") && w.size() == 2) {
        sim.sendPcCommandRequest(w[1].toInt());
    } else if (c == QLatin1String("status") && w.size() == 6) {
        std::array<quint8, 5> s{};
        for (int i = 0; i < 5; ++i) s[i] = quint8(w[i + 1].toUInt(nullptr, 16));
        sim.setStatus(s);
    } else if (c == QLatin1String("fault") && w.size() >= 2) {
        if (auto f = faultNamed(w[1])) sim.setFault(*f, w.size() > 2 ? w[2].toInt() : -1);
        else err << "unknown fault " << w[1] << Qt::endl;
    } else if (c == QLatin1String("clear")) {
        sim.clearFaults();
    } else if (c == QLatin1String("vanish")) {
        sim.vanish();
    } else if (c == QLatin1String("reappear")) {
        if (sim.reappear()) QTextStream(stdout) << sim.terminalPath() << Qt::endl;
    } else if (c == QLatin1String("quit")) {
        QCoreApplication::quit();
    } else {
        err << "commands: pc ID | status HH HH HH HH HH | fault NAME [COUNT] | clear | vanish | reappear | quit"
            << Qt::endl;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zqsim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulated ZQ controller on a pseudo-terminal. Runs until SIGTERM or the end of standard input\n"
        "(a pipe or terminal; with /dev/null or a file as input it runs until SIGTERM)."));
    p.addHelpOption();
    p.addOption({QStringLiteral("link"), QStringLiteral("Symbolic link to the terminal."), QStringLiteral("PATH")});
    p.addOption({QStringLiteral("model"), QStringLiteral("Controller model 1, 2 or 4."), QStringLiteral("N"),
                 QStringLiteral("2")});
    p.addOption({QStringLiteral("baud"), QStringLiteral("Pacing speed (default: the port's)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("fault"),
                 QStringLiteral("silence, error, split, joined, garbage, abort (a learning ends with ERROR6)\n"
                                "or learn-silence (a learning is never answered); may repeat."), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("role"), QStringLiteral("controller (default), learner or panel."), QStringLiteral("ROLE"),
                 QStringLiteral("controller")});
    p.addOption({QStringLiteral("no-pace"), QStringLiteral("Answer at once instead of at the line's speed.")});
    p.process(app);

    zq::sim::Simulator sim;
    zq::sim::SimSettings s;
    s.model = p.value(QStringLiteral("model")).toInt();
    if (s.model != 1 && s.model != 2 && s.model != 4) {
        std::fprintf(stderr, "zqsim: --model takes 1, 2 or 4\n");
        return 2;
    }
    const QString role = p.value(QStringLiteral("role"));
    s.role = role == QLatin1String("learner") ? zq::sim::Role::Learner
             : role == QLatin1String("panel") ? zq::sim::Role::Panel
                                              : zq::sim::Role::Controller;
    s.pacing = !p.isSet(QStringLiteral("no-pace"));
    s.baud = p.value(QStringLiteral("baud")).toInt();
    sim.setSettings(s);
    for (const QString& name : p.values(QStringLiteral("fault"))) {
        auto f = faultNamed(name);
        if (!f) {
            std::fprintf(stderr, "zqsim: unknown fault %s\n", qPrintable(name));
            return 2;
        }
        sim.setFault(*f);
    }

    QTextStream out(stdout);
    QObject::connect(&sim, &zq::sim::Simulator::logLine, &app, [&out](const QString& line) {
        out << line << Qt::endl;
    });
    if (!sim.start(p.value(QStringLiteral("link")), false)) {
        std::fprintf(stderr, "zqsim: cannot open a pseudo-terminal or make the link\n");
        return 1;
    }
    out << sim.terminalPath() << Qt::endl;

    if (::pipe(gSignalPipe) == 0) {
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        auto* sig = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(sig, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }

    struct stat st {};
    const bool inputEnds = ::fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
                                                               ::isatty(STDIN_FILENO));
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QByteArray pending;
    QObject::connect(input, &QSocketNotifier::activated, &app, [&, input] {
        char buf[512];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input->setEnabled(false);
            if (inputEnds) QCoreApplication::quit();
            return;
        }
        pending.append(buf, int(n));
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            runCommand(sim, QString::fromLocal8Bit(pending.left(nl)));
            pending.remove(0, nl + 1);
        }
    });
    if (S_ISREG(st.st_mode)) {
        // A file of commands: run them all now, then keep answering.
        input->setEnabled(false);
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly))
            for (const QByteArray& line : in.readAll().split('\n')) runCommand(sim, QString::fromLocal8Bit(line));
    }
    int rc = app.exec();
    sim.stop();
    return rc;
}
