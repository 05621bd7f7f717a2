/*
 * Checks what RenderPreview composes into the work bitmap from the source picture, the layer stack
 * and the layer of the open panel. Expected pixels come from counting red ones along a row, from
 * applying a layer directly, or from running the command line tool on the same design. The flags
 * for suspended rendering, batch runs and the held mouse button are switched between renders, as
 * each of them changes the outcome. A picture has to be loaded before anything is composed.
 */
#include "EditorTestSupport.h"
#include "layers/DesignFile.h"
#include "layers/SimpleLayers.h"
#include "support/CliRun.h"
#include "support/LayerSupport.h"

#include <fstream>

namespace lumigraf::editor::test {
namespace {

using lumigraf::test::percentCrop;
using lumigraf::test::runCli;

using RenderTest = EditorTest;

// Red pixels along row y of a grey picture.
int redAlong(const FastBitmap& bitmap, int y) {
    int red = 0;
    for (int x = 0; x < bitmap.width(); ++x) {
        const Rgb pixel = pixelAt(bitmap, x, y);
        // The comparison adds 1 for a red pixel and 0 otherwise; the margins leave out grey, whose
        // channels are equal.
        red += pixel.r > 200 && pixel.g < 50;
    }
    return red;
}

TEST_F(RenderTest, NothingIsComposedWhileSuspendedOrBeforeAPictureIsLoaded) {
    model.layerStack().push_back(redStamp(10, 10));
    model.RenderPreview();
    EXPECT_EQ(renders, 0);
    // The work bitmap is one pixel wide until the first real render, so an unchanged width shows
    // that nothing was drawn.
    EXPECT_EQ(model.WorkBitmap().width(), 1);

    addPicture("a.bmp");
    ASSERT_TRUE(model.LoadCurrentPicture());
    {
        // Rendering is held back only inside this block; a skipped render is not made up for at
        // its end, so it has to be asked for again.
        const FlagGuard suspended = model.suspendRender();
        model.RenderPreview();
        EXPECT_EQ(renders, 0);
    }
    model.RenderPreview();
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(redAlong(model.WorkBitmap(), 50), 10);
}

// The editor and `lumigraf-cli render --preview` compose through the same engine: a
// reduced picture, scaled watermark, frame and resize, and no crop.
TEST_F(RenderTest, ComposesTheSamePixelsAsTheCommandLinePreview) {
    Picture picture;
    picture.color = lumigraf::test::gradientBitmap(1000, 700);
    const std::string input = addPicture("photo.bmp", picture);
    Picture logo;
    logo.color = plain(40, 30, {255, 0, 0});
    // A partly transparent logo makes the comparison cover blending as well as position and angle.
    logo.alpha.assign(40 * 30, 160);
    savePicture(logo, dir.file("logo.png"), {});
    const std::string design = dir.file("design.json");
    std::ofstream(design) << R"({"layers": [
        {"kind": "image", "FileName": "logo.png", "CenterX": 0.3, "CenterY": 0.7, "Angle": 30},
        {"kind": "frame", "Texture": false, "OuterLine": true, "LineWidth": 9},
        {"kind": "crop", "PercentMode": true, "RightPercent": 50, "BottomPercent": 50},
        {"kind": "resize", "NewWidth": 500, "NewHeight": 350}]})";
    // PNG keeps pixels exactly, so the file can be compared with the bitmap without a tolerance.
    const std::string output = dir.file("cli.png");
    const auto run = runCli({"render", design, input, output, "--preview"});
    ASSERT_EQ(run.status, 0) << run.err;

    model.layerStack() = loadDesignFile(design, LayerFiles::Require);
    ASSERT_TRUE(model.LoadCurrentPicture());
    model.RenderPreview();
    const Picture cli = loadPicture(output);
    // The 1000 pixels of the photo are reduced to 800, a scale of 0.8, and the requested width of
    // 500 shrinks with it to 400.
    EXPECT_EQ(model.WorkBitmap().width(), 400);
    EXPECT_TRUE(cli.color == model.WorkBitmap());
}

TEST_F(RenderTest, LayersDrawInDraftWhileTheLeftButtonIsHeld) {
    addPicture("a.bmp", 300, 100, {0, 0, 0});
    ASSERT_TRUE(model.LoadCurrentPicture());
    model.layerStack().push_back(whiteText("Lumigraf"));
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "released");
        program.LeftButtonDown = held;
        model.RenderPreview();
        // The expected bitmap comes from the same layer applied to the source with the draft flag
        // set by hand, so only the model's choice of the flag is under test.
        RenderContext context;
        context.draft = held;
        EXPECT_TRUE(model.WorkBitmap() ==
                    model.layerStack()[0]->Apply(model.SourcePicture(), context));
    }
}

