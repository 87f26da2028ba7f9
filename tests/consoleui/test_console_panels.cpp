// Main and panel buttons: the actions they run in order or in rotation, panel building, pages and lamps.
#include "ConsoleFixture.h"
#include "ConsoleState.h"
#include "Globals.h"
#include "ui/Geometry.h"
#include "ui/Tag.h"

#include <QLabel>
#include <QTest>

using namespace zq;
using namespace zq::console;
using consoleui::ConsoleTest;

namespace {

// Fixture for the press tests: one template whose main page (panel 0) carries twelve main buttons,
// captioned 0 to 11, and a control area (panel 1). A test first writes its panel buttons and
// actions to the database, then calls openWindows, and from there drives the handlers of frmMain
// and reads the queued relay numbers with takeRelays. Since that call empties the queue, each
// check sees just the relays queued since the one before.
class PanelTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        makeDatabase();
        addTemplate(1, QStringLiteral("教室"));
        addPanel(1, 0, {0, 0, 12000, 9000});
        addPanel(1, 1, {300, 600, 9000, 6000});
        // The buttons form one column right of the control area, which ends at 300 + 9000 = 9300
        // twips. A step of 450 with a height of 400 keeps them apart; the last one starts at 600 +
        // 11 * 450 = 5550.
        for (int i = 0; i < 12; ++i)
            addButton(1, 0, i, {9600, 600 + i * 450, 1500, 400}, QString::number(i));
    }
    // Gives null when no caption matches, so callers check the result before using it. The search
    // starts at 1 because the panel's buttons are numbered from 1: three buttons make a Butt of
    // size 4.
    GraphicButton* buttByCaption(const QString& caption) const {
        for (size_t k = 1; k < main->Butt.size(); ++k)
            if (main->Butt[k]->Caption() == caption) return main->Butt[k];
        return nullptr;
    }
};

} // namespace

TEST(ConsoleRotation, PanelPositionsWrapToTheFirstAction) {
    // The next position may be one past the end: 3 of 3 runs action 3 and gives 4, and the wrap
    // happens on the following press, where 4 of 3 runs action 1. Position 0 also runs the first
    // action.
    struct Case {
        int position, count, run, next;
    } cases[] = {{1, 3, 1, 2}, {3, 3, 3, 4}, {4, 3, 1, 2}, {1, 1, 1, 2}, {2, 1, 1, 2}, {0, 2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.count);
        const RotateStep s = rotatePanelStep(c.position, c.count);
        EXPECT_EQ(s.run, c.run);
        EXPECT_EQ(s.next, c.next);
    }
}

TEST_F(PanelTest, MainButtonRunsItsPressListInOrderAndItsReleaseList) {
    // The action with ID 2 is inserted before the one with ID 1, so the expected 11, 12 shows that
    // the list runs by action ID and not in the order of insertion.
    addRelayAction(1, 0, 3, 1, 2, 12);
    addRelayAction(1, 0, 3, 1, 1, 11);
    addRelayAction(1, 0, 3, 0, 1, 20);
    openWindows();
    main->Item_MouseDown(3, 1, 0, 0, 0);
    EXPECT_EQ(takeRelays(), (std::vector<int>{11, 12}));
    EXPECT_EQ(gSelectedItem, 3);
    main->Item_MouseUp(3, 1, 0, 0, 0);
    EXPECT_EQ(takeRelays(), (std::vector<int>{20}));

    // A button with no press action shows its panel and lights its lamp; the selection stays.
    main->Item_MouseDown(4, 1, 0, 0, 0);
    EXPECT_TRUE(takeRelays().empty());
    EXPECT_EQ(gSelectedItem, 3);
    EXPECT_TRUE(main->panel[2]->isVisible());
    // QImage's comparison also looks at the pixel format, so both sides are brought to the same
    // one before they are compared.
    auto rgb = [](const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(rgb(main->ItemLight[4]->pixmap().toImage()), rgb(main->IndicatorOn));
    EXPECT_EQ(rgb(main->ItemLight[3]->pixmap().toImage()), rgb(main->IndicatorOff));
}

TEST_F(PanelTest, RotatingMainButtonCyclesAndATemplateLoadStartsItAgain) {
    // ActionType 1 turns the main button into a rotating one: each press runs a single action of
    // its list instead of the whole list.
    cnMain.execute(QStringLiteral("UPDATE Buttons SET ActionType=1 WHERE PanelID=0 AND ButtonID=5"));
    for (int k = 1; k <= 3; ++k)
        addRelayAction(1, 0, 5, 1, k, k);
    openWindows();
    std::vector<int> runs;
    for (int n = 0; n < 5; ++n) {
        main->Item_MouseDown(5, 1, 0, 0, 0);
        for (int r : takeRelays())
            runs.push_back(r);
    }
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 3, 1, 2}));
    // After five presses of a three-action list the next in turn would be relay 3. Loading the
    // template, even the same one, drops the position, so relay 1 comes again.
    menu->LoadTemplate(1, false);
    main->Item_MouseDown(5, 1, 0, 0, 0);
    EXPECT_EQ(takeRelays(), (std::vector<int>{1}));
}

