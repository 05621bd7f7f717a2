/*
 * Decodes a PNG held in memory into a Picture through libpng. readPicture drives the steps in a
 * fixed order: header, stored format, transforms, pixels, metadata. libpng reports errors by
 * longjmp, so each step that can fail sits in a helper that sets its own jump target and returns
 * false, after which ReadHandle::fail turns the captured state into an Error. Objects with
 * destructors live in readPicture, outside the frames a jump may cut short, and ReadHandle frees
 * the libpng structures on every way out.
 */
#include "../../Limits.h"
#include "PngSupport.h"

#include <string>

namespace lumigraf::png {

namespace {

struct Source {
    const png_byte* data;
    std::size_t size;
    std::size_t position;
};

// Called by libpng whenever it wants more bytes. It must deliver the full length or not return,
// and png_error does not return, so the truncated flag has to be set before it. onError writes
// only the message and leaves the flag alone.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->position) {
        static_cast<ErrorState*>(png_get_error_ptr(png))->truncated = true;
        png_error(png, "truncated");
    }
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// Owns libpng's read structures for one decode.
class ReadHandle {
public:
    // libpng keeps pointers to m_error and m_source, so the handle must stay at one address, which
    // is why copying is deleted.
    explicit ReadHandle(ByteView data) : m_source{data.data(), data.size(), 0}, m_error{} {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_error, onError, onWarning);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
        }
        if (!m_png || !m_info) {
            // The destructor does not run when a constructor throws, so whatever was created is
            // released here.
            png_destroy_read_struct(&m_png, &m_info, nullptr);
            throw Error("not enough memory to read the PNG picture");
        }
        png_set_read_fn(m_png, &m_source, readFromMemory);
    }
    ~ReadHandle() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

    [[noreturn]] void fail() const {
        // libpng reports an IDAT stream that stops early as missing image data.
        if (m_error.truncated || std::strcmp(m_error.message, "Not enough image data") == 0) {
            throw Error("truncated PNG data");
        }
        throw Error(std::string("damaged PNG data (") + m_error.message + ")");
    }

private:
    Source m_source;
    ErrorState m_error;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// libpng expects each name in this list as five bytes, the four letters and a terminating zero.
const png_byte kExifChunk[] = {'e', 'X', 'I', 'f', '\0'};

// Each helper calls setjmp anew because jumping to a function that has already returned is
// undefined. The options must be set before png_read_info, which reads all chunks ahead of the
// pixels.
bool readHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // The size limit is ours (checkDimensions), applied with one message for all formats.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Taken as an unknown chunk so that a block with an "Exif\0\0" prefix, which
    // libpng's own handler drops, still arrives.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, kExifChunk, 1);
    png_read_info(png, info);
    return true;
}

// Every colour type becomes 8-bit BGR or BGRA; gamma is deliberately left alone.
bool setTransforms(png_structp png, png_infop info, int& passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_expand(png); // palette to RGB, low grey depths to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readOpaque(png_structp png, png_infop info, int passes, FastBitmap& bitmap) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // An interlaced picture passes over the same rows seven times, each pass adding its own
    // pixels, so the bitmap itself serves as the store between passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < bitmap.height(); ++y) {
            png_read_row(png, bitmap.row(y), nullptr);
        }
    }
    png_read_end(png, info);
    return true;
}

void splitBgra(const png_byte* bgra, std::uint8_t* bgr, std::uint8_t* alpha, int width) {
    for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        bgr[0] = bgra[0];
        bgr[1] = bgra[1];
        bgr[2] = bgra[2];
        alpha[x] = bgra[3];
    }
}

// rows holds one BGRA row, or every row when the picture is interlaced, since the
// later passes fill in rows that earlier passes began.
bool readWithAlpha(png_structp png, png_infop info, int passes, png_bytep rows, FastBitmap& bitmap,
                   std::uint8_t* alpha) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int width = bitmap.width();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < bitmap.height(); ++y) {
            // The caller owns rows, so no vector is skipped if libpng jumps out of this loop.
            png_bytep row = passes > 1 ? rows + rowBytes * static_cast<std::size_t>(y) : rows;
            png_read_row(png, row, nullptr);
            // Only in the last pass is a row complete, so colour and alpha are separated just
            // once.
            if (pass == passes - 1) {
                splitBgra(row, bitmap.row(y), alpha + static_cast<std::size_t>(width) * y, width);
            }
        }
    }
    png_read_end(png, info);
    return true;
}

