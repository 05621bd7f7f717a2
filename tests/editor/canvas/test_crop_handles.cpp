/*
 * Checks the geometry behind the crop handles: how near the mouse must be, which handle a point
 * hits, and which cursor and edges belong to each. handleTolerance picks the grip from the picture
 * size, and hitsHandle tests one handle at that distance. Where several match, the order of
 * kCropHandles decides.
 */
#include "editor/canvas/CropHandles.h"

#include <gtest/gtest.h>
#include <optional>

namespace lumigraf::editor::canvas {
namespace {

// Reaching 1024 across or 768 down is enough for 16; both sides have to stay below for 8.
TEST(CropHandles, LargePicturesGetTheWiderGrip) {
    EXPECT_EQ(handleTolerance({1200, 700}), 16);
    EXPECT_EQ(handleTolerance({1000, 700}), 8);
    EXPECT_EQ(handleTolerance({1024, 100}), 16);
    EXPECT_EQ(handleTolerance({1023, 767}), 8);
    EXPECT_EQ(handleTolerance({100, 768}), 16);
}

// The first handle in testing order that the point hits.
std::optional<CropHandle> firstHit(QPointF p, const CropBox& box, double t) {
    // Corners must come before any other match can win, so changing the order of kCropHandles
    // changes the result wherever grips overlap.
    for (const CropHandle handle : kCropHandles) {
        if (hitsHandle(handle, p, box, t)) {
            return handle;
        }
    }
    return std::nullopt;
}

// The distance is taken per axis: (107.9, 92.1) is 7.9 off both ways and hits, though it is over
// 11 away in a straight line. An edge matches only beyond the reach of its corners, so at exactly
// 8 from a corner neither matches. With t = 16 the same point (100, 108) belongs to the corner.
TEST(CropHandles, CornersWinAndEdgesKeepClearOfThem) {
    const CropBox box{100, 100, 300, 200};
    const struct {
        QPointF mouse;
        double tolerance;
        std::optional<CropHandle> hit;
    } cases[] = {
        {{100, 100}, 8, CropHandle::TopLeft},   {{107.9, 92.1}, 8, CropHandle::TopLeft},
        {{108, 100}, 8, std::nullopt}, // the distance must stay below t
        {{296, 104}, 8, CropHandle::TopRight},  {{300, 200}, 8, CropHandle::BottomRight},
        {{95, 195}, 8, CropHandle::BottomLeft}, {{100, 150}, 8, CropHandle::Left},
        {{100, 108}, 8, std::nullopt}, // neither a corner nor clear of it
        {{100, 108}, 16, CropHandle::TopLeft},  {{305, 150}, 8, CropHandle::Right},
        {{200, 97}, 8, CropHandle::Top},        {{200, 210}, 16, CropHandle::Bottom},
        {{200, 150}, 8, std::nullopt},          {{120, 150}, 16, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mouse.x() << "," << c.mouse.y() << " t " << c.tolerance);
        EXPECT_EQ(firstHit(c.mouse, box, c.tolerance), c.hit);
    }
}

TEST(CropHandles, TinyRectanglesGiveTheirEdgesToTheCorners) {
    // Corners 10 apart overlap with t = 8: the top-left corner is tested first.
    EXPECT_EQ(firstHit({105, 105}, {100, 100, 110, 110}, 8), CropHandle::TopLeft);
    // This point is 4 from the top-right corner on both axes and 6 across from the top-left one.
    // Being nearer does not count, only being tested first.
    EXPECT_EQ(firstHit({106, 104}, {100, 100, 110, 110}, 8), CropHandle::TopLeft);
}

// A corner moves one edge on each axis, a side handle only one, with None for the other axis.
// Opposite corners share a diagonal cursor, so the cursor alone does not tell which handle was
// hit.
TEST(CropHandles, CursorsAndEdgesOfEachHandle) {
    const struct {
        CropHandle handle;
        CanvasCursor cursor;
        CropEdge x;
        CropEdge y;
    } cases[] = {
        {CropHandle::TopLeft, CanvasCursor::ResizeNwSe, CropEdge::Left, CropEdge::Top},
        {CropHandle::TopRight, CanvasCursor::ResizeNeSw, CropEdge::Right, CropEdge::Top},
        {CropHandle::BottomRight, CanvasCursor::ResizeNwSe, CropEdge::Right, CropEdge::Bottom},
        {CropHandle::BottomLeft, CanvasCursor::ResizeNeSw, CropEdge::Left, CropEdge::Bottom},
        {CropHandle::Left, CanvasCursor::SplitHorizontal, CropEdge::Left, CropEdge::None},
        {CropHandle::Right, CanvasCursor::SplitHorizontal, CropEdge::Right, CropEdge::None},
        {CropHandle::Top, CanvasCursor::SplitVertical, CropEdge::None, CropEdge::Top},
        {CropHandle::Bottom, CanvasCursor::SplitVertical, CropEdge::None, CropEdge::Bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.handle));
        EXPECT_EQ(handleCursor(c.handle), c.cursor);
        EXPECT_EQ(handleEdges(c.handle).xEdge, c.x);
        EXPECT_EQ(handleEdges(c.handle).yEdge, c.y);
    }
}

} // namespace
} // namespace lumigraf::editor::canvas
