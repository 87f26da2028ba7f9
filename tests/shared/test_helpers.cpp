// Text, path and file helpers.
#include "TestSupport.h"

#include "Helpers.h"

#include <QDir>
#include <QFile>

using namespace zq;

namespace {

// Exercises the text, path and file helpers, mostly by running tables of inputs against expected
// results. The text and path tests work on strings alone, and the path functions are also checked
// against each other: a stored path must turn back into the path that joining gives. The tests on
// the FileHelpers fixture work on real files and folders under a temporary folder instead. There
// the tests first create the file that a check depends on, then look at the disk as well as at the
// returned value.
TEST(FitColumns, Table) {
    struct Case {
        QString text;
        // Width counts display columns, not characters: a Chinese character takes two and Latin
        // letters take one. "a汉字" at width 4 keeps "a汉" (3 columns), and since 字 would need two
        // more, one pad fills the gap. The emoji counts as one column here, so "😀b" at width 3
        // still gets one pad.
        int width;
        QString expected;
    } cases[] = {
        {"12", 4, "12  "},          {"abcdef", 4, "abcd"},    {"汉字ab", 5, "汉字a"},
        {"a汉字", 4, "a汉 "},        {"", 3, "   "},           {"", 0, ""},
        {"x", 0, " "},              {"汉", 1, " "},            {"😀b", 3, "😀b "},
        {"abcd", 4, "abcd"},        {"汉字", 4, "汉字"},         {"ab", -1, " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitColumns(c.text, c.width, " "), c.expected) << c.text.toStdString() << " / " << c.width;
}

TEST(FitColumns, LongTextsWork) {
    // Both lengths lie above 32767, so a width or length held in a signed 16-bit integer would
    // fail here. The first call cuts and the second pads.
    QString longText(70000, QLatin1Char('a'));
    EXPECT_EQ(FitColumns(longText, 40000).size(), 40000);
    EXPECT_EQ(FitColumns("a", 40000).size(), 40000);
}

TEST(SplitHead, Table) {
    struct Case {
        QString text, sep;
        // True asks for the part ahead of the separator, false for what follows it. Only the first
        // separator splits, so "a--b--c" leaves "b--c", and matching heeds case: "b" is not found
        // in "aBc", which comes back whole.
        bool before;
        QString expected;
    } cases[] = {
        {"key=value", "=", true, "key"},    {"key=value", "=", false, "value"}, {"a--b--c", "--", false, "b--c"},
        {"abc", "=", true, "abc"},          {"abc", "=", false, ""},           {"aBc", "b", true, "aBc"},
        {"", "=", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitHead(c.text, c.sep, c.before), c.expected);
}

TEST(PathParts, Table) {
    struct Case {
        // The cut falls at the last slash or backslash, whichever comes later, and that separator
        // belongs to neither part. So "C:\" gives the folder "C:" without its backslash, while
        // separators further left keep their spelling.
        QString path, folder, file;
    } cases[] = {
        {"/data/zq/a.bmp", "/data/zq", "a.bmp"},
        {"C:\\ZQ\\Template\\a.bmp", "C:\\ZQ\\Template", "a.bmp"},
        {"/data/zq/", "/data/zq", ""},
        {"C:\\", "C:", ""},
        {"a.bmp", "", "a.bmp"},
        {"/data\\mixed/x.jpg", "/data\\mixed", "x.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(GetFilePart(c.path), c.file) << c.path.toStdString();
    }
}

TEST(JoinPath, UsesOneSeparatorAndTakesStoredBackslashes) {
    EXPECT_EQ(JoinPath("/data/zq", "Corvane.cfg"), "/data/zq/Corvane.cfg");
    EXPECT_EQ(JoinPath("/data/zq/", "Corvane.cfg"), "/data/zq/Corvane.cfg");
    // The name starts with its own backslash, which must not double the separator, and its inner
    // backslashes come out as slashes.
    EXPECT_EQ(JoinPath("/data/zq", "\\Template\\Default\\Module.bmp"), "/data/zq/Template/Default/Module.bmp");
    // The list form must not add a second slash after a root that is already "/".
    EXPECT_EQ(JoinPath({"/", "images", "LostImage.bmp"}), "/images/LostImage.bmp");
}

TEST(StoredPath, OneSpellingWithBackslashesThatReadsBack) {
    struct Case {
        // Whatever mix of separators goes in, the stored form has only backslashes, so one file
        // has one spelling and stored paths can be compared as text.
        QString folder, name, stored;
    } cases[] = {
        {"/data/zq", "\\Template\\Default\\Main.bmp", "\\data\\zq\\Template\\Default\\Main.bmp"},
        {"/data/zq/", "Template/Default/Main.bmp", "\\data\\zq\\Template\\Default\\Main.bmp"},
        {"C:\\ZQ", "\\Template\\Default\\正常按钮.JPG", "C:\\ZQ\\Template\\Default\\正常按钮.JPG"},
        {"/data\\mixed/pics", "a.bmp", "\\data\\mixed\\pics\\a.bmp"},
        {"/", "a.bmp", "\\a.bmp"},
        {"", "a.bmp", "a.bmp"},
        {"/data", "", "\\data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(StoredPath(c.folder, c.name), c.stored);
        // Both sides pass through NativePath, so this compares which file is meant and not how the
        // separators happen to be written.
        EXPECT_EQ(NativePath(StoredPath(c.folder, c.name)), NativePath(JoinPath(c.folder, c.name)))
            << "read back as the same file";
    }
    // With one argument, a complete path is respelled without any joining.
    EXPECT_EQ(StoredPath("/data/zq/x.bmp"), "\\data\\zq\\x.bmp");
}

TEST(SqlQuote, DoublesApostrophes) {
    // Only the apostrophes inside the text are doubled. No enclosing quotes are added, so the
    // caller has to write those around the result.
    EXPECT_EQ(SqlQuote("it's"), "it''s");
    EXPECT_EQ(SqlQuote("''"), "''''");
    EXPECT_EQ(SqlQuote("plain"), "plain");
}

TEST(Val, LeadingNumberRule) {
    struct Case {
        QString text;
        // Reading stops at the first character that cannot belong to the number, and text without
        // a leading number gives 0. Halves round to the even neighbour, not always up: "2.5" gives
        // 2 while "3.5x" gives 4.
        int value;
    } cases[] = {{"2abc", 2}, {"", 0}, {"abc", 0}, {" 12 ", 12}, {"-3", -3}, {"2.5", 2}, {"3.5x", 4}, {"1.007", 1}};
    for (const Case& c : cases) EXPECT_EQ(ValInt(c.text), c.value) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(Val("1.007"), 1.007);
}

TEST(SortNames, ChineseByPinyinAndLatinWithoutCase) {
    QStringList names = {"张三", "b", "阿姨", "A", "模板10", "模板2"};
    SortNames(names);
    EXPECT_LT(names.indexOf("A"), names.indexOf("b"));
    // Plain code point order would put 张 (U+5F20) ahead of 阿 (U+963F), so this holds only when the
    // names are compared by their reading.
    EXPECT_LT(names.indexOf("阿姨"), names.indexOf("张三")) << "a before z";
    // Digit runs must compare as numbers. Character by character, the "1" of 10 would sort before
    // the 2.
    EXPECT_LT(names.indexOf("模板2"), names.indexOf("模板10"));
    EXPECT_LT(names.indexOf("b"), names.indexOf("阿姨")) << "Latin names before Chinese ones";
}

class FileHelpers : public zqtest::TempFolderTest {};

TEST_F(FileHelpers, FileExistsOnlyForReadableFiles) {
    QFile f(path("a.bmp"));
    // Opening for writing creates the file, which stays empty, so the check below also shows that
    // a file of zero length counts as existing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(path("a.bmp")));
    EXPECT_FALSE(FileExists(path("missing.bmp")));
    EXPECT_FALSE(FileExists(dir_.path())) << "a folder is no file";
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FileHelpers, MakeFoldersTopDown) {
    // With true, the last part of the path is a file name: only the folders above it are made, and
    // the file itself is not.
    EXPECT_TRUE(MakeFolders(path("x/y/z/file.bmp"), true));
    EXPECT_TRUE(QFileInfo(path("x/y/z")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("x/y/z/file.bmp")));
    // With false, the last part is a folder too and is created with the rest.
    EXPECT_TRUE(MakeFolders(path("p/q"), false));
    EXPECT_TRUE(QFileInfo(path("p/q")).isDir());
    EXPECT_TRUE(MakeFolders(path("x/y/z/file.bmp"), true)) << "present folders are fine";
    // A bare file name has no folder part, so there is nothing to create and that counts as
    // success.
    EXPECT_TRUE(MakeFolders("nofolder.bmp", true));
}

TEST_F(FileHelpers, AFileWithTheFolderNameCountsAsPresent) {
    QFile f(path("blocker"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A true result therefore does not prove that the folder can be written to: here "blocker" is
    // still a file, and nothing can be saved beneath it.
    EXPECT_TRUE(MakeFolders(path("blocker/pic.bmp"), true));
    EXPECT_TRUE(QFileInfo(path("blocker")).isFile());
}

TEST_F(FileHelpers, RefusedCreationIsFalse) {
    QFile f(path("blocker"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // "blocker" counts as present, but no folder can be made beneath a file.
    EXPECT_FALSE(MakeFolders(path("blocker/sub/pic.bmp"), true));
    // The same refusal with false, where "sub" is itself the folder to be made.
    EXPECT_FALSE(MakeFolders(path("blocker/sub"), false));
}

} // namespace
