#pragma once

#include "editor/EditorModel.h"
#include "imagelist/ImageList.h"
#include "imagelist/ListSettings.h"
#include "imagelist/ListTestSupport.h"
#include "imagelist/ProgressSink.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace lumigraf::editor::test {

using lumigraf::test::pixelAt;
using lumigraf::test::TempDir;

using imagelist::test::MemorySettings;

// A panel whose layer the test makes; counts what the model asked of it.
class FakePanel : public LayerPanel {
public:
    std::unique_ptr<TLayer> makeLayer() const override { return make ? make() : nullptr; }
    bool tabChosen() override {
        ++tabsChosen;
        return !rendersItself;
    }
    bool editorOpened() override {
        ++opened;
        return !rendersItself;
    }
    void pictureLoaded() override { ++picturesLoaded; }
    void loadLayer(const TLayer& layer) override { loaded.push_back(&layer); }

    std::function<std::unique_ptr<TLayer>()> make;
    std::vector<const TLayer*> loaded;
    bool rendersItself = false;
    int tabsChosen = 0;
    int opened = 0;
    int picturesLoaded = 0;
};

// A w x h picture of one colour.
inline FastBitmap plain(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

// An image layer stamping a solid red w x h square, centred at (x, y).
inline std::unique_ptr<TImageLayer> redStamp(int width, int height, double x = 0.5,
                                             double y = 0.5) {
    auto layer = std::make_unique<TImageLayer>();
    layer->setPlanes(plain(width, height, {255, 0, 0}), plain(width, height, {255, 255, 255}));
    layer->Settings.CenterX = x;
    layer->Settings.CenterY = y;
    return layer;
}

// A text layer with white text.
inline std::unique_ptr<TTextLayer> whiteText(const std::string& text) {
    auto layer = std::make_unique<TTextLayer>();
    layer->Lines = {text};
    layer->FontName = "Liberation Sans";
    return layer;
}

// An editor over a list of pictures written into a temporary folder.
class EditorTest : public ::testing::Test {
protected:
    EditorTest()
        : list(settings, dir.path().string() + "/app/"),
          model(program, list, [this] { return oversize; }) {
        model.repaintCanvas = [this] { ++renders; };
        model.layerRowSelected = [this](int row) { selectedRows.push_back(row); };
        for (int kind = 0; kind < kTabCount; ++kind) {
            model.setPanel(static_cast<TLayerKind>(kind), &panels[kind]);
        }
    }

    // Writes a grey picture and adds it to the list; returns its path.
    std::string addPicture(const std::string& name, int width = 200, int height = 100,
                           Rgb colour = {100, 100, 100}) {
        Picture picture;
        picture.color = plain(width, height, colour);
        return addPicture(name, picture);
    }
    std::string addPicture(const std::string& name, const Picture& picture,
                           const WriteOptions& options = {}) {
        const std::string path = dir.file(name);
        savePicture(picture, path, options);
        imagelist::NoProgress progress;
        list.AddFiles({path}, progress);
        return path;
    }

    FakePanel& panel(TLayerKind kind) { return panels[kind]; }

    TempDir dir;
    MemorySettings settings;
    imagelist::ImageList list;
    ProgramState program;
    bool oversize = true;
    EditorModel model;
    FakePanel panels[kTabCount];
    int renders = 0;
    std::vector<int> selectedRows;
};

} // namespace lumigraf::editor::test
