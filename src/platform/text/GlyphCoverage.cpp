/*
 * Rasterises a text outline once into one coverage byte per pixel, then blends ink through those
 * bytes into bitmaps of three bytes per pixel, stored blue, green, red. The constructor does the
 * costly work, and stamp() only reads its result, so one object serves many positions and colours.
 * fillRectangle() stands apart and shares only the byte order and the way of clipping.
 */
#include "GlyphCoverage.h"

#include "platform/Limits.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lumigraf {

GlyphCoverage::GlyphCoverage(const TextFont& font, const QString& text) {
    const QPainterPath outline = font.outline(text, 0, 0);
    // Text that yields no outline leaves width and height at 0, so the loops in stamp() never run.
    if (outline.isEmpty()) {
        return;
    }
    // Rounding outwards plus one pixel on each side leaves room for soft edges. Bounds from 0.4 to
    // 9.2 give left -1 and right 11, a width of 12.
    const QRectF bounds = outline.boundingRect();
    m_left = static_cast<int>(std::floor(bounds.left())) - 1;
    m_top = static_cast<int>(std::floor(bounds.top())) - 1;
    const long long right = static_cast<long long>(std::ceil(bounds.right())) + 1;
    const long long bottom = static_cast<long long>(std::ceil(bounds.bottom())) + 1;
    // The size is worked out in long long and checked before it is narrowed to int and used to
    // allocate.
    checkDimensions(right - m_left, bottom - m_top);
    m_width = static_cast<int>(right - m_left);
    m_height = static_cast<int>(bottom - m_top);

    // Premultiplied ARGB is the raster engine's own format: fills into it stay on this
    // thread (into other formats Qt hands big fills to a pool of its own threads,
    // which costs more than it saves next to our own threading).
    QImage image(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the painter blends over what is there.
    image.fill(0);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-m_left, -m_top);
        painter.fillPath(outline, QColor(0, 0, 0, 255));
    }
    m_coverage.resize(static_cast<std::size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* coverage = m_coverage.data() + static_cast<std::size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x) {
            // The fill is opaque black on transparent, so alpha alone carries the coverage.
            coverage[x] = static_cast<std::uint8_t>(qAlpha(pixels[x]));
        }
    }
}

void GlyphCoverage::stamp(FastBitmap& bitmap, int x, int y, Rgb ink) const {
    const int left = x + m_left;
    const int top = y + m_top;
    // Clips the mask, not the bitmap: with left at -3, a mask 20 wide and a bitmap 10 wide,
    // columns 3 to 12 land on pixels 0 to 9.
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min(m_width, bitmap.width() - left);
    const int firstRow = std::max(0, -top);
    const int endRow = std::min(m_height, bitmap.height() - top);
    const int inkChannels[3] = {ink.b, ink.g, ink.r};
    for (int row = firstRow; row < endRow; ++row) {
        const std::uint8_t* coverage = m_coverage.data() + static_cast<std::size_t>(row) * m_width;
        std::uint8_t* pixel = bitmap.row(top + row) + 3 * left;
        for (int column = firstColumn; column < endColumn; ++column) {
            const int c = coverage[column];
            if (c == 0) {
                continue;
            }
            std::uint8_t* p = pixel + 3 * column;
            for (int k = 0; k < 3; ++k) {
                // Adding 127 rounds to nearest: ink 0 over 200 at coverage 128 gives 25527 / 255 =
                // 100, where plain truncation would give 99.
                p[k] =
                    static_cast<std::uint8_t>((inkChannels[k] * c + p[k] * (255 - c) + 127) / 255);
            }
        }
    }
}

void fillRectangle(FastBitmap& bitmap, int x, int y, int width, int height, Rgb colour) {
    // A rectangle at x = -5 and 20 wide fills columns 0 to 14. One wholly outside, or with no
    // width or height, leaves a loop with nothing to do.
    const int left = std::max(0, x);
    const int right = std::min(bitmap.width(), x + width);
    const int top = std::max(0, y);
    const int bottom = std::min(bitmap.height(), y + height);
    for (int row = top; row < bottom; ++row) {
        std::uint8_t* p = bitmap.row(row) + 3 * left;
        for (int column = left; column < right; ++column, p += 3) {
            p[0] = colour.b;
            p[1] = colour.g;
            p[2] = colour.r;
        }
    }
}

} // namespace lumigraf
