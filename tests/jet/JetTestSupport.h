// Helpers of the Jet tests: the fixture rows, and texts printed as text.
#pragma once

#include "JetFixtureRows.h"

#include <ostream>

// Readable failures: texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
