// Scrolling marquee: twips layout and tick, timer control, saved properties.
#include "Maquee.h"

#include "GraphicButton.h"
#include "ui/Geometry.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <climits>
#include <cstdlib>

namespace zq {

// With W 4800 and w0 3000, L0 becomes 900. A caption wider than the surface gets a negative L0.
void MarqueeMotion::centre() {
    L0 = double(ui::intDivide(W - w0, 2));
}

// The follower waits just outside the left edge, and top, taken from the first caption's height,
// serves both.
void MarqueeMotion::layout() {
    centre();
    L1 = -w1;
    top = double(ui::intDivide(H - h0, 2));
}

void MarqueeMotion::tick(int Style, int Step) {
    // A negative step would carry the captions away for good; it moves by its size.
    const double step = std::abs(double(Step));
    switch (Style) {
    case 0:
        // Style 0 bounces between the edges. With W 4800, w0 3000, L0 1750 and step 100, L0
        // becomes 1850; the right end at 4850 is past the edge, so the next tick goes left. The
        // overrun stays below one step here.
        if (!leftwards) {
            L0 += step;
            if (w0 + L0 >= W) leftwards = true;
        } else {
            L0 -= step;
            if (L0 <= 0) leftwards = false;
        }
        break;
    case 1:
        L0 += step;
        L1 += step;
        // A caption that has left on the right comes back from beyond the left edge: with w0 3000
        // and g 200 it restarts at -3200.
        if (L0 >= W)
            L0 = -w0 - g;
        else if (L1 >= W)
            L1 = -w1 - g;
        break;
    case 2:
        L0 -= step;
        L1 -= step;
        if (L0 <= -w0)
            L0 = W + g;
        else if (L1 <= -w0)
            L1 = W + g;
        break;
    default:
        break;
    }
}

namespace {

const QString kBackColor = QStringLiteral("BackColor");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kFont = QStringLiteral("Font");
const QString kCaption = QStringLiteral("Caption");
const QString kBackStyle = QStringLiteral("BackStyle");
const QString kStyle = QStringLiteral("Style");
const QString kSpeed = QStringLiteral("Speed");
const QString kStep = QStringLiteral("Step");
const QString kEnabled = QStringLiteral("Enabled");

constexpr int kDesignInterval = 100;

// The absolute value of INT_MIN does not fit an int, so the largest interval stands in; -300 gives
// 300.
int absInterval(int v) {
    return v == INT_MIN ? INT_MAX : std::abs(v);
}

// Read as 64 bits and then cut to 32, so a colour stored as a signed number works too: -2147483633
// gives 0x8000000F.
quint32 colourValue(const QVariantMap& bag, const QString& name, quint32 fallback) {
    auto it = bag.find(name);
    if (it == bag.end() || !it->isValid()) return fallback;
    return static_cast<quint32>(it->toLongLong());
}

// Blank after trimming spaces (only the space character, as the Windows version trims).
bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

// Positions stay in twips as doubles and are rounded only when the labels are placed, so rounding
// errors don't add up from tick to tick.
int toPixels(double twips) {
    return int(ui::roundBankers(twips / ui::twipsPerPixel()));
}

} // namespace

Maquee::Maquee(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt holds the resize event back until the widget is shown, so layout() does not run before
    // the labels exist.
    resize(4800 / ui::kStoredTwipsPerPixel, 795 / ui::kStoredTwipsPerPixel);
    for (auto& l : lbl) {
        l = new QLabel(QStringLiteral("云岚科技开发有限公司"), this);
        l->setAutoFillBackground(false);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->installEventFilter(this);
        l->adjustSize();
    }
    lbl[1]->hide();
    setLabelsColour(foreColor_);
    tmr = new QTimer(this);
    tmr->setInterval(kDesignInterval);
    connect(tmr, &QTimer::timeout, this, &Maquee::tmr_Timer);
    layout();
    syncTimer();
}

QString Maquee::defaultCaption() {
    return QStringLiteral("江州云岚科技开发有限公司");
}

// The same values are the fallbacks in ReadProperties; change both together.
QVariantMap Maquee::defaultProperties(const QFont& ambientFont) {
    return {
        {kBackColor, ui::kSysButtonFace},
        {kForeColor, ui::kSysButtonText},
        {kFont, ambientFont},
        {kCaption, defaultCaption()},
        {kBackStyle, 0},
        {kStyle, 0},
        {kSpeed, 300},
        {kStep, 100},
    };
}

void Maquee::ReadProperties(const QVariantMap& PropBag) {
    ReadProperties(PropBag, parentWidget() ? parentWidget()->font() : QApplication::font());
}

// Sets the fields directly and not through the setters, so loading emits no PropertyChanged and
// lays out once, after text, font and style are all known.
void Maquee::ReadProperties(const QVariantMap& PropBag, const QFont& ambientFont) {
    backColor_ = colourValue(PropBag, kBackColor, ui::kSysButtonFace);
    foreColor_ = colourValue(PropBag, kForeColor, ui::kSysButtonText);
    setLabelsColour(foreColor_);
    QVariant f = PropBag.value(kFont);
    setLabelsFont(f.typeId() == QMetaType::QFont ? f.value<QFont>() : ambientFont);
    // A caption that is present but empty stays empty; only a missing one gets the default.
    setLabelsText(PropBag.contains(kCaption) ? PropBag.value(kCaption).toString() : defaultCaption());
    backStyle_ = short(PropBag.value(kBackStyle, 0).toInt());
    style_ = PropBag.value(kStyle, 0).toInt();
    tmr->setInterval(absInterval(PropBag.value(kSpeed, 300).toInt()));
    step_ = PropBag.value(kStep, 100).toInt();
    // The follower shows in the running styles, wherever it was before.
    lbl[1]->setVisible(style_ != 0);
    layout();
    // Loading switches the movement on whatever Step and Caption hold; after that only an interval
    // of 0 keeps the timer still.
    timerOn_ = true;
    syncTimer();
    update();
}

// Uses the keys that ReadProperties looks up. Speed comes from the timer, so a stored -300 is
// written back as 300.
QVariantMap Maquee::WriteProperties() const {
    return {
        {kBackColor, backColor_},      {kForeColor, foreColor_}, {kFont, Font()},   {kCaption, Caption()},
        {kBackStyle, int(backStyle_)}, {kStyle, style_},         {kSpeed, Speed()}, {kStep, step_},
    };
}

void Maquee::setBackColor(quint32 New_BackColor) {
    backColor_ = New_BackColor;
    update();
    emit PropertyChanged(kBackColor);
}

void Maquee::setForeColor(quint32 New_ForeColor) {
    foreColor_ = New_ForeColor;
    setLabelsColour(foreColor_);
    emit PropertyChanged(kForeColor);
}

QFont Maquee::Font() const {
    return lbl[0]->font();
}

void Maquee::setFont(const QFont& New_Font) {
    setLabelsFont(New_Font);
    layout();
    emit PropertyChanged(kFont);
}

int Maquee::Speed() const {
    return tmr->interval();
}

void Maquee::setSpeed(int New_Speed) {
    tmr->setInterval(absInterval(New_Speed));
    // Needed because a speed of 0 must stop the timer, and leaving 0 must start it again if
    // movement is wanted.
    syncTimer();
    emit PropertyChanged(kSpeed);
}

void Maquee::setStep(int New_Step) {
    step_ = New_Step;
    // Step 0 halts the timer; any other step starts it, even after a blank caption had stopped it.
    timerOn_ = step_ != 0;
    syncTimer();
}

void Maquee::setBackStyle(short New_BackStyle) {
    backStyle_ = New_BackStyle;
    update();
    emit PropertyChanged(kBackStyle);
}

QString Maquee::Caption() const {
    return lbl[0]->text();
}

void Maquee::setCaption(const QString& New_Caption) {
    // Setting the same text again must not send a moving caption back to its starting place.
    if (New_Caption == Caption()) return;
    setLabelsText(New_Caption);
    // Nothing to scroll in a caption of spaces, so the timer rests until a visible text or a
    // nonzero step is set.
    timerOn_ = !isBlank(New_Caption);
    syncTimer();
    layout();
    emit PropertyChanged(kCaption);
}

void Maquee::setStyle(int New_Style) {
    style_ = New_Style;
    // centre() and the follower's start both depend on the widths, so they are measured first. The
    // height has no part in a style change, and top is left alone.
    measure();
    motion_.centre();
    if (style_ != 0) {
        lbl[1]->show();
        motion_.L1 = -motion_.w1;
    } else {
        lbl[1]->hide();
    }
    place();
    emit PropertyChanged(kStyle);
}

void Maquee::tmr_Timer() {
    // Measured at each tick, so a changed label, surface or scale counts from the next step on.
    measure();
    motion_.tick(style_, step_);
    place();
}

// Refreshes the sizes, all in twips, and leaves the positions L0, L1 and top as they are. Has to
// run before centre(), layout() or tick(), which work with these sizes.
void Maquee::measure() {
    const double tpp = ui::twipsPerPixel();
    motion_.W = width() * tpp;
    motion_.H = height() * tpp;
    motion_.w0 = lbl[0]->width() * tpp;
    motion_.w1 = lbl[1]->width() * tpp;
    motion_.h0 = lbl[0]->height() * tpp;
    // The gap is measured in the surface's own font, not the caption's.
    motion_.g = QFontMetricsF(QWidget::font()).horizontalAdvance(QStringLiteral("汉")) * tpp;
}

void Maquee::layout() {
    measure();
    motion_.layout();
    place();
}

void Maquee::place() {
    const int top = toPixels(motion_.top);
    lbl[0]->move(toPixels(motion_.L0), top);
    lbl[1]->move(toPixels(motion_.L1), top);
}

// No Qt layout manages the labels, so each must be resized by hand; otherwise the text would be
// clipped and measure() would read the old width. Callers lay out afterwards.
void Maquee::setLabelsText(const QString& text) {
    for (QLabel* l : lbl) {
        l->setText(text);
        l->adjustSize();
    }
}

void Maquee::setLabelsFont(const QFont& font) {
    for (QLabel* l : lbl) {
        l->setFont(font);
        l->adjustSize();
    }
}

void Maquee::setLabelsColour(quint32 colour) {
    const QColor c = ui::oleColor(colour);
    for (QLabel* l : lbl) {
        QPalette pal = l->palette();
        // All three groups get the colour, so the caption keeps it when the widget is disabled or
        // its window inactive.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::WindowText, c);
        l->setPalette(pal);
    }
}

// The one place that starts and stops the timer; call it after any change to timerOn_ or the
// interval.
void Maquee::syncTimer() {
    // A Qt timer of interval 0 would fire without pause; such a marquee stands still.
    if (timerOn_ && tmr->interval() > 0) {
        // Starting a running timer would begin its interval anew and delay the next tick.
        if (!tmr->isActive()) tmr->start();
    } else {
        tmr->stop();
    }
}

void Maquee::paintEvent(QPaintEvent*) {
    // With style 0 nothing is painted, and what lies behind the widget shows through.
    if (backStyle_ == 0) return;
    QPainter p(this);
    p.fillRect(rect(), ui::oleColor(backColor_));
}

void Maquee::resizeEvent(QResizeEvent*) {
    // A new size puts the captions back at their starting places, since the old positions belong
    // to the old width.
    layout();
}

void Maquee::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) emit PropertyChanged(kEnabled);
    QWidget::changeEvent(event);
}

