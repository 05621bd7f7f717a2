/*
 * Pins down the geometry of the crop overlay: whether it shows at all, where the crop lies in
 * preview pixels, where that rectangle falls on the canvas, and which shapes draw it. One
 * rectangle type runs through the last three steps, so the result of each can feed the next. The
 * expected numbers are worked out by hand, chiefly to fix how fractions are rounded.
 */
#include "editor/canvas/CropOverlay.h"

#include <gtest/gtest.h>

namespace lumigraf::editor::canvas {
namespace {

TEST(CropOverlay, ShownOnTheCropTabUnlessTheFirstCropLayerIsOff) {
    const struct {
        TLayerKind tab;
        bool hasCropLayer;
        // Has no say without a crop layer: the first row passes false here and still expects the
        // overlay.
        bool firstEnabled;
        bool shown;
    } cases[] = {
        {lkCrop, false, false, true}, // no crop layer: the panel's values are shown
        {lkCrop, true, true, true},
        {lkCrop, true, false, false}, // the only crop layer is switched off
        {lkText, false, false, false},
        {lkResize, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tab << c.hasCropLayer << c.firstEnabled);
        EXPECT_EQ(cropOverlayShown(c.tab, c.hasCropLayer, c.firstEnabled), c.shown);
    }
}

TEST(CropOverlay, CropRectFromPercentagesRoundsHalvesToEven) {
    const CropPanelValues panel{CropUnits::Percent, 12.5, 25, 62.5, 87.5};
    // 20 x 12.5 % = 2.5 -> 2, 20 x 62.5 % = 12.5 -> 12, 10 x 25 % = 2.5 -> 2,
    // 10 x 87.5 % = 8.75 -> 9.
    EXPECT_EQ(CropRect(panel, {20, 10}, {0.5, 0.5}), (RectEdges{2, 2, 12, 9}));
}

TEST(CropOverlay, CropRectFromPixelsFollowsThePreviewScales) {
    // Pixel edges are in full-size picture coordinates. The second check uses a different scale
    // for each axis, so swapping the two would show.
    const CropPanelValues panel{CropUnits::Pixels, 101, 50, 900, 701};
    EXPECT_EQ(CropRect(panel, {1000, 800}, {1.0, 1.0}), (RectEdges{101, 50, 900, 701}));
    // 50.5 -> 50, 20, 450, 280.4 -> 280.
    EXPECT_EQ(CropRect(panel, {500, 320}, {0.5, 0.4}), (RectEdges{50, 20, 450, 280}));
}

TEST(CropOverlay, CanvasPositionRoundsTheZoomedEdgeThenAddsMarginAndScroll) {
    const RectEdges crop{10, 20, 91, 60};
    const CanvasMapping fit{4.33, 4.32, 0, 57, {}};
    // 43.3 -> 43, 86.4 -> 86 + 57, 394.03 -> 394, 259.2 -> 259 + 57.
    EXPECT_EQ(cropRectOnCanvas(crop, fit), (RectEdges{43, 143, 394, 316}));
    // With zoom 1 and no margin only the scroll is left, and it is subtracted: 10 - 5 = 5 across,
    // 20 - 15 = 5 down.
    const CanvasMapping scrolled{1.0, 1.0, 0, 0, {5, 15}};
    EXPECT_EQ(cropRectOnCanvas(crop, scrolled), (RectEdges{5, 5, 86, 45}));
}

TEST(CropOverlay, WhiteFrameAndHandlesThenBlackOnesOnePixelFurtherOut) {
    const RectEdges r{10, 20, 111, 81};
    const std::vector<OverlayShape> shapes = cropOverlayShapes(r);
    // Two passes of one frame and eight handles each: white at 0 to 8, black at 9 to 17.
    ASSERT_EQ(shapes.size(), 18u);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    EXPECT_EQ(shapes[0], (OverlayShape{white, true, r}));
    EXPECT_EQ(shapes[9], (OverlayShape{black, true, {9, 19, 112, 82}}));
    // Corners, then the middles of the left, right, top and bottom edges; the middle
    // is L + (R - L) div 2.
    const QPoint centres[] = {{10, 20}, {111, 20}, {111, 81}, {10, 81},
                              {10, 50}, {111, 50}, {60, 20},  {60, 81}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const QPoint c = centres[i];
        EXPECT_EQ(shapes[1 + i],
                  (OverlayShape{white, false, {c.x() - 3, c.y() - 3, c.x() + 3, c.y() + 3}}));
        EXPECT_EQ(shapes[10 + i],
                  (OverlayShape{black, false, {c.x() - 4, c.y() - 4, c.x() + 4, c.y() + 4}}));
    }
}

TEST(CropOverlay, MiddleOfAnInvertedRectangleTruncatesTowardZero) {
    const std::vector<OverlayShape> shapes = cropOverlayShapes({11, 0, 0, 10});
    // 11 + (0 - 11) div 2 = 11 - 5 = 6.
    EXPECT_EQ(shapes[7].edges.left, 6 - 3);
}

} // namespace
} // namespace lumigraf::editor::canvas
