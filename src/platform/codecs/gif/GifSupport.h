#pragma once

#include "../../Codec.h"

#include <string>

// What the GIF reader and writer share inside the codec.
namespace lumigraf::gif {

Picture readGif(ByteView data);
void writeGif(const Picture& picture, const WriteOptions& options, Bytes& out);

// A giflib error code as a message a person can read.
std::string errorMessage(int code);

} // namespace lumigraf::gif
