#include "../../Limits.h"
#include "PsdFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace lumigraf::psd {

namespace {

bool hasTag(ByteView bytes, const char* tag) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0;
}

std::string modeName(int mode) {
    switch (mode) {
    case kMultichannel:
        return "multichannel";
    case kLab:
        return "Lab";
    default:
        return std::to_string(mode);
    }
}

// Colour channels the composite needs in each supported mode.
int colourChannels(int mode) {
    return mode == kRgb ? 3 : mode == kCmyk ? 4 : 1;
}

Header readHeader(Cursor& in) {
    if (!hasTag(in.take(4), "8BPS")) {
        throw Error("not a PSD file");
    }
    Header header;
    header.version = in.u16();
    if (header.version != 1 && header.version != 2) {
        throw Error("unsupported PSD version " + std::to_string(header.version));
    }
    in.skip(6);
    header.channels = in.u16();
    const std::uint32_t height = in.u32();
    const std::uint32_t width = in.u32();
    header.depth = in.u16();
    header.mode = in.u16();

    if (header.channels < 1 || header.channels > 56) {
        throw Error("invalid PSD channel count " + std::to_string(header.channels));
    }
    checkDimensions(width, height);
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);

    switch (header.mode) {
    case kBitmap:
    case kGrey:
    case kIndexed:
    case kRgb:
    case kCmyk:
    case kDuotone: // stored as its grey ink's channel
        break;
    default:
        throw Error("unsupported PSD colour mode " + modeName(header.mode));
    }
    const bool depthFits = header.mode == kBitmap    ? header.depth == 1
                           : header.mode == kIndexed ? header.depth == 8
                                                     : header.depth == 8 || header.depth == 16;
    if (!depthFits) {
        throw Error("unsupported PSD bit depth " + std::to_string(header.depth));
    }
    if (header.channels < colourChannels(header.mode)) {
        throw Error("the PSD file has too few channels (" + std::to_string(header.channels) +
                    ") for its colour mode");
    }
    return header;
}

void readResolution(ByteView block, Document& document) {
    // Resolutions are always pixels per inch, in 16.16 fixed point; the units that follow
    // only choose how Photoshop displays them.
    if (block.size() < 16) {
        return;
    }
    Cursor in(block);
    const double x = in.u32() / 65536.0;
    in.skip(4);
    const double y = in.u32() / 65536.0;
    // Some writers store 1/65536 for "unknown"; below one dot per inch means nothing.
    const auto tidy = [](double v) { return v < 1 ? 0.0 : std::round(v * 1000) / 1000; };
    document.xResolution = tidy(x);
    document.yResolution = tidy(y);
}

void readResource(int id, ByteView block, Document& document) {
    switch (id) {
    case 0x03ED:
        readResolution(block, document);
        break;
    case 0x040F:
        document.icc.assign(block.begin(), block.end());
        break;
    case 0x0416: // colours in use in an indexed document
        if (block.size() >= 2) {
            document.paletteCount = std::clamp(block[0] << 8 | block[1], 1, 256);
        }
        break;
    case 0x0417:
        if (block.size() >= 2) {
            document.transparentIndex = block[0] << 8 | block[1];
        }
        break;
    case 0x0421: // version info: a version number, then "has real merged data"
        if (block.size() >= 5) {
            document.realComposite = block[4] != 0;
        }
        break;
    case 0x0422:
        if (hasTag(block, "Exif") && block.size() >= 6) {
            block = block.subspan(6);
        }
        if (hasTag(block, "MM\0*") || hasTag(block, "II*\0")) {
            document.exif.assign(block.begin(), block.end());
        }
        break;
    default:
        break;
    }
}

// Resources are metadata: a damaged one ends the walk but not the picture.
void readResources(ByteView section, Document& document) {
    Cursor in(section);
    try {
        while (in.remaining() >= 12) {
            const ByteView signature = in.take(4);
            if (!hasTag(signature, "8BIM") && !hasTag(signature, "MeSa")) {
                return;
            }
            const int id = in.u16();
            const std::size_t nameLength = in.u8();
            in.skip(nameLength + (nameLength % 2 == 0 ? 1 : 0)); // padded to an even size
            const std::uint32_t size = in.u32();
            const ByteView block = in.take(size);
            readResource(id, block, document);
            if (size % 2 == 1 && in.remaining() > 0) {
                in.skip(1);
            }
        }
    } catch (const Error&) {
        // keep what was read before the damage
    }
}

bool isLayerCountKey(ByteView key) {
    return hasTag(key, "Lr16") || hasTag(key, "Lr32") || hasTag(key, "Layr");
}

bool isMergedTransparencyKey(ByteView key) {
    return hasTag(key, "Mtrn") || hasTag(key, "Mt16") || hasTag(key, "Mt32");
}

// Blocks whose length field is 8 bytes long in large documents.
bool hasLongLength(ByteView key) {
    static const char* const keys[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                       "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    return std::any_of(std::begin(keys), std::end(keys),
                       [&](const char* k) { return hasTag(key, k); });
}

bool negativeLayerCount(ByteView layerInfo) {
    return layerInfo.size() >= 2 && (layerInfo[0] & 0x80) != 0;
}

// Photoshop says that the composite has transparency either with a negative layer count
// ("the first alpha channel holds the merged transparency"), found in the layer info or,
// for 16- and 32-bit documents, in an Lr16/Lr32 block, or with an Mtrn/Mt16/Mt32 block.
// Without either sign an extra channel is a saved selection or a spot colour, not alpha.
bool findMergedTransparency(ByteView section, bool large) {
    Cursor in(section);
    try {
        const ByteView layerInfo = in.take(large ? in.u64() : in.u32());
        if (negativeLayerCount(layerInfo)) {
            return true;
        }
        in.skip(in.u32()); // global layer mask
        while (in.remaining() >= 12) {
            ByteView signature = in.take(4);
            // Blocks are padded to four bytes by some writers and not by others.
            for (int pad = 0; pad < 3 && !hasTag(signature, "8BIM") && !hasTag(signature, "8B64") &&
                              in.remaining() > 0;
                 ++pad) {
                signature = ByteView(signature.data() + 1, 4);
                in.skip(1);
            }
            if (!hasTag(signature, "8BIM") && !hasTag(signature, "8B64")) {
                return false;
            }
            const ByteView key = in.take(4);
            const std::uint64_t length = large && hasLongLength(key) ? in.u64() : in.u32();
            const ByteView block = in.take(length);
            if (isMergedTransparencyKey(key) ||
                (isLayerCountKey(key) && negativeLayerCount(block))) {
                return true;
            }
        }
    } catch (const Error&) {
        // a damaged layer section only costs the transparency
    }
    return false;
}

} // namespace

Document parseDocument(ByteView data) {
    Cursor in(data);
    Document document;
    document.header = readHeader(in);
    const Header& header = document.header;

    const ByteView colourData = in.take(in.u32());
    if (header.mode == kIndexed) {
        if (colourData.size() < kPaletteSize) {
            throw Error("the PSD palette is missing");
        }
        document.palette = colourData.first(kPaletteSize);
    }

    readResources(in.take(in.u32()), document);

    const std::uint64_t layerLength = header.large() ? in.u64() : in.u32();
    document.mergedTransparency = findMergedTransparency(in.take(layerLength), header.large());

    document.imageData = in.rest();
    if (document.imageData.size() < 2) {
        throw Error("the PSD file has no composite image");
    }
    return document;
}

} // namespace lumigraf::psd
