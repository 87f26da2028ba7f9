// ZQPanel's main window: the panel picture with its keys, key selection, the port menu, open and save.
#pragma once

#include "frmPanelKeys.h"

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace zq::panel {

class GraphicButton;
class frmPSet;
class PanelCommandEditor;
class PanelDownload;

class frmPanel : public QMainWindow {
    Q_OBJECT
public:
    frmPanel();

    std::array<QWidget*, 3> picControl{};
    QLabel* imgIndicator;
    QLabel* imgSmallIndicator;
    QLabel* lblActionOrder; // the editor's
    QLabel* labLedNumber;   // the editor's, beside the LED page's number field
    QLabel* labSendName;
    QProgressBar* process;
    QWidget* editorArea; // holds the command editor's lists
    PanelCommandEditor* editor;
    PanelDownload* download;
    QMenu* mnuCommPorts;
    std::array<QAction*, 9> mnuCommPort{}; // 1..8
    QAction* mnuFileOpenSet;
    QAction* mnuFileSaveSet;
    QAction* mnuFileExit;
    QAction* mnuWrite; // mnuWriteSet
    QAction* mnuResetRet;
    QAction* mnuResetCode;
    QMenu* mnuHelp;
    QAction* mnuHelpIndex;
    QAction* mnuAbout;

    int intCurrentButton = -1;
    int commPort = 1; // Tag of mnuCommPorts

    // Runs the set dialog (tests drive it); the default shows it modally.
    std::function<void(frmPSet&)> runSetDialog;

    void Form_Load();
    void keyMouseDown(int panelType, const PanelKey& key, int button);
    void gpbStartCommand_Click();
    void mnuCommPort_Click(int n);
    void mnuFileOpenSet_Click();
    void mnuFileSaveSet_Click();
    void mnuFileExit_Click();
    void mnuWriteSet_Click();
    void mnuResetRet_Click();
    void mnuResetCode_Click();
    void Form_DblClick();
    void mnuHelpIndex_Click();
    void mnuAbout_Click();
    // The About box's text: version, company and the installation's web address.
    static QString aboutText();

    // The key controls of a model, in the order of panelKeys().
    const std::vector<GraphicButton*>& keys(int panelType) const { return keys_[panelType]; }
    GraphicButton* startKey(int panelType) const { return startKeys_[panelType]; }

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void buildPanel(int panelType);
    void placeIndicator(QLabel* mark, QWidget* key);
    void debugGridToggled(bool shown);
    std::array<std::vector<GraphicButton*>, 3> keys_;
    std::array<GraphicButton*, 3> startKeys_{};
};

} // namespace zq::panel
