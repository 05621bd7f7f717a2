#include "../../Error.h"
#include "../../Limits.h"
#include "Jp2Support.h"

#include <algorithm>
#include <cstring>

namespace lumigraf::jp2 {

namespace {

const std::uint8_t kJp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                      0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
const std::uint8_t kCodestreamSignature[] = {0xFF, 0x4F, 0xFF, 0x51}; // SOC then SIZ

// Real pictures have 1 to 4 components (5 with CMYK and alpha). OpenJPEG keeps
// per-tile, per-component coding state, so both counts are bounded before it reads
// the header: a few hundred bytes can otherwise claim gigabytes of bookkeeping.
constexpr std::uint32_t kMaxComponents = 16;
constexpr std::uint64_t kMaxTiles = 16384;
constexpr std::uint64_t kMaxTileComponents = 65536;

std::uint32_t big16(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 8) | p[1];
}

std::uint32_t big32(const std::uint8_t* p) {
    return (big16(p) << 16) | big16(p + 2);
}

std::uint64_t big64(const std::uint8_t* p) {
    return (std::uint64_t(big32(p)) << 32) | big32(p + 4);
}

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

// The contiguous codestream box of a JP2 file. Boxes before it (signature, file
// type, header) are skipped by their lengths.
ByteView findCodestreamBox(ByteView data) {
    std::size_t at = 0;
    while (data.size() - at >= 8) {
        std::uint64_t length = big32(data.data() + at);
        std::size_t header = 8;
        if (length == 1) {
            if (data.size() - at < 16) {
                break;
            }
            length = big64(data.data() + at + 8);
            header = 16;
        } else if (length == 0) {
            length = data.size() - at; // the last box runs to the end of the file
        }
        const bool isCodestream = std::memcmp(data.data() + at + 4, "jp2c", 4) == 0;
        if (length < header) {
            throw Error("damaged JPEG 2000 data (bad box length)");
        }
        if (isCodestream) {
            // A box cut short still holds the header we need; the decoder reports
            // the truncation itself.
            const std::size_t available = data.size() - at - header;
            const std::uint64_t size = std::min<std::uint64_t>(length - header, available);
            return data.subspan(at + header, static_cast<std::size_t>(size));
        }
        if (length > data.size() - at) {
            break;
        }
        at += static_cast<std::size_t>(length);
    }
    throw Error("truncated JPEG 2000 data (no codestream)");
}

} // namespace

Container containerOf(ByteView data) {
    if (data.size() >= sizeof kJp2Signature &&
        std::memcmp(data.data(), kJp2Signature, sizeof kJp2Signature) == 0) {
        return Container::Jp2;
    }
    if (data.size() >= sizeof kCodestreamSignature &&
        std::memcmp(data.data(), kCodestreamSignature, sizeof kCodestreamSignature) == 0) {
        return Container::Codestream;
    }
    return Container::None;
}

CodestreamSize readCodestreamSize(ByteView data, Container container) {
    const ByteView codestream = container == Container::Jp2 ? findCodestreamBox(data) : data;
    // SOC, SIZ marker, Lsiz, Rsiz, then nine 32-bit fields and Csiz.
    constexpr std::size_t kFixedPart = 4 + 2 + 2 + 9 * 4 + 2;
    if (codestream.size() < kFixedPart) {
        throw Error("truncated JPEG 2000 data");
    }
    const std::uint8_t* p = codestream.data();
    if (std::memcmp(p, kCodestreamSignature, sizeof kCodestreamSignature) != 0) {
        throw Error("damaged JPEG 2000 data (the codestream does not start with SIZ)");
    }
    const std::uint32_t segmentLength = big16(p + 4);
    const std::uint32_t gridRight = big32(p + 8);
    const std::uint32_t gridBottom = big32(p + 12);
    const std::uint32_t imageLeft = big32(p + 16);
    const std::uint32_t imageTop = big32(p + 20);
    const std::uint32_t tileWidth = big32(p + 24);
    const std::uint32_t tileHeight = big32(p + 28);
    const std::uint32_t tileLeft = big32(p + 32);
    const std::uint32_t tileTop = big32(p + 36);
    const std::uint32_t components = big16(p + 40);

    if (gridRight <= imageLeft || gridBottom <= imageTop) {
        throw Error("damaged JPEG 2000 data (empty image area)");
    }
    CodestreamSize size;
    size.width = gridRight - imageLeft;
    size.height = gridBottom - imageTop;
    checkDimensions(size.width, size.height);

    if (components == 0 || segmentLength != 38 + 3 * components) {
        throw Error("damaged JPEG 2000 data (bad SIZ segment)");
    }
    if (components > kMaxComponents) {
        throw Error("unsupported JPEG 2000 component count " + std::to_string(components));
    }
    // OpenJPEG holds every component at 32 bits a sample; beyond four full-size
    // components a picture at our size limit would need tens of gigabytes.
    if (std::uint64_t(size.width) * size.height * components > kMaxPixels * 4) {
        throw Error("the picture is too large (" + std::to_string(size.width) + " x " +
                    std::to_string(size.height) + " pixels, " + std::to_string(components) +
                    " components)");
    }
    if (tileWidth == 0 || tileHeight == 0 || tileLeft > imageLeft || tileTop > imageTop) {
        throw Error("damaged JPEG 2000 data (bad tile grid)");
    }
    size.components = components;
    size.tiles =
        ceilDiv(gridRight - tileLeft, tileWidth) * ceilDiv(gridBottom - tileTop, tileHeight);
    if (size.tiles > kMaxTiles || size.tiles * components > kMaxTileComponents) {
        throw Error("unsupported JPEG 2000 tiling (" + std::to_string(size.tiles) + " tiles)");
    }
    return size;
}

} // namespace lumigraf::jp2
