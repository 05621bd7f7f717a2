/*
 * Encodes a Picture as PNG in memory through libpng. writePicture chooses the colour type, reduces
 * the colours if a palette is wanted, and records everything in a Plan. writeImage then makes the
 * libpng calls under a single setjmp, fetching rows from planRow, while writeToMemory collects the
 * output in the Sink of WriteHandle. The caller's buffer is replaced only after the whole file has
 * been written, so a failed write leaves it as it was.
 */
#include "../../quantize/Quantize.h"
#include "PngSupport.h"

#include <string>

namespace lumigraf::png {

namespace {

struct Sink {
    Bytes bytes;
    bool failed;
};

// An exception must not travel through libpng's C code, so a failed insertion is noted in the sink
// and reported through png_error instead.
void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    try {
        sink->bytes.insert(sink->bytes.end(), data, data + length);
    } catch (const std::exception&) {
        sink->failed = true;
    }
    // Jumping out of a catch block would skip the exception's cleanup.
    if (sink->failed) {
        png_error(png, "not enough memory");
    }
}

// The sink has nothing to flush, but without a function here libpng would fall back on its
// default, which treats the io pointer as a stdio FILE.
void flushMemory(png_structp) {}

// Owns libpng's write structures and the output. libpng holds pointers to m_error and m_sink, so
// the object must not be copied or moved.
class WriteHandle {
public:
    WriteHandle() : m_error{} {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &m_error, onError, onWarning);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
        }
        if (!m_png || !m_info) {
            // A throwing constructor gets no destructor call, so a half-finished creation is
            // undone here.
            png_destroy_write_struct(&m_png, &m_info);
            throw Error("not enough memory to write the PNG picture");
        }
        png_set_write_fn(m_png, &m_sink, writeToMemory, flushMemory);
    }
    ~WriteHandle() { png_destroy_write_struct(&m_png, &m_info); }
    WriteHandle(const WriteHandle&) = delete;
    WriteHandle& operator=(const WriteHandle&) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }
    Bytes& bytes() { return m_sink.bytes; }

    [[noreturn]] void fail() const {
        throw Error(std::string("cannot write the PNG picture (") + m_error.message + ")");
    }

private:
    ErrorState m_error;
    Sink m_sink{};
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Everything the libpng calls need, prepared beforehand so that the function that
// holds the setjmp owns nothing a longjmp could leak.
struct Plan {
    // All pointers are borrowed from writePicture's arguments and locals, which have to outlive
    // writeImage.
    const Picture* picture;
    const quantize::IndexedImage* indexed; // palette output, else null
    int colorType;
    int bitDepth;
    const png_color* palette;
    int paletteSize;
    const png_byte* paletteAlpha; // tRNS entries, or null
    int paletteAlphaSize;
    png_bytep rowBuffer; // one RGBA row for true colour with alpha
};

// Palette indices and plain colour rows are returned in place, without a copy. Only colour with
// alpha is assembled in rowBuffer, which the next call overwrites, so each row must be written
// before the next is requested.
const png_byte* planRow(const Plan& plan, int y) {
    const int width = plan.picture->width();
    if (plan.indexed) {
        return plan.indexed->indices.data() + static_cast<std::size_t>(width) * y;
    }
    const std::uint8_t* bgr = plan.picture->color.row(y);
    if (plan.colorType == PNG_COLOR_TYPE_RGB) {
        return bgr;
    }
    const std::uint8_t* alpha =
        plan.picture->hasAlpha() ? plan.picture->alpha.data() + static_cast<std::size_t>(width) * y
                                 : nullptr;
    png_bytep out = plan.rowBuffer;
    for (int x = 0; x < width; ++x, bgr += 3, out += 4) {
        // Blue stays first here, as in the bitmap. png_set_bgr in writeImage makes libpng swap the
        // order on output.
        out[0] = bgr[0];
        out[1] = bgr[1];
        out[2] = bgr[2];
        // Asking for 32 bits on a picture without alpha yields a fully opaque channel.
        out[3] = alpha ? alpha[x] : 255;
    }
    return plan.rowBuffer;
}

