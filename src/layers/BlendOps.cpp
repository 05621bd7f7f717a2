#include "BlendOps.h"

#include "ClearMaskIndex.h"
#include "Rounding.h"
#include "platform/resample/ParallelBands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lumigraf {

namespace {

inline void blendPixel(const BlendTable& table, std::uint8_t* dst, const std::uint8_t* colour,
                       const std::uint8_t* mask, int alpha) {
    for (int k = 0; k < 3; ++k) {
        const int a = effectiveAlpha(mask[k], alpha);
        dst[k] = static_cast<std::uint8_t>(dst[k] + table.at(a, colour[k] - dst[k]));
    }
}

// The colour and mask planes as the composites read them.
class PlainSource {
public:
    PlainSource(const FastBitmap& colour, const FastBitmap& mask)
        : m_colour(colour), m_mask(mask) {}
    int width() const { return m_colour.width(); }
    int height() const { return m_colour.height(); }
    // Column and row handles: a column is a byte offset into a row.
    std::size_t column(int x) const { return 3 * static_cast<std::size_t>(x); }
    int row(int y) const { return y; }
    const std::uint8_t* colour(int row, std::size_t column) const {
        return m_colour.row(row) + column;
    }
    const std::uint8_t* mask(int row, std::size_t column) const { return m_mask.row(row) + column; }
    ClearMaskIndex clearIndex() const {
        return ClearMaskIndex(m_mask, m_mask.width(), m_mask.height());
    }

private:
    const FastBitmap& m_colour;
    const FastBitmap& m_mask;
};

// The colour repeated from the corner of a side x side square, `spacing` pixels apart,
// black with a clear mask in the gaps: what tiling into a black square gives, read in
// place instead of built (the square of a 24-megapixel picture is 300 MB).
class TiledSource {
public:
    TiledSource(const FastBitmap& colour, const FastBitmap& mask, int spacing, int side)
        : m_colour(colour), m_mask(mask), m_side(side), m_columns(static_cast<std::size_t>(side)),
          m_rows(static_cast<std::size_t>(side)) {
        // A gap column points past the tile into a row of zeros.
        const long long periodX = static_cast<long long>(colour.width()) + spacing;
        const long long periodY = static_cast<long long>(colour.height()) + spacing;
        const bool drawn = periodX > 0 && periodY > 0 && !colour.empty();
        if (drawn) {
            m_periodX = periodX;
            m_periodY = periodY;
        }
        for (int i = 0; i < side; ++i) {
            if (!drawn) {
                m_columns[i] = kGap;
                m_rows[i] = -1;
                continue;
            }
            const long long x = i % periodX;
            m_columns[i] = x < colour.width() ? 3 * static_cast<std::size_t>(x) : kGap;
            const long long y = i % periodY;
            m_rows[i] = y < colour.height() ? static_cast<int>(y) : -1;
        }
        m_zeros.assign(3, 0);
    }
    int width() const { return m_side; }
    int height() const { return m_side; }
    std::size_t column(int x) const { return m_columns[static_cast<std::size_t>(x)]; }
    int row(int y) const { return m_rows[static_cast<std::size_t>(y)]; }
    const std::uint8_t* colour(int row, std::size_t column) const {
        return row < 0 || column == kGap ? m_zeros.data() : m_colour.row(row) + column;
    }
    const std::uint8_t* mask(int row, std::size_t column) const {
        return row < 0 || column == kGap ? m_zeros.data() : m_mask.row(row) + column;
    }
    ClearMaskIndex clearIndex() const { return ClearMaskIndex(m_mask, m_periodX, m_periodY); }

private:
    static constexpr std::size_t kGap = static_cast<std::size_t>(-1);
    const FastBitmap& m_colour;
    const FastBitmap& m_mask;
    int m_side;
    long long m_periodX = 0; // 0: nothing is drawn
    long long m_periodY = 0;
    std::vector<std::size_t> m_columns;
    std::vector<int> m_rows;
    std::vector<std::uint8_t> m_zeros;
};

// What the rotated composites share: the inverse mapping of a destination pixel
// centre into the colour, and the destination rectangle worth visiting.
struct Rotation {
    double cosine;
    double sine;
    int offsetX = 0; // added to colour coordinates in tile mode
    int offsetY = 0;
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
    // The doubled offsets that can take anything from the colour (empty for tiles).
    double uMin = 1, uMax = 0, vMin = 1, vMax = 0;

