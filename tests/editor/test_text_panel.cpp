/*
 * Drives the text panel and its dialog, which edit one text between them, and checks that an edit
 * reaches the boxes, the model and the layer alike. Before a commit the two hold the design
 * themselves; commitText() turns it into a layer, and later edits are written into that. The
 * fixture's renders and messages collect what an edit sets off, so tests clear them before the
 * step they count. Text sizes come from the last render, so a size is read after one. The last
 * test compares the result with the command line's, pixel by pixel.
 */
#include "TextPanelSupport.h"
#include "editor/panels/PanelNumbers.h"
#include "layers/Anchor.h"
#include "support/CliRun.h"

#include <QFontDatabase>
#include <QStringList>
#include <fstream>

namespace lumigraf::editor::test {
namespace {

using lumigraf::test::runCli;

TEST_F(TextPanelTest, PositionBoxesClampAndRefuseWhatIsNotANumber) {
    TTextLayer& layer = commitText();
    const std::string message = "         That place can only be digit.";
    // A number is held to -50 through 150 percent and divided by 100 for the centre: 200 becomes
    // 150 and 1.5. What is not taken as a number puts the box at 90 with a message. -9999 still
    // counts as a number and becomes -50, while -10000 is refused like a word.
    const struct {
        std::string typed;
        std::string shown;
        double centre;
        bool refused;
    } cases[] = {
        {"200", "150", 1.5, false},     {"150", "150", 1.5, false},  {"-70", "-50", -0.5, false},
        {"87.5", "87.5", 0.875, false}, {"0", "0", 0.0, false},      {"", "90", 0.9, true},
        {"abc", "90", 0.9, true},       {"-10000", "90", 0.9, true}, {"-9999", "-50", -0.5, false},
    };
    for (const bool horizontal : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed + (horizontal ? " x" : " y"));
            messages.clear();
            renders = 0;
            horizontal ? text.xEdited(c.typed) : text.yEdited(c.typed);
            EXPECT_EQ(horizontal ? text.xText() : text.yText(), c.shown);
            const Centre centre = model.TextPanelCenter();
            EXPECT_DOUBLE_EQ(horizontal ? centre.x : centre.y, c.centre);
            EXPECT_DOUBLE_EQ(horizontal ? layer.Settings.CenterX : layer.Settings.CenterY,
                             c.centre);
            EXPECT_EQ(messages,
                      c.refused ? std::vector<std::string>{message} : std::vector<std::string>{});
            // A refused entry renders once too, with the 90 put in its place.
            EXPECT_EQ(renders, 1);
        }
    }
}

TEST_F(TextPanelTest, APositionTypedDuringACanvasDragDoesNotRender) {
    // While the pointer is down the typed place is stored, 20 as 0.2, but its render is left out.
    model.setPointerPressed(true);
    text.xEdited("20");
    EXPECT_EQ(renders, 0);
    EXPECT_DOUBLE_EQ(model.TextPanelCenter().x, 0.2);
}

TEST_F(TextPanelTest, OpacityBarAndPercentBoxAreOneValue) {
    TTextLayer& layer = commitText();
    // The bar runs to 255 and the box to 100. From box to bar a half goes to the even number: 50%
    // is 127.5 and gives 128, 30% is 76.5 and gives 76, 10% is 25.5 and gives 26. From bar to box,
    // 127 is 49.8% and shows 50.
    const struct {
        bool box; // typed into the box, else the bar moved
        int value;
        int bar;
        int percent;
    } cases[] = {{true, 50, 128, 50},    {false, 128, 128, 50}, {true, 30, 76, 30},
                 {false, 0, 0, 0},       {true, 100, 255, 100}, {false, 127, 127, 50},
                 {false, 255, 255, 100}, {true, 10, 26, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.box ? " box" : " bar"));
        renders = 0;
        c.box ? text.alphaBoxChanged(c.value) : text.alphaBarChanged(c.value);
        EXPECT_EQ(text.alpha(), c.bar);
        EXPECT_EQ(text.alphaPercent(), c.percent);
        EXPECT_EQ(layer.Settings.Alpha, c.bar);
        EXPECT_EQ(renders, 1);
    }
    // The box written by the bar's handler does not write back.
    const FlagGuard updating = model.updateControls();
    text.alphaBoxChanged(40);
    // 26 is left from the 10% of the last case; 40% would have given 102. The guard holds to the
    // end of the test.
    EXPECT_EQ(text.alpha(), 26);
}

