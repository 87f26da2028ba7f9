// A project database with controllers, codes and one button, and the action tab on the offscreen platform.
#pragma once

#include "TestSupport.h"
#include "properties/PropertyActions.h"
#include "ui/Tag.h"

#include <QPushButton>

#include <QString>
#include <memory>
#include <ostream>
#include <vector>

namespace zqtest {

struct StoredAction {
    int actionType, actionId, commandId, para1, para2, para3, para4, hostId;
    bool operator==(const StoredAction&) const = default;
};
std::ostream& operator<<(std::ostream& os, const StoredAction& a);

class ActionTest : public TempFolderTest {
protected:
    static constexpr int kTemplate = 1, kPanel = 0, kButton = 5;

    void SetUp() override;
    void TearDown() override;
    void addHost(int id, const QString& name, int controlType);
    void setOwnModel(int controlType);
    void addIrCode(int id, const QString& machine, const QString& function);
    void addRsCode(int id, const QString& machine, const QString& function);
    void addAction(int actionType, int actionId, int commandId, int p1 = 0, int p2 = 0, int p3 = 0,
                   int p4 = 0, int hostId = 0);
    // Form_Load, then the canvas's selection of the button.
    void load();
    void select(int rotateFlag = 0);
    std::vector<StoredAction> rows();
    QStringList entries(const QWidget* list) const;

    zq::db::Connection cn;
    std::unique_ptr<zq::designer::ActionTab> tab;
    bool formLoad = false;
    int saves = 0;
};

} // namespace zqtest
