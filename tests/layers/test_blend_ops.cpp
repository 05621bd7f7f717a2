/*
 * Checks the compositing, mask softening, point geometry and clear-mask index functions against
 * worked values and against slow reference loops written here. Helpers make flat, seeded random or
 * mostly clear bitmaps; the comparing tests copy one background, let the reference draw on one
 * copy and the tested function on the other, and want both equal. The plain blend is checked by
 * numbers first, and the rotated and tiled composites are then held to it, to the reference loops
 * or to a tiled square built beforehand. Random input comes from fixed seeds, so a failure
 * repeats.
 */
#include "layers/BlendOps.h"
#include "layers/ClearMaskIndex.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <numbers>
#include <random>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// All three channels get the same value, so a test may read back whichever channel it likes.
FastBitmap flat(int width, int height, std::uint8_t value) {
    FastBitmap bitmap(width, height);
    bitmap.fill(value, value, value);
    return bitmap;
}

// The generator restarts from the seed on each call, so equal arguments give equal bitmaps, and
// the standard fixes the sequence of std::mt19937. Tests give colour, mask and background
// different seeds, so mixing them up changes the result.
FastBitmap noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        // A pixel is three bytes, so a row 13 pixels wide takes 39 draws, each cut to its low
        // eight bits.
        for (int x = 0; x < 3 * width; ++x) {
            bitmap.row(y)[x] = static_cast<std::uint8_t>(random());
        }
    }
    return bitmap;
}

// A 1 x 1 blend of one colour value over one destination value.
int blendOne(int colourValue, int destinationValue, int maskValue, int alpha) {
    // The casts keep only the low eight bits, so colour, destination and mask values must lie in 0
    // to 255; alpha goes on as an int.
    const FastBitmap colour = flat(1, 1, static_cast<std::uint8_t>(colourValue));
    const FastBitmap mask = flat(1, 1, static_cast<std::uint8_t>(maskValue));
    FastBitmap destination = flat(1, 1, static_cast<std::uint8_t>(destinationValue));
    BlendMasked(colour, mask, destination, 0, 0, alpha);
    return destination.row(0)[0];
}

} // namespace

// The table holds floor(alpha * difference / 256), not a division cut toward zero. For 255 and
// -255 the quotient is about -254.004, which gives -255; for 128 and -1 it is -0.5, which gives
// -1. Darkening can therefore move a value where brightening by the same amount does not: alpha 1
// gives 0 for a difference of 1 but -1 for -1.
TEST(BlendTable, FloorsTowardMinusInfinity) {
    const BlendTable& table = BlendTable::instance();
    struct Case {
        int alpha, difference, expected;
    };
    for (const Case c : {Case{0, 255, 0}, Case{0, -255, 0}, Case{255, 255, 254},
                         Case{255, -255, -255}, Case{128, 200, 100}, Case{128, -1, -1},
                         Case{1, 1, 0}, Case{1, -1, -1}, Case{255, 0, 0}}) {
        EXPECT_EQ(table.at(c.alpha, c.difference), c.expected) << c.alpha << " " << c.difference;
    }
}

// The effective alpha a is mask - (255 - alpha), and at zero or below the destination stays as it
// was. Mask 255 with alpha 128 gives 255 - 127 = 128, and 200 * 128 / 256 = 100. The result is
// destination + floor(a * (colour - destination) / 256), so white over black stops at 254, while
// black over white reaches 255 - 255 = 0 because of the floor.
TEST(BlendMasked, OpacityRules) {
    struct Case {
        int colour, destination, mask, alpha, expected;
    };
    for (const Case c : {
             Case{255, 0, 255, 255, 254}, // full opacity does not quite copy
             Case{0, 255, 255, 255, 0}, Case{200, 0, 100, 128, 0}, // 100 - 127 < 0: no effect
             Case{200, 0, 255, 128, 100},                          // a = 128
             Case{200, 37, 255, 0, 37},   // opacity 0 leaves the destination
             Case{200, 37, 0, 255, 37},   // mask 0 leaves the destination
             Case{100, 50, 200, 255, 89}, // a = 200: 50 + floor(200 * 50 / 256)
         }) {
        EXPECT_EQ(blendOne(c.colour, c.destination, c.mask, c.alpha), c.expected)
            << c.colour << " over " << c.destination << " mask " << c.mask << " alpha " << c.alpha;
    }
}

