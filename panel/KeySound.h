// Sounds of the panel key control: the program's WAVE resources "#n", one playing at a time.
#pragma once

#include <QString>
#include <QUrl>

class QSoundEffect;

namespace zq::panel {

// The resource of sound number n, ":/WAVE/#n"; empty for 0 and for a number the program has no sound for.
QString waveResource(int n);
// Plays sound n without waiting; a new sound replaces one still playing. 0 or a missing resource plays
// nothing.
void playKeySound(int n);
// The sound last started, as its qrc address; empty before any.
QUrl keySoundPlaying();
// The player, once a sound was started (else null).
const QSoundEffect* keySoundEffect();

} // namespace zq::panel
