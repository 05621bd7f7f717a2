#pragma once

#include "../../Codec.h"

#include <optional>

namespace lumigraf {

// The eight ways of laying a picture's pixels out again without changing them,
// named by the EXIF Orientation value that asks for them: orientedBitmap(stored, v)
// shows what each does.
enum class JpegTurn {
    None = 1,
    Mirror = 2,       // left to right
    HalfTurn = 3,     // 180 degrees
    UpsideDown = 4,   // top to bottom
    Transpose = 5,    // along the main diagonal
    QuarterRight = 6, // a quarter turn clockwise
    Transverse = 7,   // along the other diagonal
    QuarterLeft = 8,  // a quarter turn counter-clockwise
};

// The size and chroma sampling of a JPEG as its header states them; nullopt when
// the data is no JPEG the lossless transform can take (CMYK, unusual sampling).
struct JpegLayout {
    int width = 0;
    int height = 0;
    ChromaSampling sampling = ChromaSampling::Default;
};
std::optional<JpegLayout> jpegLayout(ByteView jpeg);

// Whether the turn moves whole blocks only: a partial block at an edge that would
// come to lie on the top or left edge cannot be moved without decoding.
bool turnIsLossless(const JpegLayout& layout, JpegTurn turn);

// Lays the JPEG's compressed blocks out turned, without decoding them, so nothing of
// the picture is lost again; every marker of the source (EXIF, ICC, comments) is
// copied as it stands. False, and out untouched, when the turn is not lossless for
// this picture (see turnIsLossless). Throws Error (not naming a file) when the data
// is damaged.
bool turnJpegLosslessly(ByteView jpeg, JpegTurn turn, Bytes& out);

// Replaces the EXIF segment of a JPEG (APP1 "Exif\0\0") by exifBlock (without the
// signature), placed where the old one stood or after the JFIF header; an empty
// block only removes the old one. Throws Error when the data is no JPEG.
Bytes replaceJpegExif(ByteView jpeg, ByteView exifBlock);

} // namespace lumigraf
