#pragma once

#include "../../Codec.h"
#include "../ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Layout of Truevision Targa files, shared by the TGA reader, writer and detector.
namespace lumigraf::tga {

inline constexpr std::size_t kHeaderSize = 18;
inline constexpr std::size_t kFooterSize = 26;
inline constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";

enum ImageType : std::uint8_t {
    kColorMapped = 1,
    kTrueColor = 2,
    kGrey = 3,
    kRleColorMapped = 9,
    kRleTrueColor = 10,
    kRleGrey = 11,
};

// Image descriptor bits.
inline constexpr std::uint8_t kAttributeBitsMask = 0x0F;
inline constexpr std::uint8_t kRightToLeft = 0x10;
inline constexpr std::uint8_t kTopToBottom = 0x20;
inline constexpr std::uint8_t kInterleaveMask = 0xC0;

struct Header {
    std::uint8_t idLength = 0;
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t colorMapFirst = 0;
    std::uint16_t colorMapLength = 0;
    std::uint8_t colorMapEntryBits = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixelBits = 0;
    std::uint8_t descriptor = 0;

    bool runLength() const { return imageType >= kRleColorMapped; }
    // The type without its run-length flag: 1, 2 or 3.
    int baseType() const { return runLength() ? imageType - 8 : imageType; }
    int attributeBits() const { return descriptor & kAttributeBitsMask; }
    std::size_t colorMapBytes() const {
        return colorMapType == 1 ? std::size_t(colorMapLength) * ((colorMapEntryBits + 7) / 8) : 0;
    }
};

// The header fields of data at least kHeaderSize bytes long.
Header parseHeader(ByteView data);
// Empty when the header describes a picture this reader decodes, else what is wrong.
std::string headerFault(const Header& header);
// The TGA 2.0 footer closes the file.
bool hasFooter(ByteView data);

Picture readPicture(ByteView data);
void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out);
// Sides are 16-bit fields.
inline constexpr WriterLimits kWriterLimits{
    .maxWidth = 0xFFFF, .maxHeight = 0xFFFF, .depths = kEveryDocumentedDepth, .alpha = true};

} // namespace lumigraf::tga
