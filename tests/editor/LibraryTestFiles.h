#pragma once

#include "platform/ImageIO.h"
#include "platform/WriteOptions.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace lumigraf::editor::test {

// A picture of one colour written at path (the format follows the extension).
inline void writeFlatPicture(const std::string& path, int width, int height, Rgb colour,
                             int quality = 100) {
    Picture picture;
    picture.color = FastBitmap(width, height);
    picture.color.fill(colour.b, colour.g, colour.r);
    WriteOptions options;
    options.quality = quality;
    savePicture(picture, path, options);
}

// A file holding the text, which no picture reader takes.
inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A PNG whose left half is opaque `colour` and right half fully transparent.
inline void writeHalfTransparentPng(const std::string& path, int width, int height, Rgb colour) {
    Picture picture;
    picture.color = FastBitmap(width, height);
    picture.color.fill(colour.b, colour.g, colour.r);
    picture.alpha.assign(static_cast<std::size_t>(width) * height, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x) {
            picture.alpha[static_cast<std::size_t>(y) * width + x] = 0;
        }
    }
    WriteOptions options;
    options.bits = 32;
    savePicture(picture, path, options);
}

} // namespace lumigraf::editor::test