    Rotation(int colourWidth, int colourHeight, const FastBitmap& destination, int x, int y,
             double angle, bool tile) {
        const double theta = -angle * std::numbers::pi / 180.0;
        cosine = std::cos(theta);
        sine = std::sin(theta);
        right = destination.width();
        bottom = destination.height();
        if (tile) {
            // The colour is larger than the destination and covers all of it.
            offsetX = x - (destination.width() - colourWidth) / 2;
            offsetY = y - (destination.height() - colourHeight) / 2;
            return;
        }
        // Only pixels whose doubled offset (u, v) falls near the colour can take
        // anything from it: map the colour's corners forward and keep a margin.
        uMin = vMin = -4.0;
        uMax = 2.0 * colourWidth + 4.0;
        vMax = 2.0 * colourHeight + 4.0;
        const double us[] = {uMin, uMax};
        const double vs[] = {vMin, vMax};
        double minCol = 1e300, maxCol = -1e300, minRow = 1e300, maxRow = -1e300;
        for (double u : us) {
            for (double v : vs) {
                const double l = cosine * u + sine * v;
                const double o = -sine * u + cosine * v;
                minCol = std::min(minCol, x + (l - 1) / 2);
                maxCol = std::max(maxCol, x + (l - 1) / 2);
                minRow = std::min(minRow, y + (o - 1) / 2);
                maxRow = std::max(maxRow, y + (o - 1) / 2);
            }
        }
        left = static_cast<int>(std::clamp(std::floor(minCol) - 2, 0.0, double(right)));
        top = static_cast<int>(std::clamp(std::floor(minRow) - 2, 0.0, double(bottom)));
        right = static_cast<int>(std::clamp(std::ceil(maxCol) + 3, 0.0, double(right)));
        bottom = static_cast<int>(std::clamp(std::ceil(maxRow) + 3, 0.0, double(bottom)));
    }
};

// The columns of one row whose doubled offset can reach the colour: u and v are
// linear along the row, so each of the four margins cuts the row at one point.
std::pair<int, int> reachableColumns(const Rotation& rotation, double o, int x) {
    if (rotation.uMax < rotation.uMin) {
        return {rotation.left, rotation.right}; // tiles cover everything
    }
    double low = -1e300;
    double high = 1e300;
    auto clip = [&](double slope, double offset, double min, double max) {
        // min <= l * slope + offset <= max
        if (std::abs(slope) < 1e-12) {
            if (offset < min || offset > max) {
                low = 1e300;
            }
            return;
        }
        double a = (min - offset) / slope;
        double b = (max - offset) / slope;
        if (a > b) {
            std::swap(a, b);
        }
        low = std::max(low, a);
        high = std::min(high, b);
    };
    clip(rotation.cosine, -o * rotation.sine, rotation.uMin, rotation.uMax);
    clip(rotation.sine, o * rotation.cosine, rotation.vMin, rotation.vMax);
    if (low > high) {
        return {0, 0};
    }
    // l = 2 (col - x) + 1, with a pixel to spare on each side.
    const double first = std::floor(x + (low - 1) / 2) - 1;
    const double end = std::ceil(x + (high - 1) / 2) + 2;
    return {static_cast<int>(std::clamp(first, double(rotation.left), double(rotation.right))),
            static_cast<int>(std::clamp(end, double(rotation.left), double(rotation.right)))};
}

// Calls visit(pixel, u, v) for every destination pixel worth visiting, with (u, v)
// the pixel centre's doubled offset from the pivot turned back by the angle. Rows
// are independent, so big composites run on several threads. Runs of kRun pixels
// are first offered to runClear(u, v at the first pixel, u, v at the last): u and v
// grow monotonically along a row, so the samples of the whole run lie in the box
// their two ends span, and a run whose box is clear is passed over.
template <typename Visit, typename RunClear>
void forEachTurnedPixel(const Rotation& rotation, FastBitmap& destination, int x, int y,
                        Visit&& visit, RunClear&& runClear) {
    constexpr int kRun = 16;
    const double c = rotation.cosine;
    const double s = rotation.sine;
    const int rows = rotation.bottom - rotation.top;
    const double work = double(rows) * (rotation.right - rotation.left) * 16;
    resample::forEachBand(rows, work, [&](int firstBand, int endBand) {
        for (int row = rotation.top + firstBand; row < rotation.top + endBand; ++row) {
            const double o = 2.0 * (row - y) + 1;
            std::uint8_t* d = destination.row(row);
            const auto [first, end] = reachableColumns(rotation, o, x);
            for (int col = first; col < end;) {
                const int stop = std::min(col + kRun, end);
                if (stop - col == kRun) {
                    const double la = 2.0 * (col - x) + 1;
                    const double lb = 2.0 * (stop - 1 - x) + 1;
                    if (runClear(la * c - o * s, la * s + o * c, lb * c - o * s, lb * s + o * c)) {
                        col = stop;
                        continue;
                    }
                }
                for (; col < stop; ++col) {
                    const double l = 2.0 * (col - x) + 1;
                    visit(d + 3 * col, l * c - o * s, l * s + o * c);
                }
            }
        }
    });
}

// Whether a run whose samples go monotonically from (xa, ya) to (xb, yb) takes
// nothing from the colour: all of them inside it (else its pixels decide one by one)
// and clear, with `extra` more columns and rows for the smooth rotation's second tap
// (held inside like the tap itself).
bool runTakesNothing(const ClearMaskIndex& clear, long long xa, long long xb, long long ya,
                     long long yb, long long extra, long long width, long long height) {
    if (std::min({xa, xb, ya, yb}) < 0 || std::max(xa, xb) >= width || std::max(ya, yb) >= height) {
        return false;
    }
    return clear.clear(std::min(xa, xb), std::min(std::max(xa, xb) + extra, width - 1),
                       std::min(ya, yb), std::min(std::max(ya, yb) + extra, height - 1));
}

template <typename Source>
void blendMasked(const Source& source, FastBitmap& destination, int x, int y, int alpha) {
    const BlendTable& table = BlendTable::instance();
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(source.width(), destination.width() - x);
    for (int r = 0; r < source.height(); ++r) {
        const int row = y + r;
        if (row > destination.height() - 1) {
            break;
        }
        if (row < 0) {
            continue;
        }
        const int sourceRow = source.row(r);
        std::uint8_t* d = destination.row(row);
        for (int col = firstColumn; col < endColumn; ++col) {
            const std::size_t column = source.column(col);
            blendPixel(table, d + 3 * (x + col), source.colour(sourceRow, column),
                       source.mask(sourceRow, column), alpha);
        }
    }
}

template <typename Source>
void blendRotatedFast(const Source& source, FastBitmap& destination, int x, int y, int alpha,
                      double angle, bool tile) {
    const BlendTable& table = BlendTable::instance();
    const Rotation rotation(source.width(), source.height(), destination, x, y, angle, tile);
    const int width = source.width();
    const int height = source.height();
    // "div" truncates toward zero, which C++ integer division does.
    const auto sampleX = [&](double u) { return (roundEven(u) - 1) / 2 + rotation.offsetX; };
    const auto sampleY = [&](double v) { return (roundEven(v) - 1) / 2 + rotation.offsetY; };
    const ClearMaskIndex clear = source.clearIndex();
    const auto runClear = [&](double ua, double va, double ub, double vb) {
        return runTakesNothing(clear, sampleX(ua), sampleX(ub), sampleY(va), sampleY(vb), 0, width,
                               height);
    };
    forEachTurnedPixel(
        rotation, destination, x, y,
        [&](std::uint8_t* d, double u, double v) {
            const long long sx = sampleX(u);
            const long long sy = sampleY(v);
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
                return;
            }
            const int row = source.row(static_cast<int>(sy));
            const std::size_t column = source.column(static_cast<int>(sx));
            blendPixel(table, d, source.colour(row, column), source.mask(row, column), alpha);
        },
        runClear);
}

