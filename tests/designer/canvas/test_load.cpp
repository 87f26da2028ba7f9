// A template's rows onto the canvas: objects, places in pixels, tree, pictures, panels, guards.
#include "CanvasFixture.h"

#include "Globals.h"
#include "GraphicButton.h"
#include "Maquee.h"
#include "Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The guards compare the whole prompt list with a list holding just this text, so a second message
// box fails them as surely as a missing one.
const QString kLoadErrors = QStringLiteral("加载模板出现错误，请检查界面元素是否设置正确！");

class Load : public zqtest::CanvasTest {
protected:
    // Template 1 with every object, pictures on disk.
    void fullTemplate() {
        // The title mixes single and double quotes to show that neither breaks the SQL or the
        // tree: the "root" node must give it back unchanged.
        addTemplate(1, "教室 'A' \"1\"");
        mainPic = writePicture("main.bmp", QSize(300, 200), Qt::darkBlue);
        // Each lamp picture is one flat colour, so a single pixel is enough to tell which of the
        // two a label shows.
        dim = writePicture("dim.bmp", QSize(17, 16), QColor(80, 0, 0));
        bright = writePicture("bright.bmp", QSize(17, 16), QColor(255, 0, 0));
        addPanel(1, 0, mainPic, QRect(0, 0, 9000, 8355));
        // The picture is 100 x 40 pixels while its area is 7800 x 2760 twips, or 520 x 184 pixels,
        // so a picture left unstretched shows up by its size.
        addPanel(1, 1, writePicture("area.bmp", QSize(100, 40)), QRect(540, 4815, 7800, 2760));
        // The bright row before the dim one: the order of reading still ends with the bright lamp.
        addPanel(1, -2, bright, {});
        addPanel(1, -1, dim, {});
        addPanel(1, -3, dim, {});
        addPanel(1, -4, bright, {});
        addPanel(1, -5, {}, QRect(2640, 1225, 3900, 2925));
        addPanel(1, -6, {}, QRect(2685, 4185, 2940, 240));
        // Caption, font size and colour go in by a direct UPDATE, after the row for PanelID -6
        // exists; before that the statement would change nothing.
        cnMain.execute("UPDATE Panels SET Caption='欢迎光临', FontSize=12, ForeColor=255 WHERE PanelID=-6");
        // Rows go in as -2, 3, -1, 0 on purpose: the tree must list them by control index, not by
        // the order of insertion. ButtonID -1 becomes Item(15) and -2 becomes Item(16).
        addButton(1, 0, -2, QRect(8526, 100, 300, 400));
        addButton(1, 0, 3, QRect(870, 2900, 1120, 400));
        addButton(1, 0, -1, QRect(8265, 100, 300, 400));
        addButton(1, 0, 0, QRect(870, 1400, 1120, 400), "系统");
    }
    // Reads the label's pixmap, not the screen, so it also works for lamps that are covered or on
    // a hidden page. The label must already hold a pixmap larger than 5 x 5.
    QRgb lampColour(QLabel* l) { return l->pixmap().toImage().pixel(5, 5); }
    QString mainPic, dim, bright;
};

TEST_F(Load, TheMarqueeMovesWithTheControlsDefaults) {
    fullTemplate();
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    zq::Maquee* m = work->maqAdv;
    EXPECT_EQ(m->Style(), 0);
    EXPECT_EQ(m->Speed(), 300);
    EXPECT_EQ(m->Step(), 100);
    // A fatal check, because with a stopped timer the loop below would wait out its full 20
    // seconds before failing.
    ASSERT_TRUE(m->tmr->isActive());
    const int start = m->lbl[0]->x();
    QElapsedTimer waited;
    // The loop leaves at the first change of x. qWait lets events run, which the timer needs in
    // order to fire; on a timeout x still equals start and the last check fails.
    waited.start();
    while (m->lbl[0]->x() == start && waited.elapsed() < 20000) QTest::qWait(20);
    EXPECT_GT(m->lbl[0]->x(), start) << "the caption moves right from its centred place";
}

