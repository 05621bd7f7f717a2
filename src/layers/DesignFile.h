#pragma once

#include "Layer.h"

#include <string>

namespace lumigraf {

// Whether opening a design makes it ready to draw.
enum class LayerFiles {
    Load,  // template paths into the program's folders are moved into this copy's,
           // and watermark pictures, textures and patterns are read
    Leave, // fields only, exactly as the file holds them
};

// True for a name ending in ".wtl", in any letter case.
bool isTemplatePath(const std::string& path);

// The stack a design file holds: a template (*.WTL) or else a JSON design. Relative
// paths of a JSON design are taken from the design's folder. Errors name the file,
// except a file that is no template, refused with kNotATemplate as it stands.
LayerStack loadDesignFile(const std::string& path, LayerFiles files = LayerFiles::Load);

// Reads the pictures the layers name, as after opening a template. A file that is
// missing or unreadable leaves the layer as it was; no error.
void loadLayerFiles(LayerStack& stack);

} // namespace lumigraf
