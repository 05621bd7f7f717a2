#pragma once

#include "LayerRecords.h"
#include "platform/FastBitmap.h"

#include <array>
#include <cstdint>
#include <vector>

// The three elements of a frame layer, each drawn row by row so that a photograph of
// the batch never needs a second full-size plane. Coordinates are pixel centres:
// pixel (x, y) is the point (x, y), and a box from (x1, y1) to (x2, y2) covers the
// columns x1 .. x2 - 1 and rows y1 .. y2 - 1, as the outlines of a drawing surface do.
namespace lumigraf::frame {

// Columns left .. right of one row, both included; empty when left > right.
struct Span {
    int left = 0;
    int right = -1;
    bool empty() const { return left > right; }
};

enum FrameShapeKind : std::int32_t { kRectangle = 0, kEllipse = 1, kDiamond = 2 };

// Inset of the shape from every edge of the working picture: the band's width. The
// vertical inset follows the horizontal scale too.
long long shapeInset(const TFrameSettings& settings, double scaleX);

// (W div 2, d), (W - d, H div 2), (W div 2, H - d), (d, H div 2) and the first point
// again, as x, y pairs.
std::array<std::int32_t, 10> diamondPoints(int width, int height, long long inset);

// The inner edge of the texture band: the shape filled with a one-pixel outline, inset
// on all four sides. A shape whose box turns inside out (an inset of half the picture
// or more) is empty, so the band covers the whole picture.
class FrameShape {
public:
    FrameShape(int width, int height, std::int32_t shape, long long inset);
    // The covered columns of row y: the shape is convex, so one span at most.
    Span span(int y) const;

private:
    Span rectangleSpan(int y) const;
    Span ellipseSpan(int y) const;
    Span diamondSpan(int y) const;

    int m_width;
    int m_height;
    std::int32_t m_shape;
    long long m_inset;
    bool m_empty = false;
};

// The shape as a whole 24-bit mask: white outside, black where the shape covers.
FastBitmap shapeMask(int width, int height, std::int32_t shape, long long inset);

// The line along the inner edge of the band, as the texture carries it: nested
// one-pixel rectangles just outside a rectangle, or one wide outline centred on the
// ellipse or the diamond.
class InnerLine {
public:
    InnerLine(int width, int height, const TFrameSettings& settings, double scaleX);
    // Appends the columns row y paints in the line colour (spans may overlap).
    void spans(int y, std::vector<Span>& out) const;

private:
    struct Edge {
        long long ax, ay, bx, by;
    };
    void rectangleSpans(int y, std::vector<Span>& out) const;
    void ellipseSpans(int y, std::vector<Span>& out) const;
    void diamondSpans(int y, std::vector<Span>& out) const;

    int m_width;
    int m_height;
    std::int32_t m_shape;
    long long m_inset;
    long long m_pen;                  // ellipse and diamond pen width, at least 1
    std::vector<long long> m_insets;  // rectangle: the inset of every nested line
    std::array<Edge, 4> m_edges = {}; // diamond
    bool m_diamondEmpty = true;
};

// The texture as the working picture needs it: resampled bilinearly by the two scales
// unless both are 1 (never below one pixel).
FastBitmap scaledTexture(const FastBitmap& texture, double scaleX, double scaleY);

// Tiles the (scaled) texture over the picture, draws the inner line into it and
// composites it through the shape's inverse mask, softened unless an inner line is
// drawn, with the band's opacity.
void drawTextureBand(FastBitmap& target, const FastBitmap& texture, const TFrameSettings& settings,
                     double scaleX);

// Pattern opacity in percent as a blend opacity: round(percent * 255 / 100), halves to
// the even neighbour, held to 0..255.
int patternAlpha(std::int32_t percent);
// Moves the picture by (dx, dy) within its own size; the uncovered strips take colour.
void shiftPicture(FastBitmap& target, long long dx, long long dy, TColor colour);
// Stretches the pattern planes over the whole picture and composites them: plainly
// (each pixel takes the pattern pixel under its centre) or with the Lanczos3 filter.
void blendPatternPlain(FastBitmap& target, const FastBitmap& picture, const FastBitmap& mask,
                       int alpha);
void blendPatternSmooth(FastBitmap& target, const FastBitmap& picture, const FastBitmap& mask,
                        int alpha);

// The colours of the outer line's nested rings, outermost first.
std::vector<TColor> outerLineColours(int count, TColor outer, TColor middle, TColor inner);
// Draws the outer line, on a border of BackColor around the picture when the frame
// width is positive (then the picture returned is larger).
FastBitmap drawOuterLine(FastBitmap target, const TFrameSettings& settings, double scaleX,
                         double scaleY);

// The colour's blue, green and red bytes as the bitmap stores them.
inline std::array<std::uint8_t, 3> bgrOf(TColor colour) {
    return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour)};
}

} // namespace lumigraf::frame
