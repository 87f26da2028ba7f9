// The command catalogue per controller model, the model's page lists and boxes, the load's lists.
#include "ActionFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

using namespace zq::designer;

namespace zqtest {
namespace {

// Checks what the action tab offers for a controller model: command lines, port and power lists,
// infrared boxes and volume lists. The parameterised test stores a model, loads the tab and
// compares it with one set of expectations. The fixture tests switch or add hosts, fill the code
// lists and confirm that loading selects defaults without saving. Plain tests call the catalogue,
// the box layout and the number parser directly, without the tab or a database.
struct Line {
    int row;
    const char* text;
    int data;
};

// Expectations for one model. lines is the full length of the command list while probes samples
// some of its rows; ports and powerValues must match in order as well as in content.
struct CatalogueCase {
    int controlType;
    int lines;
    std::vector<Line> probes;
    QStringList ports;
    std::vector<int> powerValues;
    int irBoxes;
    bool volumeLists;
};

class CatalogueTest : public ActionTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueTest, ModelGivesItsLinesListsAndBoxes) {
    const CatalogueCase& c = GetParam();
    setOwnModel(c.controlType);
    load();
    ASSERT_EQ(tab->lstActionName->count(), c.lines);
    for (const Line& l : c.probes) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(tab->lstActionName->item(l.row)->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(tab->lstActionName->item(l.row)->data(Qt::UserRole).toInt(), l.data);
    }
    EXPECT_EQ(tab->lstActionName->currentRow(), -1);
    EXPECT_EQ(entries(tab->cboRschannel), c.ports);
    std::vector<int> power;
    for (int i = 0; i < tab->cboPower->count(); ++i)
        power.push_back(tab->cboPower->itemData(i).toInt());
    EXPECT_EQ(power, c.powerValues);
    int shown = 0;
    // isHidden tells whether the box itself was hidden. isVisible would also be false whenever a
    // parent is not on screen, and the count would then say nothing about the model.
    for (QCheckBox* box : tab->chkIrchannel)
        shown += box->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, c.irBoxes);
    EXPECT_EQ(tab->cboSndChannel->count(), c.volumeLists ? 6 : 0);
    EXPECT_EQ(tab->cboSndChangeType->count(), c.volumeLists ? 3 : 0);
    EXPECT_FALSE(formLoad);
}

const QStringList kSixPorts{"RS232-1", "RS232-2", "RS232-3", "RS232-4", "RS232-5", "RS232-6"};
// Headings and blank separators carry data 0, so they cannot be told apart by id. Row 30 is the
// last of the 31 lines.
const std::vector<Line> kQvproProbes{
    {0, "====控制器命令====", 0}, {1, "RELAY控制口", 1},   {2, "投影视频控制", 3},
    {3, "监控视频控制", 2},       {12, "VGA信号切换", 12}, {13, "", 0},
    {14, "====界面控制====", 0},  {17, "关闭计算机", -3},  {30, "视频监视设置", -103}};

// Control types 3 and 0 expect exactly what type 1 gives. The power values are written in list
// order, not sorted: on type 1, index 4 holds value 5, so an index must not be taken for the
// value.
INSTANTIATE_TEST_SUITE_P(
    Models, CatalogueTest,
    ::testing::Values(CatalogueCase{1, 31, kQvproProbes, kSixPorts, {1, 3, 4, 6, 5, 7}, 6, false},
                      CatalogueCase{2,
                                    26,
                                    {{1, "视频信号控制", 2},
                                     {2, "音频信号控制", 4},
                                     {5, "电源/屏幕控制", 7},
                                     {6, "电动屏幕延时停", 9},
                                     {7, "串口直接控制", -11},
                                     {8, "", 0},
                                     {25, "视频监视设置", -103}},
                                    {"投影控制", "展台控制"},
                                    {6, 5, 7},
                                    8,
                                    false},
                      CatalogueCase{4,
                                    30,
                                    {{1, "视频信号控制", 3},
                                     {6, "电源延时关", 8},
                                     {8, "串口直接控制", -11},
                                     {9, "", 0},
                                     {10, "====数码调音====", 0},
                                     {11, "音量调节", 11},
                                     {12, "", 0},
                                     {29, "视频监视设置", -103}},
                                    kSixPorts,
                                    {6, 5, 7},
                                    8,
                                    true},
                      CatalogueCase{3, 31, kQvproProbes, kSixPorts, {1, 3, 4, 6, 5, 7}, 6, false},
                      CatalogueCase{0, 31, kQvproProbes, kSixPorts, {1, 3, 4, 6, 5, 7}, 6, false}));

