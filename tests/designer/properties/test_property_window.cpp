// The property window on the canvas: its load, filling per object, the save routine, pictures, closing.
#include "PropertyFixture.h"

#include "Globals.h"
#include "GraphicButton.h"
#include "Helpers.h"
#include "Maquee.h"
#include "Pictures.h"
#include "Settings.h"
#include "canvas/frmTool.h"
#include "mdlMain.h"
#include "os/Installation.h"
#include "ui/FileDialog.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTreeWidgetItem>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zq::designer;
using Cause = frmWork::Cause;

namespace {

// Flattens a combo box into "text=data" strings, so a single list comparison covers the order, the
// wording and the number behind each entry. The item FlyVideo with data 1 becomes "FlyVideo=1"; an
// item without data would end in a bare "=".
QStringList entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i) + "=" + box->itemData(i).toString();
    return out;
}

// Names the suite; the windows, the database helpers and the temporary folder come from the
// fixture. Most tests take the same path: loadTemplate, select an object on the canvas, edit the
// window's fields, call cmdApply_Click, then compare the row and the canvas object. Selecting
// refills the fields, so edits have to come after the select.
class Property : public zqtest::PropertyTest {};

TEST_F(Property, LoadFillsItsListsAndSavesNothing) {
    // A window of its own: the canvas has not filled it yet.
    main->mnuWindowProperty->setChecked(false);
    // The menu tick was cleared just above, so finding it set further down shows that creating the
    // window sets it.
    frmProperty* fresh = createPropertyWindow(main.get());
    EXPECT_EQ(fresh->windowTitle(), "属性定义");
    EXPECT_EQ(fresh->parentWidget()->windowTitle(), "属性定义");
    EXPECT_TRUE(main->mnuWindowProperty->isChecked());
    EXPECT_FALSE(fresh->isFormLoad());
    ASSERT_EQ(fresh->sstProperties->count(), 3);
    EXPECT_EQ(fresh->sstProperties->tabText(0), "通用");
    EXPECT_EQ(fresh->sstProperties->tabText(1), "图片");
    EXPECT_EQ(fresh->sstProperties->tabText(2), "动作定义");
    EXPECT_EQ(fresh->sstProperties->currentIndex(), 2);
    EXPECT_EQ(fresh->cmdApply->text(), "保存(&A)");
    // The entries are compared in display order, together with the number each carries. That
    // number is what a save stores: FlyVideo has 1 here, and the capture settings test finds "1"
    // in the card setting.
    struct Case {
        QComboBox* box;
        QStringList entries;
        QString selected;
    } cases[] = {
        {property->cbo视频采集卡, {"10Moons=2", "FlyVideo=1", "其它 VFW 兼容=-1", "无=0"}, "无"},
        {property->cbo视频显示模式, {"Overlay=1", "Preview=0", "无效=-1"}, "无效"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entries(c.box), c.entries);
        EXPECT_EQ(c.box->currentText(), c.selected);
    }
    // An empty list would pass the sort comparison below without proving anything, so it is ruled
    // out first. Index -1 means that no font is chosen until an object that has one fills the
    // window.
    ASSERT_GT(property->cboFont->count(), 0);
    EXPECT_EQ(property->cboFont->currentIndex(), -1);
    QStringList fonts;
    for (int i = 0; i < property->cboFont->count(); ++i)
        fonts << property->cboFont->itemText(i);
    QStringList sorted = fonts;
    // The installed fonts differ between machines, so the expected order is worked out by sorting
    // a copy with the program's own name order instead of being written down.
    zq::SortNames(sorted);
    EXPECT_EQ(fonts, sorted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 0) << "the load writes no row";
    // Before a slot is chosen the lists show the project's folder, not wherever the program was started.
    EXPECT_EQ(QDir(fresh->txtPath->text()).absolutePath(), QDir(dir_.path()).absolutePath());
}

