/*
 * Checks how a frame layer draws its texture band, its pattern and its outer lines over a picture,
 * by comparing result pixels with values worked out separately. Tests of the whole layer switch
 * elements on in the settings, hand over a texture or pattern from memory or a temporary file,
 * call Apply with the preview scales and look at the pixels. Others call the frame functions
 * directly for colours, shapes and opacities. Apply draws the band first, then does the pattern's
 * shift, and adds the lines last, so expected values depend on that order.
 */
#include "layers/BlendOps.h"
#include "layers/FrameDrawing.h"
#include "layers/FrameLayer.h"
#include "platform/ImageIO.h"
#include "platform/resample/Resample.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// These equal the layer's default line colours, from the outermost ring inward: the tests that
// expect them never set LineColor1 to LineColor3. A change to those defaults has to be made here
// as well.
constexpr Rgb kOrangeRgb{255, 128, 64};
constexpr Rgb kYellowRgb{255, 255, 0};
constexpr Rgb kPurpleRgb{128, 0, 64};

// TColor keeps red in its lowest byte, then green, then blue, and each cast drops the higher
// bytes: 0x3366CC gives red 0xCC, green 0x66 and blue 0x33.
Rgb rgbOf(TColor colour) {
    return {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour >> 16)};
}

// The inverse of rgbOf. Each channel is widened to TColor before its shift; {10, 20, 30} becomes
// 0x1E140A.
TColor colourOf(Rgb rgb) {
    return TColor(rgb.r) | TColor(rgb.g) << 8 | TColor(rgb.b) << 16;
}

FastBitmap flat(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    // fill takes blue first, the reverse of the order in Rgb.
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

// std::mt19937 yields the same sequence for a given seed on each platform, so a failing comparison
// can be repeated exactly.
FastBitmap noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 3 * width; ++x) {
            bitmap.row(y)[x] = static_cast<std::uint8_t>(random());
        }
    }
    return bitmap;
}

// One channel value of `colour` blended over `under` at full mask with opacity a.
std::uint8_t blended(int colour, int under, int a) {
    // The table is indexed by opacity and by the signed difference of the two channels (10 over
    // 200 asks for -190), and returns the part of it to add. Taking the value from the table means
    // the tests carry no rounding rule of their own, even at opacity 255.
    return static_cast<std::uint8_t>(under + BlendTable::instance().at(a, colour - under));
}

Rgb blended(Rgb colour, Rgb under, int a) {
    return {blended(colour.r, under.r, a), blended(colour.g, under.g, a),
            blended(colour.b, under.b, a)};
}

// A frame with every element off; each test switches on what it looks at.
TFrameLayer bareFrame() {
    TFrameLayer layer;
    // Just these three switches are cleared. The other settings keep their defaults, and tests
    // lean on some of them: the line colours, no added border, the rectangle shape.
    layer.Settings.Texture = 0;
    layer.Settings.Pattern = 0;
    layer.Settings.OuterLine = 0;
    return layer;
}

// A scale is the preview's size against the full picture, so 0.5 halves the lengths given in the
// settings.
RenderContext scaled(double scaleX, double scaleY) {
    RenderContext context;
    context.scaleX = scaleX;
    context.scaleY = scaleY;
    return context;
}

void writePicture(const std::string& path, const FastBitmap& colour,
                  std::vector<std::uint8_t> alpha = {}, int bits = 0) {
    Picture picture;
    picture.color = colour;
    picture.alpha = std::move(alpha);
    WriteOptions options;
    options.bits = bits;
    savePicture(picture, path, options);
}

// A 32-bit Targa pattern file: one colour, one alpha value everywhere.
void writePattern(const std::string& path, int width, int height, Rgb colour, std::uint8_t alpha) {
    // The size is widened before multiplying so that the product is not computed in int. 32 bits
    // make room for the alpha channel, which LoadPattern insists on: a file without alpha is
    // refused.
    writePicture(path, flat(width, height, colour),
                 std::vector<std::uint8_t>(std::size_t(width) * height, alpha), 32);
}

// Index of the ring a pixel lies on, counted from the picture's edge.
int ringOf(const FastBitmap& bitmap, int x, int y) {
    // The distance to the nearest of the four edges, so the outermost pixels are ring 0. In a 220
    // by 120 picture, (10, 60) has distances 10, 60, 209 and 59 and lies on ring 10.
    return std::min({x, y, bitmap.width() - 1 - x, bitmap.height() - 1 - y});
}

