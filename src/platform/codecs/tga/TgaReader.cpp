/*
 * Decodes a TGA file into a 24-bit bitmap with an optional alpha plane and palette. The header is
 * validated first, then the ID and colour map are stepped over in file order, with each length
 * checked against the bytes left. Run-length data is unpacked into the same flat layout as
 * uncompressed data, so a single loop converts both and puts rows and columns the right way round.
 * Alpha depends on the depth and the declared attribute bits together, and is settled only after
 * all pixels are read.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "TgaFormat.h"

#include <algorithm>
#include <vector>

namespace lumigraf::tga {

namespace {

// Channels in file order. The defaults make an opaque black, which is what a pixel with an invalid
// map index keeps.
struct Bgra {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 255;
};

// Repeats the top bits in the low ones so that the full range is reached: 31 gives 248 | 7 = 255,
// 16 gives 128 | 4 = 132, and 0 stays 0.
std::uint8_t expand5(int value) {
    return static_cast<std::uint8_t>((value << 3) | (value >> 2));
}

// One colour as stored in a pixel or a colour-map entry of 15, 16, 24 or 32 bits.
Bgra colorAt(const std::uint8_t* p, int bits, bool attributeIsAlpha) {
    if (bits == 15 || bits == 16) {
        const int value = le16(p);
        // Blue sits in the low five bits, then green, then red: 0x7C00 is pure red. Bit 15 counts
        // as alpha only if the header declares attribute bits.
        Bgra c{expand5(value & 31), expand5((value >> 5) & 31), expand5((value >> 10) & 31), 255};
        if (attributeIsAlpha) {
            c.a = (value & 0x8000) ? 255 : 0;
        }
        return c;
    }
    // The fourth byte is taken as it stands even when no attribute bits are declared; readPicture
    // decides at the end whether it meant anything.
    return {p[0], p[1], p[2], bits == 32 ? p[3] : std::uint8_t(255)};
}

// Reads colorMapLength entries without a bounds check, so the caller must first make sure the
// whole map is in the data. Entries of 15 bits take two bytes.
std::vector<Bgra> readColorMap(const Header& header, const std::uint8_t* p, bool attributeIsAlpha) {
    const int entryBytes = (header.colorMapEntryBits + 7) / 8;
    std::vector<Bgra> map(header.colorMapLength);
    for (Bgra& entry : map) {
        entry = colorAt(p, header.colorMapEntryBits, attributeIsAlpha);
        p += entryBytes;
    }
    return map;
}

// Run-length packets may cross row ends, but not the end of the picture.
Bytes expandRuns(ByteView data, std::size_t pixelCount, int pixelBytes) {
    // Every packet takes at least 1 + pixelBytes bytes and gives at most 128 pixels:
    // refusing a claim the data cannot hold keeps a tiny file from a huge allocation.
    if (pixelCount > data.size() / (1 + pixelBytes) * 128) {
        // For example, 10 bytes of 3-byte pixels give at most 10 / 4 * 128 = 256 pixels.
        throw Error("truncated TGA data");
    }
    Bytes out(pixelCount * pixelBytes);
    std::size_t in = 0;
    std::size_t done = 0;
    while (done < pixelCount) {
        if (in >= data.size()) {
            throw Error("truncated TGA data");
        }
        const std::uint8_t packet = data[in++];
        // The low seven bits hold the count less one, the top bit marks a run: 0x83 repeats one
        // pixel four times, 0x03 is followed by four separate pixels.
        const std::size_t count = (packet & 0x7F) + 1u;
        // Keeps the copies below inside the output buffer; done is less than pixelCount here, so
        // the subtraction cannot wrap.
        if (count > pixelCount - done) {
            throw Error("TGA run-length data runs past the end of the picture");
        }
        const std::size_t literalBytes = (packet & 0x80) ? pixelBytes : count * pixelBytes;
        if (literalBytes > data.size() - in) {
            throw Error("truncated TGA data");
        }
        std::uint8_t* dst = out.data() + done * pixelBytes;
        if (packet & 0x80) {
            for (std::size_t i = 0; i < count; ++i) {
                std::copy_n(data.data() + in, pixelBytes, dst + i * pixelBytes);
            }
        } else {
            std::copy_n(data.data() + in, literalBytes, dst);
        }
        in += literalBytes;
        done += count;
    }
    // Input left over once the picture is full, such as a footer, is ignored.
    return out;
}

// Whether the stored pixels (or colour-map entries) carry an alpha value.
bool carriesAlpha(const Header& header) {
    const bool attributes = header.attributeBits() > 0;
    switch (header.baseType()) {
    case kColorMapped:
        // 32-bit entries count as alpha even without attribute bits, whereas the single spare bit
        // of a 16-bit entry needs them declared.
        return header.colorMapEntryBits == 32 || (header.colorMapEntryBits == 16 && attributes);
    case kTrueColor:
        return header.pixelBits == 32 || (header.pixelBits == 16 && attributes);
    default:
        // 16-bit grey is a grey byte followed by an alpha byte.
        return header.pixelBits == 16;
    }
}

} // namespace

Picture readPicture(ByteView data) {
    if (data.size() < kHeaderSize) {
        throw Error("truncated TGA header");
    }
    const Header header = parseHeader(data);
    if (const std::string fault = headerFault(header); !fault.empty()) {
        throw Error(fault);
    }
    checkDimensions(header.width, header.height);
    const int width = header.width;
    const int height = header.height;

    std::size_t position = kHeaderSize + header.idLength;
    if (position > data.size()) {
        throw Error("truncated TGA header");
    }
    const std::size_t mapBytes = header.colorMapBytes();
    // Comparing with the remainder is sound because position was just found to be no larger than
    // the data.
    if (mapBytes > data.size() - position) {
        throw Error("truncated TGA colour map");
    }
    const bool hasAlpha = carriesAlpha(header);
    const bool attributeIsAlpha = header.attributeBits() > 0;
    std::vector<Bgra> colorMap;
    if (header.baseType() == kColorMapped) {
        colorMap = readColorMap(header, data.data() + position, attributeIsAlpha);
    }
    // The map is stepped over even when the pixels do not use it, as in a true-colour file that
    // carries one.
    position += mapBytes;

    const int pixelBytes = (header.pixelBits + 7) / 8;
    const std::size_t pixelCount = std::size_t(width) * height;
    Bytes expanded;
    ByteView pixels;
    if (header.runLength()) {
        // The view points into expanded, which therefore has to live until the pixel loop is done.
        expanded = expandRuns(data.subspan(position), pixelCount, pixelBytes);
        pixels = expanded;
    } else {
        if (pixelCount * pixelBytes > data.size() - position) {
            throw Error("truncated TGA data");
        }
        pixels = data.subspan(position, pixelCount * pixelBytes);
    }

    Picture picture;
    picture.format = "TGA";
    picture.bitsPerPixel = header.pixelBits == 15 ? 16 : header.pixelBits;
    // The bitmap starts without defined content; the loop below writes all three channels of every
    // pixel.
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    if (hasAlpha) {
        picture.alpha.resize(pixelCount);
    }
    for (const Bgra& entry : colorMap) {
        // The palette stops at 256 entries, but pixels are looked up in the full colorMap, which
        // 16-bit indices can address beyond that.
        if (picture.palette.size() < 256) {
            picture.palette.push_back({entry.r, entry.g, entry.b});
        }
    }

    const bool topDown = header.descriptor & kTopToBottom;
    const bool rightToLeft = header.descriptor & kRightToLeft;
    const std::uint8_t* p = pixels.data();
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom first unless the descriptor says otherwise: with a height of 4,
        // stored row 0 lands on y = 3.
        const int y = topDown ? row : height - 1 - row;
        std::uint8_t* out = picture.color.row(y);
        for (int column = 0; column < width; ++column, p += pixelBytes) {
            Bgra c;
            switch (header.baseType()) {
            case kColorMapped: {
                // Stored indices count from colorMapFirst: with a first index of 16, a stored 18
                // means entry 2, and a stored 10 turns negative and fails the test below.
                const int index = (pixelBytes == 1 ? p[0] : le16(p)) - header.colorMapFirst;
                // An index outside the map is damage confined to one pixel: draw it black.
                if (index >= 0 && index < static_cast<int>(colorMap.size())) {
                    c = colorMap[index];
                }
                break;
            }
            case kTrueColor:
                c = colorAt(p, header.pixelBits, attributeIsAlpha);
                break;
            default:
                c = {p[0], p[0], p[0], pixelBytes == 2 ? p[1] : std::uint8_t(255)};
                break;
            }
            const int x = rightToLeft ? width - 1 - column : column;
            out[3 * x] = c.b;
            out[3 * x + 1] = c.g;
            out[3 * x + 2] = c.r;
            if (hasAlpha) {
                picture.alpha[std::size_t(y) * width + x] = c.a;
            }
        }
    }
    // Many writers store 32 bits but leave the fourth byte zero and say so by declaring
    // no attribute bits; such a picture is opaque, not invisible. A descriptor that
    // does declare attribute bits is believed, even when every pixel is transparent.
    if (hasAlpha && header.attributeBits() == 0 &&
        std::all_of(picture.alpha.begin(), picture.alpha.end(), [](auto a) { return a == 0; })) {
        // Only 32-bit colour and 16-bit grey can get here, as 16-bit colour without attribute bits
        // has no alpha plane. A single non-zero value leaves the whole plane as stored.
        std::fill(picture.alpha.begin(), picture.alpha.end(), std::uint8_t(255));
    }
    return picture;
}

} // namespace lumigraf::tga
