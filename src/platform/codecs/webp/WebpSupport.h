#pragma once

#include "../../Codec.h"

#include <cstdint>
#include <webp/demux.h>

// Shared by the WebP reader, the animation reader and the writer.
namespace lumigraf::webp {

// WebP stores each side in 14 bits.
inline constexpr int kMaxSide = 16383;

// Owns a demuxer over data the caller keeps alive.
struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

Picture readPicture(ByteView data);
// The frames of an animated file as the GIF reader gives them (see WebpAnimation.cpp):
// fills color, alpha, frames, loopCount and the screen of `picture`.
void readAnimation(ByteView data, const WebPDemuxer* demux, Picture& picture);
// Sets the picture's colour (and alpha, when transparent) from decoded BGRA rows.
void takeBgra(const std::uint8_t* bgra, int width, int height, bool transparent, Picture& picture);
void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out);

// One form: true colour, with the picture's alpha when it has one.
inline constexpr WriterLimits kWriterLimits{
    .maxWidth = kMaxSide, .maxHeight = kMaxSide, .depths = kAnyDepth, .alpha = true};

} // namespace lumigraf::webp