TEST_F(PanelTest, PanelButtonsAreOrderedByLeftThenTopAndPlacedOnTheButtonPage) {
    // The IDs run against the expected order, so sorting by ID would give C, B, A, and sorting by
    // top before left would give A, C, B. Left first, then top, gives A, B, C.
    addButton(1, 2, 7, {3000, 300, 1200, 600}, QStringLiteral("C"));
    addButton(1, 2, 8, {1500, 1500, 1200, 600}, QStringLiteral("B"));
    addButton(1, 2, 9, {1500, 300, 1200, 600}, QStringLiteral("A"));
    openWindows();
    main->Item_MouseDown(2, 1, 0, 0, 0);
    ASSERT_EQ(main->Butt.size(), 4u);
    const char* order[] = {"A", "B", "C"};
    // Pixels, at 15 twips each: A at 1500, 300 with 1200 x 600 twips becomes 100, 20 with 80 x 40.
    const QRect where[] = {{100, 20, 80, 40}, {100, 100, 80, 40}, {200, 20, 80, 40}};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(main->Butt[size_t(k)]->Caption(), QLatin1String(order[k - 1]));
        EXPECT_EQ(main->Butt[size_t(k)]->parentWidget(), main->panel[2]);
        EXPECT_EQ(main->Butt[size_t(k)]->geometry(), where[k - 1]);
        EXPECT_TRUE(main->Butt[size_t(k)]->isVisible());
    }
    // gPanelButtonIDs runs parallel to Butt and leads from a button's position back to its
    // ButtonID in the database: position 1 is A with ID 9, position 3 is C with ID 7.
    EXPECT_EQ(main->gPanelButtonIDs[1], 9);
    EXPECT_EQ(main->gPanelButtonIDs[3], 7);
}

TEST_F(PanelTest, PanelIsBuiltOnceUntilAnotherPanelIsShown) {
    addButton(1, 2, 1, {300, 300, 1200, 600}, QStringLiteral("two"));
    addButton(1, 3, 1, {300, 300, 1200, 600}, QStringLiteral("three"));
    openWindows();
    main->Item_MouseDown(2, 1, 0, 0, 0);
    GraphicButton* first = main->Butt.at(1);
    // Main button 0 brings up the status page, panel[0], in place of the button page, panel[2].
    // The buttons built for panel 2 stay in Butt meanwhile, which the pointer comparison below
    // relies on.
    main->Item_MouseDown(0, 1, 0, 0, 0);
    EXPECT_TRUE(main->panel[0]->isVisible());
    EXPECT_FALSE(main->panel[2]->isVisible());
    main->Item_MouseDown(2, 1, 0, 0, 0);
    ASSERT_EQ(main->Butt.size(), 2u);
    EXPECT_EQ(main->Butt[1], first);
    EXPECT_TRUE(main->panel[2]->isVisible());

    main->Item_MouseDown(3, 1, 0, 0, 0);
    ASSERT_EQ(main->Butt.size(), 2u);
    EXPECT_EQ(main->Butt[1]->Caption(), QStringLiteral("three"));
    // The tag of ItemLight[0] holds the number of the main button whose panel is on show.
    EXPECT_EQ(ui::tag(main->ItemLight[0]), QStringLiteral("3"));
}

