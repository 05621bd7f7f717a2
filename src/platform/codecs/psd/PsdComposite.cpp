/*
 * Turns the merged image of a parsed document into blue, green, red pixels, with a separate alpha
 * plane where the document has transparency. decodeComposite() decides how many channels are
 * needed, opens ChannelRows for just those, fills in the metadata and picks one of three decoders
 * by colour mode. Each decoder works a row at a time; the continuous one goes through Samples,
 * which brings 16-bit data down to 8. Opening the channels comes before allocating the bitmap, so
 * short data is refused first.
 */
#include "PsdChannels.h"
#include "PsdFormat.h"

#include <algorithm>

namespace lumigraf::psd {

namespace {

inline constexpr int kMaxChannels = 5; // CMYK and alpha

// Channel `index` of row y of the composite, converted to 8 bits per sample.
class Samples {
public:
    Samples(ChannelRows& rows, const Header& header) : m_rows(rows), m_header(header) {
        if (header.depth == 16) {
            // Only 16-bit data needs this space; 8-bit rows are passed through without copying.
            m_narrow.resize(static_cast<std::size_t>(header.width) * kMaxChannels);
        }
    }

    const std::uint8_t* row(int index, int y) {
        const std::uint8_t* stored = m_rows.row(index, y);
        if (m_header.depth != 16) {
            return stored;
        }
        // Each channel has its own slice, so converting one channel leaves the rows already
        // returned for the others intact.
        std::uint8_t* out = m_narrow.data() + static_cast<std::size_t>(index) * m_header.width;
        for (int x = 0; x < m_header.width; ++x) {
            const int wide = stored[2 * x] << 8 | stored[2 * x + 1];
            // Dividing by 257 maps the full ranges onto each other, as 65535 = 255 * 257; adding
            // 128 rounds to nearest, so 32768 becomes 128.
            out[x] = static_cast<std::uint8_t>((wide + 128) / 257);
        }
        return out;
    }

private:
    ChannelRows& m_rows;
    const Header& m_header;
    std::vector<std::uint8_t> m_narrow; // one row of each channel
};

// Photoshop composites a transparent document over white; this takes the white back out.
std::uint8_t unblendWhite(std::uint8_t colour, std::uint8_t alpha) {
    // Alpha 0 would divide by zero and holds no recoverable colour; at 255 no white was mixed in.
    if (alpha == 0 || alpha == 255) {
        return colour;
    }
    // The white's share is 255 - alpha. For colour 191 at alpha 128, 191 - 127 leaves 64, and (64
    // * 255 + 64) / 128 restores 128.
    const int lifted = colour - (255 - alpha);
    if (lifted <= 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(255, (lifted * 255 + alpha / 2) / alpha));
}

void setRgb(std::uint8_t* pixel, int r, int g, int b) {
    pixel[0] = static_cast<std::uint8_t>(b);
    pixel[1] = static_cast<std::uint8_t>(g);
    pixel[2] = static_cast<std::uint8_t>(r);
}

void decodeBitmap(ChannelRows& rows, Picture& picture) {
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* bits = rows.row(0, y);
        std::uint8_t* out = picture.color.row(y);
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit of its byte, and a set bit is black.
            const bool black = (bits[x / 8] >> (7 - x % 8)) & 1;
            std::fill_n(out + 3 * x, 3, black ? 0 : 255);
        }
    }
    picture.palette = {{255, 255, 255}, {0, 0, 0}};
}

void decodeIndexed(ChannelRows& rows, const Document& document, Picture& picture) {
    const ByteView map = document.palette;
    // The default of -1 means no transparent entry, and a value of 256 or more cannot match a
    // one-byte index. In both cases the alpha plane stays empty.
    const bool transparent = document.transparentIndex >= 0 && document.transparentIndex < 256;
    if (transparent) {
        picture.alpha.resize(static_cast<std::size_t>(picture.width()) * picture.height());
    }
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* index = rows.row(0, y);
        std::uint8_t* out = picture.color.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int i = index[x];
            // The palette is planar: entry 5 has its red at 5, green at 261 and blue at 517.
            setRgb(out + 3 * x, map[i], map[256 + i], map[512 + i]);
            if (transparent) {
                picture.alpha[static_cast<std::size_t>(y) * picture.width() + x] =
                    i == document.transparentIndex ? 0 : 255;
            }
        }
    }
    // The count limits only the palette reported with the picture; the pixels above look up all
    // 256 entries.
    picture.palette.resize(static_cast<std::size_t>(document.paletteCount));
    for (int i = 0; i < document.paletteCount; ++i) {
        picture.palette[static_cast<std::size_t>(i)] = {map[i], map[256 + i], map[512 + i]};
    }
}

