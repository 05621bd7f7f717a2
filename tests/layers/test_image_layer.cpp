/*
 * Renders image watermarks onto plain grey pictures and checks where pixels stop being grey. Most
 * tests build a red logo, change its settings, draw it through render() and measure the result
 * with changedBox(), so position and size are judged from the drawn pixels. Where the reported
 * size or centre matters, a Recorder is hung on the render context and its report is compared too.
 * The loading tests go through real files in a temporary folder and look at the colour and mask
 * planes that result. The anchor tests at the end check placement against edges and corners, with
 * and without a margin, and the names of the anchors.
 */
#include "layers/Anchor.h"
#include "layers/ImageLayer.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// Grey differs from the red logo in all three channels, so even a thinly blended logo pixel tells
// itself apart from the background.
constexpr Rgb kGrey{100, 100, 100};
constexpr Rgb kRed{255, 0, 0};

FastBitmap solid(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    // fill() takes blue, green, red, the reverse of the order in Rgb. Passing the channels in Rgb
    // order would turn the red logo blue.
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

// A red logo, opaque everywhere.
TImageLayer redLogo(int width, int height) {
    TImageLayer layer;
    // The second plane is the mask: white is fully opaque, black leaves the picture as it is.
    layer.setPlanes(solid(width, height, kRed), solid(width, height, {255, 255, 255}));
    return layer;
}

// The smallest rectangle holding every pixel that differs from the background.
struct Box {
    // The value -1 in left means that no pixel was found. Such a box has width and height 0, since
    // -1 - -1 is 0.
    int left = -1, top = -1, right = -1, bottom = -1; // right/bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
// Scans every pixel and grows the box around those that differ. A single differing pixel at (3, 4)
// gives {3, 4, 4, 5}, which is 1 x 1. With no difference the box keeps its -1 values.
Box changedBox(const FastBitmap& bitmap, Rgb background) {
    Box box;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (pixelAt(bitmap, x, y) == background) {
                continue;
            }
            // The first differing pixel has to seed the box. Without this, std::min would hold
            // left and top at -1 for good.
            if (box.left < 0) {
                box = {x, y, x + 1, y + 1};
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

// Records what the layers report.
class Recorder : public RenderObserver {
public:
    // Keeps only the latest report, so a test that draws more than once with the same recorder
    // sees the last drawing.
    void watermarkDrawn(const TLayer&, const WatermarkSize& size) override { drawn = size; }

    WatermarkSize drawn;
};

// The context is optional; an empty one draws at full size with no observer. The picture is made
// afresh for each call, so drawings do not pile up.
FastBitmap render(const TImageLayer& layer, int width, int height, RenderContext context = {}) {
    return layer.Apply(solid(width, height, kGrey), context);
}

TEST(ImageLayer, CentredAtItsCentreFractions) {
    TImageLayer layer = redLogo(200, 60);
    // The settings are left as constructed, which must mean the middle: 1000 / 2 - 200 / 2 = 400
    // across and 800 / 2 - 60 / 2 = 370 down.
    const Box box = changedBox(render(layer, 1000, 800), kGrey);
    EXPECT_EQ(box.left, 400);
    EXPECT_EQ(box.top, 370);
    EXPECT_EQ(box.width(), 200);
    EXPECT_EQ(box.height(), 60);
}

TEST(ImageLayer, OverflowShrinksKeepingTheAspectRatio) {
    struct Case {
        const char* name;
        int logoWidth, logoHeight;
        double centreX, centreY;
        Box expected;
    };
    // The halved logo is 100 x 30 around y = 400, hence 385 to 415; at the 20-pixel minimum it is
    // 20 x 6, hence 397 to 403. The first case is sensitive to rounding: going from 1200 to 1100
    // and then 1000 wide with a rounded height each time gives 92 and then 84, while a single step
    // would give 83.
    const Case cases[] = {
        // wider than the picture: right overflow, then left overflow, drawn from 0
        {"wider than the picture", 1200, 100, 0.5, 0.5, {0, 358, 1000, 442}},
        // centre on the left edge: only the visible half, at x = 0
        {"centre on the left edge", 200, 60, 0.0, 0.5, {0, 385, 100, 415}},
        // centre on the right edge: the visible half, flush right
        {"centre on the right edge", 200, 60, 1.0, 0.5, {900, 385, 1000, 415}},
        // far off to the left: never narrower than 20 pixels
        {"far off the left edge", 200, 60, -1.0, 0.5, {0, 397, 20, 403}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImageLayer layer = redLogo(c.logoWidth, c.logoHeight);
        layer.Settings.CenterX = c.centreX;
        layer.Settings.CenterY = c.centreY;
        const Box box = changedBox(render(layer, 1000, 800), kGrey);
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.top, c.expected.top);
        EXPECT_EQ(box.right, c.expected.right);
        EXPECT_EQ(box.bottom, c.expected.bottom);
    }
}

TEST(ImageLayer, SizesFromPercentAutoResizeAndPreviewScale) {
    struct Case {
        const char* name;
        int pictureWidth;
        int widthPercent, heightPercent;
        // A ratio above 0 is a fraction of the picture's width: 0.25 of 800 is 200 wide, and the
        // 100 x 50 logo then becomes 100 high.
        double autoRatio; // 0: off
        double scale;
        int expectedWidth, expectedHeight;
    };
    // Each expected size fits inside its picture with room to spare. That matters because an
    // overflowing watermark is shrunk, which would hide the size being tested.
    const Case cases[] = {
        {"200 % x 50 %", 1000, 200, 50, 0, 1.0, 200, 25},
        {"auto 0.25 of 800", 800, 100, 100, 0.25, 1.0, 200, 100},
        {"auto 0.25 of 3200", 3200, 100, 100, 0.25, 1.0, 800, 400},
        {"preview reduced by half", 1000, 100, 100, 0, 0.5, 50, 25},
        {"full size", 1000, 100, 100, 0, 1.0, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImageLayer layer = redLogo(100, 50);
        layer.Settings.WidthPercent = c.widthPercent;
        layer.Settings.HeightPercent = c.heightPercent;
        if (c.autoRatio > 0) {
            layer.Settings.AutoResize = 1;
            layer.Settings.AutoWidthRatio = c.autoRatio;
            layer.Settings.AutoAspect = 3.0; // ignored: the picture keeps its own aspect
        }
        Recorder recorder;
        RenderContext context;
        // Both axes get the same scale, so 0.5 turns the 100 x 50 logo into 50 x 25.
        context.scaleX = context.scaleY = c.scale;
        context.observer = &recorder;
        const FastBitmap result = render(layer, c.pictureWidth, 1000, context);
        // The size told to the observer and the size found in the pixels must agree, so both are
        // checked against the same numbers.
        EXPECT_EQ(recorder.drawn.width, c.expectedWidth);
        EXPECT_EQ(recorder.drawn.height, c.expectedHeight);
        const Box box = changedBox(result, kGrey);
        EXPECT_EQ(box.width(), c.expectedWidth);
        EXPECT_EQ(box.height(), c.expectedHeight);
    }
}

TEST(ImageLayer, OpacityRemovesTheSofterPartsFirst) {
    // Mask columns of alpha 0, 100, 127, 128, 200, 255.
    const int alphas[] = {0, 100, 127, 128, 200, 255};
    // The mask is one row with one alpha per column, so each column of the result answers for one
    // alpha value.
    FastBitmap mask(6, 1);
    for (int x = 0; x < 6; ++x) {
        setPixel(mask, x, 0,
                 {std::uint8_t(alphas[x]), std::uint8_t(alphas[x]), std::uint8_t(alphas[x])});
    }
    TImageLayer layer;
    // Logo and picture are both 6 x 1, so the centred logo starts at x = 0 and mask column x lands
    // on picture column x.
    layer.setPlanes(solid(6, 1, kRed), mask);
    layer.Settings.CenterX = 0.5;
    layer.Settings.CenterY = 0.5;
    for (int alpha : {255, 128}) {
        SCOPED_TRACE(alpha);
        layer.Settings.Alpha = alpha;
        const FastBitmap result = render(layer, 6, 1);
        for (int x = 0; x < 6; ++x) {
            // At Alpha 255 only the fully transparent column stays grey. At 128 the result fits
            // taking 255 - 128 = 127 off the mask: 127 drops to 0 and vanishes, 128 keeps 1 and
            // must still leave a trace. Scaling the mask instead would keep the 100 and 127
            // columns visible.
            const bool untouched = alphas[x] == 0 || (alpha == 128 && alphas[x] < 128);
            EXPECT_EQ(pixelAt(result, x, 0) == kGrey, untouched) << "column " << x;
        }
    }
}

TEST(ImageLayer, TilesRepeatWithTheirSpacingCentredOnThePicture) {
    TImageLayer layer = redLogo(20, 20);
    layer.Settings.Tile = 1;
    // The 20-pixel tile and the 10-pixel gap make the 30-pixel step used below.
    layer.Settings.TileSpacing = 10;
    const FastBitmap result = render(layer, 200, 100);
    // Tiles start at the corner of a 224-pixel square centred on the picture, every
    // 30 pixels; its corner lies at (100 - 112, 50 - 112).
    const int originX = 100 - 112;
    const int originY = 50 - 112;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Both origins are negative, -12 and -62, so the differences stay positive and %
            // behaves. At x = 0 the remainder is 12, inside a tile; at x = 8 it is 20, the first
            // gap column; at x = 18 it is 0 and the next tile starts.
            const bool inTile = (x - originX) % 30 < 20 && (y - originY) % 30 < 20;
            // ASSERT stops at the first wrong pixel; EXPECT could report up to 20000 of them.
            ASSERT_EQ(pixelAt(result, x, y) != kGrey, inTile) << x << "," << y;
        }
    }
}

TEST(ImageLayer, RotatedTilesCoverEveryPixel) {
    TImageLayer layer = redLogo(30, 10);
    layer.Settings.Tile = 1;
    layer.Settings.Angle = 45;
    // Unlike changedBox(), this looks for pixels that are still grey, and each hit replaces the
    // one before. The box therefore names the last grey pixel in reading order, for the failure
    // message, and left stays -1 when there is none.
    const Box untouched = [&] {
        const FastBitmap result = render(layer, 300, 200);
        Box box;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (pixelAt(result, x, y) == kGrey) {
                    box = {x, y, x + 1, y + 1};
                }
            }
        }
        return box;
    }();
    EXPECT_EQ(untouched.left, -1) << "grey pixel at " << untouched.left << "," << untouched.top;
}

TEST(ImageLayer, Angle360DrawsLikeNoRotation) {
    TImageLayer layer = redLogo(40, 20);
    // Centre 0.3 of 200 puts the logo at x = 40 to 80, away from the middle, so a full turn that
    // lost the position would show up in the comparison.
    layer.Settings.CenterX = 0.3;
    const FastBitmap straight = render(layer, 200, 100);
    layer.Settings.Angle = 360;
    EXPECT_EQ(render(layer, 200, 100), straight);
}

TEST(ImageLayer, RotationTurnsAboutTheWatermarksCentre) {
    TImageLayer layer = redLogo(60, 20);
    layer.Settings.Angle = 90;
    // The tolerances leave room for soft or rounded edges after the turn, while 20 x 60 and 60 x
    // 20 remain far enough apart to be told from each other.
    const Box box = changedBox(render(layer, 200, 200), kGrey);
    // Standing upright, still centred on (100, 100).
    EXPECT_NEAR(box.width(), 20, 2);
    EXPECT_NEAR(box.height(), 60, 2);
    EXPECT_NEAR((box.left + box.right) / 2.0, 100, 1.5);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 100, 1.5);
}