// Stacking is tested by asking which child lies on top at a point, with rows changed so that the
// widgets really overlap. The same check runs after creation, a load, a move and repeated loads,
// since each could reorder the children.
TEST_F(Load, ButtonsStayAboveTheVideoWindowAndTheLamps) {
    fullTemplate();
    // The video window spreads over the main buttons, the exit button, the marquee and the control area.
    cnMain.execute("UPDATE Panels SET PanelLeft=600, PanelTop=0, PanelWidth=8500, PanelHeight=6000 WHERE PanelID=-5");
    // The minimise button over the sample lamp Led(0).
    cnMain.execute("UPDATE Buttons SET ButtonLeft=6800, ButtonTop=100 WHERE ButtonID=-1");
    zqtest::MsgBoxRecorder boxes;
    // The canvas's own control seen at the middle of `w` (a label on the status page counts as its page).
    auto topAt = [&](QWidget* w) {
        // childAt wants canvas coordinates and returns the deepest widget. That fits w->geometry()
        // because the widgets passed in are direct children of the canvas; the loop then climbs
        // back to that level.
        QWidget* c = work->childAt(w->geometry().center());
        while (c && c->parentWidget() != work) c = c->parentWidget();
        return c;
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i : {0, 3, 15, 16}) EXPECT_EQ(topAt(work->Item.at(i)), work->Item.at(i)) << "Item " << i;
        EXPECT_EQ(topAt(work->cmdMaq), work->cmdMaq);
        EXPECT_EQ(topAt(work->Panel[0]), work->Panel[0]);
        // Before the first load the changed row of ButtonID -1 has not been read, so Item(15) does
        // not yet lie over Led(0) and the question would make no sense.
        if (work->loadCount() > 0) {
            EXPECT_EQ(topAt(work->Led[0]), work->Item.at(15)) << "over the lamp";
        }
        EXPECT_EQ(topAt(work->ItemLight[3]), work->ItemLight[3]) << "a lamp shows over the video window";
    };
    check("created");
    work->LoadTemplate(1);
    check("loaded");
    // A move of the video window over the buttons keeps them on top.
    tool->setLocked(false);
    // The handlers take twips: 15 each way is a move of one pixel, so the video window still
    // covers the buttons afterwards.
    work->imgVideo_MouseDown(1, 0, 0, 0);
    work->imgVideo_MouseUp(1, 0, 15, 15);
    check("moved");
    // Two loads in a row, so that an order which is right only after an odd or even number of
    // loads is caught.
    work->LoadTemplate(1);
    work->LoadTemplate(1);
    check("loaded again");
}

