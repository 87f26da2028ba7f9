#include "ProgramStart.h"

#include "ui/Fonts.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QWidget>

namespace zq {

void beginProgram(Program program, const QString& name) {
    QApplication::setApplicationName(name);
    setCurrentProgram(program);
    ui::installFontSubstitutions();
    ui::setMsgBoxTitle(name);
}

void bringForwardOnActivation(ui::SingleInstance& instance, std::function<bool(QWidget*)> matches) {
    instance.listen();
    QObject::connect(&instance, &ui::SingleInstance::activationRequested, &instance,
                     [matches = std::move(matches)] {
                         for (QWidget* w : QApplication::topLevelWidgets()) {
                             if (!matches(w)) continue;
                             w->showNormal();
                             w->raise();
                             w->activateWindow();
                             return;
                         }
                     });
}

} // namespace zq
