// A project database with templates drawn by the tests, and the console windows over it.
#pragma once

#include "TestSupport.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QRect>
#include <memory>

namespace consoleui {

class ConsoleTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates Corvane.cfg in the test folder, upgraded and prepared; cnMain is left open.
    void makeDatabase();
    void addTemplate(int id, const QString& name, QVariant showIndicator = 1);
    void addPanel(int templateId, int panelId, QRect twips, const QString& picture = {});
    void addButton(int templateId, int panelId, int buttonId, QRect twips, const QString& caption = {},
                   int actionType = 0);
    // A relay action (CommandID 1, Para1 = relay) of a button: press (1) or release (0).
    void addRelayAction(int templateId, int panelId, int buttonId, int actionType, int actionId, int relay);
    void addAction(int templateId, int panelId, int buttonId, int actionType, int actionId, int commandId,
                   int para1);
    // frmMain loaded with frmMenu over the database, as start-up leaves them (without the link started).
    void openWindows();
    // The relay numbers of the queued rows, in queue order; the queue is emptied.
    std::vector<int> takeRelays();

    std::unique_ptr<frmMain> main;
    frmMenu* menu = nullptr;
};

} // namespace consoleui
