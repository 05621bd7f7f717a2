/*
 * Draws text layers onto pictures of one colour and checks where the ink lands and how large the
 * layer says it is. The layers come from textLayer; measure reads the size that Apply reports to a
 * Recorder, render returns the picture, and changedBox finds the pixels that differ from the
 * background. Expected positions are worked out from the reported box, so tests usually measure
 * first and render afterwards with the same settings. TextFont is checked by itself first, since
 * the layer tests take line widths from it.
 */
#include "layers/TextLayer.h"
#include "platform/text/TextFont.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Text is checked by geometry (box sizes, where the block lands, what it covers),
// never by exact glyph pixels, so a font update does not break these tests.
using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// The usual background. Text is drawn in red and boxes in blue, so a pixel that no longer equals
// this grey has been drawn on.
constexpr Rgb kGrey{100, 100, 100};

FastBitmap solid(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    // fill takes blue first and red last, the reverse of the order in Rgb.
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

// Right and bottom are one past the last pixel, so pixels 10 to 12 give left 10, right 13 and
// width 3. A left of -1 means that nothing was found; width and height are then 0.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return left < 0; }
};
// The comparison is exact, so even the faintest smoothed edge pixel belongs to the box. Tests that
// need exact positions therefore allow a few pixels.
Box changedBox(const FastBitmap& bitmap, Rgb background) {
    Box box;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (pixelAt(bitmap, x, y) == background) {
                continue;
            }
            if (box.empty()) {
                // The first changed pixel has to start the box: std::min would otherwise keep the
                // -1 in left and top.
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

// Keeps a copy of the last reported size; a second drawing overwrites it, so a test that compares
// two drawings must save the first value.
class Recorder : public RenderObserver {
public:
    void watermarkDrawn(const TLayer&, const WatermarkSize& size) override { drawn = size; }
    WatermarkSize drawn;
};

// Font height and line spacing are both 40, so a line takes exactly its cell and the expected
// sizes below stay simple. The colour has red in its lowest byte: 0x0000FF is red and 0xFF0000 is
// blue.
TTextLayer textLayer(std::vector<std::string> lines) {
    TTextLayer layer;
    layer.Lines = std::move(lines);
    layer.FontName = "Liberation Sans";
    layer.Settings.FontHeight = 40;
    layer.Settings.FontWidth = 18;
    layer.Settings.LineSpacing = 40;
    layer.Settings.TextColor = 0x0000FF; // red
    return layer;
}

// Draws on an 800 x 600 picture and throws the result away; only the size reported to the observer
// counts. The scale goes into the context alone, the picture is not made smaller. The context
// holds a plain pointer to the recorder, which must outlive the call.
WatermarkSize measure(const TTextLayer& layer, double scale = 1.0) {
    Recorder recorder;
    RenderContext context;
    context.scaleX = context.scaleY = scale;
    context.observer = &recorder;
    layer.Apply(solid(800, 600, kGrey), context);
    return recorder.drawn;
}

// Sets no observer and leaves the scale at its default, so only the pixels can be checked.
FastBitmap render(const TTextLayer& layer, int width, int height, bool draft = false,
                  Rgb background = kGrey) {
    RenderContext context;
    context.draft = draft;
    return layer.Apply(solid(width, height, background), context);
}

TEST(TextFont, CellHeightAndAverageWidthAreWhatWasAskedFor) {
    // Height and width vary independently, including pairs far from the face's own proportions,
    // such as 97 high and 6 wide, so neither may be derived from the other.
    for (int height : {12, 35, 40, 97}) {
        for (int width : {6, 18, 40}) {
            const TextFont font(FontRequest{"Liberation Sans", height, width});
            EXPECT_EQ(font.cellHeight(), height);
            EXPECT_EQ(font.averageWidth(), width);
        }
    }
    // The width stretches the glyphs: twice the average width, twice the line.
    const TextFont narrow(FontRequest{"Liberation Sans", 40, 10});
    const TextFont wide(FontRequest{"Liberation Sans", 40, 20});
    const QString line = "Watermark 2024";
    // One pixel of difference is allowed for rounding; without the stretching the two widths would
    // be about equal.
    EXPECT_NEAR(wide.width(line), 2 * narrow.width(line), 1);
}

TEST(TextFont, MissingFaceFallsBackAndMissingGlyphsComeFromOtherFonts) {
    const TextFont unknown(FontRequest{"No Such Face At All", 40, 0});
    EXPECT_FALSE(unknown.family().isEmpty());
    // The fallback must be able to draw: a family name alone could belong to a font that gives no
    // widths.
    EXPECT_GT(unknown.width("Copyright"), 0);

    // Chinese in a Latin face: drawn from a CJK font, two different characters give
    // two different shapes (a missing glyph would give the same empty box twice).
    const TextFont latin(FontRequest{"Liberation Sans", 40, 0});
    const QPainterPath first = latin.outline(QString::fromUtf8("漢"), 0, 0);
    const QPainterPath second = latin.outline(QString::fromUtf8("字"), 0, 0);
    // The empty box shown for a missing glyph is a few straight lines, so more than 20 path
    // elements point to a real character.
    EXPECT_GT(first.elementCount(), 20);
    EXPECT_NE(first.elementCount(), second.elementCount());
    EXPECT_GT(latin.width(QString::fromUtf8("漢字")), latin.width("ab"));
}

TEST(TextLayer, BoxIsTheTextPlusItsMargins) {
    // FontHeight 40, LineSpacing 20: h = 20 + (40 - 20), plus 5 + distance + 2 x softening.
    TTextLayer layer = textLayer({"Single line"});
    // The spacing is half the cell here, so the last line sticks out by 20 and the box must grow
    // by that much.
    layer.Settings.LineSpacing = 20;
    layer.Settings.ShadowDistance = 2;
    layer.Settings.ShadowSoftening = 2;
    // The room for the shadow is kept even when it is off, so switching it does not move or resize
    // the block: the height is 51 both times.
    for (std::uint8_t shadow : {0, 1}) {
        layer.Settings.Shadow = shadow;
        const WatermarkSize size = measure(layer);
        EXPECT_EQ(size.boxHeight, 40 + 5 + 2 + 4);
        EXPECT_EQ(size.boxWidth, size.textWidth + 5 + 2 + 4);
    }

    // Three lines 50 apart: the spacing counts, the cell is smaller.
    layer.Lines = {"one", "two", "three"};
    layer.Settings.LineSpacing = 50;
    // Spacing above the cell height adds nothing extra at the end: 150 + 11 = 161.
    EXPECT_EQ(measure(layer).boxHeight, 3 * 50 + 11);

    // Softening 25 grows the box by 50 even though the blur stops at 10 passes.
    layer.Settings.ShadowSoftening = 25;
    // 150 + 5 + 2 + 2 x 25 = 207.
    EXPECT_EQ(measure(layer).boxHeight, 3 * 50 + 5 + 2 + 50);

    // Vertical text with width 0: no columns, only the margins.
    layer.Settings.ShadowSoftening = 2;
    // Vertical text turns the count around: the height follows the characters of the longest line,
    // here 5 x 50 + 11 = 261, and the number of lines no longer matters to it.
    layer.Settings.Vertical = 1;
    layer.Settings.FontWidth = 0;
    const WatermarkSize vertical = measure(layer);
    EXPECT_EQ(vertical.textWidth, 0);
    EXPECT_EQ(vertical.boxWidth, 11);
    EXPECT_EQ(vertical.boxHeight, 5 * 50 + 11); // "three" has five characters
}

TEST(TextLayer, ReducedPreviewScalesTheBox) {
    TTextLayer layer = textLayer({"Preview"});
    const WatermarkSize full = measure(layer);
    const WatermarkSize half = measure(layer, 0.5);
    // The fixed 5 pixels are not scaled, only the rest. Adding 1 before the integer division
    // rounds a half up: a full height of 50 gives 46 / 2 + 5 = 28, the same as 22.5 rounded to 23,
    // plus 5.
    EXPECT_EQ(half.boxHeight, (full.boxHeight - 5 + 1) / 2 + 5); // round((h - 5) / 2) + 5
    EXPECT_NEAR(half.textWidth, full.textWidth / 2.0, 0.5);
}

TEST(TextLayer, MeasuringGivesTheSizeADrawingReportsWithoutAutoResize) {
    TTextLayer layer = textLayer({"</%NAME*\\>", "second line"});
    layer.Settings.Shadow = 1;
    layer.Settings.ShadowDistance = 6;
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        RenderContext context;
        context.scaleX = context.scaleY = scale;
        // The placeholder's text decides the width, so Measure gets the same picture details as
        // the drawing. It gets no bitmap, yet has to arrive at the same numbers at both scales.
        context.picture.fileName = "a-rather-long-file-name.jpg";
        Recorder recorder;
        context.observer = &recorder;
        layer.Apply(solid(800, 600, kGrey), context);
        const WatermarkSize measured = layer.Measure(context.picture, scale, scale);
        EXPECT_EQ(measured.width, recorder.drawn.width);
        EXPECT_EQ(measured.height, recorder.drawn.height);
        EXPECT_EQ(measured.boxWidth, recorder.drawn.boxWidth);
        EXPECT_EQ(measured.textWidth, recorder.drawn.textWidth);
    }
}

// An anchored block is placed by its size in each picture, a margin of the shorter side
// away from the edges: as a free block whose centre is that anchor's centre.
TEST(TextLayer, AnchoredBlockDrawsAsAFreeOneAtTheAnchorsCentre) {
    TTextLayer anchored = textLayer({"</%SIZE*\\>"});
    anchored.Anchor = anRightDown;
    anchored.Margin = 0.05;
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{400, 700}}) {
        SCOPED_TRACE(width);
        RenderContext context;
        // The size text comes from the context, not from the bitmap, so the test has to supply it.
        context.picture.sizeText = std::to_string(width) + " x " + std::to_string(height);
        Recorder recorder;
        context.observer = &recorder;
        const FastBitmap drawn = anchored.Apply(solid(width, height, kGrey), context);
        // Stops the test here if no centre was reported; the lines below read the optional without
        // a further check.
        ASSERT_TRUE(recorder.drawn.anchoredCentre);
        const Centre expected = anchorCentre(anRightDown, width, height, recorder.drawn.width,
                                             recorder.drawn.height, 0.05);
        EXPECT_DOUBLE_EQ(recorder.drawn.anchoredCentre->x, expected.x);
        EXPECT_DOUBLE_EQ(recorder.drawn.anchoredCentre->y, expected.y);

        // The copy differs only in having no anchor and a fixed centre instead. The whole pictures
        // must then be equal, pixel for pixel, so both ways have to share the same rounding.
        TTextLayer free = anchored;
        free.Anchor = anNone;
        free.Settings.CenterX = expected.x;
        free.Settings.CenterY = expected.y;
        context.observer = nullptr;
        EXPECT_EQ(free.Apply(solid(width, height, kGrey), context), drawn);
        const Box box = changedBox(drawn, kGrey);
        // The margin is taken from the shorter side: 0.05 x 600 = 30 keeps the ink left of 770 in
        // the first picture, and 0.05 x 400 = 20 keeps it left of 380 in the second.
        EXPECT_LT(box.right, width - 0.05 * std::min(width, height));
        EXPECT_GT(box.right, width / 2);
    }
}