// Channels as stored in the file, before the transforms widen them: a 4-bit palette picture counts
// as 1 * 4 = 4 bits per pixel, a 16-bit RGBA one as 4 * 16 = 64.
int storedChannels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default: // grey, palette
        return 1;
    }
}

// Runs after the pixels because png_read_end also gathers chunks that follow them. The pointers
// libpng returns belong to its own structures, so the data is copied before the handle goes away.
void readMetadata(png_structp png, png_infop info, Picture& picture) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) && profile) {
        picture.icc.assign(profile, profile + profileLength);
    }

    png_uint_32 xPerUnit = 0;
    png_uint_32 yPerUnit = 0;
    int unit = 0;
    // Without the metre unit, pHYs gives only the shape of a pixel and no resolution.
    if (png_get_pHYs(png, info, &xPerUnit, &yPerUnit, &unit) && unit == PNG_RESOLUTION_METER) {
        picture.xResolution = dpiFromPixelsPerMetre(xPerUnit);
        picture.yResolution = dpiFromPixelsPerMetre(yPerUnit);
    }

    png_unknown_chunkp chunks = nullptr;
    const int count = png_get_unknown_chunks(png, info, &chunks);
    for (int i = 0; i < count; ++i) {
        if (std::memcmp(chunks[i].name, kExifChunk, 4) != 0 || !chunks[i].data) {
            continue;
        }
        const png_byte* begin = chunks[i].data;
        const png_byte* end = begin + chunks[i].size;
        static const char kPrefix[] = {'E', 'x', 'i', 'f', '\0', '\0'};
        // The size test keeps memcmp inside the chunk. With the six prefix bytes dropped, exif
        // starts the same way for both forms, and only the first block with data is used.
        if (chunks[i].size >= sizeof kPrefix && std::memcmp(begin, kPrefix, sizeof kPrefix) == 0) {
            begin += sizeof kPrefix;
        }
        picture.exif.assign(begin, end);
        break;
    }
}

} // namespace

Picture readPicture(ByteView data) {
    ReadHandle handle(data);
    png_structp png = handle.png();
    png_infop info = handle.info();
    if (!readHeader(png, info)) {
        handle.fail();
    }

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    checkDimensions(width, height);
    const int colorType = png_get_color_type(png, info);
    // Asked before setTransforms, which turns a tRNS entry into a real alpha channel. The answer
    // decides whether 3 or 4 channels are expected afterwards.
    const bool transparent =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    Picture picture;
    picture.format = "PNG";
    picture.bitsPerSample = png_get_bit_depth(png, info);
    picture.bitsPerPixel = storedChannels(colorType) * png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int colours = 0;
        if (png_get_PLTE(png, info, &palette, &colours) && palette) {
            for (int i = 0; i < colours; ++i) {
                picture.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
            }
        }
    }

    int passes = 1;
    if (!setTransforms(png, info, passes)) {
        handle.fail();
    }
    const int channels = png_get_channels(png, info);
    // The buffers below are sized for exactly 3 or 4 bytes per pixel, so a differing layout has to
    // stop here before libpng writes a row.
    if (png_get_bit_depth(png, info) != 8 || channels != (transparent ? 4 : 3)) {
        throw Error("unsupported PNG pixel layout");
    }

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    picture.color = FastBitmap(w, h, FastBitmap::Uninitialized{});
    if (transparent) {
        picture.alpha.resize(static_cast<std::size_t>(w) * h);
        // A 100 by 50 picture needs 400 bytes here, or 20000 when interlaced.
        std::vector<png_byte> rows(static_cast<std::size_t>(w) * 4 * (passes > 1 ? h : 1));
        if (!readWithAlpha(png, info, passes, rows.data(), picture.color, picture.alpha.data())) {
            handle.fail();
        }
    } else if (!readOpaque(png, info, passes, picture.color)) {
        handle.fail();
    }

    readMetadata(png, info, picture);
    return picture;
}

} // namespace lumigraf::png
