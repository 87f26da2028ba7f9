// A widget's Tag text: state carried by a control ("Program", mode words, ids).
#pragma once

#include <QString>

class QObject;

namespace zq::ui {

QString tag(const QObject* object);
void setTag(QObject* object, const QString& value);
// True while a control's value is being set by code: its change handler does nothing.
inline bool isProgramTag(const QObject* object) { return tag(object) == QLatin1String("Program"); }

// Sets Tag "Program" for its lifetime and restores the previous Tag on every way out.
class ProgramTagGuard {
public:
    explicit ProgramTagGuard(QObject* object);
    ~ProgramTagGuard();
    ProgramTagGuard(const ProgramTagGuard&) = delete;
    ProgramTagGuard& operator=(const ProgramTagGuard&) = delete;

private:
    QObject* object_;
    QString previous_;
};

} // namespace zq::ui
