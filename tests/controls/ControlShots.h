// Helpers of the control tests: made-up pictures, pixel counts and screenshot files.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace ctltest {

// A picture of `fill` with a frame `frame` pixels wide of `border`.
QImage framedPicture(const QSize& size, const QColor& fill, const QColor& border, int frame);
// A vertical gradient, for screenshots that look like buttons.
QImage gradientPicture(const QSize& size, const QColor& top, const QColor& bottom, const QColor& border,
                       int frame);
// The caption font of the tests: the installed CJK font without smoothing, so caption pixels are exact.
QFont captionFont(int pixelSize);
// Pixels of `colour` inside `area`.
int countColour(const QImage& image, const QRect& area, const QColor& colour);
// Writes `widget` as <screenshot folder>/<name>.png; returns the file written ("" on failure).
QString saveShot(QWidget& widget, const QString& name);

} // namespace ctltest
