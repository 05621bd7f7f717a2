#include "../../Error.h"
#include "BmpSupport.h"

namespace lumigraf::bmp {

namespace {

[[noreturn]] void overflow() {
    throw Error("BMP run-length data runs past the picture");
}

class Decoder {
public:
    Decoder(ByteView data, int width, int height, int bitsPerPixel)
        : m_data(data), m_width(width), m_height(height), m_bits(bitsPerPixel),
          m_indices(static_cast<std::size_t>(width) * height, 0) {}

    std::vector<std::uint8_t> run() {
        for (;;) {
            const std::uint8_t count = next();
            const std::uint8_t value = next();
            if (count > 0) {
                encodedRun(count, value);
                continue;
            }
            switch (value) {
            case 0: // end of line
                m_x = 0;
                if (++m_y > m_height) {
                    overflow();
                }
                break;
            case 1: // end of bitmap
                return std::move(m_indices);
            case 2: { // move the cursor right and up
                const std::uint8_t dx = next();
                const std::uint8_t dy = next();
                m_x = std::min(m_x + dx, m_width);
                m_y += dy;
                if (m_y > m_height) {
                    overflow();
                }
                break;
            }
            default:
                literalRun(value);
                break;
            }
        }
    }

private:
    std::uint8_t next() {
        if (m_position >= m_data.size()) {
            throw Error("truncated BMP data");
        }
        return m_data[m_position++];
    }

    // Where the next count pixels go, and how many of them fit in the row. Runs past
    // the row's end are cut off (ImageMagick pads its rows to whole words that way);
    // a run below the last row is an error.
    std::uint8_t* claim(int count, int& fitting) {
        if (m_y >= m_height) {
            overflow();
        }
        fitting = std::min(count, m_width - m_x);
        std::uint8_t* out = m_indices.data() + static_cast<std::size_t>(m_y) * m_width + m_x;
        m_x += fitting;
        return out;
    }

    // RLE4 runs alternate the two nibbles of value.
    void encodedRun(int count, std::uint8_t value) {
        int fitting = 0;
        std::uint8_t* out = claim(count, fitting);
        for (int i = 0; i < fitting; ++i) {
            out[i] = m_bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0f);
        }
    }

    // Literal pixels, padded to a 16-bit boundary.
    void literalRun(int count) {
        const std::size_t bytes = m_bits == 8 ? count : (count + 1) / 2;
        const std::size_t padded = bytes + (bytes & 1);
        if (m_data.size() - m_position < padded) {
            throw Error("truncated BMP data");
        }
        int fitting = 0;
        std::uint8_t* out = claim(count, fitting);
        const std::uint8_t* in = m_data.data() + m_position;
        for (int i = 0; i < fitting; ++i) {
            out[i] = m_bits == 8 ? in[i] : (i % 2 == 0 ? in[i / 2] >> 4 : in[i / 2] & 0x0f);
        }
        m_position += padded;
    }

    ByteView m_data;
    std::size_t m_position = 0;
    int m_width;
    int m_height;
    int m_bits;
    int m_x = 0;
    int m_y = 0;
    std::vector<std::uint8_t> m_indices;
};

} // namespace

std::vector<std::uint8_t> decodeRle(ByteView data, int width, int height, int bitsPerPixel) {
    return Decoder(data, width, height, bitsPerPixel).run();
}

} // namespace lumigraf::bmp
