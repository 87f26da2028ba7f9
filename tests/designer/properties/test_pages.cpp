// The page view of an action and what each page handler stores.
#include "ActionFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>

using namespace zq::designer;

namespace zqtest {
namespace {

// Covers both directions between an action and its parameter page. The fill cases store an action,
// select the button and compare the page with the stored fields; the handler cases edit one
// control and compare the stored row. Later tests take the exceptions: missing codes, ports out of
// range, limits while typing, the second VGA command and actions for another controller.
// Throughout, filling a page must not save, while an edit normally saves at once.
struct Shown {
    const char* control;
    const char* text; // current text of the list or the box; "" for no selection
};

// One stored action and the page it should open. page indexes frameDownPropertise, with -1 for a
// command without parameters. caption is left null where the title is not checked.
struct FillCase {
    const char* name;
    int model;
    int commandId, p1, p2, p3, p4;
    int page;
    std::vector<Shown> shown;
    const char* caption = nullptr;
};

class PageFillTest : public ActionTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PageFillTest, PageShowsTheActionsFields) {
    const FillCase& c = GetParam();
    setOwnModel(c.model);
    addIrCode(4, QStringLiteral("投影"), QStringLiteral("开"));
    addRsCode(9, QStringLiteral("展台"), QStringLiteral("升"));
    load();
    // Lists hold something else before: the page must set every list from the action.
    tab->cboSwitchIndex->setCurrentIndex(4);
    tab->cboVideoIndex->setCurrentIndex(5);
    tab->cboIrCode->setCurrentIndex(0);
    tab->cbo视频通道->setCurrentIndex(0);
    // Inserted after the load on purpose: the selection is what reads the actions, and by then the
    // lists above already hold other choices.
    addAction(1, 0, c.commandId, c.p1, c.p2, c.p3, c.p4);
    MsgBoxRecorder boxes;
    select();
    // A value that a list cannot show leaves it unselected without a message, as relayTooHigh and
    // powerGoneOnQlx do.
    EXPECT_TRUE(boxes.calls().empty());
    // All fifteen pages are checked, so a page left open beside the right one fails too. With page
    // -1 no index matches and all must be hidden.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(tab->frameDownPropertise[i]->isVisible(), i == c.page) << i;
    for (const Shown& s : c.shown) {
        SCOPED_TRACE(s.control);
        // Controls are found by object name, first among the lists and then among the edit boxes.
        // A misspelt name ends in the failure branch instead of passing unnoticed.
        if (auto* box = tab->findChild<QComboBox*>(QString::fromUtf8(s.control)))
            EXPECT_EQ(box->currentText(), QString::fromUtf8(s.text));
        else if (auto* edit = tab->findChild<QLineEdit*>(QString::fromUtf8(s.control)))
            EXPECT_EQ(edit->text(), QString::fromUtf8(s.text));
        else
            ADD_FAILURE() << "no control";
    }
    if (c.caption) {
        EXPECT_EQ(tab->frameDownPropertise[c.page]->title(), QString::fromUtf8(c.caption));
    }
    // Filling sets lists and boxes from code, which emits the same change signals as a user's
    // choice. None of them may be taken for an edit.
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(formLoad);
}

// Relay 18 is 16 + 2: on, third switch. Infrared Para1 is a set of channel bits, Para2 the code id
// and Para4 the kind. Volume 5 raises channel 音频一 左声道, 4 lowers 音频二 and 12 lowers 音频二 右声道. A
// serial port counts from 1, so 3 is Com3 and 0 is not chosen yet. Values out of range are not
// treated alike: relay 9 leaves the switch list empty, while VGA source 9 shows VGA1-1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PageFillTest,
    ::testing::Values(
        FillCase{"newRelay",
                 1,
                 1,
                 0,
                 0,
                 0,
                 0,
                 1,
                 {{"cboSwitchIndex", "开关一"}, {"cboSwitchStatus", "关闭"}, {"txtSwitchDelay", "0"}},
                 "RELAY控制口"},
        FillCase{"relayOn",
                 1,
                 1,
                 18,
                 0,
                 500,
                 0,
                 1,
                 {{"cboSwitchIndex", "开关三"}, {"cboSwitchStatus", "打开"}, {"txtSwitchDelay", "500"}}},
        FillCase{"relayTooHigh", 1, 1, 9, 0, 0, 0, 1, {{"cboSwitchIndex", ""}, {"cboSwitchStatus", "关闭"}}},
        FillCase{"video",
                 1,
                 3,
                 2,
                 0,
                 40,
                 0,
                 2,
                 {{"cboVideoIndex", "第三路"}, {"txtVideoDelay", "40"}},
                 "投影视频控制"},
        FillCase{"videoSix", 1, 2, 6, 0, 0, 0, 2, {{"cboVideoIndex", ""}}},
        FillCase{"audio",
                 2,
                 4,
                 1,
                 0,
                 7,
                 0,
                 3,
                 {{"cboAudioIndex", "第二路"}, {"txtAudioDelay", "7"}},
                 "音频信号控制"},
        FillCase{"infrared",
                 1,
                 5,
                 5,
                 4,
                 30,
                 1,
                 4,
                 {{"cboIrCode", "4   投影      开"}, {"txtIrDelay", "30"}, {"cboHz", "特殊码"}}},
        FillCase{"infraredNone", 1, 5, 0, 0, 0, 0, 4, {{"cboIrCode", ""}, {"cboHz", "普通码"}}},
        FillCase{"rs",
                 1,
                 6,
                 4,
                 9,
                 12,
                 0,
                 5,
                 {{"cboRschannel", "RS232-5"}, {"cboRsCode", "9   展台      升"}, {"txtRsDelay", "12"}}},
        FillCase{"power", 1, 7, 5, 0, 3, 0, 6, {{"cboPower", "电动屏幕降"}, {"txtPowerDelay", "3"}}},
        FillCase{"powerGoneOnQlx", 2, 7, 1, 0, 0, 0, 6, {{"cboPower", ""}}},
        FillCase{"delayOff",
                 4,
                 8,
                 1,
                 6,
                 0,
                 0,
                 7,
                 {{"cboProject", "备用电源"}, {"txtProjectDelay", "6"}},
                 "电源延时关"},
        FillCase{"screenStop", 1, 9, 0, 18, 0, 0, 8, {{"txtPingmuDelay", "18"}}},
        FillCase{"volumeNew",
                 4,
                 11,
                 0,
                 0,
                 0,
                 0,
                 13,
                 {{"cboSndChannel", ""}, {"cboSndChangeType", ""}, {"txtVolChange", "0"}},
                 "数码调音"},
        FillCase{
            "volume12",
            4,
            11,
            12,
            3,
            0,
            0,
            13,
            {{"cboSndChannel", "音频二 右声道"}, {"cboSndChangeType", "减少音量"}, {"txtVolChange", "3"}}},
        FillCase{"volume5",
                 4,
                 11,
                 5,
                 2,
                 0,
                 0,
                 13,
                 {{"cboSndChannel", "音频一 左声道"}, {"cboSndChangeType", "增加音量"}}},
        FillCase{"volume4",
                 4,
                 11,
                 4,
                 2,
                 0,
                 0,
                 13,
                 {{"cboSndChannel", "音频二"}, {"cboSndChangeType", "减少音量"}}},
        FillCase{"vga", 1, 12, 0, 4, 0, 0, 14, {{"cboVGASource", "VGA2-2"}}, "VGA信号切换"},
        FillCase{"vgaOutside", 1, 12, 0, 9, 0, 0, 14, {{"cboVGASource", "VGA1-1"}}},
        FillCase{
            "comPort",
            1,
            -11,
            3,
            9,
            25,
            0,
            0,
            {{"cboCommDirect", "Com3"}, {"cboRsCodeDirect", "9   展台      升"}, {"txtComDirectDelay", "25"}},
            "串口直接控制"},
        FillCase{"comPortNew", 1, -11, 0, 0, 0, 0, 0, {{"cboCommDirect", ""}, {"cboRsCodeDirect", ""}}},
        FillCase{"standard", 1, -100, 2, 0, 0, 0, 9, {{"cbo视频信号制式", "SECAM"}}, "监视窗口视频信号制式"},
        FillCase{"input", 1, -101, 2, 0, 0, 0, 10, {{"cbo视频通道", "AV2"}}},
        FillCase{"operation", 1, -102, 4, 0, 0, 0, 11, {{"cbo监视视频操作", "隐藏视频"}}},
        FillCase{"settings", 1, -103, 3, 0, 0, 0, 12, {{"cbo监视视频设置", "录象格式"}}},
        FillCase{"noParameters", 1, -3, 0, 0, 0, 0, -1, {}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// One edit on one page. p1 and p2 are stored beforehand, para1 to para4 are the fields expected
// after the edit. savesAfter 0 marks an edit that does not save by itself.
struct HandlerCase {
    const char* name;
    int model;
    int commandId, p1, p2;
    // A std::function, because pick, type and the lambda for the channel box each give a closure
    // of a different type.
    std::function<void(ActionTab&)> edit;
    int para1, para2, para3, para4;
    int savesAfter;
};

class HandlerTest : public ActionTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerTest, EditStoresItsField) {
    const HandlerCase& c = GetParam();
    setOwnModel(c.model);
    addRsCode(9, QStringLiteral("展台"), QStringLiteral("升"));
    addIrCode(4, QStringLiteral("投影"), QStringLiteral("开"));
    addAction(1, 0, c.commandId, c.p1, c.p2);
    load();
    select();
    MsgBoxRecorder boxes;
    c.edit(*tab);
    // The expectations are written as the tab holds them in memory. storedCommand turns command
    // and Para2 into their stored form, so VGA source 4 under command 12 is expected in the row as
    // command 13 with Para2 1.
    const StoredAction expected{1,
                                0,
                                storedCommand(c.commandId, c.para2).commandId,
                                c.para1,
                                storedCommand(c.commandId, c.para2).para2,
                                c.para3,
                                c.para4,
                                0};
    if (c.savesAfter == 0) {
        tab->requestSave(); // the VGA source waits for the next save
    }
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], expected);
    // An edit has to save exactly once; a second save would mean that a handler set off another.
    // The deferred case counts the one save requested above.
    EXPECT_EQ(saves, c.savesAfter == 0 ? 1 : c.savesAfter);
}

