#include "StripThumbnail.h"

#include "StripGeometry.h"
#include "platform/ImageIO.h"

#include <cstdint>

namespace lumigraf::editor {

namespace {

void flattenOntoWhite(Picture& picture) {
    if (!picture.hasAlpha()) {
        return;
    }
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* colour = picture.color.row(y);
        const std::uint8_t* alpha = picture.alpha.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const int a = alpha[x];
            for (int c = 0; c < 3; ++c) {
                colour[3 * x + c] = static_cast<std::uint8_t>(
                    (colour[3 * x + c] * a + 255 * (255 - a) + 127) / 255);
            }
        }
    }
}

} // namespace

FastBitmap libraryThumbnail(const std::string& path) {
    using namespace StripGeometry;
    ReducedPicture reduced = loadReducedPicture(path, BoxSide, BoxSide);
    flattenOntoWhite(reduced.picture);
    // The proportions are those of the stored picture: a reduced decode rounds its
    // sides separately.
    const BoxPlace place = fitInBox(reduced.fullWidth, reduced.fullHeight);
    FastBitmap box(BoxSide, BoxSide);
    box.fill(255, 255, 255);
    // A picture thinner than half a pixel leaves the box white.
    if (place.width > 0 && place.height > 0 && !reduced.picture.color.empty()) {
        FastBitmap fitted(place.width, place.height);
        reduced.picture.color.resampleTo(fitted);
        fitted.drawTo(box, place.left, place.top);
    }
    return box;
}

} // namespace lumigraf::editor