TEST_F(Property, FillingFollowsTheObjectKind) {
    loadTemplate();
    // One row per kind of object. A null title skips the title check, pos runs left, top, width,
    // height, and slotsShown counts the visible colour slots. The button row has to stay last,
    // because the checks after the loop read the fields it leaves behind.
    struct Case {
        const char* name;
        std::function<bool()> select;
        const char* title;
        bool caption, locked, tip, font, colours;
        int slotsShown;
        bool mask;
        std::array<bool, 4> pos;
        bool pictures, actions, card;
        QStringList pictureSlots;
    } cases[] = {
        {"main window",
         [&] { return work->selectMainWindow(Cause::Tree); },
         "主界面 属性",
         false,
         false,
         false,
         false,
         false,
         0,
         false,
         {false, false, true, true},
         true,
         false,
         false,
         {"背景"}},
        {"control area",
         [&] { return work->selectControlArea(Cause::Tree); },
         "操作区属性",
         false,
         false,
         true,
         false,
         false,
         0,
         false,
         {true, true, true, true},
         true,
         false,
         false,
         {"背景"}},
        {"lamp",
         [&] { return work->selectLamp(1, Cause::Tree); },
         nullptr,
         false,
         false,
         true,
         false,
         false,
         0,
         false,
         {false, false, true, true},
         true,
         false,
         false,
         {"亮指示灯图片"}},
        {"video",
         [&] { return work->selectVideo(Cause::Tree); },
         "视频窗口属性",
         false,
         false,
         true,
         false,
         false,
         0,
         false,
         {true, true, true, true},
         false,
         false,
         true,
         {}},
        {"marquee",
         [&] { return work->selectMarquee(Cause::Tree); },
         "字幕属性",
         true,
         true,
         true,
         true,
         true,
         1,
         false,
         {true, true, true, true},
         false,
         false,
         false,
         {}},
        {"button",
         [&] { return work->selectButton(0, Cause::Tree); },
         nullptr,
         true,
         false,
         true,
         true,
         true,
         4,
         true,
         {true, true, true, true},
         true,
         true,
         false,
         {"正常图片", "经过图片", "按下图片"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the whole test when a select fails, because the window would still show the
        // previous object and every later comparison would be about the wrong one.
        ASSERT_TRUE(c.select());
        if (c.title) {
            EXPECT_EQ(property->windowTitle(), QString::fromUtf8(c.title));
        }
        EXPECT_EQ(property->txtCaption->isEnabled(), c.caption);
        if (c.caption) {
            EXPECT_EQ(property->txtCaption->isReadOnly(), c.locked);
        }
        EXPECT_EQ(property->txtTip->isEnabled(), c.tip);
        EXPECT_EQ(property->cboFont->isEnabled(), c.font);
        EXPECT_EQ(property->txtFontSize->isEnabled(), c.font);
        // isHidden looks at the widget's own flag, while isVisible is also false for a widget on a
        // tab that is not in front. The own flag lets the check work whichever tab is current.
        EXPECT_EQ(!property->picColors->isHidden(), c.colours);
        int shown = 0;
        // A slot does not count as hidden when only the frame around it is, so c.colours forces
        // the count to 0 for objects without colours. The marquee reaches 1 and a button 4.
        for (QFrame* s : property->picSelectedColor)
            shown += c.colours && !s->isHidden();
        EXPECT_EQ(shown, c.slotsShown);
        EXPECT_EQ(!property->chkUseMaskColor->isHidden(), c.mask);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(property->txtPos[i]->isEnabled(), c.pos[i]) << i;
        EXPECT_EQ(property->sstProperties->isTabVisible(1), c.pictures);
        EXPECT_EQ(property->sstProperties->isTabVisible(2), c.actions);
        EXPECT_EQ(!property->pic视频采集卡->isHidden(), c.card);
        QStringList slotTitles;
        for (int i = 0; i < property->lstPicture->count(); ++i)
            slotTitles << property->lstPicture->item(i)->text();
        // The slot names matter only while the picture tab can be opened. For the video window and
        // the marquee the tab is hidden and the list content is left unchecked.
        if (c.pictures) {
            EXPECT_EQ(slotTitles, c.pictureSlots);
        }
        // The flag is up while the fields are filled. If it stayed up, each later save would be
        // ignored, as RaisedFormLoadMutesTheSave shows.
        EXPECT_FALSE(property->isFormLoad());
    }
    // The button's fields carry its row's values.
    EXPECT_EQ(property->txtCaption->text(), "按钮");
    EXPECT_EQ(property->txtTip->text(), "提示");
    // Colours are plain numbers with red in the lowest byte: 255 is 0x0000FF, red; 65280 is
    // 0x00FF00, green; 16711680 is 0xFF0000, blue. Slots 0, 1 and 2 hold the normal, over and down
    // colours, and slot 3 the mask colour.
    EXPECT_EQ(property->slotColor(0), 255u);
    EXPECT_EQ(property->slotColor(1), 65280u);
    EXPECT_EQ(property->slotColor(2), 16711680u);
    EXPECT_EQ(property->txtPos[0]->text(), "840");
}

TEST_F(Property, EveryFieldAndTheTitleShowTheSelectedObject) {
    loadTemplate();
    // Fonts the list does not hold fall back to "宋体", which the list always offers.
    QFont button = work->Item.at(3)->Font();
    button.setFamily(QStringLiteral("没有这种字体"));
    work->Item.at(3)->setFont(button);
    QFont marquee = work->maqAdv->Font();
    marquee.setFamily(QStringLiteral("没有这种字体"));
    work->maqAdv->setFont(marquee);
    ASSERT_GE(property->cboFont->findText("宋体"), 0);
    // The order makes leftovers visible, since objects with text are followed by objects without.
    // The main window comes right after the video window and must have lost its tip, and the
    // control area after button 3 must show no caption, font or size.
    struct Case {
        const char* name;
        std::function<bool()> select;
        const char* title, *caption, *tip, *font, *fontSize;
    } cases[] = {
        {"video", [&] { return work->selectVideo(Cause::Tree); }, "视频窗口属性", "", "视频监视窗口", "", ""},
        {"main window", [&] { return work->selectMainWindow(Cause::Tree); }, "主界面 属性", "", "", "", ""},
        {"marquee", [&] { return work->selectMarquee(Cause::Tree); }, "字幕属性", "欢迎", "", "宋体", "9"},
        {"lamp", [&] { return work->selectLamp(3, Cause::Tree); }, "电源状态亮状态灯 属性", "", "电源状态亮状态灯", "",
         ""},
        {"button 3", [&] { return work->selectButton(3, Cause::Tree); }, "按钮属性", "按钮", "", "宋体", "9"},
        {"control area", [&] { return work->selectControlArea(Cause::Tree); }, "操作区属性", "", "", "", ""},
        {"button 0", [&] { return work->selectButton(0, Cause::Tree); }, "按钮属性", "按钮", "提示", "宋体", "9"},
        {"exit button", [&] { return work->selectButton(16, Cause::Tree); }, "退出按钮属性", "", "退出控制程序", "宋体",
         "9.75"},
        {"minimise button", [&] { return work->selectButton(15, Cause::Tree); }, "最小化按钮属性", "", "最小化", "宋体",
         "9.75"},
    };
    // Both rows hold an empty font and size 0, yet the exit and minimise cases below expect "宋体"
    // and 9.75. Such empty values must therefore not reach the fields.
    cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Font, FontSize) VALUES (1, 0, -1, '', 0)");
    cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Font, FontSize) VALUES (1, 0, -2, '', 0)");
    // Takes the tip off the canvas button, which is why the button 3 case expects an empty tip
    // field while button 0 still shows "提示".
    work->Item.at(3)->setToolTip({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.select());
        EXPECT_EQ(property->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(property->parentWidget()->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(property->txtCaption->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(property->txtTip->text(), QString::fromUtf8(c.tip));
        EXPECT_EQ(property->cboFont->currentText(), QString::fromUtf8(c.font));
        EXPECT_EQ(property->txtFontSize->text(), QString::fromUtf8(c.fontSize));
    }
}

TEST_F(Property, SaveWritesTheRowOfEachPanelObject) {
    loadTemplate();
    struct Case {
        const char* name;
        std::function<bool()> select;
        // The PanelID under which the row is kept. The main window is 0 and function panels are
        // positive; other objects are negative. Lamp i uses -(i + 1), so lamp 2 is row -3 here and
        // lamp 0 is row -1 in the stored path test; the video window is -5 and the marquee -6.
        int panelId;
        std::array<const char*, 4> fields;
        // Left, top, width and height expected in the row, in twips. The main window and the lamp
        // have no left or top to type, so those two columns are expected to be 0.
        std::array<int, 4> stored;
        std::function<QRect()> shown;
    } cases[] = {
        {"main window",
         [&] { return work->selectMainWindow(Cause::Tree); },
         0,
         {"", "", "9600", "7200"},
         {0, 0, 9600, 7200},
         [&] { return QRect(QPoint(), work->canvasTwips().size()); }},
        {"control area",
         [&] { return work->selectControlArea(Cause::Tree); },
         1,
         {"600", "4500", "7200", "2400"},
         {600, 4500, 7200, 2400},
         [&] { return twipsGeometry(work->Panel[1]); }},
        {"lamp",
         [&] { return work->selectLamp(2, Cause::Tree); },
         -3,
         {"", "", "300", "300"},
         {0, 0, 300, 300},
         [&] {
             return QRect(0, 0, twipsGeometry(work->Led[2]).width(), twipsGeometry(work->Led[2]).height());
         }},
        {"video",
         [&] { return work->selectVideo(Cause::Tree); },
         -5,
         {"3000", "1500", "4800", "3600"},
         {3000, 1500, 4800, 3600},
         [&] { return twipsGeometry(work->imgVideo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.select());
        // setText also works on a disabled field. Without the isEnabled check the loop would enter
        // positions that a user has no way to type.
        for (int i = 0; i < 4; ++i)
            if (property->txtPos[i]->isEnabled())
                property->txtPos[i]->setText(QString::fromUtf8(c.fields[i]));
        property->cmdApply_Click();
        zq::db::Recordset rs = cnMain.query("SELECT PanelLeft, PanelTop, PanelWidth, PanelHeight FROM Panels "
                                            "WHERE TemplateID=1 AND PanelID=?",
                                            {c.panelId});
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ((std::array<int, 4>{rs.int32("PanelLeft"), rs.int32("PanelTop"), rs.int32("PanelWidth"),
                                      rs.int32("PanelHeight")}),
                  c.stored);
        const QRect shown = c.shown();
        EXPECT_EQ(shown.width(), c.stored[2]);
        EXPECT_EQ(shown.height(), c.stored[3]);
        // Only the control area and the video window have a place to compare. The functions for
        // the main window and the lamp return a rectangle at the origin, so their size is all that
        // counts.
        if (c.panelId == 1 || c.panelId == -5) {
            EXPECT_EQ(shown.topLeft(), QPoint(c.stored[0], c.stored[1]));
        }
    }
    EXPECT_EQ(twipsGeometry(work->Panel[0]), twipsGeometry(work->Panel[1])) << "both pages move together";
}

TEST_F(Property, VideoWindowSavesTheCaptureSettings) {
    loadTemplate();
    ASSERT_TRUE(work->selectVideo(Cause::Tree));
    // The stored mode has to be in place before the card changes: choosing FlyVideo brings up the
    // mode list, and it is expected to stand on Overlay, the entry whose data is 1.
    zq::SaveSysSetting(zq::setting::VideoDisplayMode, "1");
    property->cbo视频采集卡->setCurrentIndex(property->cbo视频采集卡->findText("FlyVideo"));
    EXPECT_FALSE(property->cbo视频显示模式->isHidden());
    EXPECT_EQ(property->cbo视频显示模式->currentText(), "Overlay");
    property->cmdApply_Click();
    EXPECT_EQ(zq::GetSysSetting(zq::setting::CaptureCardType), "1");
    EXPECT_EQ(zq::GetSysSetting(zq::setting::VideoDisplayMode), "1");
    EXPECT_EQ(value("SELECT Picture FROM Panels WHERE TemplateID=1 AND PanelID=-5").toString(), "")
        << "the video window has no picture column written";
    // With no card there is no display mode to choose, so the list and its label go away as soon
    // as the entry changes, without a save.
    property->cbo视频采集卡->setCurrentIndex(property->cbo视频采集卡->findText("无"));
    EXPECT_TRUE(property->cbo视频显示模式->isHidden());
    EXPECT_TRUE(property->lbl视频显示模式->isHidden());
}

TEST_F(Property, MarqueeSaveStoresCaptionFontAndColour) {
    loadTemplate();
    ASSERT_TRUE(work->selectMarquee(Cause::Tree));
    // The field is read-only for the marquee, but that only stops typing; setText still gets
    // through. The apostrophe would end the string early if the save pasted the caption into its
    // SQL text.
    property->txtCaption->setText("今天'开会");
    // A size below 3 is replaced by 12 at the save. The row, the field and the marquee on the
    // canvas must all end up with 12, not with the 2 typed here.
    property->txtFontSize->setText("2");
    property->picColor_Click(17); // red
    property->cmdApply_Click();
    zq::db::Recordset rs = cnMain.query(
        "SELECT Caption, FontSize, ForeColor, Font FROM Panels WHERE TemplateID=1 AND PanelID=-6");
    EXPECT_EQ(rs.text("Caption"), "今天'开会");
    EXPECT_EQ(rs.number("FontSize"), 12);
    EXPECT_EQ(rs.integer("ForeColor"), 0x000000FF);
    EXPECT_FALSE(rs.text("Font").isEmpty()) << "no chosen font keeps the marquee's own";
    EXPECT_EQ(property->txtFontSize->text(), "12");
    EXPECT_EQ(work->maqAdv->Caption(), "今天'开会");
    EXPECT_EQ(work->maqAdv->ForeColor(), 0x000000FFu);
    EXPECT_EQ(work->maqAdv->Font().pointSizeF(), 12);
}

TEST_F(Property, ButtonSaveStoresEveryField) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->txtCaption->setText("O'Neil");
    property->txtTip->setText("it's");
    property->txtFontSize->setText("14");
    // Takes whichever font comes first on this machine and reads its name back from the box, so
    // the expected value does not depend on the installed fonts.
    if (property->cboFont->count() > 0) property->cboFont->setCurrentIndex(0);
    const QString font = property->cboFont->currentText();
    // The palette writes to the current slot. Making slot 3 current first sends the green to
    // MaskColor, and the other three colours must keep their values from the row.
    property->picSelectedColor_Click(3);
    property->picColor_Click(20);
    property->chkUseMaskColor->setChecked(true);
    // Only left and height are typed. The expected 1515 and 1125 are the button's own top and
    // width, so the save must carry the untouched fields along unchanged.
    property->txtPos[0]->setText("900");
    property->txtPos[3]->setText("450");
    property->cmdApply_Click();
    zq::db::Recordset rs =
        cnMain.query("SELECT * FROM Buttons WHERE TemplateID=1 AND PanelID=0 AND ButtonID=0");
    EXPECT_EQ(rs.text("Caption"), "O'Neil");
    EXPECT_EQ(rs.text("Tip"), "it's");
    EXPECT_EQ(rs.text("Font"), font);
    EXPECT_EQ(rs.number("FontSize"), 14);
    EXPECT_EQ(rs.integer("ForeColor"), 255);
    EXPECT_EQ(rs.integer("OverColor"), 65280);
    EXPECT_EQ(rs.integer("DownColor"), 16711680);
    EXPECT_EQ(rs.integer("MaskColor"), 0x0000FF00);
    EXPECT_EQ(rs.integer("UseMaskColor"), 1);
    EXPECT_EQ((std::array<int, 4>{rs.int32("ButtonLeft"), rs.int32("ButtonTop"), rs.int32("ButtonWidth"),
                                  rs.int32("ButtonHeight")}),
              (std::array<int, 4>{900, 1515, 1125, 450}));
    // A button without actions stores 0; otherwise the row holds the model the action list
    // reports. Asking the window keeps the check right whichever of the two the template gives.
    const int rotate = property->actions->actions().empty() ? 0 : property->actions->actionModel();
    EXPECT_EQ(rs.int32("ActionType"), rotate);
    zq::GraphicButton* b = work->Item.at(0);
    EXPECT_EQ(b->Caption(), "O'Neil");
    EXPECT_EQ(b->toolTip(), "it's");
    EXPECT_EQ(b->MaskColor(), 0x0000FF00u);
    EXPECT_TRUE(b->UseMaskColor());
    EXPECT_EQ(b->Font().pointSizeF(), 14);
    EXPECT_EQ(twipsGeometry(b), QRect(900, 1515, 1125, 450));
}

TEST_F(Property, ASavedCaptionOrTipRenamesTheButtonsTreeNode) {
    loadTemplate();
    // Adds a button on function panel 3. After showFunctionPanel(3) it stands on the canvas as
    // item 17, and its tree node has the key CBTN17.
    cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                   "ButtonHeight, Caption, Tip) VALUES (1, 3, 1, 100, 100, 1125, 375, '甲', '')");
    work->showFunctionPanel(3);
    ASSERT_EQ(work->Item.count(17), 1u);
    frmTool* tool = work->tool();
    ASSERT_NE(tool, nullptr);
    // The node of a panel button takes the caption, then the tip, then a numbered default. The
    // default counts by ButtonID, so item 17 becomes "按钮 1". A main button skips the tip: with an
    // empty caption and the tip "提示", item 0 is still "控制按钮 0".
    struct Case {
        int item;
        const char* caption;
        const char* tip;
        const char* key;
        const char* node;
    } cases[] = {
        // Panel 3's button first: selecting a main button shows that button's panel instead.
        {17, "乙", "", "CBTN17", "乙"},
        {17, "", "幕布", "CBTN17", "幕布"},
        {17, "", "", "CBTN17", "按钮 1"},
        {0, "投影开机", "", "MBTN0", "投影开机"},
        {0, "", "提示", "MBTN0", "控制按钮 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(work->selectButton(c.item, Cause::Tree));
        property->txtCaption->setText(QString::fromUtf8(c.caption));
        property->txtTip->setText(QString::fromUtf8(c.tip));
        // Each case saves over the one before, so a name from the previous round that was not
        // replaced would show up: "乙" must have given way to "幕布" in the second case.
        property->cmdApply_Click();
        ASSERT_NE(tool->node(c.key), nullptr);
        EXPECT_EQ(tool->node(c.key)->text(0), QString::fromUtf8(c.node));
    }
    // A failed save leaves the node as the stored row names it.
    failOn("keep", "UPDATE", "Buttons");
    zqtest::MsgBoxRecorder boxes;
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->txtCaption->setText("丙");
    property->cmdApply_Click();
    // The last case of the table left this name. The caption "丙" was typed but never stored, so it
    // must not appear in the tree.
    EXPECT_EQ(tool->node("MBTN0")->text(0), "控制按钮 0");
}

TEST_F(Property, FontSizeFieldAtTheSave) {
    loadTemplate();
    // Sizes under 3, and an empty field, are saved as 12; 3 is the smallest size kept. This is
    // separate from the check on leaving the field, which accepts 1. Calling cmdApply_Click
    // directly skips that check.
    struct Case {
        const char* field;
        double stored;
        const char* shown;
    } cases[] = {{"0", 12, "12"}, {"", 12, "12"}, {"1", 12, "12"}, {"2", 12, "12"}, {"3", 3, "3"}};
    ASSERT_TRUE(work->selectButton(3, Cause::Tree));
    for (const Case& c : cases) {
        property->txtFontSize->setText(QString::fromLatin1(c.field));
        property->cmdApply_Click();
        EXPECT_EQ(value("SELECT FontSize FROM Buttons WHERE ButtonID=3").toDouble(), c.stored) << c.field;
        EXPECT_EQ(property->txtFontSize->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(work->Item.at(3)->Font().pointSizeF(), c.stored);
    }
}

TEST_F(Property, RaisedFormLoadMutesTheSave) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=0").toString(), "按钮")
        << "filling the window saves nothing";
    property->txtCaption->setText("新");
    property->txtPos[0]->setText("5000");
    {
        // The guard raises the flag for this block and lowers it on leaving. The ignored save must
        // not lower it itself, hence the check inside the block as well as the one after it.
        FormLoadGuard guard(property);
        property->cmdApply_Click();
        EXPECT_TRUE(property->isFormLoad());
    }
    EXPECT_FALSE(property->isFormLoad());
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=0").toString(), "按钮");
    EXPECT_EQ(work->Item.at(0)->Caption(), "按钮");
    EXPECT_EQ(twipsGeometry(work->Item.at(0)).x(), 840);
    // The same call with the same typed values now goes through, so the raised flag was the only
    // thing holding the earlier one back.
    property->cmdApply_Click();
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=0").toString(), "新");
}

TEST_F(Property, FailedButtonSaveRollsBackAndPutsTheButtonBack) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    // The trigger fires only for a statement that sets ActionType. Whatever the save has written
    // before that statement must be undone with it, which the comparison with the earlier row
    // checks.
    failOn("no_rotate", "UPDATE OF ActionType", "Buttons");
    // Joins three columns into one value, so one comparison covers them all. In SQL a single null
    // would make the whole result null, so this works only while all three columns are filled.
    const QVariant before =
        value("SELECT Caption || '|' || ButtonLeft || '|' || Tip FROM Buttons WHERE ButtonID=0");
    property->txtCaption->setText("坏");
    property->txtTip->setText("坏提示");
    property->txtPos[0]->setText("4000");
    property->picColor_Click(17);
    zqtest::MsgBoxRecorder boxes;
    property->cmdApply_Click();
    // An assertion and not an expectation, because the next two lines index the first call and
    // would read past the end of an empty list.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, "数据保存不成功，请检查后重试！");
    EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    EXPECT_FALSE(cnMain.inTransaction());
    EXPECT_EQ(value("SELECT Caption || '|' || ButtonLeft || '|' || Tip FROM Buttons WHERE ButtonID=0"),
              before);
    zq::GraphicButton* b = work->Item.at(0);
    // The canvas button has to go back to the stored values although the window keeps the typed
    // ones. Otherwise the canvas would show a caption and a place that the database does not have.
    EXPECT_EQ(b->Caption(), "按钮");
    EXPECT_EQ(b->toolTip(), "提示");
    EXPECT_EQ(b->ForeColor(), 255u);
    EXPECT_EQ(twipsGeometry(b).x(), 840);
    EXPECT_EQ(property->txtCaption->text(), "坏") << "what was typed stays in the field";
    // Once the database takes it again, the same fields save.
    cnMain.execute("DROP TRIGGER no_rotate");
    property->cmdApply_Click();
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=0").toString(), "坏");
}

TEST_F(Property, ASaveAfterAFailedActionReadKeepsActionsAndRotateFlag) {
    loadTemplate();
    cnMain.execute("UPDATE Buttons SET ActionType=1 WHERE TemplateID=1 AND PanelID=0 AND ButtonID=0");
    cnMain.execute("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, "
                   "HostID) VALUES (1, 0, 0, 1, 0, -3, 0)");
    // Moving the table aside makes reading the actions fail when the button is selected, while the
    // Buttons table stays usable. The window then has no actions to show although the database
    // holds one.
    cnMain.execute("ALTER TABLE MouseAction RENAME TO MouseActionAside");
    {
        zqtest::MsgBoxRecorder boxes;
        ASSERT_TRUE(work->selectButton(0, Cause::Tree));
        EXPECT_EQ(boxes.calls().size(), 1u) << "the failed read is reported";
    }
    // The table must be back before the save, so that the save could write to it. A save that took
    // the unread list for an empty one would then delete the stored action and set ActionType to
    // 0.
    cnMain.execute("ALTER TABLE MouseActionAside RENAME TO MouseAction");
    property->txtCaption->setText("改过");
    zqtest::MsgBoxRecorder none;
    property->cmdApply_Click();
    EXPECT_TRUE(none.calls().empty());
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=0 AND PanelID=0").toString(), "改过");
    // count returns the first column of the result as a number, so here it yields the ActionType
    // value itself; the next line counts rows.
    EXPECT_EQ(count("SELECT ActionType FROM Buttons WHERE ButtonID=0 AND PanelID=0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MouseAction WHERE ButtonID=0 AND PanelID=0"), 1);
}

TEST_F(Property, FailedVideoSaveKeepsRowAndPlace) {
    loadTemplate();
    ASSERT_TRUE(work->selectVideo(Cause::Tree));
    // The settings may be written by an update or by an insert, so both are blocked. The failure
    // then lies in Settings, yet the new left of 100 must not stay in Panels: the two writes
    // succeed or fail together.
    failOn("no_setting_update", "UPDATE", "Settings");
    failOn("no_setting_insert", "INSERT", "Settings");
    property->txtPos[0]->setText("100");
    zqtest::MsgBoxRecorder boxes;
    property->cmdApply_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{"数据保存不成功，请检查后重试！"});
    EXPECT_EQ(value("SELECT PanelLeft FROM Panels WHERE TemplateID=1 AND PanelID=-5").toInt(), 2610);
    EXPECT_EQ(twipsGeometry(work->imgVideo).x(), 2610);
}

TEST_F(Property, CanvasMoveSavesThroughTheWindow) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(3, Cause::Tree));
    property->txtCaption->setText("随移动保存");
    // What a finished drag does: the new place into the fields, then the save.
    moveTwips(work->Item.at(3), 1500, 3000);
    // The save takes the place from the fields, not from the canvas. Without this step it would
    // store the old position and move the button back there.
    property->setPositionFields(twipsGeometry(work->Item.at(3)));
    property->cmdApply_Click();
    zq::db::Recordset rs =
        cnMain.query("SELECT ButtonLeft, ButtonTop, Caption FROM Buttons WHERE ButtonID=3");
    EXPECT_EQ(rs.int32("ButtonLeft"), 1500);
    EXPECT_EQ(rs.int32("ButtonTop"), 3000);
    EXPECT_EQ(rs.text("Caption"), "随移动保存");
}

