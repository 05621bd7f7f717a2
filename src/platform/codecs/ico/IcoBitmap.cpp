/*
 * Decodes one bitmap entry of an icon, which is an info header without a file header, followed by
 * an optional colour table, the colour rows and a 1-bit AND mask. The parts are located one after
 * another by position, each checked against the bytes that remain before it is read. The pixel
 * loop fills the BGR bitmap and notes any alpha it meets; after it, transparency is taken either
 * from that alpha or from the mask.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "IcoFormat.h"

#include <algorithm>
#include <vector>

namespace lumigraf::ico {

Picture decodeBitmapEntry(ByteView entry) {
    if (entry.size() < kInfoHeaderSize) {
        throw Error("truncated ICO bitmap header");
    }
    const std::uint8_t* header = entry.data();
    const std::size_t headerSize = le32(header);
    const auto width = static_cast<std::int32_t>(le32(header + 4));
    // The stated height covers the colour bits and the AND mask together.
    const auto doubledHeight = static_cast<std::int32_t>(le32(header + 8));
    const int bits = le16(header + 14);
    const std::uint32_t compression = le32(header + 16);
    const std::uint32_t colorsUsed = le32(header + 32);
    // The header may be longer than the fields read here, and the colour table starts where it
    // ends, so its stated size must lie within the entry.
    if (headerSize < kInfoHeaderSize || headerSize > entry.size()) {
        throw Error("damaged ICO bitmap header");
    }
    // Half the stated height is the picture's: an entry that says 64 is 32 rows tall. The check
    // comes before any size or allocation is worked out from these numbers.
    checkDimensions(width, doubledHeight / 2);
    const int height = doubledHeight / 2;
    if (compression != 0) {
        throw Error("unsupported ICO bitmap compression " + std::to_string(compression));
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        throw Error("unsupported ICO colour depth of " + std::to_string(bits) + " bits");
    }

    std::size_t position = headerSize;
    std::vector<Rgb> palette;
    if (bits <= 8) {
        // A count of 0 means the full table, 16 colours at 4 bits for example, and a larger count
        // than the depth can address is cut to that number.
        const std::size_t colors =
            colorsUsed == 0 ? 1u << bits : std::min<std::size_t>(colorsUsed, 1u << bits);
        if (colors * 4 > entry.size() - position) {
            throw Error("truncated ICO colour table");
        }
        // Table entries take 4 bytes in the order blue, green, red and one unused. Afterwards
        // position stands at the first colour row.
        for (std::size_t i = 0; i < colors; ++i, position += 4) {
            palette.push_back({entry[position + 2], entry[position + 1], entry[position]});
        }
    }
    const std::size_t colorStride = rowBytes(width, bits);
    const std::size_t maskStride = rowBytes(width, 1);
    if (colorStride * height > entry.size() - position) {
        throw Error("truncated ICO bitmap");
    }
    const std::uint8_t* colorBits = entry.data() + position;
    position += colorStride * height;
    // Some writers leave out the mask of 32-bit entries: then nothing is masked.
    const std::uint8_t* mask =
        maskStride * height <= entry.size() - position ? entry.data() + position : nullptr;

    Picture picture;
    picture.bitsPerPixel = bits;
    picture.palette = palette;
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    std::vector<std::uint8_t> alpha(std::size_t(width) * height, 255);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* in = colorBits + colorStride * (height - 1 - y);
        std::uint8_t* out = picture.color.row(y);
        std::uint8_t* alphaRow = alpha.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x, out += 3) {
            if (bits >= 24) {
                const std::uint8_t* p = in + x * (bits / 8);
                // 24- and 32-bit pixels are stored as BGR already, the order of the bitmap, so
                // they are copied as they are.
                std::copy_n(p, 3, out);
                if (bits == 32) {
                    alphaRow[x] = p[3];
                    anyAlpha = anyAlpha || p[3] != 0;
                }
                continue;
            }
            // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 gives a
            // shift of 4 and x = 1 a shift of 0; at 1 bit, x = 10 reads byte 1 with a shift of 5.
            const int shift = 8 - bits - (x * bits) % 8;
            const std::size_t index = (in[x * bits / 8] >> shift) & ((1 << bits) - 1);
            // A shortened colour table can leave pixels pointing past its end; they get a default
            // Rgb instead of reading outside it.
            const Rgb c = index < palette.size() ? palette[index] : Rgb{};
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
        }
    }
    // A 32-bit entry with any alpha value draws by its alpha; one whose alpha is all
    // zero was written for the mask, like entries of every other depth.
    const bool useMask = !(bits == 32 && anyAlpha);
    bool masked = false;
    if (useMask) {
        // For a 32-bit entry the loop above has written its zeros here, so the plane must be made
        // opaque again before the mask is applied.
        std::fill(alpha.begin(), alpha.end(), std::uint8_t(255));
        for (int y = 0; mask && y < height; ++y) {
            const std::uint8_t* in = mask + maskStride * (height - 1 - y);
            for (int x = 0; x < width; ++x) {
                // A set bit in the mask makes the pixel transparent. Mask rows are bottom-up too,
                // and without a mask the outer loop does not run, which leaves all pixels opaque.
                if ((in[x / 8] >> (7 - x % 8)) & 1) {
                    alpha[std::size_t(y) * width + x] = 0;
                    masked = true;
                }
            }
        }
    }
    // Below 32 bits the picture gets an alpha plane only if the mask hid at least one pixel; a
    // 32-bit entry gets one even when it is fully opaque.
    if (bits == 32 || masked) {
        picture.alpha = std::move(alpha);
    }
    return picture;
}

} // namespace lumigraf::ico
