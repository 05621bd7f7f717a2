/*
 * Loads pictures from the fixture's folder into an editor model and checks what each load leaves
 * behind: the size and scales of the edited copy, the original size, the treatment of alpha, the
 * watermark and the colour depth. The tests fill the shared list with addPicture, set the
 * selection where it matters and call LoadCurrentPicture, whose result also depends on the
 * oversize option and the batch flag. Failed loads are judged by the picture or watermark that was
 * there before, so those tests put a good one in place first.
 */
#include "EditorTestSupport.h"

#include <fstream>

namespace lumigraf::editor::test {
namespace {

using LoadingTest = EditorTest;

TEST_F(LoadingTest, LargePicturesAreEditedWithTheirLongerSideAt800) {
    struct Case {
        int width, height;
        int editedWidth, editedHeight;
        double scaleX, scaleY;
    };
    // A longer side above 800 is not enough: 900 x 500 stays whole because of its pixel count. For
    // 1001 x 600 the height is 600 * 800 / 1001 = 479.5, rounded to 480, so the vertical scale is
    // 480 / 600 = 0.8 while the horizontal one is 800 / 1001.
    const Case cases[] = {
        {1000, 600, 800, 480, 0.8, 0.8},
        {900, 500, 900, 500, 1.0, 1.0}, // 450000 pixels: below the limit
        {600, 1200, 400, 800, 400.0 / 600, 800.0 / 1200},
        {1000, 1000, 800, 800, 0.8, 0.8},
        {1001, 600, 800, 480, 800.0 / 1001, 0.8}, // the scales are worked out apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Without emptying the list, index 0 below would still be the picture of the first case.
        list.ClearList();
        addPicture(std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp", c.width,
                   c.height);
        list.setSelection({0});
        ASSERT_TRUE(model.LoadCurrentPicture());
        EXPECT_EQ(model.SourcePicture().width(), c.editedWidth);
        EXPECT_EQ(model.SourcePicture().height(), c.editedHeight);
        EXPECT_DOUBLE_EQ(model.PreviewScaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(model.PreviewScaleY(), c.scaleY);
        EXPECT_EQ(model.ResultBitmap(), (BitmapSize{c.editedWidth, c.editedHeight}));
        EXPECT_EQ(model.originalSize(), (BitmapSize{c.width, c.height}));
    }
}

TEST_F(LoadingTest, NothingIsReducedWithTheOptionOffOrDuringABatchRun) {
    addPicture("big.bmp", 1000, 600);
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch run" : "option off");
        // Each pass has one reason not to reduce: first the option is off without a batch run,
        // then the option is on but a batch run is going.
        oversize = batch;
        program.BatchRunning = batch;
        ASSERT_TRUE(model.LoadCurrentPicture());
        EXPECT_EQ(model.SourcePicture().width(), 1000);
        EXPECT_EQ(model.SourcePicture().height(), 600);
        EXPECT_EQ(model.PreviewScaleX(), 1.0);
        EXPECT_EQ(model.PreviewScaleY(), 1.0);
    }
}

TEST_F(LoadingTest, TransparentAreasAreBlackExceptInTiffFiles) {
    // White, transparent on the left half.
    Picture picture;
    picture.color = plain(4, 2, {255, 255, 255});
    // Two rows of four values, so columns 0 and 1 are transparent. Their colour is white, which
    // makes flattening to black visible.
    picture.alpha = {0, 0, 255, 255, 0, 0, 255, 255};
    WriteOptions withAlpha;
    withAlpha.bits = 32;
    const std::pair<const char*, bool> cases[] = {
        {"a.png", true}, {"a.tga", true}, {"a.tif", true}, {"a.tiff", false}};
    for (const auto& [name, flattened] : cases) {
        SCOPED_TRACE(name);
        list.ClearList();
        addPicture(name, picture, withAlpha);
        ASSERT_TRUE(loadPicture(dir.file(name)).hasAlpha());
        ASSERT_EQ(list.EntryCount(), 1);
        for (const bool batch : {false, true}) { // the editor and the output alike
            program.BatchRunning = batch;
            ASSERT_TRUE(model.LoadCurrentPicture());
            // Column 0 is transparent and column 3 opaque; the opaque one must stay white whether
            // or not the file was flattened.
            EXPECT_EQ(pixelAt(model.SourcePicture(), 0, 1),
                      flattened ? (Rgb{0, 0, 0}) : (Rgb{255, 255, 255}));
            EXPECT_EQ(pixelAt(model.SourcePicture(), 3, 1), (Rgb{255, 255, 255}));
        }
    }
}

TEST_F(LoadingTest, APictureThatFailsToLoadLeavesThePreviousOne) {
    addPicture("good.bmp", 300, 200);
    const std::string broken = addPicture("broken.bmp", 100, 100);
    ASSERT_TRUE(model.LoadCurrentPicture());
    // The file is spoilt only after it was added as a valid picture, so the failure comes from the
    // load and not from building the list.
    std::ofstream(broken, std::ios::trunc) << "not a picture";
    list.setSelection({1});
    EXPECT_FALSE(model.LoadCurrentPicture());
    EXPECT_EQ(model.SourcePicture().width(), 300);
    EXPECT_EQ(model.ResultBitmap(), (BitmapSize{300, 200}));
}

TEST_F(LoadingTest, APathWithoutExtensionLoadsNothingAndSucceeds) {
    const std::string real = addPicture("real.bmp", 300, 200);
    // Nothing is written at the path given last, so the success below cannot come from reading a
    // file there.
    ASSERT_TRUE(list.AddEntry(real, "noext", dir.file("noext")));
    list.setSelection({1});
    EXPECT_TRUE(model.LoadCurrentPicture());
    EXPECT_TRUE(model.SourcePicture().empty());
}

TEST_F(LoadingTest, AnEmptySelectionTakesTheFirstPicture) {
    addPicture("first.bmp", 30, 20);
    addPicture("second.bmp", 40, 20);
    list.clearSelection();
    ASSERT_TRUE(model.LoadCurrentPicture());
    // The load writes its choice back into the list, so later steps find a selection of one.
    EXPECT_EQ(list.Selection(), std::vector<int>{0});
    EXPECT_EQ(model.SourcePicture().width(), 30);
}

TEST_F(LoadingTest, EachLoadPutsTheWatermarkBackAndRecordsTheDepth) {
    addPicture("a.bmp");
    model.setPanelWatermark(plain(8, 8, {1, 2, 3}), plain(8, 8, {255, 255, 255}));
    model.PanelPicture() = plain(2, 2, {9, 9, 9}); // as the image panel rescales it
    ASSERT_TRUE(model.LoadCurrentPicture());
    EXPECT_TRUE(model.PanelPicture() == model.PanelOriginalPicture());
    EXPECT_EQ(model.colourDepth(), 24);
    EXPECT_EQ(model.colourDepthCode(), 3);
    EXPECT_EQ(panel(lkResize).picturesLoaded, 1);
}

TEST_F(LoadingTest, AMissingOrBrokenLogoKeepsTheWatermark) {
    model.setPanelWatermark(plain(8, 8, {1, 2, 3}), plain(8, 8, {255, 255, 255}));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // logo is read.
    std::ofstream(dir.file("broken.png")) << "broken";
    EXPECT_FALSE(model.loadPanelWatermark(dir.file("missing.png")));
    EXPECT_FALSE(model.loadPanelWatermark(dir.file("broken.png")));
    // Still the 8 pixels set above: neither failure replaced the watermark.
    EXPECT_EQ(model.PanelOriginalPicture().width(), 8);

    Picture logo;
    logo.color = plain(5, 3, {0, 0, 255});
    savePicture(logo, dir.file("logo.png"), {});
    EXPECT_TRUE(model.loadPanelWatermark(dir.file("logo.png")));
    EXPECT_EQ(model.PanelOriginalPicture().width(), 5);
    EXPECT_EQ(model.PanelPicture().width(), 5);
}

} // namespace
} // namespace lumigraf::editor::test