// The band drawn the long way: whole planes through the shared pixel routines.
FastBitmap referenceBand(FastBitmap target, const FastBitmap& texture,
                         const TFrameSettings& settings, double scale) {
    const int width = target.width();
    const int height = target.height();
    FastBitmap tiled(width, height);
    texture.tileTo(tiled, 0);
    // The line is painted into the tiled texture before the blend, so it gets the same mask and
    // the same opacity as the band around it.
    if (settings.InnerLine) {
        const frame::InnerLine line(width, height, settings, scale);
        std::vector<frame::Span> spans;
        for (int y = 0; y < height; ++y) {
            // The vector is reused for each row; without the clear, spans of earlier rows could be
            // painted again on this one.
            spans.clear();
            line.spans(y, spans);
            for (const frame::Span& span : spans) {
                // Both ends belong to the span: left 3 and right 5 paint three pixels.
                for (int x = span.left; x <= span.right; ++x) {
                    setPixel(tiled, x, y, rgbOf(settings.InnerLineColor));
                }
            }
        }
    }
    // Black in the mask keeps the picture and white lets the texture through, so the shape is the
    // opening inside the band.
    FastBitmap mask =
        frame::shapeMask(width, height, settings.Shape, frame::shapeInset(settings, scale));
    // Only an edge without an inner line is softened. This changes the mask's values, so it has to
    // happen before the blend reads them.
    if (!settings.InnerLine) {
        SoftenMask(mask, 1);
    }
    BlendMasked(tiled, mask, target, 0, 0, settings.TextureAlpha);
    return target;
}

} // namespace

// A width of 10 adds 10 pixels on each side, turning 200 by 100 into 220 by 120. Rings 0 to 2 are
// the lines, rings 3 to 9 the back colour, and from ring 10 on the picture appears, moved by 10 in
// both directions.
TEST(FrameOuterLine, PositiveFrameWidthAddsABorderWithThreeRings) {
    TFrameLayer layer = bareFrame();
    layer.Settings.OuterLine = 1;
    layer.Settings.FrameWidth = 10;
    layer.Settings.LineWidth = 3;
    layer.Settings.BackColor = colourOf({10, 20, 30});
    const FastBitmap picture = gradientBitmap(200, 100);
    const FastBitmap result = layer.Apply(picture, RenderContext{});
    ASSERT_EQ(result.width(), 220);
    ASSERT_EQ(result.height(), 120);
    const Rgb rings[] = {kOrangeRgb, kYellowRgb, kPurpleRgb};
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const int ring = ringOf(result, x, y);
            const Rgb expected = ring < 3    ? rings[ring]
                                 : ring < 10 ? Rgb{10, 20, 30}
                                             : pixelAt(picture, x - 10, y - 10);
            ASSERT_EQ(pixelAt(result, x, y), expected) << x << "," << y;
        }
    }
}

// A negative width leaves the size alone and starts the lines that many pixels in: -5 puts them on
// rings 5, 6 and 7. Rings 0 to 4 still show the picture.
TEST(FrameOuterLine, NegativeFrameWidthMovesTheLinesInward) {
    TFrameLayer layer = bareFrame();
    layer.Settings.OuterLine = 1;
    layer.Settings.FrameWidth = -5;
    layer.Settings.LineWidth = 3;
    const FastBitmap picture = gradientBitmap(60, 40);
    const FastBitmap result = layer.Apply(picture, RenderContext{});
    ASSERT_EQ(result.width(), 60);
    ASSERT_EQ(result.height(), 40);
    const Rgb rings[] = {kOrangeRgb, kYellowRgb, kPurpleRgb};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const int ring = ringOf(result, x, y) - 5;
            const Rgb expected = ring >= 0 && ring < 3 ? rings[ring] : pixelAt(picture, x, y);
            ASSERT_EQ(pixelAt(result, x, y), expected) << x << "," << y;
        }
    }
}

TEST(FrameOuterLine, EightLinesRunThroughYellowToPurple) {
    const TFrameSettings defaults;
    const std::vector<TColor> colours =
        frame::outerLineColours(8, defaults.LineColor1, defaults.LineColor2, defaults.LineColor3);
    // The first four lines walk from the outer colour to the middle one, the last four on to the
    // inner one. The first line is already one step along: green goes from 128 to 255 in steps of
    // 31.75, giving 159.75, 191.5, 223.25 and 255, each rounded to the nearest integer.
    const std::vector<Rgb> expected = {{255, 160, 48}, {255, 192, 32}, {255, 223, 16}, kYellowRgb,
                                       {223, 191, 16}, {192, 128, 32}, {160, 64, 48},  kPurpleRgb};
    ASSERT_EQ(colours.size(), expected.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(rgbOf(colours[i]), expected[i]) << "colour " << i;
    }
    // The same colours land on the picture, outermost first.
    TFrameLayer layer = bareFrame();
    layer.Settings.OuterLine = 1;
    layer.Settings.LineWidth = 8;
    // No border is added here, so ring i is column i on the left and row 29 - i at the bottom.
    const FastBitmap result = layer.Apply(gradientBitmap(40, 30), RenderContext{});
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pixelAt(result, i, 15), expected[i]);
        EXPECT_EQ(pixelAt(result, 20, 29 - i), expected[i]);
    }
}

