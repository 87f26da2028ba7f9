// Sizing handles, rubber band and the resize of the canvas's selection.
#include "SelectionHandles.h"

#include "GraphicButton.h"
#include "ui/Geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace zq::designer {

// Shows the selected object's eight handles, turns a drag on one into a new box, and lets the
// canvas be resized by grips on its own edges. SelectionHandle reports mouse events in twips to
// SelectionHandles, which computes the box with resizedBox, draws it with DragBox and emits
// resized on release; the object itself is not touched here. CanvasSizingFrame works apart from
// that, in pixels, and resizes the canvas during the drag through a callback. placeAround has to
// come first, since it creates the handles and sets the box that drags start from.
QPoint handlePlace(int handle, const TwipsBox& object, int w, int h) {
    const int right = object.left + object.width;
    const int bottom = object.top + object.height;
    const int midX = object.left + object.width / 2;
    const int midY = object.top + object.height / 2;
    switch (handle) {
    case 0:
        return {object.left - w, object.top - h};
    case 1:
        return {midX, object.top - h};
    case 2:
        return {right, object.top - h};
    case 3:
        return {right, midY};
    case 4:
        return {right, bottom};
    case 5:
        return {midX, bottom};
    case 6:
        return {object.left - w, bottom};
    case 7:
        return {object.left - w, midY};
    default:
        return {object.left, object.top};
    }
}

// The side opposite the handle stays where it is. Handle 0 on {100, 100, 500, 300} moved by 30, 20
// gives {130, 120, 470, 280}: right edge 600 and bottom edge 400 are unchanged. The result is not
// bounded, so dragging past the opposite side gives a negative size, which isBoxApplicable
// refuses.
TwipsBox resizedBox(int handle, const TwipsBox& start, int dx, int dy) {
    // Per handle: factors of dx and dy for left, top, width, height.
    struct Change {
        int left, top, width, height;
    };
    static constexpr Change kX[kHandleCount] = {{1, 0, -1, 0}, {0, 0, 0, 0}, {0, 0, 1, 0},  {0, 0, 1, 0},
                                                {0, 0, 1, 0},  {0, 0, 0, 0}, {1, 0, -1, 0}, {1, 0, -1, 0}};
    static constexpr Change kY[kHandleCount] = {{0, 1, 0, -1}, {0, 1, 0, -1}, {0, 1, 0, -1}, {0, 0, 0, 0},
                                                {0, 0, 0, 1},  {0, 0, 0, 1},  {0, 0, 0, 1},  {0, 0, 0, 0}};
    if (handle < 0 || handle >= kHandleCount) return start;
    const Change& x = kX[handle];
    const Change& y = kY[handle];
    return {start.left + x.left * dx + y.left * dy, start.top + x.top * dx + y.top * dy,
            start.width + x.width * dx + y.width * dy, start.height + x.height * dx + y.height * dy};
}

bool isBoxApplicable(const TwipsBox& box) {
    return box.width >= kHandleTwips && box.height >= kHandleTwips;
}

