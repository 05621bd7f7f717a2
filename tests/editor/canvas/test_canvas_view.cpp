/*
 * Follows CanvasView through loading, zooming, scrolling and painting, and checks canvasWheel on
 * its own. The view keeps the zoom mode, the displayed size, both scroll bars and ViewRect.
 * Zooming starts from the displayed size, and PaintCanvas updates that size along with the zoom
 * factors and margins, so the order of loading, painting and zooming affects the results.
 */
#include "editor/canvas/CanvasView.h"

#include <gtest/gtest.h>

namespace lumigraf::editor::canvas {
namespace {

// Each side rounds its own 5 % step, so zooming out does not undo zooming in: 420 x 315 grows to
// 441 x 331 and shrinks to 419 x 314. The bars' ranges are what exceeds the canvas, 441 - 433 = 8
// and 331 - 330 = 1.
TEST(CanvasView, ZoomStepsGrowByFivePercentOfTheCurrentSize) {
    CanvasView view;
    view.pictureLoaded({400, 300});
    view.zoomIn();
    EXPECT_EQ(view.zoomMode(), ZoomMode::Stepped);
    EXPECT_EQ(view.DisplayBitmap(), QSize(420, 315));
    view.zoomIn(); // 0.05 x 315 = 15.75 rounds to 16
    EXPECT_EQ(view.DisplayBitmap(), QSize(441, 331));
    EXPECT_EQ(view.horizontalBar(), (ScrollBar{true, 8, 0}));
    EXPECT_EQ(view.verticalBar(), (ScrollBar{true, 1, 0}));
    view.zoomOut(); // round(22.05) = 22, round(16.55) = 17
    EXPECT_EQ(view.DisplayBitmap(), QSize(419, 314));
    EXPECT_FALSE(view.horizontalBar().enabled);
}

TEST(CanvasView, ZoomingOutStopsAtTenPixels) {
    CanvasView view;
    view.pictureLoaded({12, 300});
    // Width 12 goes to 11 and then 10, while the height needs many more steps. Each side stops
    // separately, so the proportions are lost.
    for (int i = 0; i < 200; ++i) {
        view.zoomOut();
    }
    // 0.05 x 10 = 0.5 rounds to the even 0.
    EXPECT_EQ(view.DisplayBitmap().width(), 10);
    EXPECT_EQ(view.DisplayBitmap().height(), 10);
}

TEST(CanvasView, ZoomStartsFromTheLastPaintAndALoadedPictureRestartsAtFullSize) {
    CanvasView view;
    view.firstActivation();
    view.pictureLoaded({100, 50});
    ASSERT_TRUE(view.PaintCanvas({100, 50}));
    EXPECT_EQ(view.DisplayBitmap(), QSize(433, 216)); // fitted
    view.zoomIn();
    // Starts from the painted size: 5 % of 433 is 21.65, rounded to 22, and 5 % of 216 is 10.8,
    // rounded to 11.
    EXPECT_EQ(view.DisplayBitmap(), QSize(455, 227));
    view.pictureLoaded({640, 480});
    ASSERT_TRUE(view.PaintCanvas({640, 480}));
    EXPECT_DOUBLE_EQ(view.DisplayZoomX(), 1.0);
    view.zoomIn();
    // Loading has discarded 455 x 227, so the step is taken from 640 x 480: 32 across and 24 down.
    EXPECT_EQ(view.DisplayBitmap(), QSize(672, 504));
}

TEST(CanvasView, FitDisablesAndRewindsTheBars) {
    CanvasView view;
    view.pictureLoaded({1000, 1000});
    view.zoomIn();
    // Gives the bar a position that fit has to clear; the scroll offset used for mouse mapping
    // must go back to 0 with it.
    view.scrollBarChanged(Axis::Horizontal, 200, false);
    view.fit();
    EXPECT_EQ(view.zoomMode(), ZoomMode::Fit);
    EXPECT_EQ(view.horizontalBar(), ScrollBar{});
    EXPECT_EQ(view.verticalBar(), ScrollBar{});
    ASSERT_TRUE(view.PaintCanvas({1000, 1000}));
    EXPECT_EQ(view.mapping().scroll, QPoint(0, 0));
}

TEST(CanvasView, TrueSizeSetsTheBarsFromTheLoadedPicture) {
    CanvasView view;
    view.pictureLoaded({800, 200});
    view.zoomIn();
    view.scrollBarChanged(Axis::Horizontal, 50, false);
    view.trueSize({800, 200});
    EXPECT_EQ(view.zoomMode(), ZoomMode::TrueSize);
    // The zoomed range and the position of 50 are both replaced: 800 - 433 = 367, starting at 0.
    EXPECT_EQ(view.horizontalBar(), (ScrollBar{true, 367, 0}));
    EXPECT_FALSE(view.verticalBar().enabled);
    // Until the next paint the right and bottom edges are one less than the canvas size; painting
    // then sets them to 433 and 330.
    EXPECT_EQ(view.ViewRect(), (RectEdges{0, 0, 432, 329}));
    EXPECT_DOUBLE_EQ(view.DisplayZoomX(), 1.0);
    ASSERT_TRUE(view.PaintCanvas({800, 200}));
    EXPECT_EQ(view.ViewRect(), (RectEdges{0, 0, 433, 330}));
    EXPECT_EQ(view.DisplayBitmap(), QSize(800, 200));
}

TEST(CanvasView, ScrollingMovesViewRectAndPaintsUnlessDisabledOrPanning) {
    CanvasView view;
    view.pictureLoaded({1000, 800});
    view.trueSize({1000, 800});
    EXPECT_TRUE(view.scrollBarChanged(Axis::Horizontal, 120, false));
    EXPECT_TRUE(view.scrollBarChanged(Axis::Vertical, 30, false));
    EXPECT_EQ(view.ViewRect(), (RectEdges{120, 30, 553, 360}));
    // With the last argument true, for panning, the position is taken over but no paint is asked
    // for. The caller has to paint by itself.
    EXPECT_FALSE(view.scrollBarChanged(Axis::Vertical, 40, true));
    EXPECT_EQ(view.ViewRect().top, 40);

    view.trueSize({300, 200});
    // Both sides fit now, so the bar is disabled and its change asks for no paint.
    EXPECT_FALSE(view.scrollBarChanged(Axis::Horizontal, 10, false));
}

TEST(CanvasView, PaintKeepsZoomAndMarginsForTheMouse) {
    CanvasView view;
    view.pictureLoaded({300, 200});
    view.trueSize({300, 200});
    ASSERT_TRUE(view.PaintCanvas({300, 200}));
    EXPECT_EQ(view.displayMargin(), (DisplayMargin{66, 67, 65, 65}));
    // The left and top margins are subtracted, so the first canvas pixel of the picture maps to
    // its origin.
    EXPECT_EQ(view.mapping().pictureAt({66, 65}), QPointF(0, 0));
    EXPECT_EQ(view.ResultBitmap(), QSize(300, 200));
}

TEST(CanvasView, AnEmptyPictureIsNotPainted) {
    CanvasView view;
    EXPECT_FALSE(view.PaintCanvas({0, 0}));
    // One side of zero is enough to refuse the paint.
    EXPECT_FALSE(view.PaintCanvas({100, 0}));
}

// The rectangle covers columns 117 to 549 and rows 180 to 509. Its left border column does not
// count as inside, but its last column and row do. Only a delta of exactly 120 or -120 zooms, so
// 240 and 60 are both ignored.
TEST(CanvasView, OnlyOneWheelNotchStrictlyInsideTheCanvasZooms) {
    const QRect canvas(117, 180, 433, 330);
    const struct {
        QPoint cursor;
        int delta;
        WheelZoom zoom;
    } cases[] = {
        {{300, 300}, 120, WheelZoom::ZoomIn}, {{300, 300}, -120, WheelZoom::ZoomOut},
        {{300, 300}, 240, WheelZoom::None},   {{300, 300}, -240, WheelZoom::None},
        {{300, 300}, 60, WheelZoom::None},    {{117, 300}, 120, WheelZoom::None},
        {{549, 509}, 120, WheelZoom::ZoomIn}, {{550, 300}, 120, WheelZoom::None},
        {{300, 510}, -120, WheelZoom::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x() << "," << c.cursor.y() << " " << c.delta);
        EXPECT_EQ(canvasWheel(c.cursor, canvas, c.delta), c.zoom);
    }
}

} // namespace
} // namespace lumigraf::editor::canvas
