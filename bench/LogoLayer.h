#pragma once

#include "layers/ImageLayer.h"

#include <memory>

namespace lumigraf::bench {

// A 600 x 300 logo: a coloured disc and bar with soft edges, its own alpha, drawn at
// half opacity near the bottom left.
std::unique_ptr<TImageLayer> logoLayer();

} // namespace lumigraf::bench
