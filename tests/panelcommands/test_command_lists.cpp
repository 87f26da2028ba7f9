// A key's command lists: capacity, insertion after the selection, removal and renumbering.
#include "PanelCommandFixture.h"
#include "PanelImage.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

using namespace zq::panel;

namespace zqtest {
namespace {

// Exercises adding and removing commands on a key against the byte capacity of its area. The
// editor keeps the bytes used in the tag of lstCommand and the capacity in the tag of
// cboActionOrder, and the tests read both as text. A delay (kind 14) takes 3 bytes, an LED command
// (13) 2 and a release (16) 1. Besides the totals, the tests follow the stored rows, whose
// ListIndex must stay gapless from 0, and the list selection and parameter page that go with them.
std::vector<int> kinds(const std::vector<PanelAction>& rows) {
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.CommandID);
    return out;
}
std::vector<int> indices(const std::vector<PanelAction>& rows) {
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.ListIndex);
    return out;
}

TEST_F(PanelEditorTest, FirstAreaFillsExactlyToCapacity) {
    openSet(1, 1);
    selectKey(3);
    for (int i = 0; i < 42; ++i)
        addRow(14, 0, 0, 100 + i); // 126 bytes
    // The rows were stored without the editor's knowledge. Moving to another key and back makes it
    // read them and recount the bytes; selecting key 3 again directly would not count as a change
    // of key.
    selectKey(4);
    selectKey(3);
    EXPECT_EQ(zq::ui::tag(ed->lstCommand), "126");
    MsgBoxRecorder boxes;
    addCommand("LED控制"); // 2 bytes: 128
    EXPECT_EQ(zq::ui::tag(ed->lstCommand), "128");
    addCommand("按纽释放操作"); // 1 more byte: refused
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, "该命令区已经填满，不能添加该命令！");
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    // The 42 delays and the LED command: the refused release must leave no row behind.
    EXPECT_EQ(areaRows().size(), 43u);
}

TEST_F(PanelEditorTest, SecondAreaTakesTwentyOneDelaysAndOneRelease) {
    openSet(1, 1);
    selectKey(3, 1);
    EXPECT_EQ(zq::ui::tag(ed->cboActionOrder), "64");
    // 21 delays take 63 bytes and the release one more, which fills the 64 exactly. The next
    // release would need 65 and is refused.
    for (int i = 0; i < 21; ++i)
        addCommand("命令延迟");
    addCommand("按纽释放操作");
    EXPECT_EQ(zq::ui::tag(ed->lstCommand), "64");
    MsgBoxRecorder boxes;
    addCommand("按纽释放操作");
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(areaRows().size(), 22u);
    for (const auto& r : areaRows())
        EXPECT_EQ(r.PressOrder, 1);
}

TEST_F(PanelEditorTest, StartupCapacityIsWhatThePanelReceivesOfTheStartupStream) {
    // A type-1 panel receives 128 bytes from the stream's start, types 2 and 0 512; each key with
    // second-area commands takes two of them first. Type 0 keeps the first area's 128.
    struct Case {
        int panel;
        int markedKeys;
        const char* capacity;
    } cases[] = {{1, 0, "128"}, {1, 3, "122"}, {2, 0, "512"}, {2, 3, "506"}, {0, 0, "128"}, {0, 3, "128"}};
    for (const Case& c : cases) {
        // Labels a failure with both inputs in one number: 23 is panel type 2 with three marked
        // keys.
        SCOPED_TRACE(c.panel * 10 + c.markedKeys);
        // The rows are shared between the cases, so marks left by the previous one would lower
        // this capacity too.
        rsPanelAction.clear();
        openSet(2, c.panel);
        for (int k = 0; k < c.markedKeys; ++k) {
            // Area 1 is what makes a key count. Three such keys take 3 * 2 = 6 bytes, giving 128 -
            // 6 = 122 on type 1 and 512 - 6 = 506 on type 2.
            selectKey(10 + k, 1);
            addCommand("命令延迟");
            addCommand("命令延迟"); // a key counts once, however many commands it has
        }
        ed->selectStartup();
        EXPECT_EQ(zq::ui::tag(ed->cboActionOrder), c.capacity);
        EXPECT_EQ(ed->intCurrentButton, -1);
        EXPECT_TRUE(ed->cboActionOrder->isHidden());
        EXPECT_FALSE(ed->lblActionOrder->isHidden());
    }
}

TEST_F(PanelEditorTest, StartupCommandsTheEditorTakesAreWrittenOnAType1Panel) {
    openSet(1, 1);
    selectKey(5, 1);
    // One command in the second area of key 5 costs the start-up commands two bytes, leaving 126,
    // which is exactly 42 delays of 3 bytes.
    addCommand("按纽释放操作");
    ed->selectStartup();
    MsgBoxRecorder boxes;
    for (int i = 0; i < 42; ++i)
        addCommand("命令延迟"); // 126 bytes after the key's mark
    EXPECT_TRUE(boxes.calls().empty());
    addCommand("按纽释放操作");
    EXPECT_EQ(boxes.prompts(), QStringList{"该命令区已经填满，不能添加该命令！"});
    EXPECT_EQ(rsPanelAction.commandsOf(-1, 0).size(), 42u);
    const auto built = buildPanelImage(rsPanelAction.rows(), rsRsCode, rsIrCode, 1);
    ASSERT_TRUE(built.image.has_value()) << built.refusal.toStdString();
    // The stream starts at 22400 with the two-byte mark, whose second byte carries the key number
    // plus 0x80. The delays then fill 22402 to 22527, the 128th byte.
    EXPECT_EQ(quint8(built.image->bytes.at(22400 + 1)), 0x80 + 5);
    EXPECT_EQ(quint8(built.image->bytes.at(22527)), 0); // the last delay's low byte, the last byte sent
}

