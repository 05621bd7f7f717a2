/*
 * Drives the real frame panel model inside an editor, with small pattern and texture files that
 * the tests write themselves. Values set on the panel change its own record, go into a selected
 * frame layer and cause a render; committing turns the record and the chosen files into a layer.
 * The collections list the files once, while a render goes back to the files themselves, so
 * removing or spoiling one afterwards shows up as a message. The order of writing files, loading
 * the collections and opening the tab therefore decides what a test sees.
 */
#include "EditorTestSupport.h"
#include "FrameTestFiles.h"
#include "editor/panels/FramePanelModel.h"
#include "layers/FrameLayer.h"

#include <filesystem>

namespace lumigraf::editor::test {
namespace {

// A frame panel over an editor showing one picture, with a pattern and a texture
// folder of its own.
class FramePanelTest : public EditorTest {
protected:
    FramePanelTest() : frame(model) {
        // Messages are collected instead of shown, so a test can compare their text and their
        // number.
        frame.showMessage = [this](const std::string& text) { messages.push_back(text); };
        // The real panel takes the place of the fixture's frame panel, so model calls such as
        // commitPanel(lkFrame) reach it.
        model.setPanel(lkFrame, &frame);
        patternFolder = dir.path() / "pattern";
        textureFolder = dir.path() / "Texture";
        std::filesystem::create_directories(patternFolder);
        std::filesystem::create_directories(textureFolder);
    }

    void openFrameTab(int width = 200, int height = 100) {
        addPicture("photo.bmp", width, height);
        // The picture comes before the tab, since choosing the tab renders and nothing is composed
        // without a picture. A failed ASSERT here leaves only this helper; the test itself goes
        // on.
        ASSERT_TRUE(model.LoadCurrentPicture());
        ASSERT_TRUE(model.chooseTab(lkFrame, MouseButton::Left));
    }
    void loadCollections() {
        imagelist::NoProgress progress;
        // The collections are read only once, so the files have to be in their folders before this
        // call.
        frame.loadCollections(patternFolder.string(), textureFolder.string(), progress);
    }
    void withShippedFiles() {
        // With one file in each folder, index 0 is the only valid choice for pattern and texture
        // alike.
        writePattern((patternFolder / "a.kvo").string(), 20, 10);
        writeTexture((textureFolder / "wood.png").string(), 7, 5);
        loadCollections();
    }
    TFrameLayer& frameRow(int row) {
        // The cast is unchecked: the row must exist and hold a frame layer.
        return static_cast<TFrameLayer&>(*model.layerStack()[std::size_t(row)]);
    }

