/*
 * Saves a stack of layers to disk through LayerListModel, opens it again and checks what came
 * back. The tests fill model.layerStack() directly, since the list model works on that same stack,
 * then call saveDesignFile and openDesignFile; a .WTL path gives a binary template, a .json path a
 * design that holds more. Some tests change bytes of the saved file in between, to see which
 * damage is refused. The render count has to be set to zero just before the call it measures.
 */
#include "EditorTestSupport.h"
#include "editor/panels/LayerListModel.h"
#include "layers/FrameLayer.h"
#include "layers/SimpleLayers.h"
#include "layers/TemplateFile.h"
#include "platform/Error.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumigraf::editor::test {
namespace {

// Templates saved and opened through the layer list; the program folder is the
// test's own "app/".
class LayerTemplateTest : public EditorTest {
protected:
    LayerTemplateTest()
        : programFolder(dir.path().string() + "/app/"), layers(model, programFolder) {
        addPicture("a.bmp", 200, 100);
        EXPECT_TRUE(model.LoadCurrentPicture());
        // The panel's picture is 8 wide, the stamp in fillStack 4 and its logo file 12, so the
        // width of an opened layer's picture tells where its pixels came from.
        model.setPanelWatermark(plain(8, 4, {0, 0, 255}), plain(8, 4, {255, 255, 255}));
    }

    // A text (two lines, not all Latin), an image read from a file, and a crop.
    void fillStack() {
        auto text = whiteText("Première ligne");
        text->Lines.push_back("第二行 ✓");
        text->Settings.Alpha = 77;
        text->Settings.FontIndex = 3;
        model.layerStack().push_back(std::move(text));

        Picture picture;
        picture.color = plain(12, 6, {0, 255, 0});
        // The file has to exist on disk, because opening a design reads the layer's pixels again
        // from FileName.
        logo = dir.file("logo.png");
        savePicture(picture, logo, {});
        auto image = redStamp(4, 4, 0.3, 0.7);
        image->FileName = logo;
        image->Settings.WidthPercent = 250;
        model.layerStack().push_back(std::move(image));

        auto crop = std::make_unique<TCropLayer>();
        crop->Settings.PercentMode = 1;
        crop->Settings.LeftPercent = 10;
        crop->Settings.RightPercent = 90;
        model.layerStack().push_back(std::move(crop));
    }

