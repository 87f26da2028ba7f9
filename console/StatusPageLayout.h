// Where the status page puts its captions and lamps, by controller model and the size of the control area.
#pragma once

#include <QRect>
#include <QString>
#include <vector>

namespace zq::console {

struct StatusPageItem {
    QString name;    // control name: "lblVideo1", "imgVideo1Status", "labSwitch", ...
    int index = -1;  // element of a control array; -1 for a single control
    QString caption; // a label's text; empty for a lamp
    QRect twips;     // within the page
    bool shown = true;
};

struct StatusPageLayout {
    std::vector<StatusPageItem> items;
    double scale = 1; // below 1 when the design did not fit the page
    const StatusPageItem* find(const QString& name, int index = -1) const;
};

// Captions and lamps for model 1, 2 or 4 (any other model keeps the design: everything shown). Rows of six
// lamps with their caption first, power, screen and VGA on the right; hidden rows leave no gap. The design is
// shrunk, lamps too, when the page is smaller, so that every item lies inside it.
StatusPageLayout layoutStatusPage(int model, QSize pageTwips, QSize lampTwips);

} // namespace zq::console
