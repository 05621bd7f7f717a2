#pragma once

#include "platform/Codec.h"

namespace lumigraf {

// The writer settings a source file carries, for outputs that keep them (the
// general branch of a batch run): its colour depth (palette depths kept, anything
// deeper written as true colour), the JPEG quality its quantisation tables were
// made with and its chroma sampling, its TIFF compression, Targa run-length coding
// and icon size.
WriteOptions sourceWriteOptions(const Picture& source, ByteView file);

// The libjpeg quality (1 to 100) whose luminance table is nearest to the JPEG's
// first quantisation table; 0 when the data is no readable JPEG.
int estimateJpegQuality(ByteView jpeg);

} // namespace lumigraf
