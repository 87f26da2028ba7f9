// Panel sets in the database: headers, copies, deletion, reading and saving the command rows.
#include "PanelFixture.h"
#include "PanelSetStore.h"

#include "Globals.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::panel;

namespace {

// Fixture for calls made straight on the store functions over cnMain, with no window involved.
// addAction hands back the key of the new row, which later checks use to tell an updated row from
// a replaced one.
class PanelStoreTest : public paneltest::PanelDbTest {
protected:
    // A fixed time lets stored stamps be compared exactly. It differs from the 2020-01-01 08:00
    // that addSet gives by default, so a missing stamp shows up.
    const QDateTime now{QDate(2024, 3, 5), QTime(10, 30)};
    int setRows(int psetId) {
        return count(QStringLiteral("SELECT COUNT(*) FROM PanelButtonAction WHERE PSetID=?"), {psetId});
    }
};

} // namespace

// The ids do not follow the dates: 2022, 2021, 2020 gives 2, 3, 1, so an order by id would fail.
// The next id is one past the highest, here 3 + 1 = 4.
TEST_F(PanelStoreTest, ListIsNewestFirstThenCompanyAndAuthor) {
    addSet(1, QStringLiteral("甲"), 1, 1, false, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    addSet(2, QStringLiteral("乙"), 1, 1, false, QDateTime(QDate(2022, 1, 1), QTime(0, 0)));
    addSet(3, QStringLiteral("丙"), 2, 2, true, QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
    auto sets = listPanelSets(cnMain);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].PsetID, 2);
    EXPECT_EQ(sets[1].PsetID, 3);
    EXPECT_TRUE(sets[1].isFactory);
    EXPECT_EQ(sets[1].PanelType, 2);
    EXPECT_EQ(sets[2].PsetID, 1);
    EXPECT_EQ(nextPanelSetId(cnMain), 4);
}

TEST_F(PanelStoreTest, NextIdOfAnEmptyTableIsOne) {
    EXPECT_EQ(nextPanelSetId(cnMain), 1);
}

// The id takes exactly four columns before the name: 7 gets three spaces, 12345 loses its last
// digit. The text therefore cannot be turned back into an id.
TEST_F(PanelStoreTest, ItemTextCutsLongIdsAndPadsShortOnes) {
    EXPECT_EQ(panelSetItemText(7, QStringLiteral("会议室")), QStringLiteral("7   会议室"));
    EXPECT_EQ(panelSetItemText(12345, QStringLiteral("A")), QStringLiteral("1234A"));
}

// The save returns true for an added header and false for an updated one. On the update the models
// 0 and 1 in the header are ignored and CreateTime stays, while author and LastUpdateTime change.
TEST_F(PanelStoreTest, HeaderSaveAddsOrUpdatesKeepingModelsOfAnExistingSet) {
    PanelSetHeader h;
    h.PsetID = 5;
    h.PSetName = QStringLiteral("  一楼 ");
    h.PanelType = 2;
    h.ControlerType = 4;
    EXPECT_TRUE(savePanelSetHeader(cnMain, h, now));
    auto stored = readPanelSet(cnMain, 5);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->PSetName, QStringLiteral("  一楼 "));
    EXPECT_EQ(stored->PanelType, 2);
    EXPECT_EQ(stored->ControlerType, 4);
    EXPECT_EQ(stored->CreateTime, now);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PSet WHERE PSetID=5 AND Author IS NULL")), 1);

    h.PanelType = 0;
    h.ControlerType = 1;
    h.Author = QStringLiteral("张");
    const QDateTime later = now.addDays(1);
    EXPECT_FALSE(savePanelSetHeader(cnMain, h, later));
    stored = readPanelSet(cnMain, 5);
    EXPECT_EQ(stored->PanelType, 2);
    EXPECT_EQ(stored->ControlerType, 4);
    EXPECT_EQ(stored->Author, QStringLiteral("张"));
    EXPECT_EQ(stored->CreateTime, now);
    EXPECT_EQ(stored->LastUpdateTime, later);
}

// The copy returns the number of command rows it took: two here, without the row of set 2.
TEST_F(PanelStoreTest, CopyTakesEveryCommandAndDeleteRemovesBoth) {
    addSet(1, QStringLiteral("源"), 2, 4);
    addAction(1, -1, 0, 0, 14, 5);
    addAction(1, 3, 1, 0, 1, 7);
    addAction(2, 3, 0, 0, 1, 7); // another set
    auto src = readPanelSet(cnMain, 1);
    EXPECT_EQ(copyPanelSet(cnMain, *src, 9, now), 2);
    auto copy = readPanelSet(cnMain, 9);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->PSetName, QStringLiteral("复制 源"));
    EXPECT_EQ(copy->PanelType, 2);
    EXPECT_EQ(copy->ControlerType, 4);
    EXPECT_EQ(copy->LastUpdateTime, now);
    auto rows = readPanelActions(cnMain, 9);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ButtonID, -1);
    EXPECT_EQ(rows[0].Para1, 5);
    EXPECT_EQ(rows[1].PressOrder, 1);

    // Deleting the source after the copy shows that the copy has rows of its own.
    deletePanelSet(cnMain, 1);
    EXPECT_FALSE(readPanelSet(cnMain, 1));
    EXPECT_EQ(setRows(1), 0);
    EXPECT_EQ(setRows(9), 2);
}