// Opposite handles share a cursor, because they pull along the same line.
Qt::CursorShape handleCursor(int handle) {
    switch (handle) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 1:
    case 5:
        return Qt::SizeVerCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 3:
    case 7:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// The corners may come in either order: 300, 50 and 100, 200 give {100, 50, 200, 150}.
TwipsBox boxBetween(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

QRect boxToPixels(const TwipsBox& box) {
    return {ui::twipsToPixels(box.left), ui::twipsToPixels(box.top), ui::twipsToPixels(box.width),
            ui::twipsToPixels(box.height)};
}

// ---- rubber band ----

DragBox::DragBox(QWidget* container) : QWidget(container) {
    // The band is raised above its siblings, so it must let mouse events through to the widgets
    // beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void DragBox::DrawDragBox(QWidget* container, int x1, int y1, int x2, int y2, int penWidth) {
    // Comes before setGeometry, which counts from the container's corner. Changing the parent also
    // hides a widget, so show() has to follow.
    if (container && parentWidget() != container) setParent(container);
    box_ = boxBetween(x1, y1, x2, y2);
    penWidth_ = std::max(1, penWidth);
    // The pen straddles the outline, so the widget reaches half a pen beyond the box on each side.
    const QRect px = boxToPixels(box_);
    const int grow = (penWidth_ + 1) / 2;
    // With a pen of 2, grow is 1: a box of 100 x 50 pixels at 10, 10 gives a widget of 103 x 53 at
    // 9, 9. The extra pixel right and below leaves room for the far edge of the outline.
    setGeometry(px.adjusted(-grow, -grow, grow + 1, grow + 1));
    raise();
    show();
    // A changed pen width alone may leave the geometry as it was, so the repaint is asked for
    // explicitly.
    update();
}

void DragBox::hideBox() {
    hide();
}

void DragBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(ui::oleColor(kDragBoxColor));
    pen.setWidth(penWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Must be the same grow as in DrawDragBox: the widget begins that far left of and above the
    // box, so the outline starts at grow, grow.
    const int grow = (penWidth_ + 1) / 2;
    const QRect px = boxToPixels(box_);
    p.drawRect(QRect(grow, grow, px.width(), px.height()));
}

// ---- one handle ----

SelectionHandle::SelectionHandle(int index, QWidget* container) : QWidget(container), index_(index) {
    const int px = std::max(1, ui::twipsToPixels(kHandleTwips));
    resize(px, px);
    setCursor(handleCursor(index));
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("picBorder%1").arg(index));
    hide();
}

void SelectionHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::oleColor(0x80000002)); // active caption
    // The 6 x 6 pixel picture: a blue square with a white edge.
    const QRect square(0, 0, std::min(6, width()), std::min(6, height()));
    p.fillRect(square, Qt::white);
    p.fillRect(square.adjusted(1, 1, -1, -1), QColor(0, 0, 255));
}

namespace {
// Takes the fractional position, so rounding happens once, after the conversion to twips.
int twipsOf(double pixels) {
    return int(ui::roundBankers(pixels * ui::twipsPerPixel()));
}
} // namespace

void SelectionHandle::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(index_, vbButton(event->button()), vbShift(event->modifiers()),
                   twipsOf(event->position().x()), twipsOf(event->position().y()));
}

void SelectionHandle::mouseMoveEvent(QMouseEvent* event) {
    // Qt reports no single button for a move, so the buttons held down are passed here, where
    // press and release pass the one that changed.
    emit MouseMove(index_, vbButton(event->buttons()), vbShift(event->modifiers()),
                   twipsOf(event->position().x()), twipsOf(event->position().y()));
}

void SelectionHandle::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(index_, vbButton(event->button()), vbShift(event->modifiers()),
                 twipsOf(event->position().x()), twipsOf(event->position().y()));
}

// ---- the set of handles ----

SelectionHandles::SelectionHandles(QObject* parent) : QObject(parent) {}

// Handles and band are children of the container, not of this object, so they have to be deleted
// here.
SelectionHandles::~SelectionHandles() {
    for (auto& h : handles_)
        delete h.data();
    delete dragBox_.data();
}

// Signals are connected only when a handle is created; for another container the handle is moved,
// which keeps its connections single. setParent hides it, and placeAround shows it again.
void SelectionHandles::ensureHandles(QWidget* container) {
    for (int i = 0; i < kHandleCount; ++i) {
        if (!handles_[i]) {
            auto* h = new SelectionHandle(i, container);
            connect(h, &SelectionHandle::MouseDown, this, &SelectionHandles::picBorder_MouseDown);
            connect(h, &SelectionHandle::MouseMove, this, &SelectionHandles::picBorder_MouseMove);
            connect(h, &SelectionHandle::MouseUp, this, &SelectionHandles::picBorder_MouseUp);
            handles_[i] = h;
        } else if (handles_[i]->parentWidget() != container) {
            handles_[i]->setParent(container);
        }
    }
    if (!dragBox_) dragBox_ = new DragBox(container);
}

void SelectionHandles::placeAround(QWidget* container, const TwipsBox& object) {
    if (!container) {
        hideAll();
        return;
    }
    // Placing the handles again around the same box leaves a running drag alone. A different box
    // or container ends it, because the drag is measured from object_.
    if (resizing_ && (container != container_ || !(object == object_))) cancelResize();
    ensureHandles(container);
    container_ = container;
    object_ = object;
    const int hw = kHandleTwips;
    for (int i = 0; i < kHandleCount; ++i) {
        const QPoint at = handlePlace(i, object, hw, hw);
        handles_[i]->move(ui::twipsToPixels(at.x()), ui::twipsToPixels(at.y()));
        handles_[i]->raise();
        handles_[i]->show();
    }
}

