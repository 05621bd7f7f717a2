/*
 * Checks how the panels and the layer stack exchange values: OK turns a panel's layer into a row,
 * a selected row loads back into its panel, and a changed value goes to the selected row. The
 * fixture starts with a loaded picture and two fake panels that make layers on demand. The tests
 * count renders from zero to show which step draws the preview and which must not.
 */
#include "EditorTestSupport.h"

namespace lumigraf::editor::test {
namespace {

class PanelTest : public EditorTest {
protected:
    PanelTest() {
        addPicture("a.bmp", 200, 100);
        // ASSERT_TRUE returns from its function and cannot be used in a constructor, so a failed
        // load is only recorded here.
        EXPECT_TRUE(model.LoadCurrentPicture());
        panel(lkImage).make = [] { return redStamp(20, 10); };
        panel(lkText).make = [] { return whiteText("hello"); };
    }

    static void setAlpha(TLayer& layer, int alpha) {
        // The cast is unchecked: the layer passed in, like the row given to alphaOf, must be an
        // image layer.
        static_cast<TImageLayer&>(layer).Settings.Alpha = alpha;
    }
    int alphaOf(int row) const {
        return static_cast<const TImageLayer&>(*model.layerStack()[row]).Settings.Alpha;
    }
};

TEST_F(PanelTest, OkAddsTheFirstLayerOfItsKindOnly) {
    model.setPanelCenter(lkImage, {0.25, 0.75});
    renders = 0;
    EXPECT_EQ(model.commitPanel(lkImage), 0);
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_EQ(selectedRows, std::vector<int>{0});
    EXPECT_EQ(renders, 1);
    const auto& added = static_cast<const TImageLayer&>(*model.layerStack()[0]);
    EXPECT_EQ(added.Settings.CenterX, 0.25); // the panel's centre
    EXPECT_EQ(added.Settings.CenterY, 0.75);

    EXPECT_EQ(model.commitPanel(lkText), 1);
    // The second press of a panel's OK adds nothing.
    EXPECT_EQ(model.commitPanel(lkText), std::nullopt);
    EXPECT_EQ(model.commitPanel(lkImage), std::nullopt);
    EXPECT_EQ(model.layerStack().size(), 2u);
    EXPECT_EQ(model.LayerCounts(), (std::array<int, kTabCount>{1, 1, 0, 0, 0, 0}));
    // One render for each of the two rows added; the two refused presses cause none.
    EXPECT_EQ(renders, 2);
}

TEST_F(PanelTest, TheSelectedLayerLoadsIntoThePanelOfItsKindWithoutRendering) {
    // The returned optional is tested for holding a value, so row 0 counts as success.
    ASSERT_TRUE(model.commitPanel(lkImage));
    ASSERT_TRUE(model.commitPanel(lkText));
    renders = 0;
    model.selectRow(0);
    EXPECT_EQ(model.loadSelectedLayer(), lkImage);
    EXPECT_EQ(panel(lkImage).loaded, std::vector<const TLayer*>{model.layerStack()[0].get()});
    EXPECT_TRUE(panel(lkText).loaded.empty());
    EXPECT_EQ(renders, 0);
    EXPECT_FALSE(model.RenderSuspended());
    model.selectRow(-1);
    EXPECT_EQ(model.loadSelectedLayer(), std::nullopt);
}

TEST_F(PanelTest, AValueChangeReachesTheSelectedLayerOfThePanelsKindOnly) {
    ASSERT_TRUE(model.commitPanel(lkImage));
    ASSERT_TRUE(model.commitPanel(lkText));
    const struct {
        int selected;
        // Row 0 is the image layer and takes the 90. With the text layer or nothing selected it
        // keeps 255, yet the preview is drawn once in each case.
        int alpha;
    } cases[] = {{0, 90}, {1, 255}, {-1, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        setAlpha(*model.layerStack()[0], 255);
        model.selectRow(c.selected);
        renders = 0;
        model.panelValueChanged(lkImage, [](TLayer& layer) { setAlpha(layer, 90); });
        EXPECT_EQ(alphaOf(0), c.alpha);
        EXPECT_EQ(renders, 1);
    }
}

TEST_F(PanelTest, APartnerControlWrittenByAHandlerDoesNotWriteBack) {
    ASSERT_TRUE(model.commitPanel(lkImage));
    renders = 0;
    {
        // While the guard lives, a value change neither reaches the layer nor renders; the end of
        // the block lifts the flag again.
        const FlagGuard updating = model.updateControls();
        EXPECT_TRUE(model.UpdatingControls());
        model.panelValueChanged(lkImage, [](TLayer& layer) { setAlpha(layer, 90); });
    }
    EXPECT_FALSE(model.UpdatingControls());
    EXPECT_EQ(alphaOf(0), 255);
    EXPECT_EQ(renders, 0);
}

} // namespace
} // namespace lumigraf::editor::test
