#pragma once

#include "platform/FastBitmap.h"

#include <string>

namespace lumigraf::editor {

// The 66 x 66 box of one picture as the strip shows it: white, the picture flattened
// onto white (transparent parts become white), fitted keeping its proportions and
// centred. JPEG pictures are decoded reduced, as large as the box needs. Throws Error
// naming the file when it cannot be read.
FastBitmap libraryThumbnail(const std::string& path);

} // namespace lumigraf::editor
