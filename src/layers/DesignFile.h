#pragma once

#include "Layer.h"
#include "platform/Error.h"

#include <string>

namespace lumigraf {

// Whether opening a design makes it ready to draw.
enum class LayerFiles {
    Load,    // template paths into the program's folders are moved into this copy's,
             // and watermark pictures, textures and patterns are read; one that cannot
             // be read leaves its layer without it (the editor opens the design anyway)
    Require, // the same, except that a file a layer names and draws with must be read,
             // and an image layer must name one: LayerFileError otherwise, before
             // anything is drawn
    Leave,   // fields only, exactly as the file holds them
};

// A file a design's layer names cannot be used: "layer 1 (image): logo.png: the file
// does not exist". The design itself is sound, so this is a failed piece of work
// rather than a wrong design.
class LayerFileError : public Error {
public:
    using Error::Error;
};

// True for a name ending in ".wtl", in any letter case.
bool isTemplatePath(const std::string& path);

// The stack a design file holds: a template (*.WTL) or else a JSON design. Relative
// paths of a JSON design are taken from the design's folder. Errors name the file,
// except a file that is no template, refused with kNotATemplate as it stands.
LayerStack loadDesignFile(const std::string& path, LayerFiles files = LayerFiles::Load);

// Reads the pictures the layers name, as after opening a template. With Load a file
// that is missing or unreadable leaves the layer as it was, no error; with Require it
// throws LayerFileError unless the layer is switched off or does not draw with that
// file (a texture or pattern whose element is off). Leave reads nothing.
void loadLayerFiles(LayerStack& stack, LayerFiles files = LayerFiles::Load);

} // namespace lumigraf
