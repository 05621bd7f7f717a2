/*
 * Feeds one CanvasInteraction mouse, double-click and space bar events and checks what it answers.
 * A CanvasContext tells it the tab, zoom, picture, layers, crop values and scroll bars; the
 * CanvasResponse says what the caller should do, such as apply a watermark step, write crop texts,
 * scroll or repaint. The context is not updated by these calls, so a test that continues a drag
 * puts the new crop or scroll values in itself. Cursor, last mouse position, pressed state and
 * gripped crop part stay in the interaction between events, which is why loops that drag release
 * the button after each case.
 */
#include "editor/canvas/CanvasInteraction.h"

#include <gtest/gtest.h>

namespace lumigraf::editor::canvas {
namespace {

using Target = WatermarkDrag::Target;

// An 800 x 600 picture shown at half size from the canvas's top-left corner: canvas
// (x, y) is picture (2x, 2y).
CanvasContext halfSize(TLayerKind tab) {
    CanvasContext c;
    // The tab decides what a drag can act on. Layers, selection, crop and scroll bars keep their
    // defaults here, and a test sets the ones it depends on.
    c.tab = tab;
    c.mapping = {0.5, 0.5, 0, 0, {}};
    c.picture = {800, 600};
    return c;
}

// The values are percentages of each side, so they mean different pixel counts across and down: 20
// to 40 is 160 to 320 of the 800 pixels across, but 120 to 240 of the 600 down.
CanvasContext percentCrop(double left, double top, double right, double bottom) {
    CanvasContext c = halfSize(lkCrop);
    c.crop = {CropUnits::Percent, left, top, right, bottom};
    return c;
}

// Crop values in picture pixels. They need tests of their own because the border rules differ: a
// percent move is cut short at the border, while a pixel move that would cross it is refused.
CanvasContext pixelCrop(double left, double top, double right, double bottom) {
    CanvasContext c = halfSize(lkCrop);
    c.crop = {CropUnits::Pixels, left, top, right, bottom};
    return c;
}

// GoogleTest builds a new fixture for each test, so state cannot leak from one test to the next,
// but it does carry over between the cases of a loop inside one test.
class CanvasInteractionTest : public ::testing::Test {
protected:
    // Hovers to `from`, presses there and moves to `to`.
    CanvasResponse drag(QPoint from, QPoint to, const CanvasContext& c) {
        // The tab's cursor comes first because the hover may replace it: over a crop rectangle the
        // handles and the inside show their own cursors before the button goes down.
        interaction.setCursor(tabCursor(c.tab));
        interaction.mouseMove(from, c);
        interaction.mouseDown(MouseButton::Left, from, c.tab, ignorePresses);
        // The button is still down on return. The caller can continue with mouseMove, or has to
        // call mouseUp before an unrelated drag.
        return interaction.mouseMove(to, c);
    }

