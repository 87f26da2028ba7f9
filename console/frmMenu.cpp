// The console's hidden holder form: the template menu, the video items, LoadTemplate and FormResize.
#include "frmMenu.h"

#include "ConsoleState.h"
#include "Globals.h"
#include "Helpers.h"
#include "Pictures.h"
#include "Settings.h"
#include "frmCapture.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "mdlZQControl.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

using namespace zq;
using namespace zq::console;

// Fills the template menu from the database and applies a chosen template to the main window.
// Form_Load builds the menu and loads the current template; a click on an entry goes through the
// same LoadTemplate. That method works in stages whose order matters: check the template row,
// place panels and lamps, dress the buttons, show the window, then read the item actions. Results
// land in the main window's members and in globals such as gCurrentTemplateID and the video size,
// which mnuVideo_Click reads later.
frmMenu::frmMenu(frmMain* main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmMenu"));
    mnuFaces = new QMenu(QStringLiteral("Menu"), this);
    // Takes index 0 of mnuFace, so templates start at index 1. It has to exist from construction
    // on, because templateMenuAllowed and Form_Load use mnuFace[0] without checking the size.
    QAction* pattern = mnuFaces->addAction(QStringLiteral("控制界面"));
    pattern->setVisible(false);
    ui::setTag(pattern, QStringLiteral("0"));
    mnuFace.push_back(pattern);
    // Form_Load inserts the template entries in front of this separator, which keeps them above
    // the video items and the exit item.
    mnuSep = mnuFaces->addSeparator();
    mnuVideo = mnuFaces->addAction(QStringLiteral("隐藏视频"));
    mnuCapture = mnuFaces->addAction(QStringLiteral("视频最大化(&C)"));
    mnuSep2 = mnuFaces->addSeparator();
    mnuExit = mnuFaces->addAction(QStringLiteral("退出(&X)"));
    connect(mnuVideo, &QAction::triggered, this, &frmMenu::mnuVideo_Click);
    connect(mnuCapture, &QAction::triggered, this, &frmMenu::mnuCapture_Click);
    connect(mnuExit, &QAction::triggered, this, &frmMenu::mnuExit_Click);
}

// False until Form_Load has run, because the constructor writes "0" into the tag.
bool frmMenu::templateMenuAllowed() const {
    return ValInt(ui::tag(mnuFace[0])) == 1;
}

// Qt menus do not show the tooltips of their actions by default, so the menu must be told to
// before the two texts can appear.
void frmMenu::showNoVideoDevice() {
    mnuFaces->setToolTipsVisible(true);
    mnuVideo->setToolTip(kNoVideoDevice);
    mnuCapture->setToolTip(kNoVideoDevice);
}

// Call it once per form: entries are appended to mnuFace and to the menu without clearing earlier
// ones. The menu is complete before the check for the current template can throw.
void frmMenu::Form_Load() {
    db::Recordset rs =
        cnMain.query(QStringLiteral("SELECT TemplateID, Template FROM Template ORDER BY Template"));
    struct Row {
        QString name;
        int id;
    };
    // Rows are copied out first because the final order comes from NameLess, not from the
    // database's ORDER BY. The sort is stable, so names that compare equal keep the order of the
    // query.
    std::vector<Row> rows;
    for (; !rs.isEOF(); rs.MoveNext())
        rows.push_back({rs.text(QStringLiteral("Template")), rs.int32(QStringLiteral("TemplateID"))});
    // The order of names every list of the suite uses.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return NameLess(a.name, b.name); });
    for (const Row& row : rows) {
        // Taken before push_back, so it equals the index the new entry is about to get: the first
        // template sees a size of 1 and is stored at 1. The lambda captures it by value and hands
        // it to mnuFace_Click.
        const int k = int(mnuFace.size());
        auto* item = new QAction(row.name, mnuFaces);
        mnuFaces->insertAction(mnuSep, item);
        item->setCheckable(true);
        // The tag carries the TemplateID, which mnuFace_Click reads back; the menu index and the
        // id are unrelated numbers.
        ui::setTag(item, QString::number(row.id));
        item->setChecked(row.id == gCurrentTemplateID);
        connect(item, &QAction::triggered, this, [this, k] { mnuFace_Click(k); });
        mnuFace.push_back(item);
    }
    ui::setTag(mnuFace[0], QStringLiteral("0"));
    // The menu is offered only if there is a choice, meaning at least two templates, and the
    // registry setting is non-zero. A missing setting counts as "0", so the default is not to
    // offer it.
    if (rows.size() > 1 && Val(GetRegSetting(Reg::AllowChangeTemplate, QStringLiteral("0"))) != 0)
        ui::setTag(mnuFace[0], QStringLiteral("1"));
    // A new installation has no template yet: the start says where one is made.
    if (std::none_of(rows.begin(), rows.end(), [](const Row& r) { return r.id == gCurrentTemplateID; }))
        throw db::DbError(db::DbErrorKind::Other, 0,
                          QStringLiteral("没有编号为 %1 的模板，请先在ZQMaker中设计模板并设置缺省模板。")
                              .arg(gCurrentTemplateID));
    LoadTemplate(gCurrentTemplateID, false);
}

