#pragma once

#include "Layer.h"

#include <string>
#include <string_view>

namespace lumigraf {

// A layer stack as JSON, for people and scripts:
//   {"layers": [{"kind": "text", "Lines": ["(c) 2024"], "Alpha": 128}, ...]}
// "kind" is one of text, image, frame, crop, resize, rename. The other keys are the
// names of the layer's fields: its settings record's fields, its strings (Lines,
// FontName, FileName, TextureFile, PatternFile, NamePattern, ExtensionPattern), for a
// text or image layer Anchor ("Center", "Up", "RightUp", ... "LeftUp") and Margin
// (0..0.5 of the picture's shorter side), for a resize layer WidthPercent and
// HeightPercent (percentage mode), and Enabled. A key
// left out keeps a new layer's value. Flags take true or false (or 0 and 1), colours
// an integer with red in the low byte or "#RRGGBB". "padding" maps the offset of a
// run of padding bytes in the record to its bytes, when they are not all zero.

// The stack a design holds. Relative file names are taken from designFolder. Anything
// that is not a field of the layer, or not a value the field can take, is refused with
// an Error naming the layer's index and the key. No file is loaded.
LayerStack parseDesignJson(std::string_view json, const std::string& designFolder);

// How a design's file names are read: relative ones from the design's folder (what a
// person writes), or exactly as they stand (what a template holds; "paths": "as
// stored" at the top of the design). A Windows path ("C:\\...", "\\\\server\\...") is
// never taken from the design's folder.
enum class DesignPaths { RelativeToDesign, AsStored };

// Every field of every layer, by name; parseDesignJson reads it back to the same bytes.
std::string designJson(const LayerStack& stack, DesignPaths paths = DesignPaths::RelativeToDesign);

} // namespace lumigraf
