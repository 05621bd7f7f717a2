/*
 * Decides which palette a picture is reduced to, then leaves the mapping to mapPalette or one of
 * the mappers it chooses from. The palette comes from the picture's kept colours when they fit,
 * otherwise from paletteForBits. checkIndexed can then confirm that a result fits the depth it is
 * to be stored at.
 */
#include "Quantize.h"

#include "../Error.h"

#include <algorithm>
#include <string>

namespace lumigraf::quantize {

std::vector<Rgb> paletteForBits(const FastBitmap& image, int bits, int reserved) {
    if (bits < 1 || bits > 8) {
        throw Error("cannot reduce a picture to " + std::to_string(bits) + " bits per pixel");
    }
    // One bit ignores both the picture's colours and `reserved`.
    if (bits == 1) {
        return blackWhitePalette();
    }
    // With 8 bits and one entry reserved, at most 255 colours are asked for; octreePalette throws
    // if the reservation leaves none.
    std::vector<Rgb> colours = octreePalette(image, (1 << bits) - reserved);
    if (colours.empty()) {
        colours.push_back({0, 0, 0}); // an empty picture still gets a valid palette
    }
    return colours;
}

IndexedImage reduce(const FastBitmap& image, int bits, Dither dither) {
    return mapPalette(image, paletteForBits(image, bits), dither);
}

std::vector<Rgb> writerPalette(const FastBitmap& image, int bits, const std::vector<Rgb>& kept,
                               int reserved) {
    // The clamp only keeps the shift in range; paletteForBits rejects a bad depth if it is
    // reached. With 4 bits and 1 reserved there is room for 15, so a kept palette of 16 is
    // replaced.
    const std::size_t room = (std::size_t(1) << std::clamp(bits, 1, 8)) - std::size_t(reserved);
    if (!kept.empty() && kept.size() <= room) {
        return kept;
    }
    return paletteForBits(image, bits, reserved);
}

IndexedImage reduce(const FastBitmap& image, int bits, Dither dither,
                    const std::vector<Rgb>& kept) {
    return mapPalette(image, writerPalette(image, bits, kept), dither);
}

IndexedImage reduce(const FastBitmap& image, PaletteMethod method) {
    switch (method) {
    case PaletteMethod::Optimize:
        return mapNearest(image, optimizedPalette(image)); // never empty: system colours
    case PaletteMethod::Jitter:
        return mapFloydSteinberg(image, webPalette());
    case PaletteMethod::Adapt:
        break;
    }
    return mapNearest(image, paletteForBits(image, 8));
}

void checkIndexed(const IndexedImage& indexed, int width, int height, int bits) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The sizes are compared first, so the scan below covers exactly the stated pixels and has a
    // palette to check against.
    if (indexed.width != width || indexed.height != height || indexed.indices.size() != pixels ||
        indexed.palette.empty() || indexed.palette.size() > (std::size_t(1) << bits)) {
        throw Error("colour reduction gave an unusable palette");
    }
    for (std::uint8_t index : indexed.indices) {
        if (index >= indexed.palette.size()) {
            throw Error("colour reduction gave an index outside its palette");
        }
    }
}

} // namespace lumigraf::quantize