// The bilinear sample of both planes at fractions p across and q down, rounded half to
// even and held in 0..255:  top = s00 + p (s10 - s00), bottom likewise, then
// top + q (bottom - top). The six channels go through the same operations in the
// same order two at a time, which gives the very doubles one at a time would.
inline void interpolateSamples(const std::uint8_t* const colours[4],
                               const std::uint8_t* const masks[4], double p, double q,
                               std::uint8_t sample[2][3]) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Per tap, the lanes (colour 0, colour 1), (colour 2, mask 0), (mask 1, mask 2).
    __m128d lanes[4][3];
    for (int t = 0; t < 4; ++t) {
        const std::uint8_t* c = colours[t];
        const std::uint8_t* m = masks[t];
        const __m128i c32 = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(c[0] | c[1] << 8 | c[2] << 16), zero), zero);
        const __m128i m32 = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(m[0] | m[1] << 8 | m[2] << 16), zero), zero);
        lanes[t][0] = _mm_cvtepi32_pd(c32);
        lanes[t][1] = _mm_cvtepi32_pd(_mm_unpacklo_epi32(_mm_srli_si128(c32, 8), m32));
        lanes[t][2] = _mm_cvtepi32_pd(_mm_srli_si128(m32, 4));
    }
    const __m128d across = _mm_set1_pd(p);
    const __m128d down = _mm_set1_pd(q);
    __m128i rounded[3];
    for (int j = 0; j < 3; ++j) {
        const __m128d top =
            _mm_add_pd(lanes[0][j], _mm_mul_pd(across, _mm_sub_pd(lanes[1][j], lanes[0][j])));
        const __m128d bottom =
            _mm_add_pd(lanes[2][j], _mm_mul_pd(across, _mm_sub_pd(lanes[3][j], lanes[2][j])));
        // The conversion rounds half to even, as roundEven does.
        rounded[j] = _mm_cvtpd_epi32(_mm_add_pd(top, _mm_mul_pd(down, _mm_sub_pd(bottom, top))));
    }
    // Saturating packs hold the values in 0..255.
    const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(rounded[0], rounded[1]), rounded[2]);
    const int low = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    const int high = _mm_extract_epi16(_mm_packus_epi16(words, words), 2);
    sample[0][0] = static_cast<std::uint8_t>(low);
    sample[0][1] = static_cast<std::uint8_t>(low >> 8);
    sample[0][2] = static_cast<std::uint8_t>(low >> 16);
    sample[1][0] = static_cast<std::uint8_t>(low >> 24);
    sample[1][1] = static_cast<std::uint8_t>(high);
    sample[1][2] = static_cast<std::uint8_t>(high >> 8);
