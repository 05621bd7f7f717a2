/*
 * Turns a picture into a TIFF with a single directory, written strip by strip. The write options
 * are first settled into a plan of pixel kind, depth and compression; a row encoder built on that
 * plan reduces the colours where needed and then yields packed rows. The tags must be set before
 * the first strip, because libtiff needs the layout and the codec to encode data. The encoder
 * holds references to the picture and the plan, so both must outlive it.
 */
#include "TiffWriter.h"

#include "../../Error.h"
#include "../../quantize/Quantize.h"
#include "TiffFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumigraf::tiff {

namespace {

constexpr int kJpegQuality = 90;
constexpr std::size_t kStripBytes = 64 * 1024;
constexpr float kDefaultDpi = 72;
constexpr const char* kWriteError = "cannot write TIFF data";

enum class Kind { Bilevel, Palette, Rgb, Rgba };

struct Plan {
    Kind kind = Kind::Rgb;
    int bits = 8; // per sample
    int samples = 3;
    std::uint16_t compression = COMPRESSION_NONE;
};

// An explicit depth decides the pixel kind by itself: 24 drops any alpha the picture has, and 32
// writes an alpha sample even for a picture without one. Only the default case looks at the
// picture.
Plan makePlan(const Picture& picture, const WriteOptions& options) {
    Plan plan;
    switch (options.bits) {
    case 24:
        plan.kind = Kind::Rgb;
        break;
    case 32:
        plan.kind = Kind::Rgba;
        break;
    case 8:
    case 4:
    case 2:
        plan.kind = Kind::Palette;
        plan.bits = options.bits;
        break;
    case 1:
        // Black and white, unless two colours of the picture's own are to be kept.
        plan.kind =
            options.palette.empty() || options.palette.size() > 2 ? Kind::Bilevel : Kind::Palette;
        plan.bits = 1;
        break;
    default: // 0: Codec::write lets only the depths of kWriterLimits through
        plan.kind = picture.hasAlpha() ? Kind::Rgba : Kind::Rgb;
        break;
    }
    // Indexed and bilevel pixels are one sample each; their depth lies in bits alone.
    plan.samples = plan.kind == Kind::Rgb ? 3 : plan.kind == Kind::Rgba ? 4 : 1;

    switch (options.compression) {
    case Compression::Default:
    case Compression::None:
        plan.compression = COMPRESSION_NONE;
        break;
    case Compression::Lzw:
        plan.compression = COMPRESSION_LZW;
        break;
    case Compression::Deflate:
        // The older Deflate code, which every libtiff-based reader takes like 8.
        plan.compression = COMPRESSION_DEFLATE;
        break;
    case Compression::Jpeg:
        // JPEG holds continuous-tone colour only: palette indices and bilevel data
        // would be ruined by it, and an alpha plane would get blurred edges (and
        // four-channel JPEG streams are read by few programs). Those keep their
        // data losslessly with LZW instead; dropping the alpha would silently lose
        // what the caller asked to keep.
        plan.compression = plan.kind == Kind::Rgb ? COMPRESSION_JPEG : COMPRESSION_LZW;
        break;
    }
    return plan;
}

// Produces the stored bytes of one picture row.
class RowEncoder {
public:
    // The colour reduction runs once here for the whole picture, so encode only looks up finished
    // indices. For RGB and RGBA the indexed image and its palette stay empty.
    RowEncoder(const Picture& picture, const Plan& plan, const WriteOptions& options)
        : m_picture(picture), m_plan(plan) {
        if (plan.kind == Kind::Palette || plan.kind == Kind::Bilevel) {
            m_indexed = quantize::reduce(picture.color, plan.bits, options.dither, options.palette);
            // Later code relies on both conditions: writeTags fills colour maps of exactly 2^bits
            // entries from this palette, and encode reads width x height indices without a further
            // check.
            if (m_indexed.palette.size() > (std::size_t(1) << plan.bits) ||
                m_indexed.indices.size() != std::size_t(picture.width()) * picture.height()) {
                throw Error("palette reduction gave an unusable palette");
            }
        }
        for (const Rgb& c : m_indexed.palette) {
            // White means a channel average of at least 128: (255, 129, 0) adds up to 384 and is
            // white, (255, 128, 0) gives 383 and is black.
            m_white.push_back(c.r + c.g + c.b >= 3 * 128);
        }
    }

