#include "Composition.h"

#include "Rounding.h"

namespace lumigraf {

FastBitmap composingBitmap(const Picture& picture, const std::string& extension) {
    FastBitmap bitmap = picture.color;
    // A ".tiff" file keeps its colour as stored under transparent areas: only the
    // three-letter names are loaded onto the black background.
    const bool flatten =
        extension == ".png" || extension == ".tga" || extension == ".tif" || extension == ".kvo";
    if (!flatten || !picture.hasAlpha()) {
        return bitmap;
    }
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.row(y);
        const std::uint8_t* alpha = picture.alpha.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                row[3 * x + c] = static_cast<std::uint8_t>((row[3 * x + c] * alpha[x] + 127) / 255);
            }
        }
    }
    return bitmap;
}

PreviewSize previewSize(int width, int height) {
    PreviewSize size{width, height, 1.0, 1.0};
    if (static_cast<long long>(width) * height <= 480000) {
        return size;
    }
    const double r = double(height) / width;
    if (height < width) {
        size.width = 800;
        size.height = static_cast<int>(roundEven(800 * r));
    } else {
        // Portrait and square pictures: the height becomes 800.
        size.height = 800;
        size.width = static_cast<int>(roundEven(800 / r));
    }
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    size.scaleX = double(size.width) / width;
    size.scaleY = double(size.height) / height;
    return size;
}

FastBitmap previewBitmap(const FastBitmap& full, const PreviewSize& size) {
    if (!size.reduced()) {
        return full;
    }
    FastBitmap reduced(size.width, size.height, FastBitmap::Uninitialized{});
    full.resampleTo(reduced);
    return reduced;
}

} // namespace lumigraf
