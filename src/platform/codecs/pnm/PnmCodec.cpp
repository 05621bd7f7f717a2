/*
 * Decodes Netpbm pictures into 24-bit pixels stored blue, green, red, and makes them available
 * through the codec entry at the end. read() checks the signature, then passes one PnmParser
 * along: readHeader() moves it to the first sample, checkDataSize() compares the size the header
 * claims with the bytes left, and readBitmap() or readSamples() consumes the rows. That order
 * matters, because the binary paths read straight from the parser's pointer without bounds tests
 * of their own. The plain text paths do test for the end of the data at each token.
 */
#include "../../Codec.h"
#include "../../Error.h"
#include "../../Limits.h"

#include <algorithm>
#include <cstdint>
#include <string>

// Netpbm pictures: P1 to P3 store their samples as decimal text, P4 to P6 as bytes.
// Samples above the maximum value are clamped to it, as the netpbm tools do.
namespace lumigraf {

namespace {

bool isSpace(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

class PnmParser {
public:
    explicit PnmParser(ByteView data) : m_data(data) {}

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_data.size() - m_pos; }
    const std::uint8_t* here() const { return m_data.data() + m_pos; }
    // Moves without a bounds test, so callers must already know that `count` bytes remain;
    // otherwise remaining() would wrap around.
    void skip(std::size_t count) { m_pos += count; }

    // Skips whitespace and comments, which run from '#' to the end of the line.
    void skipSeparators() {
        while (m_pos < m_data.size()) {
            if (m_data[m_pos] == '#') {
                // Stops on the line break without consuming it; the outer loop then takes it as
                // ordinary whitespace.
                while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r') {
                    ++m_pos;
                }
            } else if (isSpace(m_data[m_pos])) {
                ++m_pos;
            } else {
                return;
            }
        }
    }

    // A decimal number; values beyond `ceiling` come back as ceiling + 1.
    std::uint32_t number(std::uint32_t ceiling) {
        skipSeparators();
        if (m_pos >= m_data.size()) {
            throw Error("truncated PNM data");
        }
        if (!isDigit(m_data[m_pos])) {
            throw Error("invalid character in PNM data");
        }
        std::uint32_t value = 0;
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            // Clamping at every digit keeps a long run of digits from wrapping round to a small,
            // valid-looking value. With a ceiling of 65535, "99999" becomes 65536 and stays there
            // however many digits follow.
            value = std::min(ceiling + 1, value * 10 + (m_data[m_pos] - '0'));
            ++m_pos;
        }
        // The character after the last digit is left unread; readHeader() relies on this to find
        // the single whitespace byte before binary samples.
        return value;
    }

    // One '0' or '1' of a plain bitmap, where samples need no separators.
    bool bit() {
        skipSeparators();
        if (m_pos >= m_data.size()) {
            throw Error("truncated PNM data");
        }
        // Takes exactly one character, so "0110" yields four samples where number() would read one
        // value.
        const std::uint8_t c = m_data[m_pos++];
        if (c != '0' && c != '1') {
            throw Error("invalid character in PNM bitmap data");
        }
        return c == '1';
    }

private:
    ByteView m_data;
    std::size_t m_pos = 0;
};

struct PnmHeader {
    int kind = 0; // the digit after 'P'
    int width = 0;
    int height = 0;
    // Bitmaps have no maximum value in their header and keep this 1, which also makes
    // sampleBytes() return 1 for them.
    std::uint32_t maxval = 1;

    bool plain() const { return kind <= 3; }
    bool bitmap() const { return kind == 1 || kind == 4; }
    int samplesPerPixel() const { return kind == 3 || kind == 6 ? 3 : 1; }
    int sampleBytes() const { return maxval > 255 ? 2 : 1; }
};

constexpr std::uint32_t kLargestMaxval = 65535;

