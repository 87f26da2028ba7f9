/*
 * Draws a key from up to three pictures and turns raw mouse events into MouseDown, MouseMove and
 * Click. The mouse handlers and tick keep over_ and pressed_, and shownPicture chooses the picture
 * from these two at each repaint. A move inside the control starts tmr, and tick then polls the
 * pointer; once it is elsewhere, tick stops the timer and resets both flags.
 */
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
    // Without tracking, moves would arrive only while a button is held, and plain hovering would
    // not bring up the over picture.
    setMouseTracking(true);
    tmr.setInterval(10);
    connect(&tmr, &QTimer::timeout, this, &GraphicButton::tick);
}

void GraphicButton::setBmpNormal(const QPixmap& p) {
    bmpNormal_ = p;
    if (!p.isNull() && p.width() > 0 && p.height() > 0) resize(p.size());
    update();
}

namespace {
const QString kNormal = QStringLiteral("bmpNormal"), kOver = QStringLiteral("bmpOver"),
              kPushed = QStringLiteral("bmpPushed"), kSoundOver = QStringLiteral("SoundOver"),
              kSoundClick = QStringLiteral("SoundClick");

const QVariant* findProperty(const PropertyBag& bag, const QString& name) {
    for (const auto& [n, v] : bag)
        if (n == name) return &v;
    return nullptr;
}
} // namespace

PropertyBag GraphicButton::WriteProperties() const {
    return {{kNormal, bmpNormal_}, {kOver, bmpOver_}, {kPushed, bmpPushed_}, {kSoundOver, SoundOver},
            {kSoundClick, SoundClick}};
}

void GraphicButton::ReadProperties(const PropertyBag& bag) {
    auto picture = [&](const QString& name, void (GraphicButton::*assign)(const QPixmap&)) {
        const QVariant* v = findProperty(bag, name);
        // A value of another type matches neither branch and leaves the current picture in place.
        if (!v || v->isNull()) (this->*assign)(QPixmap());
        else if (v->typeId() == QMetaType::QPixmap) (this->*assign)(v->value<QPixmap>());
    };
    auto number = [&](const QString& name, int& target) {
        const QVariant* v = findProperty(bag, name);
        bool ok = true;
        const int n = v ? v->toInt(&ok) : 0;
        if (ok) target = n;
    };
    picture(kNormal, &GraphicButton::setBmpNormal);
    picture(kOver, &GraphicButton::setBmpOver);
    picture(kPushed, &GraphicButton::setBmpPushed);
    number(kSoundOver, SoundOver);
    number(kSoundClick, SoundClick);
}

void GraphicButton::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!bmpNormal_.isNull() && bmpNormal_.width() > 0 && bmpNormal_.height() > 0) resize(bmpNormal_.size());
}

const QPixmap& GraphicButton::shownPicture() const {
    const QPixmap* chosen = &bmpNormal_;
    // The pushed picture needs both flags, so a key still held down after the pointer has left
    // shows the normal one.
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
    // The painter is already destroyed here, so a directly connected slot can open its own on the
    // control.
    emit Paint();
}

void GraphicButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (hitTest(pt.x(), pt.y())) {
        tmr.start();
        over_ = true;
        playKeySound(SoundOver);
        update();
        // Reports all buttons held during the move, left and right together as 3, whereas
        // MouseDown reports the one just pressed.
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
    // A release outside clears pressed_ but gives no Click, so dragging off the key cancels it.
    if (hitTest(pt.x(), pt.y())) {
        update();
        emit Click();
    }
}

void GraphicButton::tick() {
    // With no button held, no move event arrives once the pointer has left, so this test is what
    // ends the over state.
    if (QApplication::widgetAt(QCursor::pos()) != this) {
        tmr.stop();
        pressed_ = false;
        over_ = false;
        update();
    }
}

} // namespace zq::panel
