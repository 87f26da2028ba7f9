// The status page per controller model: its captions, which rows show, and that all of it lies inside the
// template's control area; a screenshot per model for a person to look at.
#include "Artwork.h"
#include "ConsoleFixture.h"
#include "ConsoleState.h"
#include "Globals.h"
#include "StatusPageLayout.h"
#include "ui/Geometry.h"

#include <QDir>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

using namespace zq;
using namespace zq::console;
using consoleui::ConsoleTest;

namespace {

// The texts are compared exactly, inner spaces included. kModels below copies this list while it
// is being initialised, so the list has to stand above it in the file.
const QStringList kAllCaptions = {"1",      "2",      "3",      "4",        "5",        "6",       "开  关",
                                  "视频一", "视频二", "音频一", "音频二",   "POWER 1",  "POWER 2", "屏幕状态",
                                  "升",     "降",     "停",     "台式电脑", "手提电脑", "数字展台"};

struct ModelCase {
    int model;
    QStringList captions; // shown, in any order
    // A lamp is an item without a caption; the tests count them by that.
    int lamps;            // shown
};

// The sums follow the rows: six lamps for each switch, video or audio row, then two for power,
// three for the screen and three for the VGA sources. Model 1 has 6 * 5 + 2 + 3 + 3 = 38, model 2
// has 6 * 2 + 3 = 15 and model 4 has 6 * 4 + 3 = 27.
const std::vector<ModelCase> kModels = {
    {1, kAllCaptions, 6 * 5 + 2 + 3 + 3},
    {2, {"视 频", "音 频", "屏幕状态", "升", "降", "停"}, 6 * 2 + 3},
    {4, {"视频一", "视频二", "音频一", "音频二", "屏幕状态", "升", "降", "停"}, 6 * 4 + 3},
    {7, kAllCaptions, 6 * 5 + 2 + 3 + 3}, // an unknown model keeps the design
};

// Makes the comparison independent of order. A set also swallows duplicates, so a caption shown
// twice goes unnoticed unless the number of captions is compared as well.
QSet<QString> setOf(const QStringList& l) {
    return QSet<QString>(l.begin(), l.end());
}

// No two shown items cover each other, and each lies inside `page`.
void expectPlacedApart(const std::vector<QRect>& shown, const QRect& page) {
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(page.contains(shown[i])) << "item " << i << " at " << shown[i].x() << "," << shown[i].y()
                                             << " " << shown[i].width() << "x" << shown[i].height();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].intersects(shown[j])) << "items " << i << " and " << j;
    }
}

} // namespace

TEST(StatusPageLayoutTest, EachModelShowsItsRowsInsideEveryPageSize) {
    const QSize pages[] = {{7815, 2760}, {7875, 2820}, {5000, 1800}, {3000, 1200}, {12000, 6000}};
    const QSize lamps[] = {{255, 255}, {255, 240}, {600, 450}};
    // Each model is laid out for each page and lamp size, 4 * 5 * 3 = 60 layouts, including pages
    // much smaller than the design and lamps larger than it.
    for (const ModelCase& m : kModels)
        for (QSize page : pages)
            for (QSize lamp : lamps) {
                SCOPED_TRACE(testing::Message() << "model " << m.model << " page " << page.width() << "x"
                                                << page.height() << " lamp " << lamp.width());
                const StatusPageLayout layout = layoutStatusPage(m.model, page, lamp);
                QStringList captions;
                std::vector<QRect> shown;
                int lampCount = 0;
                for (const StatusPageItem& item : layout.items) {
                    if (!item.shown) continue;
                    shown.push_back(item.twips);
                    if (item.caption.isEmpty()) {
                        ++lampCount;
                    } else {
                        captions << item.caption;
                    }
                }
                EXPECT_EQ(setOf(captions), setOf(m.captions));
                // Together with the comparison of the sets this rules out a caption shown twice.
                EXPECT_EQ(captions.size(), m.captions.size());
                EXPECT_EQ(lampCount, m.lamps);
                expectPlacedApart(shown, QRect(QPoint(0, 0), page));
                // The design is kept where it fits; a smaller page shrinks it.
                if (page.width() >= 7815 && page.height() >= 2760 && lamp.width() == 255) {
                    EXPECT_EQ(layout.scale, 1.0);
                }
            }
}

TEST(StatusPageLayoutTest, RowsStandAtTheirPlacesAndHiddenRowsLeaveNoGap) {
    const StatusPageLayout full = layoutStatusPage(1, {7815, 2760}, {255, 255});
    // Index -1 marks an item that stands alone and is not part of a numbered row. The rows are 390
    // twips apart (780, 1170 and on to 2340) and the lamps of a row 500, so lamp 5 stands at 1200
    // + 5 * 500 = 3700.
    struct Place {
        const char* name;
        int index;
        QPoint at;
    } places[] = {
        {"labSwitch", 0, {1177, 450}},        {"lblSwitch", -1, {150, 780}},
        {"imgSwitchStatus", 5, {3700, 780}},  {"imgVideo1Status", 0, {1200, 1170}},
        {"imgAudio2Status", 0, {1200, 2340}}, {"imgPower", 1, {5700, 1170}},
        {"lblScreen", -1, {4650, 1560}},      {"imgScreen", 2, {6350, 1950}},
        {"imgVGA", 0, {5000, 2340}},          {"labVGA", 2, {6610, 2340}},
    };
    for (const Place& p : places) {
        const StatusPageItem* item = full.find(QString::fromLatin1(p.name), p.index);
        ASSERT_TRUE(item) << p.name;
        EXPECT_EQ(item->twips.topLeft(), p.at) << p.name << " " << p.index;
    }
    // Model 2: the video and audio rows follow each other, the screen takes the power's place.
    const StatusPageLayout two = layoutStatusPage(2, {7815, 2760}, {255, 255});
    // Without the switch row the video row moves up from 1170 to 780. The screen rises by two
    // rows, from 1560 to 780, and its lamps from 1950 to 1170.
    EXPECT_EQ(two.find(QStringLiteral("lblVideo1"))->twips.top(), 780);
    EXPECT_EQ(two.find(QStringLiteral("lblAudio1"))->twips.top(), 1170);
    EXPECT_EQ(two.find(QStringLiteral("lblScreen"))->twips.top(), 780);
    EXPECT_EQ(two.find(QStringLiteral("imgScreen"), 0)->twips.top(), 1170);
    // A hidden item stays in the layout and can be found; it is marked as not shown instead of
    // being left out.
    EXPECT_FALSE(two.find(QStringLiteral("imgVideo2Status"), 3)->shown);
}