// Up to three lines there is nothing to interpolate: n lines take the first n colours unchanged.
TEST(FrameOuterLine, FewLinesTakeTheColoursAsTheyAre) {
    const TColor a = 0x010203, b = 0x040506, c = 0x070809;
    EXPECT_EQ(frame::outerLineColours(1, a, b, c), (std::vector<TColor>{a}));
    EXPECT_EQ(frame::outerLineColours(2, a, b, c), (std::vector<TColor>{a, b}));
    EXPECT_EQ(frame::outerLineColours(3, a, b, c), (std::vector<TColor>{a, b, c}));
    // Four lines: two steps to the middle colour, two to the inner one.
    EXPECT_EQ(frame::outerLineColours(4, 0, 200, 100).back(), TColor(100));
}

TEST(FrameOuterLine, ScaleAndLimits) {
    struct Case {
        int lineWidth, frameWidth;
        double scale;
        int width, height;                    // the picture
        int resultWidth, resultHeight, rings; // what comes out
    };
    // The last three cases mark the range of the frame width: 1001 and -1001 count as 0, so size
    // and rings are as without a border, while -1000 is still accepted and pushes the lines out of
    // a 40 by 30 picture altogether.
    for (const Case c : {
             Case{6, 10, 0.5, 50, 40, 60, 50, 3}, // both halved: 5-pixel border, 3 rings
             Case{0, 0, 1, 40, 30, 40, 30, 1},    // a width below 1 draws one ring
             Case{5000, 0, 1, 12, 8, 12, 8, 4},   // rings stop where they meet
             Case{3, 1001, 1, 40, 30, 40, 30, 3}, // frame width out of range: none
             Case{3, -1001, 1, 40, 30, 40, 30, 3},
             Case{3, -1000, 1, 40, 30, 40, 30, 0}, // moved inward past the middle
         }) {
        TFrameLayer layer = bareFrame();
        layer.Settings.OuterLine = 1;
        layer.Settings.LineWidth = c.lineWidth;
        layer.Settings.FrameWidth = c.frameWidth;
        // Differs from black and from the line colours, so the count below can tell a ring from
        // the picture and from the border.
        const Rgb colour{1, 2, 3};
        const FastBitmap result =
            layer.Apply(flat(c.width, c.height, colour), scaled(c.scale, c.scale));
        ASSERT_EQ(result.width(), c.resultWidth) << c.lineWidth << " " << c.frameWidth;
        ASSERT_EQ(result.height(), c.resultHeight);
        // Rings counted along the middle row up to the picture or the black border.
        const int middle = result.height() / 2;
        int rings = 0;
        // The bound at the middle ends the count when rings fill the picture: at 12 by 8 the
        // middle row is 4, and columns 0 to 3 give four rings.
        while (rings < middle && pixelAt(result, rings, middle) != colour &&
               pixelAt(result, rings, middle) != Rgb{}) {
            ++rings;
        }
        EXPECT_EQ(rings, c.rings) << c.lineWidth << " " << c.frameWidth;
    }
}

// The points are x, y pairs running top, right, bottom, left and back to the top. With inset 30
// the right point is at 800 - 30 = 770, one past the box's last column, 769.
TEST(FrameShape, DiamondPointsOnAnEightHundredBySixHundredPreview) {
    TFrameLayer layer;
    layer.Settings.Shape = frame::kDiamond;
    layer.Settings.FrameSize = 30;
    EXPECT_EQ(layer.diamondPoints(800, 600, RenderContext{}),
              (std::array<std::int32_t, 10>{400, 30, 770, 300, 400, 570, 30, 300, 400, 30}));
    // A preview at half size insets by half the size, vertically too.
    EXPECT_EQ(layer.diamondPoints(400, 300, scaled(0.5, 0.25)),
              (std::array<std::int32_t, 10>{200, 15, 385, 150, 200, 285, 15, 150, 200, 15}));
}

TEST(FrameShape, ShapesStayInsideTheirBoxAndAreSymmetric) {
    for (const std::int32_t shape : {frame::kRectangle, frame::kEllipse, frame::kDiamond}) {
        // Even sizes have no middle pixel and odd sizes do, so symmetry is tried on both. Inset 0
        // makes the box fill the picture.
        for (const auto& [width, height, inset] : {std::tuple{120, 80, 30}, std::tuple{121, 81, 30},
                                                   std::tuple{64, 200, 7}, std::tuple{9, 9, 0}}) {
            const FastBitmap mask = frame::shapeMask(width, height, shape, inset);
            bool anyBlack = false;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const bool black = pixelAt(mask, x, y).r == 0;
                    // Remembers whether the shape covered anything, since the box and symmetry
                    // checks would also hold for an all-white mask.
                    anyBlack |= black;
                    if (x < inset || y < inset || x >= width - inset || y >= height - inset) {
                        // The diamond's right and bottom points are pixels of their own.
                        const bool onPoint =
                            shape == frame::kDiamond && (x == width - inset || y == height - inset);
                        ASSERT_TRUE(!black || onPoint) << shape << " " << x << "," << y;
                    }
                    // The diamond is not symmetric by one pixel. For width 120 and inset 30 its
                    // left point is column 30, whose mirror image is 89, but its right point is
                    // column 90.
                    if (shape != frame::kDiamond) {
                        ASSERT_EQ(black, pixelAt(mask, width - 1 - x, y).r == 0);
                        ASSERT_EQ(black, pixelAt(mask, x, height - 1 - y).r == 0);
                    }
                }
            }
            EXPECT_TRUE(anyBlack);
            // The middle of each side of the box belongs to every shape.
            EXPECT_EQ(pixelAt(mask, width / 2, inset).r, 0) << shape;
            EXPECT_EQ(pixelAt(mask, inset, height / 2).r, 0) << shape;
            EXPECT_EQ(pixelAt(mask, width / 2, height / 2).r, 0) << shape;
        }
    }
}

