#include "../../Error.h"
#include "TiffReader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumigraf::tiff {

namespace {

class RgbaImage {
public:
    explicit RgbaImage(TiffFile& file) {
        char message[1024] = {};
        if (!TIFFRGBAImageOK(file.get(), message)) {
            throw Error(std::string("unsupported TIFF: ") + message);
        }
        if (!TIFFRGBAImageBegin(&m_image, file.get(), 1, message)) {
            file.fail(std::string("unsupported TIFF: ") + message);
        }
    }
    ~RgbaImage() { TIFFRGBAImageEnd(&m_image); }
    RgbaImage(const RgbaImage&) = delete;
    RgbaImage& operator=(const RgbaImage&) = delete;

    TIFFRGBAImage* get() { return &m_image; }

private:
    TIFFRGBAImage m_image{};
};

// Rows converted per call: whole strips or rows of tiles, so that libtiff decodes
// each once, unless that would make the raster larger than this.
constexpr std::uint64_t kBandBytes = std::uint64_t(64) << 20;

std::uint32_t bandRows(TIFF* tiff, const Layout& layout) {
    std::uint32_t rows = 0;
    if (layout.tiled) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    }
    const std::uint64_t fitting = kBandBytes / (std::uint64_t(layout.width) * 4);
    if (rows > fitting) {
        // Whole 16-row groups keep every chroma subsampling block in one band.
        rows = static_cast<std::uint32_t>(std::max<std::uint64_t>(16, fitting / 16 * 16));
    }
    return std::clamp<std::uint32_t>(rows, 1, layout.height);
}

} // namespace

// libtiff's general conversion covers YCbCr, CMYK, CIE Lab and the like. Its
// output has premultiplied alpha whatever the file held, so colours are divided
// back.
Picture decodeWithRgbaImage(TiffFile& file, const Layout& layout) {
    RgbaImage image(file);
    // Ask for stored row order: applyOrientation handles every layout alike.
    image.get()->orientation = ORIENTATION_TOPLEFT;
    image.get()->req_orientation = ORIENTATION_TOPLEFT;
    const auto width = static_cast<int>(layout.width);
    const auto height = static_cast<int>(layout.height);
    const std::uint32_t rows = bandRows(file.get(), layout);
    std::vector<std::uint32_t> raster(std::size_t(width) * rows);

    Picture picture;
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    const bool hasAlpha = image.get()->alpha != 0;
    if (hasAlpha) {
        picture.alpha.resize(std::size_t(width) * height);
    }
    for (std::uint32_t top = 0; top < layout.height; top += rows) {
        const std::uint32_t count = std::min(rows, layout.height - top);
        image.get()->row_offset = static_cast<int>(top);
        image.get()->col_offset = 0;
        file.check(TIFFRGBAImageGet(image.get(), raster.data(), layout.width, count) == 1,
                   "damaged TIFF data");
        for (std::uint32_t r = 0; r < count; ++r) {
            const int y = static_cast<int>(top + r);
            const std::uint32_t* src = raster.data() + std::size_t(r) * width;
            std::uint8_t* dst = picture.color.row(y);
            std::uint8_t* alpha =
                hasAlpha ? picture.alpha.data() + std::size_t(y) * width : nullptr;
            for (int x = 0; x < width; ++x, dst += 3) {
                const std::uint32_t pixel = src[x];
                std::uint32_t c[3] = {TIFFGetB(pixel), TIFFGetG(pixel), TIFFGetR(pixel)};
                if (alpha) {
                    const std::uint32_t a = TIFFGetA(pixel);
                    alpha[x] = static_cast<std::uint8_t>(a);
                    for (std::uint32_t& v : c) {
                        v = a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a);
                    }
                }
                dst[0] = static_cast<std::uint8_t>(c[0]);
                dst[1] = static_cast<std::uint8_t>(c[1]);
                dst[2] = static_cast<std::uint8_t>(c[2]);
            }
        }
    }
    return picture;
}

} // namespace lumigraf::tiff
