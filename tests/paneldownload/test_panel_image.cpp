// The memory image: records, code numbering and slots, the start-up stream and the refused sets.
#include "PanelImage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zq::panel;

namespace {

// Feeds command rows and code libraries to buildPanelImage and compares the bytes at fixed offsets
// with values worked out by hand. Each key has a first area of 128 bytes and a second of 64;
// behind the areas lie slots for RS-232 codes and a start-up stream, at bases that depend on the
// panel model. A build gives either an image or a refusal text. The last two tests go through
// PreparePanelImage, which works on the global tables and must leave the open set untouched.
PanelAction cmd(int button, int order, int index, int kind, int p1 = 0, int p2 = 0) {
    PanelAction a;
    a.PSetID = 1;
    a.ButtonID = button;
    a.PressOrder = order;
    a.ListIndex = index;
    a.CommandID = kind;
    a.Para1 = p1;
    a.Para2 = p2;
    return a;
}

// The defaults are eight data bits and no serial settings, so a code passes through unchanged
// unless a test asks for more.
RsCodeRow rs(int id, QByteArray code, int databit = 8, int baud = 0, int parity = 0, int flow = 0, int commandNo = 0) {
    RsCodeRow r;
    r.ID = id;
    r.Code = std::move(code);
    r.Databit = databit;
    r.Baud = baud;
    r.Parity = parity;
    r.FlowControl = flow;
    r.CommandNo = commandNo;
    return r;
}

IrCodeRow ir(int id, QByteArray code) {
    IrCodeRow r;
    r.ID = id;
    r.Code = std::move(code);
    return r;
}

QByteArray at(const QByteArray& image, int offset, int n) { return image.mid(offset, n); }
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

PanelImage build(const std::vector<PanelAction>& rows, int panelType = 1, const std::vector<RsCodeRow>& rsRows = {},
                 const std::vector<IrCodeRow>& irRows = {}) {
    // A refused set fails the test with its reason, and the caller goes on with an empty
    // PanelImage.
    PanelImageBuild b = buildPanelImage(rows, rsRows, irRows, panelType);
    EXPECT_TRUE(b.image.has_value()) << b.refusal.toStdString();
    return b.image.value_or(PanelImage{});
}

// The image of a set without commands: 0xFF, slot lengths 0, one byte 19 at the start-up stream.
QByteArray emptyImage(int panelType) {
    // The bases come from the model's row, so one helper serves all models. Byte 31 of a slot is
    // its length.
    const PanelTypeRow& t = panelTypeRow(panelType);
    QByteArray img(PanelImageSize, char(0xFF));
    for (int s = 0; s < RsCodeSlotCount; ++s) img[t.RsCodeBase + s * 32 + 31] = 0;
    img[t.StartupBase] = 19;
    return img;
}

TEST(PanelImageTest, EmptySetGivesFreshImageForEveryModel) {
    for (int type : {0, 1, 2}) {
        PanelImage img = build({}, type);
        EXPECT_EQ(img.bytes, emptyImage(type)) << type;
        EXPECT_TRUE(img.rsRsSend.empty());
        EXPECT_TRUE(img.rsIrSend.empty());
        // Model 0 is sent with as many blocks as model 2.
        EXPECT_EQ(img.blockCount, type == 1 ? 176 : 221);
    }
}

// The kind decides how many parameters are stored: none for 16 and 8, one for 1 and 13, two for 14
// and 33. So kind 1 with 5 and 9 gives 01 05 and the 9 is dropped. The negative kinds -200 and
// -300 are stored as 9 and 10.
TEST(PanelImageTest, RecordsStoreTheKindAndItsParameterBytes) {
    const struct {
        PanelAction a;
        QByteArray bytes;
    } cases[] = {
        {cmd(0, 0, 0, 1, 5, 9), hex("0105")},      {cmd(0, 0, 0, 13, 200, 1), hex("0dc8")},
        {cmd(0, 0, 0, 14, 5, 0), hex("0e0500")},   {cmd(0, 0, 0, 33, 7, 3), hex("210703")},
        {cmd(0, 0, 0, 16, 1, 1), hex("10")},       {cmd(0, 0, 0, 8, 1, 1), hex("08")},
        {cmd(0, 0, 0, -200, 8, 4), hex("0908")},   {cmd(0, 0, 0, -300, 2), hex("0a02")},
        {cmd(0, 0, 0, 21, 255), hex("15ff")},      {cmd(0, 0, 0, 20, 0, 30), hex("14001e")},
    };
    for (const auto& c : cases) {
        PanelImage img = build({c.a});
        // Reads one byte more than the record to make sure that nothing but 0xFF follows it.
        EXPECT_EQ(at(img.bytes, 0, c.bytes.size() + 1), c.bytes + char(0xFF)) << c.a.CommandID;
    }
}

TEST(PanelImageTest, AreasFollowListIndexAndSitAtTheirOffsets) {
    // Second command of button 3 (model 1) after a kind-3 command; rows given out of order.
    std::vector<PanelAction> rows = {cmd(3, 0, 1, 1, 4), cmd(3, 0, 0, 3, 1, 12), cmd(3, 1, 0, 13, 9),
                                     cmd(98, 0, 0, 16), cmd(-1, 0, 1, 16), cmd(-1, 0, 0, 12, 2)};
    PanelImage img = build(rows, 1, {}, {ir(12, "x")});
    // Key 3 starts at 3 * 128 = 384. ListIndex puts the kind-3 command first although its row
    // comes second, and its code 12, the only infrared code, becomes number 0.
    EXPECT_EQ(at(img.bytes, 384, 6), hex("030100") + hex("0104") + char(0xFF));
    // Second areas of model 1 start at 16000 with 64 bytes per key. PressOrder 1 leads here.
    EXPECT_EQ(at(img.bytes, 16000 + 3 * 64, 3), hex("0d09ff"));
    EXPECT_EQ(at(img.bytes, 98 * 128, 2), hex("10ff"));
    // The stream opens with the mark for key 3, which has a second area, then holds the two
    // start-up commands by ListIndex.
    EXPECT_EQ(at(img.bytes, 22400, 6), hex("1383") + hex("0c02") + hex("10ff"));

    PanelImage two = build(rows, 2, {}, {ir(12, "x")});
    EXPECT_EQ(at(two.bytes, 19584 + 3 * 64, 3), hex("0d09ff"));
    EXPECT_EQ(at(two.bytes, 27776, 6), hex("1383") + hex("0c02") + hex("10ff"));
}

// A key with second-area commands adds the pair 0x13 and 0x80 + key: key 3 gives 83, key 98 (0x62)
// gives e2 and key 112 (0x70) gives f0. The pairs stand before the start-up commands. With neither
// pairs nor commands a lone 0x13 remains.
TEST(PanelImageTest, StartupStreamMarksEachKeyWithSecondAreaCommands) {
    const struct {
        int panelType;
        std::vector<PanelAction> rows;
        QByteArray stream;
    } cases[] = {
        {1, {cmd(3, 1, 0, 16)}, hex("138313ff")},
        {1, {cmd(98, 1, 0, 16)}, hex("13e2ff")},
        {1, {cmd(0, 1, 0, 16), cmd(98, 1, 0, 16)}, hex("138013e2ff")},
        {2, {cmd(112, 1, 0, 16)}, hex("13f0ff")},
        {1, {cmd(3, 1, 0, 16), cmd(-1, 0, 0, 16)}, hex("138310ff")},
        {1, {cmd(3, 0, 0, 16)}, hex("13ff")},
    };
    for (const auto& c : cases) {
        PanelImage img = build(c.rows, c.panelType);
        EXPECT_EQ(at(img.bytes, panelTypeRow(c.panelType).StartupBase, c.stream.size()), c.stream)
            << c.stream.toHex().toStdString();
    }
}

TEST(PanelImageTest, RsCodesAreNumberedByIdThenDirectCommandsByKind) {
    // Library codes get their numbers first, by ID: 3 becomes 1 and 7 becomes 2. The direct
    // commands follow by kind, so -2 becomes 3 and -1 becomes 4. Repeated use shares one number.
    std::vector<PanelAction> rows = {cmd(0, 0, 0, 4, 1, 7), cmd(0, 0, 1, 32, 0, 3), cmd(1, 0, 0, 4, 0, 3),
                                     cmd(1, 0, 1, -2), cmd(2, 0, 0, -1, 9, 9), cmd(2, 0, 1, -2)};
    // The rows for direct commands are found by CommandNo. Their large negative IDs would sort
    // first, yet their codes are numbered after the others.
    std::vector<RsCodeRow> lib = {rs(3, "AB"), rs(7, "CD"), rs(-1000001, hex("5250ffffffff"), 8, 0, 0, 0, -1),
                                  rs(-1000002, hex("5250feffffff"), 8, 0, 0, 0, -2)};
    PanelImage img = build(rows, 1, lib);
    const std::vector<SendCode> expected = {
        {1, "AB"}, {2, "CD"}, {3, hex("5250feffffff")}, {4, hex("5250ffffffff")}};
    EXPECT_EQ(img.rsRsSend, expected);
    EXPECT_EQ(at(img.bytes, 0, 7), hex("040102") + hex("200001") + char(0xFF));
    EXPECT_EQ(at(img.bytes, 128, 7), hex("040001") + hex("040003") + char(0xFF));
    // Direct commands are stored as kind 4 with output 0; the parameters 9 and 9 of the -1 command
    // do not show up.
    EXPECT_EQ(at(img.bytes, 256, 7), hex("040004") + hex("040003") + char(0xFF));
    // Slots 1 to 4 at 12800 + s * 32; slot 0 empty.
    EXPECT_EQ(at(img.bytes, 12800, 32), QByteArray(31, char(0xFF)) + char(0));
    EXPECT_EQ(at(img.bytes, 12832, 32), QByteArray("AB") + QByteArray(29, char(0xFF)) + char(2));
    EXPECT_EQ(at(img.bytes, 12800 + 3 * 32, 7), hex("5250feffffff") + char(0xFF));
    EXPECT_EQ(img.bytes[12800 + 4 * 32 + 31], char(6));
    EXPECT_EQ(img.bytes[12800 + 5 * 32 + 31], char(0));
}

// The settings are merged with the output as bits. 132, 32 and 64 make 228, and output 2 gives
// 230. Output 7 gives 231 and not 235, because bit 2 is already set in 228.
TEST(PanelImageTest, KindFourCarriesTheSerialSettingsOfItsCode) {
    const struct {
        int para1;
        RsCodeRow row;
        int stored;
    } cases[] = {{2, rs(5, "A", 8, 132, 32, 64), 230}, {7, rs(5, "A", 8, 132, 32, 64), 231},
                 {1, rs(5, "A", 8, 0, 0, 0), 1}};
    for (const auto& c : cases) {
        PanelImage img = build({cmd(0, 0, 0, 4, c.para1, 5)}, 1, {c.row});
        EXPECT_EQ(at(img.bytes, 0, 3), QByteArray() + char(4) + char(c.stored) + char(1)) << c.stored;
    }
    // A code gone from the library: the output number alone, an empty slot.
    PanelImage gone = build({cmd(0, 0, 0, 4, 6, 5)}, 1, {});
    EXPECT_EQ(at(gone.bytes, 0, 3), hex("040201"));
    EXPECT_EQ(gone.bytes[12832 + 31], char(0));
}

// Bits above the data bits are set to 1: with seven bits 0x41 becomes 0xC1, with five 0xE1. A
// Databit of 0 leaves the code as it is, like 8. The list of codes must hold the same changed
// bytes as the slot.
TEST(PanelImageTest, DataBitsMaskEveryCodeByte) {
    const struct {
        int databit;
        QByteArray slot;
    } cases[] = {{8, hex("410d")}, {7, hex("c18d")}, {6, hex("c1cd")}, {5, hex("e1ed")}, {4, hex("f1fd")}, {0, hex("410d")}};
    for (const auto& c : cases) {
        PanelImage img = build({cmd(0, 0, 0, 32, 0, 9)}, 2, {rs(9, hex("410d"), c.databit)});
        EXPECT_EQ(at(img.bytes, 16384 + 32, 3), c.slot + char(0xFF)) << c.databit;
        EXPECT_EQ(img.rsRsSend.at(0).Code, c.slot);
    }
}

TEST(PanelImageTest, SlotsCutLongCodesAndKeepByteThirtyFree) {
    // Forty bytes are cut to 30, and the second code fills exactly 30. Byte 30 stays 0xFF in both,
    // and byte 31 holds the length 30.
    const QByteArray code40(40, 'z');
    PanelImage img = build({cmd(0, 0, 0, 32, 0, 1), cmd(0, 0, 1, 32, 0, 2), cmd(0, 0, 2, 32, 0, 0)}, 1,
                           {rs(1, code40), rs(2, QByteArray(30, 'y'))});
    // Numbers by ascending ID: ID 0 (kind 32 without code, let through) 1, ID 1 2, ID 2 3.
    EXPECT_EQ(at(img.bytes, 12832, 32), QByteArray(31, char(0xFF)) + char(0));
    EXPECT_EQ(at(img.bytes, 12864, 32), QByteArray(30, 'z') + char(0xFF) + char(30));
    EXPECT_EQ(at(img.bytes, 12896, 32), QByteArray(30, 'y') + char(0xFF) + char(30));
    EXPECT_EQ(at(img.bytes, 0, 9), hex("200002") + hex("200003") + hex("200001"));
}

// Numbers start at 0 here, whereas RS-232 codes start at 1. IDs 5, 8 and 12 become 0, 1 and 2; ID
// 8 is not in the library but still takes its number, with an empty code, so that the numbers in
// the records stay in step with the list.
TEST(PanelImageTest, InfraredCodesAreNumberedFromZeroByAscendingId) {
    PanelImage img = build({cmd(0, 0, 0, 3, 1, 12), cmd(1, 0, 0, 3, 2, 5), cmd(2, 0, 0, 3, 1, 12), cmd(3, 0, 0, 3, 1, 8)},
                           2, {}, {ir(5, "five"), ir(12, "twelve")});
    const std::vector<SendCode> expected = {{0, "five"}, {1, {}}, {2, "twelve"}};
    EXPECT_EQ(img.rsIrSend, expected);
    EXPECT_EQ(at(img.bytes, 0, 3), hex("030102"));
    EXPECT_EQ(at(img.bytes, 128, 3), hex("030200"));
    EXPECT_EQ(at(img.bytes, 256, 3), hex("030102"));
    EXPECT_EQ(at(img.bytes, 384, 3), hex("030101"));
}

TEST(PanelImageTest, CommandsWithoutCodesRefuseTheSet) {
    // Kinds 4 and 3 with Para2 0 are counted, each sort on its own, and told in one text. Kind 32
    // without a code is let through and does not appear in the counts.
    PanelImageBuild b = buildPanelImage({cmd(0, 0, 0, 4, 1, 0), cmd(1, 0, 0, 4, 1, 0), cmd(2, 0, 0, 3, 1, 0),
                                         cmd(3, 0, 0, 32, 0, 0)},
                                        {}, {}, 1);
    EXPECT_FALSE(b.image);
    EXPECT_EQ(b.refusal, QStringLiteral("\n有 2 条RS232设备控制命令没有定义控制码,\n　1 条红外设备控制命令没有定义控制码,\n\n不能写入面板！"));
}

// Counting ListIndex up from 0 makes one unbroken area; its size is count times the record length
// of the kind.
std::vector<PanelAction> repeated(int button, int order, int kind, int count) {
    std::vector<PanelAction> rows;
    for (int i = 0; i < count; ++i) rows.push_back(cmd(button, order, i, kind, 1, 1));
    return rows;
}

TEST(PanelImageTest, SetsThePanelCannotHoldAreRefusedNotCut) {
    auto concat = [](std::vector<PanelAction> a, const std::vector<PanelAction>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<PanelAction> manyRs, manyIr;
    // The codes are spread over 90 keys, so that the number of codes reaches its limit long before
    // an area of any key is full.
    for (int i = 1; i <= 100; ++i) manyRs.push_back(cmd(i % 90, 0, i / 90, 32, 0, i));
    for (int i = 1; i <= 257; ++i) manyIr.push_back(cmd(i % 90, 0, i / 90, 3, 1, i));
    const struct {
        const char* name;
        int panelType;
        std::vector<PanelAction> rows;
        bool fits;
        const char* says;
    } cases[] = {
        {"first area full", 1, repeated(5, 0, 1, 64), true, ""},
        {"first area over", 1, concat(repeated(5, 0, 1, 64), {cmd(5, 0, 64, 16)}), false, "按键 5 的第一命令区"},
        {"second area full", 2, repeated(7, 1, 14, 21), true, ""},
        {"second area over", 2, repeated(7, 1, 14, 22), false, "按键 7 的第二命令区"},
        {"start-up fills the sent bytes", 1, repeated(-1, 0, 1, 64), true, ""},
        {"start-up past the sent bytes", 1, concat(repeated(-1, 0, 1, 64), {cmd(0, 1, 0, 16)}), false, "开机命令"},
        {"model 2 start-up of 512 bytes", 2, repeated(-1, 0, 1, 256), true, ""},
        {"99 RS-232 codes", 1, std::vector<PanelAction>(manyRs.begin(), manyRs.end() - 1), true, ""},
        {"100 RS-232 codes", 1, manyRs, false, "100 条RS232"},
        {"256 infrared codes", 2, std::vector<PanelAction>(manyIr.begin(), manyIr.end() - 1), true, ""},
        {"257 infrared codes", 2, manyIr, false, "257 条红外"},
        {"parameter over a byte", 1, {cmd(2, 0, 0, 13, 256)}, false, "参数超出"},
        {"negative parameter", 1, {cmd(2, 0, 0, 14, 1, -1)}, false, "参数超出"},
        {"unstored parameter is free", 1, {cmd(2, 0, 0, 13, 1, 999)}, true, ""},
        {"key beyond the panel", 1, {cmd(99, 0, 0, 16)}, false, "按键 99 不在该面板上"},
        {"key 112 on model 2", 2, {cmd(112, 0, 0, 16)}, true, ""},
    };
    for (const auto& c : cases) {
        PanelImageBuild b = buildPanelImage(c.rows, {}, {}, c.panelType);
        EXPECT_EQ(b.image.has_value(), c.fits) << c.name << ": " << b.refusal.toStdString();
        if (!c.fits) {
            EXPECT_TRUE(b.refusal.contains(QString::fromUtf8(c.says))) << c.name << ": " << b.refusal.toStdString();
            EXPECT_TRUE(b.refusal.endsWith(QStringLiteral("不能写入面板！"))) << c.name;
        }
    }
}

// Saves the panel model and empties the global tables, because PreparePanelImage reads them
// instead of taking arguments.
class PrepareImageTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        savedType_ = intPanelType;
        rsPanelAction.clear();
        rsRsCode.clear();
        rsIrCode.clear();
    }
    void TearDown() override {
        intPanelType = savedType_;
        rsPanelAction.clear();
        TempFolderTest::TearDown();
    }
    int savedType_ = 1;
};

