// Pure tables: frame builders, the answer scanner, the mute adjustment, the status decoder, waits, packets.
#include "AnswerScanner.h"
#include "ControllerCommands.h"
#include "ControllerFrames.h"
#include "ControllerLink.h"
#include "ControllerStatus.h"
#include "NetCommandPacket.h"

#include <gtest/gtest.h>
#include <optional>

using namespace zq;
using namespace zq::console;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing slip in a table yields
// other bytes and no error of its own.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The 0x7F mask keeps the bytes below 0x80, so a data-bit mask applied later is visible in the
// result. With the default seed the bytes run 1, 8, 15 and so on, and the sequence repeats after
// 128 bytes.
QByteArray pattern(int n, int seed = 1) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char((i * 7 + seed) & 0x7F);
    return b;
}

// The infrared lengths sit on the edges of a block count held in one byte. 256 bytes are 32 blocks
// of 8, 2040 bytes are 255 blocks and still fit, 2048 bytes would need 256, 12 bytes are not a
// whole number of blocks, and row 8 is empty.
CodeRows sampleCodes() {
    CodeRows c;
    c.IrCode = {{7, pattern(256)}, {8, {}}, {9, pattern(12)}, {10, pattern(2048)}, {11, pattern(2040)}};
    // The columns are id, baud, parity, data bits, a further setting that is ORed into the
    // configuration byte, and the code. Row 4 holds 256 bytes, one more than a length byte can
    // express. The explicit lengths keep the byte count independent of where a C string ends.
    c.RsCode = {{3, 4, 32, 7, 0, QByteArray("AB\x01", 3)},
                {4, 0, 0, 8, 0, pattern(256)},
                {5, 0, 0, 8, 0, {}},
                {6, 0, 16, 8, 64, QByteArray("xyz")},
                {12, 0, 0, 6, 0, QByteArray("\x01\x02", 2)}};
    return c;
}

// The array is taken by value, so the caller's bytes stay as they were.
QByteArray orMask(QByteArray b, quint8 mask) {
    for (char& c : b) c = char(quint8(c) | mask);
    return b;
}

// Where tail is null, the expected length and code are placeholders that the test never reads.
struct BuildCase {
    const char* name;
    // There is no p3 here because buildControllerCommand does not take one.
    int id, p1, p2, p4, model;
    const char* tail; // bytes 6-8 in hex; nullptr: nothing queued
    int expected;
    QByteArray code;
};

} // namespace

