#pragma once

#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"

#include <memory>

namespace lumigraf::bench {

// A 600 x 300 logo: a coloured disc and bar with soft edges, its own alpha, drawn at
// half opacity near the bottom left.
std::unique_ptr<TImageLayer> logoLayer();

// Two lines of white text 140 pixels high with a softened shadow, the second the
// picture's name, near the bottom right; tiled and turned by 30 degrees on request.
std::unique_ptr<TTextLayer> textLayer(bool tiledAndTurned = false);

} // namespace lumigraf::bench
