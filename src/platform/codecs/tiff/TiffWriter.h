#pragma once

#include "../../Codec.h"

namespace lumigraf::tiff {

// Encodes one picture as a single-directory TIFF.
void writeTiff(const Picture& picture, const WriteOptions& options, Bytes& out);

} // namespace lumigraf::tiff
