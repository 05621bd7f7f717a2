/*
 * Turns a picture into palette indices, either by taking the nearest colour for each pixel or by
 * error diffusion, which passes a pixel's colour error on to pixels not yet scanned. Both routes
 * size their result with emptyResult and look colours up through a NearestColor built for that
 * call, whose constructor rejects an empty or oversized palette before a pixel is read. diffuse
 * serves both dithers, which differ only in their kernel, and mapPalette picks the route.
 */
#include "NearestColor.h"
#include "Quantize.h"

#include <algorithm>
#include <array>
#include <span>

namespace lumigraf::quantize {

namespace {

IndexedImage emptyResult(const FastBitmap& image, const std::vector<Rgb>& palette) {
    IndexedImage out;
    out.width = image.width();
    out.height = image.height();
    out.indices.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    out.palette = palette;
    return out;
}

// One share of a pixel's error: dx columns ahead in the scan direction, dy rows down.
struct Tap {
    int dx;
    int dy;
    int weight;
};

// The divisor equals the sum of the tap weights, so the whole error is handed on, neither
// amplified nor damped, except where taps fall outside the picture.
struct Kernel {
    std::span<const Tap> taps;
    int divisor;
};

constexpr std::array<Tap, 4> kFloydSteinberg{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
constexpr std::array<Tap, 12> kStucki{{{1, 0, 8},
                                       {2, 0, 4},
                                       {-2, 1, 2},
                                       {-1, 1, 4},
                                       {0, 1, 8},
                                       {1, 1, 4},
                                       {2, 1, 2},
                                       {-2, 2, 1},
                                       {-1, 2, 2},
                                       {0, 2, 4},
                                       {1, 2, 2},
                                       {2, 2, 1}}};

constexpr int kMargin = 2; // widest reach of a kernel, so taps never need a bounds check
constexpr int kRows = 3;   // the current row and the two a kernel reaches below

// Rounds halves away from zero on both sides, so positive and negative errors are treated alike:
// with divisor 16, 8 gives 1 and -8 gives -1. Adding half the divisor to a negative numerator
// directly would give 0 for -8 and drift towards brighter colours.
int divideRounded(int numerator, int divisor) {
    return numerator >= 0 ? (numerator + divisor / 2) / divisor
                          : -((-numerator + divisor / 2) / divisor);
}

// Serpentine error diffusion. Errors are kept as undivided weighted sums so that
// the only rounding happens once per pixel.
IndexedImage diffuse(const FastBitmap& image, const std::vector<Rgb>& palette,
                     const Kernel& kernel) {
    IndexedImage out = emptyResult(image, palette);
    NearestColor nearest(palette, out.indices.size());
    const int width = image.width();
    // Three sums per column, plus the margin on both sides; what taps put into the margin is never
    // read back.
    const std::size_t rowSize = static_cast<std::size_t>(width + 2 * kMargin) * 3;
    std::vector<int> errors(rowSize * kRows, 0);
    // The rows form a ring: at y = 4 the current row is slot 1, and rows 5 and 6 use slots 2 and
    // 0. Taps below the last picture row therefore still land inside the buffer.
    const auto errorRow = [&](int y) { return errors.data() + rowSize * (y % kRows); };

    for (int y = 0; y < image.height(); ++y) {
        const bool leftToRight = y % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        const std::uint8_t* src = image.row(y);
        std::uint8_t* dst = out.indices.data() + static_cast<std::size_t>(y) * width;
        int* current = errorRow(y);
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            // The sums are in red, green, blue order, unlike the picture's bytes. Clamping the
            // corrected channels to 0..255 keeps them valid for the cache index in NearestColor
            // and keeps the error passed on within 255 either way.
            const int* acc = current + (x + kMargin) * 3;
            // FastBitmap stores blue, green, red.
            const int r =
                std::clamp(src[3 * x + 2] + divideRounded(acc[0], kernel.divisor), 0, 255);
            const int g =
                std::clamp(src[3 * x + 1] + divideRounded(acc[1], kernel.divisor), 0, 255);
            const int b = std::clamp(src[3 * x] + divideRounded(acc[2], kernel.divisor), 0, 255);
            const std::uint8_t index = nearest(r, g, b);
            dst[x] = index;
            const Rgb& chosen = palette[index];
            const int er = r - chosen.r;
            const int eg = g - chosen.g;
            const int eb = b - chosen.b;
            // An exact match has nothing to hand on, so flat areas already in the palette skip the
            // taps.
            if (er == 0 && eg == 0 && eb == 0) {
                continue;
            }
            for (const Tap& tap : kernel.taps) {
                // Multiplying by step mirrors the kernel on right-to-left rows, so taps in the
                // current row still hit pixels not yet visited. With Floyd-Steinberg an error of
                // 10 adds 70 ahead and 30, 50 and 10 below: 160, or 16 times the error.
                int* t = errorRow(y + tap.dy) + (x + step * tap.dx + kMargin) * 3;
                t[0] += er * tap.weight;
                t[1] += eg * tap.weight;
                t[2] += eb * tap.weight;
            }
        }
        // The row just finished becomes the farthest row below; start it clean.
        std::fill(current, current + rowSize, 0);
    }
    return out;
}

} // namespace

IndexedImage mapNearest(const FastBitmap& image, const std::vector<Rgb>& palette) {
    IndexedImage out = emptyResult(image, palette);
    NearestColor nearest(palette, out.indices.size());
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        std::uint8_t* dst = out.indices.data() + static_cast<std::size_t>(y) * image.width();
        for (int x = 0; x < image.width(); ++x, p += 3) {
            dst[x] = nearest(p[2], p[1], p[0]);
        }
    }
    return out;
}

IndexedImage mapFloydSteinberg(const FastBitmap& image, const std::vector<Rgb>& palette) {
    return diffuse(image, palette, {kFloydSteinberg, 16});
}

IndexedImage mapStucki(const FastBitmap& image, const std::vector<Rgb>& palette) {
    return diffuse(image, palette, {kStucki, 42});
}

IndexedImage mapPalette(const FastBitmap& image, const std::vector<Rgb>& palette, Dither dither) {
    switch (dither) {
    case Dither::FloydSteinberg:
        return mapFloydSteinberg(image, palette);
    case Dither::Stucki:
        return mapStucki(image, palette);
    case Dither::None:
    case Dither::Default:
        break;
    }
    return mapNearest(image, palette);
}

} // namespace lumigraf::quantize
