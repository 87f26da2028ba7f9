// Editing on the canvas with real mouse events: moves, resizes, new and deleted buttons, the control area,
// the canvas frame; the rows follow through the stand-in property window.
#include "CanvasFixture.h"

#include "Globals.h"
#include "GraphicButton.h"
#include "Helpers.h"
#include "canvas/CanvasEditing.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace zq::designer;

namespace {

// Brings a stored row or a widget's place into the form that resizedBox takes and returns, so the
// two can be compared directly.
TwipsBox boxOf(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Connects the canvas to a PlacementSheet in place of the real property window. A drag therefore
// runs its full course: the canvas fills the sheet's fields, the sheet applies them, and the tests
// read the row back from the database.
class Editing : public zqtest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        work->usePlacementSheet(&sheet);
    }
    void TearDown() override {
        // The pick mode and the override cursor belong to the whole process, so a test that stops
        // halfway would hand them on to the next one. Override cursors stack, hence the loop.
        gPickColorMode = 0;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        CanvasTest::TearDown();
    }
    // Template 1: main window, control area with a picture, lamps, main buttons 0 and 3, panel 3 with
    // buttons 1 and 2 (two actions each); template 2 of another size. Panel 3 is shown, lock off.
    void editTemplate() {
        addTemplate(1, "编辑");
        addTemplate(2, "另一个");
        // The places in this template are multiples of 15 twips, so they turn into whole pixels
        // and a widget's place can be compared with its row without rounding.
        addPanel(1, 0, {}, QRect(0, 0, 12000, 8400));
        addPanel(1, 1, writePicture("area.bmp", QSize(52, 20), Qt::darkGreen), QRect(540, 4815, 7800, 2760));
        for (int id = -1; id >= -4; --id)
            addPanel(1, id, {}, {});
        addPanel(2, 0, {}, QRect(0, 0, 9000, 6000));
        addButton(1, 0, 0, QRect(840, 1515, 1125, 375));
        addButton(1, 0, 3, QRect(870, 2955, 1125, 375));
        addButton(1, 3, 1, QRect(300, 300, 1200, 450), "甲");
        addButton(1, 3, 2, QRect(3000, 300, 1200, 450), "乙");
        // Para1 becomes 10, 11, 20 and 21: a different value in each row, so that actions lost or
        // given to the wrong button show in a comparison.
        for (int b = 1; b <= 2; ++b)
            for (int a = 0; a < 2; ++a)
                cnMain.execute(
                    "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, "
                    "CommandID, Para1) VALUES (1, 3, ?, 1, ?, 5, ?)",
                    {b, a, b * 10 + a});
        zqtest::MsgBoxRecorder boxes;
        work->LoadTemplate(1);
        ASSERT_TRUE(boxes.calls().empty()) << boxes.prompts().join("; ").toStdString();
        tool->setLocked(false);
        // A real click on main button 3 opens panel 3 and creates Item(17) and Item(18) for its
        // ButtonIDs 1 and 2. Item(3) is the selected control when a test begins.
        QTest::mouseClick(work->Item.at(3), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(work->state.intCurrentPanel, 3);
        ASSERT_TRUE(work->Item.count(17) && work->Item.count(18));
    }
    // Reads the database, not the widget. A missing row gives (-1, -1, -1, -1), which tests can
    // compare with to show that no row exists.
    QRect buttonRow(int panelId, int buttonId) {
        auto r = storedButtonPlace(cnMain, 1, panelId, buttonId);
        return r ? QRect(r->left, r->top, r->width, r->height) : QRect(-1, -1, -1, -1);
    }
    QRect panelRow(int templateId, int panelId) {
        auto r = storedPanelPlace(cnMain, templateId, panelId);
        return r ? QRect(r->left, r->top, r->width, r->height) : QRect(-1, -1, -1, -1);
    }
    // One text per row, sorted as text so that the order the database returns does not matter. IDs
    // sort as text too: "10" comes before "2".
    QStringList rows(const QString& sql) {
        auto rs = cnMain.query(sql);
        QStringList out;
        for (const auto& row : rs.rows()) {
            QStringList f;
            for (const auto& v : row)
                f << v.toString();
            out << f.join('|');
        }
        out.sort();
        return out;
    }
    zq::GraphicButton* item(int index) { return work->Item.at(index); }
    // Positions are pixels local to w. The halfway move makes the canvas handle more than one step
    // before the drop.
    void drag(QWidget* w, QPoint from, QPoint to) {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    // Makes SQLite refuse one kind of statement on one table from here on, so that the canvas
    // meets a real failed save. The trigger's name holds only the kind, so a test can block each
    // kind for one table.
    void failOn(const char* kind, const char* table) {
        cnMain.execute(
            QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(kind, table));
    }
    int buttonCount(int panelId) {
        return count("SELECT COUNT(*) FROM Buttons WHERE TemplateID=1 AND PanelID=?", {panelId});
    }
    // The canvas gets this object's address in SetUp; as a member of the fixture it outlives the
    // test body and TearDown.
    PlacementSheet sheet;
};

TEST_F(Editing, DraggingAButtonStoresItsRowOnly) {
    editTemplate();
    const QStringList actions = rows("SELECT * FROM MouseAction");
    const QRect other = buttonRow(3, 2);
    // 20 and 15 pixels are 300 and 225 twips, so the button goes from (300, 300) to (600, 525).
    drag(item(17), {10, 10}, {30, 25});
    EXPECT_EQ(work->state.CurrentControl, item(17));
    EXPECT_EQ(buttonRow(3, 1), QRect(300 + 20 * 15, 300 + 15 * 15, 1200, 450));
    EXPECT_EQ(twipsGeometry(item(17)), buttonRow(3, 1));
    EXPECT_EQ(sheet.positionField(0), "600");
    EXPECT_EQ(buttonRow(3, 2), other);
    // The actions hang on the button's ID; a save that replaced the row along with its actions
    // would show here.
    EXPECT_EQ(rows("SELECT * FROM MouseAction"), actions) << "actions stay as they are";
    EXPECT_FALSE(work->dragBoxVisible());
    EXPECT_FALSE(work->state.blnDragging);
    // The handles follow the button into its panel.
    ASSERT_TRUE(work->picBorder->isShown());
    EXPECT_EQ(work->picBorder->container(), work->Panel[1]);
    EXPECT_EQ(work->picBorder->object(), (TwipsBox{600, 525, 1200, 450}));
}

TEST_F(Editing, RubberBandFollowsWhileTheButtonStays) {
    editTemplate();
    QTest::mousePress(item(18), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(item(18), QPoint(40, 10));
    EXPECT_TRUE(work->dragBoxVisible());
    // 30 pixels are 450 twips: the band stands at 3450 while the button stays at 3000 until the
    // release.
    EXPECT_EQ(work->state.intBoxLeft, 3000 + 30 * 15);
    EXPECT_EQ(twipsGeometry(item(18)).topLeft(), QPoint(3000, 300)) << "only the band moves";
    QTest::mouseRelease(item(18), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(buttonRow(3, 2).topLeft(), QPoint(3450, 300));
}

// The limit is on the left and top edges. 600 pixels would give 300 + 9000 = 9300, past the
// panel's width of 7800, so the button is set flush at 6600. 480 pixels give 7500, still inside,
// and the place is kept although the button then reaches to 8700.
TEST_F(Editing, DropsAreBoundToTheContainer) {
    editTemplate();
    struct Case {
        QPoint by; // pixels
        QPoint expected;
    } cases[] = {
        {{-100, 0}, {0, 300}},          // left of the panel
        {{0, -100}, {300, 0}},          // above it
        {{600, 0}, {7800 - 1200, 300}}, // left edge past the right edge
        {{0, 200}, {300, 2760 - 450}},  // top edge past the bottom edge
        {{480, 0}, {7500, 300}},        // inside, reaching past the edge: kept
    };
    for (const auto& c : cases) {
        // Puts the widget back before each case, since the drag starts from where the widget is;
        // the row keeps the last drop until the next one.
        setTwipsGeometry(item(17), QRect(300, 300, 1200, 450));
        drag(item(17), {10, 10}, QPoint(10, 10) + c.by);
        EXPECT_EQ(buttonRow(3, 1).topLeft(), c.expected) << c.by.x() << "," << c.by.y();
        EXPECT_EQ(twipsGeometry(item(17)).topLeft(), c.expected);
    }
}

TEST_F(Editing, MainButtonDropMovesItsLamp) {
    editTemplate();
    drag(item(3), {10, 10}, {30, 30});
    EXPECT_EQ(buttonRow(0, 3), QRect(870 + 300, 2955 + 300, 1125, 375));
    const QRect lamp = twipsGeometry(work->ItemLight[3]);
    // The lamp follows its button, 20 twips to the right and centred in height. 1170 + 1125 + 20 =
    // 2315 is no multiple of 15, so the exact twips have to survive the rounding to pixels.
    EXPECT_EQ(lamp.topLeft(),
              QPoint(1170 + 1125 + 20, 3255 + int(zq::ui::intDivide(375 - lamp.height(), 2))));
}

TEST_F(Editing, LockOnSelectsWithoutDragging) {
    editTemplate();
    tool->setLocked(true);
    const QRect before = buttonRow(3, 1);
    drag(item(17), {10, 10}, {60, 40});
    EXPECT_EQ(work->state.CurrentControl, item(17));
    EXPECT_FALSE(work->dragBoxVisible());
    EXPECT_EQ(buttonRow(3, 1), before);
    EXPECT_EQ(twipsGeometry(item(17)), before);
}

TEST_F(Editing, FailedSaveAfterADragPutsTheButtonBack) {
    editTemplate();
    failOn("UPDATE", "Buttons");
    zqtest::MsgBoxRecorder boxes;
    // The refused UPDATE must bring one message, put the widget back to the place in its row and
    // leave no transaction open; an open one would get in the way of the next save.
    drag(item(17), {10, 10}, {50, 50});
    EXPECT_EQ(boxes.prompts(), QStringList{"数据保存不成功，请检查后重试！"});
    EXPECT_EQ(buttonRow(3, 1), QRect(300, 300, 1200, 450));
    EXPECT_EQ(twipsGeometry(item(17)), QRect(300, 300, 1200, 450)) << "where its row says";
    EXPECT_FALSE(cnMain.inTransaction());
}

TEST_F(Editing, ResizeFromEachHandleStoresTheNewBox) {
    editTemplate();
    QTest::mouseClick(item(18), Qt::LeftButton, {}, QPoint(5, 5));
    for (int i = 0; i < kHandleCount; ++i) {
        // Read again in each round, because the resizes add up: every handle starts from the box
        // the one before it left. 8 and 4 pixels are 120 and 60 twips.
        const TwipsBox before = boxOf(buttonRow(3, 2));
        SelectionHandle* h = work->picBorder->handle(i);
        ASSERT_TRUE(h && h->isVisible()) << "handle " << i;
        ASSERT_EQ(h->parentWidget(), work->Panel[1]);
        drag(h, {2, 2}, {2 + 8, 2 + 4});
        // The expected box comes from resizedBox itself, so this checks that the canvas passes the
        // right handle, box and distance and stores the result, not the formula.
        EXPECT_EQ(boxOf(buttonRow(3, 2)), resizedBox(i, before, 120, 60)) << "handle " << i;
        EXPECT_EQ(boxOf(twipsGeometry(item(18))), resizedBox(i, before, 120, 60));
        EXPECT_FALSE(work->dragBoxVisible()) << "no band left on the panel";
    }
}

TEST_F(Editing, ResizePastTheOppositeEdgeKeepsTheOldSize) {
    editTemplate();
    QTest::mouseClick(item(18), Qt::LeftButton, {}, QPoint(5, 5));
    const QRect before = buttonRow(3, 2);
    // The edge goes up 62 pixels, or 930 twips, on a button 450 high; the height would turn
    // negative, so the old box stays in the row and on the canvas.
    drag(work->picBorder->handle(5), {2, 2}, {2, -60}); // bottom edge far above the top edge
    EXPECT_EQ(buttonRow(3, 2), before);
    EXPECT_EQ(twipsGeometry(item(18)), before);
    EXPECT_TRUE(work->picBorder->isShown());
}

TEST_F(Editing, LampResizeChangesOnlyItsSizeFields) {
    editTemplate();
    // Led(2) is stored under PanelID -3: the lamps' rows count down from -1 while the controls
    // count up from 0.
    work->Led_MouseDown(2, 1, 0, 0, 0);
    ASSERT_EQ(work->state.CurrentControl, work->Led[2]);
    EXPECT_FALSE(sheet.txtPos[0]->isEnabled());
    const QRect lamp = twipsGeometry(work->Led[2]);
    // Handle 4 is the bottom right corner, so both sizes grow, by 10 pixels (150 twips) and 5
    // pixels (75), and the top left corner stays.
    drag(work->picBorder->handle(4), {2, 2}, {12, 7});
    EXPECT_EQ(sheet.positionField(0), "") << "a disabled field keeps its text";
    EXPECT_EQ(sheet.positionField(1), "");
    EXPECT_EQ(sheet.positionField(2), QString::number(lamp.width() + 150));
    EXPECT_EQ(sheet.positionField(3), QString::number(lamp.height() + 75));
    EXPECT_EQ(panelRow(1, -3).size(), QSize(lamp.width() + 150, lamp.height() + 75));
    EXPECT_EQ(twipsGeometry(work->Led[2]).topLeft(), lamp.topLeft());
}

TEST_F(Editing, ControlAreaResizeKeepsBothPanelsOnOneStretchedPicture) {
    editTemplate();
    // Press and release at the same point select the panel without moving it, which puts the
    // handles around it for the drag below.
    work->Panel_MouseDown(1, 1, 0, 300, 300);
    work->Panel_MouseUp(1, 1, 0, 300, 300);
    ASSERT_EQ(work->state.CurrentControl, work->Panel[1]);
    drag(work->picBorder->handle(4), {2, 2}, {32, 12});
    const QRect expected(540, 4815, 7800 + 450, 2760 + 150);
    EXPECT_EQ(twipsGeometry(work->Panel[0]), expected);
    EXPECT_EQ(twipsGeometry(work->Panel[1]), expected);
    EXPECT_EQ(panelRow(1, 1), expected);
    const QImage a = work->Panel[0]->picture();
    EXPECT_EQ(a.size(), work->Panel[0]->size());
    EXPECT_EQ(a, work->Panel[1]->picture());
    // The last pixel shows that the picture was stretched over the new area; painted at its old
    // size it would leave this corner in another colour.
    EXPECT_EQ(QColor(a.pixel(a.width() - 1, a.height() - 1)), QColor(Qt::darkGreen));
}

TEST_F(Editing, ControlAreaMoveStoresItsRowUnbounded) {
    editTemplate();
    drag(work->Panel[1], {100, 100}, {60, 130});
    // 40 pixels to the left take the area to 540 - 600 = -60, and that is stored as it is. The
    // bounds that hold for buttons on a panel do not apply here.
    EXPECT_EQ(panelRow(1, 1), QRect(540 - 600, 4815 + 450, 7800, 2760));
    EXPECT_EQ(twipsGeometry(work->Panel[0]), twipsGeometry(work->Panel[1]));
    EXPECT_EQ(sheet.window()->windowTitle(), "操作区属性");
}

TEST_F(Editing, ControlAreaRowIsMadeWhenMissing) {
    addTemplate(1, "无操作区");
    addPanel(1, 0, {}, QRect(0, 0, 9000, 6000));
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    tool->setLocked(true);
    // The lock is on, so the click can only select. Selecting is what creates the missing row,
    // under PanelID 1 although Panel(0) was clicked, with the place the panels have on the canvas.
    QTest::mouseClick(work->Panel[0], Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(work->state.CurrentControl, work->Panel[0]);
    auto rs = cnMain.query("SELECT * FROM Panels WHERE TemplateID=1 AND PanelID=1");
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("Name"), "Panel 0");
    EXPECT_EQ(rs.text("Description"), "ZQ智能中央控制系统");
    EXPECT_EQ(rs.text("Picture"), QString(gSourcePath).replace('/', '\\') + "\\Template\\Default\\Module.bmp");
    EXPECT_EQ(
        QRect(rs.int32("PanelLeft"), rs.int32("PanelTop"), rs.int32("PanelWidth"), rs.int32("PanelHeight")),
        twipsGeometry(work->Panel[1]));
}

TEST_F(Editing, DrawnBoxMakesAButtonOnlyPastHundredTwips) {
    editTemplate();
    tool->optTool[1]->click();
    ensureDefaultButtonPictures(gSourcePath); // the row's files; drawn fresh below when missing
    // One of the two default pictures is deleted, so making a button has to write it again; the
    // FileExists checks below depend on that.
    QFile::remove(zq::NativePath(normalButtonPicturePath(gSourcePath)));
    struct Case {
        int x1, y1, x2, y2;
        bool makes;
    } cases[] = {{1000, 1000, 1100, 1100, false},
                 {1000, 1000, 1100, 1500, false},
                 {1000, 1000, 1500, 1100, false},
                 {1000, 1000, 1101, 1101, true},
                 {4000, 2000, 2500, 1200, true}};
    int buttons = buttonCount(3);
    for (const auto& c : cases) {
        // The handlers are called directly because they take twips; real mouse events come in
        // whole pixels and could not give a box of 101.
        work->Panel_MouseDown(1, 1, 0, c.x1, c.y1);
        work->Panel_MouseMove(1, 1, 0, c.x2, c.y2);
        EXPECT_TRUE(work->dragBoxVisible());
        work->Panel_MouseUp(1, 1, 0, c.x2, c.y2);
        EXPECT_FALSE(work->dragBoxVisible());
        buttons += c.makes ? 1 : 0;
        EXPECT_EQ(buttonCount(3), buttons) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    // The reversed box gives the same place as drawn the other way.
    EXPECT_EQ(buttonRow(3, 4), QRect(2500, 1200, 1500, 800));
    auto r = readButtonRecord(cnMain, 1, 3, 3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->box, (TwipsBox{1000, 1000, 101, 101}));
    EXPECT_EQ(r->picture, QString(gSourcePath).replace('/', '\\') + "\\Template\\Default\\正常按钮.JPG");
    EXPECT_EQ(r->downPicture, QString(gSourcePath).replace('/', '\\') + "\\Template\\Default\\按下按钮.JPG");
    EXPECT_EQ(r->overPicture, "");
    EXPECT_TRUE(zq::FileExists(r->picture));
    EXPECT_TRUE(zq::FileExists(r->downPicture));
    // Selected, in the tree, with the panel's Tag as its container.
    const int index = work->Item.rbegin()->first;
    EXPECT_EQ(work->state.CurrentControl, item(index));
    EXPECT_EQ(zq::ui::tag(item(index)), "4");
    EXPECT_TRUE(tool->node(QStringLiteral("CBTN%1").arg(index)));
    EXPECT_TRUE(tool->node(QStringLiteral("CBTN%1").arg(index - 1)));
}

TEST_F(Editing, DrawnWithTheMouseAndDroppedButtonsGetDistinctIds) {
    editTemplate();
    // Another template already has buttons up to 9 on panel 3.
    addButton(2, 3, 9, QRect(0, 0, 600, 300));
    tool->optTool[1]->click();
    // IDs are unique on a panel across templates: template 2 holds ID 9 on panel 3, so the new
    // button gets 10 although the highest in template 1 is 2.
    drag(work->Panel[1], {150, 80}, {210, 120}); // drawn: the highest on panel 3 anywhere + 1
    // Trusting this value would overwrite button 2. The drop must look for a free ID itself and
    // take 11; the next drawing then gets 12 and the last drop 13.
    work->state.intNextButtonID = 2;             // a stale next id
    ASSERT_TRUE(work->Panel_DragDrop(1, tool->optTool[1], 4500, 1500));
    drag(work->Panel[1], {400, 130}, {460, 170});
    ASSERT_TRUE(work->Panel_DragDrop(1, tool->optTool[1], 150, 2000));
    const QStringList ids = rows("SELECT ButtonID FROM Buttons WHERE TemplateID=1 AND PanelID=3");
    EXPECT_EQ(ids, (QStringList{"1", "10", "11", "12", "13", "2"}));
    EXPECT_EQ(buttonRow(3, 1), QRect(300, 300, 1200, 450)) << "no existing row taken over";
    EXPECT_EQ(buttonRow(3, 10), QRect(150 * 15, 80 * 15, 60 * 15, 40 * 15));
    EXPECT_EQ(buttonRow(3, 12), QRect(400 * 15, 130 * 15, 60 * 15, 40 * 15));
    const QRect main0 = twipsGeometry(item(0));
    EXPECT_EQ(buttonRow(3, 11), QRect(4500, 1500, main0.width(), main0.height())) << "size of Item(0)";
}

TEST_F(Editing, ForeignDropsAndDropsOnTheStatusPageMakeNothing) {
    editTemplate();
    tool->optTool[1]->click();
    const QStringList before = rows("SELECT * FROM Buttons");
    QObject stranger;
    // A drop counts only if it comes from the add tool and lands on Panel(1): another object, no
    // object at all and the status page are refused in turn.
    EXPECT_FALSE(work->Panel_DragDrop(1, &stranger, 1500, 1500));
    EXPECT_FALSE(work->Panel_DragDrop(1, nullptr, 1500, 1500));
    EXPECT_FALSE(work->Panel_DragDrop(0, tool->optTool[1], 1500, 1500));
    // Real drop events: text from elsewhere, and our type from outside the program.
    for (const char* type : {"text/plain", "application/x-zq-new-button"}) {
        QMimeData data;
        data.setData(type, "1");
        // The event is sent without a drag running in the program, so it has no source widget. The
        // right data type alone must not be enough to make a button.
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(work->Panel[1], &drop);
    }
    QTest::mouseClick(item(0), Qt::LeftButton, {}, QPoint(5, 5)); // the status page
    EXPECT_FALSE(work->Panel_DragDrop(1, tool->optTool[1], 1500, 1500));
    work->Panel_MouseDown(0, 1, 0, 100, 100);
    // The box is 2900 twips each way, far over the minimum size, so it is the status page that
    // forbids the button and not the size.
    work->Panel_MouseUp(0, 1, 0, 3000, 3000);
    EXPECT_EQ(rows("SELECT * FROM Buttons"), before);
}

TEST_F(Editing, FailedInsertTakesTheNewButtonAwayAndWarns) {
    editTemplate();
    tool->optTool[1]->click();
    failOn("INSERT", "Buttons");
    const auto indexes = work->Item.size();
    zqtest::MsgBoxRecorder boxes;
    EXPECT_FALSE(work->Panel_DragDrop(1, tool->optTool[1], 1500, 1500));
    EXPECT_EQ(boxes.prompts(), QStringList{"数据保存不成功，请检查后重试！"});
    // The control is made before its row is stored, so a refused INSERT has to take it away again
    // and leave the former selection alone.
    EXPECT_EQ(work->Item.size(), indexes);
    EXPECT_EQ(work->state.CurrentControl, item(3)) << "the selection stays";
    EXPECT_EQ(buttonCount(3), 2);
}

TEST_F(Editing, DeleteToolRemovesRowsControlAndTreeNode) {
    editTemplate();
    tool->optTool[2]->click();
    {
        // The recorder answers the question with No; the rows are counted only after the block,
        // when the click has been handled completely.
        zqtest::MsgBoxRecorder no({zq::ui::vbNo});
        QTest::mouseClick(item(18), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(no.prompts(), QStringList{"真的要删除当前按钮吗？"});
        EXPECT_EQ(no.calls()[0].icon(), zq::ui::vbQuestion);
    }
    EXPECT_EQ(buttonCount(3), 2) << "No deletes nothing";
    {
        zqtest::MsgBoxRecorder yes({zq::ui::vbYes});
        QTest::mouseClick(item(18), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(yes.calls().size(), 1u);
    }
    EXPECT_EQ(buttonCount(3), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE TemplateID=1 AND PanelID=3 AND ButtonID=2"), 0);
    // The DELETE on the actions must name the button: those of ButtonID 1 on the same panel stay.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE TemplateID=1 AND PanelID=3 AND ButtonID=1"), 2);
    EXPECT_EQ(work->Item.count(18), 0u);
    EXPECT_FALSE(tool->node("CBTN18"));
    EXPECT_EQ(work->state.CurrentControl, work) << "the main window is selected";
    // With a modifier no question is asked.
    {
        zqtest::MsgBoxRecorder none;
        QTest::mouseClick(item(17), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        EXPECT_TRUE(none.calls().empty());
    }
    EXPECT_EQ(buttonCount(3), 0);
    // Main buttons are only selected.
    QTest::mouseClick(item(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(work->state.CurrentControl, item(0));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buttons WHERE TemplateID=1 AND PanelID=0"), 2);
    // The tree cannot select what is gone.
    work->selectTarget(TreeTarget{TreeTarget::Button, 18});
    EXPECT_EQ(work->state.CurrentControl, item(0));
}

TEST_F(Editing, FailedDeletionKeepsButtonAndRows) {
    editTemplate();
    tool->optTool[2]->click();
    // The block is on Buttons alone, so deleting from MouseAction would still succeed. The actions
    // can only be unchanged if both deletions stand or fall together.
    failOn("DELETE", "Buttons");
    const QStringList actions = rows("SELECT * FROM MouseAction");
    zqtest::MsgBoxRecorder boxes({zq::ui::vbYes});
    QTest::mouseClick(item(17), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(boxes.prompts(), (QStringList{"真的要删除当前按钮吗？", "保存数据失败，不能删除按钮！"}));
    EXPECT_EQ(boxes.calls()[1].icon(), zq::ui::vbExclamation);
    EXPECT_EQ(work->Item.count(17), 1u);
    EXPECT_TRUE(tool->node("CBTN17"));
    EXPECT_EQ(buttonCount(3), 2);
    EXPECT_EQ(rows("SELECT * FROM MouseAction"), actions);
    EXPECT_FALSE(cnMain.inTransaction());
}

TEST_F(Editing, MissingRowTakesTheButtonAwayAndSelectsNothing) {
    editTemplate();
    // Selects another button first, so that the test can see the selection being dropped and not
    // merely left empty.
    QTest::mouseClick(item(17), Qt::LeftButton, {}, QPoint(5, 5));
    cnMain.execute("DELETE FROM Buttons WHERE TemplateID=1 AND PanelID=3 AND ButtonID=2"); // someone else
    zqtest::MsgBoxRecorder boxes;
    QTest::mouseClick(item(18), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(boxes.prompts(),
              QStringList{"系统数据出现错误,按钮不存在！\n\n有可能是其他人同时在修改该模板设计！"});
    EXPECT_EQ(work->Item.count(18), 0u);
    EXPECT_FALSE(tool->node("CBTN18"));
    // lblNoUse stands for "nothing selected" here. The press that found no row must also start no
    // drag, since its button is gone.
    EXPECT_EQ(work->state.CurrentControl, work->lblNoUse);
    EXPECT_FALSE(work->picBorder->isShown());
    EXPECT_FALSE(work->state.blnDragging);
}

TEST_F(Editing, MainButtonsSwitchPanelsAndLamps) {
    editTemplate();
    QTest::mouseClick(item(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(work->Panel[0]->isVisible());
    EXPECT_FALSE(work->Panel[1]->isVisible());
    EXPECT_EQ(work->Item.count(17), 0u) << "the status page has no buttons";
    QTest::mouseClick(item(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(work->Panel[0]->isVisible());
    EXPECT_TRUE(work->Panel[1]->isVisible());
    // The Tags link controls to rows: the panel's Tag holds the PanelID shown, a button's Tag its
    // ButtonID.
    EXPECT_EQ(zq::ui::tag(work->Panel[1]), "3");
    EXPECT_EQ(zq::ui::tag(item(17)), "1");
    EXPECT_EQ(zq::ui::tag(item(18)), "2");
    // The lamp rows of this template name no picture, so there is no known colour to ask for.
    // Led(1) serves as the sample of the bright picture, and lamp 3 alone may match it.
    const QImage bright = work->Led[1]->pixmap().toImage();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(work->ItemLight[i]->pixmap().toImage() == bright, i == 3) << "lamp " << i;
}

TEST_F(Editing, TheLastPanelOpensAgainAfterAReload) {
    editTemplate(); // panel 3 shown
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1); // as a template switch, 模板属性 or 新建模板 reload it
    ASSERT_TRUE(work->Panel[0]->isVisible());
    // The reload shows the status page again but keeps 3 as the current panel. A click on main
    // button 3 must therefore not be skipped as "already open", or its buttons would stay away.
    ASSERT_EQ(work->state.intCurrentPanel, 3);
    QTest::mouseClick(item(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(work->state.CurrentControl, item(3));
    EXPECT_FALSE(work->Panel[0]->isVisible());
    EXPECT_TRUE(work->Panel[1]->isVisible());
    ASSERT_TRUE(work->Item.count(17) && work->Item.count(18)) << "its buttons are loaded";
    EXPECT_TRUE(tool->node("CBTN17"));
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(Editing, DeleteToolOnATreeNodeAsksAndDeletes) {
    editTemplate();
    tool->optTool[2]->click();
    {
        zqtest::MsgBoxRecorder no({zq::ui::vbNo});
        // Deleting through the tree must go the same way as a click on the canvas: the same
        // question, and nothing removed after a No.
        tool->trv_NodeClick(tool->node("CBTN18"));
        EXPECT_EQ(no.prompts(), QStringList{"真的要删除当前按钮吗？"});
    }
    EXPECT_EQ(buttonCount(3), 2);
    EXPECT_EQ(work->Item.count(18), 1u);
    {
        zqtest::MsgBoxRecorder yes({zq::ui::vbYes});
        tool->trv_NodeClick(tool->node("CBTN18"));
    }
    EXPECT_EQ(buttonCount(3), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE TemplateID=1 AND PanelID=3 AND ButtonID=2"), 0);
    EXPECT_EQ(work->Item.count(18), 0u);
    EXPECT_FALSE(tool->node("CBTN18"));
    EXPECT_EQ(work->state.CurrentControl, work);
    // Main buttons' nodes only select, also with the delete tool.
    zqtest::MsgBoxRecorder none;
    tool->trv_NodeClick(tool->node("MBTN0"));
    EXPECT_EQ(work->state.CurrentControl, item(0));
    EXPECT_TRUE(none.calls().empty());
}

TEST_F(Editing, ColourPickTakesThePixelUnderThePointer) {
    editTemplate();
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    item(17)->setPicture(red);
    gPickColorMode = 1;
    QApplication::setOverrideCursor(Qt::CrossCursor);
    QTest::mouseClick(item(17), Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(sheet.pickedColor);
    // Red sits in the lowest byte of the colour number, so pure red is 0x000000FF. A QRgb written
    // here unchanged would have it in the third byte.
    EXPECT_EQ(*sheet.pickedColor, 0x000000FFu);
    EXPECT_EQ(gPickColorMode, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(work->dragBoxVisible()) << "a pick starts no drag";
    sheet.pickedColor.reset();
    gPickColorMode = 1;
    // 5000 twips lie outside a button of 1200 x 450: no colour is taken, but the pick mode must
    // end all the same.
    work->Item_MouseDown(17, 1, 0, 5000, 5000); // off the button
    EXPECT_FALSE(sheet.pickedColor);
    EXPECT_EQ(gPickColorMode, 0);
}

TEST_F(Editing, PopupsOnlyForTheSelectedButton) {
    editTemplate();
    QStringList titles;
    work->showPopup = [&](const PopupChoice& s) { titles << s.title; };
    // Item(3) is still selected from the setup, so the first right click meets an unselected
    // button and opens nothing. After a left click it does, and main buttons follow the same rule.
    QTest::mouseClick(item(18), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(titles.isEmpty());
    QTest::mouseClick(item(18), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(item(18), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(item(3), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(item(3), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(titles, (QStringList{"按钮属性", "按钮属性"}));
}

TEST_F(Editing, CanvasFrameStoresAUsersResizeOnce) {
    editTemplate();
    work->Form_Click();
    ASSERT_EQ(work->state.CurrentControl, work);
    QWidget* corner = work->sizingFrame()->grip(CanvasSizingFrame::Corner);
    ASSERT_TRUE(corner->isVisible());
    EXPECT_FALSE(work->picBorder->isShown()) << "no handles around the canvas itself";
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(2, 2));
    // One move only, 30 x 20 pixels or 450 x 300 twips; the row must still have its old size until
    // the release.
    QTest::mouseMove(corner, QPoint(32, 22));
    EXPECT_EQ(panelRow(1, 0), QRect(0, 0, 12000, 8400)) << "stored at the release, not while dragging";
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(32, 22));
    EXPECT_EQ(panelRow(1, 0), QRect(0, 0, 12000 + 450, 8400 + 300));
    EXPECT_EQ(work->canvasTwips().size(), QSize(12450, 8700));
    // Another selection takes the frame away.
    QTest::mouseClick(item(17), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(corner->isVisible());
}

TEST_F(Editing, TemplateLoadsMovingTheCanvasStoreNothing) {
    editTemplate();
    work->Form_Click();
    const QStringList before = rows("SELECT * FROM Panels");
    int saves = 0;
    // Keeps the sheet's own handler and passes on to it, so that an unwanted save would be counted
    // and would also reach the rows.
    auto store = sheet.onApply;
    sheet.onApply = [&](const PlacementSheet::Fields& f) {
        ++saves;
        store(f);
    };
    zqtest::MsgBoxRecorder boxes;
    // The main window is selected while the two loads change the canvas from 12000 x 8400 to 9000
    // x 6000 and back. Those size changes must not be taken for a user's resize and saved.
    work->LoadTemplate(2);
    EXPECT_EQ(work->canvasTwips().size(), QSize(9000, 6000));
    work->LoadTemplate(1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(rows("SELECT * FROM Panels"), before);
}

TEST_F(Editing, ButtonSelectionFillsThePropertyWindowMuted) {
    editTemplate();
    // The NULL stands for a picture never set; it has to arrive in the property window as an empty
    // text, like the other two as plain strings.
    cnMain.execute("UPDATE Buttons SET Picture='a.bmp', OverPicture='b.bmp', DownPicture=NULL "
                   "WHERE TemplateID=1 AND PanelID=3 AND ButtonID=2");
    work->setPropertySheet(&property);
    // Taken after the window is attached, so that a fill caused by attaching it does not count as
    // the one the click should bring.
    const auto fills = property.fills.size();
    QTest::mouseClick(item(18), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(property.fills.size(), fills + 1);
    const ObjectSheet& s = property.fills.back();
    EXPECT_TRUE(property.formLoadDuringFill.back()) << "no save while the window is filled";
    EXPECT_EQ(s.caption, "按钮属性") << "the title names the selected button";
    EXPECT_EQ(s.captionText, "乙");
    EXPECT_TRUE(s.captionEnabled && s.tipEnabled && s.fontEnabled && s.colorsShown && s.useMaskColorShown);
    EXPECT_EQ(s.pos, (std::array<QString, 4>{"3000", "300", "1200", "450"}));
    EXPECT_EQ(s.posEnabled, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(s.picturesTab && s.actionsTab);
    EXPECT_EQ(s.pictureSlots, (QStringList{"正常图片", "经过图片", "按下图片"}));
    EXPECT_EQ(gPictureProperty, (QStringList{"Picture", "OverPicture", "DownPicture"}));
    EXPECT_EQ(gPictureStored, (QStringList{"a.bmp", "b.bmp", ""}));
    EXPECT_EQ(gPicturePath, gPictureStored);
    // Clicking the selected button again drags it without filling the window again.
    drag(item(18), {5, 5}, {25, 5});
    EXPECT_EQ(property.fills.size(), fills + 1);
    ASSERT_FALSE(property.saves.empty());
    EXPECT_EQ(property.saves.back(), QRect(3300, 300, 1200, 450));
}

TEST_F(Editing, ControlAreaToolsAndLock) {
    editTemplate();
    const QRect area = panelRow(1, 1);
    struct Case {
        int tool;
        bool locked;
        bool moves;
    } cases[] = {{0, true, false}, {2, false, false}, {0, false, true}};
    // The case that moves the area comes last, because each case is compared with the place at the
    // start. Form_Click selects the canvas in between, so the panel has to be selected anew by
    // each drag.
    for (const auto& c : cases) {
        tool->optTool[c.tool]->click();
        tool->setLocked(c.locked);
        work->Form_Click();
        drag(work->Panel[1], {100, 100}, {120, 110});
        EXPECT_EQ(work->state.CurrentControl, work->Panel[1]) << "tool " << c.tool;
        EXPECT_EQ(panelRow(1, 1) != area, c.moves) << "tool " << c.tool << " lock " << c.locked;
    }
    // With the add tool a drawing starts even with the lock on.
    tool->optTool[1]->click();
    tool->setLocked(true);
    const int before = buttonCount(3);
    // The area is already selected and locked. The lock holds back moves, not drawing, so a box of
    // 60 x 40 pixels still makes a button.
    drag(work->Panel[1], {300, 100}, {360, 140});
    EXPECT_EQ(buttonCount(3), before + 1);
}

TEST_F(Editing, CanvasFrameResizeMakesAMissingMainWindowRow) {
    addTemplate(1, "无主界面行");
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    ASSERT_EQ(work->state.CurrentControl, work);
    // A load must only read. The row appears with the first resize, which proves that the save
    // inserts where there is nothing to update.
    ASSERT_EQ(panelRow(1, 0), QRect(-1, -1, -1, -1)) << "the load writes no row";
    const QSize before = work->canvasTwips().size();
    QWidget* right = work->sizingFrame()->grip(CanvasSizingFrame::Right);
    // One move: the grip itself follows the edge, so later local positions would count twice.
    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(1, 20));
    QTest::mouseMove(right, QPoint(41, 20));
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(41, 20));
    EXPECT_TRUE(boxes.calls().empty()) << boxes.prompts().join("; ").toStdString();
    // 40 pixels on the right grip are 600 twips of width; the height stays.
    EXPECT_EQ(panelRow(1, 0).size(), QSize(before.width() + 600, before.height()));
}

// Guards against a drop being saved to the wrong object. If the press cannot select its button,
// button 17 is still the current one, and storing the release would give it a place meant for 18.
TEST_F(Editing, ADragWhoseSelectionFailedStoresNothing) {
    editTemplate();
    QTest::mouseClick(item(17), Qt::LeftButton, {}, QPoint(5, 5));
    int saves = 0;
    auto store = sheet.onApply;
    sheet.onApply = [&](const PlacementSheet::Fields& f) {
        ++saves;
        store(f);
    };
    // The button's row cannot be read: the press selects nothing, the release stores nothing.
    cnMain.execute("ALTER TABLE Buttons RENAME TO ButtonsAway");
    drag(item(18), {5, 5}, {45, 25});
    // The table gets its name back before the checks, since buttonRow reads from it.
    cnMain.execute("ALTER TABLE ButtonsAway RENAME TO Buttons");
    EXPECT_EQ(work->state.CurrentControl, item(17));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(buttonRow(3, 1), QRect(300, 300, 1200, 450)) << "the selected button keeps its row";
    EXPECT_EQ(twipsGeometry(item(18)), QRect(3000, 300, 1200, 450));
    // The video window's row cannot be made: the same for its drag.
    failOn("INSERT", "Panels");
    zqtest::MsgBoxRecorder boxes;
    drag(work->imgVideo, {5, 5}, {45, 25});
    EXPECT_EQ(boxes.prompts(), QStringList{"数据保存不成功，请检查后重试！"});
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(buttonRow(3, 1), QRect(300, 300, 1200, 450));
    EXPECT_FALSE(work->dragBoxVisible());
}

TEST_F(Editing, DoubleClickOnAButtonShowsAHiddenPropertyWindow) {
    editTemplate();
    sheet.window()->hide();
    // The window is hidden beforehand so that the double click itself has to bring it back.
    QTest::mouseDClick(item(17), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sheet.window()->isVisible());
}

} // namespace
