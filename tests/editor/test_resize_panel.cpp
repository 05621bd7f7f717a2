/*
 * Sets the boxes of the resize panel through its model and checks that three views of the size
 * agree: what the panel shows, the pending preview in ResultBitmap(), and the size batchSize()
 * reports for the layers. A test opens a picture, calls the setters, then calls ok(), which either
 * puts a layer in the stack or returns a message. From then on the setters also write to the
 * selected layer. In pixel mode a box holding 0 stands for the picture's own size on that side.
 */
#include "PanelTestSupport.h"
#include "editor/panels/ResizePanelModel.h"
#include "layers/SimpleLayers.h"
#include "platform/Error.h"

namespace lumigraf::editor::test {
namespace {

constexpr const char* kNoChanges = ResizePanelModel::kNoChanges;

class ResizePanelTest : public PanelTest<ResizePanelModel, lkResize> {
protected:
    ResizePanelModel& resize = panelModel;

    // The cast is not checked at run time, so the row must hold a resize layer.
    const TResizeLayer& layer(int row = 0) {
        return static_cast<const TResizeLayer&>(*model.layerStack().at(std::size_t(row)));
    }
};

TEST_F(ResizePanelTest, PresetListHoldsTheFormatsInOrder) {
    ASSERT_EQ(kSizePresets.size(), 17u);
    EXPECT_STREQ(kSizePresets[0].text, "Custom");
    EXPECT_STREQ(kSizePresets[7].text, "NTSC D1 Square Pix, 720 x 540");
    EXPECT_STREQ(kSizePresets[14].text, "Film(2k), 2048 x 1536");
    // Every entry but "Custom" names the size it sets.
    for (std::size_t i = 1; i < kSizePresets.size(); ++i) {
        const std::string size =
            std::to_string(kSizePresets[i].width) + " x " + std::to_string(kSizePresets[i].height);
        const std::string text = kSizePresets[i].text;
        // Compares the tail of the text, as long as the size itself: for 2048 x 1536 that is the
        // last 11 characters of "Film(2k), 2048 x 1536".
        EXPECT_EQ(text.substr(text.size() - size.size()), size) << text;
    }
    EXPECT_EQ(std::vector<std::string>(kResizeFilters.begin(), kResizeFilters.end()),
              (std::vector<std::string>{"Smooth", "Sharpen", "Sawtooth"}));
}

TEST_F(ResizePanelTest, PresetSetsBothBoxesAndTheListShowsCustomAgain) {
    open(300, 200);
    resize.choosePreset(10);
    EXPECT_EQ(resize.widthText(), "1280");
    EXPECT_EQ(resize.heightText(), "720");
    EXPECT_EQ(resize.presetIndex(), 0);
    // The pending preview already has the size the panel asks for.
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{1280, 720}));
    EXPECT_EQ(resize.ok(), std::nullopt);
    ASSERT_EQ(model.layerStack().size(), 1u);
    EXPECT_EQ(batchSize(), (BitmapSize{1280, 720}));
    // A picture of quite another shape gets the same 1280 x 720: the layer stores pixels, not a
    // ratio taken from the first picture.
    addPicture("tall.png", 100, 400);
    model.showNext();
    EXPECT_EQ(batchSize(), (BitmapSize{1280, 720}));
}

// The panel is where the size lives: an opened design's size becomes the panel's, or
// it would be run at whatever size the panel held.
TEST_F(ResizePanelTest, AnOpenedDesignsSizeBecomesThePanels) {
    open(300, 200);
    resize.setWidthText("500");
    LayerStack byPercent;
    auto percent = std::make_unique<TResizeLayer>();
    percent->WidthPercent = 51.5;
    percent->HeightPercent = 50;
    byPercent.push_back(std::move(percent));
    model.openDesign(std::move(byPercent));
    EXPECT_FALSE(resize.pixelMode());
    EXPECT_EQ(resize.widthPercent(), 51.5);
    EXPECT_EQ(resize.heightPercent(), 50);
    // 51.5% of 300 is 154.5 and comes out as 154; 50% of 200 is 100.
    EXPECT_EQ(batchSize(), (BitmapSize{154, 100}));

    LayerStack byPixels;
    auto pixels = std::make_unique<TResizeLayer>();
    // No percentage is set here, and the panel goes back to pixel mode by itself: the mode follows
    // from the fields the layer fills.
    pixels->Settings.NewWidth = 640;
    pixels->Settings.NewHeight = 480;
    byPixels.push_back(std::move(pixels));
    model.openDesign(std::move(byPixels));
    EXPECT_TRUE(resize.pixelMode());
    EXPECT_EQ(resize.widthText(), "640");
    EXPECT_EQ(resize.heightText(), "480");
    EXPECT_EQ(batchSize(), (BitmapSize{640, 480}));
}

