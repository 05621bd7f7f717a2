#include "editor/canvas/StripPainter.h"

#include <gtest/gtest.h>

namespace lumigraf::editor::canvas {
namespace {

QImage thumbnailOf(int index) {
    QImage image(66, 50, QImage::Format_RGB32);
    image.fill(qRgb(index * 10, 200, 0));
    return image;
}

TEST(StripPainter, GreyBufferWithTheCurrentPictureOnBlue) {
    const QImage buffer = paintStripBuffer(layoutStrip(-74, 5, 2), thumbnailOf);
    ASSERT_EQ(buffer.size(), QSize(789, 73));
    // Cell 2 is the second drawn, from x 74 of the buffer.
    EXPECT_EQ(buffer.pixel(82, 3), kStripPen);
    EXPECT_EQ(buffer.pixel(155, 59), kStripPen);
    EXPECT_EQ(buffer.pixel(156, 59), kStripBackground);
    EXPECT_EQ(buffer.pixel(83, 4), kStripHighlight);
    EXPECT_EQ(buffer.pixel(154, 58), kStripHighlight);
    EXPECT_EQ(buffer.pixel(86, 6), qRgb(20, 200, 0));
    EXPECT_EQ(buffer.pixel(151, 55), qRgb(20, 200, 0));
    // Cells that are not current have no highlight.
    EXPECT_EQ(buffer.pixel(9, 4), kStripBackground);
    EXPECT_EQ(buffer.pixel(12, 6), qRgb(10, 200, 0));
    // Cells 1 .. 4 only: the list ends there.
    EXPECT_EQ(buffer.pixel(4 * 74 + 12, 6), kStripBackground);
}

TEST(StripPainter, AnEmptyListIsAllGrey) {
    const QImage buffer = paintStripBuffer(layoutStrip(0, 0, -1), thumbnailOf);
    EXPECT_EQ(buffer.pixel(0, 0), kStripBackground);
    EXPECT_EQ(buffer.pixel(788, 72), kStripBackground);
}

} // namespace
} // namespace lumigraf::editor::canvas