// Installed on both labels. Mouse events over a caption end here and do not reach the surface, so
// the mouse signals come from the bare surface only.
bool Maquee::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Positions are reported in twips: at 15 twips to a pixel, x 10 is sent as 150.
void Maquee::mousePressEvent(QMouseEvent* event) {
    const double tpp = ui::twipsPerPixel();
    emit MouseDown(vbButton(event->button()), vbShift(event->modifiers()), float(event->position().x() * tpp),
                   float(event->position().y() * tpp));
}

void Maquee::mouseMoveEvent(QMouseEvent* event) {
    const double tpp = ui::twipsPerPixel();
    // A move has no button of its own, so the held buttons are passed. Mouse tracking makes moves
    // arrive with none held, too.
    emit MouseMove(vbButton(event->buttons()), vbShift(event->modifiers()),
                   float(event->position().x() * tpp), float(event->position().y() * tpp));
}

void Maquee::mouseReleaseEvent(QMouseEvent* event) {
    const double tpp = ui::twipsPerPixel();
    emit MouseUp(vbButton(event->button()), vbShift(event->modifiers()), float(event->position().x() * tpp),
                 float(event->position().y() * tpp));
}

void Maquee::keyPressEvent(QKeyEvent* event) {
    const int shift = vbShift(event->modifiers());
    emit KeyDown(vbKeyCode(event), shift);
    const QString text = event->text();
    // Keys without text, such as the arrows, give KeyDown alone. Decoding to UCS-4 makes a
    // surrogate pair one character code.
    if (!text.isEmpty()) emit KeyPress(int(text.toUcs4().value(0)));
    event->accept();
}

void Maquee::keyReleaseEvent(QKeyEvent* event) {
    // A held key sends a release with each repeat; dropping these leaves one KeyUp at the end,
    // while KeyDown repeats.
    if (event->isAutoRepeat()) return event->accept();
    emit KeyUp(vbKeyCode(event), vbShift(event->modifiers()));
    event->accept();
}

} // namespace zq