// The 12 by 6 colour starts at column -5 and row 2, so its columns 5 to 11 fall on destination
// columns 0 to 6 and its rows on 2 to 7. Everything else must keep the value of a new bitmap.
TEST(BlendMasked, ClipsAtTheEdges) {
    const FastBitmap colour = gradientBitmap(12, 6);
    const FastBitmap mask = flat(12, 6, 255);
    FastBitmap destination(20, 10);
    BlendMasked(colour, mask, destination, -5, 2, 255);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool covered = x < 7 && y >= 2 && y < 8;
            const Rgb got = pixelAt(destination, x, y);
            if (!covered) {
                ASSERT_EQ(got, Rgb{}) << x << "," << y;
                continue;
            }
            // Colour column 5 lands on destination column 0.
            const Rgb c = pixelAt(colour, x + 5, y - 2);
            // Over a destination of 0 the blend comes down to floor(c * 255 / 256), so a red of
            // 200 arrives as 199. Nothing is negative here, so integer division is the floor.
            ASSERT_EQ(got.r, c.r * 255 / 256) << x << "," << y;
        }
    }
    FastBitmap untouched(20, 10);
    // These offsets put the colour just one step outside: row 10 is the first below the
    // destination, six rows starting at -6 end on row -1, and column 20 is the first to the right.
    // Clipping that is off by one would mark an edge.
    BlendMasked(colour, mask, untouched, 0, 10, 255);
    BlendMasked(colour, mask, untouched, 0, -6, 255);
    BlendMasked(colour, mask, untouched, 20, 0, 255);
    EXPECT_TRUE(untouched == FastBitmap(20, 10));
}

// Without a turn each destination pixel maps exactly onto one colour pixel, so the smooth variant
// has no fraction to interpolate and must agree with the other two.
TEST(BlendRotated, AtZeroDegreesBothVariantsEqualThePlainBlend) {
    const FastBitmap colour = noise(13, 9, 1);
    const FastBitmap mask = noise(13, 9, 2);
    // The offsets put the 13 by 9 colour in the corner, wholly inside, cut at the left and top,
    // and cut at the right and bottom. The first element has to name std::pair, because the bare
    // braces after it take their type from it.
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {-4, -2}, {20, 12}}) {
        // A noisy background makes the result depend on the destination value as well, which a
        // black one would hide.
        FastBitmap plain = noise(24, 16, 3);
        FastBitmap fast = plain;
        FastBitmap smooth = plain;
        BlendMasked(colour, mask, plain, x, y, 200);
        BlendRotatedFast(colour, mask, fast, x, y, 200, 0.0, false);
        BlendRotatedSmooth(colour, mask, smooth, x, y, 200, 0.0, false);
        EXPECT_TRUE(fast == plain) << x << "," << y;
        EXPECT_TRUE(smooth == plain) << x << "," << y;
    }
}

// The pivot is the colour's top-left corner, and a positive angle turns clockwise on screen, where
// y grows downward. The length of 10 becomes rows 20 to 29, and the height of 2 falls left of the
// pivot: colour row 0 lands on column 19 and row 1 on column 18.
TEST(BlendRotated, NinetyDegreesTurnsARightwardBarDownward) {
    const FastBitmap colour = flat(10, 2, 255);
    const FastBitmap mask = flat(10, 2, 255);
    FastBitmap destination(40, 40);
    BlendRotatedFast(colour, mask, destination, 20, 20, 255, 90.0, false);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool covered = (x == 18 || x == 19) && y >= 20 && y < 30;
            ASSERT_EQ(pixelAt(destination, x, y).r, covered ? 254 : 0) << x << "," << y;
        }
    }
}

