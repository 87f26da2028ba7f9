// The property window's rules without widgets: palette, sorted lists, kinds, font size, the 4:3 rule.
#include "properties/PropertyFields.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zq::designer;

// Feeds fixed inputs to the free functions and tables behind the property window and compares the
// results, so no designer or database is needed. Most tests walk a local table of cases and print
// the input on a mismatch. The one that touches the disk builds its project folder in a temporary
// directory.
TEST(PropertyFields, PaletteCornersAndRows) {
    struct Case {
        int index;
        quint32 colour;
    } cases[] = {{0, 0x00FFFFFF},  {7, 0x00FFC0FF},  {9, 0x008080FF},  {17, 0x000000FF}, {22, 0x00FF0000},
                 {26, 0x000040C0}, {40, 0x00000000}, {42, 0x00404080}, {47, 0x00400040}};
    for (const Case& c : cases)
        EXPECT_EQ(kPalette[static_cast<std::size_t>(c.index)], c.colour) << c.index;
}

// Text and data are joined into one string so that a single comparison covers order and value:
// 10Moons2 is the entry 10Moons with data 2, and 无效-1 is 无效 with data -1.
TEST(PropertyFields, SortedListsShowLatinFirstThenChinese) {
    QStringList cards, modes;
    for (const ListEntry& e : sortedEntries(captureCardEntries()))
        cards << e.text + QString::number(e.data);
    for (const ListEntry& e : sortedEntries(displayModeEntries()))
        modes << e.text + QString::number(e.data);
    EXPECT_EQ(cards, (QStringList{"10Moons2", "FlyVideo1", "其它 VFW 兼容-1", "无0"}));
    EXPECT_EQ(modes, (QStringList{"Overlay1", "Preview0", "无效-1"}));
}

TEST(PropertyFields, ObjectKindByControlName) {
    struct Case {
        const char* name;
        ObjectKind kind;
        int slotCount;
    } cases[] = {{"frmWork", ObjectKind::MainWindow, 1}, {"Panel", ObjectKind::ControlArea, 1},
                 {"LED", ObjectKind::Lamp, 1},           {"imgVideo", ObjectKind::Video, 0},
                 {"maqAdv", ObjectKind::Marquee, 0},     {"Item", ObjectKind::Button, 3},
                 {"lblNoUse", ObjectKind::None, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(objectKind(QString::fromLatin1(c.name)), c.kind) << c.name;
        EXPECT_EQ(pictureSlotCount(c.kind), c.slotCount) << c.name;
    }
}

// The patterns keep their own order, whatever the order of the formats. jpeg alone is enough for
// *.jpg, *.rle comes along with bmp, and png or svg is not offered even when it can be read.
TEST(PropertyFields, FileListOffersOnlyReadablePictureKinds) {
    struct Case {
        QList<QByteArray> formats;
        QStringList patterns;
    } cases[] = {
        {{"bmp", "cur", "gif", "ico", "jpeg", "jpg", "png", "svg"}, {"*.bmp", "*.jpg", "*.gif", "*.ico", "*.rle", "*.cur"}},
        {{"bmp", "jpeg", "gif", "ico", "wmf", "emf", "cur"},
         {"*.bmp", "*.jpg", "*.gif", "*.ico", "*.wmf", "*.emf", "*.rle", "*.cur"}},
        {{"png", "svg"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureFilePatterns(c.formats), c.patterns) << c.formats.join(',').toStdString();
}

// The default picture folder wins once it exists, then the project root. A root that is missing or
// empty falls back to the current directory.
TEST(PropertyFields, PictureListsStartInTheProjectsPictureFolder) {
    QTemporaryDir project;
    const QString root = QDir(project.path()).absolutePath();
    EXPECT_EQ(startingPictureFolder(root), root) << "a project without its default pictures yet";
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Template/Default")));
    EXPECT_EQ(startingPictureFolder(root), root + QStringLiteral("/Template/Default"));
    EXPECT_EQ(startingPictureFolder(root + QStringLiteral("/gone")), QDir::currentPath());
    EXPECT_EQ(startingPictureFolder(QString()), QDir::currentPath());
}

TEST(PropertyFields, FontSizeUpToTwoBecomesTwelve) {
    struct Case {
        const char* field;
        double size;
    } cases[] = {{"", 12}, {"0", 12}, {"1", 12}, {"2", 12}, {"3", 3}, {"14", 14}, {"10abc", 10}};
    for (const Case& c : cases)
        EXPECT_EQ(savedFontSize(QString::fromLatin1(c.field)), c.size) << c.field;
}

// The field is first rounded to whole pixels and only then scaled, by 3/4 from a width and 4/3
// from a height. With 15 twips per pixel, 20 becomes one pixel, 15 twips, and gives 11.25. With 9,
// a height of 100 becomes 11 pixels, 99 twips, and gives 132. A field that rounds to zero pixels,
// such as 7, has no partner.
TEST(PropertyFields, VideoWindowKeepsFourToThree) {
    struct Case {
        const char* field;
        bool width;
        int tpp;
        std::optional<QString> other;
    } cases[] = {
        {"4800", true, 15, QStringLiteral("3600")},
        {"3600", false, 15, QStringLiteral("4800")},
        {"7", true, 15, std::nullopt},
        {"0", false, 15, std::nullopt},
        {"", true, 15, std::nullopt},
        {"8", true, 15, QStringLiteral("11.25")},
        {"3000", false, 12, QStringLiteral("4000")},
        {"100", false, 9, QStringLiteral("132")},
        {"20", true, 15, QStringLiteral("11.25")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(videoAspectPartner(QString::fromLatin1(c.field), c.width, c.tpp), c.other) << c.field;
}
