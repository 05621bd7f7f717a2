#include "../../Error.h"
#include "../ByteOrder.h"
#include "HeifSupport.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace lumigraf::heif {

namespace {

bool isOneOf(const std::uint8_t* brand, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (std::memcmp(brand, name, 4) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

Family familyOf(ByteView head) {
    // An ISO media file starts with its ftyp box: size, "ftyp", the major brand, a
    // minor version and the compatible brands. Only brands are looked at, so an MP4
    // video (isom, mp41, mp42 ...) is not taken for a picture.
    if (head.size() < 16 || std::memcmp(head.data() + 4, "ftyp", 4) != 0) {
        return Family::None;
    }
    const std::uint32_t boxSize = be32(head.data());
    if (boxSize < 16 || boxSize % 4 != 0) {
        return Family::None;
    }
    const std::size_t end = std::min<std::size_t>(boxSize, head.size());
    bool av1 = false;
    bool hevc = false;
    bool anyCodec = false;
    for (std::size_t at = 8; at + 4 <= end; at += 4) {
        if (at == 12) {
            continue; // the minor version
        }
        const std::uint8_t* brand = head.data() + at;
        av1 = av1 || isOneOf(brand, {"avif", "avis"});
        hevc = hevc ||
               isOneOf(brand, {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs"});
        anyCodec = anyCodec || isOneOf(brand, {"mif1", "msf1"});
    }
    if (av1) {
        return Family::Av1;
    }
    return hevc || anyCodec ? Family::Hevc : Family::None;
}

void initialise() {
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

void check(const heif_error& error, const std::string& what) {
    if (error.code == heif_error_Ok) {
        return;
    }
    std::string message = what;
    if (error.message && *error.message) {
        message += std::string(" (") + error.message + ")";
    }
    throw Error(message);
}

namespace {

bool isTiffHeader(const std::uint8_t* p) {
    return (p[0] == 'I' && p[1] == 'I' && p[2] == 42 && p[3] == 0) ||
           (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && p[3] == 42);
}

} // namespace

Bytes exifFromItem(ByteView item) {
    if (item.size() < 4) {
        return {};
    }
    // The item starts with the distance from its fifth byte to the TIFF header.
    const std::uint32_t offset = be32(item.data());
    std::size_t start = 4 + static_cast<std::size_t>(offset);
    if (offset > item.size() || start + 8 > item.size() || !isTiffHeader(item.data() + start)) {
        // Writers that got the offset wrong or left it out: look for the header near
        // the start, after an "Exif\0\0" prefix or straight away.
        std::size_t at = 0;
        while (at + 8 <= item.size() && at <= 16 && !isTiffHeader(item.data() + at)) {
            ++at;
        }
        if (at + 8 > item.size() || at > 16) {
            return {};
        }
        start = at;
    }
    return Bytes(item.begin() + static_cast<std::ptrdiff_t>(start), item.end());
}

void setOrientationUpright(Bytes& exif) {
    if (exif.size() < 8) {
        return;
    }
    const bool big = exif[0] == 'M';
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
        return big ? (std::uint32_t(exif[at]) << 8) | exif[at + 1]
                   : (std::uint32_t(exif[at + 1]) << 8) | exif[at];
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return big ? (u16(at) << 16) | u16(at + 2) : (u16(at + 2) << 16) | u16(at);
    };
    const std::size_t ifd = u32(4);
    if (ifd < 8 || ifd + 2 > exif.size()) {
        return;
    }
    const std::size_t count = u16(ifd);
    constexpr std::uint32_t kOrientation = 274;
    constexpr std::uint32_t kShort = 3;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        if (entry + 12 > exif.size()) {
            return;
        }
        if (u16(entry) == kOrientation && u16(entry + 2) == kShort) {
            exif[entry + 8] = big ? 0 : 1;
            exif[entry + 9] = big ? 1 : 0;
            return;
        }
    }
}

} // namespace lumigraf::heif