TEST(BlendRotated, SmoothRotationStaysInsideTheTurnedRectangle) {
    const FastBitmap colour = flat(30, 10, 255);
    const FastBitmap mask = flat(30, 10, 255);
    FastBitmap destination(80, 80);
    BlendRotatedSmooth(colour, mask, destination, 40, 40, 255, 30.0, false);
    const double c = std::cos(30.0 * 3.14159265358979 / 180);
    const double s = std::sin(30.0 * 3.14159265358979 / 180);
    int covered = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            // Pixel centre relative to the pivot, turned back by the angle.
            const double dx = x + 0.5 - 40;
            const double dy = y + 0.5 - 40;
            // This is the inverse turn: it carries a destination point back into the colour's own
            // axes, where the rectangle is simply 0 to 30 by 0 to 10. The offset (c, s), one step
            // along the turned bar, gives u = 1 and v = 0.
            const double u = dx * c + dy * s;
            const double v = -dx * s + dy * c;
            // The two conditions leave a band around the border where neither holds. A pixel there
            // may fall either way with rounding and filtering, so no value is demanded of it.
            const bool inside = u > 1 && u < 29 && v > 1 && v < 9;
            const bool outside = u < -1 || u > 31 || v < -1 || v > 11;
            const int value = pixelAt(destination, x, y).r;
            if (inside) {
                ASSERT_EQ(value, 254) << x << "," << y;
                ++covered;
            } else if (outside) {
                ASSERT_EQ(value, 0) << x << "," << y;
            }
        }
    }
    // The inner rectangle is 28 by 8, an area of 224, so about that many pixels should be counted.
    // Without this bound, a mistake in the formulas above that left the inside empty could pass
    // with nothing checked.
    EXPECT_GT(covered, 200);
}

// Both size differences are -11, an odd number, so the rounding is fixed too: division toward zero
// gives -5, while flooring would give -6 and shift the picture by a pixel. The colour is larger
// than the destination and covers all of it.
TEST(BlendRotated, TileModeCentresTheColourOnThePivot) {
    const FastBitmap colour = noise(31, 27, 4);
    const FastBitmap mask = flat(31, 27, 255);
    FastBitmap fast(20, 16);
    FastBitmap smooth(20, 16);
    BlendRotatedFast(colour, mask, fast, 10, 8, 255, 0.0, true);
    BlendRotatedSmooth(colour, mask, smooth, 10, 8, 255, 0.0, true);
    // (20 - 31) div 2 = -5 and (16 - 27) div 2 = -5: destination (0, 0) shows colour (5, 5).
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            const Rgb c = pixelAt(colour, x + 5, y + 5);
            ASSERT_EQ(pixelAt(fast, x, y).g, c.g * 255 / 256);
            ASSERT_EQ(pixelAt(smooth, x, y).g, c.g * 255 / 256);
        }
    }
}

// Each pixel becomes the mean of the four samples at x plus or minus r and y plus or minus r, and
// is written back before the next is read. Pixel 1 becomes (255 * 2 + 0 * 2) >> 2 = 127, and pixel
// 2 then gets (510 + 254) / 4 = 191. Reading from an untouched copy would give 127 there.
TEST(BlurPass, WorksInPlaceAndHoldsCoordinatesInside) {
    FastBitmap row(3, 1);
    setPixel(row, 2, 0, {255, 255, 255});
    BlurPass(row, 1);
    // Pixel 2 averages itself twice with pixel 1, which already holds 127.
    EXPECT_EQ(pixelAt(row, 0, 0).r, 0);
    EXPECT_EQ(pixelAt(row, 1, 0).r, 127);
    EXPECT_EQ(pixelAt(row, 2, 0).r, (255 * 2 + 127 * 2) / 4);
}

// A radius of 0 or less must do nothing. In a flat mask equal samples must average to themselves
// without rounding loss, and a 1 by 1 mask has no neighbour to mix in.
TEST(SoftenMask, LeavesWhatCannotChange) {
    const FastBitmap picture = noise(9, 7, 5);
    FastBitmap same = picture;
    SoftenMask(same, 0);
    EXPECT_TRUE(same == picture);
    SoftenMask(same, -3);
    EXPECT_TRUE(same == picture);

    FastBitmap uniform = flat(17, 11, 93);
    SoftenMask(uniform, 6);
    EXPECT_TRUE(uniform == flat(17, 11, 93));

    FastBitmap single = noise(1, 1, 6);
    const FastBitmap before = single;
    SoftenMask(single, 4);
    EXPECT_TRUE(single == before);
}

