// The template on show: window, control area, main buttons and their lamps, marquee, pictures, status lamps.
#include "ConsoleFixture.h"
#include "ConsoleState.h"
#include "Globals.h"
#include "Maquee.h"
#include "ui/Geometry.h"
#include "ui/Tag.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QScreen>

using namespace zq;
using namespace zq::console;
using consoleui::ConsoleTest;

namespace {

// Each test fills a database with template, panel and button rows, opens the console windows and
// compares the controls with those rows. SetUp makes the database after the base fixture, and the
// tests add their rows before openWindows. Some then call menu->LoadTemplate to switch or reload a
// template on the open window. Rows hold twips and widgets hold pixels, at 15 twips to a pixel.
class TemplateTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        makeDatabase();
    }
    // QImage equality also depends on the pixel format, so a picture read from disk and one taken
    // back from a label are brought to one format before they are compared.
    QImage rgb(const QImage& i) const { return i.convertToFormat(QImage::Format_RGB32); }
    QImage lampImage(int k) const { return rgb(main->ItemLight[size_t(k)]->pixmap().toImage()); }
};

} // namespace

// The expected pixels are the row values divided by 15: button 1 at left 6600, top 1050 and size
// 1500 by 450 stands at 440, 70 with size 100 by 30.
TEST_F(TemplateTest, WindowControlAreaButtonsAndLampsStandWhereTheTemplatePutsThem) {
    const QString bg = writePicture(QStringLiteral("bg.bmp"), {40, 30}, Qt::darkBlue);
    const QString area = writePicture(QStringLiteral("area.bmp"), {20, 20}, Qt::darkGreen);
    const QString dim = writePicture(QStringLiteral("dim.bmp"), {10, 8}, Qt::gray);
    const QString bright = writePicture(QStringLiteral("bright.bmp"), {10, 8}, Qt::yellow);
    addTemplate(1, QStringLiteral("教室"));
    // The PanelID picks the target: 0 is the window, 1 the control area, -1 and -2 the dim and
    // bright lamp pictures, and -6 below the marquee.
    addPanel(1, 0, {0, 0, 9000, 6000}, bg);
    addPanel(1, 1, {300, 450, 6000, 4500}, area);
    addPanel(1, -1, {0, 0, 150, 120}, dim);
    addPanel(1, -2, {0, 0, 150, 120}, bright);
    cnMain.execute(QStringLiteral(
        "INSERT INTO Panels (TemplateID, PanelID, PanelLeft, PanelTop, PanelWidth, PanelHeight, "
        "Caption, ForeColor) VALUES (1, -6, 300, 150, 6000, 300, '欢迎', 255)"));
    addButton(1, 0, 0, {6600, 450, 1500, 450}, QStringLiteral("状态"));
    addButton(1, 0, 1, {6600, 1050, 1500, 450}, QStringLiteral("投影"));
    // Negative button numbers are the window's own buttons: -1 becomes cmdMin (8100 / 15 = 540)
    // and -2 becomes cmdExit (8550 / 15 = 570).
    addButton(1, 0, -1, {8100, 75, 300, 300});
    addButton(1, 0, -2, {8550, 75, 300, 300});
    cnMain.execute(QStringLiteral("UPDATE Buttons SET Tip='关闭' WHERE ButtonID=-2"));
    openWindows();

    EXPECT_EQ(main->size(), QSize(600, 400));
    // The window is centred on the screen it is on, so the screen's own origin has to be added; on
    // a second monitor it need not be 0, 0.
    const QRect screen = main->screen()->geometry();
    EXPECT_EQ(main->pos(),
              QPoint(screen.x() + (screen.width() - 600) / 2, screen.y() + (screen.height() - 400) / 2));
    // The source bitmap is 40 by 30, so this size shows that the picture was stretched to the
    // window. Its single colour makes the sampled pixel independent of the scaling.
    EXPECT_EQ(main->Picture.size(), QSize(600, 400));
    EXPECT_EQ(main->Picture.pixelColor(300, 200), QColor(Qt::darkBlue));
    // The one row with PanelID 1 sets the place and background of every page in main->panel, so
    // pages can be swapped without anything moving.
    for (auto* p : main->panel) {
        EXPECT_EQ(p->geometry(), QRect(20, 30, 400, 300));
        EXPECT_EQ(p->Picture.size(), QSize(400, 300));
        EXPECT_EQ(p->Picture.pixelColor(10, 10), QColor(Qt::darkGreen));
    }
    EXPECT_EQ(main->Item[0]->geometry(), QRect(440, 30, 100, 30));
    EXPECT_EQ(main->Item[1]->geometry(), QRect(440, 70, 100, 30));
    EXPECT_EQ(main->Item[1]->Caption(), QStringLiteral("投影"));
    EXPECT_EQ(main->cmdMin->geometry(), QRect(540, 5, 20, 20));
    EXPECT_EQ(main->cmdExit->geometry(), QRect(570, 5, 20, 20));
    EXPECT_EQ(main->cmdExit->toolTip(), QStringLiteral("关闭"));
    // Lamp beside its button: 10 twips right of it, centred on its height (lamp 8 px = 120 twips).
    EXPECT_EQ(main->ItemLight[1]->pos(),
              QPoint(ui::twipsToPixels(6600 + 1500 + 10), ui::twipsToPixels(1050 + (450 - 120) / 2)));
    EXPECT_TRUE(main->ItemLight[1]->isVisible());
    EXPECT_EQ(main->maqAdv->geometry(), QRect(20, 10, 400, 20));
    EXPECT_EQ(main->maqAdv->Caption(), QStringLiteral("欢迎"));
    EXPECT_EQ(main->maqAdv->ForeColor(), 255u);

    // The load pressed main button 1 before the template came, then showed the status page.
    EXPECT_TRUE(main->panel[0]->isVisible());
    EXPECT_FALSE(main->panel[2]->isVisible());
    EXPECT_EQ(ui::tag(main->ItemLight[0]), QStringLiteral("0"));
    EXPECT_EQ(rgb(main->IndicatorOn), rgb(QImage(bright)));
    // The selected lamp (0 at load) takes the bright picture after every lamp took the dim one.
    EXPECT_EQ(lampImage(0), rgb(QImage(bright)));
    // Lamp 5 has no button row in this template, yet it still gets the dim picture.
    EXPECT_EQ(lampImage(5), rgb(QImage(dim)));
}

