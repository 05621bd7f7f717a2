/*
 * Tells what a picture keeps when it is written again, and puts its transparency back after the
 * layers have drawn. The free functions answer from extensions or from the decoded picture.
 * KeptTransparency holds the source beside its flattened copy, and restore() compares the composed
 * picture with that copy, pixel by pixel, to tell drawn areas from untouched ones.
 */
#include "FormatKeeping.h"

#include "platform/Codec.h"

#include <cstring>

namespace lumigraf {

bool sameFormat(const std::string& sourceExtension, const std::string& outputExtension) {
    // An unknown extension has no codec. Without the null check, two unknown ones would count as
    // one format.
    const Codec* source = codecForExtension(sourceExtension);
    return source && source == codecForExtension(outputExtension);
}

bool writerKeepsAlpha(const std::string& extension) {
    // The icon writer scales the picture to the icon's size, which the alpha plane
    // kept here would no longer match.
    return extension == ".png" || extension == ".tga" || extension == ".tif" ||
           extension == ".tiff" || extension == ".bmp" || extension == ".avif" ||
           extension == ".webp";
}

std::vector<std::string> formatLosses(const Picture& source) {
    // The losses add up: a 16-bit picture with 3 pages gets one entry for its pages and one for
    // its samples.
    std::vector<std::string> losses;
    if (source.pages > 1) {
        const std::string count = std::to_string(source.pages);
        losses.push_back(source.format == "ICO" || source.format == "CUR"
                             ? "only one of its " + count + " icon sizes is written"
                             : "only the first of its " + count + " pages is written");
    }
    // WebP animations are written as their first frame (GIF ones keep them all).
    if (source.format == "WEBP" && source.frameCount() > 1) {
        losses.push_back("only the first of its " + std::to_string(source.frameCount()) +
                         " frames is written");
    }
    if (source.bitsPerSample > 8) {
        losses.push_back("its " + std::to_string(source.bitsPerSample) +
                         "-bit samples are written with 8 bits");
    }
    return losses;
}

bool hasTransparentFrames(const Picture& source) {
    for (const IndexedFrame& frame : source.frames) {
        // Index 0 is a valid transparent colour; only a negative index means there is none.
        if (frame.control.transparentIndex >= 0) {
            return true;
        }
    }
    return false;
}

// `flattened` must be the picture as it was before any layer drew, since restore() takes each
// difference from it for drawing.
KeptTransparency::KeptTransparency(Picture source, const FastBitmap& flattened)
    : m_source(std::move(source)), m_flattened(flattened) {}

bool KeptTransparency::restore(Picture& out) const {
    const int width = m_flattened.width();
    const int height = m_flattened.height();
    if (out.color.width() != width || out.color.height() != height ||
        m_source.color.width() != width || m_source.color.height() != height) {
        return false;
    }
    // Opaque is the starting value; the loop replaces it only where a pixel is found unchanged.
    out.alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* composed = out.color.row(y);
        const std::uint8_t* before = m_flattened.row(y);
        const std::uint8_t* stored = m_source.color.row(y);
        // The alpha planes are packed at width bytes a row, while colour rows are reached through
        // row(). Pixel x = 5 has its colour at bytes 15 to 17 of the row and its alpha at byte 5.
        const std::uint8_t* alpha =
            m_source.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::uint8_t* outAlpha =
            out.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            if (std::memcmp(composed + 3 * x, before + 3 * x, 3) == 0) {
                std::memcpy(composed + 3 * x, stored + 3 * x, 3);
                outAlpha[x] = alpha[x];
            }
        }
    }
    return true;
}

} // namespace lumigraf
