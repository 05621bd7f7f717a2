#include "RawSupport.h"

#include <cstdint>
#include <cstring>

namespace lumigraf::raw {

namespace {

bool startsWith(ByteView data, std::size_t offset, const char* text, std::size_t length) {
    return data.size() >= offset + length && std::memcmp(data.data() + offset, text, length) == 0;
}

struct Signature {
    std::size_t offset;
    const char* text;
    std::size_t length;
};

const Signature kSignatures[] = {
    {6, "HEAPCCDR", 8},             // Canon CRW (CIFF)
    {0, "FUJIFILM", 8},             // Fuji RAF
    {0, "\0MRM", 4},                // Minolta MRW
    {0, "FOVb", 4},                 // Sigma X3F
    {0, "IIRO", 4},                 // Olympus ORF
    {0, "IIRS", 4},                 // Olympus ORF
    {0, "MMOR", 4},                 // Olympus ORF, big-endian
    {0, "IIU\0", 4},                // Panasonic RAW and RW2
    {4, "ftypcrx ", 8},             // Canon CR3
    {0, "ARRI\x12\x34\x56\x78", 8}, // ARRIRAW
};

// A TIFF directory entry: 2-byte tag, 2-byte type, 4-byte count, 4-byte value or offset.
class TiffReader {
public:
    explicit TiffReader(ByteView data) : m_data(data), m_little(data[0] == 'I') {}

    bool has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= m_data.size() && length <= m_data.size() - offset;
    }
    std::uint32_t u16(std::uint64_t at) const {
        const std::uint8_t* p = m_data.data() + at;
        return m_little ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
    }
    std::uint32_t u32(std::uint64_t at) const {
        return m_little ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
    }

private:
    ByteView m_data;
    bool m_little;
};

std::uint64_t typeSize(std::uint32_t type) {
    switch (type) {
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
        return 8;
    default: // BYTE, ASCII, SBYTE, UNDEFINED and unknown types
        return 1;
    }
}

constexpr std::uint32_t kStripOffsets = 273;
constexpr std::uint32_t kStripByteCounts = 279;

// Strips that lie past the end; only checked when each list holds one value, which
// is how most raw writers store the sensor data.
bool stripIsCut(const TiffReader& tiff, std::uint64_t offset, std::uint64_t count) {
    return offset != 0 && count != 0 && !tiff.has(offset, count);
}

} // namespace

bool isTiffStructured(ByteView data) {
    return startsWith(data, 0, "II*\0", 4) || startsWith(data, 0, "MM\0*", 4);
}

bool hasOwnRawSignature(ByteView data) {
    for (const Signature& s : kSignatures) {
        if (startsWith(data, s.offset, s.text, s.length)) {
            return true;
        }
    }
    return false;
}

bool tiffDirectoryIsCut(ByteView data) {
    if (!isTiffStructured(data) || data.size() < 8) {
        return false;
    }
    const TiffReader tiff(data);
    std::uint64_t directory = tiff.u32(4);
    // The first few directories hold the sensor data of every TIFF-based raw format
    // and their metadata; later ones are previews.
    for (int index = 0; index < 4 && directory != 0; ++index) {
        if (!tiff.has(directory, 2)) {
            return true;
        }
        const std::uint32_t entries = tiff.u16(directory);
        if (!tiff.has(directory + 2, entries * 12ull + 4)) {
            return true;
        }
        std::uint64_t stripOffset = 0;
        std::uint64_t stripCount = 0;
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint64_t entry = directory + 2 + i * 12ull;
            const std::uint32_t tag = tiff.u16(entry);
            const std::uint32_t type = tiff.u16(entry + 2);
            const std::uint64_t count = tiff.u32(entry + 4);
            const std::uint64_t size = count * typeSize(type);
            if (size > 4 && !tiff.has(tiff.u32(entry + 8), size)) {
                return true;
            }
            if (count == 1 && tag == kStripOffsets) {
                stripOffset = type == 3 ? tiff.u16(entry + 8) : tiff.u32(entry + 8);
            } else if (count == 1 && tag == kStripByteCounts) {
                stripCount = type == 3 ? tiff.u16(entry + 8) : tiff.u32(entry + 8);
            }
        }
        if (stripIsCut(tiff, stripOffset, stripCount)) {
            return true;
        }
        directory = tiff.u32(directory + 2 + entries * 12ull);
    }
    return false;
}

} // namespace lumigraf::raw
