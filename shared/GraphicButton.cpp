// Picture button: state machine, persistent-image drawing, mouse and key handling, saved properties.
#include "GraphicButton.h"

#include "Pictures.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace zq {

int vbKeyCode(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (event->modifiers() & Qt::KeypadModifier) return 96 + (key - Qt::Key_0);
        return '0' + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
        return 110;
    case Qt::Key_Slash:
        return 111;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return key < 0x100 ? key : 0;
    }
}

int vbShift(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int vbButton(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// ---- visual states ----

ButtonStates::Outcome ButtonStates::press(int button, float x, float y) {
    Outcome out;
    if (state_ == Disabled) return out;
    if (button == 1) {
        out.changed = state_ != Pressed;
        state_ = Pressed;
    }
    out.raise = !(x == 0 && y == 0);
    return out;
}

bool ButtonStates::move(int buttons) {
    if (state_ == Disabled) return false;
    const int next = buttons == 1 ? Pressed : Hover;
    const bool changed = next != state_;
    state_ = next;
    return changed;
}

ButtonStates::Outcome ButtonStates::release(bool cursorOver, float x, float y) {
    Outcome out;
    if (state_ == Disabled) return out;
    const int next = cursorOver ? Hover : Normal;
    out.changed = next != state_;
    state_ = next;
    out.raise = !(x == 0 && y == 0);
    return out;
}

bool ButtonStates::leave() {
    if (state_ == Disabled) return false;
    state_ = Normal;
    return true;
}

bool ButtonStates::keyDown(int keyCode, int shift) {
    if ((keyCode == 32 || keyCode == 13) && shift == 0) return press(1, 0, 0).changed;
    return false;
}

bool ButtonStates::keyUp(int keyCode, bool cursorOver) {
    if (keyCode == 32 || keyCode == 13) return release(cursorOver, 0, 0).changed;
    return false;
}

bool ButtonStates::setEnabled(bool enabled) {
    const int next = enabled ? Normal : Disabled;
    const bool changed = next != state_;
    state_ = next;
    return changed;
}

// ---- the button ----

namespace {

const QString kBackColor = QStringLiteral("BackColor");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kOverColor = QStringLiteral("OverColor");
const QString kDownColor = QStringLiteral("DownColor");
const QString kDisabledColor = QStringLiteral("DisabledColor");
const QString kMaskColor = QStringLiteral("MaskColor");
const QString kUseMaskColor = QStringLiteral("UseMaskColor");
const QString kFont = QStringLiteral("Font");
const QString kBorderStyle = QStringLiteral("BorderStyle");
const QString kTextAlign = QStringLiteral("TextAlign");
const QString kCaption = QStringLiteral("Caption");
const QString kDownPicture = QStringLiteral("DownPicture");
const QString kDisabledPicture = QStringLiteral("DisabledPicture");
const QString kOverPicture = QStringLiteral("OverPicture");
const QString kPicture = QStringLiteral("Picture");

// Colours may come back from a host as signed 32-bit values.
quint32 colourValue(const QVariantMap& bag, const QString& name, quint32 fallback) {
    auto it = bag.find(name);
    if (it == bag.end() || !it->isValid()) return fallback;
    return static_cast<quint32>(it->toLongLong());
}

// A stored picture: an image, a pixmap, picture bytes or a stored path.
QImage pictureValue(const QVariantMap& bag, const QString& name) {
    auto it = bag.find(name);
    if (it == bag.end() || !it->isValid()) return {};
    const QVariant& v = *it;
    switch (v.typeId()) {
    case QMetaType::QImage:
        return v.value<QImage>();
    case QMetaType::QPixmap:
        return v.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return loadPictureData(v.toByteArray());
    case QMetaType::QString:
        return loadPicture(v.toString());
    default:
        return {};
    }
}

} // namespace

GraphicButton::GraphicButton(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!isEnabled()) states_.setEnabled(false);
}

QPointF GraphicButton::captionPosition(const QSizeF& client, const QSizeF& caption, int state) {
    double x = double(ui::intDivide(client.width() - caption.width(), 2));
    double y = double(ui::intDivide(client.height() - caption.height(), 2));
    if (state == ButtonStates::Hover)
        y *= 0.9;
    else if (state == ButtonStates::Pressed)
        y *= 1.25;
    return {x, y};
}

QVariantMap GraphicButton::defaultProperties(const QFont& ambientFont) {
    return {
        {kBackColor, ui::kSysButtonFace},
        {kForeColor, ui::kSysButtonFace},
        {kOverColor, ui::kSysButtonFace},
        {kDownColor, ui::kSysButtonFace},
        {kDisabledColor, ui::kSysButtonFace},
        {kMaskColor, ui::kSysButtonFace},
        {kUseMaskColor, false},
        {kFont, ambientFont},
        {kBorderStyle, 0},
        {kTextAlign, 4},
        {kCaption, QString()},
        {kDownPicture, QImage()},
        {kDisabledPicture, QImage()},
        {kOverPicture, QImage()},
        {kPicture, QImage()},
    };
}

void GraphicButton::ReadProperties(const QVariantMap& PropBag) {
    ReadProperties(PropBag, parentWidget() ? parentWidget()->font() : QApplication::font());
}

void GraphicButton::ReadProperties(const QVariantMap& PropBag, const QFont& ambientFont) {
    autoRedraw_ = false;
    backColor_ = colourValue(PropBag, kBackColor, ui::kSysButtonFace);
    foreColor_ = colourValue(PropBag, kForeColor, ui::kSysButtonFace);
    overColor_ = colourValue(PropBag, kOverColor, ui::kSysButtonFace);
    downColor_ = colourValue(PropBag, kDownColor, ui::kSysButtonFace);
    disabledColor_ = colourValue(PropBag, kDisabledColor, ui::kSysButtonFace);
    maskColor_ = colourValue(PropBag, kMaskColor, ui::kSysButtonFace);
    useMaskColor_ = PropBag.value(kUseMaskColor, false).toBool();
    QVariant f = PropBag.value(kFont);
    settingFont_ = true;
    QWidget::setFont(f.typeId() == QMetaType::QFont ? f.value<QFont>() : ambientFont);
    settingFont_ = false;
    borderStyle_ = short(PropBag.value(kBorderStyle, 0).toInt());
    textAlign_ = PropBag.value(kTextAlign, 4).toInt();
    caption_ = PropBag.value(kCaption).toString();
    downPicture_ = pictureValue(PropBag, kDownPicture);
    disabledPicture_ = pictureValue(PropBag, kDisabledPicture);
    overPicture_ = pictureValue(PropBag, kOverPicture);
    picture_ = pictureValue(PropBag, kPicture);
    states_ = ButtonStates();
    if (!isEnabled()) states_.setEnabled(false);
    // A restored button is blank until its host sets AutoRedraw.
    canvas_ = QImage();
    background_ = QImage();
    maskSource_ = 0;
    clearMask();
    update();
}

QVariantMap GraphicButton::WriteProperties() const {
    return {
        {kBackColor, backColor_},
        {kForeColor, foreColor_},
        {kOverColor, overColor_},
        {kDownColor, downColor_},
        {kDisabledColor, disabledColor_},
        {kMaskColor, maskColor_},
        {kUseMaskColor, useMaskColor_},
        {kFont, font()},
        {kBorderStyle, int(borderStyle_)},
        {kTextAlign, textAlign_},
        {kCaption, caption_},
        {kDownPicture, downPicture_},
        {kDisabledPicture, disabledPicture_},
        {kOverPicture, overPicture_},
        {kPicture, picture_},
    };
}

void GraphicButton::copyDesignSettings(const GraphicButton& from) {
    ReadProperties(from.WriteProperties());
}

void GraphicButton::setBackColor(quint32 New_BackColor) {
    if (New_BackColor == backColor_) return;
    backColor_ = New_BackColor;
    redraw();
    emit PropertyChanged(kBackColor);
}

void GraphicButton::setAutoRedraw(bool New_Value) {
    autoRedraw_ = New_Value;
    if (autoRedraw_) redraw();
}

void GraphicButton::setTextAlign(int New_TextAlign) {
    if (New_TextAlign == textAlign_) return;
    textAlign_ = New_TextAlign;
    redraw();
}

void GraphicButton::setForeColor(quint32 New_ForeColor) {
    if (New_ForeColor == foreColor_) return;
    foreColor_ = New_ForeColor;
    redraw();
    emit PropertyChanged(kForeColor);
}

void GraphicButton::setOverColor(quint32 New_OverColor) {
    if (New_OverColor == overColor_) return;
    overColor_ = New_OverColor;
    redraw();
    emit PropertyChanged(kOverColor);
}

void GraphicButton::setDownColor(quint32 New_DownColor) {
    if (New_DownColor == downColor_) return;
    downColor_ = New_DownColor;
    redraw();
    emit PropertyChanged(kDownColor);
}

void GraphicButton::setDisabledColor(quint32 New_DisabledColor) {
    if (New_DisabledColor == disabledColor_) return;
    disabledColor_ = New_DisabledColor;
    redraw();
    emit PropertyChanged(kDisabledColor);
}

void GraphicButton::setFont(const QFont& New_Font) {
    settingFont_ = true;
    QWidget::setFont(New_Font);
    settingFont_ = false;
    redraw();
    emit PropertyChanged(kFont);
}

void GraphicButton::setBorderStyle(short New_BorderStyle) {
    borderStyle_ = New_BorderStyle;
    emit PropertyChanged(kBorderStyle);
}

void GraphicButton::setCaption(const QString& New_Caption) {
    if (New_Caption == caption_) return;
    caption_ = New_Caption;
    redraw();
    emit PropertyChanged(kCaption);
}

void GraphicButton::setDownPicture(const QImage& New_DownPicture) {
    downPicture_ = New_DownPicture;
    if (state() == ButtonStates::Pressed) redraw();
    emit PropertyChanged(kDownPicture);
}

void GraphicButton::setDisabledPicture(const QImage& New_DisabledPicture) {
    disabledPicture_ = New_DisabledPicture;
    emit PropertyChanged(kDisabledPicture);
}

void GraphicButton::setOverPicture(const QImage& New_OverPicture) {
    overPicture_ = New_OverPicture;
    if (state() == ButtonStates::Hover) redraw();
    emit PropertyChanged(kOverPicture);
}

void GraphicButton::setPicture(const QImage& New_Picture) {
    picture_ = New_Picture;
    // Without a picture the old one must not linger as the background.
    if (picture_.isNull()) background_ = QImage();
    redraw();
    emit PropertyChanged(kPicture);
}

void GraphicButton::setUseMaskColor(bool New_UseMaskColor) {
    if (New_UseMaskColor == useMaskColor_) return;
    useMaskColor_ = New_UseMaskColor;
    if (!useMaskColor_) {
        maskSource_ = 0;
        clearMask();
    }
    emit PropertyChanged(kUseMaskColor);
    redraw();
}

void GraphicButton::setMaskColor(quint32 New_MaskColor) {
    if (New_MaskColor == maskColor_) return;
    maskColor_ = New_MaskColor;
    emit PropertyChanged(kMaskColor);
    redraw();
}

void GraphicButton::MouseLeave() {
    if (states_.leave()) redraw();
}

bool GraphicButton::cursorIsOver() const {
    return QApplication::widgetAt(QCursor::pos()) == this;
}

void GraphicButton::applyMask(const QImage& stretched) {
    const QRgb colour = ui::oleColor(maskColor_).rgb();
    if (maskSource_ == stretched.cacheKey() && maskSourceColor_ == colour) return;
    maskSource_ = stretched.cacheKey();
    maskSourceColor_ = colour;
    setMask(QBitmap::fromImage(stretched.createMaskFromColor(colour, Qt::MaskInColor)));
}

void GraphicButton::redraw() {
    if (!autoRedraw_) return;
    const QSize client = size();
    if (client.isEmpty()) return;

    QImage img(client, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), ui::oleColor(backColor_));
    if (!background_.isNull()) p.drawImage(0, 0, background_);

    QImage chosen = picture_;
    quint32 colour = foreColor_;
    QFont f = font();
    switch (state()) {
    case ButtonStates::Hover:
        if (!overPicture_.isNull()) chosen = overPicture_;
        colour = overColor_;
        f.setUnderline(true);
        break;
    case ButtonStates::Pressed:
        if (!downPicture_.isNull()) chosen = downPicture_;
        colour = downColor_;
        break;
    case ButtonStates::Disabled:
        if (!disabledPicture_.isNull()) chosen = disabledPicture_;
        colour = disabledColor_;
        break;
    default:
        break;
    }

    const QImage stretched = stretchedPicture(chosen, client, useMaskColor_);
    if (stretched.isNull()) {
        maskSource_ = 0;
        clearMask();
    } else {
        p.drawImage(0, 0, stretched);
        if (useMaskColor_) {
            // The see-through part is fixed before the caption, so caption pixels there do not show.
            applyMask(stretched);
        } else {
            maskSource_ = 0;
            clearMask();
            background_ = img.copy();
        }
    }

    if (!caption_.isEmpty()) {
        QFontMetricsF fm(f, &img);
        const QPointF at =
            captionPosition(client, QSizeF(fm.horizontalAdvance(caption_), fm.height()), state());
        p.setFont(f);
        p.setPen(ui::oleColor(colour));
        p.drawText(QPointF(at.x(), at.y() + fm.ascent()), caption_);
    }
    p.end();
    canvas_ = img;
    ++redraws_;
    update();
}

void GraphicButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = ui::oleColor(backColor_);
    if (canvas_.isNull()) {
        p.fillRect(rect(), back);
        return;
    }
    p.drawImage(0, 0, canvas_);
    if (canvas_.width() < width()) p.fillRect(canvas_.width(), 0, width() - canvas_.width(), height(), back);
    if (canvas_.height() < height())
        p.fillRect(0, canvas_.height(), qMin(width(), canvas_.width()), height() - canvas_.height(), back);
}

void GraphicButton::resizeEvent(QResizeEvent*) {
    redraw();
}

void GraphicButton::showEvent(QShowEvent*) {
    redraw();
}

void GraphicButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        states_.setEnabled(isEnabled());
        redraw();
    } else if (event->type() == QEvent::FontChange && !settingFont_) {
        redraw();
    }
    QWidget::changeEvent(event);
}

void GraphicButton::enterEvent(QEnterEvent*) {
    if (states_.move(vbButton(QApplication::mouseButtons()))) redraw();
}

void GraphicButton::leaveEvent(QEvent*) {
    MouseLeave();
}

void GraphicButton::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    const auto out = states_.press(vbButton(event->button()), float(at.x()), float(at.y()));
    if (out.changed) redraw();
    clickArmed_ = event->button() == Qt::LeftButton;
    if (out.raise)
        emit MouseDown(vbButton(event->button()), vbShift(event->modifiers()), float(at.x()), float(at.y()));
}