TEST_F(TemplateTest, TheMarqueeMovesWithTheControlsDefaults) {
    addTemplate(1, QStringLiteral("字幕"));
    addPanel(1, 0, {0, 0, 9000, 6000});
    cnMain.execute(QStringLiteral(
        "INSERT INTO Panels (TemplateID, PanelID, PanelLeft, PanelTop, PanelWidth, PanelHeight, "
        "Caption, ForeColor) VALUES (1, -6, 300, 150, 6000, 300, '欢迎光临', 255)"));
    openWindows();
    Maquee* m = main->maqAdv;
    EXPECT_EQ(m->Style(), 0);
    EXPECT_EQ(m->Speed(), 300);
    EXPECT_EQ(m->Step(), 100);
    // Without a running timer the loop below would wait out its full 20 seconds, so the test stops
    // here.
    ASSERT_TRUE(m->tmr->isActive());
    // The caption leaves its centred place to the right, a step at a time.
    const int start = m->lbl[0]->x();
    // qWait keeps the event loop running, which the timer needs in order to fire. The time limit
    // ends the loop if the caption stays put.
    QElapsedTimer waited;
    waited.start();
    while (m->lbl[0]->x() == start && waited.elapsed() < 20000) QTest::qWait(20);
    // The loop can also end by timeout, with x still equal to start; this check then fails, as it
    // does for a move to the left.
    EXPECT_GT(m->lbl[0]->x(), start);
}

// The expected visibility runs false, true, false over the three templates, so a lamp state
// carried over from the previous template would show up.
TEST_F(TemplateTest, IndicatorLampsFollowShowIndicator) {
    const QString dim = writePicture(QStringLiteral("dim.bmp"), {10, 8}, Qt::gray);
    const QString bright = writePicture(QStringLiteral("bright.bmp"), {10, 8}, Qt::yellow);
    struct Case {
        QVariant show;
        bool visible;
    } cases[] = {{0, false}, {1, true}, {QVariant(), false}}; // a Null counts as 0
    // The ids 1 to 3 follow the order of the cases, and the second loop counts through them again
    // from 1.
    int id = 1;
    for (const auto& c : cases) {
        addTemplate(id, QStringLiteral("t%1").arg(id), c.show);
        addPanel(id, -1, {0, 0, 150, 120}, dim);
        addPanel(id, -2, {0, 0, 150, 120}, bright);
        ++id;
    }
    openWindows();
    id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(id);
        menu->LoadTemplate(id++, false);
        for (QLabel* lamp : main->ItemLight)
            EXPECT_EQ(lamp->isVisible(), c.visible);
        // The bright picture is loaded even when the template hides the lamps.
        EXPECT_EQ(rgb(main->IndicatorOn), rgb(QImage(bright)));
    }
}

