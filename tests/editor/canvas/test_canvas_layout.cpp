/*
 * Checks layoutCanvas, which works out how a picture sits on the 433 x 330 canvas in each zoom
 * mode. From the mode, the sizes and the scroll positions it yields the displayed size, the slice
 * of it that is visible, where that slice lands, the margins around it and the scroll ranges. A
 * table covers pictures smaller and larger than the canvas on either axis; the later tests cover
 * the zoom factors and ViewRect.
 */
#include "editor/canvas/CanvasLayout.h"

#include <gtest/gtest.h>
#include <optional>

namespace lumigraf::editor::canvas {
namespace {

using Range = std::optional<ScrollRange>;
// A range that is present but disabled, as TrueSize and Stepped give for an axis that fits. Fit
// gives no range at all, which the table writes as {}.
constexpr ScrollRange kOff{};

struct Case {
    const char* name;
    ZoomMode mode;
    QSize picture;
    // The size reached by stepped zooming; the other two modes derive their size without it.
    QSize displayBitmap;
    QPoint scroll;
    QSize shown;
    // Measured in the displayed picture, after zooming, not in pixels of the original.
    QRect source;
    QPoint target;
    DisplayMargin margin;
    Range horizontal;
    Range vertical;
};

// A range is the displayed size minus the canvas: 800 - 433 = 367 across, 1000 - 330 = 670 down.
// Scroll positions on an axis that fits are ignored. Spare pixels are split unevenly by TrueSize,
// 133 into 66 and 67, whereas the one-axis Stepped case cuts 129 to 64 and 64. Fit scales 100 x 50
// by 4.33, and 216.5 becomes the even 216.
const Case kCases[] = {
    {"true size, small picture centred, odd pixel right",
     ZoomMode::TrueSize,
     {300, 200},
     {},
     {},
     {300, 200},
     {0, 0, 300, 200},
     {66, 65},
     {66, 67, 65, 65},
     kOff,
     kOff},
    {"true size, wide picture from the top edge",
     ZoomMode::TrueSize,
     {800, 200},
     {},
     {100, 0},
     {800, 200},
     {100, 0, 433, 200},
     {0, 0},
     {},
     ScrollRange{true, 367},
     kOff},
    {"true size, scroll positions past the range are held in it",
     ZoomMode::TrueSize,
     {1000, 1000},
     {},
     {900, 900},
     {1000, 1000},
     {567, 670, 433, 330},
     {0, 0},
     {},
     ScrollRange{true, 567},
     ScrollRange{true, 670}},
    {"fit enlarges, the height rounds half to even",
     ZoomMode::Fit,
     {100, 50},
     {},
     {5, 5},
     {433, 216},
     {0, 0, 433, 216},
     {0, 57},
     {0, 0, 57, 57},
     {},
     {}},
    {"fit reduces the same way",
     ZoomMode::Fit,
     {2000, 1000},
     {},
     {},
     {433, 216},
     {0, 0, 433, 216},
     {0, 57},
     {0, 0, 57, 57},
     {},
     {}},
    {"fit, tall picture centred across",
     ZoomMode::Fit,
     {50, 100},
     {},
     {},
     {165, 330},
     {0, 0, 165, 330},
     {134, 0},
     {134, 134, 0, 0},
     {},
     {}},
    {"stepped, smaller in both centred",
     ZoomMode::Stepped,
     {600, 400},
     {300, 200},
     {7, 7},
     {300, 200},
     {0, 0, 300, 200},
     {66, 65},
     {66, 67, 65, 65},
     kOff,
     kOff},
    {"stepped, wider only: a slice with equal top and bottom margins",
     ZoomMode::Stepped,
     {600, 400},
     {500, 201},
     {40, 99},
     {500, 201},
     {40, 0, 433, 201},
     {0, 64},
     {0, 0, 64, 64},
     ScrollRange{true, 67},
     kOff},
    {"stepped, taller only: the mirror case",
     ZoomMode::Stepped,
     {600, 400},
     {301, 401},
     {99, 30},
     {301, 401},
     {0, 30, 301, 330},
     {66, 0},
     {66, 66, 0, 0},
     kOff,
     ScrollRange{true, 71}},
    {"stepped, larger in both from the scroll positions",
     ZoomMode::Stepped,
     {600, 400},
     {1000, 800},
     {10, 20},
     {1000, 800},
     {10, 20, 433, 330},
     {0, 0},
     {},
     ScrollRange{true, 567},
     ScrollRange{true, 470}},
};

TEST(CanvasLayout, PlacesThePictureForEachZoomMode) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CanvasLayout layout = layoutCanvas(c.mode, c.picture, c.displayBitmap, c.scroll);
        EXPECT_EQ(layout.displaySize, c.shown);
        EXPECT_EQ(layout.resampled, c.mode != ZoomMode::TrueSize);
        EXPECT_EQ(layout.source, c.source);
        EXPECT_EQ(layout.target, c.target);
        EXPECT_EQ(layout.margin, c.margin);
        EXPECT_EQ(layout.horizontal, c.horizontal);
        EXPECT_EQ(layout.vertical, c.vertical);
    }
}

TEST(CanvasLayout, ZoomIsDisplayedPixelsPerPicturePixel) {
    const CanvasLayout fit = layoutCanvas(ZoomMode::Fit, {100, 50}, {}, {});
    // The factors come from the rounded size, so they can differ by axis: 433 / 100 is 4.33 but
    // 216 / 50 is 4.32. Mouse positions need both.
    EXPECT_DOUBLE_EQ(fit.DisplayZoomX, 4.33);
    EXPECT_DOUBLE_EQ(fit.DisplayZoomY, 4.32);
    const CanvasLayout stepped = layoutCanvas(ZoomMode::Stepped, {800, 400}, {400, 300}, {});
    EXPECT_DOUBLE_EQ(stepped.DisplayZoomX, 0.5);
    EXPECT_DOUBLE_EQ(stepped.DisplayZoomY, 0.75);
    // The 400 x 300 display bitmap is passed to show that true size ignores it.
    const CanvasLayout trueSize = layoutCanvas(ZoomMode::TrueSize, {800, 400}, {400, 300}, {});
    EXPECT_DOUBLE_EQ(trueSize.DisplayZoomX, 1.0);
    EXPECT_DOUBLE_EQ(trueSize.DisplayZoomY, 1.0);
}

TEST(CanvasLayout, OnlyTrueSizeTakesViewRectFromTheScrollPositions) {
    const CanvasLayout trueSize = layoutCanvas(ZoomMode::TrueSize, {800, 200}, {}, {100, 0});
    // The rectangle is as large as the canvas, 100 + 433 = 533 across and 330 down, even though
    // the picture is only 200 high. The other modes leave it empty.
    EXPECT_EQ(trueSize.ViewRect, (RectEdges{100, 0, 533, 330}));
    EXPECT_FALSE(layoutCanvas(ZoomMode::Fit, {800, 200}, {}, {}).ViewRect);
    EXPECT_FALSE(layoutCanvas(ZoomMode::Stepped, {800, 200}, {900, 900}, {5, 5}).ViewRect);
}

} // namespace
} // namespace lumigraf::editor::canvas
