#pragma once

#include "WriteOptions.h"

#include <optional>
#include <string>

namespace lumigraf {

enum class GifAniOption { AdaptPalette = 0, OptimizePalette = 1, ColorJitter = 2 };

// "DisplayTextSize" as Setup.ini holds it: a decimal number, held to the track bar's
// 0..100; anything else gives 12.
int displayTextSizeFrom(const std::string& text);
// "GifAniOption": "0", "1" or "2"; anything else selects nothing.
std::optional<GifAniOption> gifAniOptionFrom(const std::string& text);
// How animated GIFs are reduced to palettes under an option (none: Adapt Palette).
PaletteMethod paletteMethodFor(std::optional<GifAniOption> option);

} // namespace lumigraf