#else
    const std::uint8_t* const* planes[2] = {colours, masks};
    for (int plane = 0; plane < 2; ++plane) {
        const std::uint8_t* const* s = planes[plane];
        for (int k = 0; k < 3; ++k) {
            const double s00 = s[0][k];
            const double s10 = s[1][k];
            const double s01 = s[2][k];
            const double s11 = s[3][k];
            const double topValue = s00 + p * (s10 - s00);
            const double bottomValue = s01 + p * (s11 - s01);
            const long long value = roundEven(topValue + q * (bottomValue - topValue));
            sample[plane][k] = static_cast<std::uint8_t>(std::clamp(value, 0LL, 255LL));
        }
    }
#endif
}

template <typename Source>
void blendRotatedSmooth(const Source& source, FastBitmap& destination, int x, int y, int alpha,
                        double angle, bool tile) {
    const BlendTable& table = BlendTable::instance();
    const Rotation rotation(source.width(), source.height(), destination, x, y, angle, tile);
    const int width = source.width();
    const int height = source.height();
    // Where a pixel centre falls in the colour.
    const auto positionX = [&](double u) { return (u - 1) / 2 + rotation.offsetX; };
    const auto positionY = [&](double v) { return (v - 1) / 2 + rotation.offsetY; };
    const ClearMaskIndex clear = source.clearIndex();
    const auto runClear = [&](double ua, double va, double ub, double vb) {
        return runTakesNothing(clear, roundEven(positionX(ua)), roundEven(positionX(ub)),
                               roundEven(positionY(va)), roundEven(positionY(vb)), 1, width,
                               height);
    };
    forEachTurnedPixel(
        rotation, destination, x, y,
        [&](std::uint8_t* d, double u, double v) {
            const double fx = positionX(u);
            const double fy = positionY(v);
            const long long x0 = roundEven(fx);
            const long long y0 = roundEven(fy);
            if (x0 < 0 || y0 < 0 || x0 >= width || y0 >= height) {
                return;
            }
            const int ix0 = static_cast<int>(x0);
            const int iy0 = static_cast<int>(y0);
            const int row0 = source.row(iy0);
            const int row1 = source.row(std::min(iy0 + 1, height - 1));
            const std::size_t column0 = source.column(ix0);
            const std::size_t column1 = source.column(std::min(ix0 + 1, width - 1));
            const std::uint8_t* masks[4] = {source.mask(row0, column0), source.mask(row0, column1),
                                            source.mask(row1, column0), source.mask(row1, column1)};
            // Where all four mask samples are clear the result is clear: nothing to draw.
            if ((masks[0][0] | masks[0][1] | masks[0][2] | masks[1][0] | masks[1][1] | masks[1][2] |
                 masks[2][0] | masks[2][1] | masks[2][2] | masks[3][0] | masks[3][1] |
                 masks[3][2]) == 0) {
                return;
            }
            const std::uint8_t* colours[4] = {
                source.colour(row0, column0), source.colour(row0, column1),
                source.colour(row1, column0), source.colour(row1, column1)};
            // Between -0.5 and 0.5: negative values extrapolate.
            const double p = fx - static_cast<double>(x0);
            const double q = fy - static_cast<double>(y0);
            std::uint8_t sample[2][3];
            interpolateSamples(colours, masks, p, q, sample);
            blendPixel(table, d, sample[0], sample[1], alpha);
        },
        runClear);
}

} // namespace

