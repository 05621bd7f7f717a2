/*
 * Drives the image watermark panel through its setters and checks the outcome in three places: the
 * panel's getters, the model, and the settings of the selected image layer. The fixture loads a
 * picture, sets a watermark and opens the image tab, so a test starts with the auto-resize figures
 * already captured. Tests about a layer commit the panel first; from then on the setters write
 * into that layer as well. Several tests depend on the size of the last rendered watermark, from
 * which anchors and auto-resize figures are worked out.
 */
#include "EditorTestSupport.h"
#include "editor/panels/ImagePanelModel.h"

#include <filesystem>
#include <fstream>

namespace lumigraf::editor::test {
namespace {

using Axis = ImagePanelModel::Axis;

// An image panel over an 800 x 400 picture (shown at full size) with a 40 x 20
// watermark; Setup.ini lives in the test's folder.
class ImagePanelTest : public EditorTest {
protected:
    ImagePanelTest()
        : setup(dir.path().string() + "/app/", dir.path().string() + "/user/"),
          image(model, setup) {
        std::filesystem::create_directories(dir.path() / "app");
        addPicture("a.bmp", 800, 400);
        EXPECT_TRUE(model.LoadCurrentPicture());
        model.setPanelWatermark(plain(40, 20, {0, 0, 255}), plain(40, 20, {255, 255, 255}));
        image.showMessage = [this](std::string_view message) { messages.emplace_back(message); };
        // The tab comes after the picture and the watermark because opening it captures the
        // auto-resize figures: 40 / 800 = 0.05 of the picture's width and an aspect of 20 / 40 =
        // 0.5.
        EXPECT_TRUE(model.chooseTab(lkImage, MouseButton::Left));
    }

    // Adds an image layer through the panel's OK and keeps it selected.
    TImageLayer& committed() {
        EXPECT_EQ(model.commitPanel(lkImage), 0);
        // Reads row 0 with an unchecked cast, so call this while the stack is still empty. The
        // stack owns the layer; the reference is good only as long as the layer stays there.
        return static_cast<TImageLayer&>(*model.layerStack()[0]);
    }

    // Returns the full path, since tests compare it with the name the panel and the settings
    // remember.
    std::string writePng(const std::string& name, int width, int height) {
        Picture picture;
        picture.color = plain(width, height, {0, 200, 0});
        const std::string path = dir.file(name);
        savePicture(picture, path, {});
        return path;
    }