    std::size_t rowBytes() const {
        // Rounded up to whole bytes: 10 pixels of one 1-bit sample give (10 + 7) / 8 = 2 bytes.
        return (std::size_t(m_picture.width()) * m_plan.samples * m_plan.bits + 7) / 8;
    }

    const std::vector<Rgb>& palette() const { return m_indexed.palette; }

    // Writes exactly rowBytes() bytes to out, which must have that much room. The bitmap holds
    // blue first, TIFF wants red first, hence the reversed order below.
    void encode(int y, std::uint8_t* out) const {
        const int width = m_picture.width();
        const std::uint8_t* bgr = m_picture.color.row(y);
        const std::size_t first = std::size_t(y) * width;
        switch (m_plan.kind) {
        case Kind::Rgb:
        case Kind::Rgba:
            for (int x = 0; x < width; ++x, bgr += 3) {
                *out++ = bgr[2];
                *out++ = bgr[1];
                *out++ = bgr[0];
                // A picture without alpha is written as fully opaque.
                if (m_plan.kind == Kind::Rgba) {
                    *out++ = m_picture.hasAlpha() ? m_picture.alpha[first + x] : 255;
                }
            }
            break;
        case Kind::Palette:
            pack(m_indexed.indices.data() + first, out, [](std::uint8_t index) { return index; });
            break;
        case Kind::Bilevel:
            // The reduced palette may hold any two colours in any order, so the index itself is
            // not stored but whether its colour counts as white. An index without a palette entry
            // becomes black.
            pack(m_indexed.indices.data() + first, out,
                 [this](std::uint8_t index) { return index < m_white.size() && m_white[index]; });
            break;
        }
    }

private:
    // Packs one value per pixel at the plan's depth, most significant bits first.
    template <typename Value>
    void pack(const std::uint8_t* indices, std::uint8_t* out, Value value) const {
        const int bits = m_plan.bits;
        // Pixels are ORed in below, so whatever an earlier strip left in the buffer has to be
        // cleared first.
        std::fill(out, out + rowBytes(), 0);
        for (int x = 0; x < m_picture.width(); ++x) {
            const int bit = x * bits;
            // Depths of 1, 2, 4 and 8 divide a byte evenly, so no pixel straddles two. At 2 bits,
            // pixel 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4.
            out[bit / 8] |= static_cast<std::uint8_t>(value(indices[x]) << (8 - bits - bit % 8));
        }
    }