TEST_F(ResizePanelTest, PresetCustomChangesNothing) {
    open(300, 200);
    resize.setWidthText("500");
    resize.choosePreset(0);
    EXPECT_EQ(resize.widthText(), "500");
    EXPECT_EQ(resize.heightText(), "0");
}

// One typed value and the text the box must show after it. width picks the box: true for the
// width, false for the height.
struct BoxCase {
    const char* name;
    bool width;
    const char* typed;
    const char* shown;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// beside the one the fixture already has.
class ResizeBoxLimits : public ResizePanelTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ResizeBoxLimits, LargeValuesAreLowered) {
    const BoxCase& c = GetParam();
    open(300, 200);
    if (c.width) {
        resize.setWidthText(c.typed);
        EXPECT_EQ(resize.widthText(), c.shown);
        EXPECT_EQ(model.ResultBitmap().width, std::stoi(c.shown));
    } else {
        resize.setHeightText(c.typed);
        EXPECT_EQ(resize.heightText(), c.shown);
        EXPECT_EQ(model.ResultBitmap().height, std::stoi(c.shown));
    }
}

// The sides have separate limits, 8888 for the width and 6666 for the height, and a value not
// above its limit stays as typed. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Boxes, ResizeBoxLimits,
                         ::testing::Values(BoxCase{"WidthAboveLimit", true, "9000", "8888"},
                                           BoxCase{"WidthAtLimit", true, "8888", "8888"},
                                           BoxCase{"WidthBelowLimit", true, "640", "640"},
                                           BoxCase{"HeightAboveLimit", false, "7000", "6666"},
                                           BoxCase{"HeightBelowLimit", false, "480", "480"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResizePanelTest, LockedPercentagesHalveEveryOutput) {
    open(300, 200);
    resize.setPixelMode(false);
    resize.setLock(true);
    resize.setWidthPercent(50);
    EXPECT_EQ(resize.widthPercent(), 50);
    EXPECT_EQ(resize.heightPercent(), 50);
    resize.setHeightPercent(80); // the locked box follows the width only
    EXPECT_EQ(resize.heightPercent(), 50);
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{150, 100}));
    EXPECT_EQ(resize.ok(), std::nullopt);
    // -1 in the pixel fields marks a size given in percent, so the layer scales with the picture
    // it meets.
    EXPECT_EQ(layer().Settings.NewWidth, -1);
    EXPECT_EQ(layer().Settings.NewHeight, -1);
    EXPECT_EQ(batchSize(), (BitmapSize{150, 100}));
    addPicture("other.png", 64, 30);
    model.showNext();
    resize.setWidthPercent(50);
    // Half of 64 x 30, where a stored pixel size would have given 150 x 100 again.
    EXPECT_EQ(batchSize(), (BitmapSize{32, 15}));
}

TEST_F(ResizePanelTest, UnlockedHeightPercentageIsOwn) {
    open(300, 200);
    resize.setPixelMode(false);
    resize.setWidthPercent(50);
    resize.setHeightPercent(25);
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{150, 50}));
    // Percentages are held to 1 through 999, so 5000 becomes 999 and 0 becomes 1.
    resize.setWidthPercent(5000);
    EXPECT_EQ(resize.widthPercent(), 999);
    resize.setHeightPercent(0);
    EXPECT_EQ(resize.heightPercent(), 1);
}

