#include "Quantize.h"

#include "../Error.h"

namespace lumigraf::quantize {

IndexedImage reduce(const FastBitmap&, int, Dither) { throw Error("palette reduction is not available yet"); }
IndexedImage reduce(const FastBitmap&, PaletteMethod) { throw Error("palette reduction is not available yet"); }

} // namespace lumigraf::quantize
