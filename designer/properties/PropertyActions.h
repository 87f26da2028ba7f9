// The property window's action tab: the command catalogue, a button's press and release lists and the
// parameter page of the selected action.
#pragma once

#include "PropertyActionsLogic.h"
#include "db/Connection.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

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
    // What the canvas does when it selects a button: rotate flag, the actions read anew, the press list
    // shown.
    void showButton(db::Connection& cn, int templateId, int panelId, int buttonId, int rotateFlag);

    // rsAction: every action of the shown button, both kinds.
    std::vector<ActionRecord> actions() const;
    // chkActionModel: 0 or 1.
    int actionModel() const;
    // Replaces the button's MouseAction rows with rsAction, inside the caller's transaction; throws
    // db::DbError. Rows of a button other than the one whose actions are loaded are left alone (false).
    bool writeActionRows(db::Connection& cn, int templateId, int panelId, int buttonId) const;

    // Refills by other windows (each keeps the code or controller selected before; isFormLoad raised).
    void refillIrCodes(db::Connection& cn);
    void refillRsCodes(db::Connection& cn);
    // Refills cboHost and selects this computer's controller, which rebuilds the catalogue for its model.
    void refillHosts(db::Connection& cn);

    // The current action (the one whose page is shown), or null.
    const ActionRecord* currentAction() const;
    int intActionType = 1;
    // Places of chkIrchannel elements in twips, as the layout set them.
    std::array<QRect, 8> irChannelTwips{};

    // Handlers.
    void LoadCommandList();
    void cboHost_Click();
    void optActionType_Click(int Index);
    void cmdAddAction_Click();
    void lstActionName_DblClick() { cmdAddAction_Click(); }
    void cmdRemoveAction_Click();
    void lstAction_DblClick() { cmdRemoveAction_Click(); }
    void lstActionName_Click();
    void chkActionModel_Click();
    void lstAction_Click();

    void cboSwitchIndex_Click();
    void cboSwitchStatus_Click();
    void txtSwitchDelay_Change();
    void cboVideoIndex_Click();
    void txtVideoDelay_Change();
    void cboAudioIndex_Click();
    void txtAudioDelay_Change();
    void chkIrchannel_Click(int Index);
    void cboIrCode_Click();
    void txtIrDelay_Change();
    void cboHz_Click();
    void cboRschannel_Click();
    void cboRsCode_Click();
    void txtRsDelay_Change();
    void cboPower_Click();
    void txtPowerDelay_Change();
    void cboProject_Click();
    void txtProjectDelay_Change();
    void txtPingmuDelay_Change();
    void cboSndChannel_Click();
    void cboSndChangeType_Click();
    void txtVolChange_Change();
    void cboVGASource_Click();
    void cboCommDirect_Click();
    void cboRsCodeDirect_Click();
    void txtComDirectDelay_Change();
    void cbo视频信号制式_Click();
    void cbo视频通道_Click();
    void cbo监视视频操作_Click();
    void cbo监视视频设置_Click();

    // Controls.
    QWidget* frameActionDefinition = nullptr;
    QLabel* lblListTitle = nullptr;
    QComboBox* cboHost = nullptr;
    QListWidget* lstActionName = nullptr;
    QPushButton* cmdAddAction = nullptr;
    QPushButton* cmdRemoveAction = nullptr;
    QLabel* lblActionList = nullptr;
    QListWidget* lstAction = nullptr;
    QCheckBox* chkActionModel = nullptr;
    std::array<QRadioButton*, 2> optActionType{};
    std::array<QGroupBox*, 15> frameDownPropertise{};

    QComboBox* cboSwitchIndex = nullptr;
    QComboBox* cboSwitchStatus = nullptr;
    QLineEdit* txtSwitchDelay = nullptr;
    QComboBox* cboVideoIndex = nullptr;
    QLineEdit* txtVideoDelay = nullptr;
    QComboBox* cboAudioIndex = nullptr;
    QLineEdit* txtAudioDelay = nullptr;
    std::array<QCheckBox*, 8> chkIrchannel{};
    QComboBox* cboIrCode = nullptr;
    QLineEdit* txtIrDelay = nullptr;
    QComboBox* cboHz = nullptr;
    QComboBox* cboRschannel = nullptr;
    QComboBox* cboRsCode = nullptr;
    QLineEdit* txtRsDelay = nullptr;
    QComboBox* cboPower = nullptr;
    QLineEdit* txtPowerDelay = nullptr;
    QComboBox* cboProject = nullptr;
    QLineEdit* txtProjectDelay = nullptr;
    QLineEdit* txtPingmuDelay = nullptr;
    QComboBox* cboSndChannel = nullptr;
    QComboBox* cboSndChangeType = nullptr;
    QLabel* lblVolChange = nullptr;
    QLineEdit* txtVolChange = nullptr;
    QComboBox* cboVGASource = nullptr;
    QComboBox* cboCommDirect = nullptr;
    QComboBox* cboRsCodeDirect = nullptr;
    QLineEdit* txtComDirectDelay = nullptr;
    QComboBox* cbo视频信号制式 = nullptr;
    QComboBox* cbo视频通道 = nullptr;
    QComboBox* cbo监视视频操作 = nullptr;
    QComboBox* cbo监视视频设置 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button {
        int templateId = 0;
        int panelId = 0;
        int buttonId = 0;
    };

    bool formLoad() const { return *flag_; }
    void setFormLoad(bool on) { *flag_ = on; }
    void save();
    void hidePages();
    void selectAction(int row);
    bool actionSelected() const;
    ActionRecord* current();
    int recordIndex(int kind, int commandIndex) const;
    void readActions(); // throws db::DbError
    void listActions();
    void fillPage(ActionRecord& a);
    void writePara(int ActionRecord::*field, int value);
    void writeTyped(QLineEdit* box, int ActionRecord::*field);
    void selectByData(QComboBox* box, int value);
    void selectPosition(QComboBox* box, int position);
    bool selectCode(QComboBox* box, int id);
    void fillCodes(QComboBox* box, const std::vector<ListEntry>& entries);
    std::vector<ListEntry> readCodes(db::Connection& cn, const QString& table);
    std::optional<int> controlTypeOf(int hostId);
    void reportReadFailure(const db::DbError& e);
    void fillHosts(db::Connection& cn);

    bool ownFlag_ = false;
    bool* flag_ = &ownFlag_;
    db::Connection* cn_ = nullptr;
    std::vector<ActionRecord> rsAction;
    bool rsActionExists_ = false;
    std::optional<Button> loaded_; // the button whose actions rsAction holds
    std::optional<Button> shown_;  // the button the canvas selected last
    int current_ = -1;             // index into rsAction
    bool hostClicked_ = false;
};

} // namespace zq::designer