// A refused command has to give an empty optional, never a frame with a truncated byte. The
// accepted rows fix three things at once: the frame, the length of the first answer to wait for,
// and the code bytes that follow a ReadyReply.
TEST(ControllerCommandBuild, EachCommandGivesItsFrameAnswerLengthAndCode) {
    const CodeRows codes = sampleCodes();
    // Infrared rows end in the block count: 256 / 8 = 0x20. For models 1 and 4 the normal form
    // carries p1 itself, while the special form turns 0x3F into 0x00 and 0xFF into 0xC0; model 2
    // gives 01 or 00. RS-232 rows end in the byte length, and their middle byte combines output
    // and settings: output 4 with row 3 is 2 | 4 | 32 = 0x26. VGA sends p2 + 8, so 1 becomes 09
    // and 248 no longer fits in a byte.
    const BuildCase cases[] = {
        {"relay on", ckRelay, 19, 0, 0, 2, "010113", 10, {}},
        {"relay too big", ckRelay, 256, 0, 0, 2, nullptr, 0, {}},
        {"relay negative", ckRelay, -1, 0, 0, 2, nullptr, 0, {}},
        {"monitor video", ckMonitorVideo, 5, 0, 0, 2, "010205", 10, {}},
        {"projector video", ckProjectorVideo, 0, 0, 0, 2, "010300", 10, {}},
        {"projector video 6", ckProjectorVideo, 6, 0, 0, 2, nullptr, 0, {}},
        {"projector audio", ckProjectorAudio, 2, 0, 0, 2, "010602", 10, {}},
        {"monitor audio", ckMonitorAudio, 3, 0, 0, 2, "010703", 10, {}},
        {"monitor audio -1", ckMonitorAudio, -1, 0, 0, 2, nullptr, 0, {}},
        {"ir model 1 normal", ckIrSend, 0x3F, 7, 0, 1, "033F20", 6, pattern(256)},
        {"ir model 1 special", ckIrSend, 0x3F, 7, 1, 1, "030020", 6, pattern(256)},
        {"ir model 4 special", ckIrSend, 0xFF, 7, 1, 4, "03C020", 6, pattern(256)},
        {"ir model 2 normal", ckIrSend, 0x3F, 7, 0, 2, "030120", 6, pattern(256)},
        {"ir model 2 special", ckIrSend, 0x3F, 7, 1, 2, "030020", 6, pattern(256)},
        {"ir longest", ckIrSend, 1, 11, 0, 1, "0301FF", 6, pattern(2040)},
        {"ir missing row", ckIrSend, 1, 99, 0, 1, nullptr, 0, {}},
        {"ir empty code", ckIrSend, 1, 8, 0, 1, nullptr, 0, {}},
        {"ir not whole blocks", ckIrSend, 1, 9, 0, 1, nullptr, 0, {}},
        {"ir too long", ckIrSend, 1, 10, 0, 1, nullptr, 0, {}},
        {"ir channel too big", ckIrSend, 256, 7, 0, 1, nullptr, 0, {}},
        {"rs output 1, 7 bits", ckRsSend, 4, 3, 0, 2, "042603", 6, orMask(QByteArray("AB\x01", 3), 0x80)},
        {"rs output 0, flow", ckRsSend, 0, 6, 0, 2, "045103", 6, QByteArray("xyz")},
        {"rs output 2, 6 bits", ckRsSend, 2, 12, 0, 2, "040302", 6, QByteArray("\xC1\xC2", 2)},
        {"rs no code id", ckRsSend, 1, 0, 0, 2, nullptr, 0, {}},
        {"rs empty code", ckRsSend, 1, 5, 0, 2, nullptr, 0, {}},
        {"rs too long", ckRsSend, 1, 4, 0, 2, nullptr, 0, {}},
        {"projector power on", ckPowerScreen, 1, 0, 0, 2, "010501", 10, {}},
        {"screen stop", ckPowerScreen, 7, 0, 0, 2, "010507", 10, {}},
        {"power 0", ckPowerScreen, 0, 0, 0, 2, nullptr, 0, {}},
        {"power 8", ckPowerScreen, 8, 0, 0, 2, nullptr, 0, {}},
        {"spare delayed off", ckPowerDelayOff, 1, 30, 0, 2, "09011E", 7, {}},
        {"delayed off 2", ckPowerDelayOff, 2, 30, 0, 2, nullptr, 0, {}},
        {"delayed off too long", ckPowerDelayOff, 0, 256, 0, 2, nullptr, 0, {}},
        {"screen delayed stop", ckScreenDelayStop, 0, 6, 0, 2, "090206", 7, {}},
        {"digital volume", ckDigitalVolume, 3, 5, 0, 4, "0B0305", 7, {}},
        {"digital volume 300", ckDigitalVolume, 300, 5, 0, 4, nullptr, 0, {}},
        {"vga", ckVgaSwitch, 0, 1, 0, 1, "010209", 7, {}},
        {"vga 2", ckVgaSwitch2, 0, 1, 0, 1, "010309", 7, {}},
        {"vga negative", ckVgaSwitch, 0, -1, 0, 1, nullptr, 0, {}},
        {"vga too big", ckVgaSwitch2, 0, 248, 0, 1, nullptr, 0, {}},
        {"vga huge", ckVgaSwitch2, 0, 0x7FFFFFFF, 0, 1, nullptr, 0, {}},
        {"unknown 14", 14, 0, 0, 0, 1, nullptr, 0, {}},
        {"unknown 0", 0, 0, 0, 0, 1, nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame set remembers the last digital-volume step, so a new one per row keeps the
        // rows independent of their order.
        ConsoleFrames frames;
        std::optional<QueuedFrame> q = buildControllerCommand(c.id, c.p1, c.p2, c.p4, c.model, codes, frames);
        // Leaving here also keeps the dereferences below away from an empty optional.
        if (!c.tail) {
            EXPECT_FALSE(q.has_value());
            continue;
        }
        ASSERT_TRUE(q.has_value());
        // Six fixed bytes and a three-byte tail make a nine-byte frame.
        EXPECT_EQ(q->frame, QByteArray("ZQ2K1\n", 6) + hex(c.tail));
        EXPECT_EQ(q->expectedLength, c.expected);
        EXPECT_EQ(q->codeBytes, c.code);
    }
}

// After five fixed bytes come the row's data bits, the port, baud | parity | the further setting,
// and the code length. Row 6 on port 8 gives 08, 08, 0 | 16 | 64 = 0x50 and 03. Ports outside 1 to
// 8 are refused, as are a missing row, an empty code and one of 256 bytes.
TEST(ControllerCommandBuild, RemoteComFrameCarriesPortSettingsAndLengthWithCodeUnchanged) {
    const CodeRows codes = sampleCodes();
    struct Case {
        int p1, p2;
        const char* frame; // nullptr: nothing
    } cases[] = {
        {1, 3, "5A51324B43" "07" "01" "24" "03"},
        {8, 6, "5A51324B43" "08" "08" "50" "03"},
        {0, 3, nullptr},
        {9, 3, nullptr},
        {1, 0, nullptr},
        {1, 5, nullptr},
        {1, 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << "/" << c.p2);
        auto q = buildRemoteSerialCommand(c.p1, c.p2, codes);
        if (!c.frame) {
            EXPECT_FALSE(q.has_value());
            continue;
        }
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->frame, hex(c.frame));
        // Row 3 has seven data bits, yet its bytes must arrive here without the mask: 0x41 stays
        // 0x41, whereas ckRsSend turns it into 0xC1.
        EXPECT_EQ(q->codeBytes, codes.rs(c.p2)->Code);
    }
}

