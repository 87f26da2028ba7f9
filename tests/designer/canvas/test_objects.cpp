// Window objects: default rows, selection, drag and drop, popups, capture card; the tool window.
#include "CanvasFixture.h"

#include "Globals.h"
#include "GraphicButton.h"
#include "Helpers.h"
#include "Maquee.h"
#include "Settings.h"
#include "canvas/CanvasLogic.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace zq::designer;

namespace {

// Adds two starting states and a few database readers to the shared canvas fixture. The tests call
// the window's mouse handlers directly and then compare three things: the selection in
// work->state, the rows in Panels, and what the property window recorded in fills and saves.
class Objects : public zqtest::CanvasTest {
protected:
    // A template with only its Template row, loaded.
    void bareTemplate() {
        addTemplate(1, "空");
        // The recorder has to exist before LoadTemplate runs, so that a message box raised by the
        // load lands in its list. The ASSERT below leaves only this helper when it fails; the
        // calling test carries on.
        zqtest::MsgBoxRecorder boxes;
        work->LoadTemplate(1);
        ASSERT_TRUE(boxes.calls().empty());
    }
    // Template 1 with its objects' rows.
    void fullTemplate() {
        addTemplate(1, "满");
        addPanel(1, 0, {}, QRect(0, 0, 9000, 8355));
        addPanel(1, 1, {}, QRect(540, 4815, 7800, 2760));
        // The lamps' rows have no place of their own. A lamp's PanelID is minus its index minus
        // one, so Led[0] to Led[3] use -1 to -4; the video window follows with -5 and the marquee
        // with -6.
        for (int id = -1; id >= -4; --id) addPanel(1, id, {}, {});
        addPanel(1, -5, {}, QRect(2640, 1225, 3900, 2925));
        addPanel(1, -6, {}, QRect(2685, 4185, 2940, 240));
        addButton(1, 0, 3, QRect(870, 2900, 1120, 400));
        addButton(1, 0, -2, QRect(8526, 100, 300, 400));
        // This button belongs to panel 3 and has number 1. On the canvas panel buttons are counted
        // from 17, so it turns up as Item(17) once main button 3 opens its panel.
        addButton(1, 3, 1, QRect(100, 100, 1000, 400));
        zqtest::MsgBoxRecorder boxes;
        work->LoadTemplate(1);
    }
    // Flattens one row of template 1 into a single string, so that a case can state all eight
    // columns in one comparison. An absent row gives "missing". Only the file name of the picture
    // is kept, because its folder differs between runs. A NULL font size reads "null" and so stays
    // distinct from a stored 0.
    QString row(int panelId) {
        zq::db::Recordset rs = cnMain.query("SELECT * FROM Panels WHERE TemplateID=1 AND PanelID=?", {panelId});
        if (rs.isEOF()) return "missing";
        return QStringList{rs.text("Name"), rs.text("Description"), zq::GetFilePart(rs.text("Picture")),
                           QString::number(rs.int32("PanelLeft")), QString::number(rs.int32("PanelTop")),
                           QString::number(rs.int32("PanelWidth")), QString::number(rs.int32("PanelHeight")),
                           rs.isNull("FontSize") ? "null" : QString::number(rs.number("FontSize"))}
            .join("|");
    }
    // Counts the rows of all templates, so a row written under a wrong TemplateID would show up
    // here too.
    int panels() { return count("SELECT COUNT(*) FROM Panels"); }
    void unlock() { tool->setLocked(false); }
};

// Checks the state right after start: the main window counts as selected, yet neither a row nor a
// default picture file has been written for it.
TEST_F(Objects, NothingIsWrittenBeforeATemplateIsLoaded) {
    EXPECT_EQ(work->state.CurrentControl, work) << "the start selects the main window";
    EXPECT_EQ(panels(), 0);
    EXPECT_FALSE(QFile::exists(path("Template/Default/Main.bmp")));
    EXPECT_EQ(main->sbPanels[0]->text(), "控制界面编辑");
    EXPECT_TRUE(main->mnuWindowTool->isChecked());
    EXPECT_FALSE(main->mnuProgram->isEnabled());
    EXPECT_FALSE(work->frame()->isVisible()) << "hidden until a template is shown";
}

// With no Panels rows at all, the first press on an object has to create its row from defaults.
// The second round of presses finds the rows and must leave the table alone.
TEST_F(Objects, FirstSelectionWritesEachDefaultRowOnce) {
    bareTemplate();
    EXPECT_EQ(panels(), 0) << "the load itself writes nothing";
    struct Case {
        const char* what;
        int panelId;
        std::function<void()> select;
        QString expected;
        QWidget* selected;
    };
    // Each expected string follows the column order of row(): name, description, picture file,
    // left, top, width, height, font size. The marquee and video rows have an empty picture
    // column, and the video row is the one that stores a font size of 0 where the others leave it
    // NULL.
    const Case cases[] = {
        {"main", 0, [&] { work->Form_Click(); }, "Main Form|ZQ智能中央控制系统|Main.bmp|0|0|12585|8430|null", work},
        {"marquee", -6, [&] { work->cmdMaq_MouseDown(1, 0, 0, 0); }, "Maquee|字幕位置||2730|4370|3165|270|null",
         work->maqAdv},
        {"video", -5, [&] { work->imgVideo_MouseDown(1, 0, 0, 0); },
         "Video Preivew|视频预监窗口||2610|1350|3795|2895|0", work->imgVideo},
        {"lamp 2", -3, [&] { work->Led_MouseDown(2, 1, 0, 0, 0); }, "暗状态灯|暗状态灯|LedOff.bmp|0|0|255|240|null",
         work->Led[2]},
        {"lamp 1", -2, [&] { work->Led_MouseDown(1, 1, 0, 0, 0); },
         "亮指示灯|亮指示灯|IndicatorOn.bmp|0|0|255|240|null", work->Led[1]},
    };
    int rows = 0;
    for (const Case& c : cases) {
        c.select();
        EXPECT_EQ(row(c.panelId), c.expected) << c.what;
        // The counter goes up by one per case, so a press that wrote two rows, or a neighbour's
        // row as well, fails at the case that caused it.
        EXPECT_EQ(panels(), ++rows) << c.what;
        EXPECT_EQ(work->state.CurrentControl, c.selected) << c.what;
    }
    // The lamp's shown picture became its default file; the main window had no background to write.
    EXPECT_FALSE(zq::loadPicture(path("Template/Default/IndicatorOn.bmp")).isNull());
    EXPECT_FALSE(QFile::exists(path("Template/Default/Main.bmp")));
    // Selecting each again writes nothing more.
    for (const Case& c : cases) c.select();
    EXPECT_EQ(panels(), rows);
}

// Presses each object twice and looks only at the second press. Marquee, video and canvas are not
// filled again with the lock on; a lamp is filled again while the lock is on but not while it is
// off.
TEST_F(Objects, ReselectingReadsNothingAndChangesNoField) {
    fullTemplate();
    struct Case {
        const char* what;
        std::function<void()> press;
        bool lockOn;
        bool filledAgain;
    };
    const Case cases[] = {
        {"marquee", [&] { work->cmdMaq_MouseDown(1, 0, 0, 0); }, true, false},
        {"video", [&] { work->imgVideo_MouseDown(1, 0, 0, 0); }, true, false},
        {"canvas", [&] { work->Form_Click(); }, true, false},
        {"lamp, lock on", [&] { work->Led_MouseDown(0, 1, 0, 0, 0); }, true, true},
        {"lamp, lock off", [&] { work->Led_MouseDown(0, 1, 0, 0, 0); }, false, false},
    };
    for (const Case& c : cases) {
        tool->setLocked(c.lockOn);
        c.press();
        // The count is taken after the first press, which may fill the window because the
        // selection changed. Growth beyond this count can then come only from the repeated press.
        const std::size_t fills = property.fills.size();
        c.press();
        EXPECT_EQ(property.fills.size() > fills, c.filledAgain) << c.what;
        work->selectControlArea(frmWork::Cause::Press); // something else between the cases
    }
    EXPECT_TRUE(std::all_of(property.formLoadDuringFill.begin(), property.formLoadDuringFill.end(), [](bool b) { return b; }))
        << "the window is filled with its saving muted";
    // The flag has to be true during a fill and false afterwards. If it stayed true, later edits
    // in the property window would remain muted.
    EXPECT_FALSE(property.formLoad);
}

TEST_F(Objects, PropertyWindowFieldsPerObject) {
    fullTemplate();
    work->cmdMaq_MouseDown(1, 0, 0, 0);
    ASSERT_FALSE(property.fills.empty());
    // This refers to an element inside property.fills, so its checks come before the next press,
    // which adds another sheet.
    const ObjectSheet& m = property.fills.back();
    EXPECT_EQ(m.caption, "字幕属性");
    EXPECT_TRUE(m.captionEnabled && m.captionLocked && m.fontEnabled && m.colorsShown);
    EXPECT_EQ(m.pos, (std::array<QString, 4>{"2685", "4185", "2940", "240"}));
    work->Led_MouseDown(3, 1, 0, 0, 0);
    const ObjectSheet& l = property.fills.back();
    EXPECT_EQ(l.caption, "电源状态亮状态灯 属性");
    EXPECT_EQ(l.pictureSlots, QStringList{"亮状态灯图片"});
    // Lamps have no editable place: the field is disabled and also empty, rather than showing 0.
    EXPECT_FALSE(l.posEnabled[0]);
    EXPECT_TRUE(l.pos[0].isEmpty());
    EXPECT_EQ(gPictureProperty, QStringList{"Picture"});
    work->Form_Click();
    EXPECT_EQ(property.fills.back().caption, "主界面 属性");
    EXPECT_EQ(property.fills.back().pos[2], "9000");
    EXPECT_EQ(property.fills.back().pictureSlots, QStringList{"背景"});
}

// Follows a drag from press to release for the video window and the marquee. The lock has to be
// off first. The new place is the old one plus the pointer's travel since the press, and it
// reaches the property window's save as a whole rectangle.
TEST_F(Objects, DragsStoreUnclampedPlacesThroughTheSave) {
    fullTemplate();
    unlock();
    work->imgVideo_MouseDown(1, 0, 150, 150);
    EXPECT_TRUE(work->state.blnDragging);
    work->imgVideo_MouseMove(1, 0, 450, 300);
    EXPECT_TRUE(work->dragBoxVisible());
    // The press was at 150 and the move went to 450, so the box has travelled 300 from the stored
    // left of 2640 and stands at 2940.
    EXPECT_EQ(work->state.intBoxLeft, 2640 + 300);
    work->imgVideo_MouseUp(1, 0, -6000, 300);
    EXPECT_FALSE(work->state.blnDragging);
    EXPECT_FALSE(work->dragBoxVisible());
    ASSERT_EQ(property.saves.size(), 1u);
    // The release position decides, not the last move: -6000 - 150 gives -6150, so the left
    // becomes -3510, while the top becomes 1225 + 150 = 1375. The size is unchanged.
    EXPECT_EQ(property.saves[0], QRect(2640 - 6150, 1225 + 150, 3900, 2925)) << "partly outside, not clamped";

    // Read before the first press. The handle's own left need not equal the stored 2685, so the
    // last check compares it with where it started.
    const QRect handle = twipsGeometry(work->cmdMaq);
    work->cmdMaq_MouseDown(1, 0, 0, 0);
    work->cmdMaq_MouseUp(1, 0, 0, 0); // no movement: the same place is stored again
    work->cmdMaq_MouseDown(1, 0, 30, 30);
    work->cmdMaq_MouseUp(1, 0, 330, 630);
    ASSERT_EQ(property.saves.size(), 3u);
    EXPECT_EQ(property.saves[1], QRect(2685, 4185, 2940, 240));
    // The pointer went from 30,30 to 330,630, a travel of 300 and 600: 2685 + 300 = 2985 and 4185
    // + 600 = 4785.
    EXPECT_EQ(property.saves[2], QRect(2985, 4785, 2940, 240));
    EXPECT_EQ(twipsGeometry(work->cmdMaq).topLeft(), QPoint(handle.x() + 300, 4785)) << "the handle follows";
}

// Runs with the lock off, so that the lock cannot be the reason why nothing moves.
TEST_F(Objects, LampsAreNotDraggedAndTreeSelectionsNeverDrag) {
    fullTemplate();
    unlock();
    const QRect lamp = work->Led[2]->geometry();
    work->Led_MouseDown(2, 1, 0, 0, 0);
    work->Led_MouseMove(2, 1, 0, 900, 900);
    work->Led_MouseUp(2, 1, 0, 900, 900);
    EXPECT_EQ(work->Led[2]->geometry(), lamp);
    EXPECT_FALSE(work->state.blnDragging);
    for (const char* key : {"字幕", "视频监视", "暗指示灯", "控制区", "MBTN3"}) {
        QTreeWidgetItem* n = tool->node(QString::fromUtf8(key));
        ASSERT_TRUE(n) << key;
        tool->trv_NodeClick(n);
        EXPECT_FALSE(work->state.blnDragging) << key;
        // Both release handlers are called after every node, whichever object it selected. A tree
        // click that had left a drag started would be stored by one of them as a new place.
        work->imgVideo_MouseUp(1, 0, 900, 900);
        work->cmdMaq_MouseUp(1, 0, 900, 900);
    }
    EXPECT_TRUE(property.saves.empty()) << "no release stores a place the pointer never dragged";
}

TEST_F(Objects, TreeNodesSelectTheirObjects) {
    fullTemplate();
    work->Item_MouseDown(3, 1, 0, 0, 0); // opens panel 3 with its button Item(17)
    struct Case {
        const char* key;
        QWidget* expected; // null: the button Item(index)
        int index = -1;
    };
    const Case cases[] = {
        {"root", work},           {"控制区", work->Panel[0]}, {"暗指示灯", work->Led[0]}, {"亮指示灯", work->Led[1]},
        {"暗状态灯", work->Led[2]}, {"亮状态灯", work->Led[3]}, {"字幕", work->maqAdv},    {"视频监视", work->imgVideo},
        {"MBTN3", nullptr, 3},     {"MBTN16", nullptr, 16},   {"CBTN17", nullptr, 17},
    };
    for (const Case& c : cases) {
        // Brings every case to the same start with Led[0] selected, so a node click that does
        // nothing is noticed. For the node of Led[0] itself the case shows that the selection is
        // kept.
        work->selectControlArea(frmWork::Cause::Press);
        work->Led_MouseDown(0, 1, 0, 0, 0);
        QTreeWidgetItem* n = tool->node(QString::fromUtf8(c.key));
        ASSERT_TRUE(n) << c.key;
        tool->trv_NodeClick(n);
        // Selecting main button 3 again reloads its panel, so the panel button is looked up afterwards.
        QWidget* expected = c.expected ? c.expected : work->Item.at(c.index);
        EXPECT_EQ(work->state.CurrentControl, expected) << c.key;
    }
}

// Needs no window, because the mapping works on the key text alone. Both button prefixes give the
// same kind of target with the number unchanged. A missing number, letters instead of digits,
// 99999, a different letter case and an empty key all give the default target.
TEST(TreeKeys, MappingAndGuards) {
    struct Case {
        const char* key;
        TreeTarget target;
    };
    const Case cases[] = {
        {"root", {TreeTarget::MainWindow, 0}}, {"亮指示灯", {TreeTarget::Lamp, 1}}, {"暗状态灯", {TreeTarget::Lamp, 2}},
        {"亮状态灯", {TreeTarget::Lamp, 3}},   {"MBTN15", {TreeTarget::Button, 15}}, {"CBTN18", {TreeTarget::Button, 18}},
        {"CBTNx", {}},                          {"MBTN", {}},                         {"CBTN99999", {}},
        {"Root", {}},                           {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(treeTarget(QString::fromUtf8(c.key)), c.target) << c.key;
}

TEST_F(Objects, AStaleButtonNodeSelectsNothing) {
    fullTemplate();
    work->Form_Click();
    // No button 40 is on the canvas. The request has to be dropped without an exception and
    // without losing the current selection.
    work->selectTarget(TreeTarget{TreeTarget::Button, 40});
    EXPECT_EQ(work->state.CurrentControl, work);
}

TEST_F(Objects, PopupsByObjectAndSelection) {
    fullTemplate();
    QStringList titles;
    std::vector<PopupChoice> popups;
    // The replaced hook records the choice instead of showing a menu, so the handlers return at
    // once and the titles can be compared.
    work->showPopup = [&](const PopupChoice& s) {
        titles << s.title;
        popups.push_back(s);
    };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> release;
        QString title; // empty: no popup
    };
    // Button 2 is the right button and 1 the left. The marquee handle gives its popup even when
    // something else is selected; video, lamps and canvas need to be the selected object, and for
    // lamps the index must match too. The canvas gives none when shift is held.
    const Case cases[] = {
        {"marquee handle, other selected", [&] { work->Form_Click(); }, [&] { work->cmdMaq_MouseUp(2, 0, 0, 0); }, "字幕属性"},
        {"video not selected", [&] { work->Form_Click(); }, [&] { work->imgVideo_MouseUp(2, 0, 0, 0); }, ""},
        {"video selected", [&] { work->imgVideo_MouseDown(1, 0, 0, 0); }, [&] { work->imgVideo_MouseUp(2, 0, 0, 0); }, "视频窗口属性"},
        {"lamp selected", [&] { work->Led_MouseDown(1, 1, 0, 0, 0); }, [&] { work->Led_MouseUp(1, 2, 0, 0, 0); }, "状态指示灯属性"},
        {"other lamp", [&] { work->Led_MouseDown(1, 1, 0, 0, 0); }, [&] { work->Led_MouseUp(2, 2, 0, 0, 0); }, ""},
        {"canvas selected", [&] { work->Form_Click(); }, [&] { work->Form_MouseUp(2, 0, 0, 0); }, "主界面属性"},
        {"canvas with shift", [&] { work->Form_Click(); }, [&] { work->Form_MouseUp(2, 1, 0, 0); }, ""},
        {"canvas not selected", [&] { work->Led_MouseDown(0, 1, 0, 0, 0); }, [&] { work->Form_MouseUp(2, 0, 0, 0); }, ""},
        {"left release", [&] { work->Form_Click(); }, [&] { work->Form_MouseUp(1, 0, 0, 0); }, ""},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Cleared after the preparation, so the comparison covers the release alone. Comparing
        // whole lists also catches a popup shown twice.
        titles.clear();
        c.release();
        EXPECT_EQ(titles, c.title.isEmpty() ? QStringList{} : QStringList{c.title}) << c.what;
    }
    const std::pair<const char*, bool> pictureItem[] = {{"字幕属性", false}, {"视频窗口属性", false},
                                                        {"状态指示灯属性", true}, {"主界面属性", true}};
    for (const auto& [title, picture] : pictureItem) {
        // The titles are turned back into their objects here, with the lamp as the remaining case.
        // Comparing with a QString reads the plain literal as UTF-8, which the Chinese titles
        // depend on.
        EXPECT_EQ(popupFor(title == QStringLiteral("字幕属性")       ? PopupObject::Marquee
                           : title == QStringLiteral("视频窗口属性") ? PopupObject::Video
                           : title == QStringLiteral("主界面属性")   ? PopupObject::Canvas
                                                                     : PopupObject::Lamp,
                           0, true)
                      .picture,
                  picture)
            << title;
    }
}

// The stored setting picks an entry in the property window's card list. Text that is not a number
// gives the first entry, just as a missing row does, while a number without a matching entry
// leaves the list as it was.
TEST_F(Objects, CaptureCardBySetting) {
    fullTemplate();
    struct Case {
        const char* setting; // null: no row
        int chosen;          // -1: list unchanged
    };
    const Case cases[] = {{nullptr, 0}, {"1", 3}, {"2", 2}, {"9", -1}, {"abc", 0}};
    for (const Case& c : cases) {
        if (c.setting)
            zq::SaveSysSetting(zq::setting::CaptureCardType, c.setting);
        else
            cnMain.execute("DELETE FROM Settings");
        // Selects something else first: pressing the video window while it is still selected would
        // not fill the property window again.
        work->Form_Click();
        // The preset of -1 is what an untouched list looks like, which is how the case "9" is told
        // apart from a choice of entry 0.
        property.chosenCard = -1;
        work->imgVideo_MouseDown(1, 0, 0, 0);
        EXPECT_EQ(property.chosenCard, c.chosen) << (c.setting ? c.setting : "none");
        EXPECT_TRUE(property.fills.back().captureCardShown);
    }
}

// Sends mouse events to the widgets, and so covers the connection between them and the handlers
// that the other tests call directly.
TEST_F(Objects, RealClicksSelect) {
    fullTemplate();
    QTest::mouseClick(work->imgVideo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(work->state.CurrentControl, work->imgVideo);
    QTest::mouseClick(work, Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_EQ(work->state.CurrentControl, work);
    QTest::mouseClick(work->Led[3], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(work->state.CurrentControl, work->Led[3]);
    QTest::mouseClick(work->Item.at(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(work->state.intCurrentPanel, 3);
    // A click on main button 3 makes panel 3 current and loads its button 1, which is 16 + 1 = 17
    // on the canvas.
    EXPECT_TRUE(work->Item.count(17));
}

// The check box and the menu switch the same mode, and each has to follow the other without
// switching a second time.
TEST_F(Objects, FullScreenBoxFollowsTheMode) {
    main->mnuFullScreen_Click();
    tool->Form_Load(); // loaded again while full screen is on
    EXPECT_TRUE(tool->chkFullScreen->isChecked());
    EXPECT_TRUE(main->isFullScreenMode());
    tool->chkFullScreen->click();
    // If the second Form_Load had connected the box again, one click would switch twice and the
    // window would still be in full screen.
    EXPECT_FALSE(main->isFullScreenMode()) << "one click switches once";
    EXPECT_FALSE(tool->chkFullScreen->isChecked());
    main->mnuFullScreen_Click();
    EXPECT_TRUE(tool->chkFullScreen->isChecked()) << "the menu's switch shows in the box";
    // Returns to the normal window, so the test ends in the mode it began with.
    main->mnuFullScreen_Click();
}

TEST_F(Objects, ToolWindowReopenedByItsMenuStartsWithSelectAndLock) {
    fullTemplate();
    // The menu shows and hides the frame around the tool window, so visibility is checked on the
    // parent.
    QWidget* frame = tool->parentWidget();
    ASSERT_TRUE(frame->isVisible());
    // Tool 2 and an open lock differ from the values expected after reopening, so the reset is
    // visible.
    tool->optTool[2]->click();
    tool->setLocked(false);
    ASSERT_EQ(tool->chosenTool(), "2");
    main->mnuWindowTool->trigger();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(main->mnuWindowTool->isChecked());
    main->mnuWindowTool->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(main->mnuWindowTool->isChecked());
    EXPECT_EQ(tool->chosenTool(), "0");
    EXPECT_TRUE(tool->optTool[0]->isChecked());
    EXPECT_TRUE(tool->isLocked());
    EXPECT_TRUE(tool->node("字幕")) << "the tree of the template on the canvas is kept";
    // Leaving design mode and coming back keeps the tools as they were.
    tool->optTool[1]->click();
    LeaveDesignMode();
    EnterDesignMode();
    // Tool 1 survives the round trip. Had this path reset the tools as the menu does, the chosen
    // tool would be "0".
    EXPECT_EQ(tool->chosenTool(), "1");
}

// The drag is made over the button of tool 1 in every case and only the chosen tool changes, so
// dragging that button is not enough by itself.
TEST_F(Objects, OnlyTheChosenAddToolStartsADrag) {
    int drags = 0;
    tool->startAddToolDrag = [&] { ++drags; };
    auto dragOnAddTool = [&] {
        QWidget* b = tool->optTool[1];
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        // A move carries no button of its own but reports the left one as held. It is 25 pixels
        // away from the press in both directions, far enough to count as a drag under Qt's default
        // distance.
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), b->mapToGlobal(QPointF(30, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 30), b->mapToGlobal(QPointF(30, 30)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &release);
    };
    struct Case {
        int tool;
        int drags;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}}) {
        tool->optTool[c.tool]->click();
        EXPECT_EQ(tool->chosenTool(), QString::number(c.tool));
        // Reset after the click that chooses the tool, so only the drag that follows is counted.
        // sendEvent delivers at once, and the count is final when the lambda returns.
        drags = 0;
        dragOnAddTool();
        EXPECT_EQ(drags, c.drags) << "tool " << c.tool;
    }
}

// Checks the rules that need no window or database, each with small literal values.
TEST(CanvasRules, NodeTextsAndNextButtonId) {
    EXPECT_EQ(mainButtonNodeText("", 3), "控制按钮 3");
    EXPECT_EQ(mainButtonNodeText("投影", 3), "投影");
    // With neither name nor tip the text falls back to the number within the panel: 18 - 16 = 2.
    EXPECT_EQ(panelButtonNodeText("", "", 18), "按钮 2");
    EXPECT_EQ(panelButtonNodeText("", "tip", 18), "tip");
    EXPECT_EQ(nextButtonId({}), 1);
    // The next number is one above the highest, 4 + 1 = 5; the gap at 3 is not filled.
    EXPECT_EQ(nextButtonId({1, 2, 4}), 5);
    // Entries 1 and 2 both match, and the last match wins. A value that is not in the list gives
    // -1.
    EXPECT_EQ(captureCardChoice({0, 1, 1}, "1"), 2);
    EXPECT_EQ(captureCardChoice({0, 1}, "7"), -1);
    EXPECT_EQ(dimStatusTargets().size(), 1u + 10 + 5 + 10 + 3);
    EXPECT_EQ(brightStatusTargets().front(), (LampTarget{"Led", 3}));
}

} // namespace
