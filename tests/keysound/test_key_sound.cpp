// The panel key control's sounds: resource numbers, what a move and a press play, one sound at a time.
#include "KeySound.h"
#include "PanelKeyButton.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSoundEffect>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace zq::panel;

namespace {
const QUrl kSeven(QStringLiteral("qrc:/WAVE/%237"));
}

TEST(KeySoundTest, SoundNumbersNameTheProgramsWaveResources) {
    struct Case {
        int number;
        QString resource;
    };
    const std::vector<Case> cases = {{7, QStringLiteral(":/WAVE/#7")}, {0, {}}, {8, {}}, {-7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(waveResource(c.number), c.resource);
    }
}

TEST(KeySoundTest, TheKeyControlPlaysItsNumbersAndNothingForZeroOrAMissingSound) {
    GraphicButton b;
    b.resize(40, 30);
    b.show();
    QTest::mouseMove(&b, QPoint(5, 5));
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(keySoundEffect(), nullptr); // both 0: no player was even made
    EXPECT_TRUE(keySoundPlaying().isEmpty());

    b.SoundClick = 7;
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(keySoundPlaying(), kSeven);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(6, 6));

    b.SoundOver = 8; // no such resource: the sound on show goes on
    QTest::mouseMove(&b, QPoint(7, 7));
    EXPECT_EQ(keySoundPlaying(), kSeven);

    // The resource is a WAVE the player reads.
    const QSoundEffect* e = keySoundEffect();
    ASSERT_NE(e, nullptr);
    QDeadlineTimer deadline(10000);
    while (e->status() == QSoundEffect::Loading || e->status() == QSoundEffect::Null) {
        if (deadline.hasExpired()) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(300);
    }
    EXPECT_EQ(e->status(), QSoundEffect::Ready);
}
