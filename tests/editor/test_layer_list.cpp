/*
 * Exercises the layer list as its view would: presses at pixel positions, double clicks, moves,
 * additions and deletions, then checks the stack order, the selected row, the enabled flags and
 * the captions. The fixture's callbacks record which tabs the list asks for, and a render counter
 * shows how much work an action caused. A press selects a row and holds the pointer state until
 * release, so presses are paired with releases where that state matters. The caption functions for
 * frame, crop and resize layers are also tested alone, without a model.
 */
#include "EditorTestSupport.h"
#include "editor/panels/LayerListModel.h"
#include "layers/FrameLayer.h"
#include "layers/SimpleLayers.h"

namespace lumigraf::editor::test {
namespace {

// Press positions are built from this height: with no scrolling, y = kRow + 10 is ten pixels into
// row 1.
constexpr int kRow = LayerListModel::kRowHeight;

class LayerListTest : public EditorTest {
protected:
    LayerListTest() : layers(model, dir.path().string() + "/app/") {
        addPicture("a.bmp", 200, 100);
        EXPECT_TRUE(model.LoadCurrentPicture());
        model.setPanelWatermark(plain(8, 4, {0, 0, 255}), plain(8, 4, {255, 255, 255}));
        layers.showTab = [this](TLayerKind kind) { tabs.push_back(kind); };
        layers.repaint = [this] { ++repaints; };
    }

    // Three layers: text, image, crop; the last one selected.
    void addThree() {
        layers.addTextLayer();
        layers.addImageLayer();
        // Pushed straight into the stack, so the list does not select it by itself; the next line
        // does that.
        model.layerStack().push_back(std::make_unique<TCropLayer>());
        layers.selectRow(2);
    }
    std::vector<TLayerKind> kinds() const {
        std::vector<TLayerKind> result;
        for (const auto& layer : model.layerStack()) {
            result.push_back(layer->Kind);
        }
        return result;
    }
    // The row must exist: -1, which stands for no selection, would become a huge index in the
    // cast.
    bool enabled(int row) const { return model.layerStack()[std::size_t(row)]->Enabled; }