// Takes a pointer to member because the tab does not exist yet when the cases are built. Qt
// reports an index change only if the index differs, so a case must pick something other than what
// the page already shows.
auto pick(QComboBox* ActionTab::*box, int index) {
    return [box, index](ActionTab& t) { (t.*box)->setCurrentIndex(index); };
}
// setText emits textChanged but not textEdited and skips the validator, so this reaches the
// handler with the whole text at once. The key-by-key limits are tested separately below.
auto type(QLineEdit* ActionTab::*box, const char* text) {
    return [box, text](ActionTab& t) { (t.*box)->setText(QString::fromUtf8(text)); };
}

// Either relay list must keep the other's part: position 2 on top of 16 and switching on on top of
// 2 both give 18. Channel box two adds bit 2 to 5, giving 7. Power index 4 stores 5, the value at
// that place, and port index 7 stores 8 because ports count from 1. Delays go to Para3, except for
// the delayed power off and the screen stop, which use Para2. The text 12ab stores 12 and 1e3
// stores 1000.
INSTANTIATE_TEST_SUITE_P(
    Controls, HandlerTest,
    ::testing::Values(
        HandlerCase{"relayPosition", 1, 1, 16, 0, pick(&ActionTab::cboSwitchIndex, 2), 18, 0, 0, 0, 1},
        HandlerCase{"relayOn", 1, 1, 2, 0, pick(&ActionTab::cboSwitchStatus, 1), 18, 0, 0, 0, 1},
        HandlerCase{"relayDelay", 1, 1, 0, 0, type(&ActionTab::txtSwitchDelay, "12ab"), 0, 0, 12, 0, 1},
        HandlerCase{"video", 1, 3, 0, 0, pick(&ActionTab::cboVideoIndex, 4), 4, 0, 0, 0, 1},
        HandlerCase{"audioDelay", 1, 10, 0, 0, type(&ActionTab::txtAudioDelay, "1e3"), 0, 0, 1000, 0, 1},
        HandlerCase{"irChannel2", 1, 5, 5, 0, [](ActionTab& t) { t.chkIrchannel[1]->click(); }, 7, 0, 0, 0,
                    1},
        HandlerCase{"irCode", 1, 5, 0, 0, pick(&ActionTab::cboIrCode, 0), 0, 4, 0, 0, 1},
        HandlerCase{"irKind", 1, 5, 0, 0, pick(&ActionTab::cboHz, 1), 0, 0, 0, 1, 1},
        HandlerCase{"rsPort", 1, 6, 0, 0, pick(&ActionTab::cboRschannel, 5), 5, 0, 0, 0, 1},
        HandlerCase{"rsCode", 1, 6, 0, 0, pick(&ActionTab::cboRsCode, 0), 0, 9, 0, 0, 1},
        HandlerCase{"power", 1, 7, 0, 0, pick(&ActionTab::cboPower, 4), 5, 0, 0, 0, 1},
        HandlerCase{"delayOffWhich", 1, 8, 0, 0, pick(&ActionTab::cboProject, 1), 1, 0, 0, 0, 1},
        HandlerCase{"delayOffTime", 1, 8, 0, 0, type(&ActionTab::txtProjectDelay, "30"), 0, 30, 0, 0, 1},
        HandlerCase{"screenTime", 1, 9, 0, 0, type(&ActionTab::txtPingmuDelay, "6"), 0, 6, 0, 0, 1},
        HandlerCase{"volumeSteps", 4, 11, 3, 0, type(&ActionTab::txtVolChange, "7"), 3, 7, 0, 0, 1},
        HandlerCase{"vgaSource", 1, 12, 0, 0, pick(&ActionTab::cboVGASource, 4), 0, 4, 0, 0, 0},
        HandlerCase{"comPort", 1, -11, 1, 0, pick(&ActionTab::cboCommDirect, 7), 8, 0, 0, 0, 1},
        HandlerCase{"comCode", 1, -11, 1, 0, pick(&ActionTab::cboRsCodeDirect, 0), 1, 9, 0, 0, 1},
        HandlerCase{"comDelay", 1, -11, 1, 0, type(&ActionTab::txtComDirectDelay, "250"), 1, 0, 250, 0, 1},
        HandlerCase{"standard", 1, -100, 0, 0, pick(&ActionTab::cbo视频信号制式, 2), 2, 0, 0, 0, 1},
        HandlerCase{"input", 1, -101, 0, 0, pick(&ActionTab::cbo视频通道, 2), 2, 0, 0, 0, 1},
        HandlerCase{"operation", 1, -102, 0, 0, pick(&ActionTab::cbo监视视频操作, 3), 3, 0, 0, 0, 1},
        HandlerCase{"settings", 1, -103, 0, 0, pick(&ActionTab::cbo监视视频设置, 1), 1, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

// Six sources share one list but are stored under two commands: the first three under 12 and the
// rest under 13 with Para2 reduced by 3. In memory it is 12 throughout, so stored 13 with 1 is
// held as 12 with 4 and shown as VGA2-2.
TEST_F(ActionTest, VgaSourcesAboveTwoGoAsTheSecondCodeAndComeBack) {
    addAction(1, 0, 12, 0, 1);
    addAction(1, 1, 13, 0, 1);
    load();
    select();
    EXPECT_EQ(tab->cboVGASource->currentText(), QStringLiteral("VGA2-1"));
    tab->lstAction->setCurrentRow(1);
    EXPECT_EQ(tab->cboVGASource->currentText(), QStringLiteral("VGA2-2"));
    EXPECT_EQ(tab->actions()[1].CommandID, 12);
    EXPECT_EQ(tab->actions()[1].Para2, 4);
    tab->cboVGASource->setCurrentIndex(5); // VGA3-2
    // Moving to the other action and back shows that the choice lives in the tab's record and not
    // just in the list on the page, although nothing has been saved yet.
    tab->lstAction->setCurrentRow(0);
    tab->lstAction->setCurrentRow(1);
    EXPECT_EQ(tab->cboVGASource->currentText(), QStringLiteral("VGA3-2"));
    tab->requestSave();
    // VGA3-2 is source 5 and is stored as 5 - 3 = 2 under command 13. The neighbour at source 1
    // stays under command 12.
    EXPECT_EQ(rows()[1], (StoredAction{1, 1, 13, 0, 2, 0, 0, 0}));
    EXPECT_EQ(rows()[0], (StoredAction{1, 0, 12, 0, 1, 0, 0, 0}));
    select();
    tab->lstAction->setCurrentRow(1);
    EXPECT_EQ(tab->cboVGASource->currentText(), QStringLiteral("VGA3-2"));
    // A choice not saved before the button is selected again is dropped.
    tab->cboVGASource->setCurrentIndex(0);
    select();
    tab->lstAction->setCurrentRow(1);
    EXPECT_EQ(tab->cboVGASource->currentText(), QStringLiteral("VGA3-2"));
}

// An id that is not in the library leaves the list empty and warns when the page opens. The stored
// id must survive that, or merely looking at an action would lose the reference.
TEST_F(ActionTest, MissingCodesWarnAndKeepTheStoredId) {
    addIrCode(4, QStringLiteral("投影"), QStringLiteral("开"));
    addRsCode(9, QStringLiteral("展台"), QStringLiteral("升"));
    addAction(1, 0, 5, 1, 77);
    addAction(1, 1, 6, 0, 78);
    addAction(1, 2, -11, 1, 79);
    load();
    MsgBoxRecorder boxes;
    select();
    tab->lstAction->setCurrentRow(1);
    tab->lstAction->setCurrentRow(2);
    // The selection opens the first action and causes the first warning; the two row changes cause
    // one each.
    ASSERT_EQ(boxes.calls().size(), 3u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("定义的红外码不存在，请重新指定或检查红外码库"));
    EXPECT_EQ(boxes.calls()[1].prompt, QStringLiteral("定义的控制码不存在，请重新指定或检查控制码库！"));
    EXPECT_EQ(boxes.calls()[2].prompt, boxes.calls()[1].prompt);
    for (const auto& call : boxes.calls())
        EXPECT_EQ(call.icon(), zq::ui::vbExclamation);
    EXPECT_EQ(tab->cboRsCodeDirect->currentIndex(), -1);
    EXPECT_EQ(tab->actions()[0].Para2, 77);
    EXPECT_EQ(saves, 0);
}

// With no codes in the library at all, the same missing id 77 gives no warning.
TEST_F(ActionTest, MissingCodeWithEmptyLibraryIsQuiet) {
    addAction(1, 0, 5, 1, 77);
    load();
    MsgBoxRecorder boxes;
    select();
    EXPECT_TRUE(boxes.calls().empty());
}

// The QLX-D lists two ports, so port 4 cannot be shown. Unlike a missing code this is corrected to
// 0 in the stored row during the selection, and the delay of 10 is kept.
TEST_F(ActionTest, PortOutsideTheModelsListIsCorrectedAndSaved) {
    setOwnModel(2);
    addAction(1, 0, 6, 4, 0, 10);
    load();
    MsgBoxRecorder boxes;
    select();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("RS232通道定义不正确，已经更改为 通道一"));
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbInformation);
    EXPECT_EQ(tab->cboRschannel->currentText(), QStringLiteral("投影控制"));
    EXPECT_EQ(rows()[0], (StoredAction{1, 0, 6, 0, 0, 10, 0, 0}));
}

TEST_F(ActionTest, DigitalVolumeNeedsChannelAndKindAndChecksSteps) {
    setOwnModel(4);
    addAction(1, 0, 11);
    load();
    select();
    // Channel and kind are packed together into Para1, so with one of them still open there is
    // nothing to store and no save may happen.
    tab->cboSndChannel->setCurrentIndex(1); // 音频二, no kind yet
    EXPECT_EQ(saves, 0);
    tab->cboSndChangeType->setCurrentIndex(1); // 减少音量
    EXPECT_EQ(tab->actions()[0].Para1, 4);
    // For the second channel, raising is 3, lowering is 4 and muting is 14.
    tab->cboSndChangeType->setCurrentIndex(2); // 静音
    EXPECT_EQ(tab->actions()[0].Para1, 14);
    // Muting has no number of steps, so the box and its label are switched off until another kind
    // is chosen.
    EXPECT_FALSE(tab->txtVolChange->isEnabled());
    EXPECT_FALSE(tab->lblVolChange->isEnabled());
    tab->cboSndChangeType->setCurrentIndex(0);
    EXPECT_TRUE(tab->txtVolChange->isEnabled());
    tab->txtVolChange->clear();
    MsgBoxRecorder boxes;
    tab->txtVolChange->setFocus();
    // The 2 is stored, the x is dropped, and the 0 makes 20, which is above 15 and brings up the
    // one message. The box goes on showing 20 while the row keeps the last valid value, 2.
    QTest::keyClicks(tab->txtVolChange, QStringLiteral("2x0"));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, QStringLiteral("数码调音级数在 1 ～ 15 之间, 请重新输入!"));
    EXPECT_EQ(tab->txtVolChange->text(), QStringLiteral("20"));
    EXPECT_EQ(rows()[0].para2, 2);
    EXPECT_EQ(rows()[0].para1, 3);
}