// One set of panel inputs and the answer expected from ok(). The pixel texts and the percentages
// are both applied in each case, so a case also shows that the pair of the other mode does not
// count.
struct RefusalCase {
    const char* name;
    bool pixelMode;
    const char* width;
    const char* height;
    int widthPercent;
    int heightPercent;
    const char* message; // "" when the layer is made
};

class ResizeOk : public ResizePanelTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ResizeOk, RefusesSizesThatChangeNothingOrCannotBeMade) {
    const RefusalCase& c = GetParam();
    // Wide and very low: 999% of 7000 is 69930, more than a picture may have, while the 8 rows
    // keep the accepted cases small.
    open(7000, 8);
    // The preview of a size no picture may have is refused by the render.
    const auto quietly = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const Error&) {
        }
    };
    quietly([&] { resize.setPixelMode(c.pixelMode); });
    quietly([&] { resize.setWidthText(c.width); });
    quietly([&] { resize.setHeightText(c.height); });
    quietly([&] { resize.setWidthPercent(c.widthPercent); });
    quietly([&] { resize.setHeightPercent(c.heightPercent); });
    const std::optional<std::string> message = resize.ok();
    if (std::string(c.message).empty()) {
        EXPECT_EQ(message, std::nullopt);
        EXPECT_EQ(model.layerStack().size(), 1u);
    } else {
        EXPECT_EQ(message.value_or(""), c.message);
        EXPECT_TRUE(model.layerStack().empty());
    }
}

// With no layer yet, a 0 or a negative number in one pixel box refuses the size even when the
// other box is filled. In percent mode one side other than 100 is enough to make a layer.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResizeOk,
    ::testing::Values(RefusalCase{"PixelHeightZero", true, "800", "0", 100, 100, kNoChanges},
                      RefusalCase{"PixelWidthZero", true, "0", "600", 100, 100, kNoChanges},
                      RefusalCase{"PixelNegative", true, "-300", "600", 100, 100, kNoChanges},
                      RefusalCase{"PixelMade", true, "800", "600", 100, 100, ""},
                      RefusalCase{"PercentBothHundred", false, "0", "0", 100, 100, kNoChanges},
                      RefusalCase{"PercentOneChanged", false, "0", "0", 100, 50, ""},
                      RefusalCase{"PercentBeyondLimits", false, "0", "0", 999, 100,
                                  "the picture is too large (69930 x 8 pixels)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResizePanelTest, SecondOkAddsNothingAndSaysNothing) {
    open(300, 200);
    resize.setWidthText("100");
    resize.setHeightText("50");
    ASSERT_EQ(resize.ok(), std::nullopt);
    resize.setWidthText("0");
    // Width 0 is refused while the stack is empty; with the layer already there ok() has nothing
    // to add and returns no message.
    EXPECT_EQ(resize.ok(), std::nullopt);
    EXPECT_EQ(model.layerStack().size(), 1u);
}

TEST_F(ResizePanelTest, WidthZeroAfterTheLayerKeepsEachPicturesWidth) {
    open(300, 200);
    resize.setWidthText("800");
    resize.setHeightText("600");
    ASSERT_EQ(resize.ok(), std::nullopt);
    resize.setWidthText("0");
    EXPECT_EQ(layer().Settings.NewWidth, 0); // the selected layer records the box
    EXPECT_EQ(batchSize(), (BitmapSize{300, 600}));
    // The layer follows the panel even when its row is not selected.
    model.selectRow(-1);
    resize.setHeightText("0");
    // With no row selected the stored height stays at 600, but the batch goes by the panel's 0 and
    // gives the picture's own 200.
    EXPECT_EQ(layer().Settings.NewHeight, 600);
    EXPECT_EQ(batchSize(), (BitmapSize{300, 200}));
}

TEST_F(ResizePanelTest, OriginalSizeIsTheFullSizeOfAReducedPicture) {
    // The third argument asks for a reduced preview: 1000 pixels are shown as 800, a scale of 0.8.
    // The 500 x 300 typed below therefore previews as 400 x 240.
    open(1000, 600, true);
    ASSERT_DOUBLE_EQ(model.PreviewScaleX(), 0.8);
    EXPECT_EQ(resize.originalWidth(), "1000");
    EXPECT_EQ(resize.originalHeight(), "600");
    // Pixel sizes are full-size pixels; the preview shows them reduced.
    resize.setWidthText("500");
    resize.setHeightText("300");
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{400, 240}));
}

