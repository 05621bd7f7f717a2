#pragma once

#include "Codec.h"

#include <string>

namespace lumigraf {

// Reads a whole file; throws Error naming the file.
Bytes readFileBytes(const std::string& path);

// Loads a picture by its extension, falling back to its content when the extension
// lies (a PNG named .jpg still loads). Throws Error naming the file.
Picture loadPicture(const std::string& path);
// The same for data in memory; `name` picks the reader by its extension.
Picture decodePicture(ByteView data, std::string_view name);

// A picture loaded to be shown small, and the size it is stored at.
struct ReducedPicture {
    Picture picture;
    int fullWidth = 0;
    int fullHeight = 0;
};

// Loads a picture that will be shown within boxWidth x boxHeight pixels. A JPEG is
// decoded at 1/2, 1/4 or 1/8 of its size when the result still covers the picture
// fitted into the box, several times faster than a whole decode; other formats load
// whole. Metadata (EXIF, resolution, bits per pixel) is that of loadPicture. Throws
// Error naming the file.
ReducedPicture loadReducedPicture(const std::string& path, int boxWidth, int boxHeight);

// Encodes by the extension of `name` (".png", "out.tif", "gif").
Bytes encodePicture(const Picture& picture, std::string_view name, const WriteOptions& options);
// Writes atomically: a failed write leaves whatever stood at path untouched.
void savePicture(const Picture& picture, const std::string& path, const WriteOptions& options);

// Lower-case extension of a path without the dot ("" when it has none).
std::string extensionOf(std::string_view path);

} // namespace lumigraf
