#pragma once

#include "platform/Picture.h"

#include <string>
#include <vector>

namespace lumigraf {

inline constexpr const char* kTransparencyLost =
    "its transparency is not kept: the design changes the picture's size or turns it";

// Whether two extensions (lower case, with the dot) name one picture format.
bool sameFormat(const std::string& sourceExtension, const std::string& outputExtension);

// Whether the writer for an extension keeps an alpha plane.
bool writerKeepsAlpha(const std::string& extension);

// What a picture written again in its own format loses beside the composition: the
// further pages or icon sizes of its file, the further frames of a WebP animation
// and samples deeper than 8 bits.
std::vector<std::string> formatLosses(const Picture& source);

// Whether any frame of an animated picture has a transparent colour.
bool hasTransparentFrames(const Picture& source);

// Keeps the transparency of the areas of a picture that no layer drew on. Layers
// draw on a flattened copy; afterwards every pixel the layers left as it was gets
// its stored colour and alpha back, and every pixel they changed is opaque.
class KeptTransparency {
public:
    KeptTransparency(Picture source, const FastBitmap& flattened);
    // Restores `out` (the composed picture). False, and `out` untouched, when the
    // composition changed the picture's size.
    bool restore(Picture& out) const;

private:
    Picture m_source;
    FastBitmap m_flattened;
};

} // namespace lumigraf
