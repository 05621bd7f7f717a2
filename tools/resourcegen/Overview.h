#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace lumigraf::resourcegen {

struct OverviewCell {
    Image picture; // shown reduced to the cell
    std::string label;
};

// A sheet of labelled cells, `columns` wide, each cellWidth x cellHeight.
Image overviewSheet(const std::vector<OverviewCell>& cells, int columns, int cellWidth,
                    int cellHeight);

// A texture shown as four tiles, so that a seam would show in the middle.
Image tiledTwice(const Image& texture);
// The pattern composited over a photograph stretched to the pattern's size, as the
// frame layer draws it.
Image patternOverPhoto(const Image& pattern, const Image& photo);

// Reduction by an area average.
Image reduced(const Image& image, int width, int height);

} // namespace lumigraf::resourcegen