// Grey, RGB and CMYK: `colours` colour channels, then alpha when the document has it.
void decodeContinuous(ChannelRows& rows, const Document& document, int colours, Picture& picture) {
    const Header& header = document.header;
    Samples samples(rows, header);
    // Must agree with the test in decodeComposite(), which sized ChannelRows; asking for an alpha
    // row it was not opened with would index past its rows.
    const bool hasAlpha = document.mergedTransparency && header.channels > colours;
    if (hasAlpha) {
        picture.alpha.resize(static_cast<std::size_t>(header.width) * header.height);
    }
    const std::uint8_t* channel[kMaxChannels] = {};
    for (int y = 0; y < header.height; ++y) {
        for (int c = 0; c < colours + (hasAlpha ? 1 : 0); ++c) {
            channel[c] = samples.row(c, y);
        }
        std::uint8_t* out = picture.color.row(y);
        std::uint8_t* alphaRow =
            hasAlpha ? picture.alpha.data() + static_cast<std::size_t>(y) * header.width : nullptr;
        for (int x = 0; x < header.width; ++x) {
            std::uint8_t v[4] = {};
            // Without transparency, 255 makes unblendWhite() return the colour unchanged.
            const std::uint8_t a = hasAlpha ? channel[colours][x] : 255;
            for (int c = 0; c < colours; ++c) {
                // This works on CMYK too, since its inverted inks also store white as 255.
                v[c] = unblendWhite(channel[c][x], a);
            }
            if (colours == 1) {
                setRgb(out + 3 * x, v[0], v[0], v[0]);
            } else if (colours == 3) {
                setRgb(out + 3 * x, v[0], v[1], v[2]);
            } else {
                // Ink values are stored inverted (255 = no ink): a simple conversion
                // without a colour profile.
                const int k = v[3];
                // Multiplies each inverted ink by inverted black and rounds: 200 with k = 128
                // gives (25600 + 127) / 255 = 100. No ink at all gives 255, white.
                setRgb(out + 3 * x, (v[0] * k + 127) / 255, (v[1] * k + 127) / 255,
                       (v[2] * k + 127) / 255);
            }
            if (alphaRow) {
                alphaRow[x] = a;
            }
        }
    }
}

} // namespace

Picture decodeComposite(const Document& document) {
    const Header& header = document.header;
    if (!document.realComposite) {
        throw Error("the PSD file was saved without a composite image (Maximize Compatibility "
                    "was off)");
    }
    // Grey and duotone use one channel, as do bitmap and indexed documents, whose single channel
    // holds bits or palette indexes.
    const int colours = header.mode == kRgb ? 3 : header.mode == kCmyk ? 4 : 1;
    const bool continuous = header.mode != kBitmap && header.mode != kIndexed;
    // Extra channels beyond the alpha are never read; without the transparency flag, the first
    // extra one is ignored as well.
    const bool hasAlpha = continuous && document.mergedTransparency && header.channels > colours;
    const int used = colours + (hasAlpha ? 1 : 0);

    // Checks the image data before the picture is allocated.
    ChannelRows rows(header, document.imageData, used);

    Picture picture;
    picture.color = FastBitmap(header.width, header.height, FastBitmap::Uninitialized{});
    picture.format = "PSD";
    // Counts the channels used at their stored depth, so 16-bit RGB with alpha reports 64 although
    // the pixels made here have 8 bits per sample.
    picture.bitsPerPixel = used * header.depth;
    picture.xResolution = document.xResolution;
    picture.yResolution = document.yResolution;
    // A grey or CMYK profile does not describe the RGB pixels made here.
    if (header.mode == kRgb || header.mode == kIndexed) {
        picture.icc = document.icc;
    }
    picture.exif = document.exif;

    if (header.mode == kBitmap) {
        decodeBitmap(rows, picture);
    } else if (header.mode == kIndexed) {
        decodeIndexed(rows, document, picture);
    } else {
        decodeContinuous(rows, document, colours, picture);
    }
    return picture;
}

} // namespace lumigraf::psd