TEST_F(Property, DraggedButtonSavesPlaceWithTheFields) {
    loadTemplate();
    static_cast<frmTool*>(main->designWindows().tool)->setLocked(false);
    work->Item_MouseDown(3, 1, 0, 5, 5);
    ASSERT_EQ(work->state.CurrentControl, work->Item.at(3));
    // Typed after the press, because pressing selects the button and selecting fills the fields.
    // The release then saves the whole window, so this tip must arrive together with the new
    // place.
    property->txtTip->setText("拖动后");
    work->Item_MouseMove(3, 1, 0, 25, 15);
    work->Item_MouseUp(3, 1, 0, 25, 15);
    zq::db::Recordset rs = cnMain.query("SELECT ButtonLeft, ButtonTop, Tip FROM Buttons WHERE ButtonID=3");
    // The pointer travels from (5, 5) to (25, 15), 20 by 10 pixels. At 15 twips a pixel that is
    // 300 and 150, so the button goes from 870, 2955 to 1170, 3105.
    EXPECT_EQ(rs.int32("ButtonLeft"), 870 + 20 * 15);
    EXPECT_EQ(rs.int32("ButtonTop"), 2955 + 10 * 15);
    EXPECT_EQ(rs.text("Tip"), "拖动后");
    EXPECT_EQ(property->txtPos[0]->text(), QString::number(870 + 20 * 15));
    EXPECT_EQ(work->Item.at(3)->toolTip(), "拖动后");
}

