/*
 * Turns the bytes of a PCX or DCX file into a Picture with blue-first colour and, for four 8-bit
 * planes, alpha. A DCX container is first narrowed to one page, and both kinds then go through
 * readPage. That checks the header, finds the palette, weighs the claimed size against the data
 * and only then reserves memory for the pixels. LineDecoder keeps its position between calls, so
 * scanlines have to be decoded from top to bottom.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "PcxFormat.h"

#include <algorithm>
#include <vector>

namespace lumigraf::pcx {

namespace {

// The standard EGA colours, for files that carry no palette of their own.
const std::vector<Rgb>& defaultEgaPalette() {
    static const std::vector<Rgb> palette = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
    };
    return palette;
}

// readPage relies on this list: a layout of up to 4 bits in total, or of 8, gets a palette, and
// one of three or four 8-bit planes holds direct colour. Two planes of 8 bits would have neither.
bool supportedLayout(int bits, int planes) {
    return (bits == 1 && planes >= 1 && planes <= 4) || (bits == 2 && planes == 1) ||
           (bits == 4 && planes == 1) || (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
}

// Colours of a picture of at most 16 colours, from the header.
std::vector<Rgb> headerPalette(const Header& header, int colors) {
    if (colors == 2 && header.planes == 1) {
        // Monochrome files are black and white whatever the header's palette says;
        // many writers leave it empty.
        return {{0, 0, 0}, {255, 255, 255}};
    }
    const auto& ega = header.egaPalette;
    // Versions 0 and 3 carry no palette, and some writers leave the field zero.
    const bool usable = header.version != 0 && header.version != 3 &&
                        std::any_of(ega.begin(), ega.end(), [](auto v) { return v != 0; });
    std::vector<Rgb> palette;
    for (int i = 0; i < colors; ++i) {
        // With at most 16 colours, 3 * i + 2 stays within the 48 header bytes and i within the
        // default palette.
        palette.push_back(usable ? Rgb{ega[3 * i], ega[3 * i + 1], ega[3 * i + 2]}
                                 : defaultEgaPalette()[i]);
    }
    return palette;
}

// Decodes one scanline. A run is cut at the end of the scanline, never carried into the
// next; runs that cross from one plane into the next within a scanline are common.
class LineDecoder {
public:
    LineDecoder(ByteView data, bool runLength) : m_data(data), m_runLength(runLength) {}

    void decode(std::uint8_t* line, std::size_t size) {
        if (!m_runLength) {
            take(size);
            std::copy_n(m_data.data() + m_position - size, size, line);
            return;
        }
        std::size_t filled = 0;
        // The bytes 0xC5 0x20 give five times 0x20, while a lone 0x41 stands for itself. A run
        // with a count of zero writes nothing but still uses up two bytes, so the loop ends either
        // with a full line or with take throwing.
        while (filled < size) {
            take(1);
            std::uint8_t value = m_data[m_position - 1];
            std::size_t count = 1;
            if ((value & kRunFlag) == kRunFlag) {
                count = value & ~kRunFlag;
                take(1);
                value = m_data[m_position - 1];
            }
            count = std::min(count, size - filled);
            std::fill_n(line + filled, count, value);
            filled += count;
        }
    }

private:
    void take(std::size_t count) {
        // m_position never exceeds the size, so the subtraction cannot wrap, whereas m_position +
        // count could overflow. Callers read the bytes just behind the advanced position.
        if (count > m_data.size() - m_position) {
            throw Error("truncated PCX data");
        }
        m_position += count;
    }

    ByteView m_data;
    bool m_runLength;
    std::size_t m_position = 0;
};

// Samples are packed from the top bit down. For x = 5 at 2 bits, bit is 10 and shift is 8 - 2 - 2
// = 4, which selects bits 5 and 4 of the second byte.
int sampleAt(const std::uint8_t* plane, int x, int bits) {
    const int bit = x * bits;
    const int shift = 8 - bits - bit % 8;
    return (plane[bit / 8] >> shift) & ((1 << bits) - 1);
}

Picture readPage(ByteView data) {
    if (data.size() < kHeaderSize) {
        throw Error("truncated PCX header");
    }
    const Header header = parseHeader(data.data());
    if (header.manufacturer != kManufacturer) {
        throw Error("not a PCX file");
    }
    if (header.encoding > 1) {
        throw Error("unsupported PCX encoding " + std::to_string(header.encoding));
    }
    const int bits = header.bitsPerPixel;
    const int planes = header.planes;
    if (!supportedLayout(bits, planes)) {
        throw Error("unsupported PCX layout of " + std::to_string(planes) + " planes of " +
                    std::to_string(bits) + " bits");
    }
    // Both bounds are inclusive: xMin 0 and xMax 319 make 320 columns. The signed type lets
    // reversed bounds show up as zero or a negative number.
    const std::int64_t width = std::int64_t(header.xMax) - header.xMin + 1;
    const std::int64_t height = std::int64_t(header.yMax) - header.yMin + 1;
    checkDimensions(width, height);
    const std::size_t bytesPerLine = header.bytesPerLine;
    // Ten pixels of 1 bit need (10 + 7) / 8 = 2 bytes. Longer rows are fine, as the surplus is
    // padding that the pixel loop never reads.
    if (bytesPerLine < (std::size_t(width) * bits + 7) / 8) {
        throw Error("damaged PCX header: rows shorter than the picture is wide");
    }

    ByteView pixelData = data.subspan(kHeaderSize);
    std::vector<Rgb> palette;
    const int totalBits = bits * planes;
    if (totalBits == 8) {
        if (data.size() < kHeaderSize + kTrailingPaletteSize ||
            data[data.size() - kTrailingPaletteSize] != kPaletteMarker) {
            throw Error("the PCX 256-colour palette is missing");
        }
        // The palette is located by counting back from the end of the data, one byte past the
        // marker. It is then cut off pixelData so that the decoder cannot take colours for pixels.
        const std::uint8_t* p = data.data() + data.size() - kTrailingPaletteSize + 1;
        for (int i = 0; i < 256; ++i, p += 3) {
            palette.push_back({p[0], p[1], p[2]});
        }
        pixelData = pixelData.first(pixelData.size() - kTrailingPaletteSize);
    } else if (totalBits <= 4) {
        palette = headerPalette(header, 1 << totalBits);
    }

    const std::size_t lineSize = bytesPerLine * planes;
    const std::size_t imageBytes = lineSize * height;
    // A pair of bytes gives at most 63: a claim the data cannot hold is refused before
    // anything is allocated.
    const std::size_t available = pixelData.size();
    // For example, 100 run-length bytes yield at most 50 * 63 = 3150. An odd last byte can only
    // add one literal.
    const std::size_t mostBytes =
        header.encoding == 1 ? available / 2 * kLongestRun + available % 2 : available;
    if (imageBytes > mostBytes) {
        throw Error("truncated PCX data");
    }

    Picture picture;
    picture.format = "PCX";
    picture.bitsPerPixel = totalBits;
    picture.palette = palette;
    picture.xResolution = header.horizontalDpi;
    picture.yResolution = header.verticalDpi;
    // The bitmap may start uninitialised because the loop below writes every pixel, and a decoding
    // error throws before the picture is returned.
    picture.color =
        FastBitmap(static_cast<int>(width), static_cast<int>(height), FastBitmap::Uninitialized{});
    if (planes == 4 && bits == 8) {
        picture.alpha.resize(std::size_t(width) * height);
    }

    LineDecoder decoder(pixelData, header.encoding == 1);
    std::vector<std::uint8_t> line(lineSize);
    for (int y = 0; y < height; ++y) {
        decoder.decode(line.data(), lineSize);
        std::uint8_t* out = picture.color.row(y);
        for (int x = 0; x < width; ++x, out += 3) {
            Rgb c;
            if (bits == 8 && planes >= 3) {
                // The planes of a scanline follow one another, each bytesPerLine long with its
                // padding, so the same x is read at multiples of that stride.
                c = {line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]};
                if (planes == 4) {
                    picture.alpha[std::size_t(y) * width + x] = line[3 * bytesPerLine + x];
                }
            } else {
                // Plane 0 supplies the lowest bits of the index: four 1-bit planes holding 1, 0,
                // 1, 0 give 5. The index stays below 1 << totalBits, which is the size of the
                // palette.
                int index = 0;
                for (int p = 0; p < planes; ++p) {
                    index |= sampleAt(line.data() + p * bytesPerLine, x, bits) << (p * bits);
                }
                c = palette[index];
            }
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
        }
    }
    return picture;
}

// A DCX file is a table of page offsets followed by PCX pages; the first page is read.
Picture readFirstDcxPage(ByteView data) {
    const std::uint32_t first = le32(data.data() + 4);
    if (first == 0) {
        throw Error("the DCX file holds no pages");
    }
    // The magic and the first table entry take up eight bytes, so no page can begin before offset
    // 8.
    if (first < 8 || first >= data.size()) {
        throw Error("damaged DCX page table");
    }
    // The page must end where the next one starts, because readPage looks for a 256-colour palette
    // at the end of its view. If the second entry is zero or otherwise implausible, the page runs
    // to the end of the file.
    std::size_t end = data.size();
    if (data.size() >= 12) {
        const std::uint32_t second = le32(data.data() + 8);
        if (second > first && second < data.size()) {
            end = second;
        }
    }
    return readPage(data.subspan(first, end - first));
}

} // namespace

Picture readPicture(ByteView data) {
    return isDcx(data) ? readFirstDcxPage(data) : readPage(data);
}

} // namespace lumigraf::pcx
