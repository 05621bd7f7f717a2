#pragma once

#include <algorithm>

namespace lumigraf {

// A rectangle of a picture in pixels: columns [x, x + width), rows [y, y + height).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The part of the rectangle inside a picture of the given size.
    PixelRect clippedTo(int pictureWidth, int pictureHeight) const {
        const long long left = std::clamp<long long>(x, 0, pictureWidth);
        const long long top = std::clamp<long long>(y, 0, pictureHeight);
        const long long right = std::clamp<long long>(
            static_cast<long long>(x) + std::max(width, 0), left, pictureWidth);
        const long long bottom = std::clamp<long long>(
            static_cast<long long>(y) + std::max(height, 0), top, pictureHeight);
        return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top)};
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace lumigraf
