/*
 * Encodes a bitmap as a JPEG into the caller's vector, with its resolution, EXIF block and ICC
 * profile. writeJpeg prepares the EXIF block and the first buffer, then sets up libjpeg and writes
 * the metadata segments before the rows. VectorDestination lets the vector grow as data arrives,
 * and a fatal libjpeg error jumps back to the setjmp in writeJpeg, which empties the vector and
 * throws.
 */
#include "../../Error.h"
#include "../../exif/Exif.h"
#include "JpegBlockEdit.h"
#include "JpegSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <jerror.h>
#include <new>
#include <string>

namespace lumigraf::jpeg {

namespace {

constexpr std::uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
// A marker segment holds at most 65533 bytes after its length field.
constexpr std::size_t kMaxMarkerData = 65533;

// Destroys the libjpeg object on return and on throw. It is made before jpeg_create_compress, so
// it relies on cinfo starting out zeroed.
class CompressGuard {
public:
    explicit CompressGuard(jpeg_compress_struct& cinfo) : m_cinfo(cinfo) {}
    ~CompressGuard() { jpeg_destroy_compress(&m_cinfo); }
    CompressGuard(const CompressGuard&) = delete;
    CompressGuard& operator=(const CompressGuard&) = delete;

private:
    jpeg_compress_struct& m_cinfo;
};

// Luma samples per chroma sample across and down; the chroma planes keep one.
void setSampling(jpeg_compress_struct& cinfo, ChromaSampling sampling) {
    int across = 0;
    int down = 0;
    switch (sampling) {
    case ChromaSampling::Default:
        // Keeps the factors jpeg_set_defaults chose, so that call must come first.
        return;
    case ChromaSampling::Grey:
        jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
        return;
    case ChromaSampling::S444:
        across = down = 1;
        break;
    case ChromaSampling::S422:
        across = 2;
        down = 1;
        break;
    case ChromaSampling::S420:
        across = down = 2;
        break;
    case ChromaSampling::S440:
        across = 1;
        down = 2;
        break;
    case ChromaSampling::S411:
        across = 4;
        down = 1;
        break;
    }
    // The factors count relative to each other: luma 2 x 2 beside chroma 1 x 1 halves the chroma
    // both ways, which is 4:2:0.
    cinfo.comp_info[0].h_samp_factor = across;
    cinfo.comp_info[0].v_samp_factor = down;
    for (int c = 1; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
}

// The header stores densities as 16-bit whole numbers: 71.6 becomes 72, and 0.3, which would round
// to 0, becomes 1.
UINT16 densityOf(double dpi) {
    return static_cast<UINT16>(std::clamp(std::lround(dpi), 1L, 65535L));
}

// A first guess of the compressed size that is rarely outgrown at usual qualities.
std::size_t initialCapacity(const FastBitmap& bitmap) {
    // Half a byte per pixel plus 16384: 4000 x 3000 gives 6016384 bytes.
    return 16384 + static_cast<std::size_t>(bitmap.width()) * bitmap.height() / 2;
}

// Feeds the bitmap rows to libjpeg as they are: its input side reads blue, green, red.
void writeRows(jpeg_compress_struct& cinfo, const FastBitmap& bitmap) {
    constexpr int kRowBatch = 16;
    JSAMPROW rows[kRowBatch];
    while (cinfo.next_scanline < cinfo.image_height) {
        const int first = static_cast<int>(cinfo.next_scanline);
        const int count = std::min(kRowBatch, bitmap.height() - first);
        for (int i = 0; i < count; ++i) {
            rows[i] = const_cast<JSAMPROW>(bitmap.row(first + i));
        }
        jpeg_write_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count));
    }
}

} // namespace

// A block over 65527 bytes gives an empty result, so writeJpeg leaves the EXIF segment out rather
// than failing.
Bytes exifSegment(ByteView exif) {
    Bytes app1;
    if (!exif.empty() && exif.size() + sizeof kExifSignature <= kMaxMarkerData) {
        app1.reserve(exif.size() + sizeof kExifSignature);
        app1.assign(kExifSignature, kExifSignature + sizeof kExifSignature);
        app1.insert(app1.end(), exif.begin(), exif.end());
    }
    return app1;
}

void writeJpeg(const Picture& picture, const WriteOptions& options, Bytes& out) {
    const FastBitmap& bitmap = picture.color;
    // JPEG has no alpha: the colour is written as it is and the alpha plane dropped.
    const Bytes app1 = exifSegment(
        exifForOutput(picture.exif, bitmap, options.makerTags, options.regenerateThumbnail));
    out.clear();
    out.resize(initialCapacity(bitmap));

    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    VectorDestination dest(out);
    cinfo.err = useErrorManager(errors);
    CompressGuard guard(cinfo);
    if (setjmp(errors.jump)) {
        out.clear();
        throw Error(std::string("cannot encode the JPEG: ") + errors.message);
    }

    jpeg_create_compress(&cinfo);
    // Set after the creation, which clears the object.
    cinfo.dest = &dest.pub;
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.width());
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // Needs the input colour space set above, and resets quality, sampling and density, so those
    // follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(options.quality, 1, 100), TRUE);
    setSampling(cinfo, options.jpegSampling);
    if (picture.xResolution > 0 && picture.yResolution > 0) {
        cinfo.density_unit = 1;
        cinfo.X_density = densityOf(picture.xResolution);
        cinfo.Y_density = densityOf(picture.yResolution);
    }
    jpeg_start_compress(&cinfo, TRUE);
    // Extra segments must come after the start, which writes the file header, and before the first
    // row.
    if (!app1.empty()) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    }
    if (!picture.icc.empty()) {
        jpeg_write_icc_profile(&cinfo, picture.icc.data(),
                               static_cast<unsigned>(picture.icc.size()));
    }
    writeRows(cinfo, bitmap);
    // Flushes the last data and has termDestination cut the vector to the bytes written.
    jpeg_finish_compress(&cinfo);
}

} // namespace lumigraf::jpeg