PnmHeader readHeader(PnmParser& in) {
    PnmHeader header;
    // Reads two bytes without a length test; read() has already run matches(), which requires at
    // least three.
    header.kind = in.here()[1] - '0';
    in.skip(2);
    // An oversized dimension arrives as kMaxDimension + 1 instead of a wrapped number, so it is
    // still over the limit when checkDimensions() gets it, before the casts to int.
    const std::uint32_t width = in.number(kMaxDimension);
    const std::uint32_t height = in.number(kMaxDimension);
    checkDimensions(width, height);
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    if (!header.bitmap()) {
        header.maxval = in.number(kLargestMaxval);
        if (header.maxval == 0 || header.maxval > kLargestMaxval) {
            throw Error("invalid PNM maximum value (it must be 1 to 65535)");
        }
    }
    if (!header.plain()) {
        // Exactly one whitespace character separates the header from binary samples;
        // a comment there ends with the line break that serves as that character.
        if (in.remaining() > 0 && *in.here() == '#') {
            while (in.remaining() > 0 && *in.here() != '\n' && *in.here() != '\r') {
                in.skip(1);
            }
        }
        if (in.remaining() == 0) {
            throw Error("truncated PNM data");
        }
        if (!isSpace(*in.here())) {
            throw Error("invalid character in PNM header");
        }
        in.skip(1);
    }
    return header;
}

// Reads samples of one row and scales them to 8 bits.
class SampleReader {
public:
    SampleReader(PnmParser& in, const PnmHeader& header) : m_in(in), m_header(header) {
        // The table replaces a division per pixel for one-byte samples. Entries above maxval stay
        // unset, which is fine because row() clamps before the lookup.
        for (std::uint32_t v = 0; v <= std::min<std::uint32_t>(header.maxval, 255); ++v) {
            m_scale[v] = scale(v);
        }
    }

    // Fills one row of `count` samples.
    void row(std::uint8_t* out, int count) {
        if (m_header.plain()) {
            for (int i = 0; i < count; ++i) {
                // A sample above the maximum comes back as maxval + 1, and scale() clamps it to
                // maxval.
                out[i] = scale(m_in.number(m_header.maxval));
            }
        } else if (m_header.sampleBytes() == 1) {
            // The whole row is read through a raw pointer and skipped afterwards; checkDataSize()
            // has already established that all rows are present.
            const std::uint8_t* p = m_in.here();
            for (int i = 0; i < count; ++i) {
                out[i] = m_scale[std::min<std::uint32_t>(p[i], m_header.maxval)];
            }
            m_in.skip(static_cast<std::size_t>(count));
        } else {
            const std::uint8_t* p = m_in.here();
            for (int i = 0; i < count; ++i) {
                // Two-byte samples are big-endian: the bytes 1 and 2 give 258.
                out[i] = scale(static_cast<std::uint32_t>(p[2 * i] << 8 | p[2 * i + 1]));
            }
            m_in.skip(2 * static_cast<std::size_t>(count));
        }
    }

private:
    std::uint8_t scale(std::uint32_t value) const {
        const std::uint32_t maxval = m_header.maxval;
        value = std::min(value, maxval);
        // Adding half of maxval rounds to nearest: with maxval 15, sample 7 gives (1785 + 7) / 15
        // = 119. The largest product, 65535 * 255, still fits in 32 bits.
        return static_cast<std::uint8_t>((value * 255 + maxval / 2) / maxval);
    }

    PnmParser& m_in;
    const PnmHeader& m_header;
    std::uint8_t m_scale[256] = {};
};