void frmMenu::mnuFace_Click(int Index) {
    // Index 0 is the hidden pattern and not a template, so it is refused together with anything
    // past the end.
    if (Index < 1 || Index >= int(mnuFace.size())) return;
    std::vector<bool> ticks;
    for (QAction* a : mnuFace)
        ticks.push_back(a->isChecked());
    // LoadTemplate assigns gCurrentTemplateID before it queries the panels. If that query throws,
    // the global already names the new template and has to be put back from this copy.
    const int previous = gCurrentTemplateID;
    for (QAction* a : mnuFace)
        a->setChecked(false);
    mnuFace[size_t(Index)]->setChecked(true);
    try {
        LoadTemplate(ValInt(ui::tag(mnuFace[size_t(Index)])), false);
    } catch (const db::DbError& e) {
        // The template on show stays, and so does its tick.
        gCurrentTemplateID = previous;
        for (size_t k = 0; k < mnuFace.size(); ++k)
            mnuFace[k]->setChecked(ticks[k]);
        ui::MsgBox(QStringLiteral("加载模板失败：") + e.text(), ui::vbExclamation, {}, main_);
    }
}

namespace {
// Null once gStarting is off, so progress updates and the event processing tied to them happen
// only during program start, not on a later template switch.
frmSplash* startingSplash() {
    return gStarting ? zq::console::splashWindow() : nullptr;
}

QRect twipsRect(int left, int top, int width, int height) {
    return ui::twipsToPixels(QRect(left, top, width, height));
}

// A video window left dark for want of a device follows the template it stands on.
void placeDarkVideoWindow(frmMain* m, const QRect& place) {
    // Only a window that reports having no device is moved; one that shows video keeps its place.
    for (CaptureWindow* w : {m->Capwnd2, m->SDK_20001})
        if (w->showsNoDevice()) w->setGeometry(place);
}
} // namespace

