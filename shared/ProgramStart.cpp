// What every program's Main does first: its name, fonts, Qt's texts, message titles and the start-up probe.
#include "ProgramStart.h"

#include "ui/Fonts.h"
#include "ui/MsgBox.h"
#include "ui/QtTexts.h"
#include "ui/StartupProbe.h"

#include <QApplication>
#include <QWidget>

namespace zq {

// Sets up the process-wide state of a program, then lets a later start bring the running window
// forward. The two functions share no data, but the current program set here is what regDefault
// and CheckLogin later act on, so this one has to run before them.
void beginProgram(Program program, const QString& name) {
    QApplication::setApplicationName(name);
    setCurrentProgram(program);
    ui::installFontSubstitutions();
    ui::installChineseQtTexts();
    ui::setMsgBoxTitle(name);
    ui::StartupProbe::installFromEnvironment();
}

void bringForwardOnActivation(ui::SingleInstance& instance, std::function<bool(QWidget*)> matches) {
    instance.listen();
    QObject::connect(&instance, &ui::SingleInstance::activationRequested, &instance,
                     [matches = std::move(matches)] {
                         for (QWidget* w : QApplication::topLevelWidgets()) {
                             if (!matches(w)) continue;
                             // Takes a minimized window out of that state first, as raising alone
                             // would leave it minimized.
                             w->showNormal();
                             w->raise();
                             w->activateWindow();
                             return;
                         }
                     });
}

} // namespace zq