// Baud is stored as a small code, such as 4 for 1200 or 132 for 19200, except 57600, which stands
// for itself. Parity 32 reads as E and 16 as O, while 0 and 64 both read as n. The mask sets the
// bits above the data bits: six data bits give 0xC0, eight give 0.
TEST(ControllerCommandBuild, DerivedBytesAndDirectSettingsText) {
    struct Case {
        int baud, parity, databit;
        const char* text;
        quint8 mask;
    } cases[] = {
        {4, 32, 7, "1200,E,7,1", 0x80}, {0, 16, 8, "9600,O,8,1", 0x00},  {8, 0, 6, "2400,n,6,1", 0xC0},
        {12, 0, 5, "4800,n,5,1", 0xE0}, {128, 0, 4, "14400,n,4,1", 0xF0}, {132, 64, 8, "19200,n,8,1", 0x00},
        {136, 0, 8, "28800,n,8,1", 0},  {140, 0, 8, "38400,n,8,1", 0},    {57600, 0, 8, "57600,n,8,1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RsCodeRow row{1, c.baud, c.parity, c.databit, 0, QByteArray("x")};
        EXPECT_EQ(directSettingsText(row), QString::fromLatin1(c.text));
        EXPECT_EQ(dataBitMask(c.databit), c.mask);
    }
    // Outputs 0, 4 and 5 give 1, 2 and 3 in the low bits, and output 3 gives 1 again, which
    // matches output % 3 + 1. The settings occupy higher bits, so ORing them together loses
    // nothing.
    RsCodeRow row{1, 4, 32, 7, 64, {}};
    EXPECT_EQ(rsConfigByte(0, row), 1 | 4 | 32 | 64);
    EXPECT_EQ(rsConfigByte(4, row), 2 | 4 | 32 | 64);
    EXPECT_EQ(rsConfigByte(5, row), 3 | 4 | 32 | 64);
    EXPECT_EQ(rsConfigByte(3, row), 1 | 4 | 32 | 64);
}

TEST(ConsoleFrameSet, LinkVersionAndVolumeQueryBytes) {
    ConsoleFrames f;
    LocalCommandQueue local(3);
    NetworkCommandQueue net(2);
    // A step count of 9 is left behind on purpose: InitControllerFrames has to replace it with FF,
    // or the first volume query would end in 09.
    f.DigitalVolume(1, 9);
    InitControllerFrames(f, local, net);
    EXPECT_TRUE(local.empty());
    EXPECT_TRUE(net.empty());
    EXPECT_EQ(f.LinkRequest, hex("5A51324B310A08FFFF"));
    EXPECT_EQ(f.VersionRequest, hex("5A51324B310A0AFFFF"));
    // The query carries the step count the last digital-volume frame left.
    EXPECT_EQ(f.VolumeQuery(), hex("5A51324B310A0B0DFF"));
    CodeRows none;
    // Building the frame is enough to change the later query, because the builder records the step
    // in f; nothing has to be sent.
    ASSERT_TRUE(buildControllerCommand(ckDigitalVolume, 2, 5, 0, 4, none, f));
    EXPECT_EQ(f.VolumeQuery(), hex("5A51324B310A0B0D05"));
}

// The id follows the two bytes 52 50, lowest byte first in two's complement. -100 is 0xFFFFFF9C
// and therefore appears as 9C FF FF FF. Both directions are checked, so encoder and decoder cannot
// drift apart together.
TEST(AnswerCodec, PcCommandIdIsSignedLittleEndian) {
    struct Case {
        const char* bytes;
        qint32 id;
    } cases[] = {{"5250FDFFFFFF", -3}, {"5250FFFFFFFF", -1}, {"52509CFFFFFF", -100}, {"525005000000", 5},
                 {"525000000080", INT32_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(answer::pcCommandIdOf(hex(c.bytes)), c.id) << c.bytes;
        EXPECT_EQ(answer::pcCommandRequest(c.id), hex(c.bytes));
    }
}

namespace {
using Step = std::pair<AnswerKind, int>; // kind, bytes consumed

// The steps include the None steps that drop garbage, and rest is what stays in the buffer for the
// next poll.
struct ScanCase {
    const char* name;
    QByteArray buffer;
    std::vector<Step> steps;
    QByteArray rest;
};

// Four letters, one free byte and five status bytes make the ten bytes of a LinkReply; a status
// text of another length would break that count.
QByteArray link(quint8 b4 = 0x0A, const char* status = "3F02310005") {
    return QByteArray("Link", 4) + QByteArray(1, char(b4)) + hex(status);
}
} // namespace

// Nothing is scanned below six bytes. Garbage is dropped up to the next byte that may begin an
// answer, or down to the last byte if none is found, since an answer may start there. A false
// start such as an L without "ink" costs one byte, after which scanning resumes.
TEST(AnswerScanner, ScansOneAnswerAtATimeFromTheFront) {
    using K = AnswerKind;
    const QByteArray ok = answer::okReply();
    // The length is given because the first byte is zero, where a plain C string would end.
    const QByteArray garbage("\x00\x13\x7F\x33\xA5", 5);
    // Consumed counts include garbage in front of a recognised answer: 5 + 7 = 12 for the OK
    // reply, and 4 + 10 = 14 for the link behind a version tail. Status bytes of 45 are the letter
    // E but belong to the ten-byte link, so they must not count as an error.
    const ScanCase cases[] = {
        {"ok and link in one poll", ok + link(), {{K::OkReply, 7}, {K::LinkReply, 10}}, {}},
        {"first six of a link wait", link().left(6), {}, link().left(6)},
        {"link whatever byte 4", link(0x00), {{K::LinkReply, 10}}, {}},
        {"E among the status bytes", link(0x0A, "4545454545"), {{K::LinkReply, 10}}, {}},
        {"six bytes that begin nothing", hex("010203040506"), {{K::None, 5}}, hex("06")},
        {"five bytes are not scanned", hex("0102030405"), {}, hex("0102030405")},
        {"L without ink", QByteArray("Laaaaaaaaa"), {{K::None, 1}, {K::None, 8}}, QByteArray("a")},
        {"ready", answer::readyReply(), {{K::ReadyReply, 6}}, {}},
        {"pc request", hex("5250FFFFFFFF"), {{K::PcCommandRequest, 6}}, {}},
        {"volume report", hex("57500A01020304"), {{K::VolumeReport, 7}}, {}},
        {"W without P", QByteArray("Wxxxxxx"), {{K::None, 1}, {K::None, 5}}, QByteArray("x")},
        {"error 1", answer::errorReply(), {{K::ErrorReply, 7}}, {}},
        {"learn abort counts as error", answer::learnAbortReply(), {{K::ErrorReply, 7}}, {}},
        {"any E and six bytes", QByteArray("E\x01\x02\x03\x04\x05\x06", 7), {{K::ErrorReply, 7}}, {}},
        {"trailing E waits", garbage + "E", {{K::None, 5}}, QByteArray("E")},
        {"near-OK drops one byte", QByteArray("ZQ2KOX\n"), {{K::None, 1}, {K::None, 5}}, QByteArray("\n")},
        {"joined ready and ok", answer::readyReply() + ok, {{K::ReadyReply, 6}, {K::OkReply, 7}}, {}},
        {"garbage before ok", garbage + ok, {{K::OkReply, 12}}, {}},
        {"partial ok after garbage", garbage + ok.left(3), {{K::None, 5}}, ok.left(3)},
        {"version tail then link", QByteArray("V3.2") + link(), {{K::LinkReply, 14}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScanTrace t = scanAll(c.buffer);
        std::vector<Step> got;
        for (const auto& s : t.steps) got.push_back({s.kind, s.consumed});
        EXPECT_EQ(got, c.steps);
        EXPECT_EQ(t.rest, c.rest);
    }
}

// The 23 bytes hold answers of 10, 7 and 6 bytes and are cut at each inner position. A cut at 12
// finds the link at once and leaves "ER", which must survive until the remainder arrives. A None
// step or a repeated answer would show up as an extra kind.
TEST(AnswerScanner, SplitAnswersAreFoundOnceCompleteAndOnlyOnce) {
    const QByteArray whole = link() + answer::errorReply() + hex("5250FDFFFFFF");
    for (int cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<AnswerKind> kinds;
        QByteArray buffer = whole.left(cut);
        ScanTrace first = scanAll(buffer);
        for (const auto& s : first.steps) kinds.push_back(s.kind);
        ScanTrace second = scanAll(first.rest + whole.mid(cut));
        for (const auto& s : second.steps) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, (std::vector<AnswerKind>{AnswerKind::LinkReply, AnswerKind::ErrorReply,
                                                  AnswerKind::PcCommandRequest}));
        EXPECT_TRUE(second.rest.isEmpty());
    }
}

// Code 1 covers the first two lines, 5 the first alone and 7 the second alone; 3, 9 and 11 do the
// same for the last two. Muting a covered line narrows the code: 1 with the first line muted
// becomes 7. When all covered lines are muted the result is 13. Mutes of the other pair have no
// effect, and codes 2, 13 and 14 pass unchanged.
TEST(MuteAdjustment, RaisedCodesFollowTheMutedLines) {
    struct Case {
        quint8 code;
        std::array<bool, 4> muted;
        quint8 out;
    } cases[] = {
        {1, {0, 0, 0, 0}, 1},  {1, {1, 1, 0, 0}, 13}, {1, {1, 0, 0, 0}, 7},  {1, {0, 1, 0, 0}, 5},
        {5, {1, 0, 0, 0}, 13}, {5, {0, 1, 0, 0}, 5},  {7, {0, 1, 0, 0}, 13}, {7, {1, 0, 0, 0}, 7},
        {3, {0, 0, 1, 1}, 13}, {3, {0, 0, 1, 0}, 11}, {3, {0, 0, 0, 1}, 9},  {3, {1, 1, 0, 0}, 3},
        {9, {0, 0, 1, 0}, 13}, {9, {0, 0, 0, 1}, 9},  {11, {0, 0, 0, 1}, 13}, {11, {0, 0, 1, 0}, 11},
        {2, {1, 1, 1, 1}, 2},  {14, {1, 1, 1, 1}, 14}, {13, {1, 1, 1, 1}, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adjustVolumeCodeForMutes(c.code, c.muted), c.out)
            << int(c.code) << " muted " << c.muted[0] << c.muted[1] << c.muted[2] << c.muted[3];
}

namespace {
// Lamps as text: relays, VGA, video 2, video 1, audio 1, audio 2, power, screen ("1" bright, "0" dim).
std::string lampText(const LampStates& s) {
    std::string out;
    // The lambda is generic because the lamp arrays differ in length.
    auto add = [&](const auto& a) {
        for (bool b : a) out += b ? '1' : '0';
        out += ' ';
    };
    add(s.imgSwitchStatus);
    add(s.imgVGA);
    add(s.imgVideo2Status);
    add(s.imgVideo1Status);
    add(s.imgAudio1Status);
    add(s.imgAudio2Status);
    add(s.imgPower);
    add(s.imgScreen);
    // Each group ends with a space, so out is never empty here and the last space can go.
    out.pop_back();
    return out;
}
} // namespace

// In the first status byte, bits 0-5 are relays and the top two choose the VGA lamp. The next byte
// is the video 2 index. In 31 the low half 1 is audio 1 and the high half 3 is audio 2; an index
// past the last lamp leaves the group dark. Then comes the video 1 index. The last byte holds
// power in bits 0-1 and screen in bits 2-3: 05 lights the first power and first screen lamp.
TEST(ControllerStatusDecoder, StatusBytesSetTheLamps) {
    struct Case {
        const char* status;
        const char* lamps;
    } cases[] = {
        {"3F02310005", "111111 100 001000 100000 010000 000100 10 100"},
        {"0105000000", "100000 100 000001 100000 100000 100000 00 000"},
        {"8000000102", "000000 001 100000 010000 100000 100000 01 000"},
        {"4007550008", "000000 010 000000 100000 000001 000001 00 010"},
        {"000066000C", "000000 100 100000 100000 000000 000000 00 001"},
        {"00000000FF", "000000 100 100000 100000 100000 100000 11 001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(lampText(decodeControllerStatus(link(0x0A, c.status), LampStates{})), c.lamps);
    }
}

// C1 has both VGA bits set, which names no lamp, so the lamp lit by 80 stays while relay 1 is
// updated. A reply too short to carry a status changes nothing at all.
TEST(ControllerStatusDecoder, VgaCodeThreeKeepsTheEarlierVgaLamps) {
    LampStates first = decodeControllerStatus(link(0x0A, "8000000000"), LampStates{});
    LampStates second = decodeControllerStatus(link(0x0A, "C100000000"), first);
    EXPECT_EQ(lampText(second), "100000 001 100000 100000 100000 100000 00 000");
    EXPECT_EQ(decodeControllerStatus(QByteArray("Link\n"), first), first);
}

// The remainder runs first, then the whole periods: 350 in periods of 100 is 50 and then 3 times
// 100. An exact multiple starts with a full period instead of a zero interval, so 131070 is 65535
// plus one more. Zero and negative delays give no wait.
TEST(DelayWait, TotalWaitIsTheDelayInPeriodsAndRemainder) {
    struct Case {
        int delay, period, first, periods;
    } cases[] = {{70000, 65535, 4465, 1}, {65535, 65535, 65535, 0}, {131070, 65535, 65535, 1},
                 {0, 65535, 0, 0},        {-5, 65535, 0, 0},         {1, 65535, 1, 0},
                 {350, 100, 50, 3},       {INT32_MAX, 65535, INT32_MAX % 65535, INT32_MAX / 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        DelaySplit s = splitDelay(c.delay, c.period);
        EXPECT_EQ(s.firstInterval, c.first);
        EXPECT_EQ(s.periods, c.periods);
        // A negative delay is clamped to zero, so its parts cannot add up to it.
        if (c.delay > 0) {
            EXPECT_EQ(qint64(s.firstInterval) + qint64(s.periods) * c.period, c.delay);
        }
    }
}

// The array index is the command byte. Commands 3 and 4 expect the six-byte ReadyReply first;
// values past the end of the list fall back to 10.
TEST(NetworkFrames, AnswerLengthByCommandByte) {
    const int expected[] = {10, 10, 10, 6, 6, 7, 10, 10, 10, 7, 10, 7, 10};
    for (int command = 0; command <= 12; ++command)
        EXPECT_EQ(networkFrameAnswerLength(quint8(command)), expected[command]) << command;
    EXPECT_EQ(networkFrameAnswerLength(0xFF), 10);
}

// The offsets are marker 0, length 7, address 9, a one-byte number 25, frame 26, delay 35 and code
// 39. The two-byte length counts everything after the marker, itself included: 2 + 16 + 1 + 9 + 4
// = 32, plus the code.
TEST(NetworkFrames, PacketLayoutAndItsQueueRow) {
    const QByteArray frame = makeFrame(cmd::IrCode, 1, 1);
    const QByteArray code("12345678", 8);
    QByteArray p = buildNetCommandPacket(QStringLiteral("192.168.10.200"), 3, frame, 1500, code);
    ASSERT_EQ(p.size(), 39 + 8);
    EXPECT_EQ(p.left(7), QByteArray("NETCMDS"));
    EXPECT_EQ(quint8(p[7]) | (quint8(p[8]) << 8), 32 + 8);
    EXPECT_EQ(p.mid(9, 16), QByteArray("192.168.10.200\0\0", 16));
    EXPECT_EQ(quint8(p[25]), 3);
    EXPECT_EQ(p.mid(26, 9), frame);
    // 1500 is 0x05DC, stored lowest byte first.
    EXPECT_EQ(p.mid(35, 4), hex("DC050000"));
    EXPECT_EQ(p.mid(39), code);

    std::optional<LocalCommandRow> row = parseNetCommandPacket(p);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->SrcIp, QStringLiteral("192.168.10.200"));
    EXPECT_EQ(row->Cmd, frame);
    EXPECT_EQ(row->CmdData, code);
    EXPECT_EQ(row->DelayTime, 1500);
    // The row waits for six bytes, the size of the ReadyReply that an infrared frame gets first.
    EXPECT_EQ(row->RThreshold, 6);
    EXPECT_EQ(row->IsSent, 0);

    // 39 bytes is the smallest packet accepted. The one cut to that size still has a length field
    // of 40, and it has to parse as a packet without code.
    EXPECT_FALSE(parseNetCommandPacket(p.left(38)).has_value());
    std::optional<LocalCommandRow> bare = parseNetCommandPacket(p.left(39));
    ASSERT_TRUE(bare.has_value());
    EXPECT_TRUE(bare->CmdData.isEmpty());
    // An address text of 16 or more characters fills the field without a terminating zero.
    QByteArray longIp = buildNetCommandPacket(QStringLiteral("1234567890123456789"), 1, frame, 0, {});
    EXPECT_EQ(longIp.mid(9, 16), QByteArray("1234567890123456"));
    EXPECT_EQ(parseNetCommandPacket(longIp)->SrcIp, QStringLiteral("1234567890123456"));
}