TEST(TextLayer, LongerLinesMakeWiderBoxesAndAlignmentMovesShortLines) {
    TTextLayer layer = textLayer({"short", "a much longer line"});
    layer.Settings.CenterX = 0.5;
    const WatermarkSize size = measure(layer);
    // Must repeat the height and width set in textLayer, or the line widths would not compare. The
    // widest line alone gives the text's width.
    const TextFont font(FontRequest{"Liberation Sans", 40, 18});
    EXPECT_EQ(size.textWidth, font.width("a much longer line"));

    // The first line's ink, left, centred and right aligned.
    auto firstLineInk = [&](int align) {
        // Exactly one flag is set on each call. The layer is captured by reference, so all three
        // flags have to be written each time to clear the one before.
        layer.Settings.AlignLeft = align == 0;
        layer.Settings.AlignCenter = align == 1;
        layer.Settings.AlignRight = align == 2;
        const FastBitmap result = render(layer, 800, 600);
        FastBitmap firstLine(800, 40);
        // Cuts out the first line's 40 rows. Its top is the picture's middle, 300, less half the
        // box, plus the margin of 5. The second line starts 40 rows lower and so stays out of the
        // strip.
        result.drawPartTo(firstLine, 0, 0, 800, 40, 0, 300 - size.boxHeight / 2 + 5);
        return changedBox(firstLine, kGrey);
    };
    const Box left = firstLineInk(0);
    const Box centre = firstLineInk(1);
    const Box right = firstLineInk(2);
    // The space left beside the short line. Centring moves it by half of this and right alignment
    // by all of it; the margins are the same in all three and cancel out.
    const int room = size.textWidth - font.width("short");
    EXPECT_NEAR(centre.left - left.left, room / 2, 1);
    EXPECT_NEAR(right.left - left.left, room, 1);
}

