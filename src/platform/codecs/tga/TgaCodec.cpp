/*
 * Reads the fixed TGA header, judges whether it describes a picture the reader can decode, and
 * registers the format with its detector, reader and writer. Detection and decoding share the same
 * header test: the detector takes an empty fault text as a pass, while the reader throws that text
 * as its error. Header parsing checks no length, so both compare the data with kHeaderSize first.
 */
#include "../../Error.h"
#include "TgaFormat.h"

#include <cstring>

namespace lumigraf::tga {

// Bytes 8 to 11, the picture's origin on screen, are skipped. The caller must supply at least 18
// bytes, as p[17] is read unchecked.
Header parseHeader(ByteView data) {
    const std::uint8_t* p = data.data();
    Header header;
    header.idLength = p[0];
    header.colorMapType = p[1];
    header.imageType = p[2];
    header.colorMapFirst = le16(p + 3);
    header.colorMapLength = le16(p + 5);
    header.colorMapEntryBits = p[7];
    header.width = le16(p + 12);
    header.height = le16(p + 14);
    header.pixelBits = p[16];
    header.descriptor = p[17];
    return header;
}

namespace {

bool isMapEntrySize(int bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

std::string headerFault(const Header& header) {
    const int type = header.imageType;
    // Only these six types may go on to baseType(), which subtracts 8 from anything from 9 up:
    // type 32 would become 24 and be judged as grey.
    if (type != kColorMapped && type != kTrueColor && type != kGrey && type != kRleColorMapped &&
        type != kRleTrueColor && type != kRleGrey) {
        return "unsupported TGA image type " + std::to_string(type);
    }
    if (header.colorMapType > 1) {
        return "unknown TGA colour map type " + std::to_string(header.colorMapType);
    }
    const int bits = header.pixelBits;
    bool depthOk = false;
    switch (header.baseType()) {
    case kColorMapped:
        if (header.colorMapType != 1 || header.colorMapLength == 0 ||
            !isMapEntrySize(header.colorMapEntryBits)) {
            return "damaged TGA colour map description";
        }
        depthOk = bits == 8 || bits == 16;
        break;
    case kTrueColor:
        depthOk = bits == 15 || bits == 16 || bits == 24 || bits == 32;
        break;
    default:
        depthOk = bits == 8 || bits == 16;
        break;
    }
    if (!depthOk) {
        return "unsupported TGA depth of " + std::to_string(bits) + " bits for image type " +
               std::to_string(type);
    }
    if (header.descriptor & kInterleaveMask) {
        return "interleaved TGA rows are not supported";
    }
    return {};
}

// The signature counts its closing NUL, so it fills the last 18 bytes of the 26-byte footer, after
// 8 bytes of offsets that are not examined.
bool hasFooter(ByteView data) {
    return data.size() >= kHeaderSize + kFooterSize &&
           std::memcmp(data.data() + data.size() - (kFooterSize - 8), kFooterSignature,
                       sizeof kFooterSignature) == 0;
}

namespace {

// Attribute bit counts that real writers put beside each depth.
bool plausibleAttributeBits(const Header& header) {
    const int attributes = header.attributeBits();
    if (header.baseType() == kColorMapped) {
        return attributes == 0 || attributes == 1 || attributes == 8;
    }
    switch (header.pixelBits) {
    case 15:
    case 16:
        return attributes == 0 || attributes == 1 ||
               (header.baseType() == kGrey && attributes == 8);
    case 32:
        return attributes == 0 || attributes == 8;
    default:
        return attributes == 0;
    }
}

// Targa has no signature, so content detection rests on a header that hangs together,
// and raw data that fits the file. It comes after the formats that do have a
// signature, yet it must not claim their files either.
bool matches(ByteView head) {
    if (head.size() < kHeaderSize) {
        return false;
    }
    const Header header = parseHeader(head);
    if (!headerFault(header).empty()) {
        return false;
    }
    // A footer settles the matter; the stricter tests below are for files without one.
    if (hasFooter(head)) {
        return true;
    }
    if (header.width == 0 || header.height == 0 || !plausibleAttributeBits(header)) {
        return false;
    }
    if (header.colorMapType == 0 && (header.colorMapFirst != 0 || header.colorMapLength != 0)) {
        return false;
    }
    // headerFault checks the entry size only for colour-mapped types, but a true-colour or grey
    // file may carry a map too, and its size counts in the start computed next.
    if (header.colorMapType == 1 && !isMapEntrySize(header.colorMapEntryBits)) {
        return false;
    }
    const std::size_t start = kHeaderSize + header.idLength + header.colorMapBytes();
    const std::size_t pixelBytes =
        std::size_t(header.width) * header.height * ((header.pixelBits + 7) / 8);
    // The packed length is unknown without walking the packets, so one byte after the map is
    // enough here.
    if (header.runLength()) {
        return start < head.size();
    }
    // Bytes after the pixels are allowed. A 10 x 10 picture at 24 bits without ID or map needs 18
    // + 300 = 318 bytes.
    return start + pixelBytes <= head.size();
}

Picture read(ByteView data) {
    return readPicture(data);
}

void write(const Picture& picture, const WriteOptions& options, Bytes& out) {
    writePicture(picture, options, out);
}

} // namespace

} // namespace lumigraf::tga

namespace lumigraf {

extern const Codec tgaCodec{
    "TGA",        {"tga", "kvo", "targa", "vda", "icb", "vst"},
    tga::matches, tga::read,
    tga::write,   tga::kWriterLimits,
};

} // namespace lumigraf