    const Picture& m_picture;
    const Plan& m_plan;
    quantize::IndexedImage m_indexed;
    std::vector<bool> m_white; // per palette entry, for bilevel output
};

// TIFFSetField returns 1 on success; anything else ends the writing with an error.
void set(TiffFile& file, int result) {
    file.check(result == 1, kWriteError);
}

// The order matters beyond the compression: libtiff takes the length of the colour maps from the
// bits per sample and checks the extra samples against the samples per pixel, so both are set
// first.
void writeTags(TiffFile& file, const Picture& picture, const Plan& plan, const RowEncoder& encoder,
               std::uint32_t rowsPerStrip) {
    TIFF* tiff = file.get();
    set(file, TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(picture.width())));
    set(file, TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(picture.height())));
    set(file, TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, plan.bits));
    set(file, TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, plan.samples));
    set(file, TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG));
    set(file, TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT));
    // The codec's own pseudo-tags exist only once the compression is set.
    set(file, TIFFSetField(tiff, TIFFTAG_COMPRESSION, plan.compression));
    const bool jpeg = plan.compression == COMPRESSION_JPEG;
    switch (plan.kind) {
    case Kind::Bilevel:
        set(file, TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK));
        break;
    case Kind::Palette: {
        set(file, TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE));
        // The maps must have all 2^bits entries even if the palette is shorter; the rest stay
        // zero, which is black.
        const std::size_t size = std::size_t(1) << plan.bits;
        std::vector<std::uint16_t> red(size), green(size), blue(size);
        for (std::size_t i = 0; i < encoder.palette().size(); ++i) {
            // TIFF colour maps are 16 bits wide. Multiplying by 257 spreads 0 to 255 over the full
            // range: 255 becomes 65535.
            red[i] = static_cast<std::uint16_t>(encoder.palette()[i].r * 257);
            green[i] = static_cast<std::uint16_t>(encoder.palette()[i].g * 257);
            blue[i] = static_cast<std::uint16_t>(encoder.palette()[i].b * 257);
        }
        set(file, TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data()));
        break;
    }
    case Kind::Rgb:
    case Kind::Rgba:
        // JPEG stores YCbCr, half the data of RGB at the same look; libjpeg
        // converts from the RGB rows we hand over.
        set(file,
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, jpeg ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB));
        // The extra sample is declared unassociated because encode writes the colours without
        // multiplying them by alpha.
        if (plan.kind == Kind::Rgba) {
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            set(file, TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra));
        }
        // Storing differences between neighbouring pixels helps these two codecs with smooth
        // colour. Palette indices have no such order, so the indexed kinds go without it.
        if (plan.compression == COMPRESSION_LZW || plan.compression == COMPRESSION_DEFLATE) {
            set(file, TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL));
        }
        break;
    }
    // Only RGB pictures get here, as makePlan gives the other kinds LZW. Without the RGB colour
    // mode libtiff would expect rows that are already subsampled YCbCr.
    if (jpeg) {
        set(file, TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 2, 2));
        set(file, TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB));
        set(file, TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, kJpegQuality));
    }
    set(file, TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip));
    // A resolution of zero, a negative one or NaN fails the comparison and falls back to the
    // default.
    const auto dpi = [](double value) {
        return value > 0 ? static_cast<float>(value) : kDefaultDpi;
    };
    set(file, TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi(picture.xResolution)));
    set(file, TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi(picture.yResolution)));
    set(file, TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH));
    if (!picture.icc.empty()) {
        set(file, TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(picture.icc.size()),
                               picture.icc.data()));
    }
}

} // namespace

void writeTiff(const Picture& picture, const WriteOptions& options, Bytes& out) {
    const Plan plan = makePlan(picture, options);
    const RowEncoder encoder(picture, plan, options);

    // About 64 KB per strip; JPEG strips with 2 x 2 subsampling need whole
    // 16-row blocks except in the last strip.
    const std::size_t rowBytes = encoder.rowBytes();
    // A width of 1000 in RGB has 3000 bytes a row, so 65536 / 3000 = 21 rows, which JPEG rounds
    // down to 16. A row longer than the target still gets a strip: one row, or 16 for JPEG.
    std::uint32_t rowsPerStrip =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, kStripBytes / rowBytes));
    if (plan.compression == COMPRESSION_JPEG) {
        rowsPerStrip = std::max<std::uint32_t>(16, rowsPerStrip / 16 * 16);
    }
    const auto height = static_cast<std::uint32_t>(picture.height());
    // If this leaves a JPEG strip with a row count that is no multiple of 16, it is the only strip
    // and so also the last, where that is allowed.
    rowsPerStrip = std::min(rowsPerStrip, height);

    TiffFile file;
    writeTags(file, picture, plan, encoder, rowsPerStrip);
    Bytes strip(rowBytes * rowsPerStrip);
    std::uint32_t index = 0;
    for (std::uint32_t top = 0; top < height; top += rowsPerStrip, ++index) {
        // With 50 rows and 21 per strip, the strips hold 21, 21 and 8 rows; only the filled part
        // of the buffer is written.
        const std::uint32_t rows = std::min(rowsPerStrip, height - top);
        for (std::uint32_t r = 0; r < rows; ++r) {
            encoder.encode(static_cast<int>(top + r), strip.data() + r * rowBytes);
        }
        const auto bytes = static_cast<tmsize_t>(rows * rowBytes);
        file.check(TIFFWriteEncodedStrip(file.get(), index, strip.data(), bytes) == bytes,
                   kWriteError);
    }
    // Assigned last, so an error thrown earlier leaves the caller's bytes untouched.
    out = file.finish();
}

} // namespace lumigraf::tiff