    FramePanelModel frame;
    std::vector<std::string> messages;
    std::filesystem::path patternFolder;
    std::filesystem::path textureFolder;
};

TEST_F(FramePanelTest, DefaultsAreThoseOfTheRecord) {
    const TFrameSettings& v = frame.values();
    EXPECT_EQ(v.Texture, 1);
    EXPECT_EQ(v.Pattern, 0);
    EXPECT_EQ(v.OuterLine, 0);
    EXPECT_EQ(v.Shape, 0);
    EXPECT_EQ(v.FrameSize, 30);
    EXPECT_EQ(v.InnerLineWidth, 3);
    EXPECT_EQ(v.TextureAlpha, 255);
    EXPECT_EQ(v.PatternOpacity, 100);
    EXPECT_EQ(v.LowQuality, 1);
    EXPECT_EQ(v.HighQuality, 0);
    EXPECT_EQ(v.LineWidth, 3);
    EXPECT_EQ(v.FrameWidth, 0);
    EXPECT_EQ(v.LineColor1, 4227327u);
    EXPECT_EQ(v.LineColor2, kYellow);
    EXPECT_EQ(v.LineColor3, 4194432u);
    // -1 means that nothing is chosen or loaded; index 0 would already be the first file.
    EXPECT_EQ(frame.SelectedPattern(), -1);
    EXPECT_EQ(frame.PanelLoadedPattern(), -1);
    EXPECT_EQ(frame.textureAlphaPercent(), 100);
    // Nothing is read yet, so nothing is known to be missing.
    EXPECT_TRUE(frame.textureAvailable());
    EXPECT_TRUE(frame.patternAvailable());
}

TEST_F(FramePanelTest, EmptiedOrWrongBoxesTakeTheirReplacement) {
    // Each rule turns the typed text into the text the box shows. The line width falls back to 8
    // and the other two to 0. Besides text that is no whole number, the replacement also catches
    // values outside the range: -9999 is kept as an offset but -10000 is not, and 99999999999 does
    // not fit a 32-bit integer.
    const struct {
        std::string (*rule)(std::string_view);
        const char* typed;
        const char* shown;
    } cases[] = {
        {&FramePanelModel::lineWidthText, "", "8"},
        {&FramePanelModel::lineWidthText, "x", "8"},
        {&FramePanelModel::lineWidthText, "12", "12"},
        {&FramePanelModel::lineWidthText, "-", "8"},
        {&FramePanelModel::frameWidthText, "", "0"},
        {&FramePanelModel::frameWidthText, "-1000", "0"},
        {&FramePanelModel::frameWidthText, "25", "25"},
        {&FramePanelModel::frameWidthText, "2.5", "0"},
        {&FramePanelModel::offsetText, "", "0"},
        {&FramePanelModel::offsetText, "-10000", "0"},
        {&FramePanelModel::offsetText, "-9999", "-9999"},
        {&FramePanelModel::offsetText, "abc", "0"},
        {&FramePanelModel::offsetText, "99999999999", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rule(c.typed), c.shown) << '"' << c.typed << '"';
    }
}

TEST_F(FramePanelTest, AlphaAndItsPercentBoxArePartners) {
    // Halves go to the even neighbour: 10 percent is 25.5 and becomes 26, but 30 percent is 76.5
    // and becomes 76, and 70 percent is 178.5 and becomes 178. Rounding halves up would give 77
    // and 179.
    const struct {
        int percent;
        int alpha;
    } percents[] = {{0, 0}, {10, 26}, {30, 76}, {50, 128}, {70, 178}, {90, 230}, {100, 255}};
    for (const auto& c : percents) {
        frame.setTextureAlphaPercent(c.percent);
        EXPECT_EQ(frame.values().TextureAlpha, c.alpha) << c.percent;
    }
    // The way back rounds to the nearest percent: 200 * 100 / 255 = 78.4 gives 78.
    const struct {
        int alpha;
        int percent;
    } alphas[] = {{0, 0}, {128, 50}, {200, 78}, {255, 100}};
    for (const auto& c : alphas) {
        frame.setTextureAlpha(c.alpha);
        EXPECT_EQ(frame.textureAlphaPercent(), c.percent) << c.alpha;
    }
}

TEST_F(FramePanelTest, GroupsFollowTheirSwitches) {
    withShippedFiles();
    EXPECT_TRUE(frame.textureGroupEnabled());
    // The controls of the inner line need two switches, the inner line and the texture. The first
    // is still off here.
    EXPECT_FALSE(frame.innerLineControlsEnabled());
    EXPECT_FALSE(frame.patternGroupEnabled());
    EXPECT_FALSE(frame.outerLineGroupEnabled());
    frame.setInnerLine(true);
    EXPECT_TRUE(frame.innerLineControlsEnabled());
    frame.setTextureOn(false);
    EXPECT_FALSE(frame.textureGroupEnabled());
    // The inner line was not switched off; the missing texture alone disables its controls.
    EXPECT_FALSE(frame.innerLineControlsEnabled());
    frame.setPatternOn(true);
    frame.setOuterLineOn(true);
    EXPECT_TRUE(frame.patternGroupEnabled());
    EXPECT_TRUE(frame.outerLineGroupEnabled());
    frame.setHighQuality(true);
    EXPECT_EQ(frame.values().HighQuality, 1);
    // The two quality values exclude each other, so setting one has to clear the other.
    EXPECT_EQ(frame.values().LowQuality, 0);
}

TEST_F(FramePanelTest, EmptyOrMissingFoldersSwitchTheirElementOff) {
    // The pattern folder is now missing while the texture folder exists but is empty; both count
    // as unavailable.
    std::filesystem::remove(patternFolder);
    loadCollections();
    EXPECT_FALSE(frame.textureAvailable());
    EXPECT_FALSE(frame.patternAvailable());
    EXPECT_EQ(frame.values().Texture, 0);
    EXPECT_EQ(frame.values().Pattern, 0);
    // With neither element available the outer line is switched on. It stays off when files are
    // found, as the next test shows.
    EXPECT_EQ(frame.values().OuterLine, 1);
    EXPECT_FALSE(frame.textureGroupEnabled());
    EXPECT_EQ(frame.SelectedPattern(), -1);
}

TEST_F(FramePanelTest, LoadedCollectionsChooseTheirFirstEntries) {
    int reloads = 0;
    frame.valuesReloaded = [&] { ++reloads; };
    withShippedFiles();
    // Both collections are announced together by a single reload.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(frame.SelectedPattern(), 0);
    EXPECT_EQ(frame.textureChoice(), 0);
    EXPECT_EQ(frame.values().OuterLine, 0);
    EXPECT_EQ(std::filesystem::path(frame.texturePath()).filename(), "wood.png");
}

TEST_F(FramePanelTest, DiamondPointsFollowTheSizeOnThePreview) {
    // 800 x 600 is not reduced, so panel sizes and preview pixels are the same and the points can
    // be read off directly.
    openFrameTab(800, 600);
    withShippedFiles();
    frame.setShape(2);
    frame.setFrameSize(30);
    EXPECT_EQ(model.PreviewScaleX(), 1.0);
    // Five points as x, y pairs: top, right, bottom, left and the top again to close the outline.
    // Each tip lies 30 pixels inside its edge, so the right one is at 800 - 30 = 770 and the
    // bottom one at 600 - 30 = 570.
    const std::array<std::int32_t, 10> expected{400, 30, 770, 300, 400, 570, 30, 300, 400, 30};
    EXPECT_EQ(frame.diamondPoints(), expected);
    const FastBitmap& mask = frame.PanelShapeMask();
    ASSERT_EQ(mask.width(), 800);
    ASSERT_EQ(mask.height(), 600);
    EXPECT_EQ(pixelAt(mask, 400, 300), (Rgb{0, 0, 0}));      // inside
    EXPECT_EQ(pixelAt(mask, 400, 30), (Rgb{0, 0, 0}));       // the outline
    EXPECT_EQ(pixelAt(mask, 400, 29), (Rgb{255, 255, 255})); // the band
    // A point near the corner lies outside the slanted edges: 300 / 370 + 200 / 270 is about 1.55,
    // and the diamond ends at 1.
    EXPECT_EQ(pixelAt(mask, 100, 100), (Rgb{255, 255, 255}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(FramePanelTest, APreviewScaledDownScalesTheTextureAndTheBand) {
    addPicture("big.bmp", 1600, 1200);
    ASSERT_TRUE(model.LoadCurrentPicture());
    ASSERT_TRUE(model.chooseTab(lkFrame, MouseButton::Left));
    // 1600 x 1200 is edited at 800 x 600. The texture of 40 x 20 must shrink by the same half, or
    // its grain would look twice as coarse as in the output.
    ASSERT_EQ(model.PreviewScaleX(), 0.5);
    writeTexture((textureFolder / "wood.png").string(), 40, 20);
    loadCollections();
    frame.setShape(2);
    EXPECT_EQ(frame.PanelTextureBitmap().width(), 20);
    EXPECT_EQ(frame.PanelTextureBitmap().height(), 10);
    EXPECT_EQ(frame.diamondPoints()[1], 15); // 30 scaled by one half
}

TEST_F(FramePanelTest, MissingOrUnreadableFilesAreAnnouncedAtEachRender) {
    openFrameTab();
    withShippedFiles();
    frame.setPatternOn(true);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(frame.PanelLoadedPattern(), 0);

    // The collection still lists the file, so the choice stays valid and only the reading fails.
    std::filesystem::remove(textureFolder / "wood.png");
    messages.clear();
    model.RenderPreview();
    model.RenderPreview();
    // Two renders give two messages: a failure is not remembered, and the file is looked for again
    // each time.
    EXPECT_EQ(messages, (std::vector<std::string>{kTextureMissing, kTextureMissing}));

    // The file is back under the same path but is no picture, which has a message of its own.
    writeText((textureFolder / "wood.png").string(), "garbage");
    messages.clear();
    model.RenderPreview();
    EXPECT_EQ(messages, std::vector<std::string>{kTextureUnreadable});
}

TEST_F(FramePanelTest, AnotherPatternIsReadOnlyWhenChosen) {
    writePattern((patternFolder / "a.kvo").string(), 20, 10);
    writePattern((patternFolder / "b.kvo").string(), 20, 10);
    loadCollections();
    openFrameTab();
    // With the texture off, only the pattern can cause messages here.
    frame.setTextureOn(false);
    frame.setPatternOn(true);
    // Switching the element on has already read the chosen pattern 0.
    EXPECT_EQ(frame.PanelLoadedPattern(), 0);
    const int other = 1;
    const std::string otherPath = frame.collections().patterns()[std::size_t(other)].path;
    // A pattern that lost its alpha, then one that vanished.
    writePattern(otherPath, 20, 10, false);
    frame.choosePattern(other);
    EXPECT_EQ(messages, std::vector<std::string>{kPatternUnreadable});
    // A failed read keeps the planes of the pattern loaded before, so the chosen and the loaded
    // index now differ.
    EXPECT_EQ(frame.PanelLoadedPattern(), 0);
    std::filesystem::remove(otherPath);
    messages.clear();
    // Because they differ, this render tries pattern 1 again and now finds no file at all.
    model.RenderPreview();
    EXPECT_EQ(messages, std::vector<std::string>{kPatternMissing});
    frame.choosePattern(0);
    messages.clear();
    model.RenderPreview();
    EXPECT_TRUE(messages.empty()); // the planes held are those of pattern 0
}

TEST_F(FramePanelTest, TheCommittedLayerDrawsWhatThePreviewShowed) {
    openFrameTab();
    withShippedFiles();
    // The cases build on each other, as the panel keeps its values: the last one draws the
    // texture, the diamond, the inner line, the shifted pattern and the outer line together.
    const struct {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"texture band", [] {}},
        {"diamond with inner line",
         [this] {
             frame.setShape(2);
             frame.setInnerLine(true);
         }},
        {"pattern shifted",
         [this] {
             frame.setPatternOn(true);
             frame.setPatternOffsetX(5);
             frame.setPatternOpacity(50);
         }},
        {"outer line with border",
         [this] {
             frame.setOuterLineOn(true);
             frame.setFrameWidth(10);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack is emptied first because an existing frame layer would take the panel's place
        // in the preview and make the commit below add nothing. With the selection gone as well,
        // the setters change the panel only.
        model.layerStack().clear();
        model.selectRow(-1);
        c.setUp();
        model.RenderPreview();
        // A copy is needed, since committing renders into the work bitmap again.
        const FastBitmap preview = model.WorkBitmap();
        // Guards against a comparison of two unframed pictures, which would also be equal.
        EXPECT_NE(pixelAt(preview, 2, 2), pixelAt(model.SourcePicture(), 2, 2)); // framed
        ASSERT_TRUE(model.commitPanel(lkFrame));
        const FastBitmap& committed = model.WorkBitmap();
        ASSERT_EQ(committed.width(), preview.width());
        ASSERT_EQ(committed.height(), preview.height());
        for (int y = 0; y < preview.height(); ++y) {
            // Each pixel takes three values, so just the visible part of a row is compared and not
            // any padding behind it.
            ASSERT_TRUE(
                std::equal(preview.row(y), preview.row(y) + 3 * preview.width(), committed.row(y)))
                << "row " << y;
        }
        const TFrameLayer& layer = frameRow(0);
        // The layer takes the paths as well as the indices from the panel, so it can find its
        // files without the collections.
        EXPECT_EQ(layer.TextureFile, frame.texturePath());
        EXPECT_EQ(layer.PatternFile, frame.patternPath());
        EXPECT_EQ(layer.Settings.TextureIndex, 0);
        EXPECT_EQ(layer.Settings.PatternIndex, 0);
        EXPECT_EQ(layer.Settings.RequestedPattern, 0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FramePanelTest, ValuesGoIntoASelectedFrameLayer) {
    openFrameTab();
    withShippedFiles();
    // Committing also selects the new row, which makes it the target of the changes below.
    ASSERT_TRUE(model.commitPanel(lkFrame));
    const struct {
        const char* name;
        std::function<void()> change;
        // Looks at the settings of the layer and not of the panel, so a value that stops at the
        // panel fails the case.
        std::function<bool(const TFrameSettings&)> holds;
    } cases[] = {
        {"shape", [this] { frame.setShape(1); }, [](auto& s) { return s.Shape == 1; }},
        {"size", [this] { frame.setFrameSize(50); }, [](auto& s) { return s.FrameSize == 50; }},
        {"inner line", [this] { frame.setInnerLine(true); },
         [](auto& s) { return s.InnerLine == 1; }},
        {"inner width", [this] { frame.setInnerLineWidth(7); },
         [](auto& s) { return s.InnerLineWidth == 7; }},
        {"inner colour", [this] { frame.setInnerLineColor(0x123456); },
         [](auto& s) { return s.InnerLineColor == 0x123456u; }},
        {"alpha", [this] { frame.setTextureAlphaPercent(50); },
         [](auto& s) { return s.TextureAlpha == 128; }},
        {"offset x", [this] { frame.setPatternOffsetX(-20); },
         [](auto& s) { return s.PatternOffsetX == -20; }},
        {"offset y", [this] { frame.setPatternOffsetY(30); },
         [](auto& s) { return s.PatternOffsetY == 30; }},
        {"pattern back", [this] { frame.setPatternBackColor(0xff); },
         [](auto& s) { return s.PatternBackColor == 0xffu; }},
        {"opacity", [this] { frame.setPatternOpacity(40); },
         [](auto& s) { return s.PatternOpacity == 40; }},
        {"quality", [this] { frame.setHighQuality(true); },
         [](auto& s) { return s.HighQuality == 1 && s.LowQuality == 0; }},
        {"line width", [this] { frame.setLineWidth(9); }, [](auto& s) { return s.LineWidth == 9; }},
        {"frame width", [this] { frame.setFrameWidth(15); },
         [](auto& s) { return s.FrameWidth == 15; }},
        {"colour 2", [this] { frame.setLineColor(1, 0xabcdef); },
         [](auto& s) { return s.LineColor2 == 0xabcdefu; }},
        {"back", [this] { frame.setBackColor(0x00ff00); },
         [](auto& s) { return s.BackColor == 0x00ff00u; }},
        {"outer line", [this] { frame.setOuterLineOn(true); },
         [](auto& s) { return s.OuterLine == 1; }},
    };
    for (const auto& c : cases) {
        // Counted from zero for each case: a setter must render once, neither leaving the preview
        // stale nor drawing it twice.
        renders = 0;
        c.change();
        EXPECT_TRUE(c.holds(frameRow(0).Settings)) << c.name;
        EXPECT_EQ(renders, 1) << c.name;
    }
    // Without a selected frame row only the panel changes.
    model.selectRow(-1);
    frame.setFrameSize(70);
    // The layer still has the 50 from the size case above, while the panel goes on to 70.
    EXPECT_EQ(frameRow(0).Settings.FrameSize, 50);
    EXPECT_EQ(frame.values().FrameSize, 70);
}

TEST_F(FramePanelTest, SwitchesAndPickersReloadTheSelectedLayersFiles) {
    writePattern((patternFolder / "a.kvo").string(), 20, 10);
    writePattern((patternFolder / "b.kvo").string(), 20, 10);
    writeTexture((textureFolder / "a.png").string(), 5, 5);
    writeTexture((textureFolder / "b.png").string(), 6, 6);
    loadCollections();
    openFrameTab();
    ASSERT_TRUE(model.commitPanel(lkFrame));
    frame.chooseTexture(1);
    EXPECT_EQ(frameRow(0).TextureFile, frame.collections().textures()[1].path);
    EXPECT_EQ(frameRow(0).Settings.TextureIndex, 1);
    // The width of 6 is that of b.png, so the pixels were read again and not just the path and
    // index replaced.
    EXPECT_EQ(frameRow(0).resources()->texture.width(), 6);
    frame.choosePattern(1);
    EXPECT_EQ(frameRow(0).PatternFile, frame.collections().patterns()[1].path);
    EXPECT_EQ(frameRow(0).Settings.RequestedPattern, 1);
    // The pattern is still switched off, yet choosing it loads its planes into the layer at once.
    EXPECT_EQ(frameRow(0).Settings.LoadedPattern, 1);
    frame.setPatternOn(true);
    EXPECT_EQ(frameRow(0).Settings.Pattern, 1);
    frame.chooseTexture(5); // no such item
    // An index beyond the list is ignored and the earlier choice stays.
    EXPECT_EQ(frame.textureChoice(), 1);
}

TEST_F(FramePanelTest, ATemplatesFilesAreShownWhenTheCollectionsHoldThem) {
    writeTexture((textureFolder / "a.png").string(), 5, 5);
    writeTexture((textureFolder / "b.png").string(), 6, 6);
    writePattern((patternFolder / "a.kvo").string(), 20, 10);
    loadCollections();
    const std::string b = frame.collections().textures()[1].path;
    const struct {
        std::string path;
        bool shown;
        int choice;
    } cases[] = {{b, true, 1}, {(dir.path() / "elsewhere.png").string(), false, 1}, {"", false, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(frame.showTextureFile(c.path), c.shown) << c.path;
        EXPECT_EQ(frame.textureChoice(), c.choice) << c.path;
    }
    EXPECT_TRUE(frame.showPatternFile(frame.collections().patterns()[0].path));
    // The path is known, but only among the textures; each search looks in its own collection.
    EXPECT_FALSE(frame.showPatternFile(b));
    EXPECT_EQ(frame.SelectedPattern(), 0);
}

TEST_F(FramePanelTest, ALoadedLayerShowsItsValues) {
    writeTexture((textureFolder / "a.png").string(), 5, 5);
    writeTexture((textureFolder / "b.png").string(), 6, 6);
    loadCollections();
    int reloads = 0;
    // Set after the collections are loaded, so that only the reload caused by loadLayer is
    // counted.
    frame.valuesReloaded = [&] { ++reloads; };
    TFrameLayer layer;
    layer.Settings.Shape = 2;
    layer.Settings.FrameSize = 80;
    layer.Settings.OuterLine = 1;
    // The layer names no files; the choice is taken from its index, which has to lie inside the
    // panel's own list.
    layer.Settings.TextureIndex = 1;
    layer.Settings.PatternIndex = 3; // beyond the list: the choice stays
    frame.loadLayer(layer);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(frame.values().Shape, 2);
    EXPECT_EQ(frame.values().FrameSize, 80);
    EXPECT_EQ(frame.values().OuterLine, 1);
    EXPECT_EQ(frame.textureChoice(), 1);
    // No pattern was ever listed, so the choice that stays is none.
    EXPECT_EQ(frame.SelectedPattern(), -1);
}

} // namespace
} // namespace lumigraf::editor::test