TEST(FrameShape, DiamondOutlineCoversItsPoints) {
    const FastBitmap mask = frame::shapeMask(800, 600, frame::kDiamond, 30);
    const std::array<std::int32_t, 10> p = frame::diamondPoints(800, 600, 30);
    // Four pairs are enough; the fifth repeats the top point to close the outline.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixelAt(mask, p[2 * i], p[2 * i + 1]).r, 0) << i;
    }
    // Just outside the top point and along the edges nothing is covered.
    EXPECT_EQ(pixelAt(mask, 400, 29).r, 255);
    EXPECT_EQ(pixelAt(mask, 29, 300).r, 255);
    EXPECT_EQ(pixelAt(mask, 771, 300).r, 255);
    EXPECT_EQ(pixelAt(mask, 30, 30).r, 255);
}

TEST(FrameShape, AnInsetOfHalfThePictureLeavesNoShape) {
    for (const std::int32_t shape : {frame::kRectangle, frame::kEllipse, frame::kDiamond}) {
        // In a width of 100 an inset of 50 leaves columns 50 to 49, so the box is empty although
        // 20 rows remain in the height of 120. An empty box gives a white mask, which means
        // texture everywhere.
        for (const long long inset : {50LL, 60LL, 1000000LL}) {
            const FastBitmap mask = frame::shapeMask(100, 120, shape, inset);
            EXPECT_TRUE(mask == flat(100, 120, {255, 255, 255})) << shape << " " << inset;
        }
        // A negative inset puts the box outside the picture: all of it is inside.
        if (shape == frame::kRectangle) {
            // From -5 the box reaches column 34 and row 24, past a 30 by 20 picture on each side.
            EXPECT_TRUE(frame::shapeMask(30, 20, shape, -5) == flat(30, 20, {0, 0, 0}));
        }
    }
}

TEST(FrameTexture, EllipseBandShowsThePictureInsideWithASoftEdge) {
    const Rgb under{40, 90, 140};
    const Rgb texture{250, 10, 120};
    TFrameLayer layer = bareFrame();
    layer.Settings.Texture = 1;
    layer.Settings.Shape = frame::kEllipse;
    layer.Settings.FrameSize = 30;
    layer.setTexture(flat(7, 5, texture));
    const int width = 200;
    const int height = 160;
    const FastBitmap result = layer.Apply(flat(width, height, under), RenderContext{});
    // TextureAlpha is left alone in this test, so the 255 also pins down its default as full
    // opacity.
    const Rgb full = blended(texture, under, 255);
    // Inside the ellipse (semi-axes 70 and 50 about the middle) the picture stays.
    const auto ellipse = [&](int x, int y) {
        // Values below 1 lie inside the ellipse. With even sizes the centre falls between pixels,
        // here at (99.5, 79.5).
        const double u = (x - (width - 1) / 2.0) / 70;
        const double v = (y - (height - 1) / 2.0) / 50;
        return u * u + v * v;
    };
    const auto near = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixelAt(result, x, y);
            // 0.6 keeps clear of the softened edge: along the middle row it reaches about 54 of
            // the 70 pixels to the rim.
            if (ellipse(x, y) < 0.6) {
                ASSERT_EQ(p, under) << x << "," << y;
            }
            // The corners and the ring: the texture. The softening pass reads the rows
            // it has written, so below the shape the mask settles one short of white.
            if (ringOf(result, x, y) < 20) {
                ASSERT_TRUE(near(p, full)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(pixelAt(result, 0, 0), full);
    EXPECT_EQ(pixelAt(result, 199, 0), full);
    EXPECT_EQ(pixelAt(result, 100, 5), full);
    // The edge is softened: the first pixels inside carry part of the texture.
    const Rgb edge = pixelAt(result, 30, 80);
    EXPECT_NE(edge, under);
    EXPECT_NE(edge, full);
    // With an inner line the edge is hard.
    layer.Settings.InnerLine = 1;
    // The line takes the texture's colour so that only two pixel values can occur; a third one
    // would have to come from a softened edge.
    layer.Settings.InnerLineColor = colourOf(texture);
    const FastBitmap lined = layer.Apply(flat(width, height, under), RenderContext{});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixelAt(lined, x, y);
            ASSERT_TRUE(p == under || p == full) << x << "," << y;
            if (ringOf(lined, x, y) < 30) {
                ASSERT_EQ(p, full) << x << "," << y;
            }
        }
    }
}

