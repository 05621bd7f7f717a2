/*
 * Recognises PCX and DCX data and bundles the check, the reader and the writer into one Codec
 * entry. matches accepts a DCX magic outright and otherwise judges the header fields, which
 * parseHeader picks out of the raw bytes by fixed offset.
 */
#include "PcxFormat.h"

#include <algorithm>

namespace lumigraf::pcx {

Header parseHeader(const std::uint8_t* p) {
    Header header;
    header.manufacturer = p[0];
    header.version = p[1];
    header.encoding = p[2];
    header.bitsPerPixel = p[3];
    header.xMin = le16(p + 4);
    header.yMin = le16(p + 6);
    header.xMax = le16(p + 8);
    header.yMax = le16(p + 10);
    header.horizontalDpi = le16(p + 12);
    header.verticalDpi = le16(p + 14);
    // The 48 palette bytes fill offsets 16 to 63. Byte 64 is skipped, so planes sits at 65.
    std::copy_n(p + 16, header.egaPalette.size(), header.egaPalette.begin());
    header.planes = p[65];
    header.bytesPerLine = le16(p + 66);
    return header;
}

bool isDcx(ByteView data) {
    // Eight bytes cover the magic and the first page offset, which readFirstDcxPage reads without
    // a length check of its own.
    return data.size() >= 8 && le32(data.data()) == kDcxMagic;
}

namespace {

// PCX has no magic number, only a manufacturer byte; the fields after it must agree.
bool matches(ByteView head) {
    if (isDcx(head)) {
        return true;
    }
    if (head.size() < 4 || head[0] != kManufacturer || head[2] != 1) {
        return false;
    }
    const int version = head[1];
    const int bits = head[3];
    if (version > 5 || version == 1 || (bits != 1 && bits != 2 && bits != 4 && bits != 8)) {
        return false;
    }
    // A shorter head is judged by its first four bytes alone, since parseHeader reads as far as
    // offset 67.
    if (head.size() >= kHeaderSize) {
        const Header header = parseHeader(head.data());
        return header.xMax >= header.xMin && header.yMax >= header.yMin && header.planes >= 1 &&
               header.planes <= 4 && header.bytesPerLine > 0;
    }
    return true;
}

Picture read(ByteView data) {
    return readPicture(data);
}

void write(const Picture& picture, const WriteOptions& options, Bytes& out) {
    writePicture(picture, options, out);
}

} // namespace

} // namespace lumigraf::pcx

namespace lumigraf {

extern const Codec pcxCodec{"PCX",     {"pcx", "dcx"}, pcx::matches,
                            pcx::read, pcx::write,     pcx::kWriterLimits};

} // namespace lumigraf
