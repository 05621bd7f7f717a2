#pragma once

#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace lumigraf::editor::test {

// A frame pattern: a Targa picture written under any name, 32-bit with an alpha
// ramp when `withAlpha`, else plain 24-bit.
inline void writePattern(const std::string& path, int width, int height, bool withAlpha = true) {
    Picture picture;
    picture.color = lumigraf::test::gradientBitmap(width, height);
    WriteOptions options;
    options.bits = withAlpha ? 32 : 24;
    if (withAlpha) {
        picture.alpha.resize(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < picture.alpha.size(); ++i) {
            picture.alpha[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 255 : 0);
        }
    }
    const Bytes bytes = encodePicture(picture, "pattern.tga", options);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A texture picture in the format its extension names.
inline void writeTexture(const std::string& path, int width, int height) {
    Picture picture;
    picture.color = lumigraf::test::gradientBitmap(width, height);
    savePicture(picture, path, {});
}

// A picture stored under a name whose extension says nothing of its format.
inline void writeDisguised(const std::string& path, int width, int height) {
    Picture picture;
    picture.color = lumigraf::test::gradientBitmap(width, height);
    const Bytes bytes = encodePicture(picture, "picture.png", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace lumigraf::editor::test
