#include "FrameDrawing.h"
#include "FrameGeometry.h"
#include "Rounding.h"

#include <algorithm>
#include <cstring>

namespace lumigraf::frame {

long long shapeInset(const TFrameSettings& settings, double scaleX) {
    const double inset =
        std::clamp(settings.FrameSize * scaleX, double(-kFarOutside), double(kFarOutside));
    return roundEven(inset);
}

std::array<std::int32_t, 10> diamondPoints(int width, int height, long long inset) {
    const auto d = static_cast<std::int32_t>(std::clamp(inset, -kFarOutside, kFarOutside));
    const std::int32_t midX = width / 2;
    const std::int32_t midY = height / 2;
    return {midX, d, width - d, midY, midX, height - d, d, midY, midX, d};
}

FrameShape::FrameShape(int width, int height, std::int32_t shape, long long inset)
    : m_width(width), m_height(height), m_shape(shape),
      m_inset(std::clamp(inset, -kFarOutside, kFarOutside)) {
    // Every shape lives in the box from (d, d) to (W - d, H - d); a box turned inside
    // out leaves nothing inside the band.
    m_empty = width <= 2 * m_inset || height <= 2 * m_inset;
}

Span FrameShape::span(int y) const {
    if (m_empty) {
        return {};
    }
    switch (m_shape) {
    case kEllipse:
        return ellipseSpan(y);
    case kDiamond:
        return diamondSpan(y);
    default:
        return rectangleSpan(y);
    }
}

Span FrameShape::rectangleSpan(int y) const {
    const long long d = m_inset;
    if (y < d || y > m_height - d - 1) {
        return {};
    }
    return {static_cast<int>(std::max(d, 0LL)),
            static_cast<int>(std::min<long long>(m_width - d - 1, m_width - 1))};
}

// The ellipse inscribed in the box, its outline included: pixel centres within the
// ellipse through the box's outer edges. In doubled offsets from the picture's centre
// its radii are W - 2d and H - 2d.
Span FrameShape::ellipseSpan(int y) const {
    const long long v = 2LL * y - (m_height - 1);
    const long long reach =
        ellipseReach(m_width - 2 * m_inset, m_height - 2 * m_inset, v, m_width - 1, false);
    if (reach < 0) {
        return {};
    }
    const long long left = (m_width - 1 - reach) / 2;
    return {static_cast<int>(std::max(left, 0LL)),
            static_cast<int>(std::min<long long>(m_width - 1 - left, m_width - 1))};
}

// The diamond filled, with its one-pixel outline: a pixel counts when its centre lies
// inside, or outside an edge by at most half a pixel along the edge's minor axis (the
// pixels a one-pixel line takes), within the box of the four points.
Span FrameShape::diamondSpan(int y) const {
    const long long d = m_inset;
    if (y < d || y > m_height - d) {
        return {};
    }
    const std::array<std::int32_t, 10> p = diamondPoints(m_width, m_height, d);
    long long lo = d;
    long long hi = m_width - d;
    for (int i = 0; i < 4; ++i) {
        const long long ax = p[2 * i], ay = p[2 * i + 1];
        const long long dx = p[2 * i + 2] - ax, dy = p[2 * i + 3] - ay;
        // Points run clockwise on screen: inside, (x - ax) dy - (y - ay) dx <= 0.
        const long long slack = std::max(std::llabs(dx), std::llabs(dy)) + 2 * (y - ay) * dx;
        if (dy > 0) {
            hi = std::min(hi, ax + floorDiv(slack, 2 * dy));
        } else if (dy < 0) {
            lo = std::max(lo, ax + ceilDiv(slack, 2 * dy));
        } else if (slack < 0) {
            return {};
        }
    }
    lo = std::max(lo, 0LL);
    hi = std::min<long long>(hi, m_width - 1);
    if (lo > hi) {
        return {};
    }
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

FastBitmap shapeMask(int width, int height, std::int32_t shape, long long inset) {
    FastBitmap mask(width, height);
    const FrameShape frameShape(width, height, shape, inset);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = mask.row(y);
        std::memset(row, 255, static_cast<std::size_t>(width) * 3);
        const Span span = frameShape.span(y);
        if (!span.empty()) {
            std::memset(row + 3 * span.left, 0,
                        static_cast<std::size_t>(span.right - span.left + 1) * 3);
        }
    }
    return mask;
}

} // namespace lumigraf::frame