void SelectionHandles::hideAll() {
    cancelResize();
    for (auto& h : handles_)
        if (h) h->hide();
    // Without a container a press on a handle starts nothing until the next placeAround.
    container_ = nullptr;
}

// A handle counts as visible only while its container is visible too.
bool SelectionHandles::isShown() const {
    return std::any_of(handles_.begin(), handles_.end(), [](const auto& h) { return h && h->isVisible(); });
}

SelectionHandle* SelectionHandles::handle(int index) const {
    return index >= 0 && index < kHandleCount ? handles_[index].data() : nullptr;
}

void SelectionHandles::picBorder_MouseDown(int index, int button, int shift, int x, int y) {
    // Only a plain press of button 1 starts a resize.
    if (button != 1 || shift != 0 || index < 0 || index >= kHandleCount || !container_) return;
    if (resizing_) cancelResize(); // a press without the release of the last one
    resizing_ = true;
    activeHandle_ = index;
    startX_ = x;
    startY_ = y;
    box_ = object_;
    dragBox_->DrawDragBox(container_, box_.left, box_.top, box_.left + box_.width, box_.top + box_.height, 2);
}

void SelectionHandles::picBorder_MouseMove(int index, int, int, int x, int y) {
    if (!resizing_ || index != activeHandle_ || !container_) return;
    // Computed from the box at the press and the whole movement, so rounding does not add up. The
    // handles stay put during the drag, so x - startX_ is that movement: handle 3 pressed at 40
    // and now at 190 makes a width of 1000 into 1150.
    box_ = resizedBox(activeHandle_, object_, x - startX_, y - startY_);
    dragBox_->DrawDragBox(container_, box_.left, box_.top, box_.left + box_.width, box_.top + box_.height, 2);
}

void SelectionHandles::picBorder_MouseUp(int index, int, int, int x, int y) {
    if (!resizing_ || index != activeHandle_) return;
    box_ = resizedBox(activeHandle_, object_, x - startX_, y - startY_);
    // Cleared before the signal, so a slot that calls placeAround with the new box finds no drag
    // to cancel.
    resizing_ = false;
    activeHandle_ = -1;
    if (dragBox_) dragBox_->hideBox();
    if (!container_) return;
    if (!isBoxApplicable(box_)) {
        // A box narrower or lower than one handle is dropped without a signal.
        placeAround(container_, object_); // the old size stays
        return;
    }
    // object_ still holds the old box here; the receiver has to call placeAround for the handles
    // to follow the new one.
    emit resized(box_);
}

// Emits nothing, so the object keeps its size; it may be called when no drag is running.
void SelectionHandles::cancelResize() {
    resizing_ = false;
    activeHandle_ = -1;
    if (dragBox_) dragBox_->hideBox();
}

// ---- the canvas's sizing frame ----