TEST_F(Property, PictureSlotsPreviewChooseAndClear) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    // The global list holds one path for each picture slot of the selected object. For a button
    // index 0 is the normal picture, 1 the over picture and 2 the down picture; an empty string
    // means no picture.
    ASSERT_EQ(gPicturePath.size(), 3);
    // Slot 0 has a picture in the test folder: the lists move there and highlight it.
    EXPECT_FALSE(property->imgPicture->isHidden());
    EXPECT_TRUE(property->lblNoPicture->isHidden());
    EXPECT_EQ(QDir(property->fileListFolder()), QDir(dir_.path()));
    ASSERT_NE(property->filPicture->currentItem(), nullptr);
    EXPECT_EQ(property->filPicture->currentItem()->text(), "normal.bmp");
    // Slot 2 has none.
    property->lstPicture->setCurrentRow(2);
    // setCurrentRow only moves the row and does not count as a click, so the handler is called by
    // hand. It reads the current row, which is why the row has to be set first.
    property->lstPicture_Click();
    EXPECT_TRUE(property->imgPicture->isHidden());
    EXPECT_FALSE(property->lblNoPicture->isHidden());
    // A 200 x 100 bitmap in the 2310-twip preview.
    writePicture("wide.bmp", QSize(200, 100));
    property->fillFor({}); // nothing of the object changes; only the lists are re-read below
    // Going to another button and back makes the window read the folder again, so that wide.bmp,
    // written after the first reading, is there to be chosen.
    ASSERT_TRUE(work->selectButton(3, Cause::Tree));
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->lstPicture->setCurrentRow(2);
    property->lstPicture_Click();
    property->filPicture_Click("wide.bmp");
    EXPECT_TRUE(gPicturePath.at(2).endsWith("\\wide.bmp"));
    // The picture is fitted to the preview's width and keeps its proportions: 2310 * 100 / 200 =
    // 1155.
    EXPECT_EQ(twipsGeometry(property->imgPicture).height(), 1155);
    EXPECT_EQ(value("SELECT DownPicture FROM Buttons WHERE ButtonID=0").toString(), "")
        << "choosing saves nothing";
    property->cmdApply_Click();
    EXPECT_TRUE(value("SELECT DownPicture FROM Buttons WHERE ButtonID=0").toString().endsWith("wide.bmp"));
    EXPECT_FALSE(work->Item.at(0)->DownPicture().isNull());
    // Clearing "经过图片" saves at once and leaves the other slots.
    const QString normal = value("SELECT Picture FROM Buttons WHERE ButtonID=0").toString();
    property->lstPicture->setCurrentRow(1);
    property->lstPicture_Click();
    // The slot must hold a picture beforehand, or the empty result after the clear would prove
    // nothing.
    ASSERT_FALSE(work->Item.at(0)->OverPicture().isNull());
    // The menu entry works on the slot that is current in the list, here row 1. No cmdApply_Click
    // follows, so the empty column below comes from the clear alone.
    main->mnuClearPicture->trigger();
    EXPECT_EQ(value("SELECT OverPicture FROM Buttons WHERE ButtonID=0").toString(), "");
    EXPECT_EQ(value("SELECT Picture FROM Buttons WHERE ButtonID=0").toString(), normal);
    EXPECT_TRUE(work->Item.at(0)->OverPicture().isNull());
    EXPECT_FALSE(work->Item.at(0)->Picture().isNull());
    EXPECT_FALSE(property->lblNoPicture->isHidden());
}

