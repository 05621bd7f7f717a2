/*
 * Drives the crop panel together with the editor model and checks that the typed boxes, the
 * overlay on the preview, the crop layer and the batch output describe the same rectangle.
 * Percentages and full-size pixels are kept side by side, and the mode decides which of them cuts.
 * The fixture fills the boxes through the panel's own text setters, so the values pass its
 * correction rules in the order they are written. Tables cover the corrections for single boxes;
 * the later tests pass values between panel, layer, model and canvas.
 */
#include "PanelTestSupport.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/panels/CropPanelModel.h"
#include "layers/SimpleLayers.h"

namespace lumigraf::editor::test {
namespace {

using Edge = CropPanelModel::Edge;
constexpr const char* kOnlyDigits = CropPanelModel::kOnlyDigits;

class CropPanelTest : public PanelTest<CropPanelModel, lkCrop> {
protected:
    CropPanelModel& crop = panelModel;

    // Switches to pixel mode and stays there. Each edge is corrected against its partner's present
    // value, so a left edge beyond the old right one would be cut back: with the right at 900, a
    // left of 950 becomes 900.
    void setPixels(int left, int top, int right, int bottom) {
        crop.setPixelMode(true);
        crop.setPixelText(Edge::Left, std::to_string(left));
        crop.setPixelText(Edge::Top, std::to_string(top));
        crop.setPixelText(Edge::Right, std::to_string(right));
        crop.setPixelText(Edge::Bottom, std::to_string(bottom));
    }
    // Leaves the mode alone, so a test that has been in pixels must call setPixelMode(false)
    // first.
    void setPercents(double left, double top, double right, double bottom) {
        // Outward edges first, so no edge passes its partner on the way.
        crop.setPercentText(Edge::Right, std::to_string(right));
        crop.setPercentText(Edge::Bottom, std::to_string(bottom));
        crop.setPercentText(Edge::Left, std::to_string(left));
        crop.setPercentText(Edge::Top, std::to_string(top));
    }
};

TEST_F(CropPanelTest, FirstOpeningResetsToTenAndNinetyPercent) {
    open(1000, 500);
    EXPECT_FALSE(crop.pixelMode());
    EXPECT_EQ(crop.percent(Edge::Left), 10);
    EXPECT_EQ(crop.percent(Edge::Top), 10);
    EXPECT_EQ(crop.percent(Edge::Right), 90);
    EXPECT_EQ(crop.percent(Edge::Bottom), 90);
    // The pixel boxes are filled along with the percentages, each from its own axis: 10 % of 1000
    // is 100, 10 % of 500 is 50.
    EXPECT_EQ(crop.pixelText(Edge::Left), "100");
    EXPECT_EQ(crop.pixelText(Edge::Top), "50");
    EXPECT_EQ(crop.pixelText(Edge::Right), "900");
    EXPECT_EQ(crop.pixelText(Edge::Bottom), "450");
    EXPECT_FALSE(crop.constrain());
}

TEST_F(CropPanelTest, ReopeningKeepsThePanelOnlyWhileACropLayerExists) {
    open(1000, 500);
    setPercents(30, 30, 70, 70);
    model.close();
    model.activate();
    EXPECT_EQ(crop.percent(Edge::Left), 10); // no layer: the defaults again
    setPercents(30, 30, 70, 70);
    // Now a layer exists, so the same close and activate that lost 30 and 70 above must keep them.
    ASSERT_TRUE(crop.ok());
    model.close();
    model.activate();
    EXPECT_EQ(crop.percent(Edge::Left), 30);
    EXPECT_EQ(crop.percent(Edge::Bottom), 70);
}

TEST_F(CropPanelTest, PercentagesCutTheBatchOutputAndNeverThePreview) {
    FastBitmap picture = plain(1000, 500, {100, 100, 100});
    // The red pixel sits exactly on the corner of the coming crop, 20 % of 1000 and 20 % of 500,
    // so it must end up at 0, 0 of the cut picture.
    lumigraf::test::setPixel(picture, 200, 100, {255, 0, 0});
    Picture file;
    file.color = picture;
    oversize = false;
    addPicture("marked.png", file);
    model.activate();
    model.tabLockExpired();
    model.chooseTab(lkCrop, MouseButton::Left);
    setPercents(20, 20, 80, 80);
    ASSERT_TRUE(crop.ok());

    // The preview keeps the whole picture and shows the rectangle as the overlay.
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{1000, 500}));
    EXPECT_EQ(model.CropRect(), (canvas::RectEdges{200, 100, 800, 400}));

