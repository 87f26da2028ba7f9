// The start-up window: progress, the "继续" wait, keys, the hot spot, the failure display.
#include "TestSupport.h"

#include "frmSplash.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Checks frmSplash through its own widgets and methods, with a new window for each test or round.
// The wait for "继续" blocks its caller, so a timer queued beforehand supplies the key or click that
// ends it. Placement is judged from widget geometry, and text colours from the pixels of a grabbed
// picture. Escape and the double-click on lblShow act differently depending on whether the window
// is waiting or showing a failure, so the tests put it into that state first.
TEST(Splash, LayoutInTwips) {
    frmSplash splash(true);
    // At 15 twips to the pixel, 6465 / 15 = 431 and 4830 / 15 = 322.
    EXPECT_EQ(splash.size(), QSize(431, 322)); // 6465 x 4830 twips
    EXPECT_EQ(splash.prog->geometry(), QRect(48, 248, 345, 17));
    // The window is never shown in this test, so isVisible() would be false for every child;
    // isVisibleTo() tells whether the child would appear along with the window.
    EXPECT_FALSE(splash.prog->isVisibleTo(&splash));
    EXPECT_FALSE(splash.cmdExit->isVisibleTo(&splash));
    EXPECT_EQ(splash.cmdExit->text(), "退出");
    EXPECT_TRUE(splash.Label1->isVisibleTo(&splash));
    frmSplash other(false);
    EXPECT_FALSE(other.Label1->isVisibleTo(&other)) << "only ZQMaker shows Label1";
}

TEST(Splash, ContinueWaitEndsWithEnterOrEscOrTheButton) {
    // 0 is no key: it selects the click on cmdExit in the timer below.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape), 0}) {
        frmSplash splash(true);
        splash.show();
        splash.showContinue();
        EXPECT_EQ(splash.cmdExit->text(), "继续");
        EXPECT_FALSE(splash.blnContinue);
        // Must be queued before waitForContinue(), which returns only once the wait has ended; the
        // timer fires while it is waiting.
        QTimer::singleShot(20, &splash, [&] {
            if (key)
                QTest::keyClick(&splash, Qt::Key(key));
            else
                splash.cmdExit->click();
        });
        splash.waitForContinue();
        EXPECT_TRUE(splash.blnContinue) << key;
        EXPECT_TRUE(splash.isVisible()) << "继续 does not close the window";
    }
}

TEST(Splash, HotSpotDoesNothingWhileContinueWaits) {
    frmSplash splash(true);
    splash.show();
    splash.showContinue();
    splash.lblShow_DblClick();
    EXPECT_TRUE(splash.isVisible());
    // Ends the wait and hides the button, after which the same call does close the window. This
    // shows that the first call was held back by the state and not by a handler that does nothing.
    splash.cmdExit->click();
    splash.cmdExit->hide();
    splash.lblShow_DblClick();
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, HotSpotDoesNothingWhileAFailureIsShown) {
    frmSplash splash(true);
    splash.show();
    splash.showStartFailure("配置文件 ZQControl.ini 的格式不正确");
    splash.lblShow_DblClick();
    QTest::mouseDClick(splash.lblShow, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible()) << "the window with 退出 is the only way out";
}

TEST(Splash, LongFailureTextsWrapAboveTheExitButton) {
    const QString reason = QStringLiteral("不能读取安装配置文件 /opt/zqcontrol/etc/zqcontrol/ZQControl.conf：") +
                           QStringLiteral("文件的格式不正确，第 12 行缺少等号，请重新安装程序或改正该文件后再启动。");
    // Larger than the window's height of 322, so the first text passes the climbing check; after
    // that it holds the top edge of the shorter text before.
    int previousTop = 1000;
    for (const QString& text : {QStringLiteral("磁盘错误"), reason, reason + reason + reason}) {
        SCOPED_TRACE(text.toStdString());
        frmSplash splash(false);
        splash.show();
        splash.showStartFailure(text);
        const QRect label = splash.lblErr->geometry();
        EXPECT_TRUE(splash.rect().contains(label));
        EXPECT_LE(label.bottom(), splash.cmdExit->y()) << "nothing under 退出";
        EXPECT_GE(label.top(), splash.lblShow->geometry().bottom());
        EXPECT_LE(label.top(), previousTop) << "a longer text climbs";
        previousTop = label.top();
        // The tripled reason is longer than 200 characters and is excused from fitting completely;
        // it must still keep to the bounds checked above.
        if (text.size() < 200) {
            EXPECT_GE(label.height(), splash.lblErr->heightForWidth(label.width())) << "all of it";
        }
    }
}

TEST(Splash, ProgressAndPrompt) {
    frmSplash splash(true);
    splash.setPrompt("正在为第一次运行准备目录...");
    splash.setProgressVisible(true);
    // The value comes first and the maximum second: 3 of 10.
    splash.setProgress(3, 10);
    EXPECT_TRUE(splash.lblPrompt->isVisibleTo(&splash));
    EXPECT_EQ(splash.lblPrompt->text(), "正在为第一次运行准备目录...");
    EXPECT_EQ(splash.prog->value(), 3);
    EXPECT_EQ(splash.prog->maximum(), 10);
}

TEST(Splash, FailureShowsItsReasonAndExitUnloads) {
    auto* splash = new frmSplash(true);
    splash->show();
    splash->showStartFailure("磁盘错误");
    EXPECT_EQ(splash->lblErr->text(), "程序启动失败:\n\n磁盘错误");
    EXPECT_EQ(splash->cmdExit->toolTip(), "磁盘错误");
    EXPECT_TRUE(splash->cmdExit->isVisible());
    bool unloaded = false;
    QObject::connect(splash, &frmSplash::unloaded, [&] { unloaded = true; });
    // While a failure is shown Escape unloads the window, whereas during the "继续" wait it only
    // ends the wait. The flag is read right after the key, so the signal must have been emitted by
    // then.
    QTest::keyClick(splash, Qt::Key_Escape);
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(splash->isVisible());
}

// The texts lie on the picture in their documented colours: prompt black, failure red, version line blue.
TEST(Splash, TextsKeepTheirColoursOnThePicture) {
    frmSplash splash(true);
    splash.setPrompt("正在加载系统数据...");
    splash.showStartFailure("磁盘错误");
    splash.show();
    const QImage shot = splash.grab().toImage();
    struct Row {
        QLabel* label;
        QColor colour;
    } rows[] = {{splash.lblErr, QColor(0xff, 0, 0)}, {splash.Label1, QColor(0, 0, 0xc0)}};
    for (const Row& r : rows) {
        int hits = 0, background = 0;
        // Clipped to the picture, because pixelColor() needs coordinates inside the image.
        const QRect area = r.label->geometry().intersected(shot.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Only exact matches count. Smoothed glyph edges are blended with the picture, so
                // a few fully covered pixels are enough below.
                if (c == r.colour) ++hits;
                if (c == splash.palette().color(QPalette::Window)) ++background;
            }
        EXPECT_GT(hits, 5) << r.label->text().toStdString();
        // A label that painted its own background would fill most of its rectangle with the window
        // colour; fewer than half of the pixels may have it.
        EXPECT_LT(background, area.width() * area.height() / 2)
            << "the picture shows through " << r.label->text().toStdString();
    }
}

} // namespace
