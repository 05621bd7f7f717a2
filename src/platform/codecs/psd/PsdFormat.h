#pragma once

#include "../../Codec.h"
#include "../../Error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Layout of Photoshop documents (PSD, and PSB, their large-document variant), shared by
// the parts of the PSD reader.
namespace lumigraf::psd {

enum ColourMode : int {
    kBitmap = 0,
    kGrey = 1,
    kIndexed = 2,
    kRgb = 3,
    kCmyk = 4,
    kMultichannel = 7,
    kDuotone = 8,
    kLab = 9,
};

enum Compression : int {
    kRaw = 0,
    kPackBits = 1,
    kZip = 2,
    kZipPredicted = 3,
};

inline constexpr std::size_t kPaletteSize = 768; // 256 red, then 256 green, then 256 blue

struct Header {
    int version = 1; // 2: PSB
    int channels = 0;
    int width = 0;
    int height = 0;
    int depth = 0; // bits per sample: 1, 8, 16
    int mode = 0;

    bool large() const { return version == 2; }
    std::size_t rowBytes() const {
        return depth == 1 ? (static_cast<std::size_t>(width) + 7) / 8
                          : static_cast<std::size_t>(width) * (depth / 8);
    }
};

// What the reader takes from a document besides the composite's pixel data.
struct Document {
    Header header;
    ByteView palette; // kPaletteSize bytes for indexed documents, else empty
    int paletteCount = 256;
    int transparentIndex = -1;
    double xResolution = 0;
    double yResolution = 0;
    std::vector<std::uint8_t> icc;
    std::vector<std::uint8_t> exif;
    // The first channel after the colour channels holds the composite's transparency.
    bool mergedTransparency = false;
    // False when the document was saved without a composite (Photoshop's "Maximize
    // Compatibility" turned off): the image data section then holds no real picture.
    bool realComposite = true;
    ByteView imageData; // the image data section: compression word, then the channels
};

// Big-endian reads that refuse to run past the end of their data.
class Cursor {
public:
    explicit Cursor(ByteView data) : m_data(data) {}

    std::size_t remaining() const { return m_data.size() - m_pos; }
    std::uint8_t u8() { return take(1)[0]; }
    std::uint16_t u16() {
        const ByteView b = take(2);
        return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    }
    std::uint32_t u32() {
        const ByteView b = take(4);
        return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
               static_cast<std::uint32_t>(b[2]) << 8 | b[3];
    }
    std::uint64_t u64() {
        const std::uint64_t high = u32();
        return high << 32 | u32();
    }
    ByteView take(std::uint64_t count) {
        if (count > remaining()) {
            throw Error("truncated PSD data");
        }
        const ByteView part = m_data.subspan(m_pos, static_cast<std::size_t>(count));
        m_pos += static_cast<std::size_t>(count);
        return part;
    }
    void skip(std::uint64_t count) { take(count); }
    ByteView rest() const { return m_data.subspan(m_pos); }

private:
    ByteView m_data;
    std::size_t m_pos = 0;
};

// Splits a document into its sections and reads what the composite needs.
Document parseDocument(ByteView data);
// The merged image of the document.
Picture decodeComposite(const Document& document);

} // namespace lumigraf::psd
