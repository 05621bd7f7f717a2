#include "../../Codec.h"
#include "../../Error.h"
#include "../../Limits.h"

#include <algorithm>
#include <cstdint>
#include <string>

// Wireless bitmaps of type 0: a type field, a fixed header byte, the width and height,
// then rows of one bit per pixel (1 = white), each padded to a byte.
namespace lumigraf {

namespace {

struct WbmpHeader {
    std::uint32_t type = 0;
    std::uint8_t fixedHeader = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t size = 0; // bytes the header takes

    std::uint64_t rowBytes() const { return (std::uint64_t(width) + 7) / 8; }
    std::uint64_t dataBytes() const { return rowBytes() * height; }
};

// Integers are stored seven bits a byte, most significant first, with the top bit set on
// every byte but the last. Four bytes (28 bits) are more than any picture needs.
// Returns what is wrong, or null.
const char* readInteger(ByteView data, std::size_t& pos, std::uint32_t& value) {
    value = 0;
    for (int count = 0; count < 4; ++count) {
        if (pos >= data.size()) {
            return "truncated WBMP data";
        }
        const std::uint8_t byte = data[pos++];
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return nullptr;
        }
    }
    return "invalid WBMP header: a number longer than four bytes";
}

// Returns what is wrong, or null.
const char* parseHeader(ByteView data, WbmpHeader& header) {
    std::size_t pos = 0;
    if (const char* fault = readInteger(data, pos, header.type)) {
        return fault;
    }
    if (pos >= data.size()) {
        return "truncated WBMP data";
    }
    header.fixedHeader = data[pos++];
    if (const char* fault = readInteger(data, pos, header.width)) {
        return fault;
    }
    if (const char* fault = readInteger(data, pos, header.height)) {
        return fault;
    }
    header.size = pos;
    return nullptr;
}

// The format has no signature, so recognising it asks for everything to fit: type 0, no
// extension headers, a plausible size, and exactly the bytes that size needs.
bool matches(ByteView head) {
    WbmpHeader header;
    return head.size() >= 4 && head[0] == 0 && !parseHeader(head, header) && header.type == 0 &&
           header.fixedHeader == 0 && header.width > 0 && header.height > 0 &&
           header.width <= kMaxDimension && header.height <= kMaxDimension &&
           head.size() - header.size == header.dataBytes();
}

Picture read(ByteView data) {
    WbmpHeader header;
    if (const char* fault = parseHeader(data, header)) {
        throw Error(fault);
    }
    if (header.type != 0) {
        throw Error("unsupported WBMP type " + std::to_string(header.type));
    }
    if (header.fixedHeader != 0) {
        throw Error("WBMP extension headers are not supported");
    }
    checkDimensions(header.width, header.height);
    if (data.size() - header.size < header.dataBytes()) {
        throw Error("truncated WBMP data");
    }

    Picture picture;
    picture.color = FastBitmap(static_cast<int>(header.width), static_cast<int>(header.height),
                               FastBitmap::Uninitialized{});
    picture.format = "WBMP";
    picture.bitsPerPixel = 1;
    picture.palette = {{0, 0, 0}, {255, 255, 255}};
    const std::uint8_t* bits = data.data() + header.size;
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* out = picture.color.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const bool white = (bits[x / 8] >> (7 - x % 8)) & 1;
            std::fill_n(out + 3 * x, 3, white ? 255 : 0);
        }
        bits += header.rowBytes();
    }
    return picture;
}

} // namespace

extern const Codec wbmpCodec{"WBMP", {"wbmp"}, matches, read, nullptr};

} // namespace lumigraf