TEST_F(TemplateTest, MissingPicturesKeepOrClearAsTheirControlWants) {
    const QString bg = writePicture(QStringLiteral("bg.bmp"), {40, 30}, Qt::darkBlue);
    const QString btn = writePicture(QStringLiteral("b.bmp"), {10, 10}, Qt::red);
    addTemplate(1, QStringLiteral("a"));
    addPanel(1, 0, {0, 0, 9000, 6000}, bg);
    addButton(1, 0, 3, {300, 300, 1500, 450});
    // This matches on ButtonID alone, so it has to run before template 2 gets its own button 3;
    // otherwise that row would receive the pictures too.
    cnMain.execute(QStringLiteral("UPDATE Buttons SET Picture=?, OverPicture=? WHERE ButtonID=3"),
                   {btn, btn});
    addTemplate(2, QStringLiteral("b"));
    // No test step writes gone.bmp, so this path names a file that does not exist.
    addPanel(2, 0, {0, 0, 12000, 7500}, path(QStringLiteral("gone.bmp")));
    addButton(2, 0, 3, {300, 300, 1500, 450});
    // The OverPicture of template 2 is left unset, which covers an absent name beside the missing
    // file in Picture.
    cnMain.execute(QStringLiteral("UPDATE Buttons SET Picture=? WHERE TemplateID=2"),
                   {path(QStringLiteral("gone.bmp"))});
    openWindows();
    // Shows that the button had a picture under template 1, so that the null picture after the
    // switch means it was cleared.
    EXPECT_FALSE(main->Item[3]->Picture().isNull());
    menu->LoadTemplate(2, false);
    // The window keeps its background at the new size; the button's pictures are cleared first.
    EXPECT_EQ(main->size(), QSize(800, 500));
    EXPECT_EQ(main->Picture.size(), QSize(800, 500));
    EXPECT_EQ(main->Picture.pixelColor(400, 250), QColor(Qt::darkBlue));
    EXPECT_TRUE(main->Item[3]->Picture().isNull());
    EXPECT_TRUE(main->Item[3]->OverPicture().isNull());
}

TEST_F(TemplateTest, StatusLampsStartInTheirInitialStateUntilTheControllerReports) {
    addTemplate(1, QStringLiteral("a"));
    openWindows();
    // A status lamp carries its state in its tag, "1" for lit, so the test needs no lamp pictures.
    auto lit = [](QLabel* l) { return ui::tag(l) == QLatin1String("1"); };
    struct Row {
        const char* name;
        std::vector<QLabel*> lamps;
        std::vector<bool> expected;
    };
    // The label pointers are collected once and read after two more loads, so the test relies on
    // LoadTemplate keeping the same labels. Each expected list must be as long as its lamp list,
    // since it is indexed without a check.
    std::vector<Row> rows = {
        {"video1", {main->imgVideo1Status.begin(), main->imgVideo1Status.end()}, {1, 0, 0, 0, 0, 0}},
        {"audio2", {main->imgAudio2Status.begin(), main->imgAudio2Status.end()}, {1, 0, 0, 0, 0, 0}},
        {"switch", {main->imgSwitchStatus.begin(), main->imgSwitchStatus.end()}, {0, 0, 0, 0, 0, 0}},
        {"power", {main->imgPower.begin(), main->imgPower.end()}, {0, 0}},
        {"screen", {main->imgScreen.begin(), main->imgScreen.end()}, {0, 0, 1}},
        {"vga", {main->imgVGA.begin(), main->imgVGA.end()}, {1, 0, 0}},
    };
    // The reported values differ from the initial ones: both power lamps lit instead of none, and
    // screen lamp 0 instead of lamp 2. A reset and a kept report can therefore be told apart.
    LampStates reported;
    reported.imgPower = {true, true};
    reported.imgScreen = {true, false, false};
    main->showControllerStatus(reported);
    main->link->gLinked = true;
    menu->LoadTemplate(1, false); // linked: the reported lamps stay
    EXPECT_TRUE(lit(main->imgPower[0]));
    EXPECT_TRUE(lit(main->imgScreen[0]));
    // With the link flag cleared, loading the same template again has to put the lamps back to
    // their initial state.
    main->link->gLinked = false;
    menu->LoadTemplate(1, false);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        for (size_t k = 0; k < r.lamps.size(); ++k)
            EXPECT_EQ(lit(r.lamps[k]), r.expected[k]) << k;
    }
}

TEST_F(TemplateTest, AMissingTemplateFailsBeforeAnythingChanges) {
    addTemplate(1, QStringLiteral("a"));
    addButton(1, 0, 2, {300, 300, 1500, 450}, QStringLiteral("keep"));
    openWindows();
    // There is no template 9. The caption checked next belongs to template 1 and shows that the
    // failed load left the window as it was.
    EXPECT_THROW(menu->LoadTemplate(9, false), db::DbError);
    EXPECT_EQ(main->Item[2]->Caption(), QStringLiteral("keep"));
    // -1 asks for the "DefaultTemplate" setting; none reads as 0, which is no template.
    cnMain.execute(QStringLiteral("DELETE FROM Settings WHERE Setting='DefaultTemplate'"));
    EXPECT_THROW(menu->LoadTemplate(-1, false), db::DbError);
}
