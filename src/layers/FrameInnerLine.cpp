#include "FrameDrawing.h"
#include "FrameGeometry.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumigraf::frame {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

void addClipped(long long left, long long right, int width, std::vector<Span>& out) {
    left = std::max(left, 0LL);
    right = std::min<long long>(right, width - 1);
    if (left <= right) {
        out.push_back({static_cast<int>(left), static_cast<int>(right)});
    }
}

// Where row y meets the stroke of radius r about the segment a-b (round ends): the
// band along the segment and the discs at its ends. The stroke is convex, so the
// union of the three is one interval.
bool strokeInterval(double ax, double ay, double bx, double by, double r, double y, double& lo,
                    double& hi) {
    lo = kInfinity;
    hi = -kInfinity;
    const auto widen = [&](double a, double b) {
        if (a <= b) {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    };
    for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
        const double h = r * r - (y - cy) * (y - cy);
        if (h >= 0) {
            widen(cx - std::sqrt(h), cx + std::sqrt(h));
        }
    }
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        return lo <= hi;
    }
    // |(x - ax) dy - (y - ay) dx| <= r length and 0 <= (x - ax) dx + (y - ay) dy <= length^2,
    // both linear in x.
    double from = -kInfinity;
    double to = kInfinity;
    const auto bound = [&](double slope, double offset, double low, double high) {
        // low <= slope * x + offset <= high
        if (slope == 0) {
            if (offset < low || offset > high) {
                from = kInfinity;
            }
            return;
        }
        double a = (low - offset) / slope;
        double b = (high - offset) / slope;
        if (a > b) {
            std::swap(a, b);
        }
        from = std::max(from, a);
        to = std::min(to, b);
    };
    bound(dy, -ax * dy - (y - ay) * dx, -r * length, r * length);
    bound(dx, -ax * dx + (y - ay) * dy, 0, length * length);
    widen(from, to);
    return lo <= hi;
}

} // namespace

InnerLine::InnerLine(int width, int height, const TFrameSettings& settings, double scaleX)
    : m_width(width), m_height(height), m_shape(settings.Shape),
      m_inset(shapeInset(settings, scaleX)) {
    const long long pen = roundEven(
        std::clamp((double(settings.InnerLineWidth) + 1) * scaleX, 0.0, double(kFarOutside)));
    m_pen = std::max(pen, 1LL); // a pen of width 0 still draws one pixel
    const bool shapeEmpty = width <= 2 * m_inset || height <= 2 * m_inset;
    if (m_shape == kEllipse || m_shape == kDiamond) {
        if (m_shape == kDiamond && !shapeEmpty) {
            const std::array<std::int32_t, 10> p = diamondPoints(width, height, m_inset);
            for (int i = 0; i < 4; ++i) {
                m_edges[i] = {p[2 * i], p[2 * i + 1], p[2 * i + 2], p[2 * i + 3]};
            }
            m_diamondEmpty = false;
        }
        return;
    }
    // Nested lines l = 1 .. round(width * s), each at inset round((FrameSize - l) * s).
    // Insets fall as l grows; only those inside the picture and short of its middle
    // draw anything, which bounds the walk whatever the record holds.
    if (scaleX <= 0) {
        return;
    }
    const auto index = [](double value) {
        return static_cast<long long>(std::clamp(value, -1e15, 1e15));
    };
    const long long count = roundEven(std::clamp(settings.InnerLineWidth * scaleX, -1.0, 1e15));
    const double frameSize = settings.FrameSize;
    const double farthest = std::max(width, height);
    const long long first = std::max(1LL, index(std::floor(frameSize - farthest / scaleX)) - 1);
    const long long last = std::min(count, index(std::ceil(frameSize + 1 / scaleX)) + 1);
    for (long long l = first; l <= last; ++l) {
        const long long e = roundEven((frameSize - double(l)) * scaleX);
        if (e < 0 || width <= 2 * e || height <= 2 * e) {
            continue;
        }
        if (m_insets.empty() || m_insets.back() != e) {
            m_insets.push_back(e);
        }
    }
}

