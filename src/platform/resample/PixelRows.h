#pragma once

#include <cstddef>
#include <cstdint>

namespace lumigraf::resample {

// Rows of pixels of one or three bytes, as a bitmap or a plane stores them.
template <typename Byte> struct BasicPixelRows {
    Byte* data = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    int channels = 3;

    Byte* row(int y) const { return data + stride * static_cast<std::size_t>(y); }
    std::size_t rowValues() const { return static_cast<std::size_t>(width) * channels; }
};

using PixelRows = BasicPixelRows<std::uint8_t>;
using ConstPixelRows = BasicPixelRows<const std::uint8_t>;

} // namespace lumigraf::resample