TEST_F(TextPanelTest, RotationSpacingAndReleaseRender) {
    TTextLayer& layer = commitText();
    text.rotationChanged(45);
    text.spacingChanged(12);
    EXPECT_EQ(layer.Settings.Angle, 45);
    EXPECT_EQ(layer.Settings.TileSpacing, 12);
    renders = 0;
    text.barReleased(MouseButton::Right);
    EXPECT_EQ(renders, 0);
    text.barReleased(MouseButton::Left);
    EXPECT_EQ(renders, 1);
}

TEST_F(TextPanelTest, TilingMovesTheCentreToTheFarthestCornerAndGeneralToTheTopLeft) {
    TTextLayer& layer = commitText();
    // Tiling moves both centres to -50% and the general mode to 0%. The first case comes again at
    // the end to show that the way back from general works too.
    const struct {
        int item;
        bool tiling;
        std::string box;
        double centre;
    } cases[] = {{1, true, "-50", -0.5}, {0, false, "0", 0.0}, {1, true, "-50", -0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        renders = 0;
        text.tilingChosen(c.item);
        EXPECT_EQ(text.tiling(), c.tiling);
        EXPECT_EQ(text.xText(), c.box);
        EXPECT_EQ(text.yText(), c.box);
        EXPECT_EQ(model.TextPanelCenter().x, c.centre);
        EXPECT_EQ(model.TextPanelCenter().y, c.centre);
        EXPECT_EQ(layer.Settings.Tile, c.tiling ? 1 : 0);
        EXPECT_EQ(layer.Settings.CenterX, c.centre);
        EXPECT_EQ(renders, 1);
    }
}

TEST_F(TextPanelTest, AnchorsPutTheTextFlushAndTheBoxesShowTheCentre) {
    // Without auto resize the text is drawn at its own size, and the render gives LastTextSize()
    // the figures the anchors are checked against.
    text.autoResizeClicked(false);
    model.RenderPreview();
    const BitmapSize size = model.LastTextSize();
    ASSERT_GT(size.width, 0);
    const TAnchor anchors[] = {anRight, anLeftUp, anDown, anCenter, anRightDown};
    for (const TAnchor anchor : anchors) {
        SCOPED_TRACE(anchor);
        text.anchorPressed(anchor, MouseButton::Left);
        const Centre expected = anchorCentre(anchor, 800, 400, size.width, size.height);
        EXPECT_EQ(text.xText(), decimalText(expected.x * 100));
        EXPECT_EQ(text.yText(), decimalText(expected.y * 100));
        EXPECT_EQ(model.TextAnchor(), anchor);
    }
    // The right button chooses nothing.
    text.anchorPressed(anLeft, MouseButton::Right);
    EXPECT_EQ(model.TextAnchor(), anRightDown);
    // Typing a position keeps the anchor.
    text.xEdited("10");
    EXPECT_EQ(model.TextAnchor(), anRightDown);
}

TEST_F(TextPanelTest, TheRightAnchorPutsA200PixelBoxAt87AndAHalfPercent) {
    TTextLayer& layer = commitText();
    // Stretched to a quarter of the 800-pixel-wide picture: 200 pixels.
    layer.Settings.AutoResize = 1;
    // A quarter of 800 is a width of 200, and the aspect, height over width, makes it 50 high.
    layer.Settings.AutoWidthRatio = 0.25;
    layer.Settings.AutoAspect = 0.25;
    model.RenderPreview();
    ASSERT_EQ(model.LastTextSize(), (BitmapSize{200, 50}));
    text.anchorPressed(anRight, MouseButton::Left);
    // Flush right, the 200-pixel box has its centre at 800 - 100 = 700, and 700 / 800 is 87.5%.
    // The height is centred, so y is 50.
    EXPECT_EQ(text.xText(), "87.5");
    EXPECT_EQ(text.yText(), "50");
    EXPECT_DOUBLE_EQ(layer.Settings.CenterX, 0.875);
}

TEST_F(TextPanelTest, TickingAutoResizeTakesTheTextsSizeAsItsShareOfThePicture) {
    TTextLayer& layer = commitText();
    text.autoResizeClicked(false);
    EXPECT_EQ(layer.Settings.AutoResize, 0);
    const BitmapSize drawn = model.LastTextSize();
    ASSERT_GT(drawn.width, 0);
    text.autoResizeClicked(true);
    EXPECT_DOUBLE_EQ(text.TextAutoWidthRatio(), drawn.width / 800.0);
    EXPECT_DOUBLE_EQ(text.TextAutoAspect(), double(drawn.height) / drawn.width);
    EXPECT_EQ(layer.Settings.AutoResize, 1);
    EXPECT_DOUBLE_EQ(layer.Settings.AutoWidthRatio, drawn.width / 800.0);
    // The share was taken from this very size, so stretching to it must change nothing.
    EXPECT_EQ(model.LastTextSize(), drawn);

    // Written by a layer load (renders suspended), the box captures nothing.
    text.autoResizeClicked(false);
    {
        const FlagGuard suspended = model.suspendRender();
        text.autoResizeClicked(true);
    }
    // The box shows the tick, but the layer keeps the 0 from the click before.
    EXPECT_TRUE(text.autoResize());
    EXPECT_EQ(layer.Settings.AutoResize, 0);
}

TEST_F(TextPanelTest, RowSpacingWithAutoResizeTakesTheNewSizeAsReference) {
    // Two lines, because row spacing needs a second row to act on. They are set before the commit
    // so that the layer starts with both.
    text.memoChanged({"first line", "second line"});
    TTextLayer& layer = commitText();
    text.autoResizeClicked(true);
    const double before = layer.Settings.AutoAspect;
    renders = 0;
    dialog.spacingEdited("80");
    EXPECT_EQ(renders, 1); // measured at its own size, drawn once stretched
    // More space between the rows makes the block higher for its width, so the old aspect would
    // squeeze it.
    EXPECT_GT(layer.Settings.AutoAspect, before);
    // The block drawn after the change is as wide as the text at its own size.
    const BitmapSize stretched = model.LastTextSize();
    text.autoResizeClicked(false);
    EXPECT_EQ(model.LastTextSize(), stretched);
    // Unticking keeps the captured share in the layer; with it the stretched block had exactly the
    // text's own width.
    EXPECT_DOUBLE_EQ(layer.Settings.AutoWidthRatio, stretched.width / 800.0);
}

TEST_F(TextPanelTest, TypedTextReachesTheLayerAndTheDialogsBox) {
    text.autoResizeClicked(false);
    TTextLayer& layer = commitText();
    const std::vector<std::string> lines{"one", "two"};
    renders = 0;
    text.memoChanged(lines);
    EXPECT_EQ(layer.Lines, lines);
    EXPECT_EQ(dialog.values().lines, lines);
    EXPECT_EQ(renders, 1);

    // Typed into the dialog's box, the lines go the other way.
    dialog.textChanged({"three"});
    EXPECT_EQ(text.lines(), std::vector<std::string>{"three"});
    EXPECT_EQ(layer.Lines, std::vector<std::string>{"three"});
}

TEST_F(TextPanelTest, TheCommitMappingTakesThePanelAndTheDialog) {
    text.memoChanged({"Lumigraf", "</%NAME*\\>"});
    text.alphaBarChanged(200);
    text.rotationChanged(30);
    text.tilingChosen(1);
    text.spacingChanged(7);
    dialog.fontChosen(2);
    dialog.widthEdited("20");
    dialog.heightEdited("44");
    dialog.spacingEdited("9");
    dialog.setStyle(TextStyle::Italic, true);
    dialog.alignmentPressed(TextAlignment::Right);
    dialog.setShadow(true);
    dialog.shadowColourChosen(0x123456);
    dialog.distanceChanged(3);
    dialog.softeningChanged(4);
    dialog.setBackground(true);
    dialog.backgroundColourChosen(0x654321);
    dialog.textColourChosen(0x00FF00);
    dialog.setLockRatio(true);
    // Ticking measures the text, so it comes after the font, size and spacing that decide how
    // large the text is.
    text.autoResizeClicked(true);
    // A zero here would let the comparisons of the captured figures at the end pass with nothing
    // captured.
    ASSERT_GT(text.TextAutoWidthRatio(), 0);

    const TTextLayer& layer = commitText();
    const TTextSettings& s = layer.Settings;
    EXPECT_EQ(layer.Lines, (std::vector<std::string>{"Lumigraf", "</%NAME*\\>"}));
    EXPECT_EQ(layer.FontName, "Liberation Serif");
    EXPECT_EQ(s.FontIndex, 2);
    EXPECT_EQ(s.Alpha, 200);
    EXPECT_EQ(s.Angle, 30);
    EXPECT_EQ(s.Tile, 1);
    EXPECT_EQ(s.TileSpacing, 7);
    // Not typed anywhere: choosing tiling put both centres at -50%.
    EXPECT_EQ(s.CenterX, -0.5);
    EXPECT_EQ(s.CenterY, -0.5);
    EXPECT_EQ(s.FontWidth, 20); // locked only after both were typed
    EXPECT_EQ(s.FontHeight, 44);
    EXPECT_EQ(s.LineSpacing, 9);
    EXPECT_EQ(s.TextColor, 0x00FF00u);
    EXPECT_EQ(s.LockRatio, 1);
    EXPECT_EQ((std::array<int, 4>{s.Bold, s.Italic, s.Underline, s.Vertical}),
              (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ((std::array<int, 3>{s.AlignLeft, s.AlignCenter, s.AlignRight}),
              (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(s.Shadow, 1);
    EXPECT_EQ(s.ShadowColor, 0x123456u);
    EXPECT_EQ(s.ShadowDistance, 3);
    EXPECT_EQ(s.ShadowSoftening, 4);
    EXPECT_EQ(s.Background, 1);
    EXPECT_EQ(s.BackgroundColor, 0x654321u);
    EXPECT_EQ(s.AutoResize, 1);
    EXPECT_DOUBLE_EQ(s.AutoWidthRatio, text.TextAutoWidthRatio());
    EXPECT_DOUBLE_EQ(s.AutoAspect, text.TextAutoAspect());
}

TEST_F(TextPanelTest, AnEmptyTextBoxAddsNothing) {
    // No line, one empty line and two empty lines all count as no text: commitPanel() returns
    // nothing and the picture stays as it was.
    for (const auto& lines : {std::vector<std::string>{}, std::vector<std::string>{""},
                              std::vector<std::string>{"", ""}}) {
        text.memoChanged(lines);
        EXPECT_EQ(model.commitPanel(lkText), std::nullopt);
        EXPECT_TRUE(model.WorkBitmap() == model.SourcePicture());
    }
}

TEST_F(TextPanelTest, LoadingALayerShowsItInThePanelAndTheDialog) {
    TTextLayer stored;
    stored.Lines = {"stored"};
    stored.FontName = "Missing Face";
    TTextSettings& s = stored.Settings;
    s.Alpha = 128;
    s.Angle = 90;
    s.Tile = 1;
    s.TileSpacing = 40;
    s.CenterX = 0.25;
    s.CenterY = 1.2;
    s.AutoResize = 0;
    s.FontWidth = 11;
    s.FontHeight = 33;
    s.LineSpacing = 5;
    s.Bold = 1;
    s.AlignLeft = 0;
    s.AlignCenter = 1;
    s.Shadow = 1;
    s.ShadowColor = 0x0000FF;
    s.BackgroundColor = 0x00FFFF;
    // The stack gets a copy, so stored keeps its values for the comparisons below.
    model.layerStack().push_back(std::make_unique<TTextLayer>(stored));
    model.selectRow(0);
    renders = 0;
    ASSERT_EQ(model.loadSelectedLayer(), lkText);
    // A load fills both the panel and the dialog without a render of its own.
    EXPECT_EQ(renders, 0);

    EXPECT_EQ(text.lines(), stored.Lines);
    EXPECT_EQ(text.alpha(), 128);
    EXPECT_EQ(text.alphaPercent(), 50);
    EXPECT_EQ(text.rotation(), 90);
    EXPECT_TRUE(text.tiling());
    EXPECT_EQ(text.spacing(), 40);
    EXPECT_EQ(text.xText(), "25");
    EXPECT_EQ(text.yText(), "120");
    EXPECT_EQ(model.TextPanelCenter().x, 0.25);
    EXPECT_EQ(model.TextPanelCenter().y, 1.2);
    EXPECT_FALSE(text.autoResize());
    const TextDialogValues& v = dialog.values();
    EXPECT_EQ(v.lines, stored.Lines);
    EXPECT_EQ(v.fontName, "Missing Face");
    EXPECT_EQ(v.widthText, "11");
    EXPECT_EQ(v.heightText, "33");
    EXPECT_EQ(v.spacingText, "5");
    EXPECT_TRUE(v.bold);
    EXPECT_TRUE(v.alignCenter);
    EXPECT_FALSE(v.alignLeft);
    EXPECT_TRUE(v.shadow);
    EXPECT_EQ(v.shadowColor, 0x0000FFu);
    EXPECT_EQ(v.backgroundColor, 0x00FFFFu);
    // The loaded layer is the one the panel edits from now on.
    text.rotationChanged(10);
    EXPECT_EQ(textLayer(0).Settings.Angle, 10);
}

TEST_F(TextPanelTest, TheFirstActivationCapturesTheAutoResizeFigures) {
    EXPECT_TRUE(text.autoResize());
    EXPECT_EQ(text.TextAutoWidthRatio(), 0);
    model.activate();
    EXPECT_GT(text.TextAutoWidthRatio(), 0);
    EXPECT_EQ(text.TextAutoWidthRatio(), model.LastTextSize().width / 800.0);
    // Later activations keep them.
    const double ratio = text.TextAutoWidthRatio();
    model.close();
    model.activate();
    EXPECT_EQ(text.TextAutoWidthRatio(), ratio);
}

// One design composed in the editor and by the command line gives the same pixels:
// two lines in two scripts, one font face that is not installed.
TEST_F(TextPanelTest, TheEditorsTextMatchesTheCommandLine) {
    // The second design needs a face this machine lacks; were it installed, the fallback would not
    // be tried.
    ASSERT_FALSE(QFontDatabase::families().contains("Lumigraf Missing Face"));
    const std::string input = addPicture("photo.bmp", 600, 300, {30, 60, 90});
    // The fixture's own picture comes first in the list, so index 1 is the one just added.
    list.setSelection({1});
    ASSERT_TRUE(model.LoadCurrentPicture());
    struct Design {
        std::string font;
        std::string json;
    } designs[] = {{"Liberation Serif", "Liberation Serif"},
                   {"Lumigraf Missing Face", "Lumigraf Missing Face"}};
    for (const Design& d : designs) {
        SCOPED_TRACE(d.font);
        // The first design's layer has to go and no row may stay selected, or the edits below
        // would start from it.
        model.layerStack().clear();
        model.selectRow(-1);
        text.autoResizeClicked(false);
        text.memoChanged({"水印测试", "Водяной знак"});
        text.alphaBarChanged(200);
        text.rotationChanged(15);
        text.xEdited("40");
        text.yEdited("60");
        dialog.fontChosen(2);
        // A layer filled from the dialog, so that loading it back changes just the face name.
        TTextLayer probe;
        dialog.fillLayer(probe);
        ASSERT_EQ(probe.FontName, "Liberation Serif");
        // A face the layer list loaded from a template that this machine lacks.
        TTextLayer stored = probe;
        stored.FontName = d.font;
        dialog.loadLayer(stored);
        // Set after loadLayer(), which would overwrite it. Size 24 stands in the design as a width
        // of 24 and a height of 48.
        dialog.sizeChosen("24");
        dialog.setStyle(TextStyle::Bold, true);
        dialog.setShadow(true);
        // Red is in the lowest byte here, so 0x00FFFF is the yellow written #FFFF00 in the design.
        dialog.textColourChosen(0x00FFFF);
        dialog.alignmentPressed(TextAlignment::Center);
        ASSERT_TRUE(model.commitPanel(lkText));

        const std::string design = dir.file("text.json");
        // The stream is a temporary: it closes at the end of the statement, so the file is
        // complete before the command line reads it. The face name is put in between two raw
        // strings.
        std::ofstream(design) << R"({"layers": [{"kind": "text",
            "Lines": ["水印测试", "Водяной знак"], "FontName": ")"
                              << d.json << R"(", "FontIndex": 2,
            "Alpha": 200, "Angle": 15, "CenterX": 0.4, "CenterY": 0.6, "TileSpacing": 1,
            "FontWidth": 24, "FontHeight": 48, "LineSpacing": 20, "TextColor": "#FFFF00",
            "Bold": true, "Shadow": true, "AlignLeft": false, "AlignCenter": true}]})";
        const std::string output = dir.file("cli.png");
        const auto run = runCli({"render", design, input, output});
        ASSERT_EQ(run.status, 0) << run.err;
        model.RenderPreview();
        const Picture cli = loadPicture(output);
        // Without this, two pictures with no text drawn on them would pass as equal.
        EXPECT_FALSE(model.WorkBitmap() == model.SourcePicture());
        EXPECT_TRUE(cli.color == model.WorkBitmap());
    }
}

} // namespace
} // namespace lumigraf::editor::test
