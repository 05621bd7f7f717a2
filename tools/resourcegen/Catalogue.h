#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace lumigraf::resourcegen {

// The textures the program ships, drawn square and saved as JPEG.
struct TextureItem {
    std::string file;  // in the "Texture" folder
    std::string title; // for the overview
    int size;
    Image (*draw)(int size);
};

// The frame patterns, drawn with transparency and saved as 32-bit Targa ".kvo".
struct PatternItem {
    std::string file; // in the "pattern" folder
    std::string title;
    Image (*draw)(int width, int height);
};

const std::vector<TextureItem>& textureCatalogue();
const std::vector<PatternItem>& patternCatalogue();

// The size every pattern is drawn at: landscape 4:3, stretched over the picture.
inline constexpr int kPatternWidth = 1200;
inline constexpr int kPatternHeight = 900;

} // namespace lumigraf::resourcegen
