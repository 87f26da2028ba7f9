// Pictures of the installation drawn by the programs themselves: splash background and icons.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace zq::artwork {

// The start-up window's background, drawn for the given size.
QPixmap splashPicture(const QSize& size);
// The suite's icon (a stylised controller box).
QIcon appIcon();
// The key picture of the login dialog (32 x 32).
QPixmap loginPicture();

} // namespace zq::artwork