// Refuses a header whose samples cannot be in the data before the picture is allocated.
void checkDataSize(const PnmHeader& header, std::size_t available) {
    // Widened to 64 bits before multiplying, so large dimensions cannot overflow int.
    const std::uint64_t samples = static_cast<std::uint64_t>(header.width) *
                                  static_cast<std::uint64_t>(header.height) *
                                  static_cast<std::uint64_t>(header.samplesPerPixel());
    std::uint64_t needed = 0;
    if (header.kind == 1) {
        needed = samples; // one digit each, separators optional
    } else if (header.plain()) {
        // The last sample needs no separator: three samples fit in five bytes, as in "1 2 3". This
        // is only a lower bound, so longer numbers can still run out later, which number()
        // reports.
        needed = 2 * samples - 1; // at least one digit and one separator each
    } else if (header.kind == 4) {
        // Each row is padded to whole bytes: a width of 10 takes 2 bytes per row, not 10 bits.
        needed = (static_cast<std::uint64_t>(header.width) + 7) / 8 * header.height;
    } else {
        needed = samples * static_cast<std::uint64_t>(header.sampleBytes());
    }
    if (needed > available) {
        throw Error("truncated PNM data");
    }
}

void readBitmap(PnmParser& in, const PnmHeader& header, Picture& picture) {
    const std::size_t rowBytes = (static_cast<std::size_t>(header.width) + 7) / 8;
    for (int y = 0; y < header.height; ++y) {
        std::uint8_t* out = picture.color.row(y);
        const std::uint8_t* bits = in.here();
        for (int x = 0; x < header.width; ++x) {
            // P4 packs pixels from the highest bit down, so x = 9 is bit 6 of byte 1. A set bit
            // means black in both bitmap kinds.
            const bool black = header.kind == 1 ? in.bit() : (bits[x / 8] >> (7 - x % 8)) & 1;
            std::fill_n(out + 3 * x, 3, black ? 0 : 255);
        }
        if (header.kind == 4) {
            // Skips whole bytes, which drops the padding bits at the end of the row; bit() has
            // already advanced the parser for P1.
            in.skip(rowBytes);
        }
    }
    // White comes first because sample 0 is white and 1 is black.
    picture.palette = {{255, 255, 255}, {0, 0, 0}};
}

void readSamples(PnmParser& in, const PnmHeader& header, Picture& picture) {
    SampleReader reader(in, header);
    const int perPixel = header.samplesPerPixel();
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(header.width) * perPixel);
    for (int y = 0; y < header.height; ++y) {
        reader.row(samples.data(), header.width * perPixel);
        std::uint8_t* out = picture.color.row(y);
        for (int x = 0; x < header.width; ++x) {
            const std::uint8_t* s = samples.data() + static_cast<std::size_t>(x) * perPixel;
            // Swaps RGB to blue, green, red. With one sample per pixel all three indexes come to
            // 0, so grey is copied into each component without a separate branch.
            out[3 * x] = s[perPixel - 1];
            out[3 * x + 1] = s[perPixel / 2];
            out[3 * x + 2] = s[0];
        }
    }
}

bool matches(ByteView head) {
    return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
           (isSpace(head[2]) || head[2] == '#');
}

Picture read(ByteView data) {
    if (!matches(data)) {
        throw Error("not a PNM file");
    }
    PnmParser in(data);
    const PnmHeader header = readHeader(in);
    checkDataSize(header, in.remaining());

    Picture picture;
    // The pixels start out undefined, so the readers below have to write every one or throw.
    picture.color = FastBitmap(header.width, header.height, FastBitmap::Uninitialized{});
    picture.format = "PNM";
    // Describes the file, not the bitmap in memory: P6 with a maximum of 65535 gives 3 * 8 * 2 =
    // 48.
    picture.bitsPerPixel =
        header.bitmap() ? 1 : header.samplesPerPixel() * 8 * header.sampleBytes();
    if (header.bitmap()) {
        readBitmap(in, header, picture);
    } else {
        readSamples(in, header, picture);
    }
    return picture;
}

} // namespace

// `extern` is needed because a const object at namespace scope would otherwise be visible in this
// file only.
extern const Codec pnmCodec{"PNM", {"pbm", "pgm", "ppm", "pnm", "pxm"}, matches, read, nullptr};

} // namespace lumigraf