TEST_F(Property, UnreadablePicturesAreRefusedAndNeverBlockASave) {
    loadTemplate();
    // A failed ASSERT inside this lambda leaves only the lambda, not the test, and the checks
    // further down would then run without the file.
    auto writeBytes = [&](const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    writeBytes("bad.bmp", "not a picture at all");
    writeBytes("a.wmf", "metafile");
    writeBytes("b.emf", "metafile");
    // The content is an ordinary bitmap under another extension, so the file can be listed and is
    // readable as well.
    QFile::copy(path("normal.bmp"), path("c.rle"));
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->lstPicture->setCurrentRow(2);
    property->lstPicture_Click();
    QStringList listed;
    for (int i = 0; i < property->filPicture->count(); ++i)
        listed << property->filPicture->item(i)->text();
    EXPECT_TRUE(listed.contains("c.rle") && listed.contains("normal.bmp")) << listed.join(",").toStdString();
    EXPECT_FALSE(listed.contains("a.wmf") || listed.contains("b.emf")) << "kinds this build cannot read";
    {
        zqtest::MsgBoxRecorder boxes;
        property->filPicture_Click("bad.bmp");
        EXPECT_EQ(boxes.prompts(), QStringList{"不能读取该图片文件，请选择其它图片！"});
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbExclamation);
    }
    EXPECT_EQ(gPicturePath.at(2), "") << "the slot keeps its picture";
    EXPECT_FALSE(property->lblNoPicture->isHidden());
    {
        zqtest::MsgBoxRecorder none;
        property->txtCaption->setText("新标题");
        property->cmdApply_Click();
        EXPECT_TRUE(none.calls().empty()) << none.prompts().join("; ").toStdString();
    }
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=0").toString(), "新标题");
    // A file chosen and then gone: the other fields are stored, the slot keeps the stored picture.
    writePicture("gone.bmp", QSize(30, 10));
    property->filPicture_Click("gone.bmp");
    // Choosing puts the path into the slot at once, while the save reads the file again. Removing
    // the file between the two steps is what makes the save meet a picture it cannot load.
    ASSERT_TRUE(gPicturePath.at(2).endsWith("gone.bmp"));
    ASSERT_TRUE(QFile::remove(path("gone.bmp")));
    property->txtTip->setText("新提示");
    {
        zqtest::MsgBoxRecorder boxes;
        property->cmdApply_Click();
        EXPECT_EQ(boxes.prompts(), QStringList{"不能读取该图片文件，请选择其它图片！"});
    }
    EXPECT_EQ(value("SELECT Tip FROM Buttons WHERE ButtonID=0").toString(), "新提示");
    EXPECT_EQ(value("SELECT DownPicture FROM Buttons WHERE ButtonID=0").toString(), "");
    EXPECT_EQ(gPicturePath.at(2), "");
    EXPECT_TRUE(work->Item.at(0)->DownPicture().isNull());
    // The failed save put the slot back to its stored value, which is empty here. The next save
    // therefore has no unreadable path left to complain about; had the slot kept it, the warning
    // would return each time.
    zqtest::MsgBoxRecorder after;
    property->txtCaption->setText("再改");
    property->cmdApply_Click();
    EXPECT_TRUE(after.calls().empty()) << "the next save goes through without a word";
    EXPECT_EQ(value("SELECT Caption FROM Buttons WHERE ButtonID=0").toString(), "再改");
}

