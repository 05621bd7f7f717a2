/*
 * Refuses a picture that a format's writer cannot store, by throwing before any encoding starts.
 * checkWritable looks at the picture's own planes and passes its sides to checkWritableSize, which
 * tests the program's bounds, then the format's, then the bit depth. The first rule broken decides
 * the message.
 */
#include "WriterLimits.h"

#include "Error.h"

#include <string>

namespace lumigraf {

namespace {

std::string sizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

void checkWritableSize(const WriterLimits& limits, std::string_view format, std::int64_t width,
                       std::int64_t height, const WriteOptions& options) {
    // The program's own bounds come first: no writer is handed a picture no reader
    // would have accepted.
    if (width <= 0 || height <= 0) {
        throw Error("the picture has no pixels (" + sizeText(width, height) + ")");
    }
    // The sides are tested before the product, so the multiplication only runs on values already
    // within kMaxDimension and cannot overflow 64 bits.
    if (width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels) {
        throw Error("the picture is too large (" + sizeText(width, height) + " pixels)");
    }
    // Only the icon size is held to the format's limits here: with limits of 256, a 4000 x 3000
    // picture passes when iconSize is 32.
    if (limits.iconSized) {
        const int size = options.iconSize;
        if (size < 1 || size > limits.maxWidth || size > limits.maxHeight) {
            throw Error("an icon is 1 to " + std::to_string(limits.maxWidth) +
                        " pixels square, not " + std::to_string(size));
        }
    } else if (width > limits.maxWidth || height > limits.maxHeight) {
        const std::string most = limits.maxWidth == limits.maxHeight
                                     ? std::to_string(limits.maxWidth) + " pixels wide and high"
                                     : std::to_string(limits.maxWidth) + " pixels wide and " +
                                           std::to_string(limits.maxHeight) + " high";
        throw Error("a " + std::string(format) + " picture is at most " + most + ", not " +
                    sizeText(width, height));
    }
    // A bits value of 0, the format's default, must be in the set like any other depth unless the
    // set is kAnyDepth.
    if (!takesDepth(limits.depths, options.bits)) {
        throw Error(std::string(format) + " cannot be written with " +
                    std::to_string(options.bits) + " bits per pixel");
    }
}

void checkWritable(const WriterLimits& limits, std::string_view format, const Picture& picture,
                   const WriteOptions& options) {
    if (picture.color.empty()) {
        throw Error("there is no picture to write");
    }
    // This runs before the pixel count is taken, so both sides are known to be positive when they
    // are cast to size_t.
    checkWritableSize(limits, format, picture.width(), picture.height(), options);
    const std::size_t pixels = static_cast<std::size_t>(picture.width()) * picture.height();
    if (limits.alpha && picture.hasAlpha() && picture.alpha.size() != pixels) {
        throw Error("the alpha plane does not match the picture size");
    }
}

} // namespace lumigraf