// The two delay boxes differ. The infrared box refuses keys that are not digits, so 1a-2 becomes
// 12. The serial box accepts them, keeps 12ab on show and stores the leading number, 12.
TEST_F(ActionTest, DigitOnlyBoxesDropOtherKeys) {
    addAction(1, 0, 5);
    addAction(1, 1, 6);
    load();
    select();
    tab->txtIrDelay->clear();
    QTest::keyClicks(tab->txtIrDelay, QStringLiteral("1a-2"));
    EXPECT_EQ(tab->txtIrDelay->text(), QStringLiteral("12"));
    EXPECT_EQ(tab->actions()[0].Para3, 12);
    tab->lstAction->setCurrentRow(1);
    tab->txtRsDelay->clear();
    QTest::keyClicks(tab->txtRsDelay, QStringLiteral("12ab"));
    EXPECT_EQ(tab->txtRsDelay->text(), QStringLiteral("12ab"));
    EXPECT_EQ(rows()[1].para3, 12);
}

// A key that would take the number above 255 is dropped and the text before it stays. For 300 the
// box accepts 3 and 30 and refuses the last 0; for 9999 it stops at 99. Letters and signs are
// dropped as well, so 1e9 becomes 19 and -5 becomes 5. Leading zeros stay visible in 007 although
// 7 is stored.
TEST_F(ActionTest, DelaysSentAsOneByteTakeNothingAbove255) {
    addAction(1, 0, 8, 1, 3);
    addAction(1, 1, 9, 0, 6);
    load();
    select();
    struct Case {
        int row;
        // A pointer to member, so that one table can drive boxes on two different pages.
        QLineEdit* ActionTab::*box;
        const char* typed;
        const char* shown;
        int stored;
    } cases[] = {
        {0, &ActionTab::txtProjectDelay, "300", "30", 30},  {0, &ActionTab::txtProjectDelay, "255", "255", 255},
        {0, &ActionTab::txtProjectDelay, "256", "25", 25},  {0, &ActionTab::txtProjectDelay, "1e9", "19", 19},
        {1, &ActionTab::txtPingmuDelay, "9999", "99", 99},
        {1, &ActionTab::txtPingmuDelay, "-5", "5", 5},      {1, &ActionTab::txtPingmuDelay, "007", "007", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tab->lstAction->setCurrentRow(c.row);
        // unique_ptr has no ->* operator, hence the dereference before the member pointer is
        // applied.
        QLineEdit* box = (*tab).*c.box;
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(rows()[static_cast<std::size_t>(c.row)].para2, c.stored);
    }
    // Pasted text is held to the same range.
    tab->lstAction->setCurrentRow(0);
    tab->txtProjectDelay->clear();
    // insert goes through the validator, which setText would bypass. The text is refused as a
    // whole and not shortened to 30, so the box stays empty and the stored value stays at the 0
    // left by clearing.
    tab->txtProjectDelay->insert(QStringLiteral("300"));
    EXPECT_EQ(tab->txtProjectDelay->text(), QString());
    EXPECT_EQ(rows()[0].para2, 0);
}

// 1e10 does not fit 32 bits. The edit brings up one message, and both the record and the stored
// row keep the old delay of 40.
TEST_F(ActionTest, NumberTooLargeIsRefused) {
    addAction(1, 0, 1, 0, 0, 40);
    load();
    select();
    MsgBoxRecorder boxes;
    tab->txtSwitchDelay->setText(QStringLiteral("1e10"));
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(rows()[0].para3, 40);
    EXPECT_EQ(tab->actions()[0].Para3, 40);
}

// Showing an action of host 1 has to switch the host, rebuild the lists and channel boxes for that
// model and only then fill the page. Para1 64 is the bit of channel seven, whose box is hidden on
// the QVPro, so filling before the rebuild would tick a box that is not shown.
TEST_F(ActionTest, ActionOfAnotherModelRebuildsAndFillsWithoutSaving) {
    addHost(1, QStringLiteral("Remote"), 4);
    addAction(1, 0, -3);
    addAction(1, 1, 5, 64, 0, 35, 0, 1); // channel 7
    load();
    select();
    EXPECT_EQ(tab->lstActionName->count(), 31);
    EXPECT_TRUE(tab->chkIrchannel[6]->isHidden());
    tab->lstAction->setCurrentRow(1);
    EXPECT_EQ(tab->cboHost->currentData().toInt(), 1);
    EXPECT_EQ(tab->lstActionName->count(), 30);
    EXPECT_TRUE(tab->chkIrchannel[6]->isVisible());
    EXPECT_TRUE(tab->chkIrchannel[6]->isChecked());
    EXPECT_EQ(tab->txtIrDelay->text(), QStringLiteral("35"));
    // The tag on the host list must be empty again afterwards, or the next change of host by the
    // user could be taken for one made by the tab.
    EXPECT_EQ(zq::ui::tag(tab->cboHost), QString());
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(formLoad);
    // The user's choice of another controller deselects the action and hides its page.
    tab->cboHost->setCurrentIndex(tab->cboHost->findData(0));
    EXPECT_EQ(tab->lstAction->currentRow(), -1);
    EXPECT_FALSE(tab->frameDownPropertise[4]->isVisible());
    EXPECT_FALSE(tab->cmdRemoveAction->isEnabled());
}

} // namespace
} // namespace zqtest