TEST_F(PrepareImageTest, BuildLeavesTheOpenSetAsItWas) {
    intPanelType = 1;
    // Chosen because their stored form differs from the row: kind -200 goes out as 9 and kind -1
    // as 4, and IDs turn into numbers. The table must still hold the original values afterwards.
    rsPanelAction.rows() = {cmd(0, 0, 0, -200, 8), cmd(0, 0, 1, 4, 2, 7), cmd(1, 1, 0, 3, 1, 12), cmd(-1, 0, 0, -1)};
    // The view shows key 1 only, yet the image has to include all rows, and the view must be the
    // same after the build.
    rsPanelAction.setView(PanelActionTable::View{1, 1});
    rsRsCode = {rs(7, "A", 7, 132, 32, 64), rs(-1000001, "pc", 8, 0, 0, 0, -1)};
    rsIrCode = {ir(12, "ir")};
    const auto before = rsPanelAction.rows();
    QStringList status;
    zqtest::MsgBoxRecorder boxes;
    ASSERT_TRUE(PreparePanelImage([&](const QString& s) { status << s; }));
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(rsPanelAction.rows(), before);
    EXPECT_EQ(rsPanelAction.view(), (PanelActionTable::View{1, 1}));
    EXPECT_EQ(status, (QStringList{QStringLiteral("| | | | | 正在准备数据..."), QStringLiteral("| | | | | 数据准备完成，下载数据...")}));
    // e6 is 230, the settings 132, 32 and 64 merged with output 2. The direct command takes number
    // 2, after the library code.
    EXPECT_EQ(at(bytPanelImage, 0, 5), hex("0908") + hex("04e601"));
    EXPECT_EQ(rsIrSend, (std::vector<SendCode>{{0, "ir"}}));
    // With seven data bits 0x41 goes out as 0xC1.
    EXPECT_EQ(rsRsSend, (std::vector<SendCode>{{1, hex("c1")}, {2, "pc"}}));
}

TEST_F(PrepareImageTest, RefusedSetIsToldAndKeepsTheLastImage) {
    intPanelType = 1;
    rsPanelAction.rows() = {cmd(0, 0, 0, 16)};
    ASSERT_TRUE(PreparePanelImage());
    // A copy of a good image, to show that a refusal does not overwrite it with a half-built one.
    const QByteArray last = bytPanelImage;
    rsPanelAction.rows() = {cmd(0, 0, 0, 3, 1, 0), cmd(0, 0, 1, 16)};
    rsPanelAction.setView(PanelActionTable::View{0, 0});
    const auto before = rsPanelAction.rows();
    QStringList status;
    zqtest::MsgBoxRecorder boxes;
    EXPECT_FALSE(PreparePanelImage([&](const QString& s) { status << s; }));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains(QStringLiteral("1 条红外设备控制命令没有定义控制码")));
    // A refused set sends no status text at all, not even the one about preparing the data.
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(bytPanelImage, last);
    EXPECT_EQ(rsPanelAction.rows(), before);
    EXPECT_EQ(rsPanelAction.view(), (PanelActionTable::View{0, 0}));
}

} // namespace