TEST_F(Property, StoredPicturePathsAreSpelledWithBackslashesAndLoad) {
    loadTemplate();
    // Removes the rows of the main window (0) and the first lamp (-1), so that selecting these
    // objects has to write default rows. The paths in those rows are then examined beside one
    // chosen by hand.
    cnMain.execute("DELETE FROM Panels WHERE TemplateID=1 AND PanelID IN (0, -1)");
    gCurrentTemplateID = 1;
    ASSERT_TRUE(work->selectLamp(0, Cause::Tree));   // a default lamp row
    ASSERT_TRUE(work->selectButton(3, Cause::Tree)); // then the main window's default row
    ASSERT_TRUE(work->selectMainWindow(Cause::Tree));
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->lstPicture->setCurrentRow(2);
    property->lstPicture_Click();
    property->filPicture_Click("over.bmp"); // a file chosen in the picture tab
    property->cmdApply_Click();
    const QString lamp = value("SELECT Picture FROM Panels WHERE TemplateID=1 AND PanelID=-1").toString();
    // From here to the end of the test, this local string hides the fixture's main window of the
    // same name.
    const QString main = value("SELECT Picture FROM Panels WHERE TemplateID=1 AND PanelID=0").toString();
    const QString down = value("SELECT DownPicture FROM Buttons WHERE TemplateID=1 AND ButtonID=0").toString();
    for (const QString& p : {lamp, main, down}) {
        EXPECT_FALSE(p.contains('/')) << p.toStdString();
        EXPECT_TRUE(p.contains('\\')) << p.toStdString();
    }
    EXPECT_TRUE(lamp.endsWith("\\Template\\Default\\IndicatorOff.bmp"));
    EXPECT_TRUE(down.endsWith("\\over.bmp"));
    // On a system that separates folders with slashes, the stored spelling is not a usable file
    // name as it stands, so loadPicture must accept backslashes for this to yield an image.
    EXPECT_FALSE(zq::loadPicture(down).isNull());
    EXPECT_FALSE(zq::loadPicture(lamp).isNull()) << "written from the lamp on show and read back";
    // The same file in the other spelling is the file the slot holds: choosing it changes nothing.
    const QString before = gPicturePath.at(2);
    property->filPicture_Click("over.bmp");
    EXPECT_EQ(gPicturePath.at(2), before);
    // Both spellings load onto the canvas.
    cnMain.execute("UPDATE Buttons SET Picture=? WHERE TemplateID=1 AND ButtonID=3", {path("normal.bmp")});
    // (The canvas had no background to write into Main.bmp, so that row names a file that is not there.)
    cnMain.execute("UPDATE Panels SET Picture=? WHERE TemplateID=1 AND PanelID=0",
                   {zq::StoredPath(path("normal.bmp"))});
    zqtest::MsgBoxRecorder boxes;
    // Loading the template again takes the paths from the rows just changed, not from what the
    // canvas already holds. Button 3 has the path as path() gives it, the main window the form
    // made by StoredPath.
    work->LoadTemplate(1);
    EXPECT_TRUE(boxes.calls().empty()) << boxes.prompts().join("; ").toStdString();
    EXPECT_FALSE(work->Item.at(0)->DownPicture().isNull());
    EXPECT_FALSE(work->Item.at(3)->Picture().isNull());
}

