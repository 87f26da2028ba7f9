// What every program's Main does first: its name, fonts and message titles, and one running instance.
#pragma once

#include "Globals.h"
#include "ui/SingleInstance.h"

#include <QString>
#include <functional>

class QWidget;

namespace zq {

// Application name, current program, font substitutions, Qt's texts in Chinese and the message boxes' title.
void beginProgram(Program program, const QString& name);

// A later start of the program brings forward the first top-level window that `matches` accepts; the
// first instance starts listening for it.
void bringForwardOnActivation(ui::SingleInstance& instance, std::function<bool(QWidget*)> matches);

} // namespace zq