void InnerLine::spans(int y, std::vector<Span>& out) const {
    switch (m_shape) {
    case kEllipse:
        ellipseSpans(y, out);
        break;
    case kDiamond:
        diamondSpans(y, out);
        break;
    default:
        rectangleSpans(y, out);
        break;
    }
}

// Outlines of the boxes (e, e) to (W - e, H - e), one pixel wide.
void InnerLine::rectangleSpans(int y, std::vector<Span>& out) const {
    for (const long long e : m_insets) {
        const long long bottom = m_height - e - 1;
        const long long right = m_width - e - 1;
        if (y < e || y > bottom) {
            continue;
        }
        if (y == e || y == bottom) {
            addClipped(e, right, m_width, out);
        } else {
            addClipped(e, e, m_width, out);
            addClipped(right, right, m_width, out);
        }
    }
}

// The pen is centred on the ellipse through the centres of the box's edge pixels
// (doubled radii W - 2d - 1 and H - 2d - 1): the ring between that ellipse grown and
// shrunk by half the pen.
void InnerLine::ellipseSpans(int y, std::vector<Span>& out) const {
    if (m_width <= 2 * m_inset || m_height <= 2 * m_inset) {
        return;
    }
    const long long v = 2LL * y - (m_height - 1);
    const long long pathX = m_width - 2 * m_inset - 1;
    const long long pathY = m_height - 2 * m_inset - 1;
    const long long parity = m_width - 1;
    const long long outer = ellipseReach(pathX + m_pen, pathY + m_pen, v, parity, false);
    if (outer < 0) {
        return;
    }
    const long long inner = ellipseReach(pathX - m_pen, pathY - m_pen, v, parity, true);
    const auto column = [&](long long u) { return (u + m_width - 1) / 2; };
    if (inner < 0) {
        addClipped(column(-outer), column(outer), m_width, out);
        return;
    }
    addClipped(column(-outer), column(-inner) - 1, m_width, out);
    addClipped(column(inner) + 1, column(outer), m_width, out);
}

void InnerLine::diamondSpans(int y, std::vector<Span>& out) const {
    if (m_diamondEmpty) {
        return;
    }
    for (const Edge& edge : m_edges) {
        if (m_pen == 1) {
            // The one-pixel line: within half a pixel of the edge along its minor axis,
            // inside the edge's box.
            if (y < std::min(edge.ay, edge.by) || y > std::max(edge.ay, edge.by)) {
                continue;
            }
            const long long dx = edge.bx - edge.ax;
            const long long dy = edge.by - edge.ay;
            const long long minor = std::max(std::llabs(dx), std::llabs(dy));
            const long long along = 2 * (y - edge.ay) * dx;
            long long lo = std::min(edge.ax, edge.bx);
            long long hi = std::max(edge.ax, edge.bx);
            if (dy > 0) {
                lo = std::max(lo, edge.ax + ceilDiv(along - minor, 2 * dy));
                hi = std::min(hi, edge.ax + floorDiv(along + minor, 2 * dy));
            } else if (dy < 0) {
                lo = std::max(lo, edge.ax + ceilDiv(along + minor, 2 * dy));
                hi = std::min(hi, edge.ax + floorDiv(along - minor, 2 * dy));
            } else if (std::llabs(along) > minor) {
                continue;
            }
            if (lo <= hi) {
                addClipped(lo, hi, m_width, out);
            }
            continue;
        }
        double lo = 0;
        double hi = 0;
        if (strokeInterval(double(edge.ax), double(edge.ay), double(edge.bx), double(edge.by),
                           m_pen / 2.0, y, lo, hi)) {
            const double left = std::ceil(lo);
            const double right = std::floor(hi);
            if (left <= right) {
                addClipped(static_cast<long long>(std::max(left, -1.0)),
                           static_cast<long long>(std::min(right, double(m_width))), m_width, out);
            }
        }
    }
}

} // namespace lumigraf::frame
