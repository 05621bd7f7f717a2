#pragma once

#include "../../Codec.h"

#include <string>

// What the GIF reader and writer share inside the codec.
namespace lumigraf::gif {

// Every frame with its rectangle, indices in display order (interlacing undone),
// palette and control; `color` is the first frame as it first appears on a white
// screen, with an alpha plane (0 where transparent or uncovered) only when the
// frame leaves part of the screen see-through. A file whose trailer is missing, or
// replaced by padding, reads up to its last whole frame.
Picture readGif(ByteView data);
// A picture with two or more frames is written as a looping animation composed from
// its frames (its `color` is not used); any other picture as one frame of
// options.bits (1 to 8, 8 otherwise), with options.transparent and alpha below 128
// written as a transparent palette entry.
void writeGif(const Picture& picture, const WriteOptions& options, Bytes& out);
// The screen's sides are 16-bit fields. Any depth is taken (see writeGif), and alpha
// becomes a transparent palette entry, not a plane.
inline constexpr WriterLimits kWriterLimits{.maxWidth = 0xFFFF, .maxHeight = 0xFFFF};

// A giflib error code as a message a person can read.
std::string errorMessage(int code);

} // namespace lumigraf::gif