// Header and command rows must be written as one unit. Otherwise a copy refused because id 2 is
// taken could leave commands of set 1 under the header of set 2.
TEST_F(PanelStoreTest, CopyUnderATakenIdRollsBackEveryRow) {
    addSet(1, QStringLiteral("源"));
    addSet(2, QStringLiteral("占用"));
    addAction(1, 0, 0, 0, 1);
    auto src = readPanelSet(cnMain, 1);
    EXPECT_THROW(copyPanelSet(cnMain, *src, 2, now), db::DbError);
    EXPECT_EQ(setRows(2), 0);
    EXPECT_EQ(readPanelSet(cnMain, 2)->PSetName, QStringLiteral("占用"));
}

TEST_F(PanelStoreTest, SaveUpdatesFoundRowsInsertsNewOnesOnceAndDeletesRemoved) {
    addSet(1, QStringLiteral("一"));
    addSet(2, QStringLiteral("二"));
    const qint64 keep = addAction(1, 4, 0, 0, 1, 1);
    const qint64 gone = addAction(1, 4, 0, 1, 3, 2);
    const qint64 other = addAction(2, 4, 0, 0, 1, 1);
    // Every row starts out marked, so the removed row must be deleted in spite of its old mark,
    // and the check for Updated=0 further down cannot pass on a default value.
    cnMain.execute(QStringLiteral("UPDATE PanelButtonAction SET Updated=1"));

    PanelActionTable t;
    t.rows() = readPanelActions(cnMain, 1);
    ASSERT_EQ(t.count(), 2u);
    // Remove one, change one (also its kind, which a stored row keeps), add one.
    t.rows().erase(t.rows().begin() + 1);
    t.rows()[0].Para1 = 42;
    t.rows()[0].CommandID = 9;
    t.rows()[0].ListIndex = 1;
    PanelAction added;
    added.ButtonID = -1;
    added.CommandID = 14;
    added.Para1 = 30;
    t.rows().push_back(added);

    savePanelActions(cnMain, 1, t, now);
    auto stored = readPanelActions(cnMain, 1);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PanelButtonAction WHERE Id=?"), {gone}), 0);
    auto kept = std::find_if(stored.begin(), stored.end(), [&](auto& a) { return a.ID == keep; });
    ASSERT_NE(kept, stored.end());
    EXPECT_EQ(kept->Para1, 42);
    EXPECT_EQ(kept->ListIndex, 1);
    EXPECT_EQ(kept->CommandID, 1);
    // The save writes the key of an inserted row back into the table in memory. Without it the row
    // would still count as new and the second save would insert it again.
    const qint64 newKey = t.rows()[1].ID;
    EXPECT_GT(newKey, 0);
    EXPECT_NE(newKey, keep);
    // The other set's row is left alone, with its mark cleared.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PanelButtonAction WHERE Id=? AND Updated=0"), {other}), 1);
    EXPECT_EQ(readPanelSet(cnMain, 1)->LastUpdateTime, now);

    // A second save inserts nothing more.
    savePanelActions(cnMain, 1, t, now);
    EXPECT_EQ(setRows(1), 2);
    EXPECT_EQ(t.rows()[1].ID, newKey);
}

// A stored row that is missing from the table is deleted, so an empty table deletes both rows of
// the set.
TEST_F(PanelStoreTest, SavingAnEmptyTableDeletesTheSetsRowsAndStampsTheTime) {
    addSet(1, QStringLiteral("一"));
    addAction(1, 0, 0, 0, 1);
    addAction(1, 0, 1, 0, 1);
    PanelActionTable t;
    savePanelActions(cnMain, 1, t, now);
    EXPECT_EQ(setRows(1), 0);
    EXPECT_EQ(readPanelSet(cnMain, 1)->LastUpdateTime, now);
}

// A row is updated only where key and set both match. This key belongs to set 2, so the row enters
// set 1 as a new one and Para1 in set 2 stays 5 instead of becoming 99.
TEST_F(PanelStoreTest, ARowOfAnotherSetWithTheSameKeyIsNotOverwritten) {
    addSet(1, QStringLiteral("一"));
    addSet(2, QStringLiteral("二"));
    const qint64 foreign = addAction(2, 0, 0, 0, 1, 5);
    PanelActionTable t;
    PanelAction a;
    a.ID = foreign; // a key that names another set's row
    a.CommandID = 1;
    a.Para1 = 99;
    t.rows().push_back(a);
    savePanelActions(cnMain, 1, t, now);
    EXPECT_EQ(readPanelActions(cnMain, 2).at(0).Para1, 5);
    EXPECT_EQ(setRows(1), 1);
}

TEST_F(PanelStoreTest, AFailedSaveLeavesTheStoredSetAndTheMemoryKeys) {
    addSet(1, QStringLiteral("一"));
    const qint64 keep = addAction(1, 0, 0, 0, 1, 1);
    PanelActionTable t;
    t.rows() = readPanelActions(cnMain, 1);
    t.rows()[0].Para1 = 77;
    PanelAction added;
    added.CommandID = 14;
    t.rows().push_back(added);
    // Inserts are refused: the save fails after it has already updated the stored row.
    cnMain.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PanelButtonAction "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(savePanelActions(cnMain, 1, t, now), db::DbError);
    auto stored = readPanelActions(cnMain, 1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ID, keep);
    EXPECT_EQ(stored[0].Para1, 1);
    // The key in memory is still -1, the value of an unsaved row, so a repeated save would insert
    // the row instead of looking for one that was rolled back.
    EXPECT_EQ(t.rows()[1].ID, -1);
    EXPECT_EQ(readPanelSet(cnMain, 1)->LastUpdateTime, QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
}
