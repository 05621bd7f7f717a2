/*
 * Decodes strips or tiles straight into 8-bit blue, green, red rows and an optional alpha plane,
 * without an intermediate whole-picture copy. For each block, decodeDirect has BlockReader decode
 * it, then takes it row by row: samples are widened to interleaved 16-bit values, and PixelMapper
 * turns those into output pixels. A block must be loaded before its rows are unpacked, because
 * every load overwrites the same buffers. Both helpers keep a reference to the caller's Layout,
 * which must outlive them. A block that fails to decode throws, so no partial picture is returned.
 */
#include "../../Error.h"
#include "TiffReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lumigraf::tiff {

namespace {

// Unpacks count samples into dst: bytes, native 16-bit words (libtiff has already
// swapped them), or 1, 2 and 4-bit fields packed from the most significant bit.
void unpackSamples(const std::uint8_t* src, std::size_t count, int bits, std::uint16_t* dst) {
    if (bits == 8) {
        std::copy(src, src + count, dst);
    } else if (bits == 16) {
        // A byte copy puts no alignment demand on src.
        std::memcpy(dst, src, count * 2);
    } else {
        const std::size_t perByte = 8 / static_cast<std::size_t>(bits);
        const unsigned mask = (1u << bits) - 1;
        for (std::size_t i = 0; i < count; ++i) {
            // The first sample sits in the highest bits. With 2-bit samples, i = 5 is the second
            // field of src[1]: the shift is 8 - 2 * 2 = 4, which leaves bits 5 and 4 after
            // masking.
            const int shift = 8 - bits * static_cast<int>(i % perByte + 1);
            dst[i] = static_cast<std::uint16_t>((src[i / perByte] >> shift) & mask);
        }
    }
}

// Where a strip or tile lies in the picture.
struct Block {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Decodes one strip or tile at a time, with its counterpart in every plane when
// the samples are stored in separate planes.
class BlockReader {
public:
    BlockReader(TiffFile& file, const Layout& layout) : m_file(file), m_layout(layout) {
        TIFF* tiff = file.get();
        // With a single sample per pixel both planar settings describe the same bytes, so that
        // case takes the simpler one-plane path.
        const bool separate = layout.planar == PLANARCONFIG_SEPARATE && layout.samples > 1;
        m_planes = separate ? layout.samples : 1;
        m_planeSamples = separate ? 1 : layout.samples;
        if (layout.tiled) {
            TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &m_blockWidth);
            TIFFGetField(tiff, TIFFTAG_TILELENGTH, &m_blockHeight);
            m_rowBytes = TIFFTileRowSize64(tiff);
            m_blockBytes = TIFFTileSize64(tiff);
        } else {
            std::uint32_t rowsPerStrip = 0;
            TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
            m_blockWidth = layout.width;
            // Without the tag libtiff reports 4294967295 rows per strip, meaning one strip for the
            // whole picture; the clamp turns that into the picture height. A stored 0 becomes 1,
            // which keeps the divisions below valid.
            m_blockHeight = std::clamp<std::uint32_t>(rowsPerStrip, 1, layout.height);
            m_rowBytes = TIFFScanlineSize64(tiff);
            m_blockBytes = m_rowBytes * m_blockHeight;
        }
        // Our unpacking reads whole rows of the sizes it computes itself: a
        // decoder size that disagrees would have it read past the buffer.
        const std::uint64_t rowBits = std::uint64_t(m_blockWidth) * m_planeSamples * layout.bits;
        // Packed rows end on a whole byte: 10 one-bit pixels need (10 + 7) / 8 = 2 bytes. The
        // zero-width test also guards the division that follows.
        if (m_blockWidth == 0 || m_rowBytes < (rowBits + 7) / 8 ||
            m_blockBytes < m_rowBytes * m_blockHeight) {
            file.fail("damaged TIFF data");
        }
        // Rounds up so a partly filled last column counts: 1000 pixels in 256-pixel tiles give
        // 1255 / 256 = 4. The sum is made in 64 bits so that it cannot wrap.
        m_across = static_cast<std::uint32_t>((std::uint64_t(layout.width) + m_blockWidth - 1) /
                                              m_blockWidth);
        m_down = static_cast<std::uint32_t>((std::uint64_t(layout.height) + m_blockHeight - 1) /
                                            m_blockHeight);
        m_buffers.assign(m_planes, Bytes(m_blockBytes));
        // Needed only to gather one plane before interleaving; with one plane unpackRow writes
        // directly to its output.
        m_planeRow.resize(separate ? m_blockWidth : 0);
    }

    std::uint32_t count() const { return m_across * m_down; }

