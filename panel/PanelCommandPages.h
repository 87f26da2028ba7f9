// The command editor of the panel window: area selector, a key's command list, the catalogue and the
// fourteen parameter pages, all working on rsPanelAction.
#pragma once

#include "PanelCommands.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QToolButton;
class QPushButton;

namespace zq::db {
class Connection;
}

namespace zq::panel {

// The editor window embeds one of these. The window selects keys with selectKey() / selectStartup(),
// calls LoadCommandCatalog() at load and for every opened set, loadCodeLists() once at load,
// fillLedStatus() for every opened set, commitEdits() before a save or download, and writes the LED
// number of a right-clicked key into labLedNumber. settingsArea (the pages) may be moved elsewhere.
class PanelCommandEditor : public QWidget {
    Q_OBJECT
public:
    explicit PanelCommandEditor(QWidget* parent = nullptr);

    // ButtonID of the selected key; -1 while the start-up commands are shown.
    int intCurrentButton = -1;

    void selectKey(int buttonId);
    void selectStartup();
    void LoadCommandCatalog(db::Connection& cn);
    void loadCodeLists();
    void fillLedStatus();
    void commitEdits();
    // LED number (0..50) to the key code of the open set's panel model.
    int Translate(int lngTempNum) const;
    const CommandCatalog& catalog() const { return catalog_; }
    CommandListEditor& listEditor() { return list_; }
    // Position in rsPanelAction of the row the shown page edits; -1 when none.
    int shownRow() const { return shownRow_; }
    int shownPage() const;

    // Handlers.
    void cboActionOrder_Click();
    void lstCommandName_DblClick();
    void lstCommand_DblClick();
    void lstCommand_Click();
    void mnuResetCode_Click(db::Connection& cn);
    void picSettings_DblClick(int index);
    void Form_DblClick(); // the debug mark

    void imgAV1_Click(int i);
    void imgVideo_Click(int i);
    void comSwitchSelect_Click();
    void LabSwitch_Click(bool on);
    void comPowerSelect_Click();
    void comProjectSet_Click();
    void txtProjectTime_Change();
    void txtLedIndex_Change();
    void comLedStatus_Click();
    void comIrChannel_Click();
    void cboHz_LostFocus();
    void cboIrCode_LostFocus();
    void comRsChannel_Click();
    void cboRsCode_LostFocus();
    void txtDelayTime_Change();
    void cboSndChannel_Click();
    void cboSndChangeType_Click();
    void txtSndChange_Change();
    void cboVGA_Click();
    void cboRS波特率_LostFocus();
    void cboRs奇偶校验_LostFocus();
    void cboRS232_LostFocus();

    QComboBox* cboActionOrder;
    QLabel* lblActionOrder;
    QListWidget* lstCommand;
    QListWidget* lstCommandName;
    QWidget* settingsArea;
    std::array<QWidget*, kPageCount> picSettings{};
    QTableWidget* dtgTest;

    std::array<QToolButton*, 6> imgAV1{};
    QLabel* labVideoTitle;
    std::array<QToolButton*, 6> imgVideo{};
    QLabel* labAudioTitle;
    QComboBox* comSwitchSelect;
    QPushButton* LabSwitchON;
    QPushButton* LabSwitchOFF;
    QLabel* shpSwitchOn;
    QLabel* shpSwitchOff;
    QComboBox* comPowerSelect;
    QComboBox* comProjectSet;
    QLineEdit* txtProjectTime;
    QLabel* labLedNumber;
    QLineEdit* txtLedIndex;
    QComboBox* comLedStatus;
    QComboBox* comIrChannel;
    QComboBox* cboIrCode;
    QLabel* lblUseSpecialIr;
    QComboBox* cboHz;
    QComboBox* comRsChannel;
    QComboBox* cboRsCode;
    QLineEdit* txtDelayTime;
    QComboBox* cboSndChannel;
    QComboBox* cboSndChangeType;
    QLabel* lblVolChange;
    QLineEdit* txtSndChange;
    QComboBox* cboVGA;
    QComboBox* cboRS波特率;
    QComboBox* cboRs奇偶校验;
    QComboBox* cboRS232;

signals:
    // The debug grid was shown or hidden; the window adapts its height.
    void debugGridToggled(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void showOnlyPage(int index); // -1 hides all
    PanelAction* row();
    bool loading() const;
    void listArea();
    void fillPage(int page, const PanelAction& a);
    void selectInputPicture(std::array<QToolButton*, 6>& pics, int i);
    void markSwitch(bool on);
    static void fillOptions(QComboBox* box, const OptionList& items);
    static int indexOfValue(QComboBox* box, int value);
    void fillCodeList(QComboBox* box, bool all, bool irCodes);
    void writeVolumeCode();

    CommandCatalog catalog_;
    CommandListEditor list_;
    std::vector<int> listRows_; // table position of each lstCommand item
    int shownRow_ = -1;
    bool fillingVolume_ = false;
    QObject* focusOutSeen_ = nullptr;
};

} // namespace zq::panel
