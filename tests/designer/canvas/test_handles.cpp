// Sizing handles: placement and resize tables, the rubber band, resizes driven by real mouse events.
#include "TestSupport.h"

#include "canvas/SelectionHandles.h"
#include "ui/Geometry.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace zq::designer;

namespace {

struct PlaceCase {
    int handle;
    QPoint expected;
};

TEST(HandlePlace, EachHandleSitsOnItsCornerOrEdge) {
    const TwipsBox o{1000, 600, 1501, 901}; // odd sizes: halves are whole-number halves
    const PlaceCase cases[] = {
        {0, {900, 500}},   {1, {1750, 500}},  {2, {2501, 500}}, {3, {2501, 1050}},
        {4, {2501, 1501}}, {5, {1750, 1501}}, {6, {900, 1501}}, {7, {900, 1050}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handlePlace(c.handle, o), c.expected) << "handle " << c.handle;
}

TEST(HandlePlace, ObjectAtLeftZeroPutsTheLeftHandlesOutsideTheContainer) {
    const TwipsBox o{0, 300, 600, 400};
    for (int h : {0, 6, 7})
        EXPECT_LT(handlePlace(h, o).x() + kHandleTwips, 1) << "handle " << h;
    for (int h : {1, 2, 3, 4, 5})
        EXPECT_GE(handlePlace(h, o).x(), 0) << "handle " << h;
}

struct ResizeCase {
    int handle;
    TwipsBox expected;
};

TEST(ResizedBox, DragByHundredFiftyChangesTheEdgesOfEachHandle) {
    const TwipsBox s{1000, 2000, 3000, 1500};
    const ResizeCase cases[] = {
        {0, {1100, 2050, 2900, 1450}}, // corner moves by the drag, size shrinks by it
        {1, {1000, 2050, 3000, 1450}}, // top edge only
        {2, {1000, 2050, 3100, 1450}}, {3, {1000, 2000, 3100, 1500}}, // width only
        {4, {1000, 2000, 3100, 1550}}, {5, {1000, 2000, 3000, 1550}},
        {6, {1100, 2000, 2900, 1550}}, {7, {1100, 2000, 2900, 1500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resizedBox(c.handle, s, 100, 50), c.expected) << "handle " << c.handle;
}

TEST(ResizedBox, LargeCanvasesDoNotWrapAt16Bits) {
    const TwipsBox s{30000, 30000, 2000, 2000};
    EXPECT_EQ(resizedBox(4, s, 5000, 6000), (TwipsBox{30000, 30000, 7000, 8000}));
    EXPECT_EQ(resizedBox(0, s, 4000, 0).left, 34000);
}

TEST(BoxApplicable, ANarrowerOrLowerBoxThanOneHandleIsRefused) {
    struct Case {
        TwipsBox box;
        bool ok;
    } cases[] = {
        {{0, 0, 100, 100}, true},   {{0, 0, 99, 500}, false}, {{0, 0, 500, 99}, false},
        {{0, 0, -200, 400}, false}, {{0, 0, 400, -1}, false}, {{-50, -50, 2000, 1000}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBoxApplicable(c.box), c.ok) << c.box.width << " x " << c.box.height;
}

TEST(HandleCursor, SizingPointersByCornerAndEdge) {
    const Qt::CursorShape expected[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                        Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                        Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < kHandleCount; ++i)
        EXPECT_EQ(handleCursor(i), expected[i]) << "handle " << i;
}

// ---- widgets ----

class Handles : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.resize(800, 600);
        panel = new QWidget(&canvas);
        panel->setGeometry(50, 200, 600, 300);
        canvas.show();
        handles = std::make_unique<SelectionHandles>();
    }
    QPoint centre(int i) { return handles->handle(i)->rect().center(); }
    QWidget canvas;
    QWidget* panel = nullptr;
    std::unique_ptr<SelectionHandles> handles;
};

TEST_F(Handles, PlacedInTheSelectionsContainerAndHiddenForNone) {
    const TwipsBox o{1500, 750, 3000, 1500}; // pixels 100, 50, 200, 100
    handles->placeAround(panel, o);
    ASSERT_TRUE(handles->isShown());
    for (int i = 0; i < kHandleCount; ++i) {
        auto* h = handles->handle(i);
        EXPECT_EQ(h->parentWidget(), panel);
        EXPECT_TRUE(h->isVisible());
        const QPoint tw = handlePlace(i, o);
        EXPECT_EQ(h->pos(), QPoint(zq::ui::twipsToPixels(tw.x()), zq::ui::twipsToPixels(tw.y())));
        EXPECT_EQ(h->size(), QSize(6, 6));
        EXPECT_EQ(h->cursor().shape(), handleCursor(i));
    }
    handles->placeAround(&canvas, o);
    EXPECT_EQ(handles->handle(3)->parentWidget(), &canvas);
    handles->hideAll();
    EXPECT_FALSE(handles->isShown());
    for (int i = 0; i < kHandleCount; ++i)
        EXPECT_FALSE(handles->handle(i)->isVisible());
}

TEST_F(Handles, LeftDragOnEachHandleResizesByThePointer) {
    const TwipsBox o{1500, 1500, 3000, 1500};
    for (int i = 0; i < kHandleCount; ++i) {
        handles->placeAround(panel, o);
        QSignalSpy spy(handles.get(), &SelectionHandles::resized);
        auto* h = handles->handle(i);
        const QPoint from = centre(i);
        QTest::mousePress(h, Qt::LeftButton, {}, from);
        EXPECT_TRUE(handles->dragBox()->isShown());
        QTest::mouseMove(h, from + QPoint(10, 4));
        EXPECT_EQ(handles->rubberBand(), resizedBox(i, o, 150, 60));
        QTest::mouseRelease(h, Qt::LeftButton, {}, from + QPoint(10, 4));
        ASSERT_EQ(spy.count(), 1) << "handle " << i;
        EXPECT_EQ(spy.at(0).at(0).value<TwipsBox>(), resizedBox(i, o, 150, 60)) << "handle " << i;
        EXPECT_FALSE(handles->dragBox()->isShown()) << "no rubber band left behind";
    }
}

TEST_F(Handles, RightButtonOrModifierStartsNoResize) {
    const TwipsBox o{1500, 1500, 3000, 1500};
    handles->placeAround(panel, o);
    QSignalSpy spy(handles.get(), &SelectionHandles::resized);
    auto* h = handles->handle(4);
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
    } cases[] = {{Qt::RightButton, {}},
                 {Qt::LeftButton, Qt::ShiftModifier},
                 {Qt::LeftButton, Qt::ControlModifier},
                 {Qt::LeftButton, Qt::AltModifier}};
    for (const auto& c : cases) {
        QTest::mousePress(h, c.button, c.mods, centre(4));
        EXPECT_FALSE(handles->isResizing());
        EXPECT_FALSE(handles->dragBox()->isShown());
        QTest::mouseMove(h, centre(4) + QPoint(20, 20));
        QTest::mouseRelease(h, c.button, c.mods, centre(4) + QPoint(20, 20));
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(Handles, BoxPastTheOppositeEdgeIsNotAppliedAndHandlesStay) {
    const TwipsBox o{1500, 1500, 1500, 1500}; // 100 x 100 pixels
    handles->placeAround(panel, o);
    QSignalSpy spy(handles.get(), &SelectionHandles::resized);
    auto* h = handles->handle(3);
    QTest::mousePress(h, Qt::LeftButton, {}, centre(3));
    QTest::mouseMove(h, centre(3) + QPoint(-150, 0)); // right edge dragged past the left edge
    QTest::mouseRelease(h, Qt::LeftButton, {}, centre(3) + QPoint(-150, 0));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(handles->object(), o);
    EXPECT_TRUE(handles->isShown());
    const QPoint tw = handlePlace(3, o);
    EXPECT_EQ(h->pos(), QPoint(zq::ui::twipsToPixels(tw.x()), zq::ui::twipsToPixels(tw.y())));
    EXPECT_FALSE(handles->dragBox()->isShown());
}

TEST_F(Handles, InterruptedOrStrayEventsApplyNothing) {
    const TwipsBox o{1500, 1500, 3000, 1500};
    handles->placeAround(panel, o);
    QSignalSpy spy(handles.get(), &SelectionHandles::resized);
    // A release or move with no press.
    handles->picBorder_MouseMove(2, 1, 0, 500, 500);
    handles->picBorder_MouseUp(2, 1, 0, 500, 500);
    // A press, then the selection goes away before the release.
    handles->picBorder_MouseDown(4, 1, 0, 50, 50);
    handles->hideAll();
    handles->picBorder_MouseUp(4, 1, 0, 800, 800);
    // A press, then the release arrives on another handle.
    handles->placeAround(panel, o);
    handles->picBorder_MouseDown(4, 1, 0, 50, 50);
    handles->picBorder_MouseUp(5, 1, 0, 800, 800);
    EXPECT_EQ(spy.count(), 0);
    // A second press without a release starts afresh from the object's box.
    handles->picBorder_MouseDown(4, 1, 0, 50, 50);
    handles->picBorder_MouseMove(4, 1, 0, 2000, 2000);
    handles->picBorder_MouseDown(4, 1, 0, 50, 50);
    handles->picBorder_MouseUp(4, 1, 0, 80, 50);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<TwipsBox>(), (TwipsBox{1500, 1500, 3030, 1500}));
}

TEST_F(Handles, ContainerRemovedDuringAResizeIsHarmless) {
    auto* doomed = new QWidget(&canvas);
    doomed->setGeometry(0, 0, 300, 300);
    doomed->show();
    handles->placeAround(doomed, {300, 300, 1500, 1500});
    QSignalSpy spy(handles.get(), &SelectionHandles::resized);
    handles->picBorder_MouseDown(4, 1, 0, 50, 50);
    delete doomed; // takes the handles with it
    handles->picBorder_MouseMove(4, 1, 0, 500, 500);
    handles->picBorder_MouseUp(4, 1, 0, 500, 500);
    EXPECT_EQ(spy.count(), 0);
    handles->placeAround(panel, {300, 300, 1500, 1500}); // made again in the new container
    EXPECT_TRUE(handles->isShown());
    EXPECT_EQ(handles->handle(0)->parentWidget(), panel);
}

TEST(DragBoxWidget, YellowOutlineOverTheContainerThatNeverTakesTheMouse) {
    QWidget container;
    container.resize(400, 300);
    container.setStyleSheet("background: black");
    container.setAutoFillBackground(true);
    container.show();
    DragBox band(&container);
    band.DrawDragBox(&container, 3000, 1500, 1500, 750, 2); // drawn from the lower right
    EXPECT_EQ(band.box(), (TwipsBox{1500, 750, 1500, 750}));
    EXPECT_TRUE(band.testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage shot = container.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(150, 50)), QColor(Qt::yellow)) << "top edge";
    EXPECT_EQ(QColor(shot.pixel(100, 75)), QColor(Qt::yellow)) << "left edge";
    EXPECT_NE(QColor(shot.pixel(150, 75)), QColor(Qt::yellow)) << "unfilled";
    band.hideBox();
    EXPECT_NE(QColor(container.grab().toImage().pixel(150, 50)), QColor(Qt::yellow));
}

class SizingFrame : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(1000, 800);
        canvas = new QWidget(&area);
        canvas->resize(400, 300);
        area.show();
        frame = std::make_unique<CanvasSizingFrame>(canvas, [this](QSize s) {
            ++resizes;
            canvas->resize(s);
        });
    }
    void drag(CanvasSizingFrame::Grip g, QPoint by, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers mods = {}) {
        QWidget* w = frame->grip(g);
        const QPoint at = w->rect().center();
        QTest::mousePress(w, button, mods, at);
        QTest::mouseMove(w, at + by);
        QTest::mouseRelease(w, button, mods, at + by);
    }
    QWidget area;
    QWidget* canvas = nullptr;
    std::unique_ptr<CanvasSizingFrame> frame;
    int resizes = 0;
};

