/*
 * Checks the order in which a stack applies its layers, and the crop, resize and name layers one
 * by one. Pictures are gradients, so a pixel of the result can be matched to the place it came
 * from. batch() gives the context in which crops cut, while a plain RenderContext stands for the
 * preview, where they do not. MarkLayer is a small drawing layer that shows whether drawing took
 * place before the cut.
 */
#include "layers/SimpleLayers.h"
#include "support/LayerSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// Paints a marker into the picture: shows whether and when a drawing layer ran.
class MarkLayer : public TLayer {
public:
    // The base class needs a kind, so the marker passes as a text layer; no text is involved.
    explicit MarkLayer(Rgb colour) : TLayer(lkText), m_colour(colour) {}
    // The picture comes in by value, so painting it leaves the caller's bitmap alone. Only column
    // 0 is painted, which makes it visible whether the left edge survived a crop.
    FastBitmap Apply(FastBitmap target, const RenderContext&) const override {
        for (int y = 0; y < target.height(); ++y) {
            setPixel(target, 0, y, m_colour);
        }
        return target;
    }
    // Copies the whole object, colour included, so a cloned stack paints the same mark.
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<MarkLayer>(*this); }

private:
    Rgb m_colour;
};

// Used wherever a crop is meant to take effect, since cropActive is what lets it cut.
RenderContext batch() {
    RenderContext context;
    context.cropActive = true;
    return context;
}

} // namespace

TEST(LayerStack, CropIsAppliedLastAndTheLastCropWins) {
    LayerStack stack;
    stack.push_back(percentCrop(50, 0, 100, 100)); // overruled by the later crop
    stack.push_back(std::make_unique<MarkLayer>(Rgb{255, 0, 0}));
    stack.push_back(percentCrop(0, 0, 50, 50));
    // The later crop keeps 0 to 50 % of 40 x 20, which is 20 x 10. The earlier one would have
    // given 20 x 20, starting at column 20 and so without the red mark.
    const FastBitmap result = ApplyStack(stack, gradientBitmap(40, 20), batch());
    ASSERT_EQ(result.width(), 20);
    ASSERT_EQ(result.height(), 10);
    // The mark went onto the whole picture before the cut: column 0 is red.
    EXPECT_EQ(pixelAt(result, 0, 5), (Rgb{255, 0, 0}));
}

TEST(LayerStack, DisabledLayersHaveNoEffect) {
    const FastBitmap picture = gradientBitmap(30, 20);
    LayerStack stack;
    stack.push_back(std::make_unique<MarkLayer>(Rgb{1, 2, 3}));
    stack.push_back(percentCrop(10, 10, 90, 90));
    auto resize = std::make_unique<TResizeLayer>();
    // The percentages belong to the layer itself and not to its Settings record.
    resize->WidthPercent = 50;
    resize->HeightPercent = 50;
    stack.push_back(std::move(resize));
    // Enabled, each of the three would change the result: a painted column, a smaller cut and a
    // resize. An unchanged picture thus shows that all were skipped.
    for (auto& layer : stack) {
        layer->Enabled = false;
    }
    EXPECT_TRUE(ApplyStack(stack, picture, batch()) == picture);
    EXPECT_TRUE(ApplyStack(LayerStack{}, picture, batch()) == picture);
}

TEST(CropLayer, PercentEdgesCutOnlyInABatchRun) {
    // 20 to 80 % of 1000 x 500 runs from 200 to 800 and from 100 to 400. The end is exclusive, so
    // the last pixel of the cut, (599, 299), comes from (799, 399).
    TCropLayer crop = *percentCrop(20, 20, 80, 80);
    const FastBitmap picture = gradientBitmap(1000, 500);
    const FastBitmap cut = crop.Apply(picture, batch());
    ASSERT_EQ(cut.width(), 600);
    ASSERT_EQ(cut.height(), 300);
    EXPECT_EQ(pixelAt(cut, 0, 0), pixelAt(picture, 200, 100));
    EXPECT_EQ(pixelAt(cut, 599, 299), pixelAt(picture, 799, 399));
    EXPECT_TRUE(crop.Apply(picture, RenderContext{}) == picture); // the preview stays whole
}

TEST(CropLayer, PixelEdgesFollowThePreviewScale) {
    TCropLayer crop;
    crop.Settings.PixelMode = 1;
    crop.Settings.LeftPixel = 100;
    crop.Settings.TopPixel = 40;
    crop.Settings.RightPixel = 300;
    crop.Settings.BottomPixel = 140;
    RenderContext context = batch();
    // Pixel edges are given for the full-size picture. At half scale 100, 40, 300 and 140 become
    // 50, 20, 150 and 70, a cut of 100 x 50.
    context.scaleX = context.scaleY = 0.5;
    const FastBitmap picture = gradientBitmap(200, 100);
    const FastBitmap cut = crop.Apply(picture, context);
    ASSERT_EQ(cut.width(), 100);
    ASSERT_EQ(cut.height(), 50);
    EXPECT_EQ(pixelAt(cut, 0, 0), pixelAt(picture, 50, 20));
}