TEST_F(RenderTest, TheOpenPanelIsDrawnOnlyWhileItsKindHasNoLayer) {
    addPicture("a.bmp", 200, 100);
    ASSERT_TRUE(model.LoadCurrentPicture());
    panel(lkImage).make = [] { return redStamp(12, 12); };
    ASSERT_TRUE(model.chooseTab(lkImage, MouseButton::Left));
    // No layer exists yet, so the 12 red pixels are those of the panel's own stamp.
    EXPECT_EQ(redAlong(model.WorkBitmap(), 50), 12);

    // Once a layer of the kind exists, the panel edits that layer instead.
    model.layerStack().push_back(redStamp(20, 20, 0.25, 0.5));
    model.RenderPreview();
    // The layer's stamp is centred at a quarter of the width and would not overlap the panel's, so
    // drawing both would give 32 red pixels.
    EXPECT_EQ(redAlong(model.WorkBitmap(), 50), 20);
}

TEST_F(RenderTest, ABatchRunNeverDrawsTheOpenPanel) {
    addPicture("a.bmp", 200, 100);
    panel(lkImage).make = [] { return redStamp(12, 12); };
    ASSERT_TRUE(model.chooseTab(lkImage, MouseButton::Left));
    program.BatchRunning = true;
    // The picture is loaded again with the flag set, as a load also depends on it.
    ASSERT_TRUE(model.LoadCurrentPicture());
    model.RenderPreview();
    EXPECT_EQ(redAlong(model.WorkBitmap(), 50), 0);
    EXPECT_TRUE(model.WorkBitmap() == model.SourcePicture());
}

TEST_F(RenderTest, UncommittedTextLeavesWithItsTabAndComesBackWithIt) {
    addPicture("a.bmp", 300, 100, {0, 0, 0});
    ASSERT_TRUE(model.LoadCurrentPicture());
    std::string typed;
    // The text is captured by reference, so each later render sees what was typed last.
    panel(lkText).make = [&typed] { return whiteText(typed); };
    ASSERT_TRUE(model.chooseTab(lkText, MouseButton::Left));
    EXPECT_TRUE(model.WorkBitmap() == model.SourcePicture()); // an empty text box draws nothing

    typed = "Lumigraf";
    model.RenderPreview();
    EXPECT_FALSE(model.WorkBitmap() == model.SourcePicture());
    // Kept as a copy, because the renders below replace the content of the work bitmap.
    const FastBitmap withText = model.WorkBitmap();

    ASSERT_TRUE(model.chooseTab(lkImage, MouseButton::Left));
    EXPECT_TRUE(model.WorkBitmap() == model.SourcePicture());
    ASSERT_TRUE(model.chooseTab(lkText, MouseButton::Left));
    EXPECT_TRUE(model.WorkBitmap() == withText);
}

TEST_F(RenderTest, TheResizePanelResamplesAsTheResizeLayerDoes) {
    addPicture("a.bmp", 200, 100);
    ASSERT_TRUE(model.LoadCurrentPicture());
    panel(lkResize).make = [] {
        auto layer = std::make_unique<TResizeLayer>();
        layer->Settings.Filter = 1;
        return layer;
    };
    ResizePanelState choice;
    choice.widthText = "150";
    choice.heightText = "40";
    // The choice is set before the tab is opened, so that the render caused by opening it already
    // uses 150 x 40.
    model.setResizeChoice(choice);
    ASSERT_TRUE(model.chooseTab(lkResize, MouseButton::Left));

    TResizeLayer expected;
    expected.Settings.Filter = 1;
    expected.followPanel(choice);
    EXPECT_TRUE(model.WorkBitmap() == expected.Apply(model.SourcePicture(), RenderContext{}));
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{150, 40}));
}

TEST_F(RenderTest, CropsCutOnlyInABatchRunAndThePanelOnlyMovesTheOverlay) {
    addPicture("a.bmp", 200, 100);
    ASSERT_TRUE(model.LoadCurrentPicture());
    panel(lkCrop).make = [] { return percentCrop(10, 20, 60, 80); };
    ASSERT_TRUE(model.chooseTab(lkCrop, MouseButton::Left));
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{200, 100}));
    // On 200 x 100 the percentages 10, 20, 60 and 80 become left 20, top 20, right 120 and bottom
    // 80.
    EXPECT_EQ(model.CropRect(), (canvas::RectEdges{20, 20, 120, 80}));
    EXPECT_TRUE(model.cropOverlayShown());

    ASSERT_TRUE(model.commitPanel(lkCrop));
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{200, 100}));
    // The overlay follows the enabled state of the committed layer, although the crop tab is still
    // open.
    model.layerStack().back()->Enabled = false;
    EXPECT_FALSE(model.cropOverlayShown());
    model.layerStack().back()->Enabled = true;

    program.BatchRunning = true;
    model.RenderPreview();
    // The same edges now cut the picture: 120 - 20 = 100 wide and 80 - 20 = 60 high.
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{100, 60}));
}

} // namespace
} // namespace lumigraf::editor::test
