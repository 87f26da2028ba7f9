// The help pictures: a program's windows drawn offscreen on the demo project and saved as PNG files.
#pragma once

#include "Globals.h"
#include "PrepareDatabase.h"
#include "Schema.h"
#include "Settings.h"
#include "os/Installation.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace zq::helpshots {

[[noreturn]] inline void fail(const QString& text) {
    std::fprintf(stderr, "help pictures: %s\n", qPrintable(text));
    std::exit(1);
}

// Lets the windows lay themselves out and paint, for `ms` milliseconds.
inline void settle(int ms = 150) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Arguments: the installation file and the folder the pictures go to. A demo project in a temporary
// folder becomes the project database on cnMain, SourcePath and the settings folder point there, and
// message boxes are answered with OK (their texts go to the error output).
class DemoSandbox {
public:
    explicit DemoSandbox(int controllerModel) {
        const QStringList args = QCoreApplication::arguments();
        if (args.size() != 3) fail(QStringLiteral("usage: %1 ZQControl.conf OUTDIR").arg(args.value(0)));
        os::Installation inst;
        if (!inst.load(args[1])) fail(inst.error());
        os::Installation::setCurrent(inst);
        out_ = QDir(args[2]);
        if (!dir_.isValid() || !QDir().mkpath(out_.path())) fail(QStringLiteral("no folder to work in"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
        ui::setMsgBoxHandler([](const ui::MsgBoxCall& call) {
            std::fprintf(stderr, "help pictures: message \"%s\"\n", qPrintable(call.prompt));
            return ui::vbOK;
        });
        // The demo project as scripts/run makes it: zqdemo on a starting database, prepared at the start.
        const QString file = projectDatabasePath(folder());
        try {
            createStartingDatabase(file, inst.databasePassword());
            QProcess demo;
            demo.setProcessChannelMode(QProcess::ForwardedChannels);
            demo.start(QStringLiteral(ZQ_BIN_DIR "/zqdemo"),
                       {QStringLiteral("--conf"), args[1], file, folder()});
            if (!demo.waitForFinished(120000) || demo.exitStatus() != QProcess::NormalExit ||
                demo.exitCode() != 0)
                fail(QStringLiteral("zqdemo failed"));
            cnMain.open(file, inst.databasePassword());
            if (PrepareDatabase(cnMain, folder(), nullptr, controllerModel).status != PrepareStatus::Ready)
                fail(QStringLiteral("the demo project could not be prepared"));
        } catch (const db::DbError& e) {
            fail(e.text());
        }
        gSourcePath = folder();
        SaveRegSetting(Reg::SourcePath, folder());
        SaveRegSetting(Reg::Version, QString::number(controllerModel));
    }
    QString folder() const { return dir_.path(); }

    // Saves the widget as it is drawn now; a picture of one colour means the window did not draw.
    void save(QWidget& widget, const QString& name) {
        settle();
        const QImage shot = widget.grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height() && colours.size() < 16; y += 3)
            for (int x = 0; x < shot.width() && colours.size() < 16; x += 3)
                colours.insert(shot.pixel(x, y));
        if (colours.size() < 16) fail(QStringLiteral("%1 is blank").arg(name));
        if (!shot.save(out_.filePath(name + QStringLiteral(".png"))))
            fail(QStringLiteral("cannot write %1").arg(out_.filePath(name + QStringLiteral(".png"))));
    }

private:
    QTemporaryDir dir_;
    QDir out_;
};

} // namespace zq::helpshots
