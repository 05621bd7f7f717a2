#pragma once

#include "../../Codec.h"

#include <libheif/heif.h>
#include <memory>
#include <string>

// Shared by the HEIF reader and the AVIF writer: the brands of the ftyp box, the
// owners of libheif's objects and the EXIF clean-up.
namespace lumigraf::heif {

// libheif's own limit for an item's side, which it refuses to reach: the reader holds
// every item to it, and the writer makes nothing the reader would refuse.
inline constexpr int kItemSideLimit = 32768;

enum class Family {
    None,
    Hevc, // HEIC and HEIF images coded with HEVC, or any other codec but AV1
    Av1,  // AVIF
};

// The family the file's ftyp box names among its brands; None for anything else,
// including ISO media files such as MP4 videos.
Family familyOf(ByteView head);

// Loads libheif's decoders and encoders once per process.
void initialise();

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct EncoderDeleter {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};
using ContextPtr = std::unique_ptr<heif_context, ContextDeleter>;
using HandlePtr = std::unique_ptr<heif_image_handle, HandleDeleter>;
using ImagePtr = std::unique_ptr<heif_image, ImageDeleter>;
using EncoderPtr = std::unique_ptr<heif_encoder, EncoderDeleter>;

// Throws Error starting with `what` when libheif reports a failure.
void check(const heif_error& error, const std::string& what);

// The TIFF-structured block of an "Exif" metadata item: libheif hands the item with
// its 4-byte offset to the TIFF header, and some writers put "Exif\0\0" there too.
// Empty when the item holds no TIFF header.
Bytes exifFromItem(ByteView item);

// Sets an Orientation tag in IFD0 of a TIFF-structured block to 1, in place: the
// decoder has turned the pixels by the file's own transforms already.
void setOrientationUpright(Bytes& exif);

// What the file says of its primary image's canvas, read from its boxes.
struct Canvas {
    enum class Kind {
        Coded,      // a coded picture, or boxes libheif itself will refuse
        Derived,    // a grid of tiles or an overlay whose descriptor gives the size
        Unreadable, // a grid or overlay whose descriptor lies outside its box
    };
    Kind kind = Kind::Coded;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// libheif allocates a grid or overlay at the size its descriptor gives, which need
// not agree with the size its ispe box states.
Canvas primaryCanvas(ByteView file);

// Whether every picture a derived one (grid, overlay, identity) is made from is an
// item of a kind libheif decodes. libheif 1.15 aborts the process on a reference to
// an item that is not one.
bool derivationsResolve(ByteView file);

Picture readPicture(ByteView data);
void encodeAvif(const Picture& picture, const WriteOptions& options, Bytes& out);

} // namespace lumigraf::heif
