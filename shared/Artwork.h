// Pictures of the installation drawn by the programs themselves: splash background and icons.
#pragma once

#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QPixmap>
#include <QSize>

namespace zq::artwork {

// The start-up window's background, drawn for the given size.
QPixmap splashPicture(const QSize& size);
// The suite's icon (a stylised controller box).
QIcon appIcon();
// The key picture of the login dialog (32 x 32).
QPixmap loginPicture();

// The built-in pictures of a new template's default content, 24 bits per pixel, by their names:
// MainForm, ControlPanel, GrayPointer, LightPointer, GrayLed, LightLed, NormalButton, DownButton,
// MinNormal, MinOver, ExitNormal, ExitOver. An unknown name gives a null image.
QImage templatePicture(const QString& name);
QStringList templatePictureNames();

// Small pictures of the designer's tool window: "select", "add", "delete", "lock", "fullscreen".
QIcon toolIcon(const QString& name);

} // namespace zq::artwork