// Returns false when libpng jumps back after an error, with the message left in the handle's
// ErrorState. The chunks have to be set before png_write_info, which writes out those that precede
// the pixels.
bool writeImage(png_structp png, png_infop info, const Plan& plan) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const Picture& picture = *plan.picture;
    // A profile libpng finds inconsistent is dropped instead of failing the write.
    png_set_benign_errors(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
                 static_cast<png_uint_32>(picture.height()), plan.bitDepth, plan.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (plan.palette) {
        png_set_PLTE(png, info, plan.palette, plan.paletteSize);
        if (plan.paletteAlpha) {
            png_set_tRNS(png, info, plan.paletteAlpha, plan.paletteAlphaSize, nullptr);
        }
    }
    if (!picture.icc.empty()) {
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, picture.icc.data(),
                     static_cast<png_uint_32>(picture.icc.size()));
    }
    if (!picture.exif.empty()) {
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(picture.exif.size()),
                       const_cast<png_bytep>(picture.exif.data()));
    }
    // 72 DPI is stored as 72 / 0.0254, rounded to 2835 pixels per metre. A missing vertical value
    // takes the horizontal one, giving square pixels.
    if (picture.xResolution > 0) {
        const double y = picture.yResolution > 0 ? picture.yResolution : picture.xResolution;
        png_set_pHYs(png, info, pixelsPerMetreFromDpi(picture.xResolution),
                     pixelsPerMetreFromDpi(y), PNG_RESOLUTION_METER);
    }

    png_set_compression_level(png, 6);
    // Adaptive filtering over all five filters costs more time than it saves bytes
    // on photographs; palette images compress best unfiltered.
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   plan.indexed ? PNG_FILTER_NONE : PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    if (plan.indexed) {
        png_set_packing(png); // one index per byte in, bitDepth bits per pixel out
    } else {
        png_set_bgr(png);
    }
    for (int y = 0; y < picture.height(); ++y) {
        png_write_row(png, planRow(plan, y));
    }
    // Without info: libpng would write the eXIf chunk a second time after the pixels.
    png_write_end(png, nullptr);
    return true;
}

// Picks the entry with the smallest squared RGB distance. The first of equally near entries wins,
// and an empty palette gives 0. The largest distance, 3 * 255 * 255 = 195075, fits an int easily.
int nearestEntry(const std::vector<Rgb>& palette, Rgb colour) {
    int best = 0;
    int bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].r - colour.r;
        const int dg = palette[i].g - colour.g;
        const int db = palette[i].b - colour.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out) {
    // The vectors below back the plan's pointers, so they are declared in this scope and must not
    // grow once their data() has been taken.
    Plan plan{&picture, nullptr, 0, 8, nullptr, 0, nullptr, 0, nullptr};
    quantize::IndexedImage indexed;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    std::vector<png_byte> rowBuffer;
    switch (options.bits) {
    case 24:
        plan.colorType = PNG_COLOR_TYPE_RGB;
        break;
    case 32:
        plan.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    case 1:
    case 2:
    case 4:
    case 8: {
        indexed = quantize::reduce(picture.color, options.bits, options.dither, options.palette);
        quantize::checkIndexed(indexed, picture.width(), picture.height(), options.bits);
        for (const Rgb& c : indexed.palette) {
            palette.push_back({c.r, c.g, c.b});
        }
        if (options.transparent) {
            const int entry = nearestEntry(indexed.palette, *options.transparent);
            // tRNS lists alpha from entry 0 upwards, and entries beyond its end count as opaque.
            // For entry 5 that means five bytes of 255 and a final 0, so the table stops at the
            // transparent colour.
            paletteAlpha.assign(static_cast<std::size_t>(entry) + 1, 255);
            paletteAlpha.back() = 0;
        }
        plan.indexed = &indexed;
        plan.colorType = PNG_COLOR_TYPE_PALETTE;
        plan.bitDepth = options.bits;
        plan.palette = palette.data();
        plan.paletteSize = static_cast<int>(palette.size());
        plan.paletteAlpha = paletteAlpha.empty() ? nullptr : paletteAlpha.data();
        plan.paletteAlphaSize = static_cast<int>(paletteAlpha.size());
        break;
    }
    default: // 0: Codec::write lets only the depths of kWriterLimits through
        // With no depth requested, alpha is kept if the picture has it. An explicit 24 drops it.
        plan.colorType = picture.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        break;
    }
    if (plan.colorType == PNG_COLOR_TYPE_RGB_ALPHA) {
        rowBuffer.resize(static_cast<std::size_t>(picture.width()) * 4);
        plan.rowBuffer = rowBuffer.data();
    }

    WriteHandle handle;
    if (!writeImage(handle.png(), handle.info(), plan)) {
        handle.fail();
    }
    // Reached only after png_write_end has succeeded, so the moved bytes form a complete file.
    out = std::move(handle.bytes());
}

} // namespace lumigraf::png
