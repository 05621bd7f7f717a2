#pragma once

#include "../../Codec.h"

// Shared by the parts of the camera raw reader.
namespace lumigraf::raw {

// "II*\0" or "MM\0*": the layout most raw formats (NEF, CR2, DNG, PEF ...) share
// with ordinary TIFF pictures.
bool isTiffStructured(ByteView data);

// True when a TIFF-structured file's first directories, or the values and strips
// they point at, lie past the end of the data: the file was cut short.
bool tiffDirectoryIsCut(ByteView data);

// Signatures of the raw formats that are not TIFF-structured.
bool hasOwnRawSignature(ByteView data);

// LibRaw recognises the data as a raw picture of a camera it knows.
bool libRawIdentifies(ByteView data);

// The full decode: demosaiced with the camera's white balance, in sRGB, 8 bits.
Picture readPicture(ByteView data);

} // namespace lumigraf::raw
