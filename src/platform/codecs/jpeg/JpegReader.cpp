/*
 * Decodes JPEG data, from memory or an open file, into blue, green, red rows plus metadata. Both
 * entry points go through decode and differ in the source it attaches and in whether a reduction
 * scales the result. libjpeg dictates the order there: error manager, create, source, header,
 * output settings, start, rows, finish. A fatal error jumps back to the setjmp in decode, which
 * throws; corrupt data that was decoded around ends up in the picture's damage text.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "JpegSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace lumigraf::jpeg {

namespace {

constexpr int kRowBatch = 16;

// Destroys the libjpeg object however the entry function is left. A zeroed object
// that was never created is safe to destroy.
class DecompressGuard {
public:
    explicit DecompressGuard(jpeg_decompress_struct& cinfo) : m_cinfo(cinfo) {}
    ~DecompressGuard() { jpeg_destroy_decompress(&m_cinfo); }
    DecompressGuard(const DecompressGuard&) = delete;
    DecompressGuard& operator=(const DecompressGuard&) = delete;

private:
    jpeg_decompress_struct& m_cinfo;
};

// Gives a * b / 255 rounded, without a division, for factors from 0 to 255. With 255 and 128, t is
// 32768, the sum is 32896 and the last shift gives 128.
std::uint8_t multiply255(int a, int b) {
    const int t = a * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Photoshop and most tools that follow it store CMYK inverted (0 = full ink) and
// mark it with an Adobe segment; without that segment the values are taken as ink.
void cmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0];
        int m = cmyk[1];
        int y = cmyk[2];
        int k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // By now 255 means no ink, so each colour is the light its ink lets through, dimmed by
        // black. Full cyan alone is 0, 255, 255, 255 here and gives red 0, green 255, blue 255.
        bgr[0] = multiply255(y, k);
        bgr[1] = multiply255(m, k);
        bgr[2] = multiply255(c, k);
    }
}

// Decodes into the bitmap rows; CMYK passes through cmykRow first.
void readRows(jpeg_decompress_struct& cinfo, FastBitmap& bitmap, std::uint8_t* cmykRow) {
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    const int width = static_cast<int>(cinfo.output_width);
    const std::size_t cmykStride = static_cast<std::size_t>(width) * 4;
    JSAMPROW rows[kRowBatch];
    while (cinfo.output_scanline < cinfo.output_height) {
        const int first = static_cast<int>(cinfo.output_scanline);
        const int count = std::min(kRowBatch, bitmap.height() - first);
        for (int i = 0; i < count; ++i) {
            rows[i] =
                cmyk ? cmykRow + cmykStride * static_cast<std::size_t>(i) : bitmap.row(first + i);
        }
        // libjpeg may hand back fewer rows than asked for, so only those are converted and the
        // loop goes on from output_scanline.
        const int got =
            static_cast<int>(jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count)));
        if (cmyk) {
            for (int i = 0; i < got; ++i) {
                cmykToBgr(rows[i], bitmap.row(first + i), width, cinfo.saw_Adobe_marker);
            }
        }
    }
}

// What a reduced decode asks for, and where it reports the stored size.
struct Reduction {
    int boxWidth = 0;
    int boxHeight = 0;
    int* fullWidth = nullptr;
    int* fullHeight = nullptr;
};

// The data in memory, or an open file read as the decode goes.
struct Input {
    ByteView data;
    std::FILE* file = nullptr;
};

Picture decode(const Input& input, const Reduction* reduction) {
    Picture picture;
    picture.format = "JPEG";
    std::unique_ptr<std::uint8_t[]> cmykRows;
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    cinfo.err = useErrorManager(errors);
    DecompressGuard guard(cinfo);
    // longjmp runs no destructors, so everything here that owns memory is declared above this
    // point; an owner created below it would be skipped by the jump.
    if (setjmp(errors.jump)) {
        if (errors.truncated) {
            throw Error("truncated JPEG data");
        }
        throw Error(std::string("invalid JPEG data: ") + errors.message);
    }

    // The error manager is attached before this because creation can already fail, and progress
    // after it because creation clears the object.
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    if (input.file) {
        jpeg_stdio_src(&cinfo, input.file);
    } else {
        jpeg_mem_src(&cinfo, input.data.data(), static_cast<unsigned long>(input.data.size()));
    }
    keepMetadataSegments(cinfo);
    jpeg_read_header(&cinfo, TRUE);
    checkDimensions(cinfo.image_width, cinfo.image_height);

    // libjpeg turns YCCK into CMYK but not into BGR, so readRows does that last step. Grey is
    // expanded to BGR, while bitsPerPixel keeps the stored depth.
    switch (cinfo.jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo.out_color_space = JCS_CMYK;
        picture.bitsPerPixel = 32;
        break;
    case JCS_GRAYSCALE:
        cinfo.out_color_space = JCS_EXT_BGR;
        picture.bitsPerPixel = 8;
        break;
    default:
        cinfo.out_color_space = JCS_EXT_BGR;
        picture.bitsPerPixel = 24;
        break;
    }
    keptMetadata(cinfo, picture);
    if (reduction) {
        const int fullWidth = static_cast<int>(cinfo.image_width);
        const int fullHeight = static_cast<int>(cinfo.image_height);
        *reduction->fullWidth = fullWidth;
        *reduction->fullHeight = fullHeight;
        cinfo.scale_num = 1;
        cinfo.scale_denom = static_cast<unsigned int>(
            reducedScale(fullWidth, fullHeight, reduction->boxWidth, reduction->boxHeight));
    }
    // Needs the header and the scale, and gives the output size before decoding starts, so the
    // bitmap can be allocated. A width of 4001 at 1/8 becomes 501.
    jpeg_calc_output_dimensions(&cinfo);

    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    if (cinfo.out_color_space == JCS_CMYK) {
        cmykRows = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(width) *
                                                                  4 * kRowBatch);
    }
    jpeg_start_decompress(&cinfo);
    readRows(cinfo, picture.color, cmykRows.get());
    jpeg_finish_decompress(&cinfo);
    if (errors.pub.num_warnings > 0) {
        picture.damage = errors.warning;
    }
    return picture;
}

} // namespace

// For 4000 x 3000 in a box of 800 x 800 the fitted size is 800 x 600. 1/8 gives 500 x 375, too
// small; 1/4 gives 1000 x 750, so the result is 4.
int reducedScale(int width, int height, int boxWidth, int boxHeight) {
    if (width < 1 || height < 1 || boxWidth < 1 || boxHeight < 1) {
        return 1;
    }
    // The picture fitted into the box, rounded up, in integers so that an exact fit
    // is not lost to floating point.
    const std::int64_t w = width;
    const std::int64_t h = height;
    std::int64_t fitWidth = boxWidth;
    std::int64_t fitHeight = boxHeight;
    // Compares the aspect ratios by cross multiplication in 64 bits: the side that fills the box
    // keeps the box's length, the other is derived.
    if (w * boxHeight >= h * boxWidth) {
        fitHeight = (h * boxWidth + w - 1) / w;
    } else {
        fitWidth = (w * boxHeight + h - 1) / h;
    }
    for (const int denominator : {8, 4, 2}) {
        if ((w + denominator - 1) / denominator >= fitWidth &&
            (h + denominator - 1) / denominator >= fitHeight) {
            return denominator;
        }
    }
    return 1;
}

Picture readJpeg(ByteView data) {
    return decode({data, nullptr}, nullptr);
}

Picture readJpegReduced(std::FILE* file, int boxWidth, int boxHeight, int& fullWidth,
                        int& fullHeight) {
    const Reduction reduction{boxWidth, boxHeight, &fullWidth, &fullHeight};
    return decode({{}, file}, &reduction);
}

} // namespace lumigraf::jpeg
