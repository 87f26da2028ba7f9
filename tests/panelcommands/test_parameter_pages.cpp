// Parameter pages: which page a command shows, what filling it does to the row, what edits store.
#include "PanelCommandFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

using namespace zq::panel;

namespace zqtest {
namespace {

// Drives the panel command editor through its own lists, boxes and buttons and checks both ends:
// the page on screen and the row in rsPanelAction. The helper show stores one command and selects
// it again, so that its page is filled from the row; the tests then edit the controls and read
// Para1 and Para2 back. The rows sit in a table shared by all cases, so the loops clear it before
// each case, and a reference returned by show is used only until the next clear.
class PagesTest : public PanelEditorTest {
protected:
    // One stored command on key 3, shown on its page.
    PanelAction& show(int model, int panel, int kind, int p1, int p2) {
        openSet(model, panel);
        selectKey(3);
        addRow(kind, p1, p2, 50);
        // Going to key 4 and back loads key 3 again with the added row in its list, so that
        // selectCommand(0) picks the stored command.
        selectKey(4);
        selectKey(3);
        selectCommand(0);
        // shownRow is an index into rows(), so the reference holds only while no row is added or
        // removed.
        return rsPanelAction.rows()[ed->shownRow()];
    }
};

TEST_F(PagesTest, PageByCommand) {
    struct Case {
        int model, kind, page;
        const char* title;
    };
    // A null title skips the text check. The two titled cases are on pages 0 and 2, which is why
    // the check below picks between just two labels.
    const Case cases[] = {{4, 10, 0, "监控视频切换"},   {4, 21, 2, "投影音频切换"}, {1, 16, 10, nullptr},
                          {1, 1, 3, nullptr},           {1, -200, 13, nullptr},     {4, 33, 12, nullptr},
                          {1, -1, kEmptyPage, nullptr}, {1, 32, 1, nullptr}};
    for (const auto& c : cases) {
        rsPanelAction.clear();
        show(c.model, 1, c.kind, 0, 0);
        EXPECT_EQ(ed->shownPage(), c.page) << c.kind;
        if (c.title) {
            EXPECT_EQ((c.page == 0 ? ed->labVideoTitle : ed->labAudioTitle)->text(), c.title);
        }
    }
}

TEST_F(PagesTest, FillingNormalisesOutOfRangeValues) {
    struct Case {
        int model, panel, kind, p1, p2;
        int wantP1, wantP2;
    };
    // Filling a page writes the value it shows back to the row. For example, 0x25 has bit 4 clear,
    // so the switch is off and only the low four bits stay: 5. 0x32 has bit 4 set and is kept
    // whole. A delay is Para1 * 256 + Para2, so 0 and 300 become 1 and 44.
    const Case cases[] = {
        {1, 1, 9, 9, 255, 0, 255},       // video input 9 shows input 1
        {1, 1, 1, 0x25, 255, 5, 255},    // switch off keeps bits 0-3
        {1, 1, 1, 0x32, 255, 0x32, 255}, // switch on: all bits kept
        {1, 1, 20, 300, 2, 255, 2},      // delayed power-off time clamped
        {1, 1, 14, 0, 300, 1, 44},       // delay split again
        {2, 1, 4, 3, 5, 2, 5},           // QLX: output 3 becomes the last output, 2
        {1, 1, 4, 0xC1, 5, 1, 5},        // bits 6-7 cleared when the output is chosen
        {1, 1, 13, 60, 255, 47, 255},    // key code 60 is not on panel model 1: LED 0, status off
        {4, 1, 33, 14, 3, 14, 3},        // mute shown, nothing written
    };
    for (const auto& c : cases) {
        rsPanelAction.clear();
        PanelAction& a = show(c.model, c.panel, c.kind, c.p1, c.p2);
        EXPECT_EQ(a.Para1, c.wantP1) << c.kind << " " << c.p1;
        EXPECT_EQ(a.Para2, c.wantP2) << c.kind << " " << c.p1;
    }
}

TEST_F(PagesTest, TypedValuesAreClampedAndEncoded) {
    struct Case {
        int model, panel, kind;
        // A pointer to member, so one table can name a different text box of the editor in each
        // case.
        QLineEdit* PanelCommandEditor::*box;
        const char* typed;
        const char* shown;
        int p1, p2;
    };
    // The box and the row may differ: "abc" stays on screen while 0 is stored, and an empty LED
    // box stores key code 47, the code of LED 0. Numbers over the limit are cut in the box too.
    // The limit depends on the field: 65535 for a delay held in two bytes, 255 for a time held in
    // one, and the last LED of the model, 50 or 31.
    const Case cases[] = {
        {1, 1, 14, &PanelCommandEditor::txtDelayTime, "65536", "65535", 255, 255},
        {1, 1, 14, &PanelCommandEditor::txtDelayTime, "300", "300", 1, 44},
        {1, 1, 14, &PanelCommandEditor::txtDelayTime, "abc", "abc", 0, 0},
        {1, 1, 20, &PanelCommandEditor::txtProjectTime, "300", "255", 255, 0},
        {1, 1, 13, &PanelCommandEditor::txtLedIndex, "60", "50", 39, 0}, // LED 50 is key code 39
        {2, 2, 13, &PanelCommandEditor::txtLedIndex, "60", "31", 31, 0},
        {1, 1, 13, &PanelCommandEditor::txtLedIndex, "", "", 47, 0},
    };
    for (const auto& c : cases) {
        rsPanelAction.clear();
        show(c.model, c.panel, c.kind, 0, 0);
        (ed.get()->*c.box)->setText(QString::fromUtf8(c.typed));
        const PanelAction& a = rsPanelAction.rows()[ed->shownRow()];
        EXPECT_EQ((ed.get()->*c.box)->text(), c.shown) << c.typed;
        EXPECT_EQ(a.Para1, c.p1) << c.typed;
        EXPECT_EQ(a.Para2, c.p2) << c.typed;
    }
}

TEST_F(PagesTest, NewLedCommandShowsLedZeroOff) {
    openSet(1, 1);
    selectKey(3);
    addCommand("LED控制");
    EXPECT_EQ(ed->shownPage(), 6);
    EXPECT_EQ(ed->txtLedIndex->text(), "0");
    EXPECT_EQ(ed->comLedStatus->currentText(), "熄灭");
    // Status index 1 adds 64 to the key code, so LED 0 goes from 47 to 111.
    ed->comLedStatus->setCurrentIndex(1);
    EXPECT_EQ(rsPanelAction.rows()[ed->shownRow()].Para1, 64 + 47);
}

TEST_F(PagesTest, SendCodePageReadsAndStoresSerialSettings) {
    PanelAction& a = show(1, 1, 32, 53, 5);
    EXPECT_EQ(ed->cboRS波特率->currentText(), "19200");
    EXPECT_EQ(ed->cboRs奇偶校验->currentText(), "奇校验");
    EXPECT_EQ(ed->cboRS232->currentData().toInt(), 5);
    ed->cboRs奇偶校验->setCurrentIndex(2); // 偶校验: stored when the list loses the focus
    // Choosing an entry alone must not touch the row yet.
    EXPECT_EQ(a.Para1, 53);
    // The store hangs on losing the focus, so the list has to hold it before commitEdits runs.
    ed->cboRs奇偶校验->setFocus();
    ed->commitEdits();
    EXPECT_EQ(a.Para1, 37);
}

TEST_F(PagesTest, SwitchAndInfraredEdits) {
    PanelAction& sw = show(1, 1, 1, 0, 255);
    ed->comSwitchSelect->setCurrentIndex(2);
    // The on state is bit 4 above the switch index: 16 + 2 gives 18, and switching off leaves the
    // 2.
    ed->LabSwitchON->click();
    EXPECT_EQ(sw.Para1, 18);
    ed->LabSwitchOFF->click();
    EXPECT_EQ(sw.Para1, 2);

    // The reference sw must not be used after this clear.
    rsPanelAction.clear();
    PanelAction& ir = show(1, 1, 3, 0, 0);
    ed->comIrChannel->setCurrentIndex(3);
    ed->cboHz->setCurrentIndex(1);
    ed->cboIrCode->setCurrentIndex(1);
    ed->cboHz->setFocus();
    ed->commitEdits();
    ed->cboIrCode->setFocus();
    ed->commitEdits();
    EXPECT_EQ(ir.Para1, 11);
    // Para2 takes the value kept with the list entry, 2, and not its index, 1.
    EXPECT_EQ(ir.Para2, 2);
}

TEST_F(PagesTest, DigitalVolumeKinds) {
    PanelAction& a = show(4, 1, 33, 1, 1);
    ed->cboSndChannel->setCurrentIndex(4); // 监视音频 左声道
    ed->cboSndChangeType->setCurrentIndex(1);
    EXPECT_EQ(a.Para1, 10);
    // Choosing mute empties and locks the amount box and stores 0 in Para2. Going back to index 0
    // unlocks nothing by itself here but must bring back the amount 1, both in the box and in the
    // row.
    ed->cboSndChangeType->setCurrentIndex(2);
    EXPECT_EQ(a.Para1, 14);
    EXPECT_EQ(a.Para2, 0);
    EXPECT_TRUE(ed->txtSndChange->text().isEmpty());
    EXPECT_FALSE(ed->txtSndChange->isEnabled());
    ed->cboSndChangeType->setCurrentIndex(0);
    EXPECT_EQ(ed->txtSndChange->text(), "1");
    EXPECT_EQ(a.Para2, 1);
    EXPECT_EQ(a.Para1, 9);
}

TEST_F(PagesTest, PowerValueWithoutItemKeepsRowAndSelection) {
    PanelAction& a = show(2, 1, 12, 1, 255);
    // Showing the page must not replace the stored 1 by the value of some list entry; only the
    // choice below may write.
    EXPECT_EQ(a.Para1, 1);
    ed->comPowerSelect->setCurrentIndex(2);
    EXPECT_EQ(a.Para1, 7);
}

TEST_F(PagesTest, UnknownSwitchIndexLeavesTheRow) {
    // Bit 4 is clear, so a known switch would be cut to its low four bits, as 0x25 becomes 5.
    // Index 9 has no entry, so the row must keep 0xE9 and not turn into 9.
    PanelAction& a = show(1, 1, 1, 0xE9, 255); // index 9, bits 5-7 set
    EXPECT_EQ(a.Para1, 0xE9);
    EXPECT_EQ(ed->shownPage(), 3);
}

TEST_F(PagesTest, RefreshListsNewCodesAndKeepsSelection) {
    openSet(1, 1);
    ed->cboIrCode->setCurrentIndex(0);
    // ID 0 sorts before the code selected above, so the selected entry moves down by one. The
    // selection must follow the ID, 1, and not the old index 0.
    cn.execute("INSERT INTO IrCode (ID, Machine, Function) VALUES (0, '功放', '静音')");
    MsgBoxRecorder boxes;
    ed->mnuResetCode_Click(cn);
    ASSERT_EQ(boxes.prompts(), QStringList{"控制码列表已经刷新！"});
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbInformation);
    EXPECT_EQ(ed->cboIrCode->count(), 3);
    EXPECT_EQ(ed->cboIrCode->itemData(0).toInt(), 0);
    EXPECT_EQ(ed->cboIrCode->currentData().toInt(), 1);
    EXPECT_GT(ed->cboRsCode->count(), 1); // the PC function rows (ID below 0) too
    EXPECT_TRUE(ed->cboRsCode->itemData(0).toInt() < 0);
}

TEST_F(PagesTest, DebugGridNeedsTheMark) {
    openSet(1, 1);
    // Without the mark a double click on the empty page does nothing. After Form_DblClick the same
    // click shows the grid, and the next one hides it and leaves the page's tag empty.
    ed->picSettings_DblClick(kEmptyPage);
    EXPECT_TRUE(ed->dtgTest->isHidden());
    ed->Form_DblClick();
    ed->picSettings_DblClick(kEmptyPage);
    EXPECT_FALSE(ed->dtgTest->isHidden());
    ed->picSettings_DblClick(kEmptyPage);
    EXPECT_TRUE(ed->dtgTest->isHidden());
    EXPECT_TRUE(zq::ui::tag(ed->picSettings[kEmptyPage]).isEmpty());
}

} // namespace
} // namespace zqtest