TEST(CropLayer, RectanglesOutsideOrEmpty) {
    const FastBitmap picture = gradientBitmap(50, 40);
    // Partly outside: the outside part is black.
    TCropLayer outside;
    outside.Settings.PixelMode = 1;
    outside.Settings.LeftPixel = 40;
    outside.Settings.TopPixel = 30;
    outside.Settings.RightPixel = 60;
    outside.Settings.BottomPixel = 50;
    // The rectangle runs from (40, 30) to (60, 50) on a 50 x 40 picture. The cut keeps its full 20
    // pixels of width; pixel (15, 15) would come from (55, 45), outside the picture, and is black.
    const FastBitmap cut = outside.Apply(picture, batch());
    ASSERT_EQ(cut.width(), 20);
    EXPECT_EQ(pixelAt(cut, 0, 0), pixelAt(picture, 40, 30));
    EXPECT_EQ(pixelAt(cut, 15, 15), Rgb{});
    // An empty rectangle keeps the picture.
    EXPECT_TRUE(percentCrop(30, 30, 30, 60)->Apply(picture, batch()) == picture);
}

// The panel's choice becomes the layer's own size; a side without a size of its own
// keeps the picture's.
TEST(ResizeLayer, SizesFromThePanelOrTheRecord) {
    const FastBitmap picture = gradientBitmap(80, 60);
    struct Case {
        ResizePanelState panel;
        int filter;
        double scale;
        int width, height;
    };
    // "abc" is no number, so the height has no size of its own and stays 60. At scale 0.5 the
    // width is 40 * 0.5 = 20, but the kept height is still 60.
    const ResizePanelState pixels{true, "40", "abc", 100, 100};
    // Percentages apply to the picture as given and ignore the scale: 50 % of 80 is 40 and 25 % of
    // 60 is 15, even at scale 0.5.
    const ResizePanelState percent{false, "", "", 50, 25};
    // A size of 0 counts as none, so the width stays 80.
    const ResizePanelState zero{true, "0", "30", 100, 100};
    // The width is held to 8888 before scaling: 8888 * 0.01 = 88.88, rounded to 89. Unlimited, it
    // would be about 1000.
    const ResizePanelState tooWide{true, "99999", "30", 100, 100};
    // A side kept in a reduced picture keeps the reduced picture's size, as the full-size
    // picture keeps its own: what the canvas shows is what a run writes.
    for (const Case& c :
         {Case{pixels, 0, 1.0, 40, 60}, Case{pixels, 1, 0.5, 20, 60}, Case{percent, 2, 0.5, 40, 15},
          Case{zero, 0, 1.0, 80, 30}, Case{tooWide, 0, 0.01, 89, 60}}) {
        TResizeLayer resize;
        resize.Settings.Filter = c.filter;
        resize.followPanel(c.panel);
        RenderContext context;
        context.scaleX = context.scaleY = c.scale;
        const FastBitmap result = resize.Apply(picture, context);
        EXPECT_EQ(result.width(), c.width);
        EXPECT_EQ(result.height(), c.height);
    }
    // Filled in through Settings alone, without the panel, as a record would be.
    TResizeLayer record;
    record.Settings.NewWidth = 16;
    record.Settings.NewHeight = 12;
    EXPECT_EQ(record.Apply(picture, RenderContext{}).width(), 16);
    record.Settings.NewHeight = 0; // keeps the picture's height
    EXPECT_EQ(record.Apply(picture, RenderContext{}).height(), 60);
    EXPECT_EQ(record.Apply(picture, RenderContext{}).width(), 16);
    record.WidthPercent = 50;
    record.HeightPercent = 50;
    // The percentages win over NewWidth and NewHeight while they are set: 50 % of 60 is 30.
    EXPECT_EQ(record.Apply(picture, RenderContext{}).height(), 30);
    // Back to pixels: the percentages go.
    record.followPanel(ResizePanelState{true, "20", "10", 100, 100});
    EXPECT_FALSE(record.WidthPercent);
    EXPECT_EQ(record.Apply(picture, RenderContext{}).height(), 10);
}

TEST(ResizeLayer, LeavesThePictureWhenNothingChanges) {
    FastBitmap picture = gradientBitmap(80, 60);
    // Taken before the move below, because the picture may no longer be read afterwards.
    const std::uint8_t* bits = picture.bits();
    TResizeLayer smooth;
    smooth.followPanel(ResizePanelState{true, "80", "60", 100, 100});
    // The move matters: passing the picture as an lvalue would copy it, and the address could not
    // match even if the layer left it alone.
    const FastBitmap same = smooth.Apply(std::move(picture), RenderContext{});
    EXPECT_EQ(same.bits(), bits); // the same bitmap, not a copy

    TResizeLayer sawtooth;
    sawtooth.Settings.Filter = 2;
    // With filter 2, a target width of 1 is expected to leave the picture whole; the height of 60
    // asks for no change.
    sawtooth.followPanel(ResizePanelState{true, "1", "60", 100, 100});
    const FastBitmap original = gradientBitmap(80, 60);
    EXPECT_TRUE(sawtooth.Apply(original, RenderContext{}) == original);
}

TEST(NameLayer, ChangesNoPixel) {
    const FastBitmap picture = gradientBitmap(20, 10);
    // Run in the batch context, where a layer such as crop does act, so the unchanged picture is
    // not owed to preview mode.
    EXPECT_TRUE(TNameLayer().Apply(picture, batch()) == picture);
}