TEST_F(Load, ObjectsTakeTheirRowsInPixels) {
    fullTemplate();
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    EXPECT_TRUE(boxes.calls().empty()) << boxes.prompts().join("|").toStdString();
    EXPECT_EQ(gCurrentTemplateID, 1);
    struct Place {
        const char* what;
        QWidget* widget;
        QRect pixels;
    };
    const Place places[] = {
        {"canvas", work->frame(), QRect(0, 0, 600, 557)},
        {"Panel(0)", work->Panel[0], QRect(36, 321, 520, 184)},
        {"Panel(1)", work->Panel[1], QRect(36, 321, 520, 184)},
        {"imgVideo", work->imgVideo, QRect(176, 81, 260, 195)},
        {"maqAdv", work->maqAdv, QRect(179, 279, 196, 16)},
        {"cmdMaq", work->cmdMaq, QRect(4012 / 15, 279, 19, 16)}, // centred: 2685 + (2940 - 285) \ 2
        {"Item(0)", work->Item.at(0), QRect(58, 93, 74, 26)},
        {"Item(3)", work->Item.at(3), QRect(58, 193, 74, 26)},
        {"ItemLight(3)", work->ItemLight[3], QRect(2010 / 15, 2972 / 15, 17, 17)},
        {"Item(15)", work->Item.at(15), QRect(551, 6, 20, 26)},
        {"Item(16)", work->Item.at(16), QRect(568, 6, 20, 26)},
    };
    for (const Place& p : places) EXPECT_EQ(p.widget->geometry(), p.pixels) << p.what;
    EXPECT_EQ(work->canvasTwips(), QRect(0, 0, 9000, 8355)) << "twips read back exactly";
    EXPECT_EQ(work->maqAdv->Caption(), "欢迎光临");
    EXPECT_EQ(work->maqAdv->Font().pointSizeF(), 12);
    EXPECT_EQ(work->maqAdv->ForeColor(), 255u);
    EXPECT_EQ(work->Item.at(0)->Caption(), "系统");
    EXPECT_TRUE(work->Panel[0]->isVisible());
    // Both panels take the same row, PanelID 1, and so the same place; a load ends with the status
    // page, Panel(0), as the visible one.
    EXPECT_FALSE(work->Panel[1]->isVisible());
    EXPECT_EQ(work->controlAreaPicture().size(), QSize(520, 184)) << "stretched once over the area";
    EXPECT_FALSE(work->background().isNull());
    EXPECT_EQ(work->state.CurrentControl, work) << "the main window is selected";
    EXPECT_TRUE(work->frame()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(treeKeys(), (QStringList{"root", "控制区", "暗指示灯", "亮指示灯", "暗状态灯", "亮状态灯", "视频监视",
                                       "字幕", "MBTN0", "MBTN3", "MBTN15", "MBTN16"}));
    // A button with a caption shows it in the tree, one without falls back to a numbered text, as
    // MBTN3 does; the two window buttons have fixed names.
    const std::pair<const char*, const char*> texts[] = {{"root", "教室 'A' \"1\""}, {"MBTN0", "系统"},
                                                         {"MBTN3", "控制按钮 3"},    {"MBTN15", "最小化"},
                                                         {"MBTN16", "关闭"},        {"视频监视", "视频监视"}};
    for (const auto& [key, text] : texts) EXPECT_EQ(nodeText(key), QString::fromUtf8(text)) << key;
}

TEST_F(Load, LampsFanOutAndTheBrightLampStaysBright) {
    fullTemplate();
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    const QRgb dimColour = qRgb(80, 0, 0), brightColour = qRgb(255, 0, 0);
    EXPECT_EQ(lampColour(work->ItemLight[0]), brightColour) << "lamp of the shown panel";
    for (int i = 1; i < 12; ++i) EXPECT_EQ(lampColour(work->ItemLight[i]), dimColour) << i;
    EXPECT_EQ(lampColour(work->Led[0]), dimColour);
    EXPECT_EQ(lampColour(work->Led[1]), brightColour);
    // The bright index is not the same in each group: imgScreen is bright at 2 and dim at 0 and 1,
    // while the switch, video and power lamps are bright at 0.
    for (QLabel* l : {work->imgSwitchStatus[0], work->imgVideo1Status[0], work->imgPower[0], work->imgScreen[2]})
        EXPECT_EQ(lampColour(l), brightColour);
    for (QLabel* l : {work->imgSwitchStatus[1], work->imgAudio2Status[5], work->imgPower[1], work->imgScreen[0],
                      work->imgScreen[1]})
        EXPECT_EQ(lampColour(l), dimColour);
}

TEST_F(Load, MissingPicturesGiveExactlyOneMessageAndKeepWhatWasShown) {
    fullTemplate();
    {
        // A recorder of its own for the first load, so that the list checked below holds nothing
        // but the messages of template 2.
        zqtest::MsgBoxRecorder boxes;
        work->LoadTemplate(1);
    }
    addTemplate(2, "缺图");
    // Three files are missing, for the area, a lamp and a button, yet one message must cover them
    // all.
    addPanel(2, 1, path("gone-area.bmp"), QRect(0, 0, 3000, 1500));
    addPanel(2, -1, path("gone-lamp.bmp"), {});
    addButton(2, 0, 1, QRect(870, 1900, 1120, 400), {}, {}, path("gone-button.bmp"));
    addButton(2, 0, 2, QRect(870, 2400, 1120, 400)); // empty picture: no failure
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(2);
    ASSERT_EQ(boxes.prompts(), QStringList{kLoadErrors});
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    EXPECT_EQ(lampColour(work->Led[0]), qRgb(80, 0, 0)) << "a lamp whose picture failed keeps its picture";
    // Template 2 makes the area 3000 x 1500 twips, which is 200 x 100 pixels; the picture kept
    // from template 1 has to follow that size.
    EXPECT_EQ(work->controlAreaPicture().size(), QSize(200, 100)) << "the earlier picture re-stretched";
    EXPECT_TRUE(work->Item.at(1)->Picture().isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Unlike a lamp or the control area, the background does not keep its old picture when the new
// file fails. An empty path clears it silently, a deleted file clears it with a message.
TEST_F(Load, ATemplateWithoutBackgroundAfterOneWithABackground) {
    fullTemplate();
    addTemplate(2, "无背景");
    addPanel(2, 0, {}, QRect(0, 0, 6000, 4500));
    addTemplate(3, "背景已删");
    addPanel(3, 0, path("deleted.bmp"), QRect(0, 0, 6000, 4500));
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    ASSERT_FALSE(work->background().isNull());
    work->LoadTemplate(2);
    EXPECT_TRUE(work->background().isNull()) << "an empty path clears the background";
    // Template 1 is loaded again so that there is a background to lose; straight after template 2
    // the check would pass without proving anything.
    work->LoadTemplate(1);
    work->LoadTemplate(3);
    EXPECT_TRUE(work->background().isNull());
    EXPECT_EQ(boxes.prompts(), QStringList{kLoadErrors}) << "only the deleted file counts";
}

TEST_F(Load, BackgroundFollowsTheCanvasSize) {
    fullTemplate();
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    EXPECT_EQ(work->background().size(), work->size());
    work->setCanvasTwips(QRect(0, 0, 12000, 9000));
    EXPECT_EQ(work->background().size(), QSize(800, 600));
}

TEST_F(Load, DefaultTemplateByTheSetting) {
    addTemplate(7, "七");
    zq::SaveSysSetting(zq::setting::DefaultTemplate, "7");
    zqtest::MsgBoxRecorder boxes;
    // -1 stands for the template named by the setting, which is stored as text.
    work->LoadTemplate(-1);
    EXPECT_EQ(gCurrentTemplateID, 7);
    EXPECT_EQ(nodeText("root"), "七");
}

TEST_F(Load, AFailedLoadKeepsTheCurrentTemplate) {
    fullTemplate();
    {
        zqtest::MsgBoxRecorder boxes;
        work->LoadTemplate(1);
    }
    const QStringList before = treeKeys();
    zqtest::MsgBoxRecorder boxes;
    // No template 99 exists. The failure path has to undo what a load starts with: the wait
    // cursor, the loading flag and the frame must be as before, and the tree must still describe
    // template 1.
    work->LoadTemplate(99);
    EXPECT_EQ(boxes.prompts(), QStringList{"读取模板出现错误，加载失败！"});
    EXPECT_EQ(gCurrentTemplateID, 1);
    EXPECT_EQ(treeKeys(), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(work->frame()->isVisible());
    EXPECT_FALSE(work->state.loading);
}

TEST_F(Load, ALoadAskedForDuringALoadWaitsItsTurn) {
    fullTemplate();
    addTemplate(2, "二");
    main->cboTemplates->setEnabled(true);
    bool listDisabledDuringLoad = false;
    // With a delay of 0 the lambda runs as soon as events are handled, which happens inside
    // LoadTemplate(1). It captures locals by reference, so it has to run before the test returns;
    // the flag checked below proves that it did.
    QTimer::singleShot(0, work, [&] {
        listDisabledDuringLoad = !main->cboTemplates->isEnabled();
        work->LoadTemplate(2); // arrives while the first load lets events run
    });
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    EXPECT_TRUE(listDisabledDuringLoad);
    EXPECT_EQ(work->loadCount(), 2) << "both loads ran, one after the other";
    EXPECT_EQ(gCurrentTemplateID, 2);
    EXPECT_EQ(nodeText("root"), "二");
    EXPECT_TRUE(main->cboTemplates->isEnabled());
}

TEST_F(Load, BadRowsLoadWhatTheyCanAndChangeNoRow) {
    addTemplate(5, "坏");
    // A negative width, and a height of 2000000000 twips, about 133 million pixels, far above the
    // 16777215 Qt allows a widget.
    addPanel(5, 0, {}, QRect(0, 0, -400, 2000000000));
    addPanel(5, -5, {}, QRect(-2000000000, 5, 100, 100));
    addButton(5, 0, 4, QRect(0, 0, 0, 0));
    addButton(5, 0, 99, QRect(10, 10, 10, 10)); // no such button: ignored
    // Flattens three tables into one list of texts, so that a load which quietly repairs a bad
    // value in a row is noticed.
    auto dump = [&] {
        QStringList out;
        for (const char* t : {"Panels", "Buttons", "Template"}) {
            zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM %1").arg(t));
            for (const auto& row : rs.rows())
                for (const QVariant& v : row) out << v.toString();
        }
        return out;
    };
    const QStringList before = dump();
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(5);
    EXPECT_EQ(gCurrentTemplateID, 5);
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(work->Item.at(4)->width(), 0);
    EXPECT_FALSE(tool->node("MBTN99"));
}

TEST_F(Load, PanelButtonsInPlaceOrderWithTheirNodes) {
    fullTemplate();
    // Added in reverse: the controls are numbered from 17 by left, then by top. ID 1 at left 100
    // comes first, then ID 2 (500, 100), then ID 4 (500, 900).
    addButton(1, 3, 4, QRect(500, 900, 1000, 400), {}, {}, path("missing.bmp"));
    addButton(1, 3, 2, QRect(500, 100, 1000, 400), {}, "提示");
    addButton(1, 3, 1, QRect(100, 500, 1000, 400), "甲");
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    work->showFunctionPanel(3);
    ASSERT_EQ(work->Item.count(19), 1u);
    EXPECT_EQ(work->Item.count(20), 0u);
    EXPECT_EQ(work->Item.at(17)->Caption(), "甲");
    EXPECT_EQ(zq::ui::tag(work->Item.at(18)), "2") << "same left: the upper one first";
    EXPECT_EQ(zq::ui::tag(work->Item.at(19)), "4");
    EXPECT_EQ(work->Item.at(17)->parentWidget(), work->Panel[1]);
    EXPECT_EQ(work->Item.at(17)->geometry(), QRect(6, 33, 66, 26));
    EXPECT_EQ(work->Item.at(19)->Picture().size(), QSize(200, 67)) << "a failed file keeps the built-in picture";
    EXPECT_TRUE(work->Item.at(17)->Picture().isNull()) << "an empty path gives no picture";
    // Highest ID plus one, 4 + 1 = 5; counting the three buttons would give 4, which is taken.
    EXPECT_EQ(work->state.intNextButtonID, 5);
    EXPECT_TRUE(work->Panel[1]->isVisible());
    EXPECT_EQ(nodeText("CBTN17"), "甲");
    EXPECT_EQ(nodeText("CBTN18"), "提示");
    // The number is the button's position on the panel, not its ButtonID, which is 4.
    EXPECT_EQ(nodeText("CBTN19"), "按钮 3");
    EXPECT_EQ(tool->node("CBTN17")->parent(), tool->node("MBTN3"));
    EXPECT_EQ(lampColour(work->ItemLight[3]), qRgb(255, 0, 0));
    EXPECT_EQ(lampColour(work->ItemLight[0]), qRgb(80, 0, 0));

    // Showing another panel must take away the controls and their tree nodes together, or the tree
    // would keep nodes for buttons that are gone.
    work->showFunctionPanel(0);
    EXPECT_EQ(work->Item.count(17), 0u);
    EXPECT_EQ(tool->node("MBTN3")->childCount(), 0);
    EXPECT_FALSE(tool->node("CBTN17"));
    work->showFunctionPanel(5);
    EXPECT_EQ(work->state.intNextButtonID, 1) << "an empty panel";
}

TEST_F(Load, ClosingTheMainWindowWithTheCanvasOpen) {
    fullTemplate();
    zqtest::MsgBoxRecorder boxes;
    work->LoadTemplate(1);
    main->close();
    EXPECT_FALSE(main->mnuWindowTool->isEnabled());
    EXPECT_FALSE(main->cboTemplates->isEnabled());
    // Destroys the main window while the test is still running; the test passes if that ends
    // without a crash, so nothing is read through main or work afterwards.
    main.reset();
    SUCCEED();
}

} // namespace
