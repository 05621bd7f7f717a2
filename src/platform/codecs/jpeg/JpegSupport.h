#pragma once

#include "../../Codec.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

namespace lumigraf::jpeg {

// libjpeg reports a fatal error by calling error_exit, which must not return. Ours
// keeps the message and jumps back to the setjmp of the entry function that made
// the libjpeg object, which then throws. Nothing is ever printed.
struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer is also ours
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
    // The first warning libjpeg gave (corrupt data it decoded around); empty if none.
    char warning[JMSG_LENGTH_MAX];
};

// Points the object's error handling at manager.
jpeg_error_mgr* useErrorManager(ErrorManager& manager);

// Ends the libjpeg call in progress with our own message, as error_exit does.
[[noreturn]] void fail(j_common_ptr cinfo, const char* message);

// A progress monitor that ends a decode after 500 scans: each scan of a progressive
// file costs a pass over the whole picture, so a small file repeating scans could
// keep a reader busy for hours.
void limitScans(j_common_ptr cinfo);

// Asks a decompressor to keep the segments keptMetadata reads (before its header is
// read), and reads them: the EXIF block without "Exif\0\0", the ICC profile and the
// JFIF resolution in dots per inch.
void keepMetadataSegments(jpeg_decompress_struct& cinfo);
void keptMetadata(jpeg_decompress_struct& cinfo, Picture& picture);

// Compressed data goes straight into a caller's vector, which grows by doubling and
// is cut to the data's size when the compression ends. Its size on entry is the
// first buffer's (at least 4096 bytes are taken).
struct VectorDestination {
    jpeg_destination_mgr pub; // first, so libjpeg's pointer is also ours
    Bytes* out;
    explicit VectorDestination(Bytes& target);
};

Picture readJpeg(ByteView data);
// Decodes the file from its current position at 1/8, 1/4 or 1/2 of the stored size
// (see reducedScale), several times faster than a whole decode; fullWidth and
// fullHeight receive the stored size. The file is read in small pieces as the decode
// goes, so no buffer of the whole file is filled.
Picture readJpegReduced(std::FILE* file, int boxWidth, int boxHeight, int& fullWidth,
                        int& fullHeight);
// The denominator, 1, 2, 4 or 8, of the largest reduction whose result still covers a
// width x height picture fitted into boxWidth x boxHeight keeping its aspect ratio
// (sizes rounded up). 1 when the picture is not larger than that.
int reducedScale(int width, int height, int boxWidth, int boxHeight);
void writeJpeg(const Picture& picture, const WriteOptions& options, Bytes& out);
// libjpeg refuses larger sides. Every depth is written as true colour and an alpha
// plane is dropped: the format has neither palettes nor alpha.
inline constexpr WriterLimits kWriterLimits{.maxWidth = JPEG_MAX_DIMENSION,
                                            .maxHeight = JPEG_MAX_DIMENSION};

} // namespace lumigraf::jpeg
