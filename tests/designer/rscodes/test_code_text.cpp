// Hex and string forms of codes, the bytes a save writes, the setting lists and the item texts.
#include "os/Cp936.h"
#include "rscodes/RsCodeText.h"

#include <gtest/gtest.h>
#include <optional>

using namespace zq::designer::rscode;

namespace {

// An empty optional in bytes means the parser must refuse the text. An empty QByteArray means it
// succeeds with no bytes, so the two must not be swapped.
struct HexCase {
    // Becomes the suffix of the generated test name, so it must be unique within its table and
    // hold only letters, digits and underscores.
    const char* name;
    QString text;
    bool atLeastOne;
    std::optional<QByteArray> bytes;
};

class ParseHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(ParseHex, ReadsEntries) {
    const HexCase& c = GetParam();
    const std::optional<QByteArray> got = parseHex(c.text, c.atLeastOne);
    // Stops the test on a mismatch, so once got holds a value, c.bytes does too and can be
    // dereferenced below.
    ASSERT_EQ(got.has_value(), c.bytes.has_value());
    if (got) {
        // Comparing as hex text keeps zero and unprintable bytes readable in a failure message.
        EXPECT_EQ(got->toHex(','), c.bytes->toHex(','));
    }
}

// Byte arrays with a zero need their explicit length, since the constructor would otherwise stop
// at the NUL and "\x00" would equal the empty array. An empty entry counts as zero only when a
// comma follows it: "51,,0D" gives three bytes, "51,AE," gives two. The twelve F digits exceed 32
// bits, so an entry's value must not wrap back into byte range while it is being read.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseHex,
    ::testing::Values(HexCase{"plain", "51,AE,0D", false, QByteArray("\x51\xAE\x0D", 3)},
                      HexCase{"lower_and_blanks", "51, ae, 0d", false, QByteArray("\x51\xAE\x0D", 3)},
                      HexCase{"tab_and_newline_skipped", "5\t1,A\nE", false, QByteArray("\x51\xAE", 2)},
                      HexCase{"double_comma_gives_zero", "51,,0D", false, QByteArray("\x51\x00\x0D", 3)},
                      HexCase{"leading_comma_gives_zero", ",0D", false, QByteArray("\x00\x0D", 2)},
                      HexCase{"trailing_comma_adds_nothing", "51,AE,", false, QByteArray("\x51\xAE", 2)},
                      HexCase{"stops_at_non_digit", "4G,1Z", false, QByteArray("\x04\x01", 2)},
                      HexCase{"no_digit_is_zero", "xy", false, QByteArray("\x00", 1)},
                      HexCase{"three_digits_fail", "51,100", false, std::nullopt},
                      HexCase{"huge_entry_fails", "FFFFFFFFFFFF", false, std::nullopt},
                      HexCase{"empty_gives_nothing", "", false, QByteArray()},
                      HexCase{"empty_at_least_one", "", true, QByteArray("\x00", 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexForm, UpperCaseTwoDigitsJoinedByComma) {
    EXPECT_EQ(hexForm(QByteArray("\x51\xAE\x0D\x00", 4)), QStringLiteral("51,AE,0D,00"));
    EXPECT_EQ(hexForm(QByteArray()), QString());
}

// The text is compared only when kind is Converted; refused cases leave it empty as a filler.
struct StringCase {
    const char* name;
    QString hex;
    StringFormResult::Kind kind;
    QString text;
};

class StringForm : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringForm, ConvertsOrRefuses) {
    const StringCase& c = GetParam();
    const StringFormResult r = hexToStringForm(c.hex);
    EXPECT_EQ(r.kind, c.kind);
    if (c.kind == StringFormResult::Converted) {
        EXPECT_EQ(r.text, c.text);
    }
}

// D6,D0 is one double-byte character, so D6 with nothing after it is refused as SpecialCharacters.
// 1FF fails earlier, as BadHex, because 511 does not fit a byte. Blank input converts to empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Table, StringForm,
    ::testing::Values(StringCase{"ascii", "41,42,43", StringFormResult::Converted, "ABC"},
                      StringCase{"cp936_pair", "D6,D0", StringFormResult::Converted, QStringLiteral("中")},
                      StringCase{"trimmed_first", "  41,42  ", StringFormResult::Converted, "AB"},
                      StringCase{"empty", "   ", StringFormResult::Converted, ""},
                      StringCase{"lone_lead_byte", "41,D6", StringFormResult::SpecialCharacters, ""},
                      StringCase{"invalid_byte", "80", StringFormResult::SpecialCharacters, ""},
                      StringCase{"entry_above_ff", "41,1FF", StringFormResult::BadHex, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringForm, BackToHexGivesTheSameText) {
    const StringFormResult r = hexToStringForm(QStringLiteral("51,AE,0D"));
    // 0xAE 0x0D is no valid pair; a code that converts must come back unchanged.
    const StringFormResult ok = hexToStringForm(QStringLiteral("5A,51,0D"));
    // Must hold before the text is used for the way back to hex.
    ASSERT_EQ(ok.kind, StringFormResult::Converted);
    // The bytes are Z, Q and a carriage return, so this also shows that a trailing control
    // character is not trimmed from the converted text.
    EXPECT_EQ(stringToHexForm(ok.text), QStringLiteral("5A,51,0D"));
    // Each entry fits a byte, so the hex itself is readable; the check leaves open which of the
    // other kinds results.
    EXPECT_NE(r.kind, StringFormResult::BadHex);
}

struct SaveCase {
    const char* name;
    QString text;
    // Chooses how text is read: as characters to encode in CP936 when true, as comma-separated hex
    // entries when false.
    bool stringForm;
    std::optional<QByteArray> bytes;
};

class SaveBytes : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveBytes, AsWritten) {
    const SaveCase& c = GetParam();
    const std::optional<QByteArray> got = codeBytesForSave(c.text, c.stringForm);
    ASSERT_EQ(got.has_value(), c.bytes.has_value());
    if (got) {
        EXPECT_EQ(got->toHex(','), c.bytes->toHex(','));
    }
}

// Truly empty text saves no bytes in either form, but blanks in hex form save one zero byte, so
// the emptiness test has to come before trimming. String form keeps its blanks, as they are part
// of the code.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveBytes,
    ::testing::Values(SaveCase{"empty_is_no_bytes", "", false, QByteArray()},
                      SaveCase{"empty_string_form", "", true, QByteArray()},
                      SaveCase{"blanks_hex_is_one_zero", "   ", false, QByteArray("\x00", 1)},
                      SaveCase{"string_keeps_blanks", " AB ", true, QByteArray(" AB ")},
                      SaveCase{"hex_trimmed", " 41,42 ", false, QByteArray("AB")},
                      SaveCase{"string_in_cp936", QStringLiteral("中"), true, QByteArray("\xD6\xD0", 2)},
                      SaveCase{"hex_above_ff_refused", "41,100", false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingLists, ValuesInListOrder) {
    std::vector<int> baud;
    for (const auto& e : baudEntries())
        baud.push_back(e.value);
    EXPECT_EQ(baud, (std::vector<int>{140, 136, 132, 128, 0, 12, 8, 4}));
    // Entry 4 is the one with value 0, so a zero setting shows as 9600. EXPECT_STREQ compares the
    // characters, where EXPECT_EQ would compare pointers.
    EXPECT_STREQ(baudEntries()[4].text, "9600");
    std::vector<int> bits, parity, flow;
    for (const auto& e : databitEntries())
        bits.push_back(e.value);
    for (const auto& e : parityEntries())
        parity.push_back(e.value);
    for (const auto& e : flowControlEntries())
        flow.push_back(e.value);
    EXPECT_EQ(bits, (std::vector<int>{8, 7, 6, 5, 4}));
    EXPECT_EQ(parity, (std::vector<int>{0, 16, 32}));
    EXPECT_EQ(flow, (std::vector<int>{0, 64}));
}

TEST(ItemText, ColumnsFitted) {
    // Widths count CP936 bytes, two per Chinese character. The ID fills 4 columns, the name 10,
    // then one blank follows: the 6-byte name here gets 4 + 1 blanks. In the next case the 11-byte
    // name is cut at 10, through its last character; 9 bytes remain, then one blank for the lost
    // half and one separator.
    EXPECT_EQ(listItemText(7, QStringLiteral("投影机"), QStringLiteral("开机")),
              QStringLiteral("7   投影机     开机"));
    // Five-digit IDs keep their first four characters; a split double-byte character gives a blank.
    EXPECT_EQ(listItemText(12345, QStringLiteral("A投影机投影"), QStringLiteral("关")),
              QStringLiteral("1234A投影机投  关"));
    // The minus sign counts towards the four ID characters. The name is padded from 6 to 10 bytes
    // with no separator after it, unlike in listItemText, and the 12-byte last text is not cut.
    EXPECT_EQ(propertyItemText(-1000001, QStringLiteral("计算机"), QStringLiteral("主界面最小化")),
              QStringLiteral("-100计算机    主界面最小化"));
}

} // namespace