// An anchored layer goes flush with its edge in every picture by its size there; the
// centre it holds does not count, and an observer hears where it went.
TEST(ImageLayer, AnchorPlacesTheWatermarkInEveryPicture) {
    TImageLayer layer = redLogo(100, 50);
    layer.Settings.CenterX = 0.1; // held from another picture: not used
    layer.Settings.CenterY = 0.2;
    layer.Anchor = anRightDown;
    // The two shapes, one wide and one tall, show that the position is worked out anew for each
    // picture by the same layer.
    for (const auto& [width, height] : {std::pair{1000, 800}, std::pair{600, 900}}) {
        Recorder recorder;
        RenderContext context;
        context.observer = &recorder;
        const Box box = changedBox(render(layer, width, height, context), kGrey);
        EXPECT_EQ(box.right, width);
        EXPECT_EQ(box.bottom, height);
        // ASSERT, because the next line dereferences the centre, which is empty when no anchor
        // placed the watermark.
        ASSERT_TRUE(recorder.drawn.anchoredCentre);
        // The logo is 100 wide, so its centre lies 50 pixels in from the right: 950 / 1000 = 0.95
        // for the first picture, 550 / 600 for the second.
        EXPECT_DOUBLE_EQ(recorder.drawn.anchoredCentre->x, (width - 50.0) / width);
        // Observing changes no pixel.
        EXPECT_EQ(render(layer, width, height, context), render(layer, width, height));
    }
    layer.Anchor = anNone;
    Recorder free;
    RenderContext context;
    context.observer = &free;
    render(layer, 1000, 800, context);
    EXPECT_FALSE(free.drawn.anchoredCentre);
}