TEST(SoftenMask, SoftensAHardEdge) {
    FastBitmap mask(20, 20);
    for (int y = 5; y < 15; ++y) {
        for (int x = 5; x < 15; ++x) {
            setPixel(mask, x, y, {255, 255, 255});
        }
    }
    SoftenMask(mask, 3);
    // The white square covers 5 to 14 both ways, so (10, 10) lies deep inside, (5, 10) is in its
    // first column and (0, 10) lies five pixels out. Only their order is demanded, plus an edge
    // strictly between 0 and 255, which leaves the exact profile free.
    const int centre = pixelAt(mask, 10, 10).r;
    const int edge = pixelAt(mask, 5, 10).r;
    const int outside = pixelAt(mask, 0, 10).r;
    EXPECT_GT(centre, edge);
    EXPECT_GT(edge, outside);
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

// Angles are in degrees, with 0 straight down where y grows downward, and they grow through right
// (90), up (180) and left (270).
TEST(PointGeometry, AnglesFromTheDownwardAxis) {
    struct Case {
        double x2, y2, expected, tolerance;
    };
    for (const Case c :
         {Case{10, 10, 45, 1e-4}, Case{10, 0, 90, 1e-3}, Case{0, 10, 0, 1e-3},
          Case{10, -10, 135, 1e-4}, Case{-10, -10, 225, 1e-4}, Case{-10, 10, 315, 1e-4},
          Case{0, -10, 180, 1e-3}, Case{-10, 0, 270, 1e-3}}) {
        const double angle = PointAngle(0, 0, c.x2, c.y2);
        EXPECT_NEAR(angle, c.expected, c.tolerance) << c.x2 << "," << c.y2;
        // The range is half open. A direction straight down must not come out as a tiny negative
        // number, which the tolerance above would let through.
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
    }
    EXPECT_DOUBLE_EQ(PointDistance(1, 2, 4, 6), 5.0);
    EXPECT_DOUBLE_EQ(PointDistance(3, 3, 3, 3), 0.0);
}

namespace {

// The nearest-pixel rotated composite written plainly: every destination pixel is
// mapped back into the colour, none skipped, one thread.
void plainRotatedFast(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination,
                      int x, int y, int alpha, double angle) {
    // The loop goes from destination to source, so it needs the inverse of the drawn rotation,
    // hence the negated angle.
    const double theta = -angle * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const BlendTable& table = BlendTable::instance();
    for (int row = 0; row < destination.height(); ++row) {
        for (int col = 0; col < destination.width(); ++col) {
            // Offsets from the pivot are doubled so that pixel centres become odd whole numbers.
            // Three columns to the right gives l = 7, and without a turn (7 - 1) / 2 = 3 leads
            // back to colour column 3.
            const double l = 2.0 * (col - x) + 1;
            const double o = 2.0 * (row - y) + 1;
            // Rounding comes before halving, and the integer division cuts toward zero. A rounded
            // 0 gives (0 - 1) / 2 = 0 and counts as inside, while -1 gives -1 and is outside.
            // Another order of steps would move pixels along the edges and break the equality.
            const long long sx = (std::llrint(l * c - o * s) - 1) / 2;
            const long long sy = (std::llrint(l * s + o * c) - 1) / 2;
            if (sx < 0 || sy < 0 || sx >= colour.width() || sy >= colour.height()) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                // Each channel has its own mask sample, so one pixel can be blended with three
                // different opacities.
                const int a = effectiveAlpha(mask.row(int(sy))[3 * sx + k], alpha);
                std::uint8_t& d = destination.row(row)[3 * col + k];
                // The step does not go past the difference, so the cast back to a byte loses
                // nothing: with d = 50, colour 100 and a = 200 it adds 39.
                d = static_cast<std::uint8_t>(d + table.at(a, colour.row(int(sy))[3 * sx + k] - d));
            }
        }
    }
}

} // namespace

