/*
 * Checks the arithmetic of the thumbnail strip: its width, the cells drawn at a scroll position,
 * the picture a click picks and the distance a wheel turn moves. All of it rests on cells 74
 * pixels wide. The strip's left edge goes negative as it scrolls, and the cells are laid out
 * inside a buffer that bufferX places on the strip.
 */
#include "editor/canvas/ThumbnailStrip.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lumigraf::editor::canvas {
namespace {

TEST(ThumbnailStrip, WidthHasACellPerPictureAndTenPixelsMore) {
    EXPECT_EQ(stripWidth(0), 10);
    // 3 x 74 + 10 = 232.
    EXPECT_EQ(stripWidth(3), 232);
}

TEST(ThumbnailStrip, AnEmptyListDrawsNoCells) {
    EXPECT_TRUE(layoutStrip(0, 0, -1).cells.empty());
}

TEST(ThumbnailStrip, DrawsSixteenCellsFromTheFirstVisibleOne) {
    const struct {
        int stripLeft;
        int entryCount;
        int first;
        int last;
    } cases[] = {
        {0, 3, 0, 2},     {0, 40, 0, 15},      {-73, 40, 0, 15},
        {-74, 40, 1, 16}, {-1000, 40, 13, 28}, {-2000, 30, 27, 29},
    };
    // The first cell is the scrolled distance div 74: 1000 div 74 = 13. The last is 15 further on,
    // or the final picture if that comes sooner: 2000 div 74 = 27, but 30 entries end at 29.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stripLeft);
        const StripPaint paint = layoutStrip(c.stripLeft, c.entryCount, -1);
        ASSERT_FALSE(paint.cells.empty());
        EXPECT_EQ(paint.cells.front().index, c.first);
        EXPECT_EQ(paint.cells.back().index, c.last);
        EXPECT_EQ(paint.bufferX, c.first * 74);
    }
}

TEST(ThumbnailStrip, CellsAreDrawnInTheBufferFromItsLeftEdge) {
    const StripPaint paint = layoutStrip(-150, 10, 4);
    EXPECT_EQ(paint.buffer, QSize(789, 73));
    ASSERT_EQ(paint.cells.size(), 8u); // cells 2 .. 9
    EXPECT_EQ(paint.cells[0], (StripCell{2, false, {8, 3, 82, 60}, {12, 6}}));
    // Cell 4 is the third drawn, so it starts at 8 + 2 x 74 = 156.
    EXPECT_EQ(paint.cells[2], (StripCell{4, true, {156, 3, 230, 60}, {160, 6}}));
    EXPECT_EQ(std::count_if(paint.cells.begin(), paint.cells.end(),
                            [](const StripCell& cell) { return cell.current; }),
              1);
}

TEST(ThumbnailStrip, ClickPicksTheCellUnderTheMouse) {
    const struct {
        int x;
        int pressX;
        int entryCount;
        int picture;
    } cases[] = {
        {0, 0, 5, 0},    {73, 0, 5, 0},   {74, 0, 5, 1},
        {369, 0, 5, 4},  {2000, 0, 5, 4}, // right of the last cell: the last picture
        {-5, 150, 5, 2},                  // a release outside takes the press's x
        {-5, -80, 5, 0},                  // never below the first picture
        {100, 0, 0, -1},
    };
    // For the release outside, 150 div 74 = 2. With no pictures the answer is -1, which callers
    // must not use as an index.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(stripPictureAt(c.x, c.pressX, c.entryCount), c.picture);
    }
}

TEST(ThumbnailStrip, WheelMovesByTheBarMaximumOverTheEntryCount) {
    const QRect box(116, 582, 689, 73);
    // 1000 / 30 gives 33, and the step's sign is opposite to the wheel's.
    EXPECT_EQ(stripWheelStep({300, 600}, box, 120, 1000, 30), -33);
    EXPECT_EQ(stripWheelStep({300, 600}, box, -120, 1000, 30), 33);
    EXPECT_EQ(stripWheelStep({300, 600}, box, 240, 1000, 30), 0);
    // The box's own left column, x 116, already counts as outside.
    EXPECT_EQ(stripWheelStep({116, 600}, box, 120, 1000, 30), 0);
    EXPECT_EQ(stripWheelStep({300, 600}, box, 120, 1000, 0), 0);
}

} // namespace
} // namespace lumigraf::editor::canvas