    // Must stay declared before image, which receives it in its constructor.
    Settings setup;
    ImagePanelModel image;
    std::vector<std::string> messages;
};

// Readable percentages are clamped to -10..110 and stored as hundredths, so 200 becomes 110 and a
// centre of 1.1. Rejected text puts 90 in the box and reports a message. -10000 counts as rejected
// text and is not clamped to -10.
TEST_F(ImagePanelTest, APositionBoxClampsItsTextAndTheCentre) {
    TImageLayer& layer = committed();
    const struct {
        std::string typed;
        std::string shown;
        double centre;
        bool message;
    } cases[] = {
        {"200", "110", 1.1, false},     {"110", "110", 1.1, false},  {"-50", "-10", -0.1, false},
        {"12.5", "12.5", 0.125, false}, {"0", "0", 0.0, false},      {"", "90", 0.9, true},
        {"abc", "90", 0.9, true},       {"-10000", "90", 0.9, true}, {"  ", "90", 0.9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, so a message from an earlier one cannot satisfy the check below.
        messages.clear();
        image.setPositionText(Axis::X, c.typed);
        EXPECT_EQ(image.positionText(Axis::X), c.shown);
        EXPECT_DOUBLE_EQ(model.ImagePanelCenter().x, c.centre);
        EXPECT_DOUBLE_EQ(layer.Settings.CenterX, c.centre); // the selected layer follows
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{"That place can only be digit."}
                                      : std::vector<std::string>{});
    }
    image.setPositionText(Axis::Y, "200");
    EXPECT_EQ(image.positionText(Axis::Y), "110");
    EXPECT_DOUBLE_EQ(layer.Settings.CenterY, 1.1);
}

TEST_F(ImagePanelTest, TypingAPositionKeepsTheAnchor) {
    renders = 0;
    image.pressAnchor(anLeft);
    EXPECT_EQ(model.ImageAnchor(), anLeft);
    image.setPositionText(Axis::X, "30");
    // A typed position leaves the pressed anchor reported as it was, so the anchor and the centre
    // need not agree.
    EXPECT_EQ(model.ImageAnchor(), anLeft);
}

// Both directions round to the nearest whole number: 50 % is 127.5 and gives alpha 128, 10 % is
// 25.5 and gives 26, while alpha 3 is 1.18 % and shows as 1.
TEST_F(ImagePanelTest, OpacityBoxAndBarFollowEachOther) {
    const struct {
        int percent;
        int alpha;
    } fromBox[] = {{50, 128}, {100, 255}, {0, 0}, {10, 26}, {90, 230}};
    for (const auto& c : fromBox) {
        SCOPED_TRACE(c.percent);
        image.setAlphaPercent(c.percent);
        EXPECT_EQ(image.alpha(), c.alpha);
        EXPECT_EQ(image.alphaPercent(), c.percent);
    }
    const struct {
        int alpha;
        int percent;
    } fromBar[] = {{128, 50}, {255, 100}, {1, 0}, {127, 50}, {3, 1}};
    // Several alphas share one percentage: 127 and 128 both show 50, and alpha 1 shows 0 although
    // it is not fully transparent. The alpha itself therefore cannot be recovered from the box.
    for (const auto& c : fromBar) {
        SCOPED_TRACE(c.alpha);
        image.setAlpha(c.alpha);
        EXPECT_EQ(image.alphaPercent(), c.percent);
        // The flag must be down again once the bar has updated the box.
        EXPECT_FALSE(model.UpdatingControls());
    }
}

TEST_F(ImagePanelTest, EachControlReachesTheSelectedImageLayer) {
    TImageLayer& layer = committed();
    image.setAlpha(100);
    image.setAngle(45);
    image.setSpacing(12);
    // Unlocked before the two sizes are set; with the lock on, the width would drag the height
    // along and 150 and 70 could not stand side by side.
    image.setLockRatio(false);
    image.setWidthPercent(150);
    image.setHeightPercent(70);
    image.setAutoResize(false);
    const TImageSettings& s = layer.Settings;
    EXPECT_EQ(s.Alpha, 100);
    EXPECT_EQ(s.Angle, 45);
    EXPECT_EQ(s.TileSpacing, 12);
    EXPECT_EQ(s.LockAspect, 0);
    EXPECT_EQ(s.WidthPercent, 150);
    EXPECT_EQ(s.HeightPercent, 70);
    EXPECT_EQ(s.AutoResize, 0);
}

// A factor is the percentage divided by 100, written without trailing zeros: 150 % shows as 1.5.
// Only the text for 100 %, "1", is expected to be plain here.
TEST_F(ImagePanelTest, LockedWidthMovesTheHeightAndTheFactorsTurnBlack) {
    EXPECT_EQ(image.factorText(Axis::X), "1");
    EXPECT_TRUE(ImagePanelModel::factorIsPlain(image.factorText(Axis::X)));
    image.setWidthPercent(150);
    EXPECT_EQ(image.heightPercent(), 150);
    EXPECT_EQ(image.factorText(Axis::X), "1.5");
    EXPECT_EQ(image.factorText(Axis::Y), "1.5");
    EXPECT_FALSE(ImagePanelModel::factorIsPlain(image.factorText(Axis::X)));
    EXPECT_FALSE(ImagePanelModel::factorIsPlain(image.factorText(Axis::Y)));

    // Without the lock the height goes back to 100 alone and the width keeps its 150.
    image.setLockRatio(false);
    image.setHeightPercent(100);
    EXPECT_EQ(image.widthPercent(), 150);
    EXPECT_EQ(image.factorText(Axis::Y), "1");
    EXPECT_TRUE(ImagePanelModel::factorIsPlain(image.factorText(Axis::Y)));
}

// The typed factor times 100 is held within 1..500: 9 would be 900 and stops at 500, 0.001 would
// be 0.1 and rises to 1. Empty or unreadable text falls back to 100.
TEST_F(ImagePanelTest, AFactorBoxSetsItsBar) {
    image.setLockRatio(false);
    const struct {
        std::string typed;
        int percent;
    } cases[] = {{"2", 200}, {"0.5", 50},  {"abc", 100}, {"", 100},
                 {"9", 500}, {"0.001", 1}, {"1.26", 126}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // No case expects 300, so a factor that fails to move the bar is noticed.
        image.setWidthPercent(300);
        image.enterFactor(Axis::X, c.typed);
        EXPECT_EQ(image.widthPercent(), c.percent);
    }
    image.enterFactor(Axis::Y, "3");
    EXPECT_EQ(image.heightPercent(), 300);
    EXPECT_EQ(image.factorText(Axis::Y), "3");
}

TEST_F(ImagePanelTest, TilingMovesTheCentreToTheCorner) {
    TImageLayer& layer = committed();
    // Tiling puts both boxes at -10, the lowest value the X box accepts, and the selected layer
    // takes the same centre.
    image.setTiling(true);
    EXPECT_EQ(image.positionText(Axis::X), "-10");
    EXPECT_EQ(image.positionText(Axis::Y), "-10");
    EXPECT_DOUBLE_EQ(model.ImagePanelCenter().x, -0.1);
    EXPECT_DOUBLE_EQ(model.ImagePanelCenter().y, -0.1);
    EXPECT_EQ(layer.Settings.Tile, 1);
    // Switching tiling off writes 0 into both boxes instead of leaving them at -10.
    image.setTiling(false);
    EXPECT_EQ(image.positionText(Axis::X), "0");
    EXPECT_EQ(image.positionText(Axis::Y), "0");
    EXPECT_DOUBLE_EQ(layer.Settings.CenterX, 0.0);
    EXPECT_EQ(layer.Settings.Tile, 0);
}

TEST_F(ImagePanelTest, AnchorsWriteThePositionBoxes) {
    image.setWidthPercent(500); // a 200 x 100 watermark on the 800 x 400 picture
    model.RenderPreview();
    // Stops the test on another size, because the positions in the table hold only for 200 x 100.
    ASSERT_EQ(model.LastImageSize(), (BitmapSize{200, 100}));
    const struct {
        TAnchor anchor;
        std::string x;
        std::string y;
    } cases[] = {{anRight, "87.5", "50"},
                 {anLeftUp, "12.5", "12.5"},
                 {anDown, "50", "87.5"},
                 {anCenter, "50", "50"},
                 {anRightDown, "87.5", "87.5"}};
    // The centre sits half a watermark from the edge: 100 / 800 = 12.5 % from the left, 50 / 400 =
    // 12.5 % from the top, and 100 - 12.5 = 87.5 % at the right and the bottom.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        image.pressAnchor(c.anchor);
        EXPECT_EQ(image.positionText(Axis::X), c.x);
        EXPECT_EQ(image.positionText(Axis::Y), c.y);
        EXPECT_EQ(model.ImageAnchor(), c.anchor);
    }
}

TEST_F(ImagePanelTest, AutoResizeCapturesTheWatermarksFigures) {
    model.RenderPreview();
    image.setAutoResize(false);
    image.setAutoResize(true);
    // The width figure is the rendered width over the picture's width; the aspect is height over
    // width, 20 / 40.
    EXPECT_DOUBLE_EQ(image.ImageAutoWidthRatio(), 40.0 / 800);
    EXPECT_DOUBLE_EQ(image.ImageAutoAspect(), 0.5);

    // Locked 200 %: the estimate keeps the watermark's own height / width.
    image.setWidthPercent(200);
    EXPECT_EQ(image.heightPercent(), 200);
    // With the box checked, a size change updates the ratio at once: 200 % of 40 is 80, and 80 /
    // 800 = 0.1. The new layer made below carries that figure.
    EXPECT_DOUBLE_EQ(image.ImageAutoWidthRatio(), 80.0 / 800);
    EXPECT_DOUBLE_EQ(image.ImageAutoAspect(), 20.0 / 40);
    EXPECT_EQ(model.LastImageSize(), (BitmapSize{80, 40}));

    const std::unique_ptr<TLayer> made = image.makeLayer();
    const auto& s = static_cast<const TImageLayer&>(*made).Settings;
    EXPECT_EQ(s.AutoResize, 1);
    EXPECT_DOUBLE_EQ(s.AutoWidthRatio, 0.1);
    EXPECT_DOUBLE_EQ(s.AutoAspect, 0.5);
}

TEST_F(ImagePanelTest, UncheckedAutoResizeLeavesTheFiguresAlone) {
    image.setAutoResize(false);
    image.setWidthPercent(300);
    // At 300 % a fresh capture would give 120 / 800 = 0.15. The aspect would be 0.5 either way, so
    // the ratio is the check that tells the two apart.
    EXPECT_DOUBLE_EQ(image.ImageAutoWidthRatio(), 40.0 / 800);
    EXPECT_DOUBLE_EQ(image.ImageAutoAspect(), 0.5);
}

TEST_F(ImagePanelTest, AutoResizeIsIgnoredWhileRendersAreSuspended) {
    image.setAutoResize(false);
    image.setWidthPercent(300);
    // Makes sure the last size differs from the captured one; otherwise a wrongly taken capture
    // would go unnoticed.
    ASSERT_EQ(model.LastImageSize(), (BitmapSize{120, 60}));
    {
        // Renders stay suspended until the guard leaves this block. Checking the box meanwhile
        // changes its state but takes no figures, so the ratio remains 0.05.
        const FlagGuard suspended = model.suspendRender();
        image.setAutoResize(true);
    }
    EXPECT_TRUE(image.autoResize());
    EXPECT_DOUBLE_EQ(image.ImageAutoWidthRatio(), 40.0 / 800);
}

TEST_F(ImagePanelTest, ChoosingTheTabCapturesMissingFiguresOnce) {
    // The fixture chose the image tab with the box checked and no figures yet.
    EXPECT_DOUBLE_EQ(image.ImageAutoWidthRatio(), 40.0 / 800);
    EXPECT_DOUBLE_EQ(image.ImageAutoAspect(), 0.5);
    image.setAutoResize(false);
    image.setWidthPercent(300);
    // Checking the box at 300 % replaces the first figures with 120 / 800 = 0.15, a value the next
    // opening of the tab has to keep.
    image.setAutoResize(true);
    model.chooseTab(lkText, MouseButton::Left);
    renders = 0;
    EXPECT_TRUE(model.chooseTab(lkImage, MouseButton::Left));
    EXPECT_DOUBLE_EQ(image.ImageAutoWidthRatio(), 120.0 / 800); // not taken again
    // Returning to the tab costs a single render, even though the figures are kept.
    EXPECT_EQ(renders, 1);
}

// The controls are set while no layer exists, so the values can reach the layer only through the
// commit.
TEST_F(ImagePanelTest, OkMapsThePanelOntoTheNewLayer) {
    image.setAlpha(200);
    image.setAngle(90);
    image.setTiling(true);
    image.setSpacing(7);
    image.setLockRatio(false);
    image.setWidthPercent(120);
    image.setHeightPercent(80);
    image.setAutoResize(false);
    const TImageLayer& layer = committed();
    const TImageSettings& s = layer.Settings;
    EXPECT_EQ(s.Alpha, 200);
    EXPECT_EQ(s.Angle, 90);
    EXPECT_EQ(s.Tile, 1);
    EXPECT_EQ(s.TileSpacing, 7);
    EXPECT_EQ(s.LockAspect, 0);
    EXPECT_EQ(s.WidthPercent, 120);
    EXPECT_EQ(s.HeightPercent, 80);
    EXPECT_EQ(s.AutoResize, 0);
    // Comes from setTiling(true), which moved the centre; no position was typed.
    EXPECT_DOUBLE_EQ(s.CenterX, -0.1);
    // The fixture's watermark was built in memory, so there is no file to name.
    EXPECT_EQ(layer.FileName, "");
    ASSERT_TRUE(layer.planes());
    EXPECT_EQ(layer.planes()->picture, model.PanelOriginalPicture());
}

TEST_F(ImagePanelTest, ASelectedLayerLoadsIntoThePanel) {
    // The settings below are written straight into the layer, behind the panel's back, so the
    // panel shows them only if loading really copies them.
    TImageLayer& layer = committed();
    layer.Settings.Alpha = 51;
    layer.Settings.Angle = 30;
    layer.Settings.Tile = 1;
    layer.Settings.TileSpacing = 9;
    layer.Settings.CenterX = 0.25;
    layer.Settings.CenterY = 0.75;
    layer.Settings.LockAspect = 0;
    layer.Settings.WidthPercent = 250;
    layer.Settings.HeightPercent = 60;
    layer.Settings.AutoResize = 0;
    layer.setPlanes(plain(6, 4, {1, 2, 3}), plain(6, 4, {255, 255, 255}));
    renders = 0;
    ASSERT_EQ(model.loadSelectedLayer(), lkImage);
    // Loading fills many controls, yet none of them may trigger a render.
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(image.alpha(), 51);
    // 51 / 255 is exactly 20 %.
    EXPECT_EQ(image.alphaPercent(), 20);
    EXPECT_EQ(image.angle(), 30);
    EXPECT_TRUE(image.tiling());
    EXPECT_EQ(image.spacing(), 9);
    EXPECT_FALSE(image.lockRatio());
    EXPECT_EQ(image.factorText(Axis::X), "2.5");
    EXPECT_EQ(image.factorText(Axis::Y), "0.6");
    EXPECT_EQ(image.positionText(Axis::X), "25");
    EXPECT_EQ(image.positionText(Axis::Y), "75");
    // Filling the boxes must not write a changed value back into the layer being loaded.
    EXPECT_DOUBLE_EQ(layer.Settings.CenterY, 0.75);
    EXPECT_FALSE(image.autoResize());
    EXPECT_EQ(model.PanelPicture().width(), 6);
    EXPECT_EQ(model.PanelOriginalPicture().width(), 40); // the originals stay
}

TEST_F(ImagePanelTest, AWatermarkFileIsRememberedOnlyWhenItLoads) {
    const std::string good = writePng("logo.png", 30, 10);
    const std::string broken = dir.file("broken.png");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(broken) << "not a picture";
    // Unreadable content, an absent file and an empty path all have to leave the 40-pixel
    // watermark and the empty setting as they were. This runs before the good file, which fills
    // the setting.
    for (const std::string& path : {broken, dir.file("missing.png"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(image.LoadVudizivodImage(path));
        EXPECT_EQ(model.PanelOriginalPicture().width(), 40);
        EXPECT_EQ(setup.read(SetupKey::Logo), "");
    }
    EXPECT_TRUE(image.LoadVudizivodImage(good));
    EXPECT_EQ(model.PanelOriginalPicture().width(), 30);
    EXPECT_EQ(model.PanelPicture().width(), 30);
    EXPECT_EQ(setup.read(SetupKey::Logo), good);
}

TEST_F(ImagePanelTest, AChosenWatermarkReachesTheSelectedLayer) {
    TImageLayer& layer = committed();
    int pictureChanges = 0;
    // Counts notifications. The counter is a local captured by reference, so the callback must not
    // be called after this test body ends.
    image.layerPictureChanged = [&] { ++pictureChanges; };
    const std::string good = writePng("logo.png", 30, 10);
    EXPECT_TRUE(image.chooseWatermark(good));
    EXPECT_EQ(image.VudizivodFile(), good);
    EXPECT_EQ(layer.FileName, good);
    ASSERT_TRUE(layer.planes());
    EXPECT_EQ(layer.planes()->picture.width(), 30);
    EXPECT_EQ(pictureChanges, 1);
    // A failed choice keeps the name of the last good file on the layer.
    EXPECT_FALSE(image.chooseWatermark(dir.file("missing.png")));
    EXPECT_EQ(layer.FileName, good);
}

// Each channel becomes 255 minus itself, so blue turns yellow in the working picture while the
// original stays blue.
TEST_F(ImagePanelTest, InvertChangesTheWorkingPictureOnly) {
    image.invert();
    EXPECT_EQ(pixelAt(model.PanelPicture(), 0, 0), (Rgb{255, 255, 0}));
    EXPECT_EQ(pixelAt(model.PanelOriginalPicture(), 0, 0), (Rgb{0, 0, 255}));
}

} // namespace
} // namespace lumigraf::editor::test
