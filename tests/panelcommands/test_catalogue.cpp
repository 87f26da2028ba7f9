// Command catalogue per controller model and its option lists.
#include "PanelCommandFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

using namespace zq::panel;

namespace zqtest {
namespace {

// Checks what the editor offers for a controller model: the catalogue entries in order, the option
// lists beside them and the values a new command starts with. The parameterised test runs one body
// over four models, comparing the model's own leading entries plus a shared tail with the loaded
// list. Two fixture tests then look at reloading for another model and at a code library without
// PC functions. The last two need neither window nor database, since they call defaultParams and
// hostPickerCommands directly.
QStringList texts(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
QStringList texts(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

struct ModelCase {
    int model;
    QStringList leading; // model entries before the common ones
    int rsOutputs;
    int irChannels;
    // Whether cboHz and lblUseSpecialIr are expected to be shown. The value given for model 3 is
    // not compared.
    bool irCodeType;
};

class CatalogueByModel : public PanelEditorTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(CatalogueByModel, EntriesListsAndPcFunctions) {
    const ModelCase& c = GetParam();
    openSet(c.model, 1);
    QStringList expected = c.leading;
    // These six entries end the expected part, so its length gives the position of the first PC
    // function. Model 2 has five leading entries: 5 + 6 = 11, which puts the separator at index 10
    // and the first PC function at 11.
    expected << "发232控制码"
             << "LED控制"
             << "按纽释放操作"
             << "命令延迟"
             << "电源延时关" << kSeparatorText;
    const QStringList all = texts(ed->lstCommandName);
    // Strictly greater, because the entry just past the expected part is read below and has to
    // exist.
    ASSERT_GT(all.size(), expected.size());
    EXPECT_EQ(all.mid(0, expected.size()), expected);
    // The PC functions follow the separator from -1 down.
    EXPECT_EQ(all[expected.size()], "主界面最小化");
    EXPECT_EQ(ed->lstCommandName->item(expected.size())->data(Qt::UserRole).toInt(), -1);
    EXPECT_EQ(ed->lstCommandName->item(expected.size() - 1)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(ed->comRsChannel->count(), c.rsOutputs);
    EXPECT_EQ(ed->comIrChannel->count(), c.irChannels);
    if (c.model != 3) { // another model leaves the selector as the window's load set it
        // isHidden reports the widget's own hidden flag. isVisible would also be false when a
        // parent page is not showing, which says nothing about the model.
        EXPECT_EQ(!ed->cboHz->isHidden(), c.irCodeType);
        EXPECT_EQ(!ed->lblUseSpecialIr->isHidden(), c.irCodeType);
    }
    EXPECT_EQ(ed->cboRS波特率->currentText(), "9600");
    EXPECT_EQ(ed->cboRs奇偶校验->currentText(), "无");
    EXPECT_TRUE(zq::ui::tag(ed->lstCommandName).isEmpty());
}

// Model 3 has no leading entries, so its list must open directly with the common ones and its
// separator sits at index 5.
INSTANTIATE_TEST_SUITE_P(Models, CatalogueByModel,
                         ::testing::Values(ModelCase{1,
                                                     {"RELAY控制口", "投影1视频切换", "投影2视频切换",
                                                      "投影1音频切换", "投影2音频切换", "红外设备控制",
                                                      "RS232设备控制", "电源/屏幕控制", "VGA投影1切换",
                                                      "VGA投影2切换", "音频信号切换"},
                                                     6,
                                                     6,
                                                     true},
                                           ModelCase{2,
                                                     {"视频信号切换", "音频信号切换", "红外设备控制",
                                                      "RS232设备控制", "电源/屏幕控制"},
                                                     2,
                                                     8,
                                                     false},
                                           ModelCase{4,
                                                     {"投影视频切换", "监控视频切换", "音频信号切换",
                                                      "投影音频切换", "监控音频切换", "红外设备控制",
                                                      "RS232设备控制", "电源/屏幕控制", "数码调音"},
                                                     3,
                                                     8,
                                                     false},
                                           ModelCase{3, {}, 2, 6, false}));

// Both loads use the same editor, so the second must replace the option lists rather than add to
// them. comProjectSet has to drop from nine entries to one, and an entry left over from model 1
// would break the exact comparisons.
TEST_F(PanelEditorTest, ModelFourAfterModelOneLeavesOneDelayedTarget) {
    openSet(1, 1);
    EXPECT_EQ(ed->comProjectSet->count(), 9);
    EXPECT_EQ(ed->comPowerSelect->itemText(0), "投影机电源1开");
    openSet(4, 1);
    EXPECT_EQ(texts(ed->comProjectSet), QStringList{"电动屏幕停止"});
    EXPECT_EQ(texts(ed->comPowerSelect), (QStringList{"电动屏幕升", "电动屏幕降", "电动屏幕停"}));
    EXPECT_EQ(ed->comRsChannel->itemText(2), "控制通道三");
    EXPECT_EQ(ed->cboSndChannel->count(), 6);
}

TEST_F(PanelEditorTest, LibraryWithoutPcFunctionsEndsWithTheSeparator) {
    // The PC functions come from the RsCode rows with this state, so they must be gone before
    // openSet reads the table. The row inserted by SetUp has state 1 and stays.
    cn.execute("DELETE FROM RsCode WHERE fld状态=2");
    openSet(2, 1);
    ASSERT_GT(ed->lstCommandName->count(), 0);
    EXPECT_EQ(ed->lstCommandName->item(ed->lstCommandName->count() - 1)->text(), kSeparatorText);
}

TEST(CommandDefaults, NewCommandParameters) {
    struct Case {
        int kind;
        // An empty optional means the kind has no default, which is different from a default of 0:
        // kind 3 expects 0 and 0, while -1, -9 and 99 expect no value in either place.
        std::optional<int> p1, p2;
    };
    const Case cases[] = {{1, 0, 255},    {22, 0, 255},
                          {12, 1, 255},   {13, 47, 255},
                          {16, 255, 255}, {3, 0, 0},
                          {32, 0, 0},     {4, 13, 0},
                          {33, 1, 1},     {-200, 8, 0},
                          {-300, 8, 0},   {-1, {}, {}},
                          {-9, {}, {}},   {99, std::nullopt, {}}};
    for (const auto& c : cases) {
        auto [p1, p2] = defaultParams(c.kind);
        EXPECT_EQ(p1, c.p1) << c.kind;
        EXPECT_EQ(p2, c.p2) << c.kind;
    }
}

TEST(HostPicker, ListsPerModel) {
    auto has = [](const OptionList& l, const char* t) {
        return std::any_of(l.begin(), l.end(),
                           [&](const CatalogItem& i) { return i.text == QString::fromUtf8(t); });
    };
    const OptionList qlxe = hostPickerCommands(4);
    auto vol =
        std::find_if(qlxe.begin(), qlxe.end(), [](const CatalogItem& i) { return i.text == "音量调节"; });
    // Stops the test before the end iterator is dereferenced. The check on vol - 1 further relies
    // on the entry not being the first, as its heading must stand directly above it.
    ASSERT_NE(vol, qlxe.end());
    EXPECT_EQ(vol->value, 11);
    EXPECT_EQ((vol - 1)->text, "====数码调音====");
    const OptionList qlx = hostPickerCommands(2);
    EXPECT_FALSE(has(qlx, "RELAY控制口"));
    EXPECT_FALSE(has(qlx, "投影机电源延时关"));
    // Model 7 is not one of the models in the catalogue test, yet its picker list holds the relay
    // entry that model 2 lacks.
    EXPECT_TRUE(has(hostPickerCommands(7), "RELAY控制口"));
    for (int m : {1, 2, 4})
        EXPECT_EQ(hostPickerCommands(m).back(), (CatalogItem{"视频监视设置", -103}));
}

} // namespace
} // namespace zqtest