void frmMenu::LoadTemplate(int lngTemplateID, bool IsFirstLoad) {
    frmMain* m = main_;
    if (lngTemplateID == -1) lngTemplateID = ValInt(GetSysSetting(setting::DefaultTemplate));
    // This lookup comes before any change, so an unknown id throws while the window, the globals
    // and the old template are still untouched.
    db::Recordset t = cnMain.query(QStringLiteral("SELECT ShowIndicator FROM Template WHERE TemplateID=?"),
                                   {lngTemplateID});
    if (t.isEOF())
        throw db::DbError(db::DbErrorKind::Other, 0,
                          QStringLiteral("没有编号为 %1 的模板。").arg(lngTemplateID));
    // A template stored without the column's value shows no lamps.
    const bool showIndicator =
        !t.isNull(QStringLiteral("ShowIndicator")) && t.integer(QStringLiteral("ShowIndicator")) != 0;
    gCurrentTemplateID = lngTemplateID;
    // Descending PanelID: the window first, then the dim lamps before the selected lamp's bright picture.
    db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM Panels WHERE TemplateID=? AND PanelID<=1 "
                                                   "ORDER BY PanelID DESC"),
                                    {lngTemplateID});

    // On a switch the window disappears while its parts are moved and is brought back by m->show()
    // further down. With IsFirstLoad it is visible from here on.
    m->setVisible(IsFirstLoad);
    QRect
        windowRect; // placed again once shown: a window hidden and shown again may come back at its old size
    const int panelRows = rs.RecordCount();
    if (frmSplash* s = startingSplash(); s && panelRows > 0) s->setProgress(0, panelRows);
    for (int pos = 1; !rs.isEOF(); rs.MoveNext(), ++pos) {
        if (frmSplash* s = startingSplash()) {
            s->setProgress(pos, panelRows);
            QCoreApplication::processEvents();
        }
        // Each panel row has its own try block: a DbError drops the rest of that row, and the loop
        // goes on with the next one.
        try {
            const QImage img = loadPicture(rs.text(QStringLiteral("Picture")));
            // A picture that could not be loaded takes the splash off the screen, but the row's
            // position and size are still applied below.
            if (img.isNull()) {
                if (frmSplash* s = startingSplash(); s && s->isVisible()) s->hide();
            }
            const int id = rs.int32(QStringLiteral("PanelID"));
            const int left = rs.int32(QStringLiteral("PanelLeft")),
                      top = rs.int32(QStringLiteral("PanelTop"));
            const int width = rs.int32(QStringLiteral("PanelWidth")),
                      height = rs.int32(QStringLiteral("PanelHeight"));
            switch (id) {
            case 0: {
                if (!img.isNull()) m->Picture = img;
                // The size must be set before FormResize runs, because that method stretches the
                // picture to the window's current size.
                m->resize(ui::twipsToPixels(width), ui::twipsToPixels(height));
                if (QScreen* screen = m->screen() ? m->screen() : QGuiApplication::primaryScreen()) {
                    const QRect g = screen->geometry();
                    // Centres the window on its screen. With a screen 1920 wide starting at 0 and
                    // a window 1024 wide, x is (1920 - 1024) / 2 = 448. Adding g.x() and g.y()
                    // keeps this right on a second monitor.
                    m->move(g.x() + (g.width() - m->width()) / 2, g.y() + (g.height() - m->height()) / 2);
                }
                windowRect = m->geometry();
                FormResize();
                break;
            }
            case 1: {
                // Panels share one rectangle, since they lie on top of each other and are switched
                // by hiding and showing.
                const QRect r = twipsRect(left + gFrameOffsetX, top + gFrameOffsetY, width, height);
                for (auto* p : m->panel)
                    p->setGeometry(r);
                // Without a picture of its own, the row reuses what panel[0] already shows,
                // stretched again to the new size. If that is empty too, the panels get a null
                // picture.
                const QImage background = img.isNull() ? m->panel[0]->Picture : img;
                const QImage drawn =
                    background.isNull() ? QImage() : stretchedPicture(background, r.size(), false);
                for (auto* p : m->panel)
                    p->setPicture(drawn);
                break;
            }
            case -1:
                if (showIndicator) {
                    // The lamps are sized to the picture here, and the button stage below reads
                    // their height to centre them. The panel rows must therefore stay ahead of the
                    // buttons.
                    if (!img.isNull()) {
                        m->IndicatorOff = img;
                        for (QLabel* lamp : m->ItemLight) {
                            lamp->setPixmap(QPixmap::fromImage(img));
                            lamp->adjustSize();
                            lamp->setVisible(true);
                        }
                    }
                } else {
                    for (QLabel* lamp : m->ItemLight)
                        lamp->setVisible(false);
                }
                break;
            case -2:
                if (!img.isNull()) {
                    m->IndicatorOn = img;
                    // Only the selected item's lamp gets the bright picture. With a selection
                    // outside 0 to 11, the picture is just kept in IndicatorOn.
                    if (gSelectedItem >= 0 && gSelectedItem < 12) {
                        m->ItemLight[size_t(gSelectedItem)]->setPixmap(QPixmap::fromImage(img));
                        m->ItemLight[size_t(gSelectedItem)]->adjustSize();
                    }
                }
                break;
            case -3:
                if (!img.isNull()) m->ledoff = img;
                break;
            case -4:
                if (!img.isNull()) m->ledon = img;
                break;
            case -5:
                gVideoLeft = left;
                gVideoTop = top;
                // A disabled capture item stands for a missing video device. Then only the dark
                // window is placed, and gVideoWidth and gVideoHeight keep their former values.
                if (!mnuCapture->isEnabled()) {
                    placeDarkVideoWindow(m, twipsRect(left + gFrameOffsetX, top + gFrameOffsetY, width, height));
                    break;
                }
                if (gCaptureCardType == 1 || gCaptureCardType == -1) {
                    m->Capwnd2->setGeometry(
                        twipsRect(left + gFrameOffsetX, top + gFrameOffsetY, width, height));
                    // The unit of these globals depends on the card type: pixels here, twips for
                    // type 2 below. At 15 twips per pixel, a width of 3900 is stored as 260.
                    gVideoHeight = height / ui::twipsPerPixel();
                    gVideoWidth = width / ui::twipsPerPixel();
                    // If the template's size is refused, 260 by 195 is tried instead. The globals
                    // still hold the template's size.
                    if (!m->Capwnd2->resizeVideo(gVideoWidth, gVideoHeight))
                        m->Capwnd2->resizeVideo(260, 195);
                } else if (gCaptureCardType == 2) {
                    gVideoWidth = width;
                    gVideoHeight = height;
                    m->SDK_20001->setGeometry(twipsRect(gVideoLeft + gFrameOffsetX, gVideoTop + gFrameOffsetY,
                                                        gVideoWidth, gVideoHeight));
                }
                break;
            case -6: {
                m->maqAdv->setStyle(0);
                m->maqAdv->setCaption(rs.text(QStringLiteral("Caption")));
                m->maqAdv->setGeometry(twipsRect(left + gFrameOffsetX, top + gFrameOffsetY, width, height));
                QFont f = m->maqAdv->Font();
                // An empty font name or a size of 0 or less leaves that property as the marquee
                // already has it, so such a value carries over from the template before.
                if (!rs.text(QStringLiteral("Font")).isEmpty()) f.setFamily(rs.text(QStringLiteral("Font")));
                if (rs.number(QStringLiteral("FontSize")) > 0)
                    f.setPointSizeF(rs.number(QStringLiteral("FontSize")));
                m->maqAdv->setFont(f);
                m->maqAdv->setForeColor(quint32(rs.integer(QStringLiteral("ForeColor"))));
                m->maqAdv->show();
                break;
            }
            default:
                break;
            }
        } catch (const db::DbError&) {
        }
    }

    // The button stage has its own outer try block: if its query fails, the window is still shown
    // with the panels placed so far.
    try {
        db::Recordset b = cnMain.query(
            QStringLiteral("SELECT * FROM Buttons WHERE TemplateID=? AND PanelID=0"), {lngTemplateID});
        const int buttonRows = b.RecordCount();
        if (frmSplash* s = startingSplash(); s && buttonRows > 0) s->setProgress(0, buttonRows);
        for (int pos = 1; !b.isEOF(); b.MoveNext(), ++pos) {
            if (frmSplash* s = startingSplash()) {
                s->setProgress(pos, buttonRows);
                QCoreApplication::processEvents();
            }
            const int id = b.int32(QStringLiteral("ButtonID"));
            // Maps ButtonID to a widget: -1 and -2 are the minimise and exit buttons, 0 to 11 the
            // items. Any other id gives null and the row is passed over.
            GraphicButton* btn = id == -1                ? m->cmdMin
                                 : id == -2              ? m->cmdExit
                                 : (id >= 0 && id <= 11) ? m->Item[size_t(id)]
                                                         : nullptr;
            if (!btn) continue;
            try {
                // Redrawing is off while a switch changes the button step by step, and comes back
                // on at the end of the loop body.
                btn->setAutoRedraw(IsFirstLoad);
                const QRect r = twipsRect(b.int32(QStringLiteral("ButtonLeft")) + gFrameOffsetX,
                                          b.int32(QStringLiteral("ButtonTop")) + gFrameOffsetY,
                                          b.int32(QStringLiteral("ButtonWidth")),
                                          b.int32(QStringLiteral("ButtonHeight")));
                btn->setGeometry(r);
                if (id >= 0) {
                    QLabel* lamp = m->ItemLight[size_t(id)];
                    // The lamp goes 10 twips right of the button and is centred on its height. For
                    // a button at left 1500, top 600, sized 1200 by 450, with a lamp 150 high,
                    // that gives x = 2710 and y = 600 + 150 = 750. The sums use the rounded pixel
                    // rectangle turned back into twips, so they follow the button as placed.
                    const int bl = ui::pixelsToTwips(r.x()), bt = ui::pixelsToTwips(r.y());
                    const int bw = ui::pixelsToTwips(r.width()), bh = ui::pixelsToTwips(r.height());
                    const int lh = ui::pixelsToTwips(lamp->height());
                    lamp->move(ui::twipsToPixels(bl + bw + 10), ui::twipsToPixels(bt + (bh - lh) / 2));
                }
                // Cleared first, so that a picture the new template lacks does not stay behind
                // from the old one.
                btn->setPicture(QImage());
                btn->setOverPicture(QImage());
                btn->setDownPicture(QImage());
                if (QImage p = loadPicture(b.text(QStringLiteral("Picture"))); !p.isNull())
                    btn->setPicture(p);
                if (QImage p = loadPicture(b.text(QStringLiteral("OverPicture"))); !p.isNull())
                    btn->setOverPicture(p);
                if (QImage p = loadPicture(b.text(QStringLiteral("DownPicture"))); !p.isNull())
                    btn->setDownPicture(p);
                ui::setTag(btn, QString::number(b.int32(QStringLiteral("ActionType"))));
                btn->setCaption(QString());
                btn->setCaption(b.text(QStringLiteral("Caption")));
                QFont f = btn->Font();
                if (!b.text(QStringLiteral("Font")).isEmpty()) f.setFamily(b.text(QStringLiteral("Font")));
                if (b.number(QStringLiteral("FontSize")) > 0)
                    f.setPointSizeF(b.number(QStringLiteral("FontSize")));
                btn->setFont(f);
                btn->setToolTip(b.text(QStringLiteral("Tip")));
                btn->setForeColor(quint32(b.integer(QStringLiteral("ForeColor"))));
                btn->setOverColor(quint32(b.integer(QStringLiteral("OverColor"))));
                btn->setDownColor(quint32(b.integer(QStringLiteral("DownColor"))));
                btn->setUseMaskColor(b.integer(QStringLiteral("UseMaskColor")) != 0);
                btn->setMaskColor(quint32(b.integer(QStringLiteral("MaskColor"))));
            } catch (const db::DbError&) {
            }
            // Stands after the catch so that a row failing halfway does not leave its button with
            // redrawing off.
            btn->setAutoRedraw(true);
        }
    } catch (const db::DbError&) {
    }

    m->placeStatusPage(); // the lamps may have taken the template's pictures
    // The lamps are reset only without a link; with one, they keep showing the state that has been
    // reported.
    if (!m->link->gLinked) m->resetStatusLamps();
    m->panel[1]->hide();
    m->panel[0]->show();
    m->show();
    // Showing the window may have changed its geometry. It is put back to the rectangle of panel
    // row 0, and the picture is fitted again. Without such a row windowRect is invalid and nothing
    // is moved.
    if (windowRect.isValid() && m->geometry() != windowRect) {
        m->setGeometry(windowRect);
        FormResize();
    }
    ui::setTag(m->ItemLight[0], QStringLiteral("0"));
    m->panel[0]->show();
    m->panel[1]->hide();
    m->panel[2]->hide();

    for (size_t i = 0; i < 12; ++i) {
        // Both lists are emptied before loading, so a database error leaves an item without
        // actions instead of with those of the previous template. The last argument of loadActions
        // separates release (0) from press (1).
        m->rsMainReleaseActions[i] = ActionList();
        m->rsMainPressActions[i] = ActionList();
        try {
            m->rsMainReleaseActions[i] = loadActions(cnMain, gCurrentTemplateID, 0, int(i), 0);
            m->rsMainPressActions[i] = loadActions(cnMain, gCurrentTemplateID, 0, int(i), 1);
        } catch (const db::DbError&) {
        }
    }
    // Qt keeps override cursors on a stack; this takes off one level, and only if there is one.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void frmMenu::FormResize() {
    frmMain* m = main_;
    // Lets pending resize events arrive first, so m->size() below is current. Other waiting events
    // run here too, so callers must be in a consistent state.
    QCoreApplication::processEvents();
    const QImage taken = m->Picture;
    // The stretched image replaces the one it was made from, so the next call starts from this
    // result.
    m->Picture = taken.isNull() ? QImage() : stretchedPicture(taken, m->size(), false);
    QCoreApplication::processEvents();
    m->update();
}

