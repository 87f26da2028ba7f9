// The key sounds through one QSoundEffect of the program.
#include "KeySound.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSoundEffect>

namespace zq::panel {

namespace {
QPointer<QSoundEffect> gEffect;
} // namespace

QString waveResource(int n) {
    if (n <= 0) return {};
    const QString name = QStringLiteral(":/WAVE/#%1").arg(n);
    return QFile::exists(name) ? name : QString();
}

void playKeySound(int n) {
    const QString resource = waveResource(n);
    if (resource.isEmpty()) return;
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(resource.mid(1)); // "#" is kept as part of the path
    if (!gEffect) gEffect = new QSoundEffect(QCoreApplication::instance());
    gEffect->stop();
    if (gEffect->source() != url) gEffect->setSource(url);
    gEffect->play();
}

QUrl keySoundPlaying() {
    return gEffect ? gEffect->source() : QUrl();
}

const QSoundEffect* keySoundEffect() {
    return gEffect.data();
}

} // namespace zq::panel