TEST_F(ResizePanelTest, LinkKeepsThePicturesProportion) {
    open(400, 200);
    resize.setConstrain(true);
    EXPECT_TRUE(resize.ResizeConstrain());
    EXPECT_DOUBLE_EQ(resize.ResizeAspect(), 2.0);
    EXPECT_EQ(resize.constrainCaption(), "  Constrain Proportion  1:2.00");
    resize.setWidthText("300");
    // The link works both ways: a width of 300 gives the height 300 / 2 = 150, and a height of 40
    // gives the width 40 x 2 = 80.
    EXPECT_EQ(resize.heightText(), "150");
    resize.setHeightText("40");
    EXPECT_EQ(resize.widthText(), "80");
    resize.reset(); // the link is not applied while the boxes go back to 0
    EXPECT_EQ(resize.widthText(), "0");
    EXPECT_EQ(resize.heightText(), "0");
    resize.setConstrain(false);
    EXPECT_FALSE(resize.ResizeConstrain());
    EXPECT_EQ(resize.constrainCaption(), "  Constrain Proportion");
    resize.setWidthText("300");
    EXPECT_EQ(resize.heightText(), "0");
}

TEST_F(ResizePanelTest, ResetKeepsModeAndFilter) {
    open(300, 200);
    resize.setWidthText("10");
    resize.setPixelMode(false);
    resize.setWidthPercent(40);
    resize.setFilter(2);
    resize.reset();
    EXPECT_EQ(resize.widthText(), "0");
    EXPECT_EQ(resize.widthPercent(), 100);
    EXPECT_EQ(resize.heightPercent(), 100);
    EXPECT_FALSE(resize.pixelMode());
    EXPECT_EQ(resize.filter(), 2);
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{300, 200}));
}

TEST_F(ResizePanelTest, SelectedLayerTakesSizesAndFilterAndLoadsBack) {
    open(300, 200);
    resize.setWidthText("120");
    resize.setHeightText("90");
    resize.setFilter(1);
    // ok() leaves the new layer selected, so the setters further down write straight into it.
    ASSERT_EQ(resize.ok(), std::nullopt);
    EXPECT_EQ(layer().Settings.NewWidth, 120);
    EXPECT_EQ(layer().Settings.NewHeight, 90);
    EXPECT_EQ(layer().Settings.Filter, 1);
    resize.setFilter(2);
    resize.setHeightText("80");
    EXPECT_EQ(layer().Settings.Filter, 2);
    EXPECT_EQ(layer().Settings.NewHeight, 80);

    auto loaded = std::make_unique<TResizeLayer>();
    loaded->Settings.Filter = 0;
    loaded->Settings.ConstrainProportion = 1;
    model.layerStack().push_back(std::move(loaded));
    model.selectRow(1);
    ASSERT_EQ(model.loadSelectedLayer(), lkResize);
    EXPECT_EQ(resize.filter(), 0);
    EXPECT_TRUE(resize.constrainTicked());
    // Loading runs with renders suspended: the link waits for the next picture.
    EXPECT_FALSE(resize.ResizeConstrain());
    model.LoadCurrentPicture();
    EXPECT_TRUE(resize.ResizeConstrain());
    EXPECT_DOUBLE_EQ(resize.ResizeAspect(), 1.5);
}

TEST_F(ResizePanelTest, EditorFollowsThePanelChoice) {
    open(300, 200);
    resize.setWidthText("64");
    resize.setPixelMode(false);
    resize.setWidthPercent(30);
    ASSERT_TRUE(model.layerStack().empty());
    const ResizePanelState choice = resize.choice();
    EXPECT_FALSE(choice.pixelMode);
    EXPECT_EQ(choice.widthText, "64");
    EXPECT_EQ(choice.widthPercent, 30);
    // 30% of 300 is 90 and the height stays at 100%. The 64 is kept in the choice but has no
    // effect in percent mode.
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{90, 200}));
}

} // namespace
} // namespace lumigraf::editor::test