TEST(FrameTexture, BandFollowsThePreviewScale) {
    const Rgb under{0, 0, 0};
    const Rgb texture{200, 100, 50};
    TFrameLayer layer = bareFrame();
    layer.Settings.Texture = 1;
    layer.Settings.FrameSize = 30;
    // A line of the texture's colour makes the inner edge hard without changing it.
    layer.Settings.InnerLine = 1;
    layer.Settings.InnerLineColor = colourOf(texture);
    layer.setTexture(flat(16, 16, texture));
    // At half size the band is 30 * 0.5 = 15 pixels in a 150 by 100 picture, the same proportions
    // as 30 in 300 by 200.
    for (const auto& [scale, band, width, height] :
         {std::tuple{0.5, 15, 150, 100}, std::tuple{1.0, 30, 300, 200}}) {
        const FastBitmap result = layer.Apply(flat(width, height, under), scaled(scale, scale));
        const Rgb full = blended(texture, under, 255);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(pixelAt(result, x, y), ringOf(result, x, y) < band ? full : under)
                    << scale << ": " << x << "," << y;
            }
        }
    }
}

TEST(FrameTexture, NestedInnerLinesLieJustOutsideTheRectangle) {
    const Rgb texture{10, 200, 10};
    const Rgb lineColour{255, 0, 255};
    TFrameLayer layer = bareFrame();
    layer.Settings.Texture = 1;
    layer.Settings.FrameSize = 30;
    layer.Settings.InnerLine = 1;
    layer.Settings.InnerLineWidth = 3;
    layer.Settings.InnerLineColor = colourOf(lineColour);
    layer.setTexture(flat(5, 5, texture));
    const Rgb under{100, 100, 100};
    const FastBitmap result = layer.Apply(flat(120, 100, under), RenderContext{});
    // The lines take their room from the band, not from the picture: of the 30 columns, 0 to 26
    // show the texture and 27 to 29 the line colour, and the picture starts at 30.
    for (int x = 0; x < 40; ++x) {
        const Rgb expected = x < 27   ? blended(texture, under, 255)
                             : x < 30 ? blended(lineColour, under, 255)
                                      : under;
        EXPECT_EQ(pixelAt(result, x, 50), expected) << x;
        EXPECT_EQ(pixelAt(result, 119 - x, 50), expected) << x;
    }
}

TEST(FrameTexture, OpacityAndTilingFollowThePixelRoutines) {
    // Every shape and line, sizes down to one pixel, several opacities and scales:
    // the row-by-row band equals whole planes through the shared routines.
    const FastBitmap texture = noise(13, 7, 3);
    int cases = 0;
    for (const std::int32_t shape : {frame::kRectangle, frame::kEllipse, frame::kDiamond}) {
        for (const std::uint8_t innerLine : {0, 1}) {
            for (const auto& [width, height] :
                 {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2},
                  std::pair{97, 64}, std::pair{64, 97}}) {
                // Among these are opacity 0, a band of no width, and frame sizes larger than the
                // small pictures, where no opening is left.
                for (const auto& [alpha, scale, frameSize, lineWidth] :
                     {std::tuple{255, 1.0, 20, 3}, std::tuple{128, 0.5, 30, 2},
                      std::tuple{200, 0.37, 11, 7}, std::tuple{0, 1.0, 5, 1},
                      std::tuple{255, 1.0, 0, 4}}) {
                    TFrameSettings settings;
                    settings.Shape = shape;
                    settings.InnerLine = innerLine;
                    settings.InnerLineWidth = lineWidth;
                    settings.InnerLineColor = 0x3366CC;
                    settings.FrameSize = frameSize;
                    settings.TextureAlpha = alpha;
                    const FastBitmap picture = noise(width, height, unsigned(width * height));
                    const FastBitmap tile =
                        scale == 1 ? texture : frame::scaledTexture(texture, scale, scale);
                    // drawTextureBand writes into the bitmap it is given, so it works on a copy
                    // and `picture` stays unchanged for the reference.
                    FastBitmap ours = picture;
                    frame::drawTextureBand(ours, tile, settings, scale);
                    ASSERT_TRUE(ours == referenceBand(picture, tile, settings, scale))
                        << "shape " << shape << " line " << int(innerLine) << " " << width << "x"
                        << height << " alpha " << alpha << " scale " << scale;
                    ++cases;
                }
            }
        }
    }
    // 3 shapes * 2 line settings * 6 sizes * 5 tuples = 180. The count catches a loop that lost
    // some of its cases.
    EXPECT_EQ(cases, 180);
}

