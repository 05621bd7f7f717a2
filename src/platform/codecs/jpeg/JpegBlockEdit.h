#pragma once

#include "../../Codec.h"
#include "../../FastBitmap.h"
#include "../../PixelRect.h"

#include <memory>
#include <vector>

namespace lumigraf::jpeg {

// A JPEG file changed block by block. The file's quantised DCT blocks are read once;
// only the blocks under a mark are turned into pixels, drawn on, and transformed and
// quantised again with the file's own tables, and every other block is written back
// exactly as it was read. Outside the mark the written file decodes to the very
// pixels of the source, and the work is the entropy decoding and encoding alone.
//
// Pixels are made and taken in whole MCUs (8 x 8 to 32 x 32 pixels, the file's
// chroma sampling decides), through libjpeg itself: the MCUs are copied into a small
// JPEG that libjpeg decodes, with one more MCU all round so that chroma upsampling at
// their edges sees what it sees in the whole picture; and the drawn pixels are
// encoded by libjpeg with the file's tables and read back as blocks. So the pixels
// inside the mark are those a whole decode gives, and the blocks those a whole encode
// gives, but for the tables.
// The APP1 segment JPEG outputs carry an EXIF block in: "Exif\0\0" and the block.
// Empty when the block is empty or too large for a marker segment.
Bytes exifSegment(ByteView exif);

class JpegBlockEdit {
public:
    // Reads the blocks and the markers a picture carries. Null when the file is one
    // this does not edit: CMYK or YCCK, or one whose scans were coded with a table
    // it later replaced. Throws Error when the data is no JPEG libjpeg reads
    // (truncated included). With a colourQuality (1 to 100) a grey file is opened as
    // colour, to be drawn on in colour: its luminance blocks and table as they are,
    // neutral chroma at 4:2:0 with libjpeg's chrominance table for that quality.
    static std::unique_ptr<JpegBlockEdit> open(ByteView data, int colourQuality = 0);
    ~JpegBlockEdit();
    JpegBlockEdit(const JpegBlockEdit&) = delete;
    JpegBlockEdit& operator=(const JpegBlockEdit&) = delete;

    int width() const;
    int height() const;
    bool grey() const;
    // The size of one MCU in pixels.
    int mcuWidth() const;
    int mcuHeight() const;
    // What the file carries: the EXIF block without "Exif\0\0", the ICC profile, and
    // the resolution in dots per inch of its JFIF segment (0 when it states none).
    const Bytes& exif() const;
    const Bytes& icc() const;
    double xResolution() const;
    double yResolution() const;

    // Decodes every MCU that area touches and that is not decoded yet into canvas,
    // a bitmap of the picture's size whose other pixels are not read or written.
    void decode(FastBitmap& canvas, PixelRect area);
    // The share (0 to 1) of the picture's MCUs decoded so far.
    double decodedShare() const;
    // Transforms and quantises every decoded MCU again from canvas, in place of the
    // blocks read.
    void encodeDecoded(const FastBitmap& canvas);

    // One pixel per 8 x 8 luminance block, its mean colour: the picture at an eighth
    // of its size, for an EXIF thumbnail, without decoding it.
    FastBitmap blockMeans() const;

    // Writes the blocks as a baseline JPEG with a JFIF segment (the resolution in
    // dots per inch when both are positive), an APP1 segment holding app1 when it is
    // not empty, and the ICC profile.
    void write(Bytes& out, ByteView app1, ByteView icc, double xResolution,
               double yResolution) const;

private:
    struct State;
    explicit JpegBlockEdit(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

} // namespace lumigraf::jpeg
