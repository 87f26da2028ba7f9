// Twips geometry of canvas widgets.
#include "CanvasState.h"

#include "ui/Geometry.h"

#include <QVariant>
#include <QWidget>

namespace zq::designer {
namespace {
// Keeps a widget's exact twips in a dynamic property beside the pixel geometry they produced.
// twipsGeometry trusts the stored twips only while the pixels still match, and otherwise converts
// the current pixels.
const char* const kTwips = "zqTwipsRect";
const char* const kPixels = "zqPixelRect";
} // namespace

void setTwipsGeometry(QWidget* widget, const QRect& twips) {
    if (!widget) return;
    const QRect px = ui::twipsToPixels(twips);
    widget->setGeometry(px);
    widget->setProperty(kTwips, twips);
    // Read back from the widget, because its size limits can make the real geometry differ from
    // px.
    widget->setProperty(kPixels, widget->geometry());
}

QRect twipsGeometry(const QWidget* widget) {
    if (!widget) return {};
    const QRect px = widget->geometry();
    if (widget->property(kPixels).toRect() == px) return widget->property(kTwips).toRect();
    return QRect(ui::pixelsToTwips(px.x()), ui::pixelsToTwips(px.y()), ui::pixelsToTwips(px.width()),
                 ui::pixelsToTwips(px.height()));
}

void moveTwips(QWidget* widget, int left, int top) {
    QRect r = twipsGeometry(widget);
    setTwipsGeometry(widget, QRect(left, top, r.width(), r.height()));
}

} // namespace zq::designer