// The composite visits only the pixels the turned colour can reach, in bands on
// several threads when it is big: neither may change a pixel.
TEST(BlendRotated, SkippingAndThreadsChangeNoPixel) {
    struct Case {
        int colourWidth, colourHeight, destinationSize, x, y;
        double angle;
    };
    // The small cases try a pivot left of the destination, a single pixel and a bar two pixels
    // high turned past 270 degrees. The last two are the big ones, and both run partly off the
    // destination.
    for (const Case c : {Case{13, 9, 40, 20, 20, 30}, Case{13, 9, 40, -3, 35, 135},
                         Case{1, 1, 10, 5, 5, 45}, Case{30, 2, 50, 25, 25, 271},
                         Case{700, 300, 1100, 500, 400, 17}, Case{640, 480, 1000, 900, 100, 200}}) {
        SCOPED_TRACE(testing::Message() << c.colourWidth << "x" << c.colourHeight << " at " << c.x
                                        << "," << c.y << " turned " << c.angle);
        const FastBitmap colour = noise(c.colourWidth, c.colourHeight, 4);
        const FastBitmap mask = noise(c.colourWidth, c.colourHeight, 5);
        FastBitmap expected = noise(c.destinationSize, c.destinationSize, 6);
        FastBitmap got = expected;
        plainRotatedFast(colour, mask, expected, c.x, c.y, 230, c.angle);
        BlendRotatedFast(colour, mask, got, c.x, c.y, 230, c.angle, false);
        EXPECT_TRUE(got == expected);
    }
}

// The pass written plainly, one sample at a time with every coordinate held inside.
TEST(BlurPass, EqualsThePlainInPlacePass) {
    // Radius 8 on a 5 by 5 picture pushes every coordinate to an edge, so each pixel averages the
    // four corners as they stand at that moment. The last two cases have a single column and just
    // two rows.
    for (auto [width, height, r] :
         {std::tuple{17, 9, 1}, {17, 9, 3}, {40, 30, 10}, {5, 5, 8}, {1, 6, 2}, {64, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " r " << r);
        FastBitmap expected = noise(width, height, 7);
        FastBitmap got = expected;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int xs[2] = {std::clamp(x + r, 0, width - 1),
                                   std::clamp(x - r, 0, width - 1)};
                const int ys[2] = {std::clamp(y + r, 0, height - 1),
                                   std::clamp(y - r, 0, height - 1)};
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int sy : ys) {
                        for (int sx : xs) {
                            sum += expected.row(sy)[3 * sx + k];
                        }
                    }
                    // Four bytes add up to at most 1020, so the shift gives at most 255 and drops
                    // the fraction. The result goes into the picture being read, because later
                    // pixels must see the new values above and to the left.
                    expected.row(y)[3 * x + k] = static_cast<std::uint8_t>(sum >> 2);
                }
            }
        }
        BlurPass(got, r);
        EXPECT_TRUE(got == expected);
    }
}

// Tiles read in place give what building the tiled square gives.
TEST(BlendTiled, EqualsCompositingTheBuiltSquare) {
    struct Case {
        int width, height, spacing, side, x, y;
        double angle;
    };
    // The period is the tile size plus the spacing: 7 by 5 with spacing 3 repeats every 10 by 8,
    // and with -2 the tiles overlap, repeating every 5 by 3. With -9 both periods are negative,
    // and the two ways must still agree.
    for (const Case c :
         {Case{7, 5, 3, 50, -5, -8, 0}, Case{7, 5, 0, 45, -2, -1, 0}, Case{7, 5, -2, 45, 0, 0, 0},
          Case{7, 5, -9, 45, 0, 0, 0}, Case{9, 4, 2, 60, 20, 15, 30},
          Case{9, 4, 0, 60, 20, 15, 200}, Case{1, 1, 1, 40, 20, 15, 45}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " spacing " << c.spacing
                                        << " angle " << c.angle);
        const FastBitmap colour = noise(c.width, c.height, 8);
        FastBitmap mask = noise(c.width, c.height, 9);
        setPixel(mask, 0, 0, {0, 0, 0}); // a clear sample next to opaque ones
        FastBitmap squareColour(c.side, c.side);
        FastBitmap squareMask(c.side, c.side);
        // Colour and mask are tiled with the same spacing, so a mask sample stays with its colour
        // sample. The finished squares then go through the untiled functions, which makes those
        // the reference.
        colour.tileTo(squareColour, c.spacing);
        mask.tileTo(squareMask, c.spacing);
        const FastBitmap background = noise(40, 30, 10);
        // Without a turn, x and y place the square's top-left corner. The turned calls below treat
        // them as the pivot instead and centre the square.
        if (c.angle == 0) {
            FastBitmap expected = background;
            FastBitmap got = background;
            BlendMasked(squareColour, squareMask, expected, c.x, c.y, 200);
            BlendMaskedTiled(colour, mask, c.spacing, c.side, got, c.x, c.y, 200);
            EXPECT_TRUE(got == expected);
            continue;
        }
        for (bool smooth : {false, true}) {
            FastBitmap expected = background;
            FastBitmap got = background;
            if (smooth) {
                BlendRotatedSmooth(squareColour, squareMask, expected, c.x, c.y, 200, c.angle,
                                   true);
            } else {
                BlendRotatedFast(squareColour, squareMask, expected, c.x, c.y, 200, c.angle, true);
            }
            BlendRotatedTiled(colour, mask, c.spacing, c.side, got, c.x, c.y, 200, c.angle, smooth);
            EXPECT_TRUE(got == expected) << (smooth ? "smooth" : "fast");
        }
    }
}

