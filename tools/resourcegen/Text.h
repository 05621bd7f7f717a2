#pragma once

#include "Image.h"

#include <string>

namespace lumigraf::resourcegen {

struct TextStyle {
    std::string family = "Liberation Sans";
    float pixelSize = 14;
    bool bold = false;
    float letterSpacing = 0; // percent of the normal spacing, 0 = normal
    Color color;
    float opacity = 1;
};

// Draws one line of text antialiased onto the image with its left baseline at (x, y).
void drawText(Image& image, const std::string& text, float x, float y, const TextStyle& style);
// The advance width of the text in pixels.
float textWidth(const std::string& text, const TextStyle& style);

} // namespace lumigraf::resourcegen
