// The panel pictures: each model's printed captions next to the keys they name, and a screenshot of the
// editor on each model for a person to look at.
#include "PanelFixture.h"
#include "frmPSet.h"
#include "frmPanel.h"
#include "frmPanelArtwork.h"
#include "ui/Geometry.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace zq::panel;

namespace {

QStringList texts(int panelType) {
    QStringList out;
    for (const PanelCaption& c : panelCaptions(panelType))
        out << (c.english.isEmpty() ? c.text : c.text + QStringLiteral(" / ") + c.english);
    return out;
}

// Light pixels (the captions' ink) within a place of the picture.
int inkIn(const QImage& image, const QRect& twips) {
    const QRect r = zq::ui::twipsToPixels(twips).intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) > 150) ++n;
    return n;
}

TEST(PanelPictures, EachModelCarriesItsPrintedCaptions) {
    EXPECT_EQ(texts(1), (QStringList{"ZQ", "信号切换 / SOURCE SWITCH", "环境控制 / STATUS CONTROL",
                                     "投影电源 / PJ-POWER", "设备控制 / DEV-CONTROL", "投影机控制 / PRO-CONTROL",
                                     "灯光控制 / LIGHTING", "灯光控制 / LIGHTING", "音量控制 / VOLUME",
                                     "电动窗帘 / CURTAIN", "电动屏幕 / SCREEN"}));
    EXPECT_EQ(texts(0), (QStringList{"ZQ36", "维朗科技", "投影控制 / P_Control", "设备选择控制 / DEV-CONTROL",
                                     "投影机控制 / PRO-CONTROL", "环 境 控 制 / STATUS-CONTROL",
                                     "电动屏幕 / SCREEN", "系统控制 / SYSTEM"}));
    EXPECT_TRUE(texts(2).isEmpty());
}

TEST(PanelPictures, CaptionsStandNextToTheirKeysAndCoverNone) {
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        const QImage image = panelPicture(type).toImage();
        EXPECT_EQ(image.size(), zq::ui::twipsToPixels(panelPictureTwips()).size());
        std::vector<QRect> keys{startupKeyTwips(type)};
        for (const PanelKey& k : panelKeys(type)) keys.push_back(k.twips);
        for (const PanelCaption& c : panelCaptions(type)) {
            SCOPED_TRACE(c.text.toStdString());
            EXPECT_TRUE(panelPictureTwips().contains(c.twips));
            for (const QRect& k : keys) EXPECT_FALSE(c.twips.intersects(k)) << k.x() << "," << k.y();
            // A frame's line never runs through a caption: it lies inside the frame or beside it.
            for (const KeyGroup& g : panelKeyGroups(type)) {
                const QRect f = groupFrameTwips(type, g);
                EXPECT_TRUE(!c.twips.intersects(f) || f.contains(c.twips)) << g.first << "-" << g.last;
            }
            EXPECT_GT(inkIn(image, c.twips), 10);
            if (c.group.last < c.group.first) continue;
            const QRect group = groupTwips(type, c.group);
            ASSERT_FALSE(group.isEmpty());
            // Beside the group's keys: sharing their columns or their rows, at most 300 twips away.
            const int dx = std::max({0, group.left() - c.twips.right(), c.twips.left() - group.right()});
            const int dy = std::max({0, group.top() - c.twips.bottom(), c.twips.top() - group.bottom()});
            EXPECT_TRUE((dx == 0 && dy <= 300) || (dy == 0 && dx <= 300)) << dx << " " << dy;
        }
        // Where the face has no caption and no key it carries no ink but the group frames.
        EXPECT_EQ(inkIn(image, {7780, 4300, 15, 30}), 0);
    }
}

class PanelPictureShots : public paneltest::PanelDbTest {};

TEST_F(PanelPictureShots, EditorOnEachModel) {
    const QString folder = QStringLiteral(ZQ_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int type : {1, 2, 0}) {
        SCOPED_TRACE(type);
        addSet(40 + type, QStringLiteral("型号") + QString::number(type), type, 4);
        frmPanel win;
        win.runSetDialog = [type](frmPSet& d) {
            for (int i = 0; i < d.lstPset->count(); ++i)
                if (d.lstPset->item(i)->data(Qt::UserRole).toInt() == 40 + type) d.lstPset->setCurrentRow(i);
            d.cmdExit_Click();
        };
        win.Form_Load();
        auto* pic = qobject_cast<QLabel*>(win.picControl[type]);
        ASSERT_NE(pic, nullptr);
        ASSERT_TRUE(pic->isVisibleTo(&win));
        const QImage shown = pic->pixmap().toImage();
        EXPECT_EQ(shown.size(), zq::ui::twipsToPixels(panelPictureTwips()).size());
        for (const PanelCaption& c : panelCaptions(type)) EXPECT_GT(inkIn(shown, c.twips), 10) << c.text.toStdString();
        const QString file = QDir(folder).filePath(QStringLiteral("panel_model_%1.png").arg(type));
        ASSERT_TRUE(win.grab().save(file));
        EXPECT_GT(QFileInfo(file).size(), 0);
    }
}

} // namespace
