/*
 * Turns a decoded picture into the bitmap the layers draw on, and gathers the facts that text
 * placeholders show. For editing, editingPicture turns the picture upright, flattens it and
 * resizes it; the scales it returns belong in ComposeSettings, so that layer lengths match that
 * bitmap. composePicture does its own turning, so a bitmap that is already upright needs
 * orientation 1.
 */
#include "Composition.h"

#include "Rounding.h"
#include "platform/PathText.h"
#include "platform/exif/Exif.h"
#include "platform/exif/ExifOrientation.h"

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
                // Adding 127 rounds to the nearest value: a sample of 200 under alpha 128 gives
                // 25727 / 255 = 100, and alpha 255 leaves it at 200.
                row[3 * x + c] = static_cast<std::uint8_t>((row[3 * x + c] * alpha[x] + 127) / 255);
            }
        }
    }
    return bitmap;
}

PreviewSize previewSize(int width, int height) {
    PreviewSize size{width, height, 1.0, 1.0};
    // Multiplied in 64 bits because the product can exceed an int. A picture with a zero side also
    // returns here, before the divisions below.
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
    // A long strip can round to nothing: 40000 x 20 gives a height of 0.4, which is held at 1.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    // Taken from the final whole sizes, so the two scales can differ: that strip gets 0.02 and
    // 0.05.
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

EditingPicture editingPicture(Picture picture, const std::string& extension, bool reduce) {
    // Turned before measuring, so that the size and scales are those of the upright picture.
    orientPicture(picture);
    const FastBitmap full = composingBitmap(picture, extension);
    EditingPicture editing;
    editing.size = {full.width(), full.height(), 1.0, 1.0};
    if (reduce) {
        editing.size = previewSize(full.width(), full.height());
    }
    editing.bitmap = previewBitmap(full, editing.size);
    return editing;
}

PictureFacts pictureFacts(const std::string& path, const Picture& metadata, int shownWidth,
                          int shownHeight) {
    PictureFacts facts;
    facts.fileName = fileNameOf(path);
    facts.sizeText = std::to_string(shownWidth) + " x " + std::to_string(shownHeight);
    facts.exif = ReadExifRecord(path, metadata);
    // The shown size replaces the record's own, so this has to follow ReadExifRecord.
    facts.exif.Width = shownWidth;
    facts.exif.Height = shownHeight;
    return facts;
}

PictureFacts pictureFacts(const std::string& path, const Picture& picture, int orientation) {
    // Orientations 5 to 8 swap the sides: 4000 x 3000 as stored is shown as 3000 x 4000.
    const bool transposed = orientation >= 5 && orientation <= 8;
    return pictureFacts(path, picture, transposed ? picture.height() : picture.width(),
                        transposed ? picture.width() : picture.height());
}

FastBitmap composePicture(const LayerStack& design, FastBitmap source,
                          const ComposeSettings& settings) {
    RenderContext context;
    context.scaleX = settings.scaleX;
    context.scaleY = settings.scaleY;
    context.draft = settings.draft;
    context.cropActive = settings.purpose == ComposeFor::Output;
    context.picture = settings.picture;
    context.observer = settings.observer;
    context.areaSource = settings.areaSource;
    return ApplyStack(design, orientedBitmap(std::move(source), settings.orientation), context);
}

} // namespace lumigraf