TEST_F(Property, SameFileAndMissingPlaces) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    const QString before = gPicturePath.at(0);
    property->filPicture_Click("normal.bmp");
    EXPECT_EQ(gPicturePath.at(0), before) << "the file the slot holds changes nothing";
    // A slot whose folder is gone: lists stay, the folder text turns red, the path is kept.
    gPicturePath[2] = "/no/such/folder\\x.bmp";
    // Remembered before the click, so that the checks below can tell that neither a missing slot
    // folder nor a wrongly typed one moves the file list.
    const QString folder = property->fileListFolder();
    property->lstPicture->setCurrentRow(2);
    property->lstPicture_Click();
    EXPECT_EQ(property->fileListFolder(), folder);
    EXPECT_TRUE(property->txtPath->styleSheet().contains("red"));
    EXPECT_EQ(gPicturePath.at(2), "/no/such/folder\\x.bmp");
    EXPECT_FALSE(property->lblNoPicture->isHidden());
    // A chosen file that cannot be read is not stored; the save itself goes through.
    zqtest::MsgBoxRecorder boxes;
    // Slot 2 still holds the path that leads nowhere. The save reports it once, leaves DownPicture
    // empty and stores the rest.
    property->cmdApply_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{"不能读取该图片文件，请选择其它图片！"});
    EXPECT_EQ(value("SELECT DownPicture FROM Buttons WHERE ButtonID=0").toString(), "");
    // A typed folder that does not open.
    property->txtPath->setText("/no/such/folder");
    property->txtPath_Enter();
    // The same recorder already holds the picture warning from the save above, so the new message
    // is looked up at the end of the list.
    EXPECT_EQ(boxes.prompts().last(), "路径不正确！");
    EXPECT_EQ(boxes.calls().back().icon(), zq::ui::vbCritical);
    EXPECT_EQ(property->fileListFolder(), folder);
}

TEST_F(Property, FolderPanelAndBrowsing) {
    loadTemplate();
    QDir(dir_.path()).mkdir("pics");
    writePicture("pics/a.bmp", QSize(10, 10));
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    // The button works as a switch: the first click opens the folder panel and the second closes
    // it. After the second click the file list must show the folder picked in between.
    property->cmdPath_Click();
    EXPECT_FALSE(property->picPath->isHidden());
    property->dirPath_Click(path("pics"));
    EXPECT_EQ(property->txtPath->text(), path("pics"));
    property->cmdPath_Click();
    EXPECT_TRUE(property->picPath->isHidden());
    EXPECT_EQ(QDir(property->fileListFolder()), QDir(path("pics")));
    ASSERT_EQ(property->filPicture->count(), 1);
    EXPECT_EQ(property->filPicture->item(0)->text(), "a.bmp");
    // Answers in place of the folder dialog, so no window waits for a user. The expectations
    // inside run when the program asks, and the returned path counts as the chosen folder.
    zq::ui::setFileDialogHandler([&](const zq::ui::FileDialogCall& call) {
        EXPECT_EQ(call.kind, zq::ui::FileChoice::Folder);
        EXPECT_EQ(call.title, "请选择系统图片路径");
        return dir_.path();
    });
    property->cmdChangePicturePath_Click();
    // The handler refers to this test's own object, so it has to be removed before the test ends;
    // a later call would use something that no longer exists.
    zq::ui::setFileDialogHandler({});
    EXPECT_EQ(QDir(property->fileListFolder()), QDir(dir_.path()));
    EXPECT_GE(property->filPicture->count(), 3);
}

TEST_F(Property, ColourSlotsPaletteAndPickMode) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    EXPECT_EQ(property->currentSlot(), 0);
    // Clicking the slot that is already current must leave it current and not switch it off.
    property->picSelectedColor_Click(0);
    EXPECT_EQ(property->currentSlot(), 0);
    property->picSelectedColor_Click(2);
    EXPECT_EQ(property->currentSlot(), 2);
    EXPECT_EQ(property->slotColor(0), 255u);
    EXPECT_EQ(property->slotColor(2), 16711680u) << "changing the current slot keeps every colour";
    // The raised frame marks the slot that the palette and the picker will write to. The former
    // current slot must fall back to a plain frame, so that only one appears chosen.
    EXPECT_EQ(property->picSelectedColor[2]->frameShadow(), QFrame::Raised);
    EXPECT_EQ(property->picSelectedColor[0]->frameShadow(), QFrame::Plain);
    QTest::mouseClick(property->picColor[36], Qt::LeftButton); // 00008000
    EXPECT_EQ(property->slotColor(2), 0x00008000u);
    EXPECT_EQ(property->slotColor(0), 255u);
    // Pressing the picker button switches the mode: gPickColorMode goes from 0 to 1 with a cross
    // cursor, and a second press brings it back to 0.
    property->cmdPickColor_MouseDown();
    EXPECT_EQ(gPickColorMode, 1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    property->picColor_Click(0);
    EXPECT_EQ(property->slotColor(2), 0x00FFFFFFu) << "the palette works with the pick mode on";
    property->cmdPickColor_MouseDown();
    EXPECT_EQ(gPickColorMode, 0);
    // Qt keeps override cursors on a stack, so null here means that the cursor set on entering the
    // mode was also taken off on leaving it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    property->pickColor(0x00123456);
    EXPECT_EQ(property->slotColor(2), 0x00123456u);
}