TEST_F(PanelEditorTest, NewCommandGoesAfterTheSelection) {
    struct Case {
        int selected;
        std::vector<int> kinds;
    };
    const Case cases[] = {{-1, {14, 13, 16, 32}}, {1, {13, 16, 14, 32}}, {2, {13, 16, 32, 14}}};
    for (const auto& c : cases) {
        rsPanelAction.clear();
        openSet(2, 1);
        selectKey(5);
        addRow(13, 47, 255, 11);
        addRow(16, 255, 255, 12);
        addRow(32, 0, 0, 13);
        selectKey(6);
        selectKey(5);
        // With -1 no list row is selected, and the new command is expected at the front.
        if (c.selected >= 0) selectCommand(c.selected);
        addCommand("命令延迟");
        const auto rows = areaRows();
        EXPECT_EQ(kinds(rows), c.kinds) << c.selected;
        EXPECT_EQ(indices(rows), (std::vector<int>{0, 1, 2, 3}));
        // The insertion point is one past the selection: selecting row 1 puts the delay at 2 and
        // moves kind 32 from 2 to 3.
        const int at = c.selected + 1;
        EXPECT_EQ(ed->lstCommand->currentRow(), at);
        EXPECT_EQ(ed->lstCommand->item(at)->data(Qt::UserRole).toInt(), -100);
        EXPECT_EQ(rows[at].ID, -1);
        EXPECT_EQ(rows[at].PSetID, 7);
        EXPECT_EQ(rows[at].ButtonID, 5);
        EXPECT_EQ(ed->shownPage(), 9); // the delay page of the new command
    }
}

TEST_F(PanelEditorTest, RemovingRenumbersAndEmptyListShowsEmptyPage) {
    openSet(2, 1);
    selectKey(8);
    addRow(13, 47, 255, 21);
    addRow(14, 0, 10, 22);
    addRow(16, 255, 255, 23);
    selectKey(9);
    selectKey(8);
    selectCommand(1);
    // Double-clicking a listed command removes it. The bytes drop from 2 + 3 + 1 = 6 to 3, the
    // release moves from index 2 to 1, and the selection falls back to row 0 with the LED page.
    ed->lstCommand_DblClick();
    auto rows = areaRows();
    EXPECT_EQ(kinds(rows), (std::vector<int>{13, 16}));
    EXPECT_EQ(indices(rows), (std::vector<int>{0, 1}));
    EXPECT_EQ(ed->lstCommand->currentRow(), 0);
    EXPECT_EQ(ed->shownPage(), 6);
    EXPECT_EQ(zq::ui::tag(ed->lstCommand), "3");

    rsPanelAction.clear();
    selectKey(9);
    addRow(14, 0, 0, 30);
    selectKey(8);
    selectKey(9);
    selectCommand(0);
    ed->lstCommand_DblClick();
    EXPECT_TRUE(areaRows().empty());
    EXPECT_EQ(ed->lstCommand->count(), 0);
    EXPECT_EQ(zq::ui::tag(ed->lstCommand), "0");
    EXPECT_EQ(ed->shownPage(), kEmptyPage);
}

TEST_F(PanelEditorTest, SeparatorAndNoSelectionAddNothing) {
    openSet(2, 1);
    selectKey(2);
    addCommand(kSeparatorText);
    // The handler is called directly with no current entry, so it has to cope with a null item.
    ed->lstCommandName->setCurrentItem(nullptr);
    ed->lstCommandName_DblClick();
    EXPECT_TRUE(areaRows().empty());
    EXPECT_EQ(ed->lstCommand->count(), 0);
}

TEST_F(PanelEditorTest, KindMissingFromCatalogueCountsButIsNotListed) {
    openSet(2, 1); // model 2 has no relay command
    selectKey(4);
    addRow(1, 0, 255, 40);
    addRow(13, 47, 255, 41);
    selectKey(5);
    selectKey(4);
    EXPECT_EQ(listed(), QStringList{"LED控制"});
    // The relay command still occupies its 2 bytes beside the LED command's 2, although the list
    // shows one entry.
    EXPECT_EQ(zq::ui::tag(ed->lstCommand), "4");
    // The hidden command keeps its place when one is added after the listed one.
    selectCommand(0);
    // List row 0 is stored row 1 here. The insertion must go by the stored position, 2, because
    // using the list position would put the delay between the relay and LED commands.
    addCommand("命令延迟");
    EXPECT_EQ(kinds(areaRows()), (std::vector<int>{1, 13, 14}));
}

TEST_F(PanelEditorTest, ClickingTheSelectedKeyAgainKeepsTheArea) {
    openSet(1, 1);
    selectKey(10, 1);
    // Calls the editor itself, since the fixture's selectKey would set the area and hide what is
    // being checked.
    ed->selectKey(10);
    EXPECT_EQ(ed->cboActionOrder->currentIndex(), 1);
    ed->selectKey(11);
    EXPECT_EQ(ed->cboActionOrder->currentIndex(), 0);
}

} // namespace
} // namespace zqtest