void GraphicButton::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    const int buttons = vbButton(event->buttons());
    const bool changed = states_.move(buttons);
    emit MouseMove(buttons, vbShift(event->modifiers()), float(at.x()), float(at.y()));
    if (changed) redraw();
}

void GraphicButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    const auto out = states_.release(cursorIsOver(), float(at.x()), float(at.y()));
    if (out.raise)
        emit MouseUp(vbButton(event->button()), vbShift(event->modifiers()), float(at.x()), float(at.y()));
    if (out.changed) redraw();
    const bool click = clickArmed_ && event->button() == Qt::LeftButton && rect().contains(at.toPoint());
    clickArmed_ = false;
    if (click) emit Click();
}

void GraphicButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second left press of a double click raises DblClick in place of MouseDown; other buttons press.
    if (event->button() != Qt::LeftButton) return mousePressEvent(event);
    clickArmed_ = false;
    emit DblClick();
}

void GraphicButton::keyPressEvent(QKeyEvent* event) {
    const int code = vbKeyCode(event);
    const int shift = vbShift(event->modifiers());
    if (states_.keyDown(code, shift)) redraw();
    emit KeyDown(code, shift);
    const QString text = event->text();
    if (!text.isEmpty()) emit KeyPress(int(text.toUcs4().value(0)));
    event->accept();
}

void GraphicButton::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its press only, as the Windows version's key messages did.
    if (event->isAutoRepeat()) return event->accept();
    const int code = vbKeyCode(event);
    if (states_.keyUp(code, cursorIsOver())) redraw();
    emit KeyUp(code, vbShift(event->modifiers()));
    event->accept();
}

} // namespace zq
