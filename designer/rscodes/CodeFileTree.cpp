// The code file import tree.
#include "CodeFileTree.h"

#include "CodeFile.h"

#include <QColor>
#include <QFont>
#include <QTreeWidget>

namespace zq::designer::rscode {

// Builds the tree in one pass of nested reads, maker then device then function, parenting each
// item as it is created. The root is made before the table checks, so a file lacking Maker or
// Device still shows its caption.
void fillCodeFileTree(QTreeWidget* tree, db::Connection& cn, const QString& rootCaption, int deviceType) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {rootCaption});
    root->setData(0, Qt::UserRole, QStringLiteral("root"));
    root->setBackground(0, QColor(Qt::yellow));
    if (!cn.tableExists(QStringLiteral("Maker")) || !cn.tableExists(QStringLiteral("Device"))) return;
    const bool withCodes = cn.tableExists(QStringLiteral("DeviceFunction"));
    for (const codefile::Maker& m : codefile::readMakersWithDevices(cn, deviceType)) {
        auto* maker = new QTreeWidgetItem(root, {m.MakerName});
        // The letter keeps ids of the two tables apart: maker 3 is "M3", device 3 is "D3".
        maker->setData(0, Qt::UserRole, QStringLiteral("M%1").arg(m.MakerID));
        QFont bold = maker->font(0);
        bold.setBold(true);
        maker->setFont(0, bold);
        maker->setForeground(0, QColor(Qt::red));
        // Set inside the loop so the root opens once it has a maker, even if a later read throws.
        root->setExpanded(true);
        for (const codefile::Device& d : codefile::readDevices(cn, m.MakerID, deviceType)) {
            auto* device = new QTreeWidgetItem(maker, {d.DeviceName});
            device->setData(0, Qt::UserRole, QStringLiteral("D%1").arg(d.DeviceID));
            device->setData(0, kCodeFileTreeValueRole, d.Description);
            device->setForeground(0, QColor(Qt::blue));
            if (!withCodes) continue;
            for (const codefile::DeviceFunction& f : codefile::readFunctions(cn, d.DeviceID)) {
                // Code nodes get no Qt::UserRole key, unlike the levels above them.
                auto* code = new QTreeWidgetItem(device, {f.FunctionName});
                code->setData(0, kCodeFileTreeValueRole, f.FunctionID);
            }
        }
    }
}

} // namespace zq::designer::rscode