TEST_F(PanelTest, AFailedPanelBuildKeepsThePanelOnShowAndTheSameButtonTriesAgain) {
    addButton(1, 2, 1, {300, 300, 1200, 600}, QStringLiteral("two"));
    addButton(1, 3, 1, {300, 300, 1200, 600}, QStringLiteral("three"));
    addRelayAction(1, 3, 1, 1, 0, 5);
    // Either table missing makes the build fail, and both must leave the same state behind: the
    // old buttons, the old tag and one message.
    for (const char* table : {"Buttons", "MouseAction"}) {
        SCOPED_TRACE(table);
        openWindows();
        main->Item_MouseDown(2, 1, 0, 0, 0);
        ASSERT_NE(buttByCaption(QStringLiteral("two")), nullptr);
        const QString name = QString::fromLatin1(table);
        // Both %1 are filled by the single arg, giving for example ALTER TABLE Buttons RENAME TO
        // ButtonsAway.
        cnMain.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1Away").arg(name));
        {
            zqtest::MsgBoxRecorder boxes;
            main->Item_MouseDown(3, 1, 0, 0, 0);
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(QStringLiteral("读取功能面板的按钮失败：")));
        }
        // The buttons of panel 2 are still there to press.
        EXPECT_NE(buttByCaption(QStringLiteral("two")), nullptr);
        // The tag still names panel 2. Had it moved on to 3, the next press of main button 3 would
        // count as the same panel and build nothing.
        EXPECT_EQ(ui::tag(main->ItemLight[0]), QStringLiteral("2"));
        cnMain.execute(QStringLiteral("ALTER TABLE %1Away RENAME TO %1").arg(name));
        main->Item_MouseDown(3, 1, 0, 0, 0);
        ASSERT_NE(buttByCaption(QStringLiteral("three")), nullptr);
        EXPECT_EQ(main->Butt.size(), 2u);
        EXPECT_EQ(ui::tag(main->ItemLight[0]), QStringLiteral("3"));
        // Relay 5 shows that the retry read the actions of the new button as well, not just its
        // caption.
        main->Butt_MouseDown(1, 1, 0, 0, 0);
        EXPECT_EQ(takeRelays(), std::vector<int>{5});
        main.reset();
    }
}

TEST_F(PanelTest, RotatingPanelButtonCyclesSurvivesItsMainButtonAndRestartsOnRebuild) {
    addButton(1, 2, 4, {300, 300, 1200, 600}, QStringLiteral("rot"), 1);
    addButton(1, 2, 6, {3000, 300, 1200, 600}, QStringLiteral("one"), 1);
    addButton(1, 3, 1, {300, 300, 1200, 600});
    for (int k = 1; k <= 3; ++k)
        addRelayAction(1, 2, 4, 1, k, 30 + k);
    addRelayAction(1, 2, 4, 0, 9, 99);
    addRelayAction(1, 2, 6, 1, 1, 60);
    openWindows();
    main->Item_MouseDown(2, 1, 0, 0, 0);
    // Positions in Butt, not ButtonIDs: the button at left 300 comes before the one at left 3000.
    const int rot = 1, one = 2;
    std::vector<int> runs;
    for (int n = 0; n < 3; ++n) {
        main->Butt_MouseDown(rot, 1, 0, 0, 0);
        for (int r : takeRelays())
            runs.push_back(r);
    }
    main->Item_MouseDown(2, 1, 0, 0, 0); // same panel: not rebuilt
    for (int n = 0; n < 2; ++n) {
        main->Butt_MouseDown(rot, 1, 0, 0, 0);
        for (int r : takeRelays())
            runs.push_back(r);
    }
    // The third press leaves the position at 4 of 3, which wraps, so the fourth press runs 31
    // again.
    EXPECT_EQ(runs, (std::vector<int>{31, 32, 33, 31, 32}));

    // Showing panel 3 replaces the buttons of panel 2, and going back builds them anew. The
    // position goes with them: the next press runs 31, where the old rotation would have gone on
    // with 33.
    main->Item_MouseDown(3, 1, 0, 0, 0);
    main->Item_MouseDown(2, 1, 0, 0, 0);
    main->Butt_MouseDown(rot, 1, 0, 0, 0);
    EXPECT_EQ(takeRelays(), (std::vector<int>{31}));

    // A rotating button with one action repeats it on each press, as its position 2 of 1 wraps to
    // 1.
    for (int n = 0; n < 3; ++n) {
        main->Butt_MouseDown(one, 1, 0, 0, 0);
        EXPECT_EQ(takeRelays(), (std::vector<int>{60}));
    }
    // Rotation concerns the press list; the release list runs apart from it.
    main->Butt_MouseUp(rot, 1, 0, 0, 0);
    EXPECT_EQ(takeRelays(), (std::vector<int>{99}));
}