TEST(TextLayer, CentredBlockLandsOnItsCentre) {
    TTextLayer layer = textLayer({"Centre"});
    layer.Settings.CenterX = 0.25;
    layer.Settings.CenterY = 0.75;
    const WatermarkSize size = measure(layer);
    const Box ink = changedBox(render(layer, 800, 600), kGrey);
    // The ink lies inside the box, whose corner is (200 - w div 2, 450 - h div 2).
    const int boxLeft = 200 - size.boxWidth / 2;
    // The integer division matters for odd sizes: a box 51 high starts 25 rows above the centre,
    // not 25.5.
    const int boxTop = 450 - size.boxHeight / 2;
    EXPECT_GE(ink.left, boxLeft + 4);
    EXPECT_LE(ink.right, boxLeft + size.boxWidth);
    EXPECT_GE(ink.top, boxTop + 5);
    EXPECT_LE(ink.bottom, boxTop + size.boxHeight);
}

TEST(TextLayer, BlockWiderThanThePictureShrinksToItsWidth) {
    TTextLayer layer = textLayer({"A line far too long for the little picture"});
    // The filled background makes the ink box cover the whole text cell, so its width and height
    // show the shrinking directly.
    layer.Settings.Background = 1;
    layer.Settings.BackgroundColor = 0xFF0000; // blue
    // At an average width of 18 the 42 characters need roughly 750 pixels, far more than the 300
    // there are. The cell is 40 high before shrinking, so a height below 40 shows that both
    // directions were scaled.
    const Box ink = changedBox(render(layer, 300, 300), kGrey);
    EXPECT_GE(ink.left, 0);
    EXPECT_LE(ink.right, 300);
    EXPECT_GT(ink.width(), 250); // most of the width, not cut off
    EXPECT_LT(ink.height(), 40); // shrunk with its aspect ratio
}

