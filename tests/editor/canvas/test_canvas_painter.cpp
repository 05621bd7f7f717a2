/*
 * Paints small pictures through layoutCanvas and the canvas painter and checks single pixels of
 * the result. paintCanvasBitmap gives the picture on a black canvas of fixed size, and
 * paintCanvasImage adds overlay shapes and returns a QImage. Expected values come from the
 * layout's geometry, from the source pixels or from a separate resample of the whole picture.
 * Large areas are sampled in steps to keep the tests quick.
 */
#include "editor/canvas/CanvasPainter.h"
#include "platform/resample/Resample.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace lumigraf::editor::canvas {
namespace {

using test::pixelAt;

// The Rgb value is compared with FastBitmap pixels, the two QRgb values below with QImage pixels,
// which also carry an opaque alpha.
constexpr Rgb kBlack{0, 0, 0};
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlackPixel = qRgb(0, 0, 0);

FastBitmap filled(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    // fill takes blue first, so the colour's fields are passed in reverse.
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

TEST(CanvasPainter, TrueSizeCentresASmallPictureOnBlack) {
    const Rgb grey{128, 128, 128};
    const FastBitmap work = filled(300, 200, grey);
    const FastBitmap canvas =
        paintCanvasBitmap(work, layoutCanvas(ZoomMode::TrueSize, {300, 200}, {}, {}));
    ASSERT_EQ(canvas.width(), kCanvasWidth);
    ASSERT_EQ(canvas.height(), kCanvasHeight);
    // The picture covers columns 66 to 365 and rows 65 to 264. The checks take its two opposite
    // corners and then a neighbour just outside each of the four sides, so a shift by one pixel in
    // either direction fails.
    EXPECT_EQ(pixelAt(canvas, 66, 65), grey);
    EXPECT_EQ(pixelAt(canvas, 365, 264), grey);
    EXPECT_EQ(pixelAt(canvas, 65, 65), kBlack);
    EXPECT_EQ(pixelAt(canvas, 366, 264), kBlack);
    EXPECT_EQ(pixelAt(canvas, 66, 64), kBlack);
    EXPECT_EQ(pixelAt(canvas, 66, 265), kBlack);
}

TEST(CanvasPainter, TrueSizeCopiesFromTheScrollPositionAndLeavesTheRestBlack) {
    const FastBitmap work = test::gradientBitmap(800, 200);
    const FastBitmap canvas =
        paintCanvasBitmap(work, layoutCanvas(ZoomMode::TrueSize, {800, 200}, {}, {100, 0}));
    EXPECT_EQ(pixelAt(canvas, 0, 0), pixelAt(work, 100, 0));
    // The last visible column, 432, shows picture column 100 + 432 = 532.
    EXPECT_EQ(pixelAt(canvas, 432, 199), pixelAt(work, 532, 199));
    for (int x = 0; x < kCanvasWidth; x += 16) {
        // The picture ends at row 199; the first row below it and the last row of the canvas must
        // both be black.
        EXPECT_EQ(pixelAt(canvas, x, 200), kBlack);
        EXPECT_EQ(pixelAt(canvas, x, 329), kBlack);
    }
}

// The reference resamples the whole picture to its displayed size, and the painted canvas must
// match the visible slice of it. Resampling only the slice could give other values at its borders.
// The stepped case shows 433 x 330 of 700 x 350 from (50, 10), so an error in the source offset
// would show too.
TEST(CanvasPainter, FitAndSteppedZoomUseTheBatchBilinearResample) {
    const FastBitmap work = test::gradientBitmap(100, 50);
    const struct {
        ZoomMode mode;
        QSize display;
        QPoint scroll;
    } cases[] = {{ZoomMode::Fit, {}, {}}, {ZoomMode::Stepped, {700, 350}, {50, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const CanvasLayout layout = layoutCanvas(c.mode, {100, 50}, c.display, c.scroll);
        const FastBitmap expected =
            resampled(work, layout.displaySize.width(), layout.displaySize.height(),
                      ResampleFilter::Bilinear);
        const FastBitmap canvas = paintCanvasBitmap(work, layout);
        const QRect& s = layout.source;
        for (int y = 0; y < s.height(); y += 7) {
            for (int x = 0; x < s.width(); x += 7) {
                // Fatal, so a wrong picture stops at its first bad pixel and does not report
                // thousands.
                ASSERT_EQ(pixelAt(canvas, layout.target.x() + x, layout.target.y() + y),
                          pixelAt(expected, s.x() + x, s.y() + y))
                    << x << "," << y;
            }
        }
    }
}

TEST(CanvasPainter, FitLeavesTheMarginsBlack) {
    const FastBitmap work = filled(100, 50, {200, 10, 10});
    const FastBitmap canvas =
        paintCanvasBitmap(work, layoutCanvas(ZoomMode::Fit, {100, 50}, {}, {}));
    // 216 rows centred in 330 start at 57 and end at 272; the rows on both sides of each border
    // are checked.
    EXPECT_EQ(pixelAt(canvas, 200, 56), kBlack);
    EXPECT_EQ(pixelAt(canvas, 200, 57), (Rgb{200, 10, 10}));
    EXPECT_EQ(pixelAt(canvas, 200, 272), (Rgb{200, 10, 10}));
    EXPECT_EQ(pixelAt(canvas, 200, 273), kBlack);
}

TEST(CanvasPainter, OverlayDrawsDottedFramesAndHollowHandles) {
    const FastBitmap work = filled(300, 200, {128, 128, 128});
    const CanvasLayout layout = layoutCanvas(ZoomMode::TrueSize, {300, 200}, {}, {});
    // Lies partly outside the picture, which ends at row 264 and column 365 but starts at (66,
    // 65), so the corner tested here has grey beneath it.
    const RectEdges r{100, 100, 300, 250};
    const QImage image = paintCanvasImage(work, layout, cropOverlayShapes(r));
    ASSERT_EQ(image.size(), QSize(kCanvasWidth, kCanvasHeight));
    // The top-left handle: white from -3 to +2, black from -4 to +3, hollow.
    EXPECT_EQ(image.pixel(97, 97), kWhite);
    EXPECT_EQ(image.pixel(102, 97), kWhite);
    EXPECT_EQ(image.pixel(96, 96), kBlackPixel);
    EXPECT_EQ(image.pixel(103, 103), kBlackPixel);
    // Inside both outlines the picture's own grey must show through.
    EXPECT_EQ(image.pixel(101, 101), qRgb(128, 128, 128));
    // The frames between the handles are dotted.
    int white = 0;
    int black = 0;
    // Starts beyond the handle, whose black outline ends at column 103. White dots lie on row 100
    // and black ones on row 99. Of 80 pixels, between 11 and 69 must be set, which rules out a
    // missing or a solid line without fixing where the dots fall.
    for (int x = 110; x < 190; ++x) {
        white += image.pixel(x, 100) == kWhite;
        black += image.pixel(x, 99) == kBlackPixel;
    }
    EXPECT_GT(white, 10);
    EXPECT_LT(white, 70);
    EXPECT_GT(black, 10);
    EXPECT_LT(black, 70);
}

TEST(CanvasPainter, NoOverlayLeavesThePictureAlone) {
    const FastBitmap work = test::gradientBitmap(300, 200);
    const CanvasLayout layout = layoutCanvas(ZoomMode::TrueSize, {300, 200}, {}, {});
    // With no shapes, the image must equal the plain canvas bitmap, margins included.
    const QImage image = paintCanvasImage(work, layout, {});
    const FastBitmap canvas = paintCanvasBitmap(work, layout);
    for (int y = 0; y < kCanvasHeight; y += 5) {
        for (int x = 0; x < kCanvasWidth; x += 5) {
            const Rgb p = pixelAt(canvas, x, y);
            ASSERT_EQ(image.pixel(x, y), qRgb(p.r, p.g, p.b)) << x << "," << y;
        }
    }
}

} // namespace
} // namespace lumigraf::editor::canvas