TEST_F(PanelTest, SpaceOrEnterOnAPanelButtonRunsItsPressActionsOnly) {
    addButton(1, 1, 1, {300, 300, 1200, 600}, QStringLiteral("key"));
    addRelayAction(1, 1, 1, 1, 1, 5);
    addRelayAction(1, 1, 1, 0, 2, 6);
    openWindows(); // the load pressed main button 1
    ASSERT_EQ(main->Butt.size(), 2u);
    main->Butt[1]->setFocus();
    // keyClick sends a key press and a key release, so relay 6, the button's release action, would
    // turn up here if the key's release ran it.
    struct Case {
        Qt::Key key;
        std::vector<int> relays;
    } cases[] = {{Qt::Key_Space, {5}}, {Qt::Key_Return, {5}}, {Qt::Key_A, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.key));
        QTest::keyClick(main->Butt[1], c.key);
        EXPECT_EQ(takeRelays(), c.relays);
    }
}

TEST_F(PanelTest, ActionListStopsAfterTheConsoleIsLeft) {
    addRelayAction(1, 0, 6, 1, 1, 1);
    // Command -2 leaves the console in the middle of the list. Relay 1 is already queued by then
    // and stays so; the action after it must not run.
    addAction(1, 0, 6, 1, 2, -2, 0);
    addRelayAction(1, 0, 6, 1, 3, 3);
    openWindows();
    main->Item_MouseDown(6, 1, 0, 0, 0);
    EXPECT_TRUE(main->commands->gExitRequested);
    EXPECT_TRUE(main->unloaded);
    EXPECT_EQ(takeRelays(), (std::vector<int>{1}));
}

TEST_F(PanelTest, PanelPicturesFollowTheirColumns) {
    const QString red = writePicture(QStringLiteral("red.bmp"), {20, 10}, Qt::red);
    addButton(1, 2, 1, {300, 300, 1200, 600}, QStringLiteral("missing"));
    addButton(1, 2, 2, {3000, 300, 1200, 600}, QStringLiteral("empty"));
    addButton(1, 2, 3, {6000, 300, 1200, 600}, QStringLiteral("red"));
    // The Picture column has three cases: a path whose file is absent gets the stock button
    // picture, an empty text gets no picture, and a readable file is used at its own size.
    cnMain.execute(
        QStringLiteral("UPDATE Buttons SET Picture=?, DownPicture=? WHERE PanelID=2 AND ButtonID=1"),
        {path(QStringLiteral("gone.bmp")), path(QStringLiteral("gone2.bmp"))});
    cnMain.execute(
        QStringLiteral("UPDATE Buttons SET Picture='', DownPicture='' WHERE PanelID=2 AND ButtonID=2"));
    cnMain.execute(QStringLiteral("UPDATE Buttons SET Picture=? WHERE PanelID=2 AND ButtonID=3"), {red});
    openWindows();
    main->Item_MouseDown(2, 1, 0, 0, 0);
    GraphicButton* missing = buttByCaption(QStringLiteral("missing"));
    GraphicButton* empty = buttByCaption(QStringLiteral("empty"));
    GraphicButton* redButton = buttByCaption(QStringLiteral("red"));
    ASSERT_TRUE(missing && empty && redButton);
    EXPECT_FALSE(missing->Picture().isNull());
    EXPECT_EQ(missing->Picture().size(), main->imgButton[0].size());
    EXPECT_FALSE(missing->DownPicture().isNull());
    EXPECT_TRUE(empty->Picture().isNull());
    EXPECT_TRUE(empty->DownPicture().isNull());
    EXPECT_EQ(redButton->Picture().size(), QSize(20, 10));
}

TEST_F(PanelTest, ARealClickOnAMainButtonRunsPressThenRelease) {
    addRelayAction(1, 0, 7, 1, 1, 70);
    addRelayAction(1, 0, 7, 0, 2, 71);
    openWindows();
    QTest::mouseClick(main->Item[7], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(takeRelays(), (std::vector<int>{70, 71}));
    // The right mouse button runs the same two lists as the left one, and the click does not bring
    // up the template menu.
    QTest::mouseClick(main->Item[7], Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(takeRelays(), (std::vector<int>{70, 71}));
    EXPECT_EQ(main->templateMenuPopups(), 0);
}