namespace {

// A mask that is mostly clear: scattered blobs and single samples, some with only
// one channel set, as text glyphs leave it.
FastBitmap sparseMask(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    FastBitmap mask(width, height);
    mask.fill(0, 0, 0);
    // A 60 by 40 mask gets 2400 / 400 + 1 = 7 blobs, and the + 1 gives even the smallest mask one.
    // A blob reaches size pixels each way, so it is 1 to 7 pixels wide before the borders cut it.
    for (int blob = 0; blob < width * height / 400 + 1; ++blob) {
        const int cx = static_cast<int>(random() % width);
        const int cy = static_cast<int>(random() % height);
        const int size = static_cast<int>(random() % 4);
        for (int y = std::max(0, cy - size); y <= std::min(height - 1, cy + size); ++y) {
            for (int x = std::max(0, cx - size); x <= std::min(width - 1, cx + size); ++x) {
                // The value is 1 to 255, so a visited pixel is certain to be set, but in one
                // randomly picked channel per visit. Code that looked at a single channel would
                // miss some of them.
                mask.row(y)[3 * x + random() % 3] = static_cast<std::uint8_t>(1 + random() % 255);
            }
        }
    }
    return mask;
}

// Both rotated composites written plainly from the rules: every destination pixel
// mapped back, nothing skipped, one thread. tile: the colour is centred on the pivot.
void plainRotated(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination, int x,
                  int y, int alpha, double angle, bool smooth, bool tile) {
    const double theta = -angle * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Without tiles the pivot is the colour's corner and the offset is 0. With them, a square of
    // side 260 on a destination 200 wide with x = 100 gives 100 - (-60) / 2 = 130, the square's
    // middle.
    const int offsetX = tile ? x - (destination.width() - colour.width()) / 2 : 0;
    const int offsetY = tile ? y - (destination.height() - colour.height()) / 2 : 0;
    const int w = colour.width();
    const int h = colour.height();
    const BlendTable& table = BlendTable::instance();
    for (int row = 0; row < destination.height(); ++row) {
        for (int col = 0; col < destination.width(); ++col) {
            const double l = 2.0 * (col - x) + 1;
            const double o = 2.0 * (row - y) + 1;
            const double u = l * c - o * s;
            const double v = l * s + o * c;
            std::uint8_t sample[2][3];
            if (!smooth) {
                // The offset is added after the halving, and the order matters because the
                // division cuts toward zero. A rounded u of 0 with an offset of 15 gives 0 + 15 =
                // 15, while adding 30 before halving would give 29 / 2 = 14.
                const long long sx = (std::llrint(u) - 1) / 2 + offsetX;
                const long long sy = (std::llrint(v) - 1) / 2 + offsetY;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                    continue;
                }
                for (int k = 0; k < 3; ++k) {
                    sample[0][k] = colour.row(int(sy))[3 * sx + k];
                    sample[1][k] = mask.row(int(sy))[3 * sx + k];
                }
            } else {
                const double fx = (u - 1) / 2 + offsetX;
                const double fy = (v - 1) / 2 + offsetY;
                // The base sample is the nearest one, not the one to the left, so p and q below
                // run from -0.5 to 0.5. A negative fraction extends the line beyond the pair
                // instead of mixing the two.
                const long long x0 = std::llrint(fx);
                const long long y0 = std::llrint(fy);
                if (x0 < 0 || y0 < 0 || x0 >= w || y0 >= h) {
                    continue;
                }
                // On the last column or row the neighbour is the sample itself, so the fraction
                // has no effect there and nothing is read past the bitmap.
                const int xs[2] = {int(x0), std::min(int(x0) + 1, w - 1)};
                const int ys[2] = {int(y0), std::min(int(y0) + 1, h - 1)};
                const double p = fx - double(x0);
                const double q = fy - double(y0);
                const FastBitmap* planes[2] = {&colour, &mask};
                for (int plane = 0; plane < 2; ++plane) {
                    for (int k = 0; k < 3; ++k) {
                        const auto at = [&](int i, int j) {
                            return double(planes[plane]->row(ys[j])[3 * xs[i] + k]);
                        };
                        const double top = at(0, 0) + p * (at(1, 0) - at(0, 0));
                        const double bottom = at(0, 1) + p * (at(1, 1) - at(0, 1));
                        // The clamp is needed because of the negative fractions: samples 0 and 255
                        // with p = -0.5 and q = 0 give -127.5, which the bare cast would turn into
                        // 128.
                        sample[plane][k] = static_cast<std::uint8_t>(
                            std::clamp(std::llrint(top + q * (bottom - top)), 0LL, 255LL));
                    }
                }
            }
            for (int k = 0; k < 3; ++k) {
                const int a = effectiveAlpha(sample[1][k], alpha);
                std::uint8_t& d = destination.row(row)[3 * col + k];
                d = static_cast<std::uint8_t>(d + table.at(a, sample[0][k] - d));
            }
        }
    }
}

} // namespace

