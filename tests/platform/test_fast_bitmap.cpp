/*
 * Checks bitmap storage, drawing, tiling and resampling on small bitmaps built in memory. A source
 * is drawn or resampled into a destination, which is then compared pixel by pixel with a value
 * worked out from the coordinates. The drawing tests rely on a new bitmap being black, since
 * pixels outside the drawn area must keep their earlier colour.
 */
#include "support/TestSupport.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

TEST(FastBitmap, NewBitmapIsBlackWithRowsPaddedToFourBytes) {
    for (int width : {1, 2, 3, 4, 5, 7}) {
        FastBitmap bitmap(width, 3);
        EXPECT_EQ(bitmap.stride() % 4, 0u);
        // A pixel takes three bytes: width 5 needs 15 and is padded by 1 to 16, while width 4
        // needs 12 and gets no padding.
        EXPECT_EQ(bitmap.rowPadding(), static_cast<int>(bitmap.stride()) - 3 * width);
        EXPECT_LT(bitmap.rowPadding(), 4);
        for (std::size_t i = 0; i < bitmap.byteSize(); ++i) {
            ASSERT_EQ(bitmap.bits()[i], 0);
        }
    }
}

TEST(FastBitmap, RefusesSizesWithoutPixelsOrTooLarge) {
    EXPECT_THROW(FastBitmap(0, 5), Error);
    EXPECT_THROW(FastBitmap(5, -1), Error);
    EXPECT_THROW(FastBitmap(100000, 100000), Error);
    // The pixel count, 4294836225, still fits an unsigned 32-bit number, but three bytes for each
    // pixel do not.
    EXPECT_THROW(FastBitmap(65535, 65535), Error);
}

TEST(FastBitmap, CopyIsIndependent) {
    FastBitmap original = gradientBitmap(9, 4);
    FastBitmap copy(original);
    EXPECT_TRUE(copy == original);
    // If the two shared their pixels, this would change both and they would still compare equal.
    setPixel(copy, 0, 0, {1, 2, 3});
    EXPECT_FALSE(copy == original);
}

TEST(FastBitmap, DrawClipsAtEveryEdge) {
    const FastBitmap source = gradientBitmap(6, 5);
    struct Case {
        int x, y;
    };
    // At (-5, 0) only the last source column shows, at (7, 6) only one pixel in the far corner,
    // and the last two positions lie wholly outside and draw nothing.
    for (const Case c : {Case{0, 0}, Case{-5, 0}, Case{0, -4}, Case{7, 6}, Case{-3, -2},
                         Case{12, 0}, Case{0, 9}}) {
        FastBitmap dst(8, 7);
        source.drawTo(dst, c.x, c.y);
        for (int y = 0; y < dst.height(); ++y) {
            for (int x = 0; x < dst.width(); ++x) {
                const int sx = x - c.x;
                const int sy = y - c.y;
                const bool inside = sx >= 0 && sy >= 0 && sx < 6 && sy < 5;
                const Rgb expected = inside ? pixelAt(source, sx, sy) : Rgb{};
                ASSERT_EQ(pixelAt(dst, x, y), expected) << "at " << c.x << "," << c.y;
            }
        }
    }
}

TEST(FastBitmap, DrawPartCopiesTheRectangle) {
    const FastBitmap source = gradientBitmap(10, 10);
    FastBitmap dst(5, 5);
    // The arguments are target position, size and source position: (3, 2) in the target takes (6,
    // 7) of the source.
    source.drawPartTo(dst, 1, 1, 3, 2, 4, 6);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            const Rgb expected = inside ? pixelAt(source, x - 1 + 4, y - 1 + 6) : Rgb{};
            EXPECT_EQ(pixelAt(dst, x, y), expected);
        }
    }
}

TEST(FastBitmap, TileWithSpacingLeavesGapsAndClips) {
    FastBitmap tile(10, 10);
    tile.fill(9, 9, 9);
    FastBitmap dst(40, 40);
    dst.fill(1, 1, 1);
    tile.tileTo(dst, 5);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Tile and spacing repeat every 15 pixels, so tiles cover 0 to 9, 15 to 24 and 30 to
            // 39.
            const bool covered = x % 15 < 10 && y % 15 < 10;
            ASSERT_EQ(pixelAt(dst, x, y).r, covered ? 9 : 1) << x << "," << y;
        }
    }
}

TEST(FastBitmap, ResampleStretchesSinglePixelColumnByRepeating) {
    FastBitmap column(1, 4);
    const Rgb colours[] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    for (int y = 0; y < 4; ++y) {
        setPixel(column, 0, y, colours[y]);
    }
    FastBitmap wide(7, 4);
    column.resampleTo(wide);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(pixelAt(wide, x, y), colours[y]);
        }
    }
}

TEST(FastBitmap, ResampleKeepsFlatColourAndSameSize) {
    FastBitmap flat(13, 9);
    // fill takes blue, green, red, the reverse of Rgb, so the expected colour below is {77, 200,
    // 12}.
    flat.fill(12, 200, 77);
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {40, 31}, {13, 9}}) {
        FastBitmap dst(w, h);
        flat.resampleTo(dst);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(pixelAt(dst, x, y), (Rgb{77, 200, 12}));
            }
        }
    }
    const FastBitmap picture = gradientBitmap(16, 12);
    FastBitmap same(16, 12);
    picture.resampleTo(same);
    EXPECT_TRUE(same == picture);
}

TEST(FastBitmap, ResampleInterpolatesBetweenNeighbours) {
    FastBitmap two(2, 1);
    setPixel(two, 0, 0, {0, 0, 0});
    setPixel(two, 1, 0, {200, 200, 200});
    FastBitmap four(4, 1);
    two.resampleTo(four);
    // Pixel centres of the wider row fall at -0.25, 0.25, 0.75 and 1.25 source pixels.
    EXPECT_EQ(pixelAt(four, 0, 0).r, 0);
    // A quarter of the way from 0 to 200 gives 50. The outer centres lie beyond the source and
    // take the edge pixel unblended.
    EXPECT_EQ(pixelAt(four, 1, 0).r, 50);
    EXPECT_EQ(pixelAt(four, 2, 0).r, 150);
    EXPECT_EQ(pixelAt(four, 3, 0).r, 200);
}
