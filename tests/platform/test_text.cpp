// Code page 936 text and password verifiers.
#include "TestSupport.h"

#include "os/Cp936.h"
#include "os/PasswordHash.h"

using namespace zq::os;

namespace {

// Covers the conversion between QString and code page 936 bytes, the column width of characters,
// and the stored form of passwords. The two halves meet in the legacy passwords, which are plain
// code page 936 bytes that verifyPassword() still accepts beside salted hashes.
TEST(Cp936, EncodesAndDecodesChineseText) {
    QByteArray gbk = toCp936(QStringLiteral("中文a"));
    // The literal is split because "\xC4a" would be read as one hex escape, a being a hex digit.
    EXPECT_EQ(gbk, QByteArray("\xD6\xD0\xCE\xC4" "a"));
    EXPECT_EQ(fromCp936(gbk), QStringLiteral("中文a"));
}

TEST(Cp936, UnmappableAndBrokenInputIsReplacedNotLost) {
    EXPECT_EQ(toCp936(QStringLiteral("a😀b")), QByteArray("a?b"));
    QString s = fromCp936(QByteArray("a\xD6", 2)); // a lead byte without its trail
    EXPECT_EQ(s, QStringLiteral("a") + QChar(QChar::ReplacementCharacter));
}

TEST(Cp936, ColumnsOfCharacters) {
    struct Case {
        char32_t ch;
        int columns;
    } cases[] = {{U'a', 1}, {U'汉', 2}, {U'，', 2}, {0, 2}, {U'é', 2}, {U'😀', 1}};
    for (const Case& c : cases) EXPECT_EQ(cp936Columns(c.ch), c.columns) << int(c.ch);
}

TEST(PasswordHash, HashVerifiesAndIsNotTheClearText) {
    QByteArray h = hashPassword(QStringLiteral("密码abc"));
    EXPECT_FALSE(h.contains("abc"));
    EXPECT_FALSE(isLegacyClearPassword(h));
    EXPECT_TRUE(verifyPassword(h, QStringLiteral("密码abc")));
    EXPECT_FALSE(verifyPassword(h, QStringLiteral("密码ABC")));
    // Equal passwords give different hashes, so stored values cannot be compared with each other;
    // only verifyPassword() can decide.
    EXPECT_NE(hashPassword(QStringLiteral("x")), hashPassword(QStringLiteral("x"))) << "salted";
}

TEST(PasswordHash, LegacyClearValuesAndTheEmptyPassword) {
    QByteArray legacy = toCp936(QStringLiteral("旧密码"));
    EXPECT_TRUE(isLegacyClearPassword(legacy));
    EXPECT_TRUE(verifyPassword(legacy, QStringLiteral("旧密码")));
    EXPECT_FALSE(verifyPassword(legacy, QStringLiteral("旧密")));

    // The empty password is stored as an empty value. That value counts neither as a legacy
    // password nor as a match for anything but the empty password.
    EXPECT_TRUE(hashPassword(QString()).isEmpty());
    EXPECT_FALSE(isLegacyClearPassword(QByteArray()));
    EXPECT_TRUE(verifyPassword(QByteArray(), QString()));
    EXPECT_FALSE(verifyPassword(QByteArray(), QStringLiteral("x")));
}

} // namespace