// Runs of pixels whose samples are all clear are passed over: with mostly clear
// masks, turned or tiled, alone or repeated with gaps or overlaps, the composites
// still give the plain rules' every pixel.
TEST(BlendRotated, PassingOverClearRunsChangesNoPixel) {
    struct Case {
        int width, height, spacing, side, x, y;
        double angle;
    };
    // side 0: no tiles.
    for (const Case c : {Case{60, 40, 0, 0, 100, 80, 30}, Case{60, 40, 0, 0, 10, 140, 123},
                         Case{120, 9, 0, 0, 100, 75, 270}, Case{60, 40, 0, 0, 100, 75, 90},
                         Case{60, 40, 25, 260, 100, 75, 30}, Case{60, 40, 0, 260, 30, 20, 200},
                         Case{60, 40, -17, 260, 100, 75, 330}, Case{7, 5, 40, 260, 50, 50, 45},
                         Case{60, 40, 25, 150, 100, 75, 61}}) {
        const FastBitmap colour = noise(c.width, c.height, 11);
        const FastBitmap mask = sparseMask(c.width, c.height, 12);
        const FastBitmap background = noise(200, 150, 13);
        // Without tiles the squares go unused, and the minimum of 1 avoids asking for a bitmap of
        // size 0.
        FastBitmap squareColour(std::max(c.side, 1), std::max(c.side, 1));
        FastBitmap squareMask(std::max(c.side, 1), std::max(c.side, 1));
        if (c.side > 0) {
            colour.tileTo(squareColour, c.spacing);
            mask.tileTo(squareMask, c.spacing);
        }
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.width << "x" << c.height << " side " << c.side << " spacing "
                         << c.spacing << " angle " << c.angle << (smooth ? " smooth" : " fast"));
            FastBitmap expected = background;
            FastBitmap got = background;
            if (c.side > 0) {
                plainRotated(squareColour, squareMask, expected, c.x, c.y, 210, c.angle, smooth,
                             true);
                BlendRotatedTiled(colour, mask, c.spacing, c.side, got, c.x, c.y, 210, c.angle,
                                  smooth);
            } else {
                plainRotated(colour, mask, expected, c.x, c.y, 210, c.angle, smooth, false);
                if (smooth) {
                    BlendRotatedSmooth(colour, mask, got, c.x, c.y, 210, c.angle, false);
                } else {
                    BlendRotatedFast(colour, mask, got, c.x, c.y, 210, c.angle, false);
                }
            }
            EXPECT_TRUE(got == expected);
            EXPECT_FALSE(got == background); // something was drawn
        }
    }
}