void frmMenu::mnuVideo_Click() {
    frmMain* m = main_;
    if (gCaptureCardType == 1 || gCaptureCardType == -1) {
        // Visibility is read to choose between stopping and starting, and is toggled only
        // afterwards. Turning it round earlier would reverse the choice. Card types other than 1,
        // -1 and 2 do nothing.
        if (m->Capwnd2->isVisible()) {
            m->Capwnd2->stopCapture();
        } else {
            m->Capwnd2->start();
            // Applies the size stored by the last LoadTemplate again, now that capture has been
            // started anew.
            m->Capwnd2->resizeVideo(gVideoWidth, gVideoHeight);
        }
        m->Capwnd2->setVisible(!m->Capwnd2->isVisible());
    } else if (gCaptureCardType == 2) {
        if (m->SDK_20001->isVisible()) {
            m->SDK_20001->stopCapture();
            mnuVideo->setText(QStringLiteral("显示视频"));
        } else {
            m->SDK_20001->start();
            mnuVideo->setText(QStringLiteral("隐藏视频"));
        }
        m->SDK_20001->setVisible(!m->SDK_20001->isVisible());
    }
}

void frmMenu::mnuCapture_Click() {
    // The full-screen monitor window; it does nothing while the item is disabled.
    ShowCaptureWindow(*main_, mnuCapture->isEnabled());
}

// Goes through the main window's close event instead of ending the application directly.
void frmMenu::mnuExit_Click() {
    main_->close();
}
