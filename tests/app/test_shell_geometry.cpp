/*
 * Checks the arithmetic behind the program's windows without opening any: the region that gives a
 * window its cut corners, the position that centres one window on the screen or over another, and
 * the distance a wheel message scrolls the list. Each test passes plain sizes, points and
 * rectangles to a function and compares the result with worked numbers. The tests share no state
 * and can run in any order.
 */
#include "app/WheelRule.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/WindowShape.h"

#include <gtest/gtest.h>

using namespace lumigraf;

namespace {

TEST(WindowShape, RoundedRectangleFromOneOneWithCutCorners) {
    const QSize size(842, 528);
    const QRegion region = roundedWindowRegion(size);
    // The box covers columns 1 to 841 and rows 1 to 527, so it is one pixel narrower and lower
    // than the window.
    EXPECT_EQ(region.boundingRect(), QRect(1, 1, 841, 527));
    // Row 0, column 0 and everything from (width, height) on lie outside.
    EXPECT_FALSE(region.contains(QPoint(0, 200)));
    EXPECT_FALSE(region.contains(QPoint(400, 0)));
    EXPECT_FALSE(region.contains(QPoint(842, 200)));
    EXPECT_FALSE(region.contains(QPoint(400, 528)));
    // Edges away from the corners are in.
    EXPECT_TRUE(region.contains(QPoint(1, 200)));
    EXPECT_TRUE(region.contains(QPoint(841, 200)));
    EXPECT_TRUE(region.contains(QPoint(400, 1)));
    EXPECT_TRUE(region.contains(QPoint(400, 527)));
    // Each corner loses its outermost pixels, the same at all four.
    for (const QPoint corner : {QPoint(1, 1), QPoint(841, 1), QPoint(1, 527), QPoint(841, 527)}) {
        EXPECT_FALSE(region.contains(corner)) << corner.x() << "," << corner.y();
    }
    // Each pair marks where the cut ends. At the top left, (1,1), (2,1) and (1,2) are out, while
    // (3,1), (2,2) and (1,3) are in.
    for (const auto& [inside, outside] : {std::pair{QPoint(3, 1), QPoint(2, 1)},
                                          {QPoint(839, 1), QPoint(840, 1)},
                                          {QPoint(3, 527), QPoint(2, 527)},
                                          {QPoint(839, 527), QPoint(840, 527)},
                                          {QPoint(2, 2), QPoint(1, 2)},
                                          {QPoint(1, 3), QPoint(1, 2)}}) {
        EXPECT_TRUE(region.contains(inside)) << inside.x() << "," << inside.y();
        EXPECT_FALSE(region.contains(outside)) << outside.x() << "," << outside.y();
    }
    // The corners cut only a few pixels each.
    const int area = [&] {
        // The rectangles of a QRegion do not overlap, so their areas can simply be added.
        int total = 0;
        for (const QRect& r : region) {
            total += r.width() * r.height();
        }
        return total;
    }();
    // At most 35 pixels may be missing in total, fewer than nine per corner on average.
    EXPECT_GT(area, 841 * 527 - 4 * 9);
    EXPECT_LT(area, 841 * 527);
}

TEST(WindowShape, TinyWindowsGetAnEmptyOrSmallRegion) {
    // The region starts at (1,1), so a window one pixel wide and high has nothing left to show.
    EXPECT_TRUE(roundedWindowRegion(QSize(1, 1)).isEmpty());
    EXPECT_TRUE(roundedWindowRegion(QSize(0, 10)).isEmpty());
    const QRegion small = roundedWindowRegion(QSize(4, 4));
    EXPECT_TRUE(QRect(1, 1, 3, 3).contains(small.boundingRect()));
}

TEST(Centring, HalvesAreTruncatedOnEachSide) {
    // 960 - 421 = 539 across and 540 - 264 = 276 down.
    EXPECT_EQ(centredOnScreen({1920, 1080}, {842, 528}), QPoint(539, 276));
    EXPECT_EQ(centredOnScreen({1025, 769}, {431, 239}), QPoint(512 - 215, 384 - 119));
    // Here the order of rounding shows: 421 - 181 = 240, whereas halving the difference 842 - 363
    // would give 239.
    EXPECT_EQ(centredOver(QRect(100, 50, 842, 528), {363, 197}),
              QPoint(100 + 421 - 181, 50 + 264 - 98));
}

struct WheelCase {
    QPoint cursor;
    int delta;
    int pixels;
};

class WheelRule : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelRule, OnlyWholeNotchesStrictlyInsideScroll) {
    // The edges lie at x 1000 and 1433 and at y 500 and 736, so the outermost points that scroll
    // are (1001,501) and (1432,735).
    const QRect box(1000, 500, 433, 236); // the list on screen
    EXPECT_EQ(wheelScrollPixels(GetParam().cursor, box, GetParam().delta), GetParam().pixels);
}

// Only a delta of exactly 120 or -120 scrolls, by 58 pixels the opposite way; 240 gives 0, not two
// rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelRule,
    testing::Values(WheelCase{{1200, 600}, 120, -58}, WheelCase{{1200, 600}, -120, 58},
                    WheelCase{{1200, 600}, 240, 0}, WheelCase{{1200, 600}, 60, 0},
                    WheelCase{{1200, 600}, -1, 0}, WheelCase{{1200, 600}, 0, 0},
                    // edges are outside
                    WheelCase{{1000, 600}, 120, 0}, WheelCase{{1433, 600}, 120, 0},
                    WheelCase{{1200, 500}, 120, 0}, WheelCase{{1200, 736}, -120, 0},
                    WheelCase{{1001, 501}, 120, -58}, WheelCase{{1432, 735}, -120, 58},
                    WheelCase{{100, 100}, 120, 0}),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::to_string(info.index); });

} // namespace