// The index never calls a rectangle clear that holds a set sample (in the mask or,
// repeated, in any tile), and calls clear every rectangle of whole clear blocks,
// gaps between tiles included.
TEST(ClearMaskIndex, AgreesWithLookingAtEverySample) {
    struct Case {
        int width, height, spacing;
    };
    for (const Case c : {Case{23, 17, 0}, Case{23, 17, 9}, Case{23, 17, -5}, Case{8, 8, 4}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " spacing " << c.spacing);
        const FastBitmap mask = sparseMask(c.width, c.height, 21);
        const long long periodX = c.width + c.spacing;
        const long long periodY = c.height + c.spacing;
        const ClearMaskIndex index(mask, periodX, periodY);
        // This is the slow answer for one point: the remainder finds its place within the period,
        // and whatever lies past the mask is gap. Coordinates must be 0 or more, since % would
        // otherwise give a negative index. With spacing -5 the period of 18 is less than the width
        // of 23, so columns 18 to 22 give way to the next tile.
        const auto set = [&](long long x, long long y) {
            const long long px = x % periodX;
            const long long py = y % periodY;
            if (px >= c.width || py >= c.height) {
                return false; // a gap
            }
            const std::uint8_t* sample = mask.row(int(py)) + 3 * px;
            return (sample[0] | sample[1] | sample[2]) != 0;
        };
        std::mt19937 random(22);
        int clearSeen = 0;
        // The rectangles start at 0 to 89 and are 1 to 12 samples a side. With periods between 12
        // and 32 they cross tile borders and gaps.
        for (int trial = 0; trial < 4000; ++trial) {
            const long long x0 = random() % 90;
            const long long y0 = random() % 90;
            const long long x1 = x0 + random() % 12;
            const long long y1 = y0 + random() % 12;
            bool anySet = false;
            for (long long y = y0; y <= y1; ++y) {
                for (long long x = x0; x <= x1; ++x) {
                    anySet = anySet || set(x, y);
                }
            }
            const bool clear = index.clear(x0, x1, y0, y1);
            // Only one direction is an error. Saying "not clear" about a clear rectangle merely
            // costs time, while saying "clear" over a set sample would lose pixels in a composite
            // that skips by this answer.
            ASSERT_FALSE(clear && anySet) << x0 << ".." << x1 << " x " << y0 << ".." << y1;
            clearSeen += clear;
        }
        EXPECT_GT(clearSeen, 100); // it does find clear rectangles
    }
    // A single sample: the rectangles beside it, and the next period's copy.
    FastBitmap mask(16, 16);
    mask.fill(0, 0, 0);
    // Value 1 in one channel is the faintest mark a mask can hold; it stands at column 9, row 5.
    mask.row(5)[3 * 9 + 1] = 1;
    const ClearMaskIndex index(mask, 20, 20);
    // The bounds are inclusive and come as x0, x1, y0, y1. The next check asks for 9 + 20 and 5 +
    // 20, the same sample one period on.
    EXPECT_FALSE(index.clear(9, 9, 5, 5));
    EXPECT_FALSE(index.clear(29, 29, 25, 25));
    EXPECT_FALSE(index.clear(0, 40, 0, 40));
    EXPECT_TRUE(index.clear(0, 7, 0, 15));   // whole blocks left of it
    EXPECT_TRUE(index.clear(16, 19, 0, 30)); // the gap between tiles
    // Column 12 is three to the right of the set one and must still be found clear, so the index
    // may not join the two in one block.
    EXPECT_TRUE(index.clear(12, 15, 0, 15));
    // A period of 0 places no tiles, so even a mask with a set sample is clear everywhere.
    EXPECT_TRUE(ClearMaskIndex(mask, 0, 20).clear(0, 100, 0, 100)); // nothing drawn
}
