// Rows behind the canvas's edits: new buttons and their ButtonIDs, deletion, stored places, the control area.
#include "EditingFixtures.h"

#include "Helpers.h"
#include "Pictures.h"
#include "canvas/CanvasEditing.h"

#include <QFile>

using namespace zq::designer;

namespace {

// Puts a button builder and two row counters on top of the editing database. A test calls build()
// to fill the tables, runs one function on cn, then compares read-back values or rows() snapshots
// taken before and after. Where a refused statement matters, failOn() makes that kind of statement
// fail on the named table.
class Rows : public zqtest::EditingDatabase {
protected:
    // Fills a record for template 1, panel 3. The requested id is a wish: InsertButtonRecord
    // returns the id really used. The over picture, mask switch and action type stay at the
    // record's own defaults, which the insertion test reads back as empty, false and 0.
    ButtonRecord newButton(int requested, TwipsBox box = {200, 300, 1600, 700}) {
        ButtonRecord r;
        r.templateId = 1;
        r.panelId = 3;
        r.buttonId = requested;
        r.box = box;
        r.font = QStringLiteral("宋体");
        r.fontSize = 10.5;
        r.foreColor = 0x00FF8000;
        r.maskColor = 0x00FF00FF;
        r.picture = normalButtonPicturePath(source);
        r.downPicture = downButtonPicturePath(source);
        return r;
    }
    int buttons(int templateId, int panelId) {
        return count("SELECT count(*) AS N FROM Buttons WHERE TemplateID=? AND PanelID=?",
                     {templateId, panelId});
    }
    // Counts the action rows of one button. Template and panel belong to the key, since button ids
    // repeat between templates.
    int actions(int templateId, int panelId, int buttonId) {
        return count("SELECT count(*) AS N FROM MouseAction WHERE TemplateID=? AND PanelID=? AND ButtonID=?",
                     {templateId, panelId, buttonId});
    }
};

// The limit is strict and applies to width and height separately. From 1000 to 1100 is 100 twips
// and makes nothing, 1101 gives 101 and does. A drag of 2000 by 50 is wide enough but too flat.
TEST(NewButtonBox, MoreThanHundredTwipsInBothDirectionsInEitherDrawingDirection) {
    struct Case {
        int x1, y1, x2, y2;
        bool makes;
    } cases[] = {
        {1000, 1000, 1100, 1100, false}, {1000, 1000, 1101, 1101, true},  {1101, 1101, 1000, 1000, true},
        {1000, 1000, 1101, 1100, false}, {1000, 1000, 1100, 1101, false}, {1000, 1000, 3000, 1050, false},
        {5000, 200, 1000, 3000, true},   {1000, 1000, 1000, 1000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNewButtonBox(c.x1, c.y1, c.x2, c.y2), c.makes)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    // The corners may come in either order: the smaller coordinates become the place and the
    // differences the size, so 3000 and 1000 give left 1000, width 2000.
    EXPECT_EQ(boxBetween(3000, 2500, 1000, 1000), boxBetween(1000, 1000, 3000, 2500));
    EXPECT_EQ(boxBetween(3000, 2500, 1000, 1000), (TwipsBox{1000, 1000, 2000, 1500}));
}

TEST(DropArithmetic, PlaceBoundAndLamp) {
    // One unit of the drag offset counts 15 twips: 1000 + 10 * 15 = 1150 and 500 - 4 * 15 = 440.
    EXPECT_EQ(dragPlace(1000, 500, {10, -4}), QPoint(1150, 440));
    // The button is 1200 by 450 and the container 9000 by 4500. A left edge at 9001 is past the
    // container, so the place becomes 9000 - 1200 = 7800. For the top, 4600 becomes 4500 - 450 =
    // 4050. The test is on the left and top edges, not on the far ones.
    struct Case {
        QPoint place;
        QPoint bounded;
    } cases[] = {
        {{-30, 200}, {0, 200}},       // left of the container
        {{400, -1}, {400, 0}},        // above it
        {{9001, 200}, {7800, 200}},   // left edge past the right edge: right edge on the container's edge
        {{400, 4600}, {400, 4050}},   // top edge past the bottom edge
        {{8500, 4400}, {8500, 4400}}, // edges inside, the button reaching past them: kept
        {{9000, 4500}, {9000, 4500}}, // on the edge exactly: kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(boundDrop(c.place, {1200, 450}, {9000, 4500}), c.bounded)
            << c.place.x() << "," << c.place.y();
    // The lamp stands 20 twips right of the button, 300 + 1200 + 20 = 1520, and is centred on its
    // height: 300 + (450 - 150) / 2 = 450. With height 451 the half of 301 is cut to 150, giving
    // the same place.
    EXPECT_EQ(lampPlace({300, 300, 1200, 450}, 150), QPoint(1520, 450));
    EXPECT_EQ(lampPlace({300, 300, 1200, 451}, 150), QPoint(1520, 450)) << "remainder dropped";
}

TEST_F(Rows, InsertedRowHoldsTheNewButtonsValues) {
    build();
    const int id = InsertButtonRecord(cn, newButton(4));
    EXPECT_EQ(id, 4);
    auto r = readButtonRecord(cn, 1, 3, 4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->box, (TwipsBox{200, 300, 1600, 700}));
    EXPECT_EQ(r->font, "宋体");
    EXPECT_DOUBLE_EQ(r->fontSize, 10.5);
    EXPECT_EQ(r->foreColor, 0x00FF8000u);
    EXPECT_EQ(r->maskColor, 0x00FF00FFu);
    EXPECT_FALSE(r->useMaskColor);
    const QString folder = QString(source).replace('/', '\\'); // rows spell paths with backslashes only
    EXPECT_EQ(r->picture, folder + "\\Template\\Default\\正常按钮.JPG");
    EXPECT_EQ(r->overPicture, "");
    EXPECT_EQ(r->downPicture, folder + "\\Template\\Default\\按下按钮.JPG");
    EXPECT_EQ(r->actionType, 0);
    // Insertion writes the Buttons row alone; a new button starts without any MouseAction row.
    EXPECT_EQ(actions(1, 3, 4), 0);
    EXPECT_FALSE(cn.inTransaction());
}

TEST_F(Rows, AStaleIdNeverTakesOverAnExistingButton) {
    build(5);
    const QStringList before = rows("Buttons");
    // The cases build on each other, because each insertion raises the highest id. A request above
    // the highest id is kept, otherwise the highest plus one is used: 2 gives 6 after ids 1 to 5,
    // 20 is kept, and 12 then gives 21. Reordering the cases changes the expected ids.
    struct Case {
        int requested;
        int expected;
    } cases[] = {{2, 6}, {5, 7}, {0, 8}, {-3, 9}, {20, 20}, {12, 21}};
    for (const auto& c : cases)
        EXPECT_EQ(InsertButtonRecord(cn, newButton(c.requested)), c.expected);
    // The old rows are all still there, unchanged.
    const QStringList after = rows("Buttons");
    for (const auto& row : before)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    // Five built rows plus one for each of the six cases, so no insertion replaced a row.
    EXPECT_EQ(buttons(1, 3), 5 + 6);
}

TEST_F(Rows, DrawnButtonIdCountsEveryTemplateAndStartsAtOne) {
    // Template 1 gets three buttons on panel 3 and template 2 gets seven. An id counted within
    // template 1 alone would be 4, not 8.
    build(3, 7);
    EXPECT_EQ(drawnButtonId(cn, 3), 8) << "template 2 has buttons up to 7 on panel 3";
    EXPECT_EQ(drawnButtonId(cn, 4), 1) << "no button on panel 4 anywhere";
    // Drawn, then dropped with a stale next id, then drawn: three distinct ids.
    const int a = InsertButtonRecord(cn, newButton(drawnButtonId(cn, 3)));
    const int b = InsertButtonRecord(cn, newButton(4));
    // The id is asked for again after the second insertion is stored. That insertion moved the
    // stale 4 up to 9, so the drawn id is now 10.
    const int c = InsertButtonRecord(cn, newButton(drawnButtonId(cn, 3)));
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(c, 10);
}

TEST_F(Rows, FailedInsertThrowsAndLeavesNoRowNorOpenTransaction) {
    build();
    failOn("INSERT", "Buttons");
    const QStringList before = rows("Buttons");
    // Insertion reports failure by throwing, while DeleteButtonRecords and the place functions
    // return false. Callers have to handle both styles.
    EXPECT_THROW(InsertButtonRecord(cn, newButton(4)), zq::db::DbError);
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(rows("Buttons"), before);
}

TEST_F(Rows, DeletionRemovesTheButtonsRowsOnly) {
    build(3, 3);
    // Checked first, so that the zero after the deletion shows rows being removed and not rows
    // that were missing all along.
    ASSERT_EQ(actions(1, 3, 2), 2);
    EXPECT_TRUE(DeleteButtonRecords(cn, 1, 3, 2));
    EXPECT_FALSE(readButtonRecord(cn, 1, 3, 2));
    EXPECT_EQ(actions(1, 3, 2), 0);
    EXPECT_EQ(buttons(1, 3), 2);
    // Buttons 1 and 3 of the same panel keep two actions each.
    EXPECT_EQ(actions(1, 3, 1) + actions(1, 3, 3), 4);
    EXPECT_TRUE(readButtonRecord(cn, 2, 3, 2)) << "the other template's button 2 stays";
    EXPECT_EQ(actions(2, 3, 2), 2);
    EXPECT_FALSE(cn.inTransaction());
}

TEST_F(Rows, FailedDeletionRollsBackTheActionsToo) {
    build();
    // Only the delete on Buttons is made to fail. The action rows are already gone by then, so
    // they survive only if both deletes share one transaction.
    failOn("DELETE", "Buttons");
    const QStringList buttonsBefore = rows("Buttons");
    const QStringList actionsBefore = rows("MouseAction");
    EXPECT_FALSE(DeleteButtonRecords(cn, 1, 3, 2));
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(rows("Buttons"), buttonsBefore);
    EXPECT_EQ(rows("MouseAction"), actionsBefore) << "the action rows deleted first are back";
}

TEST_F(Rows, StoringAPlaceWritesOneRowAndNothingElse) {
    build();
    const QStringList actionsBefore = rows("MouseAction");
    QStringList expected = rows("Buttons");
    // Both 40000 and 35000 lie above 32767, so a place squeezed through a signed 16-bit value
    // would not read back equal.
    ASSERT_TRUE(storeButtonPlace(cn, 1, 3, 2, {40000, 35000, 1300, 500})) << "32-bit twips";
    EXPECT_EQ(storedButtonPlace(cn, 1, 3, 2), (TwipsBox{40000, 35000, 1300, 500}));
    EXPECT_EQ(storedButtonPlace(cn, 2, 3, 2), (TwipsBox{2800, 0, 1200, 450}));
    QStringList after = rows("Buttons");
    int changed = 0;
    // Counts rows that have no identical row in the earlier snapshot. Exactly one may differ, the
    // button that was moved.
    for (const auto& row : after)
        changed += expected.contains(row) ? 0 : 1;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(rows("MouseAction"), actionsBefore);

    ASSERT_TRUE(storePanelPlace(cn, 1, 1, {0, 2500, 9600, 5000}));
    EXPECT_EQ(storedPanelPlace(cn, 1, 1), (TwipsBox{0, 2500, 9600, 5000}));
    EXPECT_EQ(storedPanelPlace(cn, 1, 0), (TwipsBox{0, 0, 12000, 9000}));
}

TEST_F(Rows, StoringAMissingOrRefusedRowReportsFailure) {
    build();
    // An update that matches no row is no database error, yet it has to be reported as a failure.
    // These two checks come before failOn() so that the missing row is their only cause.
    EXPECT_FALSE(storeButtonPlace(cn, 1, 3, 99, {0, 0, 1000, 1000}));
    EXPECT_FALSE(storePanelPlace(cn, 1, -6, {0, 0, 1000, 1000}));
    failOn("UPDATE", "Buttons");
    EXPECT_FALSE(storeButtonPlace(cn, 1, 3, 2, {0, 0, 1000, 1000}));
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(storedButtonPlace(cn, 1, 3, 2), (TwipsBox{2800, 0, 1200, 450}));
}

TEST_F(Rows, DefaultButtonPicturesAreWrittenAsBitmapsWhenMissingOnly) {
    ASSERT_TRUE(ensureDefaultButtonPictures(source));
    const QString normal = zq::NativePath(normalButtonPicturePath(source));
    const QString down = zq::NativePath(downButtonPicturePath(source));
    QFile f(normal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), "BM") << "a bitmap whatever the extension says";
    f.close();
    EXPECT_FALSE(zq::loadPicture(downButtonPicturePath(source)).isNull());
    // An existing file stays as it is.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These bytes are no picture. They must survive the second call, so an existing file is judged
    // by its presence and not by its content.
    f.write("mine");
    f.close();
    ASSERT_TRUE(ensureDefaultButtonPictures(source));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
    EXPECT_TRUE(QFile::exists(down));
}

TEST_F(Rows, ControlAreaRowIsMadeWithItsDefaultsWhenMissing) {
    build();
    // build() makes this row, so it is removed to reach the path that creates it.
    cn.execute("DELETE FROM Panels WHERE PanelID=1");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // The 3 ends up in the name, "Panel 3"; the row itself is stored under PanelID 1.
    auto stored = ensureControlAreaRow(cn, 1, source, 3, {1500, 3000, 9000, 4500}, picture);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, QString(source).replace('/', '\\') + "\\Template\\Default\\Module.bmp");
    auto rs = cn.query("SELECT * FROM Panels WHERE TemplateID=1 AND PanelID=1");
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("Name"), "Panel 3");
    EXPECT_EQ(rs.text("Description"), "ZQ智能中央控制系统");
    EXPECT_EQ(rs.int32("PanelLeft"), 1500);
    EXPECT_EQ(rs.int32("PanelTop"), 3000);
    EXPECT_EQ(rs.int32("PanelWidth"), 9000);
    EXPECT_EQ(rs.int32("PanelHeight"), 4500);
    const QImage written = zq::loadPicture(*stored);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), picture.size());
    // The exact colour comes back because the picture is written without loss.
    EXPECT_EQ(QColor(written.pixel(5, 5)), QColor(10, 200, 30));
    // A second call finds the row and changes nothing.
    const QStringList before = rows("Panels");
    // Other numbers and another box are passed on purpose: with the row present they are ignored
    // and the stored picture path is returned.
    EXPECT_EQ(ensureControlAreaRow(cn, 1, source, 5, {0, 0, 100, 100}, picture), stored);
    EXPECT_EQ(rows("Panels"), before);
}

} // namespace