TEST(FrameTexture, LayerScalesTheTextureWithBothScales) {
    const FastBitmap texture = noise(20, 12, 9);
    TFrameLayer layer = bareFrame();
    layer.Settings.Texture = 1;
    layer.setTexture(texture);
    const FastBitmap picture = gradientBitmap(90, 70);
    const FastBitmap result = layer.Apply(picture, scaled(0.5, 0.25));
    // The texture shrinks on each axis by that axis's scale, 20 * 0.5 = 10 and 12 * 0.25 = 3. The
    // band's width follows the horizontal scale alone, hence the single 0.5 handed to
    // referenceBand.
    const FastBitmap small = frame::scaledTexture(texture, 0.5, 0.25);
    EXPECT_EQ(small.width(), 10);
    EXPECT_EQ(small.height(), 3);
    EXPECT_TRUE(result == referenceBand(picture, small, layer.Settings, 0.5));
}

TEST(FrameTexture, MissingTextureFileSwitchesTheTextureOffAndKeepsTheRest) {
    TempDir dir;
    TFrameLayer layer;
    layer.Settings.OuterLine = 1;
    layer.Settings.LineWidth = 1;
    // No name, a file that does not exist and a file that is not a picture: each makes LoadTexture
    // return false and clear Settings.Texture.
    for (const std::string& file : {std::string(), dir.file("gone.png"), dir.file("junk.png")}) {
        if (!file.empty() && file.find("junk") != std::string::npos) {
            writeBytes(file, Bytes{'n', 'o', 't'});
        }
        // Set again on each pass because the failed load before it cleared the switch.
        layer.Settings.Texture = 1;
        layer.TextureFile = file;
        EXPECT_FALSE(layer.LoadTexture()) << file;
        EXPECT_EQ(layer.Settings.Texture, 0);
        const FastBitmap picture = gradientBitmap(30, 20);
        const FastBitmap result = layer.Apply(picture, RenderContext{});
        EXPECT_EQ(pixelAt(result, 0, 10), kOrangeRgb);
        EXPECT_EQ(pixelAt(result, 1, 10), pixelAt(picture, 1, 10));
    }
    // A texture file that loads draws the band.
    writePicture(dir.file("wood.png"), flat(4, 4, {90, 60, 30}));
    layer.TextureFile = dir.file("wood.png");
    layer.Settings.Texture = 1;
    EXPECT_TRUE(layer.LoadTexture());
    EXPECT_EQ(layer.Settings.Texture, 1);
    // Column 5 lies beyond the one-pixel outer line, which is still on, and within the band at its
    // default size.
    EXPECT_EQ(pixelAt(layer.Apply(flat(80, 80, {}), RenderContext{}), 5, 40),
              blended(Rgb{90, 60, 30}, Rgb{}, 255));
}

TEST(FramePattern, OpacityPercentToBlendOpacity) {
    // The percentage of 255 is rounded to the nearest integer, with halves going to the even one:
    // 50 gives 127.5 and so 128, but 30 gives 76.5 and so 76. Percentages outside 0 to 100 are
    // clamped, so -20 gives 0 and 250 gives 255.
    for (const auto& [percent, alpha] :
         {std::pair{50, 128}, std::pair{10, 26}, std::pair{100, 255}, std::pair{0, 0},
          std::pair{30, 76}, std::pair{70, 178}, std::pair{90, 230}, std::pair{1, 3},
          std::pair{-20, 0}, std::pair{250, 255}}) {
        EXPECT_EQ(frame::patternAlpha(percent), alpha) << percent;
    }
}

TEST(FramePattern, PatternFileIsBlendedWithItsOpacity) {
    TempDir dir;
    writePattern(dir.file("gold.KVO"), 8, 6, {200, 160, 40}, 255);
    TFrameLayer layer = bareFrame();
    layer.Settings.Pattern = 1;
    layer.PatternFile = dir.file("gold.KVO");
    // LoadPattern reads the file only when LoadedPattern and RequestedPattern differ, and makes
    // them equal once it succeeds.
    layer.Settings.LoadedPattern = -1; // as after opening a template
    ASSERT_TRUE(layer.LoadPattern());
    EXPECT_EQ(layer.Settings.LoadedPattern, layer.Settings.RequestedPattern);
    for (const auto& [percent, alpha] : {std::pair{50, 128}, std::pair{100, 255}}) {
        layer.Settings.PatternOpacity = percent;
        const FastBitmap result = layer.Apply(flat(40, 30, {}), RenderContext{});
        EXPECT_EQ(pixelAt(result, 17, 11), blended(Rgb{200, 160, 40}, Rgb{}, alpha)) << percent;
    }
}