namespace {
// Passes screen positions on, because the grip moves with the edge during the drag and positions
// inside it would shift with it.
class FrameGrip : public QWidget {
public:
    FrameGrip(QWidget* canvas, CanvasSizingFrame* frame, CanvasSizingFrame::Grip g)
        : QWidget(canvas), frame_(frame), grip_(g) {
        setCursor(g == CanvasSizingFrame::Right    ? Qt::SizeHorCursor
                  : g == CanvasSizingFrame::Bottom ? Qt::SizeVerCursor
                                                   : Qt::SizeFDiagCursor);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ui::oleColor(0x8000000A)); // active border
    }
    void mousePressEvent(QMouseEvent* e) override {
        frame_->gripPressed(grip_, vbButton(e->button()), vbShift(e->modifiers()),
                            e->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override { frame_->gripMoved(e->globalPosition().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { frame_->gripReleased(e->globalPosition().toPoint()); }

private:
    CanvasSizingFrame* frame_;
    CanvasSizingFrame::Grip grip_;
};
} // namespace

CanvasSizingFrame::CanvasSizingFrame(QWidget* canvas, std::function<void(QSize)> resizeTo, QObject* parent)
    : QObject(parent), canvas_(canvas), resizeTo_(std::move(resizeTo)) {
    // The loop number is cast to Grip, so Right, Bottom and Corner have to keep the values 0 to 2.
    for (int g = 0; g < 3; ++g)
        grips_[g] = new FrameGrip(canvas, this, Grip(g));
    grips_[Right]->setObjectName(QStringLiteral("gripRight"));
    grips_[Bottom]->setObjectName(QStringLiteral("gripBottom"));
    grips_[Corner]->setObjectName(QStringLiteral("gripCorner"));
    // Installed after the grips are made, so their own creation does not reach eventFilter.
    canvas->installEventFilter(this);
}

CanvasSizingFrame::~CanvasSizingFrame() {
    if (canvas_) canvas_->removeEventFilter(this);
    for (auto& g : grips_)
        delete g.data();
}

QWidget* CanvasSizingFrame::grip(Grip g) const {
    return grips_[g].data();
}

void CanvasSizingFrame::setShown(bool on) {
    shown_ = on;
    // Hiding the frame ends a drag without userResized; the canvas keeps the size it has by then.
    if (!on) resizing_ = false;
    placeGrips();
}

void CanvasSizingFrame::placeGrips() {
    if (!canvas_) return;
    const int w = canvas_->width();
    const int h = canvas_->height();
    const int k = kGripPixels;
    // The edge grips stop 3 * k short of the corner, which has its own square. With a k of 4, a
    // canvas of 400 x 300 gets Right at 396, 0 sized 4 x 288 and Corner at 388, 288 sized 12 x 12.
    // On a tiny canvas the length stops at 0.
    if (grips_[Right]) grips_[Right]->setGeometry(w - k, 0, k, std::max(0, h - 3 * k));
    if (grips_[Bottom]) grips_[Bottom]->setGeometry(0, h - k, std::max(0, w - 3 * k), k);
    if (grips_[Corner]) grips_[Corner]->setGeometry(w - 3 * k, h - 3 * k, 3 * k, 3 * k);
    for (auto& g : grips_) {
        if (!g) continue;
        g->setVisible(shown_);
        if (shown_) g->raise();
    }
}

// Adds the movement since the press to the size at the press. From 400 x 300, a movement of 50,
// -20 gives 450 x 300 on Right, 400 x 280 on Bottom and 450 x 280 on Corner, with neither side
// going below kMinPixels.
QSize CanvasSizingFrame::sizeFor(QPoint global) const {
    const QPoint d = global - pressAt_;
    int w = startSize_.width() + (grip_ == Bottom ? 0 : d.x());
    int h = startSize_.height() + (grip_ == Right ? 0 : d.y());
    return {std::max(kMinPixels, w), std::max(kMinPixels, h)};
}

void CanvasSizingFrame::gripPressed(Grip g, int button, int shift, QPoint global) {
    if (!shown_ || !canvas_ || button != 1 || shift != 0) return;
    resizing_ = true;
    grip_ = g;
    pressAt_ = global;
    startSize_ = canvas_->size();
}

void CanvasSizingFrame::gripMoved(QPoint global) {
    if (!resizing_ || !canvas_) return;
    const QSize s = sizeFor(global);
    // Moves that leave the size as it is are skipped, so the callback runs only for a real change.
    if (s != canvas_->size() && resizeTo_) resizeTo_(s);
}

void CanvasSizingFrame::gripReleased(QPoint) {
    // The size is the one the last move gave: the grip itself moved with the edge since.
    if (!resizing_ || !canvas_) return;
    resizing_ = false;
    // A click, or a drag that ends at the starting size, reports nothing.
    if (canvas_->size() != startSize_) emit userResized(canvas_->size());
}

bool CanvasSizingFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::Resize) placeGrips();
    // A new child is stacked above its siblings, so the grips have to be raised over it again. The
    // event is not consumed, and the canvas still handles it.
    if (watched == canvas_ && event->type() == QEvent::ChildAdded && shown_) placeGrips();
    return QObject::eventFilter(watched, event);
}

} // namespace zq::designer