TEST(TextLayer, Angle360DrawsLikeNoRotationAndAngleTurnsAboutTheCentre) {
    TTextLayer layer = textLayer({"Turn me"});
    const FastBitmap straight = render(layer, 400, 400);
    layer.Settings.Angle = 360;
    // Equality must be exact: a full turn may not send the text through a resampling step that
    // softens it.
    EXPECT_EQ(render(layer, 400, 400), straight);

    layer.Settings.Angle = 90;
    const Box upright = changedBox(render(layer, 400, 400), kGrey);
    const Box flat = changedBox(straight, kGrey);
    // A quarter turn swaps width and height; the 3 pixels allow for edges softened by the
    // rotation.
    EXPECT_NEAR(upright.width(), flat.height(), 3);
    EXPECT_NEAR(upright.height(), flat.width(), 3);
    // The box's centre stays at the picture's centre; the ink sits in the box.
    EXPECT_NEAR((upright.top + upright.bottom) / 2.0, 200, 12);
    EXPECT_NEAR((upright.left + upright.right) / 2.0, 200, 25);
}

TEST(TextLayer, TiledAndRotatedTextReachesEveryCorner) {
    TTextLayer layer = textLayer({"Tiled"});
    layer.Settings.Tile = 1;
    layer.Settings.Angle = 45;
    // Filled tiles leave few gaps, so the corners do not depend on a glyph happening to fall
    // there.
    layer.Settings.Background = 1;
    layer.Settings.LineSpacing = 40;
    const FastBitmap result = render(layer, 400, 300);
    // The starts 360 and 260 put the 40 x 40 squares flush with the right and bottom edges of the
    // 400 x 300 picture. Without tiles beyond the picture's own outline, a turned grid would leave
    // corners bare.
    for (auto [x, y] : {std::pair{0, 0}, {360, 0}, {0, 260}, {360, 260}}) {
        FastBitmap corner(40, 40);
        result.drawPartTo(corner, 0, 0, 40, 40, x, y);
        EXPECT_FALSE(changedBox(corner, kGrey).empty()) << "corner at " << x << "," << y;
    }
}