TEST_F(Property, FieldChecksOnLeaving) {
    loadTemplate();
    ASSERT_TRUE(work->selectVideo(Cause::Tree));
    // Leaving the width or the height of the video window sets the other one: 4800 gives 3600 and
    // 3600 gives 4800, a ratio of 4 to 3. A width of 7 is refused with a warning, and the other
    // field stays as it was.
    struct Case {
        int field;
        const char* text;
        int other;
        const char* expected; // none: the warning
    } cases[] = {{2, "4800", 3, "3600"}, {3, "3600", 2, "4800"}, {2, "7", 3, nullptr}};
    for (const Case& c : cases) {
        // The other field starts at "1", a value that no case expects as a result, so a change
        // made by the handler can be told from one that did not happen.
        property->txtPos[c.other]->setText("1");
        property->txtPos[c.field]->setText(c.text);
        zqtest::MsgBoxRecorder boxes;
        property->txtPos_LostFocus(c.field);
        if (c.expected) {
            EXPECT_EQ(property->txtPos[c.other]->text(), c.expected);
            EXPECT_TRUE(boxes.calls().empty());
        } else {
            EXPECT_EQ(boxes.prompts(), QStringList{"视频窗口大小不正确,请重新输入!"});
            EXPECT_EQ(property->txtPos[c.other]->text(), "1");
        }
    }
    property->txtPos[2]->setText("4800");
    property->txtPos[3]->setText("1");
    property->txtPos_LostFocus(0);
    EXPECT_EQ(property->txtPos[3]->text(), "1") << "leaving the left field does nothing";
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->txtPos[2]->setText("4800");
    property->txtPos_LostFocus(2);
    EXPECT_EQ(property->txtPos[3]->text(), "375") << "other objects keep their fields";
    // An empty size and a 0 are both refused, and the field goes back to 9, the size this button
    // has. In contrast, a 1 passes the check below without a message.
    for (const char* text : {"", "0"}) {
        property->txtFontSize->setText(QString::fromLatin1(text));
        zqtest::MsgBoxRecorder boxes;
        property->txtFontSize_LostFocus();
        EXPECT_EQ(boxes.prompts(), QStringList{"文字大小不能小于1！"});
        EXPECT_EQ(boxes.calls()[0].icon(), zq::ui::vbCritical);
        EXPECT_EQ(property->txtFontSize->text(), "9");
    }
    property->txtFontSize->setText("1");
    property->txtFontSize_LostFocus();
    EXPECT_EQ(property->txtFontSize->text(), "1");
    // Only digits reach the numeric fields.
    property->txtPos[0]->clear();
    property->txtPos[0]->setFocus();
    // The letter is dropped and the field takes no more than five digits, so the final 6 is lost
    // as well: "12a3456" leaves "12345".
    QTest::keyClicks(property->txtPos[0], "12a3456");
    EXPECT_EQ(property->txtPos[0]->text(), "12345");
}

TEST_F(Property, MarqueeCaptionUnlocksWithItsPassword) {
    loadTemplate();
    int asked = 0;
    QString entry;
    // Replaces the password prompt with a function that counts its calls and returns entry. It
    // holds entry by reference, so assigning a new text changes the next answer without setting
    // the function again.
    property->askCaptionPassword = [&]() -> std::optional<QString> {
        ++asked;
        return entry;
    };
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->txtCaption_DblClick();
    EXPECT_EQ(asked, 0) << "a button's caption asks for nothing";
    ASSERT_TRUE(work->selectMarquee(Cause::Tree));
    // The added letter makes this entry differ from the password whatever that is, so the caption
    // must stay locked.
    entry = zq::os::Installation::current().captionPassword().toUpper() + "x";
    property->txtCaption_DblClick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(property->txtCaption->isReadOnly());
    entry = zq::os::Installation::current().captionPassword();
    // Sends a real double click this time, which shows that the field passes the event on to the
    // handler even while it is read-only.
    QTest::mouseDClick(property->txtCaption, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(property->txtCaption->isReadOnly());
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    ASSERT_TRUE(work->selectMarquee(Cause::Tree));
    EXPECT_TRUE(property->txtCaption->isReadOnly()) << "locked again at the next selection";
}

TEST_F(Property, FrameCloseHidesTheWindowAndClearsTheTick) {
    loadTemplate();
    auto* frame = qobject_cast<QMdiSubWindow*>(property->parentWidget());
    ASSERT_TRUE(frame);
    QAction* close = nullptr;
    // Qt marks the shortcut letter in a menu text with "&", so the sign is removed before the
    // comparison.
    for (QAction* a : frame->systemMenu()->actions())
        if (a->text().remove('&') == "Close") close = a;
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->isVisible()) << "the control menu offers Close";
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    ASSERT_TRUE(frame->isVisible());
    close->trigger();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(main->mnuWindowProperty->isChecked());
    // The main window must still point to the same object. Because closing only hides it, the
    // fields are still filled when the menu shows it again.
    EXPECT_EQ(main->designWindows().property, property) << "hidden, not unloaded";
    main->mnuWindowProperty->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(property->txtCaption->text(), "按钮");
}

TEST_F(Property, RightClickOnThePreviewOpensOnlyTheClearPicturePopup) {
    loadTemplate();
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    // The preview lies on the picture tab and counts as visible only when that tab is in front.
    // Both this and the event round are needed before the mouse click below can reach it.
    property->sstProperties->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(property->imgPicture->isVisible());
    QTest::mouseClick(property->imgPicture, Qt::RightButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), static_cast<QWidget*>(main->mnuPropertyClearPicture));
    // A mouse event that a widget does not accept goes on to its parent. The preview must keep
    // this click, or the main window's own menu would open too.
    EXPECT_FALSE(main->mnuWindow->isVisible());
    // An open popup takes the mouse input, so it has to be closed before the click on the client
    // area.
    main->mnuPropertyClearPicture->close();
    // A right click on the frame's own client area still opens 窗口.
    const QPoint free = main->mdiArea->viewport()->rect().bottomRight() - QPoint(5, 5);
    // The point lies 5 pixels in from the lower right corner. It must not fall on a child window,
    // which would receive the click instead of the empty area.
    ASSERT_FALSE(main->mdiArea->viewport()->childAt(free));
    QTest::mouseClick(main->mdiArea->viewport(), Qt::RightButton, {}, free);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), static_cast<QWidget*>(main->mnuWindow));
    main->mnuWindow->close();
}

TEST_F(Property, CloseBoxHidesAndMenusShowTabs) {
    loadTemplate();
    QWidget* frame = property->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame));
    ASSERT_TRUE(frame->isVisible());
    ASSERT_TRUE(work->selectButton(0, Cause::Tree));
    property->txtCaption->setText("未保存");
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(main->mnuWindowProperty->isChecked());
    main->mnuWindowProperty->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(main->mnuWindowProperty->isChecked());
    EXPECT_EQ(property->txtCaption->text(), "未保存") << "the same fields come back";
    struct Case {
        QAction* item;
        int tab;
    } cases[] = {{main->mnuPicture, 1}, {main->mnuGeneral, 0}, {main->mnuAction, 2}};
    // The frame is hidden before the loop, so the first menu entry has to bring it back as well as
    // turn to its tab. The later entries find it on show, and each must switch away from the tab
    // before it.
    frame->close();
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(property->sstProperties->currentIndex(), c.tab);
    }
}

} // namespace
