// The eight sizing handles around the canvas's selection, the rubber band, and the resize arithmetic.
#pragma once

#include <QMetaType>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

namespace zq::designer {

// A rectangle in twips of its container (32-bit, so large canvases do not wrap).
struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsBox&) const = default;
};

constexpr int kHandleCount = 8;
constexpr int kHandleTwips = 100;             // a handle is 100 x 100 twips
constexpr quint32 kDragBoxColor = 0x0000FFFF; // yellow, 0x00BBGGRR

// Top-left corner of handle 0..7 around `object`; `w`, `h` are the handle's size. Halves are exact
// integer halves of the object's size, as the handles' twips are whole numbers.
QPoint handlePlace(int handle, const TwipsBox& object, int w = kHandleTwips, int h = kHandleTwips);
// `start` after dragging handle 0..7 by (dx, dy) twips: corners move two edges, middles one.
TwipsBox resizedBox(int handle, const TwipsBox& start, int dx, int dy);
// A box narrower or lower than one handle is not applied (a handle dragged past the opposite edge).
bool isBoxApplicable(const TwipsBox& box);
// The sizing pointer of each handle: NW-SE corners 0 and 4, N-S 1 and 5, NE-SW 2 and 6, W-E 3 and 7.
Qt::CursorShape handleCursor(int handle);

// The smallest box holding two corners (a box drawn in either direction).
TwipsBox boxBetween(int x1, int y1, int x2, int y2);
// `box` in pixels of its container.
QRect boxToPixels(const TwipsBox& box);

// The rubber band: an unfilled yellow rectangle above the container's children. It never takes the
// mouse, so the widget under it keeps its drag.
class DragBox : public QWidget {
    Q_OBJECT
public:
    explicit DragBox(QWidget* container = nullptr);
    // Shows the rectangle from (x1, y1) to (x2, y2), twips of `container`, with a pen of `penWidth` pixels.
    void DrawDragBox(QWidget* container, int x1, int y1, int x2, int y2, int penWidth);
    void hideBox();
    bool isShown() const { return isVisible(); }
    const TwipsBox& box() const { return box_; }
    int penWidth() const { return penWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TwipsBox box_;
    int penWidth_ = 2;
};

// One handle picBorder(i): a small blue square with a white edge on the active-caption colour.
class SelectionHandle : public QWidget {
    Q_OBJECT
public:
    SelectionHandle(int index, QWidget* container);
    int index() const { return index_; }

signals:
    // Button 1 left, 2 right; Shift 1, Ctrl 2, Alt 4; X, Y twips in the handle.
    void MouseDown(int index, int button, int shift, int x, int y);
    void MouseMove(int index, int button, int shift, int x, int y);
    void MouseUp(int index, int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int index_;
};

// The handles of one canvas and the resize they drive. The canvas tells where the selection is
// (`placeAround`, or `hideAll` for none / the canvas itself) and receives the finished box through
// `resized`. A resize lasts from a left press without modifiers on a handle to its release.
class SelectionHandles : public QObject {
    Q_OBJECT
public:
    explicit SelectionHandles(QObject* parent = nullptr);
    ~SelectionHandles() override;

    // Shows the eight handles around `object` (twips of `container`), above its other children.
    void placeAround(QWidget* container, const TwipsBox& object);
    void hideAll();
    bool isShown() const;
    QWidget* container() const { return container_; }
    const TwipsBox& object() const { return object_; }
    SelectionHandle* handle(int index) const;
    DragBox* dragBox() const { return dragBox_; }

    // The handles' mouse events (also callable directly). X, Y twips in the handle.
    void picBorder_MouseDown(int index, int button, int shift, int x, int y);
    void picBorder_MouseMove(int index, int button, int shift, int x, int y);
    void picBorder_MouseUp(int index, int button, int shift, int x, int y);
    bool isResizing() const { return resizing_; }
    // Ends a resize without applying it (selection changed, the container went away).
    void cancelResize();
    const TwipsBox& rubberBand() const { return box_; }

signals:
    // The box the user chose, in twips of the container; emitted once per resize, at the release.
    void resized(const zq::designer::TwipsBox& box);

private:
    void ensureHandles(QWidget* container);

    QPointer<QWidget> container_;
    std::array<QPointer<SelectionHandle>, kHandleCount> handles_{};
    QPointer<DragBox> dragBox_;
    TwipsBox object_;
    TwipsBox box_;
    bool resizing_ = false;
    int activeHandle_ = -1;
    int startX_ = 0;
    int startY_ = 0;
};

// The canvas's sizing frame while the main window is selected: grips on its right and bottom edges and
// its lower-right corner, above its children. Dragging one resizes the canvas live through `resizeTo`;
// `userResized` is emitted once, at the release, and only for a size the user changed. Size changes
// made by code never pass through here, so they store nothing.
class CanvasSizingFrame : public QObject {
    Q_OBJECT
public:
    enum Grip { Right, Bottom, Corner };
    static constexpr int kGripPixels = 4;
    static constexpr int kMinPixels = 40; // the smallest canvas a drag leaves

    // `resizeTo` sets the canvas's size in pixels (the canvas or the sub-window holding it).
    CanvasSizingFrame(QWidget* canvas, std::function<void(QSize)> resizeTo, QObject* parent = nullptr);
    ~CanvasSizingFrame() override;

    void setShown(bool on);
    bool isShown() const { return shown_; }
    QWidget* grip(Grip g) const;
    bool isResizing() const { return resizing_; }

    // Grip mouse events; `global` is the pointer's screen position.
    void gripPressed(Grip g, int button, int shift, QPoint global);
    void gripMoved(QPoint global);
    void gripReleased(QPoint global);

signals:
    void userResized(QSize pixels);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeGrips();
    QSize sizeFor(QPoint global) const;

    QPointer<QWidget> canvas_;
    std::function<void(QSize)> resizeTo_;
    std::array<QPointer<QWidget>, 3> grips_{};
    bool shown_ = false;
    bool resizing_ = false;
    Grip grip_ = Corner;
    QPoint pressAt_;
    QSize startSize_;
};

} // namespace zq::designer

Q_DECLARE_METATYPE(zq::designer::TwipsBox)