TEST(TextLayer, BackgroundRectanglesAreOpaqueAndTheirShadowIsBlack) {
    TTextLayer layer = textLayer({"iiii"});
    layer.Settings.Background = 1;
    layer.Settings.BackgroundColor = 0xFF0000; // blue
    layer.Settings.ShadowColor = 0x00FF00;     // green, which must not show
    layer.Settings.ShadowDistance = 6;
    layer.Settings.ShadowSoftening = 0;
    const WatermarkSize size = measure(layer);
    const FastBitmap plain = render(layer, 400, 200);
    // The box was measured on a larger picture, but its size is in pixels and fits here without
    // shrinking, so only the centre changes, to (200, 100).
    const int boxLeft = 200 - size.boxWidth / 2;
    // With a weight of 255/256 the grey still leaves a trace: blue is (255 x 255 + 100) / 256 =
    // 254, and red and green are 100 / 256, which is 0.
    const int boxTop = 100 - size.boxHeight / 2;
    // Between the cell's top and the glyphs' tops: background colour at full opacity
    // (which the blend rule takes as 255/256).
    EXPECT_EQ(pixelAt(plain, boxLeft + 6, boxTop + 6), (Rgb{0, 0, 254}));

    layer.Settings.Shadow = 1;
    // The cell covers rows 5 to 44 of the box and its shadow, moved by 6, rows 11 to 50. Row 48 is
    // therefore below the cell but still inside the shadow. The box's corner is the same as
    // before, since the shadow's room was already counted.
    const FastBitmap shadowed = render(layer, 400, 200);
    // Below the cell, where only the shifted rectangle reaches: black.
    const Rgb shadow = pixelAt(shadowed, boxLeft + 15, boxTop + 5 + 40 + 3);
    EXPECT_EQ(shadow, (Rgb{0, 0, 0}));
}

TEST(TextLayer, DraftSkipsTheColourSpreading) {
    // Red text whose box colour is white: without spreading, the glyphs' soft edges
    // blend in white; spreading paints red under them (all but the finest tips).
    TTextLayer layer = textLayer({"Soft edges"});
    // Black has no green or blue, and neither has the red text, so either channel can only come
    // from the white box colour. On the usual grey, untouched pixels would count as well.
    const Rgb black{0, 0, 0};
    auto whitePixels = [&](bool draft) {
        const FastBitmap result = render(layer, 400, 100, draft, black);
        int count = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 400; ++x) {
                const Rgb p = pixelAt(result, x, y);
                // The comparison adds 1 or 0. Values up to 8 are ignored as the faint remains at
                // the finest tips.
                count += p.g > 8 || p.b > 8;
            }
        }
        return count;
    };
    const int spread = whitePixels(false);
    const int draft = whitePixels(true);
    // Makes sure that the draft really shows the white edges, so the ratio below compares
    // something.
    EXPECT_GT(draft, 100);
    EXPECT_LT(spread * 5, draft) << spread << " of " << draft;
}

TEST(TextLayer, PlaceholdersAreExpandedForThePicture) {
    TTextLayer layer = textLayer({"</%NAME*\\>"});
    RenderContext context;
    Recorder recorder;
    context.observer = &recorder;
    context.picture.fileName = "a.jpg";
    layer.Apply(solid(400, 100, kGrey), context);
    // Saved before the second drawing, which overwrites the recorder. The file names have 5 and 27
    // characters, so the expanded text must be more than three times as wide.
    const int shortName = recorder.drawn.textWidth;
    context.picture.fileName = "a-much-longer-file-name.jpg";
    layer.Apply(solid(400, 100, kGrey), context);
    EXPECT_GT(recorder.drawn.textWidth, shortName * 3);
}

TEST(TextLayer, SameRenderOnSeveralThreads) {
    TTextLayer layer = textLayer({"Threads", "</%SIZE*\\>"});
    // Rotation and shadow bring more of the drawing steps into the threads than plain text would.
    layer.Settings.Angle = 30;
    layer.Settings.Shadow = 1;
    const FastBitmap expected = render(layer, 300, 200);
    // All four results exist before the threads start, because each thread keeps a reference to
    // its own element and a growing vector would move them. The layer itself is shared and only
    // read.
    std::vector<FastBitmap> results(4);
    std::vector<std::thread> threads;
    for (FastBitmap& result : results) {
        threads.emplace_back([&] { result = render(layer, 300, 200); });
    }
    // The results may be read only after the joins, and a thread that is still joinable when the
    // vector is destroyed would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const FastBitmap& result : results) {
        EXPECT_EQ(result, expected);
    }
}

} // namespace