TEST(CatalogueLines, QlxDHasNoDelayedPowerOffAndNoControllerOnlyCommands) {
    for (const ListEntry& e : commandCatalogue(ControllerModel::QlxD))
        EXPECT_TRUE(e.data != ckPowerDelayOff && e.data != ckRelay && e.data != ckVgaSwitch &&
                    e.data != ckMonitorAudio && e.data != ckDigitalVolume && e.data != ckVgaSwitch2)
            << e.data;
}

// The first box given is at 120 and 700 wide. QVPro puts three in a row at steps of 700 + 130 =
// 830, giving 120, 950 and 1780. QLX-E does not use the given left: it starts at 50 and puts four
// in a row at steps of 700 + 10 = 710. In both, the second row is at 480 + 240 + 20 = 740.
TEST(InfraredLayout, RowsAndGapsPerModel) {
    const QRect box1(120, 480, 700, 240);
    const auto qvpro = irChannelLayout(ControllerModel::QVPro, box1);
    const int lefts[] = {120, 950, 1780, 120, 950, 1780};
    const int tops[] = {480, 480, 480, 740, 740, 740};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(qvpro[k].topLeft(), QPoint(lefts[k], tops[k])) << k;
    const auto qlx = irChannelLayout(ControllerModel::QlxE, box1);
    const int qlxLefts[] = {50, 760, 1470, 2180, 50, 760, 1470, 2180};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(qlx[k].left(), qlxLefts[k]) << k;
        EXPECT_EQ(qlx[k].top(), k < 4 ? 480 : 740) << k;
        EXPECT_EQ(qlx[k].width(), 700);
    }
}

// The QVPro layout starts from where box one stands now. The QLX-D has moved it to 50, and
// switching back does not return it to 120, so box two lands at 50 + 700 + 130 = 880 instead of
// 950.
TEST_F(ActionTest, SwitchingModelsRebuildsAndKeepsTheQlxLeftOfBoxOne) {
    addHost(1, QStringLiteral("远程"), 2);
    load();
    EXPECT_EQ(tab->lstActionName->count(), 31);
    EXPECT_EQ(tab->irChannelTwips[0].left(), 120);
    tab->cboHost->setCurrentIndex(tab->cboHost->findData(1));
    EXPECT_EQ(tab->lstActionName->count(), 26);
    EXPECT_FALSE(tab->chkIrchannel[7]->isHidden());
    EXPECT_EQ(tab->chkIrchannel[4]->text(), QStringLiteral("5号"));
    tab->cboHost->setCurrentIndex(tab->cboHost->findData(0));
    EXPECT_EQ(tab->lstActionName->count(), 31);
    EXPECT_EQ(tab->irChannelTwips[0].left(), 50);
    EXPECT_EQ(tab->irChannelTwips[1].left(), 50 + 700 + 130);
    EXPECT_EQ(tab->irChannelTwips[3].topLeft(), QPoint(50, 740));
    EXPECT_TRUE(tab->chkIrchannel[6]->isHidden());
    EXPECT_FALSE(formLoad);
}

// The name is padded to ten columns, a Chinese character counting as two: 本机 takes four and gets
// six spaces, Aroom takes five and gets five.
TEST_F(ActionTest, HostListOrderedByNameWithModelAndEnabledOnlyForSeveral) {
    setOwnModel(4);
    load();
    EXPECT_EQ(entries(tab->cboHost), QStringList{QStringLiteral("本机      QLX-E")});
    EXPECT_FALSE(tab->cboHost->isEnabled());
    EXPECT_FALSE(tab->lblListTitle->isEnabled());
    addHost(3, QStringLiteral("Aroom"), 1);
    load();
    EXPECT_EQ(entries(tab->cboHost),
              (QStringList{QStringLiteral("Aroom     QVPRO"), QStringLiteral("本机      QLX-E")}));
    // This computer, id 0, stays selected although the sort by name puts it second.
    EXPECT_EQ(tab->cboHost->currentData().toInt(), 0);
    EXPECT_TRUE(tab->cboHost->isEnabled());
    EXPECT_TRUE(tab->lblListTitle->isEnabled());
    EXPECT_EQ(tab->lstActionName->count(), 30); // the catalogue of this computer's QLX-E
}