    std::vector<std::uint8_t> bytesOf(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Replaces a file that is already there. The stream is a temporary, closed at the end of the
    // statement, so the bytes are written out before the next call reads them.
    void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Declared before layers, whose constructor takes it: members are initialised in this order.
    // It ends in a slash, so a relative path can be appended directly.
    std::string programFolder;
    LayerListModel layers;
    std::string logo;
};

TEST_F(LayerTemplateTest, ASavedStackOpensAgainWhole) {
    fillStack();
    const std::string path = dir.file("mine.WTL");
    layers.saveDesignFile(path);

    // Opening replaces what is there; nothing is added to it.
    model.layerStack().clear();
    // This layer is not in the file, so a row count of 3 after opening shows that it was replaced;
    // 4 would mean that the file was appended.
    model.layerStack().push_back(std::make_unique<TNameLayer>());
    renders = 0;
    layers.openDesignFile(path);

    ASSERT_EQ(layers.rowCount(), 3);
    const auto& text = static_cast<const TTextLayer&>(*model.layerStack()[0]);
    EXPECT_EQ(text.Lines, (std::vector<std::string>{"Première ligne", "第二行 ✓"}));
    EXPECT_EQ(text.FontName, "Liberation Sans");
    EXPECT_EQ(text.Settings.Alpha, 77);
    EXPECT_EQ(text.Settings.FontIndex, 3);
    const auto& image = static_cast<const TImageLayer&>(*model.layerStack()[1]);
    EXPECT_EQ(image.FileName, logo);
    EXPECT_EQ(image.Settings.WidthPercent, 250);
    EXPECT_DOUBLE_EQ(image.Settings.CenterX, 0.3);
    EXPECT_DOUBLE_EQ(image.Settings.CenterY, 0.7);
    ASSERT_TRUE(image.planes());
    EXPECT_EQ(image.planes()->picture.width(), 12); // read from its file
    const auto& crop = static_cast<const TCropLayer&>(*model.layerStack()[2]);
    EXPECT_EQ(crop.Settings.PercentMode, 1);
    EXPECT_DOUBLE_EQ(crop.Settings.RightPercent, 90);

    EXPECT_TRUE(layers.shown());
    EXPECT_EQ(model.selectedRow(), 2);
    EXPECT_FALSE(model.PointerPressed());
    // One render for the whole stack, not one for each layer.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(model.LayerCounts(), (std::array<int, kTabCount>{1, 1, 0, 1, 0, 0}));
}

// A JSON design keeps what a template cannot, the panels' anchor on the selected layer
// and a resize by percentages; a template says what it leaves out and is written
// without it.
TEST_F(LayerTemplateTest, AJsonDesignKeepsWhatATemplateLeavesOut) {
    fillStack();
    auto resize = std::make_unique<TResizeLayer>();
    resize->Settings.NewWidth = -1;
    resize->Settings.NewHeight = -1;
    model.layerStack().push_back(std::move(resize));
    // The 51 per cent is given to the panel alone; the layer is built here with only -1 for both
    // sizes.
    model.setResizeChoice(ResizePanelState{false, "", "", 51, 51});
    model.selectRow(1);
    model.RenderPreview();
    model.chooseAnchor(lkImage, anRightDown);

    // Layers are numbered from 0, as in the stack: the image is layer 1, the resize layer 3.
    EXPECT_EQ(
        layers.templateLosses(),
        (std::vector<std::string>{
            R"(layer 1 (image): a template cannot hold "Anchor" (RightDown))",
            R"(layer 3 (resize): a template cannot hold "WidthPercent" or "HeightPercent")"}));
    const std::optional<std::string> question = layers.templateLossQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(*question, "A template (*.WTL) cannot hold all of this design:\n"
                         "layer 1 (image): a template cannot hold \"Anchor\" (RightDown)\n"
                         "layer 3 (resize): a template cannot hold \"WidthPercent\" or "
                         "\"HeightPercent\"\n"
                         "Save the template without them? A design (*.json) keeps them.");
    // The question is only text for the caller to show: saving the template neither waits for an
    // answer nor throws over the losses.
    layers.saveDesignFile(dir.file("mine.json"));
    layers.saveDesignFile(dir.file("mine.WTL"));

    // The panels move on; the design brings its own values back.
    model.setResizeChoice(ResizePanelState{true, "0", "0", 100, 100});
    model.chooseAnchor(lkImage, anLeftUp);
    layers.openDesignFile(dir.file("mine.json"));
    ASSERT_EQ(layers.rowCount(), 4);
    EXPECT_EQ(static_cast<const TImageLayer&>(*model.layerStack()[1]).Anchor, anRightDown);
    EXPECT_EQ(static_cast<const TImageLayer&>(*model.layerStack()[1]).FileName, logo);
    EXPECT_EQ(static_cast<const TResizeLayer&>(*model.layerStack()[3]).WidthPercent, 51.0);
    EXPECT_EQ(model.ImageAnchor(), anNone);

    const LayerStack stored = readTemplateFile(dir.file("mine.WTL"), std::nullopt);
    EXPECT_EQ(static_cast<const TImageLayer&>(*stored[1]).Anchor, anNone);
    EXPECT_EQ(static_cast<const TResizeLayer&>(*stored[3]).Settings.NewWidth, -1);
    EXPECT_FALSE(static_cast<const TResizeLayer&>(*stored[3]).WidthPercent);
    // It keeps the place the anchor gave the layer in the picture last shown.
    const Centre flush = anchorCentre(anRightDown, 200, 100, 10, 10);
    // The 10 by 10 is the 4 by 4 stamp at 250 per cent. The template was saved before the design
    // was opened, so the 12 by 6 logo did not yet count.
    EXPECT_DOUBLE_EQ(static_cast<const TImageLayer&>(*stored[1]).Settings.CenterX, flush.x);
}

// Saving an empty stack returns quietly and makes no file, unlike a stack with a switched-off
// layer, which makes it throw.
TEST_F(LayerTemplateTest, AnEmptyStackHasNothingToSave) {
    EXPECT_FALSE(layers.canSaveTemplate());
    const std::string path = dir.file("empty.WTL");
    layers.saveDesignFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    layers.addTextLayer();
    EXPECT_TRUE(layers.canSaveTemplate());
}

TEST_F(LayerTemplateTest, ALayerSwitchedOffIsRefusedAndNothingIsWritten) {
    fillStack();
    model.layerStack()[1]->Enabled = false;
    const std::string path = dir.file("off.WTL");
    EXPECT_THROW(layers.saveDesignFile(path), Error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Opening has to be all or nothing: after a failure the layers, the selected row and the render
// count are as they were before.
TEST_F(LayerTemplateTest, AFileThatDoesNotReadWholeLeavesTheStack) {
    fillStack();
    const std::string good = dir.file("good.WTL");
    layers.saveDesignFile(good);
    const std::vector<std::uint8_t> bytes = bytesOf(good);
    ASSERT_GT(bytes.size(), 70u);

    // Behind the header come the layer count, the first layer's kind and its record size, four
    // bytes each, hence the offsets 4 and 8. The variants built here start from the good bytes and
    // spoil one thing each.
    std::vector<std::uint8_t> wrongSize = bytes;
    wrongSize[kTemplateHeaderSize + 8] = 121; // the text record's size field
    std::vector<std::uint8_t> cutShort(bytes.begin(), bytes.end() - 3);
    std::vector<std::uint8_t> unknownKind = bytes;
    unknownKind[kTemplateHeaderSize + 4] = 9;
    std::vector<std::uint8_t> otherCase = bytes;
    otherCase[0] = static_cast<std::uint8_t>(std::tolower(otherCase[0]));
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // True where the header itself does not match and the fixed kNotATemplate text is
        // expected; false where the header is good but the content is broken, and the message has
        // to name the file.
        bool notATemplate;
    } cases[] = {{"damaged", wrongSize, false},
                 {"cut short", cutShort, false},
                 {"unknown kind", unknownKind, false},
                 {"header in other case", otherCase, true},
                 {"empty", {}, true}};

    // The stack now differs from the good file, which starts with the text, so layers taken over
    // from a file that failed halfway would show.
    model.layerStack().erase(model.layerStack().begin());
    layers.selectRow(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.WTL");
        writeBytes(path, c.bytes);
        renders = 0;
        try {
            layers.openDesignFile(path);
            // Records the failure without leaving the loop, so the stack is still checked and the
            // other cases still run.
            ADD_FAILURE() << "opened";
        } catch (const Error& error) {
            if (c.notATemplate) {
                EXPECT_EQ(std::string(error.what()), kNotATemplate);
            } else {
                EXPECT_NE(std::string(error.what()).find("bad.WTL"), std::string::npos);
            }
        }
        ASSERT_EQ(layers.rowCount(), 2);
        EXPECT_EQ(model.layerStack()[0]->Kind, lkImage);
        EXPECT_EQ(model.layerStack()[1]->Kind, lkCrop);
        EXPECT_EQ(model.selectedRow(), 0);
        EXPECT_EQ(renders, 0);
    }
}

TEST_F(LayerTemplateTest, TheRecordsFontIndexWinsOverItsCopy) {
    fillStack();
    const std::string path = dir.file("font.WTL");
    layers.saveDesignFile(path);
    std::vector<std::uint8_t> bytes = bytesOf(path);
    // Header, count, kind, record size, the record, then the copy of FontIndex.
    const std::size_t copy = kTemplateHeaderSize + 12 + sizeof(TTextSettings);
    // The 3 that fillStack set confirms that the offset points at the copy; at() also throws if
    // the file is too short.
    ASSERT_EQ(bytes.at(copy), 3);
    // Only the copy changes. Opening does not throw, so a copy that disagrees with the record is
    // not treated as damage.
    bytes[copy] = 9;
    writeBytes(path, bytes);
    layers.openDesignFile(path);
    EXPECT_EQ(static_cast<const TTextLayer&>(*model.layerStack()[0]).Settings.FontIndex, 3);
}

TEST_F(LayerTemplateTest, PathsIntoTheProgramsFoldersMoveToThisProgram) {
    auto image = redStamp(4, 4);
    // Example, Texture and pattern are folders of the program: the path from such a folder on is
    // kept, and what precedes it is replaced by programFolder. So /opt/elsewhere/Texture/wood.jpg
    // becomes programFolder plus Texture/wood.jpg.
    image->FileName = "/opt/elsewhere/Example/Logos/a.png";
    model.layerStack().push_back(std::move(image));
    auto other = redStamp(4, 4);
    // No such folder occurs in this path, so it has to come back unchanged.
    other->FileName = "/home/someone/Pictures/b.png";
    model.layerStack().push_back(std::move(other));
    auto frame = std::make_unique<TFrameLayer>();
    frame->TextureFile = "/opt/elsewhere/Texture/wood.jpg";
    frame->PatternFile = "/opt/elsewhere/pattern/gold.png";
    model.layerStack().push_back(std::move(frame));
    const std::string path = dir.file("paths.WTL");
    layers.saveDesignFile(path);

    layers.openDesignFile(path);
    ASSERT_EQ(layers.rowCount(), 3);
    const auto& moved = static_cast<const TImageLayer&>(*model.layerStack()[0]);
    EXPECT_EQ(moved.FileName, programFolder + "Example/Logos/a.png");
    // The file is missing here: the layer keeps the panel's picture.
    ASSERT_TRUE(moved.planes());
    EXPECT_EQ(moved.planes()->picture.width(), 8);
    EXPECT_EQ(static_cast<const TImageLayer&>(*model.layerStack()[1]).FileName,
              "/home/someone/Pictures/b.png");
    const auto& openedFrame = static_cast<const TFrameLayer&>(*model.layerStack()[2]);
    EXPECT_EQ(openedFrame.TextureFile, programFolder + "Texture/wood.jpg");
    EXPECT_EQ(openedFrame.PatternFile, programFolder + "pattern/gold.png");
    EXPECT_EQ(openedFrame.Settings.LoadedPattern, -1);
}

} // namespace
} // namespace lumigraf::editor::test
