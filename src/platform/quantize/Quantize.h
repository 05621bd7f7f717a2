#pragma once

#include "../FastBitmap.h"
#include "../Picture.h"
#include "../WriteOptions.h"

#include <cstdint>
#include <vector>

// Colour reduction for every writer that needs a palette.
namespace lumigraf::quantize {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // width * height, row by row from the top
    std::vector<Rgb> palette;
};

// Adaptive palette of at most maxColors (1 to 256) colours found by octree
// quantisation; a picture with fewer colours gets exactly its own colours.
std::vector<Rgb> octreePalette(const FastBitmap& image, int maxColors);
// 236 quantised colours followed by the 20 standard system colours.
std::vector<Rgb> optimizedPalette(const FastBitmap& image);
// The 20 standard system colours.
const std::vector<Rgb>& systemPalette();
// The fixed 216-colour web palette, six levels per channel.
const std::vector<Rgb>& webPalette();
// Black, then white.
const std::vector<Rgb>& blackWhitePalette();

// The palette holds 1 to 256 colours. Ties between equally near colours go to the
// lower index.
// Each pixel gets the index of the nearest palette colour.
IndexedImage mapNearest(const FastBitmap& image, const std::vector<Rgb>& palette);
// Floyd-Steinberg error diffusion onto the palette, serpentine (rows alternate
// direction, which avoids the diagonal drift of one-way scanning).
IndexedImage mapFloydSteinberg(const FastBitmap& image, const std::vector<Rgb>& palette);
// Stucki error diffusion onto the palette, serpentine like Floyd-Steinberg.
IndexedImage mapStucki(const FastBitmap& image, const std::vector<Rgb>& palette);
// Nearest colour for Dither::None and Dither::Default, else the named diffusion.
IndexedImage mapPalette(const FastBitmap& image, const std::vector<Rgb>& palette, Dither dither);

// The palette reduce() uses for a bit depth: black and white for 1 bit, an octree
// palette of at most (1 << bits) - reserved colours otherwise. `reserved` leaves
// room for entries the caller adds, such as a transparent colour.
std::vector<Rgb> paletteForBits(const FastBitmap& image, int bits, int reserved = 0);

// What writers call: 1 bit gives black and white (nearest, or Stucki diffusion when
// asked), 4 and 8 bits an adaptive palette of 16 and 256 colours (nearest, or
// Floyd-Steinberg diffusion when asked). Depths 2 to 7 give 1 << bits colours.
IndexedImage reduce(const FastBitmap& image, int bits, Dither dither);
// The colours a palette writer of `bits` uses: `kept` (a picture's own palette,
// written back) when it is given and leaves `reserved` entries free, else
// paletteForBits.
std::vector<Rgb> writerPalette(const FastBitmap& image, int bits, const std::vector<Rgb>& kept,
                               int reserved = 0);
// reduce() onto writerPalette: a picture written back keeps its own colours.
IndexedImage reduce(const FastBitmap& image, int bits, Dither dither, const std::vector<Rgb>& kept);
// Throws Error unless indexed is a width x height picture whose indices all lie in a
// palette of at most 2^bits colours: what a writer of that depth can store.
void checkIndexed(const IndexedImage& indexed, int width, int height, int bits);

// The animated GIF writer's three reductions.
IndexedImage reduce(const FastBitmap& image, PaletteMethod method);

} // namespace lumigraf::quantize
