// Where an RS-232 code is used: the counts that keep it from deletion and the lines of the report.
#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace zq::designer::rscode {

struct CodeUses {
    int pc = 0;    // MouseAction rows of kind 6 naming the code
    int panel = 0; // PanelButtonAction rows of kind 4 naming the code
    int total() const { return pc + panel; }
};

CodeUses countUses(db::Connection& cn, int codeId);

// The five lines of the report's summary label.
QString usageSummary(const CodeUses& uses);
// The report list: an empty line, then the template section and the panel section as far as used.
QStringList usageLines(db::Connection& cn, int codeId, const CodeUses& uses);

} // namespace zq::designer::rscode
