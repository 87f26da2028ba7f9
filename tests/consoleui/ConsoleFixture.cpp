// A project database with templates drawn by the tests, and the console windows over it.
#include "ConsoleFixture.h"

#include "ControllerFrames.h"
#include "Globals.h"
#include "PrepareDatabase.h"
#include "Schema.h"
#include "ui/Geometry.h"

#include <QImage>

using namespace zq;

namespace consoleui {

// These globals outlive a test, so each one is set again here. A fixed 15 twips per pixel makes
// 1500 twips come out as 100 pixels on any screen. Tests call makeDatabase and openWindows
// themselves.
void ConsoleTest::SetUp() {
    TempFolderTest::SetUp();
    setCurrentProgram(Program::Console);
    ui::setTwipsPerPixel(15);
    console::gSelectedItem = 0;
    console::gCaptureCardType = 0;
    console::gStarting = false;
    gCurrentTemplateID = 1;
}

void ConsoleTest::TearDown() {
    // The windows go first, then the database they work on, and the folder holding its file last.
    // A test that never opened the database skips the close.
    main.reset();
    if (cnMain.isOpen()) cnMain.close();
    gSourcePath.clear();
    TempFolderTest::TearDown();
}

void ConsoleTest::makeDatabase() {
    const QString file = path(QStringLiteral("Corvane.cfg"));
    createStartingDatabase(file, zqtest::databasePassword());
    cnMain.open(file, zqtest::databasePassword());
    gSourcePath = dir_.path();
    PrepareDatabase(cnMain, gSourcePath, nullptr, 2);
    // The tests draw their own templates.
    for (const char* table : {"MouseAction", "Buttons", "Panels", "Template"})
        cnMain.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

// A null name is stored as NULL, while an empty but non-null string is stored as an empty text.
// showIndicator is a QVariant so that it can be NULL too.
void ConsoleTest::addTemplate(int id, const QString& name, QVariant showIndicator) {
    cnMain.execute(
        QStringLiteral("INSERT INTO Template (TemplateID, Template, ShowIndicator) VALUES (?, ?, ?)"),
        {id, name.isNull() ? QVariant() : QVariant(name), showIndicator});
}

// The rectangle is in twips and is stored unconverted.
void ConsoleTest::addPanel(int templateId, int panelId, QRect twips, const QString& picture) {
    cnMain.execute(
        QStringLiteral("INSERT INTO Panels (TemplateID, PanelID, Picture, PanelLeft, PanelTop, PanelWidth, "
                       "PanelHeight) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {templateId, panelId, picture, twips.x(), twips.y(), twips.width(), twips.height()});
}

void ConsoleTest::addButton(int templateId, int panelId, int buttonId, QRect twips, const QString& caption,
                            int actionType) {
    cnMain.execute(
        QStringLiteral("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, "
                       "ButtonWidth, ButtonHeight, Caption, ActionType, FontSize, Font) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 9, '宋体')"),
        {templateId, panelId, buttonId, twips.x(), twips.y(), twips.width(), twips.height(), caption,
         actionType});
}

void ConsoleTest::addAction(int templateId, int panelId, int buttonId, int actionType, int actionId,
                            int commandId, int para1) {
    cnMain.execute(
        QStringLiteral(
            "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, "
            "CommandID, Para1, Para2, Para3, Para4, HostID) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
        {templateId, panelId, buttonId, actionType, actionId, commandId, para1});
}

// The relay number travels in Para1 of command 1, and takeRelays reads it back from the frame that
// the action queues.
void ConsoleTest::addRelayAction(int templateId, int panelId, int buttonId, int actionType, int actionId,
                                 int relay) {
    addAction(templateId, panelId, buttonId, actionType, actionId, 1, relay);
}

void ConsoleTest::openWindows() {
    main = std::make_unique<frmMain>();
    main->useNetwork = false; // the relay's port is left to the start-up tests
    main->Form_Load();
    // Form_Load has to come first, or it could start the timer again after this stop.
    main->link->tmr接收.stop();
    menu = new frmMenu(main.get(), main.get());
    main->menuForm = menu;
    menu->Form_Load();
}

// Returns the relay numbers in queue order. The first eight bytes are the same for every relay and
// the ninth is the number; quint8 keeps 200 from turning into -56 where char is signed.
std::vector<int> ConsoleTest::takeRelays() {
    std::vector<int> out;
    auto& q = main->link->localQueue;
    for (const auto& row : q) {
        EXPECT_EQ(row.Cmd.left(8), makeFrame(cmd::Switch, 0x01, 0).left(8));
        out.push_back(quint8(row.Cmd[8]));
    }
    // q refers to the link's own queue, so clearing it means that the next call sees only relays
    // queued after this one.
    q.clear();
    main->link->tmrLocal.stop();
    return out;
}

} // namespace consoleui