namespace {

class StatusPageTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        makeDatabase();
    }
    void TearDown() override {
        // gControllerVersion is a global that the tests change, so it is put back for whichever
        // test runs next.
        gControllerVersion = 2;
        ConsoleTest::TearDown();
    }
    // The demo's control area: its picture, dark inside a light frame.
    void addDemoTemplate(QRect controlArea) {
        const QString picture = path(QStringLiteral("control.bmp"));
        ASSERT_TRUE(artwork::templatePicture(QStringLiteral("ControlPanel")).save(picture, "BMP"));
        addTemplate(1, QStringLiteral("演示模板"));
        addPanel(1, 0, {0, 0, 9000, 8400});
        addPanel(1, 1, controlArea, picture);
    }
    struct Shown {
        QStringList captions;
        std::vector<QRect> rects;
        int lamps = 0;
    };
    Shown shownOnPage() const {
        Shown s;
        // Direct children alone are taken, since their geometry is in the page's own coordinates
        // and can be compared with its rect.
        for (QLabel* l : main->panel[0]->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            // isVisibleTo asks whether the label would show if the page did, so the result does
            // not depend on the page itself being on screen.
            if (!l->isVisibleTo(main->panel[0])) continue;
            s.rects.push_back(l->geometry());
            if (l->text().isEmpty()) {
                ++s.lamps;
            } else {
                s.captions << l->text();
            }
        }
        return s;
    }
};

// Pixels of the light-yellow caption colour inside `r`.
int captionPixels(const QImage& shot, const QRect& r) {
    int n = 0;
    // bottom and right are the last row and column inside the rectangle, hence the inclusive
    // bounds.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 180 && c.green() > 180 && c.blue() < 170) ++n;
        }
    return n;
}

} // namespace

TEST_F(StatusPageTest, EachModelsPageFitsTheControlAreaWithReadableCaptions) {
    const QString folder = QStringLiteral(ZQ_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    addDemoTemplate({675, 4860, 7875, 2820});
    for (const ModelCase& m : kModels) {
        SCOPED_TRACE(m.model);
        // Set before the windows are made, so that the page is laid out for this model;
        // statusPageModel confirms which one it took.
        gControllerVersion = m.model;
        openWindows();
        EXPECT_EQ(main->statusPageModel(), m.model);
        main->Item_MouseDown(0, 1, 0, 0, 0);
        ASSERT_TRUE(main->panel[0]->isVisible());
        // The page has taken the size of the control area: 7875 / 15 = 525 and 2820 / 15 = 188
        // pixels.
        EXPECT_EQ(main->panel[0]->size(), QSize(525, 188));

        const Shown s = shownOnPage();
        EXPECT_EQ(setOf(s.captions), setOf(m.captions));
        EXPECT_EQ(s.lamps, m.lamps);
        // The layout is computed in twips, so the check is repeated on the real labels, where
        // rounding to pixels could make neighbours overlap.
        expectPlacedApart(s.rects, main->panel[0]->rect());

        const QImage shot = main->panel[0]->grab().toImage();
        ASSERT_TRUE(
            shot.save(QDir(folder).filePath(QStringLiteral("console_status_model%1.png").arg(m.model))));
        // Every caption is drawn in its light colour over the template's picture, not cut off.
        for (QLabel* l : main->panel[0]->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (l->isVisibleTo(main->panel[0]) && !l->text().isEmpty()) {
                EXPECT_GT(captionPixels(shot, l->geometry()), 4) << l->text().toStdString();
            }
        }
        main.reset();
    }
}

TEST_F(StatusPageTest, ASmallerControlAreaShrinksThePageAndTheTemplatesLampsAreMeasured) {
    const QString big = writePicture(QStringLiteral("bigled.bmp"), {30, 30}, Qt::red);
    addDemoTemplate({600, 4800, 4500, 1500});
    // Panels -4 and -3 bring lamp pictures of the template's own, 450 twips or 30 pixels wide,
    // larger than the 255 twips the design is drawn for.
    addPanel(1, -4, {0, 0, 450, 450}, big);
    addPanel(1, -3, {0, 0, 450, 450}, big);
    gControllerVersion = 1;
    openWindows();
    main->Item_MouseDown(0, 1, 0, 0, 0);
    // 4500 x 1500 twips are 300 x 100 pixels, well below the design, so the page has to shrink.
    // The 38 lamps of model 1 must still be there and stay apart.
    EXPECT_EQ(main->panel[0]->size(), QSize(300, 100));
    const Shown s = shownOnPage();
    EXPECT_EQ(s.lamps, 38);
    expectPlacedApart(s.rects, main->panel[0]->rect());
    // The area grows again: the design's places and the lamps' own size come back.
    main->panel[0]->resize(900, 300);
    const Shown again = shownOnPage();
    expectPlacedApart(again.rects, main->panel[0]->rect());
    EXPECT_EQ(main->imgVGA[2]->size(), QSize(30, 30));
}
