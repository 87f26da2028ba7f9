// Tag texts kept as a dynamic property of the object.
#include "Tag.h"

#include <QObject>
#include <QVariant>

namespace zq::ui {

QString tag(const QObject* object) { return object ? object->property("Tag").toString() : QString(); }

void setTag(QObject* object, const QString& value) {
    if (object) object->setProperty("Tag", value);
}

ProgramTagGuard::ProgramTagGuard(QObject* object) : object_(object), previous_(tag(object)) {
    setTag(object_, QStringLiteral("Program"));
}

ProgramTagGuard::~ProgramTagGuard() { setTag(object_, previous_); }

} // namespace zq::ui
