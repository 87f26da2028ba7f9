// Command sizes, area capacities, per-model constants, the in-memory command table, start-up readings.
#include "PanelState.h"
#include "Globals.h"
#include "Settings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::panel;

TEST(CommandLength, BytesPerKind) {
    const std::vector<std::pair<int, int>> cases = {
        {1, 2},  {9, 2},  {10, 2}, {11, 2}, {12, 2},   {13, 2},   {21, 2},  {22, 2}, {3, 3},  {4, 3},
        {14, 3}, {20, 3}, {32, 3}, {33, 3}, {-1, 3},   {-200, 3}, {-300, 3}, {8, 1}, {16, 1}, {2, 0},
        {5, 0},  {6, 0},  {7, 0},  {15, 0}, {17, 0},   {0, 0},    {100, 0}};
    for (auto [kind, bytes] : cases) EXPECT_EQ(CommandLength(kind), bytes) << "kind " << kind;
}

TEST(PanelTypeTable, ModelZeroIsACopyOfModelTwo) {
    const PanelTypeTableT t = makePanelTypeTable();
    EXPECT_EQ(t[0], t[2]);
    EXPECT_EQ(t[1], (PanelTypeRow{98, 50, 12800, 16000, 22400, 176}));
    EXPECT_EQ(t[2], (PanelTypeRow{112, 31, 16384, 19584, 27776, 221}));
}

TEST(AreaCapacity, KeysAndStartUpCommandsByModel) {
    struct Case {
        int panelType, button, area, bytes;
    } cases[] = {{1, 5, 0, 128}, {1, 5, 1, 64}, {2, 0, 1, 64}, {1, -1, 0, 256}, {2, -1, 0, 512}, {0, -1, 0, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(areaCapacity(c.panelType, c.button, c.area), c.bytes) << c.panelType << "/" << c.button;
}

TEST(PanelActionTable, CommandsOfOneAreaInListOrderAndReplacementRenumbers) {
    PanelActionTable t;
    auto row = [](qint64 id, int button, int area, int index, int kind) {
        PanelAction a;
        a.ID = id;
        a.ButtonID = button;
        a.PressOrder = area;
        a.ListIndex = index;
        a.CommandID = kind;
        return a;
    };
    t.rows() = {row(1, 3, 0, 2, 1), row(2, 3, 1, 0, 14), row(3, 3, 0, 0, 4), row(4, 7, 0, 1, 3), row(5, 3, 0, 1, 16)};
    auto list = t.commandsOf(3, 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ID, 3);
    EXPECT_EQ(list[1].ID, 5);
    EXPECT_EQ(list[2].ID, 1);
    EXPECT_EQ(t.areaBytes(3, 0), 3 + 1 + 2);

    std::vector<PanelAction> reordered = {list[2], row(-1, 0, 0, 9, 12), list[0]};
    t.replaceCommands(8, 3, 0, reordered);
    auto after = t.commandsOf(3, 0);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].ID, 1);
    EXPECT_EQ(after[1].ID, -1);
    EXPECT_EQ(after[1].ButtonID, 3);
    EXPECT_EQ(after[1].PSetID, 8);
    EXPECT_EQ(after[2].ID, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i].ListIndex, i);
    // Other areas are untouched.
    EXPECT_EQ(t.commandsOf(3, 1).size(), 1u);
    EXPECT_EQ(t.commandsOf(7, 0).size(), 1u);
    EXPECT_EQ(t.count(), 5);
}

class PanelSettingsTest : public zqtest::TempFolderTest {};

TEST_F(PanelSettingsTest, PanelTypeDefaultsAndRepair) {
    struct Case {
        const char* stored; // nullptr: missing
        int expected;
        const char* afterwards; // nullptr: still missing
    } cases[] = {{nullptr, 1, nullptr}, {"0", 1, "1"}, {"2", 2, "2"}, {"1", 1, "1"}, {"9", 1, "9"}};
    setCurrentProgram(Program::Panel);
    for (const Case& c : cases) {
        DeleteRegSetting(Reg::PanelType);
        if (c.stored) SaveRegSetting(Reg::PanelType, QString::fromLatin1(c.stored));
        EXPECT_EQ(readPanelTypeSetting(), c.expected) << (c.stored ? c.stored : "missing");
        const QString now = GetRegSetting(Reg::PanelType, QStringLiteral("<none>"));
        EXPECT_EQ(now, c.afterwards ? QString::fromLatin1(c.afterwards) : QStringLiteral("<none>"));
    }
}

TEST_F(PanelSettingsTest, VersionDefaultDependsOnTheCaller) {
    DeleteRegSetting(Reg::Version);
    EXPECT_EQ(readControllerTypeSetting(1), 1);
    EXPECT_EQ(readControllerTypeSetting(2), 2);
    SaveRegSetting(Reg::Version, QStringLiteral("4"));
    EXPECT_EQ(readControllerTypeSetting(1), 4);
}
