// For the start-up bench: reports on standard output when a window with a watched caption first shows.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace zq::ui {

// The names come from ZQ_STARTUP_PROBE, separated by "|": a window's caption or its widget's object name
// (the console's main window has the splash's caption). Each first showing prints one line
// "shown <caption index> <resident kB>", after the window's first paint; nothing happens when unset.
class StartupProbe : public QObject {
public:
    static void installFromEnvironment() {
        if (!qEnvironmentVariableIsSet("ZQ_STARTUP_PROBE") || !QApplication::instance()) return;
        auto* probe = new StartupProbe(QApplication::instance());
        probe->captions_ = qEnvironmentVariable("ZQ_STARTUP_PROBE").split(QLatin1Char('|'));
        QApplication::instance()->installEventFilter(probe);
    }

    static long residentKilobytes() {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
        return 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !watched->isWindowType()) return false;
        auto* window = static_cast<QWindow*>(watched);
        int index = int(captions_.indexOf(window->title()));
        if (index < 0)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == window && !w->objectName().isEmpty())
                    index = int(captions_.indexOf(w->objectName()));
        if (index < 0 || reported_.contains(index) || !window->isExposed()) return false;
        reported_.append(index);
        // Queued, so the window's own handling of this exposure (its first paint) comes first.
        QPointer<QWindow> guard(window);
        QTimer::singleShot(0, this, [this, index, guard] {
            // A window hidden again before it was seen (the console's main window around its template load)
            // is reported at its next showing.
            if (!guard || !guard->isVisible() || !guard->isExposed()) {
                reported_.removeOne(index);
                return;
            }
            std::printf("shown %d %ld\n", index, residentKilobytes());
            std::fflush(stdout);
        });
        return false;
    }

private:
    using QObject::QObject;
    QStringList captions_;
    QList<int> reported_;
};

} // namespace zq::ui
