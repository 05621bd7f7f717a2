/*
 * Supplies the fixed palettes and the one that joins picture colours with system colours. The
 * fixed ones are built on first use and returned by reference to a static, so callers share one
 * copy that lasts for the program's run.
 */
#include "Quantize.h"

namespace lumigraf::quantize {

namespace {

// Together with the 20 system colours this fills a palette of 256.
constexpr int kOptimizedQuantised = 236;

} // namespace

const std::vector<Rgb>& systemPalette() {
    // The twenty static colours of the Windows system palette: the first ten and the
    // last ten entries of the 256-colour palette, in that order.
    static const std::vector<Rgb> colours = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    return colours;
}

const std::vector<Rgb>& webPalette() {
    static const std::vector<Rgb> colours = [] {
        std::vector<Rgb> all;
        all.reserve(216);
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    // Steps of 51 run from 0 to 255, and a colour's index is 36r + 6g + b.
                    all.push_back({static_cast<std::uint8_t>(r * 51),
                                   static_cast<std::uint8_t>(g * 51),
                                   static_cast<std::uint8_t>(b * 51)});
                }
            }
        }
        return all;
    }();
    return colours;
}

const std::vector<Rgb>& blackWhitePalette() {
    static const std::vector<Rgb> colours = {{0, 0, 0}, {255, 255, 255}};
    return colours;
}

std::vector<Rgb> optimizedPalette(const FastBitmap& image) {
    std::vector<Rgb> colours = octreePalette(image, kOptimizedQuantised);
    const std::vector<Rgb>& system = systemPalette();
    // A picture with few colours yields fewer than 236, so the system colours start right after
    // them, not at a fixed index. A duplicate resolves to the earlier, quantised entry.
    colours.insert(colours.end(), system.begin(), system.end());
    return colours;
}

} // namespace lumigraf::quantize
