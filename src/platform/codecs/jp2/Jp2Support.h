#pragma once

#include "../../Codec.h"

#include <cstdint>
#include <memory>
#include <openjpeg.h>

// Shared by the parts of the JPEG 2000 reader: layout detection, the header check
// done before OpenJPEG allocates anything, the decode, and the conversion to pixels.
namespace lumigraf::jp2 {

enum class Container {
    None,
    Jp2,        // the box-structured file format
    Codestream, // a bare codestream (.j2k, .jpc, .j2c)
};

Container containerOf(ByteView data);

// What the SIZ segment of the codestream says, already checked against our limits.
struct CodestreamSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t components = 0;
    std::uint64_t tiles = 0;
};

// Throws Error when the codestream header is missing, damaged, or claims a size,
// a component count or a tile count we refuse.
CodestreamSize readCodestreamSize(ByteView data, Container container);

struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

// The fully decoded image; throws Error on damaged or truncated data.
ImagePtr decodeImage(ByteView data, Container container);

// 8-bit BGR (and alpha) from the decoded components, whatever their colour space,
// precision, signedness and subsampling.
Picture toPicture(const opj_image_t& image);

Picture readPicture(ByteView data);

} // namespace lumigraf::jp2