TEST(ImageLayer, LoadCompositesOverWhiteAndKeepsAlphaAsMask) {
    TempDir dir;
    Picture picture;
    picture.color = solid(2, 1, {0, 0, 200});
    // One alpha byte per pixel: the first is opaque, the second is 51 / 255 = 20 %.
    picture.alpha = {255, 51};
    savePicture(picture, dir.file("logo.png"), {});

    TImageLayer layer;
    layer.FileName = dir.file("logo.png");
    ASSERT_TRUE(layer.Load());
    const WatermarkPlanes& planes = *layer.planes();
    EXPECT_EQ(pixelAt(planes.picture, 0, 0), (Rgb{0, 0, 200}));
    // Red and green are 0.8 * 255 = 204; blue is 0.2 * 200 + 204 = 244. The mask keeps the 51
    // separately.
    EXPECT_EQ(pixelAt(planes.picture, 1, 0), (Rgb{204, 204, 244})); // 20 % blue over white
    EXPECT_EQ(pixelAt(planes.mask, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixelAt(planes.mask, 1, 0), (Rgb{51, 51, 51}));

    // A file that has gone keeps what the layer had.
    layer.FileName = dir.file("gone.png");
    EXPECT_FALSE(layer.Load());
    // Compares addresses, not contents: a failed load must leave the very same planes object in
    // place.
    EXPECT_EQ(layer.planes().get(), &planes);
}

TEST(ImageLayer, PictureWithoutAlphaIsOpaqueEverywhere) {
    TempDir dir;
    Picture picture;
    picture.color = solid(3, 2, {10, 20, 30});
    savePicture(picture, dir.file("logo.bmp"), {});
    // With no alpha in the file the mask comes out white, and compositing an opaque picture over
    // white leaves its colours unchanged.
    const WatermarkPlanes planes = loadWatermarkPlanes(dir.file("logo.bmp"));
    EXPECT_EQ(planes.mask, solid(3, 2, {255, 255, 255}));
    EXPECT_EQ(planes.picture, picture.color);
}

} // namespace