TEST(FramePattern, OffsetShiftsThePictureUnderThePattern) {
    TempDir dir;
    // Alpha 0 everywhere makes the pattern itself invisible, so the result shows the shift alone.
    writePattern(dir.file("clear.kvo"), 5, 5, {255, 255, 255}, 0);
    TFrameLayer layer = bareFrame();
    layer.Settings.Pattern = 1;
    layer.Settings.PatternBackColor = colourOf({9, 8, 7});
    layer.PatternFile = dir.file("clear.kvo");
    ASSERT_TRUE(layer.LoadPattern());
    struct Case {
        int offsetX, offsetY;
        double scaleX, scaleY;
        int dx, dy;
    };
    // Positive offsets move the picture right and down. 500 on a width of 60 moves it out entirely
    // and leaves only the back colour. In the last case 10 * 0.5 = 5, where the vertical scale
    // would give 2.5.
    for (const Case c : {Case{20, 0, 1, 1, 20, 0}, Case{-7, 3, 1, 1, -7, 3},
                         Case{0, -12, 1, 1, 0, -12}, Case{500, 0, 1, 1, 500, 0},
                         // Both offsets follow the horizontal scale.
                         Case{20, 10, 0.5, 0.25, 10, 5}}) {
        layer.Settings.PatternOffsetX = c.offsetX;
        layer.Settings.PatternOffsetY = c.offsetY;
        const FastBitmap picture = gradientBitmap(60, 40);
        const FastBitmap result = layer.Apply(picture, scaled(c.scaleX, c.scaleY));
        ASSERT_EQ(result.width(), 60);
        ASSERT_EQ(result.height(), 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                // Steps back from a result pixel to its source. With an offset of 20, column 5
                // asks for column -15, which the picture does not have, so the back colour shows.
                const int sx = x - c.dx;
                const int sy = y - c.dy;
                const Rgb expected = sx >= 0 && sx < 60 && sy >= 0 && sy < 40
                                         ? pixelAt(picture, sx, sy)
                                         : Rgb{9, 8, 7};
                ASSERT_EQ(pixelAt(result, x, y), expected) << c.offsetX << ": " << x << "," << y;
            }
        }
    }
}

TEST(FramePattern, StretchesFollowTheResampleFilters) {
    const FastBitmap colour = noise(11, 9, 21);
    const FastBitmap colourMask = noise(11, 9, 22);
    // Copying red to all three channels gives the kind of mask a pattern file's alpha produces;
    // the other mask has three unrelated channels.
    FastBitmap greyMask = colourMask;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 11; ++x) {
            const std::uint8_t v = pixelAt(colourMask, x, y).r;
            setPixel(greyMask, x, y, {v, v, v});
        }
    }
    const FastBitmap picture = noise(53, 31, 23);
    // Each channel blends through its own mask channel, grey or not.
    for (const FastBitmap* mask : std::array<const FastBitmap*, 2>{&greyMask, &colourMask}) {
        TFrameLayer layer = bareFrame();
        layer.Settings.Pattern = 1;
        // 80 percent becomes opacity 204, since 80 * 255 / 100 = 204, the value given to
        // BlendMasked below.
        layer.Settings.PatternOpacity = 80;
        layer.setPatternPlanes(colour, *mask);
        // With both flags on the pattern is blended twice: the Lanczos3 stretch first, then the
        // nearest-pixel stretch over that result.
        for (const auto& [high, low] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
            layer.Settings.HighQuality = static_cast<std::uint8_t>(high);
            layer.Settings.LowQuality = static_cast<std::uint8_t>(low);
            FastBitmap expected = picture;
            if (high) {
                BlendMasked(resampled(colour, 53, 31, ResampleFilter::Lanczos3),
                            resampled(*mask, 53, 31, ResampleFilter::Lanczos3), expected, 0, 0,
                            204);
            }
            if (low) {
                BlendMasked(resampled(colour, 53, 31, ResampleFilter::Nearest),
                            resampled(*mask, 53, 31, ResampleFilter::Nearest), expected, 0, 0, 204);
            }
            EXPECT_TRUE(layer.Apply(picture, RenderContext{}) == expected) << high << low;
        }
    }
}

