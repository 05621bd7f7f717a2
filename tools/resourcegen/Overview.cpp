/*
 * Builds preview images for looking over the generated art. reduced brings pictures to a common
 * size, patternOverPhoto and overviewSheet composite its result with blend, and tiledTwice repeats
 * a texture.
 */
#include "Overview.h"

#include "Text.h"
#include "platform/resample/Resample.h"

namespace lumigraf::resourcegen {

Image reduced(const Image& image, int width, int height) {
    // The resampler works on bytes, so the result is quantised to 8 bits. Colour and alpha are
    // averaged separately, so the colour held by transparent pixels also enters the average.
    const Picture picture = image.toPicture(true);
    Picture small;
    small.color = resampled(picture.color, width, height, ResampleFilter::Box);
    small.alpha = resampledPlane(picture.alpha, image.width(), image.height(), width, height,
                                 ResampleFilter::Box);
    return Image::fromPicture(small);
}

Image tiledTwice(const Image& texture) {
    Image tiled(texture.width() * 2, texture.height() * 2);
    for (int y = 0; y < tiled.height(); ++y) {
        for (int x = 0; x < tiled.width(); ++x) {
            // Copies colour only; coverage stays at the default of 1. In a texture 4 wide, column
            // 5 reads column 1.
            tiled.at(x, y) = texture.at(x % texture.width(), y % texture.height());
        }
    }
    return tiled;
}

Image patternOverPhoto(const Image& pattern, const Image& photo) {
    Image stretched = reduced(photo, pattern.width(), pattern.height());
    for (int y = 0; y < pattern.height(); ++y) {
        for (int x = 0; x < pattern.width(); ++x) {
            stretched.blend(x, y, pattern.at(x, y), pattern.alphaAt(x, y));
        }
    }
    return stretched;
}

Image overviewSheet(const std::vector<OverviewCell>& cells, int columns, int cellWidth,
                    int cellHeight) {
    constexpr int kGap = 12;
    constexpr int kLabel = 22;
    // Rounds up so that a part-filled last row gets its space: 7 cells in 3 columns make 3 rows.
    // columns must be at least 1.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    Image sheet(kGap + columns * (cellWidth + kGap), kGap + rows * (cellHeight + kLabel + kGap),
                Color::hex(0x2B2B2E));
    const TextStyle label{.pixelSize = 13, .color = Color::hex(0xE8E8E8)};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells fill row by row. With 3 columns and cells of 200 x 150, cell 4 starts at 12 + 212
        // = 224 across and 12 + 184 = 196 down.
        const int left = kGap + static_cast<int>(i) % columns * (cellWidth + kGap);
        const int top = kGap + static_cast<int>(i) / columns * (cellHeight + kLabel + kGap);
        const Image small = reduced(cells[i].picture, cellWidth, cellHeight);
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                // Blended, so the sheet's background shows through transparent parts.
                sheet.blend(left + x, top + y, small.at(x, y), small.alphaAt(x, y));
            }
        }
        drawText(sheet, cells[i].label, float(left), float(top + cellHeight + 16), label);
    }
    return sheet;
}

} // namespace lumigraf::resourcegen
