#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace lumigraf::bench {

// What libjpeg-turbo alone costs for the same work, in memory: every scanline
// decoded into one fresh buffer, and such a buffer encoded at a quality with the
// library's defaults. Errors end the program: the input is known to be good.
struct RgbImage {
    std::unique_ptr<std::uint8_t[]> pixels; // width * 3 bytes a row
    int width = 0;
    int height = 0;
};

struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

struct EncodedJpeg {
    std::unique_ptr<unsigned char, FreeDeleter> data;
    unsigned long size = 0;
};

RgbImage decodeWithLibjpeg(std::span<const std::uint8_t> jpeg);
// Decodes into image's buffer, which must already have the picture's size.
void decodeWithLibjpeg(std::span<const std::uint8_t> jpeg, RgbImage& image);
EncodedJpeg encodeWithLibjpeg(const RgbImage& image, int quality);

} // namespace lumigraf::bench
