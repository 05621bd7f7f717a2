#pragma once

#include "layers/SimpleLayers.h"

#include <memory>

namespace lumigraf::test {

// A crop layer in percentage mode; 20/20/80/80 keeps the middle.
inline std::unique_ptr<TCropLayer> percentCrop(double left, double top, double right,
                                               double bottom) {
    auto crop = std::make_unique<TCropLayer>();
    crop->Settings.PercentMode = 1;
    crop->Settings.LeftPercent = left;
    crop->Settings.TopPercent = top;
    crop->Settings.RightPercent = right;
    crop->Settings.BottomPercent = bottom;
    return crop;
}

} // namespace lumigraf::test