    CanvasInteraction interaction;
    // Presses still to be ignored. The test owns the count and the interaction changes it: a
    // full-screen double-click sets it to 1, and an ignored press takes it back to 0.
    int ignorePresses = 0;
};

// The tab names the kind of watermark to move. While no layer of that kind exists, the panel's own
// boxes move, whatever else is selected. Once one exists, the drag needs a selected layer of that
// kind, so a selected image layer blocks the text tab only when there is also a text layer.
TEST_F(CanvasInteractionTest, DragMovesTheWatermarkTheTabAndStackChoose) {
    const struct {
        const char* name;
        TLayerKind tab;
        bool hasText;
        bool hasImage;
        std::optional<TLayerKind> selected;
        std::optional<Target> target;
    } cases[] = {
        {"text tab, no text layer: the panel", lkText, false, true, lkImage, Target::PanelBoxes},
        {"text tab, text layer selected", lkText, true, false, lkText, Target::SelectedLayer},
        {"text tab, image layer selected", lkText, true, true, lkImage, std::nullopt},
        {"text tab, nothing selected", lkText, true, false, std::nullopt, std::nullopt},
        {"image tab, no image layer: the panel", lkImage, true, false, lkText, Target::PanelBoxes},
        {"image tab, image layer selected", lkImage, false, true, lkImage, Target::SelectedLayer},
        {"frame tab", lkFrame, true, true, lkText, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasContext context = halfSize(c.tab);
        context.hasTextLayer = c.hasText;
        context.hasImageLayer = c.hasImage;
        context.selectedLayer = c.selected;
        const CanvasResponse response = drag({100, 100}, {140, 70}, context);
        // Every step renders, whether or not something moved.
        EXPECT_EQ(response.request, CanvasRequest::Render);
        // Fatal on a mismatch, because the block below dereferences both optionals.
        ASSERT_EQ(response.watermark.has_value(), c.target.has_value());
        if (c.target) {
            EXPECT_EQ(response.watermark->kind, c.tab);
            EXPECT_EQ(response.watermark->target, *c.target);
            // 40 canvas pixels at zoom 0.5 on 800 pixels: a tenth of the width.
            EXPECT_DOUBLE_EQ(response.watermark->dx, 0.1);
            // Up is negative: -30 canvas pixels are -60 picture pixels, a tenth of the 600 down.
            // Each axis is divided by its own side.
            EXPECT_DOUBLE_EQ(response.watermark->dy, -0.1);
        }
        EXPECT_EQ(interaction.LastMousePos(), QPoint(140, 70));
        // The same interaction serves the next case, which must start with the button up.
        interaction.mouseUp(c.tab);
    }
}

TEST_F(CanvasInteractionTest, StepsAreMeasuredFromTheLastPosition) {
    CanvasContext context = halfSize(lkText);
    drag({100, 100}, {110, 100}, context);
    const CanvasResponse second = interaction.mouseMove({114, 100}, context);
    ASSERT_TRUE(second.watermark);
    // Only the 4 pixels since (110, 100) count, which gives 0.01. Measured from the press at (100,
    // 100) it would be 14 pixels and 0.035, and a caller adding up the steps would move the
    // watermark too far.
    EXPECT_DOUBLE_EQ(second.watermark->dx, 4 / 0.5 / 800);
}

TEST_F(CanvasInteractionTest, NoDragWithoutAPressOrAPicture) {
    CanvasContext context = halfSize(lkText);
    EXPECT_EQ(interaction.mouseMove({10, 10}, context).request, CanvasRequest::Nothing);
    // A default QSize is empty (-1 x -1), so there is no side to express a step as a fraction of,
    // and even a move with the button down has to yield nothing.
    context.picture = {};
    const CanvasResponse response = drag({10, 10}, {50, 50}, context);
    EXPECT_EQ(response.request, CanvasRequest::Nothing);
    EXPECT_FALSE(response.watermark);
}

TEST_F(CanvasInteractionTest, AfterTheFullScreenDoubleClickTheNextPressStartsNoDrag) {
    const CanvasResponse opened = interaction.doubleClick(false, ignorePresses);
    EXPECT_TRUE(opened.fullScreen);
    EXPECT_EQ(ignorePresses, 1);
    const CanvasContext context = halfSize(lkText);
    interaction.mouseDown(MouseButton::Left, {10, 10}, lkText, ignorePresses);
    // The ignored press uses up the count and leaves the pointer unpressed, so the following move
    // drags nothing. The press after it works normally again.
    EXPECT_EQ(ignorePresses, 0);
    EXPECT_FALSE(interaction.PointerPressed());
    EXPECT_FALSE(interaction.mouseMove({50, 50}, context).watermark);
    interaction.mouseDown(MouseButton::Left, {10, 10}, lkText, ignorePresses);
    EXPECT_TRUE(interaction.PointerPressed());
}

// With the first argument true the double-click opens nothing and lowers the count from 2 to 1.
// With false it opens the full screen and also ends at 1. As the test above gets 1 from 0, that
// path sets the count instead of adding to it.
TEST_F(CanvasInteractionTest, TheDoubleClickThatActivatedTheSettingsDialogIsSwallowed) {
    ignorePresses = 2;
    EXPECT_FALSE(interaction.doubleClick(true, ignorePresses).fullScreen);
    EXPECT_EQ(ignorePresses, 1);
    ignorePresses = 2;
    EXPECT_TRUE(interaction.doubleClick(false, ignorePresses).fullScreen);
    EXPECT_EQ(ignorePresses, 1);
}

TEST_F(CanvasInteractionTest, ButtonsAndTheSpaceBarChooseTheCursor) {
    interaction.setCursor(CanvasCursor::Move);
    // The middle button is a temporary hand: it counts as a press, and the release goes back to
    // the cursor of the tab passed to mouseUp, here Move for the text tab.
    interaction.mouseDown(MouseButton::Middle, {5, 5}, lkText, ignorePresses);
    EXPECT_EQ(interaction.cursor(), CanvasCursor::Hand);
    EXPECT_TRUE(interaction.PointerPressed());
    EXPECT_EQ(interaction.mouseUp(lkText).request, CanvasRequest::Render);
    EXPECT_EQ(interaction.cursor(), CanvasCursor::Move);
    EXPECT_FALSE(interaction.PointerPressed());

    interaction.setCursor(CanvasCursor::Hand);
    // The right button drops the hand tool without counting as a press, so no drag can follow from
    // it.
    interaction.mouseDown(MouseButton::Right, {5, 5}, lkCrop, ignorePresses);
    EXPECT_EQ(interaction.cursor(), CanvasCursor::Arrow);
    EXPECT_FALSE(interaction.PointerPressed());

    // The key is consumed even when the argument says there is nothing to scroll; only the change
    // to the hand is left out.
    EXPECT_TRUE(interaction.spaceDown(false).keyConsumed);
    EXPECT_EQ(interaction.cursor(), CanvasCursor::Arrow); // nothing to scroll
    interaction.spaceDown(true);
    EXPECT_EQ(interaction.cursor(), CanvasCursor::Hand);
    // Releasing the space bar restores the cursor of the given tab, not the one shown before the
    // key went down: that was Arrow, and the image tab gives Move.
    EXPECT_TRUE(interaction.spaceUp(lkImage).keyConsumed);
    EXPECT_EQ(interaction.cursor(), CanvasCursor::Move);
    interaction.moveButton(true);
    EXPECT_EQ(interaction.cursor(), CanvasCursor::Hand);
}

TEST_F(CanvasInteractionTest, HandDragsThePictureWithTheMouseAndOnlyRepaints) {
    CanvasContext context = halfSize(lkCrop);
    // The bar across is enabled with range 300 and position 100; the one down is disabled.
    context.horizontal = {true, 300, 100};
    context.vertical = {false, 0, 0};
    interaction.spaceDown(true);
    interaction.mouseDown(MouseButton::Left, {100, 100}, lkCrop, ignorePresses);
    const CanvasResponse left = interaction.mouseMove({90, 80}, context);
    EXPECT_EQ(left.request, CanvasRequest::PaintOnly);
    // The picture follows the mouse, so the position moves the opposite way: 10 pixels left turns
    // 100 into 110. The 20 pixels upwards have no effect on the disabled bar, which stays at 0.
    EXPECT_EQ(left.scrollTo, QPoint(110, 0));
    // The hand takes precedence over the crop tab's own drags.
    EXPECT_FALSE(left.crop.any());
    context.horizontal.position = 110;
    // From x 90 to 400 is 310 to the right, and 110 - 310 = -200 is held at the start of the
    // range.
    EXPECT_EQ(interaction.mouseMove({400, 80}, context).scrollTo, QPoint(0, 0));
}

TEST_F(CanvasInteractionTest, CropHoverShowsMoveInsideAndTheHandlesAround) {
    const CanvasContext c = percentCrop(20, 20, 80, 80); // picture 160..640 x 120..480
    // Canvas points double to picture points: (320, 60) is the top-right corner (640, 120), and
    // (200, 61) is (400, 122), 2 below the top edge. (10, 10) is (20, 20), outside the rectangle
    // and clear of its handles.
    const struct {
        QPoint canvas;
        CanvasCursor cursor;
    } cases[] = {
        {{200, 150}, CanvasCursor::Move},
        {{82, 62}, CanvasCursor::ResizeNwSe}, // picture (164, 124): within 5 of the edges
        {{320, 60}, CanvasCursor::ResizeNeSw},
        {{320, 240}, CanvasCursor::ResizeNwSe},
        {{80, 150}, CanvasCursor::SplitHorizontal},
        {{200, 61}, CanvasCursor::SplitVertical},
        {{200, 241}, CanvasCursor::SplitVertical},
        {{10, 10}, CanvasCursor::Arrow},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(testing::Message() << e.canvas.x() << "," << e.canvas.y());
        // Reset so that a hover which sets no cursor cannot pass with the one left by the case
        // before.
        interaction.setCursor(CanvasCursor::Arrow);
        EXPECT_EQ(interaction.mouseMove(e.canvas, c).request, CanvasRequest::Nothing);
        EXPECT_EQ(interaction.cursor(), e.cursor);
    }
}

TEST_F(CanvasInteractionTest, HandleToleranceFollowsTheFullSizePicture) {
    // Pixel mode: the panel's values and the mouse in full-size pixels, 12 left of
    // the left edge.
    for (const auto& [width, cursor] :
         {std::pair{1200, CanvasCursor::SplitHorizontal}, std::pair{1000, CanvasCursor::Arrow}}) {
        SCOPED_TRACE(width);
        CanvasContext c = pixelCrop(200, 100, 800, 600);
        // The working picture is half the full size, so `width` is the full width: 600 x 350
        // stands for 1200 x 700 and has a tolerance of 16, 500 x 350 for 1000 x 700 with 8. Judged
        // by the working size, both would get 8.
        c.picture = {width / 2, 350};
        c.scale = {0.5, 0.5};
        c.mapping = {1.0, 1.0, 0, 0, {}};
        interaction.setCursor(CanvasCursor::Arrow);
        // Divided by the scale of 0.5 this is (188, 350) in full-size pixels. The distance of 12
        // from the left edge at 200 lies within 16 but not within 8.
        interaction.mouseMove({94, 175}, c);
        EXPECT_EQ(interaction.cursor(), cursor);
    }
}

TEST_F(CanvasInteractionTest, HandleDragsWritePercentagesAndKeepTheirHandle) {
    CanvasContext c = percentCrop(20, 20, 80, 80);
    // The first step has to start on the handle.
    const CanvasResponse first = drag({320, 150}, {322, 150}, c);
    EXPECT_EQ(first.request, CanvasRequest::Render);
    // Canvas x 320 is picture x 640, exactly 80 %. Two canvas pixels are 4 picture pixels, or 0.5
    // % of 800. Edges that don't move stay empty, so the caller leaves their values alone.
    EXPECT_EQ(first.crop.right, QString("80.5"));
    EXPECT_FALSE(first.crop.left || first.crop.top || first.crop.bottom);
    EXPECT_TRUE(interaction.CropDragPart(CropHandle::Right));
    EXPECT_EQ(interaction.cursor(), CanvasCursor::SplitHorizontal);

    // Far beyond its grip, the right edge still follows.
    c.crop.right = 80.5;
    const CanvasResponse second = interaction.mouseMove({401, 200}, c);
    // 79 canvas pixels are 158 picture pixels, or 19.75 %, added to 80.5. A handle drag is not
    // held at 100, unlike a move of the whole rectangle. The 50 pixels downwards change nothing
    // because the right handle owns one edge only.
    EXPECT_EQ(second.crop.right, QString("100.25"));
    EXPECT_FALSE(second.crop.bottom);

    interaction.mouseUp(lkCrop);
    EXPECT_FALSE(interaction.CropDragPart(CropHandle::Right));
}

TEST_F(CanvasInteractionTest, CornerDragsMoveTwoEdges) {
    const CanvasContext c = percentCrop(20, 20, 80, 80);
    const CanvasResponse response = drag({80, 60}, {78, 61}, c);
    // Each edge takes its own axis: -2 canvas pixels are -4 of 800, or -0.5 %, and +1 is 2 of 600,
    // or a third of a percent. The text keeps 15 significant digits.
    EXPECT_EQ(response.crop.left, QString("19.5"));
    EXPECT_EQ(response.crop.top, QString("20.3333333333333"));
    EXPECT_TRUE(interaction.CropDragPart(CropHandle::TopLeft));
}

TEST_F(CanvasInteractionTest, PixelHandleDragsWriteRoundedPixels) {
    // Zoom 0.8: two canvas pixels are 2.5 picture pixels; halves go to the even one.
    for (const auto& [left, written] : {std::pair{100.0, "102"}, std::pair{101.0, "104"}}) {
        SCOPED_TRACE(left);
        CanvasContext c = pixelCrop(left, 100, 500, 400);
        c.mapping = {0.8, 0.8, 0, 0, {}};
        // For 101 the cast cuts 80.8 to 80, which is picture x 100, one pixel off the edge but
        // within its grip. The step is added to the edge and not to the mouse position: 101 + 2.5
        // = 103.5 gives 104, where the mouse at 102.5 would give 102.
        const QPoint onEdge(static_cast<int>(left * 0.8), 200);
        EXPECT_EQ(drag(onEdge, onEdge + QPoint(2, 0), c).crop.left, QString(written));
        interaction.mouseUp(lkCrop);
    }
}

// Both edges of an axis are shortened by the same amount: 30 % right from 20 and 80 would end at
// 50 and 110, so it becomes 40 and 100 and the width stays 60. The axis without movement is
// written too.
TEST_F(CanvasInteractionTest, PercentMoveStopsAtThePictureBorderWithItsSizeKept) {
    // At zoom 0.5 on 800 x 600 a canvas pixel is 0.25 % across and 1/3 % down.
    const struct {
        QPoint step;
        const char* expected[4];
    } cases[] = {
        {{120, 0}, {"40", "20", "100", "80"}}, // 30 % right stops at the right border
        {{-40, 0}, {"10", "20", "70", "80"}},  {{-120, 0}, {"0", "20", "60", "80"}},
        {{0, 30}, {"20", "30", "80", "90"}},   {{0, -90}, {"20", "0", "80", "60"}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(testing::Message() << e.step.x() << "," << e.step.y());
        const CanvasContext c = percentCrop(20, 20, 80, 80);
        const CanvasResponse response = drag({200, 150}, QPoint(200, 150) + e.step, c);
        EXPECT_EQ(response.request, CanvasRequest::Render);
        EXPECT_EQ(response.crop.left, QString(e.expected[0]));
        EXPECT_EQ(response.crop.top, QString(e.expected[1]));
        EXPECT_EQ(response.crop.right, QString(e.expected[2]));
        EXPECT_EQ(response.crop.bottom, QString(e.expected[3]));
        interaction.mouseUp(lkCrop);
    }
}

TEST_F(CanvasInteractionTest, PercentMoveNeedsThePressInsideTheRectangle) {
    const CanvasContext c = percentCrop(20, 20, 40, 40);
    const CanvasResponse response = drag({300, 200}, {310, 200}, c);
    EXPECT_FALSE(response.crop.any());
    // The refused move does not advance the last position, which stays at the press and not at
    // (310, 200).
    EXPECT_EQ(interaction.LastMousePos(), QPoint(300, 200));
}

// The two axes are checked differently. A step across that would leave the picture cancels the
// whole move, even a downward part that would fit. A step down or up that would leave it cancels
// only its own axis. A canvas pixel is two picture pixels here, so 779 + 20 = 799 is still allowed
// and 780 + 20 = 800 is not.
TEST_F(CanvasInteractionTest, PixelMoveStaysInsideThePicture) {
    const struct {
        const char* name;
        CropPanelValues start;
        QPoint step;
        std::optional<QString> left, top, right, bottom;
    } cases[] = {
        {"inside", {CropUnits::Pixels, 10, 100, 210, 300}, {10, -5}, "30", "90", "230", "290"},
        {"past the left edge: nothing moves",
         {CropUnits::Pixels, 10, 100, 210, 300},
         {-10, 5},
         {},
         {},
         {},
         {}},
        {"right edge may reach width - 1",
         {CropUnits::Pixels, 10, 100, 779, 300},
         {10, 0},
         "30",
         "100",
         "799",
         "300"},
        {"past the right edge", {CropUnits::Pixels, 10, 100, 780, 300}, {10, 0}, {}, {}, {}, {}},
        {"past the top: moves sideways only",
         {CropUnits::Pixels, 10, 10, 210, 300},
         {5, -10},
         "20",
         {},
         "220",
         {}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.name);
        CanvasContext c = halfSize(lkCrop);
        c.crop = e.start;
        const QPoint inside(50, 100); // picture (100, 200)
        const CanvasResponse response = drag(inside, inside + e.step, c);
        EXPECT_EQ(response.request, CanvasRequest::Render);
        EXPECT_EQ(response.crop.left, e.left);
        EXPECT_EQ(response.crop.top, e.top);
        EXPECT_EQ(response.crop.right, e.right);
        EXPECT_EQ(response.crop.bottom, e.bottom);
        // The response reports movement only when values were written, whereas CropMoving below
        // stays true for the whole drag, refused steps included.
        EXPECT_EQ(response.crop.CropRectMoving, e.left.has_value());
        EXPECT_TRUE(interaction.CropMoving());
        // A refused pixel step still advances the last position, so the next step is measured from
        // where the mouse is now.
        EXPECT_EQ(interaction.LastMousePos(), inside + e.step);
        interaction.mouseUp(lkCrop);
        EXPECT_FALSE(interaction.CropMoving());
    }
}

TEST_F(CanvasInteractionTest, PixelMoveContinuesOnceStartedEvenOutsideTheRectangle) {
    CanvasContext c = pixelCrop(10, 100, 210, 300);
    drag({50, 100}, {60, 100}, c);
    // Stands in for the caller applying the first step, 10 canvas pixels or 20 picture pixels.
    // Without it the next step would start from the old edges.
    c.crop = {CropUnits::Pixels, 30, 100, 230, 300};
    const CanvasResponse far = interaction.mouseMove({300, 100}, c); // picture x 600
    // 240 canvas pixels are 480 picture pixels, and 30 + 480 = 510. The mouse is outside 30..230
    // by then, but being inside matters only when the move starts.
    EXPECT_EQ(far.crop.left, QString("510"));
}

} // namespace
} // namespace lumigraf::editor::canvas