    LayerListModel layers;
    std::vector<TLayerKind> tabs;
    int repaints = 0;
};

TEST_F(LayerListTest, TheListIsHiddenUntilTheFirstLayer) {
    EXPECT_FALSE(layers.shown());
    EXPECT_EQ(layers.rowCount(), 0);
    layers.addTextLayer();
    // Visibility starts with the first layer but does not follow the row count afterwards: the
    // list stays visible when its only layer is deleted.
    EXPECT_TRUE(layers.shown());
    EXPECT_EQ(layers.rowCount(), 1);
}

TEST_F(LayerListTest, AddNewTextLayerSelectsItAndShowsTheTextTab) {
    // Puts a layer in row 0 first, so the new text layer has to land in row 1 and take over the
    // selection.
    layers.addImageLayer();
    renders = 0;
    layers.addTextLayer();
    ASSERT_EQ(kinds(), (std::vector<TLayerKind>{lkImage, lkText}));
    const auto& text = static_cast<const TTextLayer&>(*model.layerStack()[1]);
    EXPECT_EQ(text.Lines, std::vector<std::string>{"New Text Layer"});
    // The font used when no makeTextLayer callback is set, as in this fixture.
    EXPECT_EQ(text.FontName, "Liberation Sans");
    EXPECT_EQ(model.selectedRow(), 1);
    EXPECT_EQ(tabs.back(), lkText);
    // Adding, selecting, loading and changing the tab together cost one render.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(layers.caption(1).first, "New Text Layer");
}

TEST_F(LayerListTest, TheTextSettingsMakeTheNewTextLayer) {
    // When set, this callback builds the new layer, and its font and colour must arrive in the
    // stack unchanged.
    layers.makeTextLayer = [] {
        auto layer = whiteText("New Text Layer");
        layer->FontName = "DejaVu Serif";
        layer->Settings.TextColor = 0x0000FF;
        return layer;
    };
    layers.addTextLayer();
    const auto& text = static_cast<const TTextLayer&>(*model.layerStack()[0]);
    EXPECT_EQ(text.FontName, "DejaVu Serif");
    EXPECT_EQ(text.Settings.TextColor, 0x0000FFu);
}

TEST_F(LayerListTest, AddNewImageLayerTakesThePanelsPicture) {
    // Differs in size from the fixture's 8 x 4 watermark, so a width of 5 proves the layer took
    // the panel's current picture.
    model.PanelPicture() = plain(5, 3, {1, 2, 3});
    layers.addImageLayer();
    const auto& image = static_cast<const TImageLayer&>(*model.layerStack()[0]);
    EXPECT_EQ(image.FileName, "");
    ASSERT_TRUE(image.planes());
    EXPECT_EQ(image.planes()->picture.width(), 5);
    EXPECT_EQ(image.Settings.WidthPercent, 100);
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_EQ(tabs.back(), lkImage);
    EXPECT_EQ(panel(lkImage).loaded.size(), 1u);
}

TEST_F(LayerListTest, PressingARowSelectsAndLoadsItsLayer) {
    addThree();
    // Adding the layers already loaded the text layer and recorded tabs, so both records are
    // emptied before the press.
    panel(lkText).loaded.clear();
    tabs.clear();
    program.LeftButtonDown = true;
    renders = 0;
    layers.press(100, 10);
    EXPECT_EQ(model.selectedRow(), 0);
    // The pointer counts as pressed from here until release() is called.
    EXPECT_TRUE(model.PointerPressed());
    EXPECT_EQ(panel(lkText).loaded, std::vector<const TLayer*>{model.layerStack()[0].get()});
    EXPECT_EQ(tabs, std::vector<TLayerKind>{lkText});
    EXPECT_TRUE(enabled(0)); // not in the eye box
    EXPECT_EQ(renders, 1);
    layers.release();
    EXPECT_FALSE(model.PointerPressed());
}

TEST_F(LayerListTest, APressClearsTheLeftButtonSoTheRenderIsNotADraft) {
    // The list clears the button flag through this pointer, which the fixture does not set.
    layers.program = &program;
    addThree();
    program.LeftButtonDown = true;
    layers.press(100, kRow + 10);
    EXPECT_FALSE(program.LeftButtonDown);
}

// Within a row the eye box covers x 9..34 and y 11..34, both ends included. The cases test two
// opposite corners and then one pixel beyond each side.
TEST_F(LayerListTest, TheEyeBoxSwitchesALayer) {
    addThree();
    const struct {
        int x;
        int y;
        bool toggles;
    } cases[] = {
        {9, kRow + 11, true},   {34, kRow + 34, true},  {8, kRow + 20, false},
        {35, kRow + 20, false}, {20, kRow + 10, false}, {20, kRow + 35, false},
        {60, kRow + 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Read again for each case, because a toggle carries over to the next one.
        const bool before = enabled(1);
        layers.press(c.x, c.y);
        layers.release();
        // The row is selected whether or not the press hits its eye box.
        EXPECT_EQ(model.selectedRow(), 1);
        EXPECT_EQ(enabled(1), c.toggles ? !before : before);
    }
}

TEST_F(LayerListTest, PressingBelowTheLastRowChangesNothing) {
    addThree();
    layers.selectRow(1);
    renders = 0;
    // Three rows end at 3 * kRow, so this point falls into a row 3 that does not exist.
    layers.press(20, 3 * kRow + 20); // an eye box's place, under the last row
    EXPECT_EQ(model.selectedRow(), 1);
    EXPECT_TRUE(enabled(0) && enabled(1) && enabled(2));
    EXPECT_EQ(renders, 0);
    // Even a press that hits no row marks the pointer as pressed, so it still needs its release.
    EXPECT_TRUE(model.PointerPressed());
    layers.release();
    EXPECT_FALSE(model.PointerPressed());
}

TEST_F(LayerListTest, TheScrollPositionShiftsTheRows) {
    addThree();
    // The second argument counts the rows scrolled away: y = 10 is the first visible row, 0 + 2 =
    // 2. One row further down would be row 3, past the end, and gives nullopt.
    EXPECT_EQ(layers.rowAt(10, 2), 2);
    EXPECT_EQ(layers.rowAt(kRow + 10, 2), std::nullopt);
    layers.press(100, 10, 1);
    EXPECT_EQ(model.selectedRow(), 1);
}

TEST_F(LayerListTest, DoubleClickingTogglesOnceInTheEyeBoxAndElsewhere) {
    addThree();
    // In the eye box, x = 20, the two presses toggle twice and cancel out, and the double click
    // adds the toggle that remains. At x = 100 the presses toggle nothing and the double click
    // alone does it. Both ways the layer ends up switched once.
    const struct { int x; } cases[] = {{20}, {100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const bool before = enabled(1);
        // Two presses and the double click between them, as the list gets them.
        layers.press(c.x, kRow + 20);
        layers.release();
        layers.press(c.x, kRow + 20);
        layers.doubleClick();
        layers.release();
        EXPECT_EQ(enabled(1), !before);
    }
}

TEST_F(LayerListTest, MovingStopsAtTheEnds) {
    addThree();
    const std::vector<TLayerKind> start = kinds();
    layers.selectRow(2);
    // A move past either end returns false and leaves both the order and the selection alone.
    EXPECT_FALSE(layers.moveDown());
    layers.selectRow(0);
    EXPECT_FALSE(layers.moveUp());
    EXPECT_EQ(kinds(), start);
    EXPECT_EQ(model.selectedRow(), 0);

    renders = 0;
    EXPECT_TRUE(layers.moveDown());
    EXPECT_EQ(kinds(), (std::vector<TLayerKind>{lkImage, lkText, lkCrop}));
    // The selection travels with the moved layer, so a second moveDown() carries the same text
    // layer on to the end.
    EXPECT_EQ(model.selectedRow(), 1);
    EXPECT_TRUE(layers.moveDown());
    EXPECT_EQ(kinds(), (std::vector<TLayerKind>{lkImage, lkCrop, lkText}));
    EXPECT_TRUE(layers.moveUp());
    EXPECT_EQ(kinds(), (std::vector<TLayerKind>{lkImage, lkText, lkCrop}));
    EXPECT_EQ(model.selectedRow(), 1);
    // One render for each of the three successful moves.
    EXPECT_EQ(renders, 3);
}

TEST_F(LayerListTest, DeleteSelectsTheRowAtTheSamePlaceOrTheNewLast) {
    addThree();
    layers.selectRow(1);
    tabs.clear();
    EXPECT_TRUE(layers.deleteLayer());
    EXPECT_EQ(kinds(), (std::vector<TLayerKind>{lkText, lkCrop}));
    // Row 1 of three is gone and the crop layer has slid into its place, so the row number stays.
    // The next deletion removes the last row, and the selection falls back to row 0.
    EXPECT_EQ(model.selectedRow(), 1);
    EXPECT_EQ(tabs, std::vector<TLayerKind>{lkCrop}); // its tab is chosen
    EXPECT_FALSE(model.PointerPressed());
    EXPECT_TRUE(layers.deleteLayer());
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_EQ(model.LayerCounts(), (std::array<int, kTabCount>{1, 0, 0, 0, 0, 0}));
}

TEST_F(LayerListTest, DeletingTheOnlyLayerLeavesAnEmptyVisibleList) {
    layers.program = &program;
    layers.addImageLayer();
    EXPECT_TRUE(layers.deleteLayer());
    EXPECT_EQ(layers.rowCount(), 0);
    EXPECT_TRUE(layers.shown());
    // No layer is left to select, which is shown as -1.
    EXPECT_EQ(model.selectedRow(), -1);
    model.chooseTab(lkRename, MouseButton::Left); // no pending watermark either
    model.RenderPreview();
    // With an empty stack on a tab other than the image tab, the preview has to equal the source
    // picture, so nothing of the deleted layer is still drawn.
    EXPECT_EQ(model.WorkBitmap(), model.SourcePicture());
    EXPECT_FALSE(layers.deleteLayer());
}

TEST_F(LayerListTest, DeleteIsIgnoredWhileRendersAreSuspendedOrNothingIsSelected) {
    addThree();
    {
        // Deletion is refused as long as this guard lives, although a row is selected.
        const FlagGuard suspended = model.suspendRender();
        EXPECT_FALSE(layers.deleteLayer());
    }
    // Clears the selection after the guard has gone, so this refusal has only the missing
    // selection as its reason.
    layers.selectRow(-1);
    EXPECT_FALSE(layers.deleteLayer());
    EXPECT_EQ(layers.rowCount(), 3);
}

TEST_F(LayerListTest, CaptionsByKind) {
    layers.addTextLayer();
    auto& text = static_cast<TTextLayer&>(*model.layerStack()[0]);
    // The caption takes the first line alone and shows the tag as typed, without filling in a
    // date.
    text.Lines = {"First <date>", "second"};
    auto frame = std::make_unique<TFrameLayer>();
    frame->Settings.Texture = 1;
    frame->Settings.Pattern = 1;
    frame->Settings.OuterLine = 1;
    model.layerStack().push_back(std::move(frame));
    model.layerStack().push_back(std::make_unique<TNameLayer>());
    model.layerStack().push_back(std::make_unique<TResizeLayer>());
    layers.addImageLayer();
    EXPECT_EQ(layers.caption(0).first, "First <date>");
    EXPECT_EQ(layers.caption(0).second, "");
    EXPECT_EQ(layers.caption(1).first, "Texture Pattern Outer Line");
    EXPECT_EQ(layers.caption(2).first, "Rename...");
    // Without the resize panel: the picture's own size, no new size.
    EXPECT_EQ(layers.caption(3).first, "200x100 -->");
    EXPECT_EQ(layers.caption(3).second, "??? x ???");
    // An image layer without a file name has an empty caption.
    EXPECT_EQ(layers.caption(4).first, "");
    // The caption changes as soon as the boxes can be read, so it is worked out on request and not
    // stored with the layer.
    layers.resizeBoxes = [] { return ResizeBoxes{"4000", "3000", true, "800", "600"}; };
    EXPECT_EQ(layers.caption(3).first, "4000x3000 -->");
    EXPECT_EQ(layers.caption(3).second, "800x600");
}

// "Texture " and "Pattern " bring their own trailing space, which stays when nothing follows;
// "Outer Line" has none. With no element on, the caption is empty.
TEST(FrameCaption, NamesTheElementsThatAreOn) {
    const struct {
        int texture, pattern, outer;
        std::string caption;
    } cases[] = {{1, 0, 0, "Texture "},
                 {0, 1, 0, "Pattern "},
                 {0, 0, 1, "Outer Line"},
                 {1, 0, 1, "Texture Outer Line"},
                 {0, 0, 0, ""}};
    for (const auto& c : cases) {
        TFrameSettings s;
        s.Texture = std::uint8_t(c.texture);
        s.Pattern = std::uint8_t(c.pattern);
        s.OuterLine = std::uint8_t(c.outer);
        EXPECT_EQ(frameCaption(s), c.caption);
    }
}

// The size before is the work size divided by the scale, 500 / 0.5 = 1000. In percent mode the
// size after is the share between the edges: 80 - 20 = 60 % of 1000 x 500 is 600 x 300.
TEST(CropCaption, ShowsTheSizeBeforeAndAfterInOriginalPixels) {
    TCropSettings percent;
    percent.PercentMode = 1;
    percent.LeftPercent = 20;
    percent.TopPercent = 20;
    percent.RightPercent = 80;
    percent.BottomPercent = 80;
    TCropSettings reversed = percent;
    // Only left and right are swapped. The width must still be 600, so the order of the edges does
    // not matter.
    std::swap(reversed.LeftPercent, reversed.RightPercent);
    TCropSettings pixels;
    // Pixel edges are already in original pixels and are not divided by the scale: 700 - 100 = 600
    // and 410 - 10 = 400, with left and right again reversed.
    pixels.PixelMode = 1;
    pixels.LeftPixel = 700;
    pixels.RightPixel = 100;
    pixels.TopPixel = 10;
    pixels.BottomPixel = 410;
    const struct {
        const char* name;
        TCropSettings settings;
        BitmapSize work;
        double scale;
        std::string first;
        std::string second;
    } cases[] = {
        {"half size", percent, {500, 250}, 0.5, "1000x500 -->", "600x300"},
        {"full size", percent, {1000, 500}, 1.0, "1000x500 -->", "600x300"},
        {"edges swapped", reversed, {500, 250}, 0.5, "1000x500 -->", "600x300"},
        {"pixels", pixels, {500, 250}, 0.5, "1000x500 -->", "600x400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LayerCaption caption = cropCaption(c.settings, c.work, c.scale, c.scale);
        EXPECT_EQ(caption.first, c.first);
        EXPECT_EQ(caption.second, c.second);
    }
}

TEST(ResizeCaption, PercentageModeHasNoNewSize) {
    // The third value chooses the mode: false leaves the new size unknown, even though the last
    // two boxes hold numbers, and true joins those two into "10x20".
    EXPECT_EQ(resizeCaption({"1000", "500", false, "10", "20"}).second, "??? x ???");
    EXPECT_EQ(resizeCaption({"1000", "500", true, "10", "20"}).second, "10x20");
    EXPECT_EQ(resizeCaption({"1000", "500", true, "10", "20"}).first, "1000x500 -->");
}

} // namespace
} // namespace lumigraf::editor::test