    // The same render call cuts once a batch is running: 800 - 200 = 600 by 400 - 100 = 300.
    program.BatchRunning = true;
    model.RenderPreview();
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{600, 300}));
    EXPECT_EQ(pixelAt(model.WorkBitmap(), 0, 0), (Rgb{255, 0, 0}));
}

struct PercentCase {
    const char* name;
    Edge edge;
    const char* typed;
    double expected;
    bool message;
};

class CropPercentRules : public CropPanelTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(CropPercentRules, TypedValueIsCorrected) {
    const PercentCase& c = GetParam();
    open(1000, 500);
    // These edges are where the limits of 80 and 20 in the table come from.
    setPercents(20, 20, 80, 80);
    const std::vector<std::string> messages = crop.setPercentText(c.edge, c.typed);
    EXPECT_DOUBLE_EQ(crop.percent(c.edge), c.expected);
    EXPECT_EQ(messages,
              c.message ? std::vector<std::string>{kOnlyDigits} : std::vector<std::string>{});
}

// A value past the partner edge takes the partner's value, and a zero or negative left or top
// becomes 0.0001 rather than 0. Text that is no number is reported and replaced by 1 for left and
// top, 100 for the bottom. "-1" is handled like such text, while "-5" is only raised to the
// minimum without a message.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CropPercentRules,
    ::testing::Values(PercentCase{"RightAboveHundred", Edge::Right, "120", 100, false},
                      PercentCase{"LeftPastRight", Edge::Left, "90", 80, false},
                      PercentCase{"LeftZero", Edge::Left, "0", 0.0001, false},
                      PercentCase{"TopNegative", Edge::Top, "-5", 0.0001, false},
                      PercentCase{"RightBelowLeft", Edge::Right, "10", 20, false},
                      PercentCase{"BottomBelowTop", Edge::Bottom, "5", 20, false},
                      PercentCase{"LeftNotANumber", Edge::Left, "ab", 1, true},
                      PercentCase{"TopMinusOne", Edge::Top, "-1", 1, true},
                      PercentCase{"BottomNotANumber", Edge::Bottom, "x", 100, true},
                      PercentCase{"RightDecimal", Edge::Right, "55.5", 55.5, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PixelCase {
    const char* name;
    Edge edge;
    const char* typed;
    const char* expected;
    bool message;
};

class CropPixelRules : public CropPanelTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(CropPixelRules, TypedValueIsCorrected) {
    const PixelCase& c = GetParam();
    open(1000, 500);
    setPixels(100, 50, 900, 450);
    const std::vector<std::string> messages = crop.setPixelText(c.edge, c.typed);
    EXPECT_EQ(crop.pixelText(c.edge), c.expected);
    // The remembered text must follow the corrected value, because a later bad entry in the left
    // box is restored from it.
    EXPECT_EQ(crop.lastPixelText(c.edge), c.expected);
    EXPECT_EQ(messages,
              c.message ? std::vector<std::string>{kOnlyDigits} : std::vector<std::string>{});
}

// The edges differ on bad input: left goes back to its last text, top falls to 0, and right takes
// the left edge without a message. Right and bottom may equal the full width and height, 1000 and
// 500 here.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CropPixelRules,
    ::testing::Values(PixelCase{"LeftNotANumberRestoresLast", Edge::Left, "ab", "100", true},
                      PixelCase{"LeftMinusOneRestoresLast", Edge::Left, "-1", "100", true},
                      PixelCase{"LeftNegativeRestoresLast", Edge::Left, "-3", "100", false},
                      PixelCase{"LeftPastRight", Edge::Left, "950", "900", false},
                      PixelCase{"TopNotANumber", Edge::Top, "x", "0", true},
                      PixelCase{"TopNegative", Edge::Top, "-7", "0", false},
                      PixelCase{"TopPastBottom", Edge::Top, "460", "450", false},
                      PixelCase{"RightBeyondWidth", Edge::Right, "1200", "1000", false},
                      PixelCase{"RightNotANumberTakesLeft", Edge::Right, "x", "100", false},
                      PixelCase{"BottomBeyondHeight", Edge::Bottom, "600", "500", false},
                      PixelCase{"BottomAboveTop", Edge::Bottom, "10", "50", false},
                      PixelCase{"LeftZeroAccepted", Edge::Left, "0", "0", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeTextCase {
    int left, top, right, bottom;
    const char* text;
};

class CropSizeText : public CropPanelTest, public ::testing::WithParamInterface<SizeTextCase> {};

TEST_P(CropSizeText, ShowsSizeAndProportion) {
    const SizeTextCase& c = GetParam();
    open(1000, 800);
    setPixels(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(crop.sizeText(), c.text);
}

// The proportion is height over width to at most three decimals: 100 / 300 = 0.333, 2 / 3 = 0.667.
// With a width of 0 there is nothing to divide by, and that part is left out.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CropSizeText,
    ::testing::Values(SizeTextCase{0, 0, 640, 480, "[Size:640*480]   Proportion 1:0.75"},
                      SizeTextCase{0, 0, 300, 100, "[Size:300*100]   Proportion 1:0.333"},
                      SizeTextCase{0, 0, 3, 2, "[Size:3*2]   Proportion 1:0.667"},
                      SizeTextCase{10, 10, 110, 110, "[Size:100*100]   Proportion 1:1"},
                      SizeTextCase{10, 10, 10, 50, "[Size:0*40]"}));

TEST_F(CropPanelTest, ZeroLeftEdgeTakesTwentyPercentAtNextTabChoice) {
    open(1000, 500);
    setPixels(0, 50, 900, 450);
    EXPECT_EQ(crop.pixelText(Edge::Left), "0");
    model.chooseTab(lkText, MouseButton::Left);
    model.chooseTab(lkCrop, MouseButton::Left);
    // A typed 0 is accepted, but choosing the tab again replaces it with 20 % of the width, 200,
    // not with the 10 % of a first opening.
    EXPECT_EQ(crop.pixelText(Edge::Left), "200");
    EXPECT_EQ(crop.lastPixelText(Edge::Left), "200");
    EXPECT_EQ(crop.pixelText(Edge::Right), "900");
    EXPECT_EQ(crop.sizeText(), "[Size:700*400]   Proportion 1:0.571");
}

TEST_F(CropPanelTest, EdgesBeyondASmallerPictureTakeItsDefaults) {
    open(1000, 500);
    setPixels(100, 50, 900, 450);
    addPicture("small.png", 500, 300);
    ASSERT_TRUE(model.showNext());
    model.chooseTab(lkCrop, MouseButton::Left);
    // 900 does not fit in a width of 500, so the right edge becomes 80 % of it, 400, and the
    // bottom 80 % of 300, 240. Left and top still fit and are kept.
    EXPECT_EQ(crop.pixelText(Edge::Right), "400");
    EXPECT_EQ(crop.pixelText(Edge::Bottom), "240");
    EXPECT_EQ(crop.pixelText(Edge::Left), "100");
    EXPECT_EQ(crop.pixelText(Edge::Top), "50");
}

struct ConstrainCase {
    const char* name;
    int pictureHeight;
    Edge edge;
    const char* typed;
    Edge partner;
    const char* expected;
};

class CropConstrain : public CropPanelTest, public ::testing::WithParamInterface<ConstrainCase> {};

TEST_P(CropConstrain, PartnerEdgeKeepsTheProportion) {
    const ConstrainCase& c = GetParam();
    open(1000, c.pictureHeight);
    setPixels(0, 0, 640, 480);
    // The lock takes the proportion of the rectangle as it stands, 480 / 640, so the edges have to
    // be set before constrain is switched on.
    ASSERT_DOUBLE_EQ(crop.CropProportion(), 0.75);
    crop.setConstrain(true);
    crop.setPixelText(c.edge, c.typed);
    EXPECT_EQ(crop.pixelText(c.partner), c.expected);
    EXPECT_EQ(crop.lastPixelText(c.partner), c.expected);
    // Holds for the clamped case too, where the edges themselves give 499 / 800: the locked value
    // is not worked out anew from them.
    EXPECT_DOUBLE_EQ(crop.CropProportion(), 0.75);
}

// Horizontal edges multiply by the proportion and vertical ones divide: 800 x 0.75 = 600, 300 /
// 0.75 = 400. In a picture 500 high, 600 does not fit and the bottom stops at 499, one less than a
// typed value may reach.
INSTANTIATE_TEST_SUITE_P(
    Edges, CropConstrain,
    ::testing::Values(
        ConstrainCase{"RightMovesBottom", 700, Edge::Right, "800", Edge::Bottom, "600"},
        ConstrainCase{"BottomClampedToLastRow", 500, Edge::Right, "800", Edge::Bottom, "499"},
        ConstrainCase{"BottomMovesRight", 700, Edge::Bottom, "300", Edge::Right, "400"},
        ConstrainCase{"LeftMovesTop", 700, Edge::Left, "240", Edge::Top, "180"},
        ConstrainCase{"TopMovesLeft", 700, Edge::Top, "240", Edge::Left, "320"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CropPanelTest, MovingTheWholeRectangleLeavesTheProportionLockAlone) {
    open(1000, 700);
    setPixels(0, 0, 640, 480);
    crop.setConstrain(true);
    canvas::CropBoxTexts moved;
    moved.left = "100";
    moved.right = "740";
    // Marks the write as a move of the whole rectangle. Without it the lock would treat a new left
    // or right as a resize and shift top or bottom with it. Boxes the canvas leaves unset keep
    // their text.
    moved.CropRectMoving = true;
    crop.canvasWrote(moved);
    EXPECT_EQ(crop.pixelText(Edge::Left), "100");
    EXPECT_EQ(crop.pixelText(Edge::Right), "740");
    EXPECT_EQ(crop.pixelText(Edge::Bottom), "480");
    EXPECT_EQ(crop.pixelText(Edge::Top), "0");
    // The panel drops the mark after the write, so every moving write has to carry its own.
    EXPECT_FALSE(crop.CropRectMoving());
}

TEST_F(CropPanelTest, RectangleMovedFurtherThanItsSizeKeepsItsSize) {
    open(1000, 500);
    setPercents(10, 10, 20, 20);
    canvas::CropBoxTexts moved;
    moved.left = "60";
    moved.top = "70";
    moved.right = "70";
    moved.bottom = "80";
    // The new left of 60 lies beyond the old right of 20. Corrected one at a time against the old
    // edges, it would be cut to 20 and the rectangle would change size.
    crop.canvasWrote(moved);
    EXPECT_EQ(crop.canvasValues(),
              (canvas::CropPanelValues{canvas::CropUnits::Percent, 60, 70, 70, 80}));
    setPixels(100, 50, 200, 100);
    // Clears the percentage texts for top and bottom, which would otherwise be written as pixels.
    moved = {};
    moved.left = "10";
    moved.right = "110";
    moved.CropRectMoving = true;
    crop.canvasWrote(moved);
    EXPECT_EQ(crop.pixelText(Edge::Left), "10");
    EXPECT_EQ(crop.pixelText(Edge::Right), "110");
    // Again beyond the old right edge, 110, this time in pixels. The mark is still set in this
    // copy.
    moved.left = "600";
    moved.right = "700";
    crop.canvasWrote(moved);
    EXPECT_EQ(crop.pixelText(Edge::Left), "600");
    EXPECT_EQ(crop.pixelText(Edge::Right), "700");
}

TEST_F(CropPanelTest, ReducedPictureKeepsFullSizePixels) {
    open(1000, 600, true);
    // The preview is 800 x 480, yet the boxes below count in the full 1000 x 600: 10 % gives 100,
    // not 80.
    ASSERT_DOUBLE_EQ(model.PreviewScaleX(), 0.8);
    EXPECT_EQ(crop.pixelText(Edge::Left), "100");
    EXPECT_EQ(crop.pixelText(Edge::Top), "60");
    EXPECT_EQ(crop.pixelText(Edge::Right), "900");
    EXPECT_EQ(crop.pixelText(Edge::Bottom), "540");
    EXPECT_EQ(crop.pixelMaximum(Edge::Right), 1000);
    setPixels(0, 60, 900, 540);
    model.chooseTab(lkText, MouseButton::Left);
    model.chooseTab(lkCrop, MouseButton::Left);
    // 20 % of the full width; the reduced one would give 160.
    EXPECT_EQ(crop.pixelText(Edge::Left), "200");
    crop.reset();
    EXPECT_EQ(crop.pixelText(Edge::Right), "900");
    EXPECT_EQ(crop.pixelText(Edge::Bottom), "540");
    EXPECT_EQ(crop.sizeText(), "");
}

TEST_F(CropPanelTest, OkAddsOneLayerFilledFromThePanel) {
    open(1000, 500);
    setPixels(10, 20, 300, 400);
    crop.setConstrain(true);
    // Typed while in pixel mode: the percentage does not cut anything now, but it must still reach
    // the layer.
    crop.setPercentText(Edge::Right, "70");
    const std::optional<int> row = crop.ok();
    ASSERT_EQ(row, 0);
    const auto& layer = static_cast<const TCropLayer&>(*model.layerStack().at(0));
    EXPECT_EQ(layer.Settings.PixelMode, 1);
    EXPECT_EQ(layer.Settings.PercentMode, 0);
    EXPECT_EQ(layer.Settings.ConstrainProportion, 1);
    EXPECT_EQ(layer.Settings.LeftPixel, 10);
    EXPECT_EQ(layer.Settings.TopPixel, 20);
    EXPECT_EQ(layer.Settings.RightPixel, 300);
    EXPECT_EQ(layer.Settings.BottomPixel, 400);
    EXPECT_DOUBLE_EQ(layer.Settings.RightPercent, 70);
    // A second ok adds nothing and returns no row.
    EXPECT_EQ(crop.ok(), std::nullopt);
    EXPECT_EQ(model.layerStack().size(), 1u);
}

TEST_F(CropPanelTest, SelectedLayerIsEditedThroughThePanelAndLoadedBack) {
    open(1000, 500);
    // The new layer is left selected, so the edits that follow go straight into it without another
    // ok.
    ASSERT_TRUE(crop.ok());
    crop.setPixelMode(true);
    crop.setPixelText(Edge::Left, "123");
    crop.setPercentText(Edge::Bottom, "66");
    const auto& layer = static_cast<const TCropLayer&>(*model.layerStack().at(0));
    EXPECT_EQ(layer.Settings.PixelMode, 1);
    EXPECT_EQ(layer.Settings.LeftPixel, 123);
    EXPECT_DOUBLE_EQ(layer.Settings.BottomPercent, 66);

    // Built without the panel, so the values checked below can only have come from loading the
    // layer.
    auto other = std::make_unique<TCropLayer>();
    other->Settings.PercentMode = 1;
    other->Settings.LeftPercent = 5;
    other->Settings.RightPercent = 50;
    other->Settings.LeftPixel = 1;
    other->Settings.RightPixel = 101;
    other->Settings.BottomPixel = 50;
    model.layerStack().push_back(std::move(other));
    model.selectRow(1);
    ASSERT_EQ(model.loadSelectedLayer(), lkCrop);
    EXPECT_FALSE(crop.pixelMode());
    EXPECT_DOUBLE_EQ(crop.percent(Edge::Left), 5);
    EXPECT_EQ(crop.pixelText(Edge::Right), "101");
    // (101 - 1) by (50 - 0): TopPixel was not set, so this also relies on its default being 0.
    EXPECT_EQ(crop.sizeText(), "[Size:100*50]   Proportion 1:0.5");
}

// The panel's values, the overlay drawn over the preview and the batch's cut are one
// rectangle, whichever of the panel and the canvas wrote it last.
TEST_F(CropPanelTest, PanelOverlayAndBatchAgree) {
    open(1000, 600, true); // edited at 800 x 480
    setPixels(100, 60, 500, 360);
    model.RenderPreview();
    // Full-size pixels times 0.8: 100 -> 80, 60 -> 48, 500 -> 400, 360 -> 288.
    EXPECT_EQ(model.CropRect(), (canvas::RectEdges{80, 48, 400, 288}));
    EXPECT_EQ(crop.canvasValues(),
              (canvas::CropPanelValues{canvas::CropUnits::Pixels, 100, 60, 500, 360}));

    // A handle drag writes the right box; the canvas renders afterwards.
    model.setPointerPressed(true);
    canvas::CropBoxTexts drag;
    drag.right = "700";
    const int before = renders;
    crop.canvasWrote(drag);
    EXPECT_EQ(renders, before); // the drag renders by itself
    model.setPointerPressed(false);
    model.RenderPreview();
    EXPECT_EQ(crop.pixelText(Edge::Right), "700");
    EXPECT_EQ(model.CropRect(), (canvas::RectEdges{80, 48, 560, 288}));

    ASSERT_TRUE(crop.ok());
    // The batch cuts the full-size picture, so no preview scale enters: 700 - 100 = 600, 360 - 60
    // = 300.
    EXPECT_EQ(batchSize(), (BitmapSize{600, 300}));

    crop.setPixelMode(false);
    setPercents(25, 10, 75, 60);
    model.RenderPreview();
    EXPECT_EQ(model.CropRect(), (canvas::RectEdges{200, 48, 600, 288}));
    // The selected layer has followed the change of mode: half of 1000 by half of 600.
    EXPECT_EQ(batchSize(), (BitmapSize{500, 300}));
}

// The canvas measures the rectangle the panel gives it and writes the boxes back
// through the panel's rules, as the editor window connects them.
TEST_F(CropPanelTest, MovingTheRectangleOnTheCanvasStopsAtTheBorder) {
    open(1000, 500);
    setPercents(20, 20, 80, 80);
    canvas::CanvasInteraction mouse;
    // Built anew for every mouse event, because the canvas must measure the rectangle as the last
    // write left it.
    const auto context = [this] {
        canvas::CanvasContext c;
        c.tab = lkCrop;
        c.picture = QSize(model.ResultBitmap().width, model.ResultBitmap().height);
        c.scale = {model.PreviewScaleX(), model.PreviewScaleY()};
        c.crop = crop.canvasValues();
        return c;
    };
    // The order matters: the model has to know that the pointer is down before the boxes are
    // written, or the panel would render on its own. The render comes last so that it shows the
    // new edges.
    const auto step = [&](QPoint to) {
        const canvas::CanvasResponse response = mouse.mouseMove(to, context());
        model.setPointerPressed(mouse.PointerPressed());
        crop.canvasWrote(response.crop);
        if (response.request == canvas::CanvasRequest::Render) {
            model.RenderPreview();
        }
    };
    int ignorePresses = 0;
    // mouseDown is given no rectangle, so it is this earlier move that settles what the press
    // takes hold of.
    step({500, 250}); // hovering inside: the move cursor
    mouse.mouseDown(canvas::MouseButton::Left, {500, 250}, lkCrop, ignorePresses);
    model.setPointerPressed(mouse.PointerPressed());
    // 20 + 30 = 50 and 80 + 30 = 110, but the right edge stops at 100. The left therefore moves by
    // 20 as well, to 40, and the width stays 60 %.
    step({800, 250}); // 30 % of the width to the right
    mouse.mouseUp(lkCrop);
    model.setPointerPressed(false);

    EXPECT_DOUBLE_EQ(crop.percent(Edge::Left), 40);
    EXPECT_DOUBLE_EQ(crop.percent(Edge::Top), 20);
    EXPECT_DOUBLE_EQ(crop.percent(Edge::Right), 100);
    EXPECT_DOUBLE_EQ(crop.percent(Edge::Bottom), 80);
    EXPECT_EQ(model.CropRect(), (canvas::RectEdges{400, 100, 1000, 400}));
    ASSERT_TRUE(crop.ok());
    EXPECT_EQ(batchSize(), (BitmapSize{600, 300}));
}

} // namespace
} // namespace lumigraf::editor::test