PixelRect RotatedBlendArea(int colourWidth, int colourHeight, const FastBitmap& destination, int x,
                           int y, double angle) {
    const Rotation rotation(colourWidth, colourHeight, destination, x, y, angle, false);
    return {rotation.left, rotation.top, rotation.right - rotation.left,
            rotation.bottom - rotation.top};
}

void BlendMasked(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination, int x,
                 int y, int alpha) {
    blendMasked(PlainSource(colour, mask), destination, x, y, alpha);
}

void BlendMaskedTiled(const FastBitmap& colour, const FastBitmap& mask, int spacing, int side,
                      FastBitmap& destination, int x, int y, int alpha) {
    blendMasked(TiledSource(colour, mask, spacing, side), destination, x, y, alpha);
}

void BlendRotatedFast(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination,
                      int x, int y, int alpha, double angle, bool tile) {
    blendRotatedFast(PlainSource(colour, mask), destination, x, y, alpha, angle, tile);
}

void BlendRotatedSmooth(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination,
                        int x, int y, int alpha, double angle, bool tile) {
    blendRotatedSmooth(PlainSource(colour, mask), destination, x, y, alpha, angle, tile);
}

void BlendRotatedTiled(const FastBitmap& colour, const FastBitmap& mask, int spacing, int side,
                       FastBitmap& destination, int x, int y, int alpha, double angle,
                       bool smooth) {
    const TiledSource source(colour, mask, spacing, side);
    if (smooth) {
        blendRotatedSmooth(source, destination, x, y, alpha, angle, true);
    } else {
        blendRotatedFast(source, destination, x, y, alpha, angle, true);
    }
}

namespace {

// Samples at x -/+ r with x held inside the row: the general case, also right when
// a source row is the row being written.
void blurPixels(std::uint8_t* out, const std::uint8_t* below, const std::uint8_t* above, int first,
                int end, int width, int r) {
    for (int x = first; x < end; ++x) {
        const int right = 3 * std::clamp(x + r, 0, width - 1);
        const int left = 3 * std::clamp(x - r, 0, width - 1);
        for (int k = 0; k < 3; ++k) {
            const int sum = below[right + k] + above[right + k] + below[left + k] + above[left + k];
            out[3 * x + k] = static_cast<std::uint8_t>(sum >> 2);
        }
    }
}

// The columns whose samples all lie inside the row, from rows other than the one
// written: one straight run of bytes the compiler can vectorise.
void blurInterior(std::uint8_t* __restrict out, const std::uint8_t* __restrict below,
                  const std::uint8_t* __restrict above, int first, int end, int r) {
    const int shift = 3 * r;
    for (int i = 3 * first; i < 3 * end; ++i) {
        const int sum = below[i + shift] + above[i + shift] + below[i - shift] + above[i - shift];
        out[i] = static_cast<std::uint8_t>(sum >> 2);
    }
}

} // namespace

void BlurPass(FastBitmap& bitmap, int r) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = bitmap.row(y);
        const std::uint8_t* below = bitmap.row(std::clamp(y + r, 0, height - 1));
        const std::uint8_t* above = bitmap.row(std::clamp(y - r, 0, height - 1));
        const int first = std::clamp(r, 0, width);
        const int end = std::clamp(width - r, first, width);
        if (below == out || above == out || r <= 0) {
            blurPixels(out, below, above, 0, width, width, r);
            continue;
        }
        blurPixels(out, below, above, 0, first, width, r);
        blurInterior(out, below, above, first, end, r);
        blurPixels(out, below, above, end, width, width, r);
    }
}

void SoftenMask(FastBitmap& bitmap, int n) {
    for (int i = n; i >= 1; --i) {
        BlurPass(bitmap, i);
    }
}

double PointDistance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double PointAngle(double x1, double y1, double x2, double y2) {
    // The angle is defined with these shortened values of pi.
    constexpr double kPi = 3.1415926;
    constexpr double kTwoPi = 6.2831852;
    double dx = x2 - x1;
    double dy = y2 - y1;
    if (dx == 0) {
        dx = y2 >= y1 ? 0.0001 : -0.0001;
    }
    if (dy == 0) {
        dy = x2 >= x1 ? 0.0001 : -0.0001;
    }
    const double t = std::atan(std::fabs(dx / dy));
    double radians;
    if (dx > 0 && dy > 0) {
        radians = t;
    } else if (dx > 0 && dy < 0) {
        radians = kPi - t;
    } else if (dx < 0 && dy < 0) {
        radians = kPi + t;
    } else {
        radians = kTwoPi - t;
    }
    return radians * 180.0 / kPi;
}

} // namespace lumigraf
