#include "BlendOps.h"
#include "FrameDrawing.h"
#include "Rounding.h"
#include "platform/Limits.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace lumigraf::frame {

namespace {

// The band's mask one row at a time: white outside the shape, black inside, and, when
// softened, one averaging pass of radius 1 done in place from the top as the mask
// softening of the drawing layers does it. That pass reads the rows above as already
// softened and the rows below as they were, so three rows of the mask suffice.
class BandMask {
public:
    BandMask(const FrameShape& shape, int width, int height, bool soft)
        : m_shape(shape), m_width(width), m_height(height), m_soft(soft) {
        for (auto& buffer : m_buffers) {
            buffer.resize(static_cast<std::size_t>(width));
        }
        hardRow(0, m_buffers[m_current].data());
        if (soft && height > 1) {
            hardRow(1, m_buffers[m_below].data());
        }
    }

    // Rows must be asked for in order, from 0.
    const std::uint8_t* row(int y) {
        if (y > 0) {
            if (!m_soft) {
                hardRow(y, m_buffers[m_current].data());
                return m_buffers[m_current].data();
            }
            // Row y - 1 is done and becomes the row above; row y + 1 is read fresh.
            const int free = m_above;
            m_above = m_current;
            m_current = m_below;
            m_below = free;
            if (y + 1 < m_height) {
                hardRow(y + 1, m_buffers[m_below].data());
            }
        }
        if (m_soft) {
            soften(y);
        }
        return m_buffers[m_current].data();
    }

private:
    void hardRow(int y, std::uint8_t* out) const {
        std::memset(out, 255, static_cast<std::size_t>(m_width));
        const Span span = m_shape.span(y);
        if (!span.empty()) {
            std::memset(out + span.left, 0, static_cast<std::size_t>(span.right - span.left + 1));
        }
    }

    void soften(int y) {
        std::uint8_t* out = m_buffers[m_current].data();
        const bool top = y == 0;
        const bool bottom = y == m_height - 1;
        // At the first and last rows the pass samples the row it is writing.
        const std::uint8_t* above = top ? out : m_buffers[m_above].data();
        const std::uint8_t* below = bottom ? out : m_buffers[m_below].data();
        const int last = m_width - 1;
        const auto sample = [&](int x) {
            const int left = std::max(x - 1, 0);
            const int right = std::min(x + 1, last);
            out[x] = static_cast<std::uint8_t>(
                (below[right] + above[right] + below[left] + above[left]) >> 2);
        };
        if (top || bottom) {
            for (int x = 0; x <= last; ++x) {
                sample(x);
            }
            return;
        }
        // The row being written is not read here, so the columns are independent.
        sample(0);
        for (int x = 1; x < last; ++x) {
            out[x] = static_cast<std::uint8_t>(
                (below[x + 1] + above[x + 1] + below[x - 1] + above[x - 1]) >> 2);
        }
        if (last > 0) {
            sample(last);
        }
    }

    const FrameShape& m_shape;
    int m_width;
    int m_height;
    bool m_soft;
    std::vector<std::uint8_t> m_buffers[3];
    int m_above = 0; // softened row y - 1
    int m_current = 1;
    int m_below = 2; // row y + 1 before softening
};

// Row ty of the texture repeated across the picture's width.
void tileRow(const FastBitmap& texture, int ty, std::vector<std::uint8_t>& out) {
    const std::size_t total = out.size();
    const std::size_t period = std::min(static_cast<std::size_t>(texture.width()) * 3, total);
    std::memcpy(out.data(), texture.row(ty), period);
    // The row is periodic, so doubling the copied prefix keeps it so.
    for (std::size_t filled = period; filled < total;) {
        const std::size_t chunk = std::min(filled, total - filled);
        std::memcpy(out.data() + filled, out.data(), chunk);
        filled += chunk;
    }
}

} // namespace

FastBitmap scaledTexture(const FastBitmap& texture, double scaleX, double scaleY) {
    const auto scaledSize = [](int size, double scale) {
        const double scaled = std::clamp(size * scale, 1.0, double(kMaxDimension));
        return static_cast<int>(std::max(roundEven(scaled), 1LL));
    };
    FastBitmap scaled(scaledSize(texture.width(), scaleX), scaledSize(texture.height(), scaleY),
                      FastBitmap::Uninitialized{});
    texture.resampleTo(scaled);
    return scaled;
}

void drawTextureBand(FastBitmap& target, const FastBitmap& texture, const TFrameSettings& settings,
                     double scaleX) {
    const int width = target.width();
    const int height = target.height();
    if (width == 0 || height == 0 || texture.empty()) {
        return;
    }
    const int alpha = std::clamp<int>(settings.TextureAlpha, 0, 255);
    const int opaqueFrom = 255 - alpha; // mask values up to this one leave the pixel alone
    const FrameShape shape(width, height, settings.Shape, shapeInset(settings, scaleX));
    std::optional<InnerLine> line;
    if (settings.InnerLine) {
        line.emplace(width, height, settings, scaleX);
    }
    BandMask mask(shape, width, height, !settings.InnerLine);
    const std::array<std::uint8_t, 3> lineColour = bgrOf(settings.InnerLineColor);
    const BlendTable& table = BlendTable::instance();
    std::vector<std::uint8_t> source(static_cast<std::size_t>(width) * 3);
    std::vector<Span> spans;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* m = mask.row(y);
        tileRow(texture, y % texture.height(), source);
        if (line) {
            spans.clear();
            line->spans(y, spans);
            for (const Span& span : spans) {
                for (int x = span.left; x <= span.right; ++x) {
                    std::memcpy(&source[3 * static_cast<std::size_t>(x)], lineColour.data(), 3);
                }
            }
        }
        std::uint8_t* d = target.row(y);
        const std::uint8_t* s = source.data();
        for (int x = 0; x < width; ++x, d += 3, s += 3) {
            const int a = m[x] - opaqueFrom;
            if (a <= 0) {
                continue;
            }
            d[0] = static_cast<std::uint8_t>(d[0] + table.at(a, s[0] - d[0]));
            d[1] = static_cast<std::uint8_t>(d[1] + table.at(a, s[1] - d[1]));
            d[2] = static_cast<std::uint8_t>(d[2] + table.at(a, s[2] - d[2]));
        }
    }
}

} // namespace lumigraf::frame