namespace {

// Every anchor puts a watermark flush with its edge or corner, or a margin of the
// picture's shorter side away from it; the centre ignores the margin.
TEST(Anchor, EveryAnchorPutsTheWatermarkFlushOrAMarginAway) {
    struct Case {
        TAnchor anchor;
        int left, top; // expected corner of a 100 x 50 logo on 1000 x 800
    };
    // The centred position is (1000 - 100) / 2 = 450 and (800 - 50) / 2 = 375; flush right is 900
    // and flush down is 750.
    const Case cases[] = {
        {anCenter, 450, 375}, {anUp, 450, 0},          {anRightUp, 900, 0},
        {anRight, 900, 375},  {anRightDown, 900, 750}, {anDown, 450, 750},
        {anLeftDown, 0, 750}, {anLeft, 0, 375},        {anLeftUp, 0, 0},
    };
    for (const double margin : {0.0, 0.05}) {
        // 0.05 of 800 is 40 pixels, and the same 40 applies across and down although the picture
        // is wider than it is high.
        const int away = static_cast<int>(margin * 800); // of the shorter side
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.anchor) + " margin " + std::to_string(margin));
            TImageLayer layer = redLogo(100, 50);
            layer.Anchor = c.anchor;
            layer.Margin = margin;
            const Box box = changedBox(render(layer, 1000, 800), kGrey);
            // Turns a flush position into one with a margin: 0 becomes 40, 900 becomes 860, 750
            // becomes 710. A centred 450 or 375 matches neither end and stays, which is how the
            // expected values leave a centred axis alone.
            const auto shifted = [&](int position, int edgeEnd) {
                return position == 0 ? away : position == edgeEnd ? edgeEnd - away : position;
            };
            EXPECT_EQ(box.left, shifted(c.left, 900));
            EXPECT_EQ(box.top, shifted(c.top, 750));
            EXPECT_EQ(box.width(), 100);
            EXPECT_EQ(box.height(), 50);
        }
    }
}

TEST(Anchor, NamesAsDesignsWriteThem) {
    // Walks the enumeration by number, so it relies on the nine anchors having consecutive values
    // from anCenter to anLeftUp.
    for (int a = anCenter; a <= anLeftUp; ++a) {
        EXPECT_EQ(anchorNamed(anchorName(TAnchor(a))), TAnchor(a));
    }
    EXPECT_EQ(anchorName(anRightDown), "RightDown");
    EXPECT_EQ(anchorName(anNone), "");
    // Names match by exact case. The empty name that anNone gives does not lead back to an anchor,
    // so anNone is outside the round trip above.
    EXPECT_FALSE(anchorNamed("rightdown"));
    EXPECT_FALSE(anchorNamed(""));
}

} // namespace