TEST_F(SizingFrame, EachGripResizesItsEdgesAndReportsOnceAtTheRelease) {
    frame->setShown(true);
    struct Case {
        CanvasSizingFrame::Grip grip;
        QPoint by;
        QSize expected;
    } cases[] = {{CanvasSizingFrame::Right, {30, 20}, {430, 300}},
                 {CanvasSizingFrame::Bottom, {30, 20}, {430, 320}},
                 {CanvasSizingFrame::Corner, {-30, -20}, {400, 300}},
                 {CanvasSizingFrame::Corner,
                  {-1000, -1000},
                  {CanvasSizingFrame::kMinPixels, CanvasSizingFrame::kMinPixels}}};
    for (const auto& c : cases) {
        QSignalSpy spy(frame.get(), &CanvasSizingFrame::userResized);
        drag(c.grip, c.by);
        EXPECT_EQ(canvas->size(), c.expected);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toSize(), c.expected);
        // The grips follow the new edges.
        EXPECT_EQ(frame->grip(CanvasSizingFrame::Right)->geometry().right(), canvas->width() - 1);
        EXPECT_EQ(frame->grip(CanvasSizingFrame::Bottom)->geometry().bottom(), canvas->height() - 1);
    }
}

TEST_F(SizingFrame, CodeResizesHiddenFrameAndOtherButtonsReportNothing) {
    QSignalSpy spy(frame.get(), &CanvasSizingFrame::userResized);
    drag(CanvasSizingFrame::Corner, {50, 50}); // hidden: not even reachable by the user
    EXPECT_FALSE(frame->grip(CanvasSizingFrame::Corner)->isVisible());
    frame->setShown(true);
    canvas->resize(500, 350); // a template load moving the canvas
    drag(CanvasSizingFrame::Corner, {50, 50}, Qt::RightButton);
    drag(CanvasSizingFrame::Corner, {50, 50}, Qt::LeftButton, Qt::ShiftModifier);
    drag(CanvasSizingFrame::Corner, {0, 0}); // a click without movement
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(canvas->size(), QSize(500, 350));
    EXPECT_TRUE(frame->grip(CanvasSizingFrame::Corner)->isVisible());
    EXPECT_EQ(frame->grip(CanvasSizingFrame::Corner)->geometry().bottomRight(), QPoint(499, 349));
    frame->setShown(false);
    for (auto g : {CanvasSizingFrame::Right, CanvasSizingFrame::Bottom, CanvasSizingFrame::Corner})
        EXPECT_FALSE(frame->grip(g)->isVisible());
}

TEST_F(SizingFrame, FrameTakenAwayDuringADragEndsIt) {
    frame->setShown(true);
    QSignalSpy spy(frame.get(), &CanvasSizingFrame::userResized);
    QWidget* w = frame->grip(CanvasSizingFrame::Corner);
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    frame->setShown(false); // another object was selected
    frame->gripMoved(w->mapToGlobal(w->rect().center()) + QPoint(80, 80));
    frame->gripReleased(w->mapToGlobal(w->rect().center()) + QPoint(80, 80));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(canvas->size(), QSize(400, 300));
}

} // namespace