    // Decodes block index, counted left to right and then down, into the plane buffers and returns
    // its area cropped to the picture. With four 256-pixel tiles across, index 6 starts at x = 2 *
    // 256 = 512, y = 1 * 256 = 256.
    Block load(std::uint32_t index) {
        Block block;
        block.x = index % m_across * m_blockWidth;
        block.y = index / m_across * m_blockHeight;
        // Tiles are stored at full size even where they overhang the edge. In a picture 1000 wide,
        // the tile at x = 768 has only 232 visible columns.
        block.width = std::min(m_blockWidth, m_layout.width - block.x);
        block.height = std::min(m_blockHeight, m_layout.height - block.y);
        TIFF* tiff = m_file.get();
        for (int plane = 0; plane < m_planes; ++plane) {
            const auto sample = static_cast<std::uint16_t>(plane);
            void* buffer = m_buffers[plane].data();
            if (m_layout.tiled) {
                const std::uint32_t tile = TIFFComputeTile(tiff, block.x, block.y, 0, sample);
                expect(TIFFReadEncodedTile(tiff, tile, buffer, tmsize_t(m_blockBytes)),
                       m_blockBytes);
            } else {
                // The last strip holds only the remaining rows. Asking for a full block there
                // would return fewer bytes than wanted and be taken for damage.
                const std::uint64_t bytes = m_rowBytes * block.height;
                const std::uint32_t strip = TIFFComputeStrip(tiff, block.y, sample);
                expect(TIFFReadEncodedStrip(tiff, strip, buffer, tmsize_t(bytes)), bytes);
            }
        }
        // Set after all planes have decoded, since unpackRow takes its row width from here.
        m_block = block;
        return block;
    }

    // Row `row` of the loaded block as interleaved samples, samples per pixel each.
    void unpackRow(std::uint32_t row, std::uint16_t* out) {
        const std::size_t samples = m_layout.samples;
        for (int plane = 0; plane < m_planes; ++plane) {
            std::uint16_t* target = m_planes == 1 ? out : m_planeRow.data();
            // Rows are a full block row apart in the buffer, but only the visible width is
            // unpacked, so tile padding never reaches the output. The caller provides room for the
            // cropped width times samples.
            unpackSamples(m_buffers[plane].data() + row * m_rowBytes,
                          std::size_t(m_block.width) * m_planeSamples, m_layout.bits, target);
            if (m_planes > 1) {
                for (std::size_t x = 0; x < m_block.width; ++x) {
                    // Each plane fills every samples-th slot: with three samples, pixel 2 of plane
                    // 1 goes to out[7].
                    out[x * samples + plane] = m_planeRow[x];
                }
            }
        }
    }

private:
    // A negative result is ruled out before the cast, which would turn it into a huge count. The
    // check also throws when the count is right but libtiff has recorded an error.
    void expect(tmsize_t got, std::uint64_t wanted) {
        m_file.check(got >= 0 && std::uint64_t(got) == wanted, "damaged TIFF data");
    }

    TiffFile& m_file;
    const Layout& m_layout;
    int m_planes = 1;
    int m_planeSamples = 1;
    std::uint32_t m_blockWidth = 0;
    std::uint32_t m_blockHeight = 0;
    std::uint32_t m_across = 0;
    std::uint32_t m_down = 0;
    std::uint64_t m_rowBytes = 0;
    std::uint64_t m_blockBytes = 0;
    Block m_block;
    std::vector<Bytes> m_buffers; // one per plane
    std::vector<std::uint16_t> m_planeRow;
};

// Reads 2^bits entries from each of the three channel arrays, which belong to libtiff, and copies
// them as 8-bit colours. Direct palette pictures have at most 8 bits, so at most 256 entries.
std::vector<Rgb> readPalette(TiffFile& file, int bits) {
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (!TIFFGetField(file.get(), TIFFTAG_COLORMAP, &red, &green, &blue)) {
        file.fail("TIFF palette picture without colour map");
    }
    const std::size_t size = std::size_t(1) << bits;
    // Some writers store 8-bit values in the 16-bit colour map; scaling those down
    // would make the picture black.
    bool eightBit = true;
    // The decision covers the whole map: a single value of 256 or more in any channel marks it as
    // true 16-bit.
    for (std::size_t i = 0; i < size; ++i) {
        eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
    }
    const auto scale = [&](std::uint16_t v) {
        // Dividing by 257 maps 65535 to 255 exactly, and adding 128 rounds to nearest: 32896 gives
        // 33024 / 257 = 128.
        return static_cast<std::uint8_t>(eightBit ? v : (v + 128) / 257);
    };
    std::vector<Rgb> palette(size);
    for (std::size_t i = 0; i < size; ++i) {
        palette[i] = {scale(red[i]), scale(green[i]), scale(blue[i])};
    }
    return palette;
}

// Maps unpacked samples to 8-bit blue, green, red and alpha.
class PixelMapper {
public:
    PixelMapper(const Layout& layout, std::vector<Rgb> palette)
        : m_layout(layout), m_max((1u << layout.bits) - 1), m_palette(std::move(palette)) {
        // One entry for each possible sample value, so mapRow needs no division for scaling.
        // Adding half of m_max rounds to nearest: the 4-bit value 7 gives (1785 + 7) / 15 = 119.
        m_to8.resize(m_max + 1);
        for (std::uint32_t v = 0; v <= m_max; ++v) {
            m_to8[v] = static_cast<std::uint8_t>((v * 255 + m_max / 2) / m_max);
        }
    }

