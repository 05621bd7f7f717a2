/*
 * Changes JPEG data without decoding it to pixels: turns a picture by rearranging its compressed
 * blocks, and swaps its EXIF segment. A turn goes from the layout in the header to a check of the
 * edge blocks and then to TurboJPEG, whose handle and buffer belong to small owner classes. An
 * unusable layout or a lossy turn gives false, while a failure in the transform itself throws. The
 * EXIF replacement does without TurboJPEG and copies marker segments one by one up to the scan.
 */
#include "JpegTransform.h"

#include "../../Error.h"

#include <cstring>
#include <turbojpeg.h>

namespace lumigraf {

namespace {

constexpr std::uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
// A marker segment holds at most 65533 bytes after its length field.
constexpr std::size_t kMaxSegmentData = 65533;

// Owns a TurboJPEG handle.
class TjHandle {
public:
    explicit TjHandle(tjhandle handle) : m_handle(handle) {
        if (!m_handle) {
            throw Error("cannot start the JPEG transform");
        }
    }
    ~TjHandle() { tjDestroy(m_handle); }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
    tjhandle get() const { return m_handle; }
    std::string message() const { return tjGetErrorStr2(m_handle); }

private:
    tjhandle m_handle;
};

// Owns a buffer TurboJPEG allocated.
class TjBuffer {
public:
    TjBuffer() = default;
    ~TjBuffer() { tjFree(data); }
    TjBuffer(const TjBuffer&) = delete;
    TjBuffer& operator=(const TjBuffer&) = delete;
    // Null and zero make tjTransform allocate the buffer itself, which is why the destructor uses
    // tjFree.
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

ChromaSampling samplingOf(int tjSampling) {
    switch (tjSampling) {
    case TJSAMP_444:
        return ChromaSampling::S444;
    case TJSAMP_422:
        return ChromaSampling::S422;
    case TJSAMP_420:
        return ChromaSampling::S420;
    case TJSAMP_GRAY:
        return ChromaSampling::Grey;
    case TJSAMP_440:
        return ChromaSampling::S440;
    case TJSAMP_411:
        return ChromaSampling::S411;
    default:
        return ChromaSampling::Default;
    }
}

// Pixels across one MCU, the unit a transform moves whole: 8 times the horizontal luma factor, so
// 4:1:1 with factor 4 gives 32.
int mcuWidth(ChromaSampling sampling) {
    switch (sampling) {
    case ChromaSampling::S422:
    case ChromaSampling::S420:
        return 16;
    case ChromaSampling::S411:
        return 32;
    default:
        return 8;
    }
}

int mcuHeight(ChromaSampling sampling) {
    return sampling == ChromaSampling::S420 || sampling == ChromaSampling::S440 ? 16 : 8;
}

int tjOperation(JpegTurn turn) {
    switch (turn) {
    case JpegTurn::None:
        return TJXOP_NONE;
    case JpegTurn::Mirror:
        return TJXOP_HFLIP;
    case JpegTurn::HalfTurn:
        return TJXOP_ROT180;
    case JpegTurn::UpsideDown:
        return TJXOP_VFLIP;
    case JpegTurn::Transpose:
        return TJXOP_TRANSPOSE;
    case JpegTurn::QuarterRight:
        return TJXOP_ROT90;
    case JpegTurn::Transverse:
        return TJXOP_TRANSVERSE;
    case JpegTurn::QuarterLeft:
        return TJXOP_ROT270;
    }
    return TJXOP_NONE;
}

// A progressive source stays progressive: its frame header is SOF2.
bool isProgressive(ByteView jpeg) {
    // Starts behind the two SOI bytes and hops from marker to marker. Four bytes must remain for a
    // marker and its length.
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        if (jpeg[at] != 0xFF) {
            return false;
        }
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xC2) {
            return true;
        }
        // C4, C8 and CC lie in the range of the frame markers but are no frame headers, so the
        // walk goes on past them.
        if (marker == 0xDA || (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC)) {
            return false; // another frame type, or the scan data begins
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 20.
        at += 2 + ((std::size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
    }
    return false;
}

// The length includes its own two bytes, so a signature needs at least 8. The caller must first
// check that the segment lies within the data.
bool isExifSegment(ByteView jpeg, std::size_t at, std::size_t length) {
    return jpeg[at + 1] == 0xE1 && length >= 2 + sizeof kExifSignature &&
           std::memcmp(&jpeg[at + 4], kExifSignature, sizeof kExifSignature) == 0;
}

} // namespace

std::optional<JpegLayout> jpegLayout(ByteView jpeg) {
    TjHandle handle(tjInitDecompress());
    int width = 0;
    int height = 0;
    int sampling = -1;
    int colourSpace = -1;
    if (tjDecompressHeader3(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                            &width, &height, &sampling, &colourSpace) != 0) {
        return std::nullopt;
    }
    const ChromaSampling known = samplingOf(sampling);
    if (known == ChromaSampling::Default || colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK) {
        return std::nullopt;
    }
    return JpegLayout{width, height, known};
}

// The turns are grouped by which source edge ends up at the top or left. At 4:2:0, 1024 x 750 is
// whole across but not down (750 % 16 is 14), so Mirror and QuarterLeft pass while UpsideDown and
// QuarterRight fail.
bool turnIsLossless(const JpegLayout& layout, JpegTurn turn) {
    const bool wholeAcross = layout.width % mcuWidth(layout.sampling) == 0;
    const bool wholeDown = layout.height % mcuHeight(layout.sampling) == 0;
    switch (turn) {
    case JpegTurn::None:
    case JpegTurn::Transpose:
        return true;
    case JpegTurn::Mirror:
    case JpegTurn::QuarterLeft:
        return wholeAcross;
    case JpegTurn::UpsideDown:
    case JpegTurn::QuarterRight:
        return wholeDown;
    case JpegTurn::HalfTurn:
    case JpegTurn::Transverse:
        return wholeAcross && wholeDown;
    }
    return false;
}

bool turnJpegLosslessly(ByteView jpeg, JpegTurn turn, Bytes& out) {
    const std::optional<JpegLayout> layout = jpegLayout(jpeg);
    if (!layout || !turnIsLossless(*layout, turn)) {
        return false;
    }
    TjHandle handle(tjInitTransform());
    tjtransform transform{};
    transform.op = tjOperation(turn);
    // PERFECT makes the transform fail instead of leaving partial edge blocks unturned, a second
    // check behind turnIsLossless.
    transform.options = TJXOPT_PERFECT | (isProgressive(jpeg) ? TJXOPT_PROGRESSIVE : 0);
    TjBuffer result;
    if (tjTransform(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1,
                    &result.data, &result.size, &transform, 0) != 0) {
        throw Error("cannot turn the JPEG: " + handle.message());
    }
    out.assign(result.data, result.data + result.size);
    return true;
}

Bytes replaceJpegExif(ByteView jpeg, ByteView exifBlock) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) {
        throw Error("not JPEG data");
    }
    Bytes segment;
    if (!exifBlock.empty()) {
        // A block of 1000 bytes gives 2 + 6 + 1000 = 1008, stored high byte first as 03 F0. The
        // largest block that fits is 65527 bytes.
        const std::size_t length = 2 + sizeof kExifSignature + exifBlock.size();
        if (length - 2 > kMaxSegmentData) {
            throw Error("the EXIF data is too large for a JPEG marker");
        }
        segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                   static_cast<std::uint8_t>(length & 0xFF)};
        segment.insert(segment.end(), kExifSignature, kExifSignature + sizeof kExifSignature);
        segment.insert(segment.end(), exifBlock.begin(), exifBlock.end());
    }
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t at = 2;
    bool placed = false;
    // Markers before the first scan; everything from the scan on is copied whole.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const std::size_t length = (std::size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
        // Must precede isExifSegment and the copy, which rely on it. A length below 2 would not
        // even cover its own field.
        if (length < 2 || at + 2 + length > jpeg.size()) {
            throw Error("damaged JPEG marker");
        }
        const bool jfif = jpeg[at + 1] == 0xE0;
        if (isExifSegment(jpeg, at, length)) {
            if (!placed) {
                out.insert(out.end(), segment.begin(), segment.end());
                placed = true;
            }
        } else {
            // The new segment goes ahead of the first one that is not APP0, so a JFIF header keeps
            // its place right after SOI. With an empty exifBlock the segment is empty and the
            // insert adds nothing.
            if (!placed && !jfif) {
                out.insert(out.end(), segment.begin(), segment.end());
                placed = true;
            }
            out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                       jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        }
        at += 2 + length;
    }
    // Still unplaced when only APP0 segments, or none at all, came before the scan.
    if (!placed) {
        out.insert(out.end(), segment.begin(), segment.end());
    }
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    return out;
}

} // namespace lumigraf