TEST(FramePattern, UnusablePatternFilesKeepThePlanesTheLayerHas) {
    TempDir dir;
    writePattern(dir.file("red.kvo"), 4, 4, {255, 0, 0}, 255);
    writePicture(dir.file("flat.kvo"), flat(4, 4, {0, 0, 255}), {}, 24); // no alpha
    writeBytes(dir.file("text.kvo"), Bytes{'h', 'i'});
    TFrameLayer layer = bareFrame();
    layer.Settings.Pattern = 1;
    layer.PatternFile = dir.file("red.kvo");
    ASSERT_TRUE(layer.LoadPattern());
    const Rgb red = blended(Rgb{255, 0, 0}, Rgb{}, 255);
    for (const char* name : {"flat.kvo", "text.kvo", "gone.kvo"}) {
        layer.PatternFile = dir.file(name);
        // The two numbers must differ here, or LoadPattern would return false without trying the
        // file and the check would prove nothing.
        layer.Settings.RequestedPattern = layer.Settings.LoadedPattern + 1;
        EXPECT_FALSE(layer.LoadPattern()) << name;
        EXPECT_EQ(pixelAt(layer.Apply(flat(10, 10, {}), RenderContext{}), 5, 5), red) << name;
    }
    // The same pattern again is not read again.
    writePattern(dir.file("blue.kvo"), 4, 4, {0, 0, 255}, 255);
    layer.PatternFile = dir.file("blue.kvo");
    // A new PatternFile does not cause a load by itself; the two numbers decide. Raising
    // RequestedPattern by one afterwards brings in the blue pattern.
    layer.Settings.RequestedPattern = layer.Settings.LoadedPattern;
    EXPECT_FALSE(layer.LoadPattern());
    layer.Settings.RequestedPattern = layer.Settings.LoadedPattern + 1;
    EXPECT_TRUE(layer.LoadPattern());
    EXPECT_EQ(pixelAt(layer.Apply(flat(10, 10, {}), RenderContext{}), 5, 5),
              blended(Rgb{0, 0, 255}, Rgb{}, 255));
}

TEST(FramePattern, PatternsMadeByImageMagickLoad) {
    if (!haveTool("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    // The file is first named .tga because convert picks its output format from the extension. The
    // rename then gives it the pattern extension without touching its contents.
    const std::string tga = dir.file("made.tga");
    ASSERT_EQ(std::system(("convert -size 6x4 xc:'rgba(0,128,255,0.5)' -depth 8 -type "
                           "TrueColorAlpha '" +
                           tga + "'")
                              .c_str()),
              0);
    std::filesystem::rename(tga, dir.file("made.kvo"));
    TFrameLayer layer = bareFrame();
    layer.Settings.Pattern = 1;
    layer.PatternFile = dir.file("made.kvo");
    ASSERT_TRUE(layer.LoadPattern());
    const FrameResources& planes = *layer.resources();
    // The colour is kept as it was stored, not multiplied by alpha: green stays 128 rather than
    // about 64.
    EXPECT_EQ(pixelAt(planes.patternPicture, 3, 2), (Rgb{0, 128, 255}));
    const std::uint8_t alpha = pixelAt(planes.patternMask, 3, 2).r;
    // 0.5 * 255 is 127.5, so the tolerance accepts it rounded either way.
    EXPECT_NEAR(alpha, 128, 1);
    // Alpha is repeated in all three mask channels because each colour channel blends through its
    // own.
    EXPECT_EQ(pixelAt(planes.patternMask, 3, 2), (Rgb{alpha, alpha, alpha}));
}

TEST(FrameLayer, ElementsAreDrawnInOrderAndTheLayerStaysUnchanged) {
    TFrameLayer layer;
    layer.Settings.Texture = 1;
    layer.Settings.Pattern = 1;
    layer.Settings.OuterLine = 1;
    layer.Settings.FrameWidth = 4;
    layer.Settings.LineWidth = 2;
    layer.Settings.PatternOffsetX = 3;
    layer.setTexture(flat(3, 3, {0, 255, 0}));
    // A bitmap that has only been created serves as an all-zero mask. It hides the white pattern
    // but leaves the pattern's shift in force.
    FastBitmap clearMask(2, 2);
    layer.setPatternPlanes(flat(2, 2, {255, 255, 255}), clearMask);
    const TFrameLayer before = layer;
    const FastBitmap picture = flat(100, 80, {50, 50, 50});
    const FastBitmap result = layer.Apply(picture, RenderContext{});
    // 100 + 2 * 4 = 108. Along the middle row the lines take columns 0 and 1, the border 2 and 3,
    // the uncovered strip 4 to 6, and the band starts at column 7.
    ASSERT_EQ(result.width(), 108);
    // The band was drawn before the shift: its left strip moved 3 pixels right, and
    // the uncovered strip is the pattern's back colour; the lines came last.
    EXPECT_EQ(pixelAt(result, 0, 40), kOrangeRgb);
    EXPECT_EQ(pixelAt(result, 4, 40), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(result, 4 + 3, 40), blended(Rgb{0, 255, 0}, Rgb{50, 50, 50}, 255));
    // Compares the whole struct byte for byte, so settings added later are covered without a
    // change here.
    EXPECT_EQ(std::memcmp(&before.Settings, &layer.Settings, sizeof(TFrameSettings)), 0);
    // This compares pointers: Apply must leave the layer holding the very same planes, not merely
    // equal ones.
    EXPECT_EQ(before.resources(), layer.resources());
    // Copies share the planes until one of them loads others.
    const std::unique_ptr<TLayer> copy = layer.clone();
    // The call goes through the TLayer base, so clone has to carry over both the settings and the
    // planes to give the same picture.
    EXPECT_TRUE(copy->Apply(picture, RenderContext{}) == result);
}
