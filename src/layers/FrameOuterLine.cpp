#include "FrameDrawing.h"
#include "Rounding.h"

#include <algorithm>
#include <cstring>

namespace lumigraf::frame {

namespace {

int channel(TColor colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

// Colours first .. first + count - 1 of a gradient that starts one step past `from`
// and ends exactly on `to`: a running value per channel, rounded for each colour.
void appendGradient(TColor from, TColor to, int count, std::vector<TColor>& out) {
    double running[3];
    double step[3];
    for (int k = 0; k < 3; ++k) {
        running[k] = channel(from, 8 * k);
        step[k] = double(channel(to, 8 * k) - channel(from, 8 * k)) / count;
    }
    for (int i = 0; i < count; ++i) {
        TColor colour = 0;
        for (int k = 0; k < 3; ++k) {
            running[k] += step[k];
            const long long value = std::clamp(roundEven(running[k]), 0LL, 255LL);
            colour |= static_cast<TColor>(value) << (8 * k);
        }
        out.push_back(colour);
    }
}

// The one-pixel outline of the box from (left, top) to (right, bottom), both included.
void drawRing(FastBitmap& canvas, int left, int top, int right, int bottom,
              const std::array<std::uint8_t, 3>& colour) {
    const auto put = [&](int x, int y) { std::memcpy(canvas.row(y) + 3 * x, colour.data(), 3); };
    for (int x = left; x <= right; ++x) {
        put(x, top);
        put(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        put(left, y);
        put(right, y);
    }
}

// The picture drawn at (border, border) of a canvas grown by border on every side,
// filled with colour around it.
FastBitmap bordered(const FastBitmap& picture, int border, TColor colour) {
    const int width = picture.width() + 2 * border;
    const int height = picture.height() + 2 * border;
    FastBitmap canvas(width, height, FastBitmap::Uninitialized{});
    const std::array<std::uint8_t, 3> fill = bgrOf(colour);
    const std::size_t pictureBytes = static_cast<std::size_t>(picture.width()) * 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = canvas.row(y);
        const bool inside = y >= border && y < border + picture.height();
        for (int x = 0; x < width; ++x) {
            if (inside && x == border) {
                std::memcpy(row + 3 * x, picture.row(y - border), pictureBytes);
                x += picture.width() - 1;
                continue;
            }
            std::memcpy(row + 3 * x, fill.data(), 3);
        }
    }
    return canvas;
}

} // namespace

std::vector<TColor> outerLineColours(int count, TColor outer, TColor middle, TColor inner) {
    std::vector<TColor> colours;
    if (count <= 3) {
        const TColor three[] = {outer, middle, inner};
        colours.assign(three, three + std::max(count, 0));
        return colours;
    }
    const int half = count / 2;
    appendGradient(outer, middle, half, colours);
    appendGradient(middle, inner, count - half, colours);
    return colours;
}

FastBitmap drawOuterLine(FastBitmap target, const TFrameSettings& settings, double scaleX,
                         double scaleY) {
    long long lineWidth = settings.LineWidth;
    long long frameWidth = settings.FrameWidth;
    if (scaleX != 1 || scaleY != 1) {
        const auto scaled = [&](long long value) {
            return roundEven(std::clamp(scaleX * double(value), -1e9, 1e9));
        };
        lineWidth = scaled(lineWidth);
        frameWidth = scaled(frameWidth);
    }
    lineWidth = std::clamp(lineWidth, 1LL, 1000LL);
    if (frameWidth > 1000 || frameWidth < -1000) {
        frameWidth = 0;
    }
    const std::vector<TColor> colours = outerLineColours(
        static_cast<int>(lineWidth), settings.LineColor1, settings.LineColor2, settings.LineColor3);
    FastBitmap canvas = frameWidth < 1
                            ? std::move(target)
                            : bordered(target, static_cast<int>(frameWidth), settings.BackColor);
    // A negative frame width moves the rings inward instead of adding a border.
    const int inset = frameWidth < 0 ? static_cast<int>(-frameWidth) : 0;
    for (int i = 0; i < static_cast<int>(lineWidth); ++i) {
        const int left = inset + i;
        const int top = inset + i;
        const int right = canvas.width() - inset - i - 1;
        const int bottom = canvas.height() - inset - i - 1;
        // Once the rings meet in the middle, the band covers the picture.
        if (left > right || top > bottom) {
            break;
        }
        drawRing(canvas, left, top, right, bottom, bgrOf(colours[static_cast<std::size_t>(i)]));
    }
    return canvas;
}

} // namespace lumigraf::frame
