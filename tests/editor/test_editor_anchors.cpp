#include "EditorTestSupport.h"
#include "layers/Composition.h"

namespace lumigraf::editor::test {
namespace {

// A 200 x 100 picture with the image panel open and a 20 x 10 watermark drawn once.
class AnchorTest : public EditorTest {
protected:
    AnchorTest() {
        addPicture("a.bmp", 200, 100);
        panel(lkImage).make = [] { return redStamp(20, 10); };
        EXPECT_TRUE(model.LoadCurrentPicture());
        EXPECT_TRUE(model.chooseTab(lkImage, MouseButton::Left));
        renders = 0;
    }

    TImageLayer& layer(int row) {
        return static_cast<TImageLayer&>(*model.layerStack()[static_cast<std::size_t>(row)]);
    }
};

TAnchor anchorOf(const LayerStack& design, std::size_t row) {
    return static_cast<const TImageLayer&>(*design.at(row)).Anchor;
}

struct Edges {
    int left = -1, top = -1, right = -1, bottom = -1;
    friend bool operator==(const Edges&, const Edges&) = default;
};

// Where the red stamps are.
Edges redEdges(const FastBitmap& bitmap) {
    Edges edges;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const Rgb p = pixelAt(bitmap, x, y);
            if (p.r > 200 && p.g < 50) {
                edges.left = edges.left < 0 ? x : std::min(edges.left, x);
                edges.top = edges.top < 0 ? y : std::min(edges.top, y);
                edges.right = std::max(edges.right, x + 1);
                edges.bottom = std::max(edges.bottom, y + 1);
            }
        }
    }
    return edges;
}

