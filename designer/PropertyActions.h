// The property window's action tab: the command catalogue, a button's press and release lists and the
// parameter page of the selected action.
#pragma once

#include "db/Connection.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace zq::designer {

// One action of the selected button.
struct ActionRecord {
    qint32 HostID = 0;
    qint32 CommandID = 0;
    qint32 CommandIndex = 0;
    qint32 Para1 = 0;
    qint32 Para2 = 0;
    qint32 Para3 = 0;
    qint32 Para4 = 0;
    qint32 ActionType = 0; // 0 release, 1 press
    bool operator==(const ActionRecord&) const = default;
};

class ActionTab : public QWidget {
    Q_OBJECT
public:
    explicit ActionTab(QWidget* parent = nullptr);
    ~ActionTab() override;

    // The window's isFormLoad flag, shared with the other tabs (never null after construction).
    void setFormLoadFlag(bool* flag);
    // The save routine of the window (cmdApply_Click), run after each edit of an action or the rotate flag.
    std::function<void()> requestSave;

    // The lists of the window's load that the action tab chooses from (code lists, controllers, fixed lists)
    // and the catalogue rebuild for the selected controller.
    void Form_Load(db::Connection& cn);
    // What the canvas does when it selects a button: rotate flag, the actions read anew, the press list shown.
    void showButton(db::Connection& cn, int templateId, int panelId, int buttonId, int rotateFlag);

    // rsAction: every action of the shown button, both kinds.
    std::vector<ActionRecord> actions() const;
    // chkActionModel: 0 or 1.
    int actionModel() const;
    // Replaces the button's MouseAction rows with rsAction, inside the caller's transaction; throws db::DbError.
    void writeActionRows(db::Connection& cn, int templateId, int panelId, int buttonId) const;
};

} // namespace zq::designer