// The id fills four columns and the machine name ten. After ABCDEFGHI the character 投 would need
// columns ten and eleven, so the name is cut before it and padded with one space. Entries come in
// id order, and control codes with id 0 or -3 are left out.
TEST_F(ActionTest, CodeListEntriesFitTheirColumns) {
    addIrCode(7, QStringLiteral("投影机"), QStringLiteral("开机"));
    addIrCode(12, QString(), QStringLiteral("关"));
    addIrCode(3, QStringLiteral("ABCDEFGHI投影"), QStringLiteral("x"));
    addRsCode(0, QStringLiteral("零"), QStringLiteral("no"));
    addRsCode(-3, QStringLiteral("负"), QStringLiteral("no"));
    addRsCode(2, QStringLiteral("展台"), QStringLiteral("上"));
    load();
    EXPECT_EQ(entries(tab->cboIrCode),
              (QStringList{QStringLiteral("3   ABCDEFGHI x"), QStringLiteral("7   投影机    开机"),
                           QStringLiteral("12            关")}));
    EXPECT_EQ(tab->cboIrCode->itemData(1).toInt(), 7);
    EXPECT_EQ(entries(tab->cboRsCode), QStringList{QStringLiteral("2   展台      上")});
    EXPECT_EQ(entries(tab->cboRsCodeDirect), entries(tab->cboRsCode));
    for (QComboBox* box : {tab->cboIrCode, tab->cboRsCode, tab->cboRsCodeDirect})
        EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(ActionTest, LoadSelectsTheFixedListsAndWritesNothing) {
    addAction(1, 0, 1, 18);
    load();
    EXPECT_EQ(tab->cboVGASource->currentText(), QStringLiteral("VGA1-2"));
    EXPECT_EQ(tab->cboHz->currentText(), QStringLiteral("普通码"));
    EXPECT_EQ(tab->cbo视频信号制式->currentText(), QStringLiteral("PAL"));
    EXPECT_EQ(tab->cbo视频通道->currentText(), QStringLiteral("AV1"));
    EXPECT_EQ(tab->cbo监视视频操作->currentText(), QStringLiteral("开始"));
    EXPECT_EQ(tab->cbo监视视频设置->currentText(), QStringLiteral("视频属性"));
    for (QComboBox* box : {tab->cboAudioIndex, tab->cboVideoIndex, tab->cboProject, tab->cboCommDirect,
                           tab->cboSwitchIndex, tab->cboSwitchStatus})
        EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    // The tag holds the id of the selected button; -1 means that none has been selected yet.
    EXPECT_EQ(zq::ui::tag(tab->lstActionName), QStringLiteral("-1"));
    EXPECT_FALSE(tab->cmdAddAction->isEnabled());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(rows().size(), 1u);
}

struct NumberCase {
    const char* text;
    std::optional<qint32> value;
};
class TypedNumberTest : public ::testing::TestWithParam<NumberCase> {};
// Text is read as far as it forms a number: 12ab gives 12, 1e gives 1 because its exponent has no
// digits, and text without a number gives 0. Halves go to the even neighbour, so 2.5 becomes 2 and
// 3.5 becomes 4. nullopt stands for a value that does not fit 32 bits: 2147483647 passes,
// 2147483648 does not.
TEST_P(TypedNumberTest, LeadingNumberRoundedHalfToEven) {
    EXPECT_EQ(typedNumber(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}
INSTANTIATE_TEST_SUITE_P(Texts, TypedNumberTest,
                         ::testing::Values(NumberCase{"", 0}, NumberCase{"abc", 0}, NumberCase{"12ab", 12},
                                           NumberCase{" 500", 500}, NumberCase{"-7", -7},
                                           NumberCase{"2.5", 2}, NumberCase{"3.5", 4},
                                           NumberCase{"1e3", 1000}, NumberCase{"1e", 1}, NumberCase{".", 0},
                                           NumberCase{"1e10", std::nullopt},
                                           NumberCase{"2147483647", 2147483647},
                                           NumberCase{"2147483648", std::nullopt}));

} // namespace
} // namespace zqtest