TEST_F(AnchorTest, AnAnchorPutsTheWatermarkFlushWithItsEdgeByItsLastSize) {
    ASSERT_EQ(model.LastImageSize(), (BitmapSize{20, 10}));
    struct Case {
        TAnchor anchor;
        double x, y;
    };
    const Case cases[] = {
        {anLeftUp, 10.0 / 200, 5.0 / 100},
        {anUp, 0.5, 5.0 / 100},
        {anRightUp, 190.0 / 200, 0.05},
        {anRight, 190.0 / 200, 0.5},
        {anRightDown, 0.95, 95.0 / 100},
        {anDown, 0.5, 0.95},
        {anLeftDown, 0.05, 0.95},
        {anLeft, 0.05, 0.5},
        {anCenter, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        model.chooseAnchor(lkImage, c.anchor);
        EXPECT_DOUBLE_EQ(model.ImagePanelCenter().x, c.x);
        EXPECT_DOUBLE_EQ(model.ImagePanelCenter().y, c.y);
        EXPECT_EQ(model.ImageAnchor(), c.anchor);
    }
    EXPECT_EQ(renders, 9);
    // The same anchor again moves nothing and renders nothing.
    model.chooseAnchor(lkImage, anCenter);
    EXPECT_EQ(renders, 9);
}

TEST_F(AnchorTest, ADragGivesUpTheAnchorAndARenderKeepsTheDraggedPlace) {
    model.chooseAnchor(lkImage, anRightDown);
    model.dragWatermark(lkImage, -0.25, -0.2);
    EXPECT_EQ(model.ImageAnchor(), anNone);
    model.RenderPreview();
    EXPECT_DOUBLE_EQ(model.ImagePanelCenter().x, 0.95 - 0.25);
    EXPECT_DOUBLE_EQ(model.ImagePanelCenter().y, 0.95 - 0.2);
}

TEST_F(AnchorTest, TypedPositionsKeepTheAnchorAndWaitForADragToRender) {
    model.chooseAnchor(lkImage, anLeft);
    const int before = renders;
    model.setPanelCenter(lkImage, {0.3, 0.4});
    EXPECT_EQ(model.ImageAnchor(), anLeft);
    EXPECT_EQ(renders, before + 1);

    model.setPointerPressed(true);
    model.setPanelCenter(lkImage, {0.3, 2.0});
    EXPECT_EQ(renders, before + 1);
    EXPECT_DOUBLE_EQ(model.ImagePanelCenter().y, EditorModel::kImageCentreMax);
}

TEST_F(AnchorTest, EachRenderKeepsTheSelectedLayerFlushAsItsSizeChanges) {
    ASSERT_TRUE(model.commitPanel(lkImage));
    model.chooseAnchor(lkImage, anRightDown);
    model.panelValueChanged(lkImage, [](TLayer& l) {
        static_cast<TImageLayer&>(l).Settings.WidthPercent = 200;
        static_cast<TImageLayer&>(l).Settings.HeightPercent = 200;
    });
    EXPECT_EQ(model.LastImageSize(), (BitmapSize{40, 20}));
    EXPECT_DOUBLE_EQ(layer(0).Settings.CenterX, 180.0 / 200);
    EXPECT_DOUBLE_EQ(layer(0).Settings.CenterY, 90.0 / 100);
    EXPECT_DOUBLE_EQ(model.ImagePanelCenter().x, 180.0 / 200);

    // A layer that is not selected keeps its own place.
    model.layerStack().push_back(redStamp(20, 10, 0.2, 0.3));
    model.RenderPreview();
    EXPECT_DOUBLE_EQ(layer(1).Settings.CenterX, 0.2);
    EXPECT_DOUBLE_EQ(layer(1).Settings.CenterY, 0.3);
}

// The design a run takes holds the panel's anchor on the selected layer of its kind,
// so every picture of the run, portrait or landscape, gets its mark flush with that
// edge. One anchor serves the panel: selecting another layer of the kind moves it there.
TEST_F(AnchorTest, TheRunsDesignAnchorsTheSelectedLayerInEveryPicture) {
    ASSERT_TRUE(model.commitPanel(lkImage));
    model.layerStack().push_back(redStamp(20, 10, 0.2, 0.3));
    model.chooseAnchor(lkImage, anRightDown);
    const LayerStack design = model.design();
    EXPECT_EQ(anchorOf(design, 0), anRightDown);
    EXPECT_EQ(anchorOf(design, 1), anNone);
    EXPECT_EQ(layer(0).Anchor, anNone); // the panel holds the anchor, not the layer

    LayerStack selectedOnly;
    selectedOnly.push_back(design[0]->clone());
    for (const auto& [width, height] : {std::pair{60, 120}, std::pair{300, 80}}) {
        const FastBitmap marked =
            composePicture(selectedOnly, plain(width, height, {100, 100, 100}), {});
        EXPECT_EQ(redEdges(marked), (Edges{width - 20, height - 10, width, height})) << width;
    }

    model.selectRow(1);
    const LayerStack other = model.design();
    EXPECT_EQ(anchorOf(other, 0), anNone);
    EXPECT_EQ(anchorOf(other, 1), anRightDown);
}

// A design opened with anchors of its own: they place their layers, the panel's anchor
// gives way, and a drag frees the layer as it frees the panel.
TEST_F(AnchorTest, ADesignsOwnAnchorPlacesItsLayerUntilItIsDragged) {
    model.chooseAnchor(lkImage, anLeft);
    LayerStack opened;
    auto stamp = redStamp(20, 10);
    stamp->Anchor = anRightDown;
    stamp->Margin = 0.1; // of the shorter side: 10 pixels
    opened.push_back(std::move(stamp));
    model.openDesign(std::move(opened));
    EXPECT_EQ(model.ImageAnchor(), anNone);
    model.selectRow(0);
    model.RenderPreview();
    EXPECT_EQ(redEdges(model.WorkBitmap()), (Edges{170, 80, 190, 90}));
    EXPECT_DOUBLE_EQ(model.ImagePanelCenter().x, 180.0 / 200);

    model.dragWatermark(lkImage, -0.5, 0);
    EXPECT_EQ(layer(0).Anchor, anNone);
    EXPECT_EQ(redEdges(model.WorkBitmap()), (Edges{70, 80, 90, 90}));
}

} // namespace
} // namespace lumigraf::editor::test
