// A second program on a project database, for tests that need two processes:
//   zqdbchild hold <database>        marks it in use and opens it, prints "ready", then runs each line of
//                                    its input as a statement ("done" or "error <text>") until "quit"
//   zqdbchild lockwrite <database> <ms>  holds a write lock for <ms> ms, then commits a Settings row
// The password comes from the installation file named by ZQ_INSTALLATION_FILE.
#include "ProjectOpen.h"
#include "db/Connection.h"
#include "os/Installation.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    const QString command = args[1], database = args[2];
    const zq::os::Installation& inst = zq::os::Installation::current();
    if (!inst.isLoaded()) {
        say(QStringLiteral("error ") + inst.error());
        return 3;
    }
    zq::db::Connection cn;
    try {
        if (command == QLatin1String("hold")) {
            zq::openProjectAtStart(cn, database, inst.databasePassword());
            say(QStringLiteral("ready"));
            std::string line;
            while (std::getline(std::cin, line) && line != "quit") {
                try {
                    cn.execute(QString::fromStdString(line));
                    say(QStringLiteral("done"));
                } catch (const zq::db::DbError& e) {
                    say(QStringLiteral("error ") + e.text());
                }
            }
            zq::closeProject(cn);
            return 0;
        }
        if (command == QLatin1String("lockwrite") && args.size() > 3) {
            cn.open(database, inst.databasePassword());
            cn.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            say(QStringLiteral("locked"));
            QThread::msleep(args[3].toULong());
            cn.execute(QStringLiteral("INSERT INTO Settings (Setting, SetValue) VALUES ('child', 'wrote')"));
            cn.execute(QStringLiteral("COMMIT"));
            say(QStringLiteral("committed"));
            return 0;
        }
    } catch (const zq::db::DbError& e) {
        say(QStringLiteral("error ") + e.text());
        return 1;
    }
    return 2;
}
