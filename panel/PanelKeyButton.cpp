#include "PanelKeyButton.h"

#include "KeySound.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace zq::panel {

int vbButton(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

GraphicButton::GraphicButton(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    tmr.setInterval(10);
    connect(&tmr, &QTimer::timeout, this, &GraphicButton::tick);
}

void GraphicButton::setBmpNormal(const QPixmap& p) {
    bmpNormal_ = p;
    if (!p.isNull() && p.width() > 0 && p.height() > 0) resize(p.size());
    update();
}

const QPixmap& GraphicButton::shownPicture() const {
    const QPixmap* chosen = &bmpNormal_;
    if (over_) chosen = pressed_ ? &bmpPushed_ : &bmpOver_;
    if (chosen->isNull()) chosen = &bmpNormal_;
    return *chosen;
}

void GraphicButton::paintEvent(QPaintEvent*) {
    const QPixmap& p = shownPicture();
    if (!p.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, p);
    }
}

void GraphicButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (hitTest(pt.x(), pt.y())) {
        tmr.start();
        over_ = true;
        playKeySound(SoundOver);
        update();
        emit MouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), e->position().x(), e->position().y());
    } else {
        tmr.stop();
        over_ = false;
        update();
    }
}

void GraphicButton::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    playKeySound(SoundClick);
    if (!bmpPushed_.isNull()) update();
    emit MouseDown(vbButton(e->button()), vbShift(e->modifiers()), e->position().x(), e->position().y());
}

void GraphicButton::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    pressed_ = false;
    if (hitTest(pt.x(), pt.y())) {
        update();
        emit Click();
    }
}

void GraphicButton::tick() {
    if (QApplication::widgetAt(QCursor::pos()) != this) {
        tmr.stop();
        pressed_ = false;
        over_ = false;
        update();
    }
}

} // namespace zq::panel