    // Converts count pixels; a null alpha skips both the alpha output and the division by alpha.
    // Extra samples that are neither colour nor alpha are stepped over by the stride.
    void mapRow(const std::uint16_t* samples, std::uint32_t count, std::uint8_t* bgr,
                std::uint8_t* alpha) const {
        const std::size_t stride = m_layout.samples;
        for (std::uint32_t x = 0; x < count; ++x, samples += stride, bgr += 3) {
            std::uint32_t c[3] = {samples[0], 0, 0};
            if (m_layout.colourSamples == 3) {
                c[1] = samples[1];
                c[2] = samples[2];
            }
            if (alpha) {
                const std::uint32_t a = samples[m_layout.alphaSample];
                alpha[x] = m_to8[a];
                if (m_layout.associatedAlpha) {
                    unpremultiply(c, a);
                }
            }
            switch (m_layout.photometric) {
            case PHOTOMETRIC_PALETTE: {
                // An index has at most layout.bits bits and the palette has 2^bits entries, so the
                // lookup stays in range.
                const Rgb& p = m_palette[c[0]];
                bgr[0] = p.b;
                bgr[1] = p.g;
                bgr[2] = p.r;
                break;
            }
            case PHOTOMETRIC_RGB:
                bgr[0] = m_to8[c[2]];
                bgr[1] = m_to8[c[1]];
                bgr[2] = m_to8[c[0]];
                break;
            default: {
                const std::uint8_t grey = m_to8[c[0]];
                // Min-is-white stores white as 0, so the scaled value is mirrored: 0 becomes 255.
                bgr[0] = bgr[1] = bgr[2] =
                    m_layout.photometric == PHOTOMETRIC_MINISWHITE ? 255 - grey : grey;
            }
            }
        }
    }

private:
    // Stored colours were multiplied by alpha; divide at full sample precision
    // so faint pixels keep their colour.
    void unpremultiply(std::uint32_t (&c)[3], std::uint32_t a) const {
        for (int i = 0; i < m_layout.colourSamples; ++i) {
            // For 8-bit samples, colour 64 with alpha 128 gives (16320 + 64) / 128 = 128. A colour
            // larger than its alpha is capped at m_max, and alpha 0 avoids the division. Even
            // 16-bit samples fit: 65535 * 65535 + 32767 is below 2^32.
            c[i] = a == 0 ? 0 : std::min(m_max, (c[i] * m_max + a / 2) / a);
        }
    }

    const Layout& m_layout;
    std::uint32_t m_max;
    std::vector<Rgb> m_palette;
    std::vector<std::uint8_t> m_to8;
};

} // namespace

Picture decodeDirect(TiffFile& file, const Layout& layout) {
    Picture picture;
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        picture.palette = readPalette(file, layout.bits);
    }
    // The mapper gets its own copy of the palette; the picture keeps the original for its caller.
    const PixelMapper mapper(layout, picture.palette);
    BlockReader blocks(file, layout);
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    // The pixels can start uninitialized because the cropped blocks together cover the whole
    // picture.
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    if (layout.alphaSample >= 0) {
        picture.alpha.resize(std::size_t(width) * height);
    }
    // Sized for a full picture row, which is enough for any block because load crops its width.
    std::vector<std::uint16_t> samples(std::size_t(width) * layout.samples);
    for (std::uint32_t i = 0; i < blocks.count(); ++i) {
        const Block block = blocks.load(i);
        for (std::uint32_t r = 0; r < block.height; ++r) {
            const int y = static_cast<int>(block.y + r);
            blocks.unpackRow(r, samples.data());
            std::uint8_t* alpha = picture.alpha.empty()
                                      ? nullptr
                                      : picture.alpha.data() + std::size_t(y) * width + block.x;
            mapper.mapRow(samples.data(), block.width, picture.color.row(y) + 3 * block.x, alpha);
        }
    }
    return picture;
}

} // namespace lumigraf::tiff
