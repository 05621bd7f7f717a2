#include "../../Error.h"
#include "../../Limits.h"
#include "../../exif/Exif.h"
#include "RawSupport.h"

#include <cstring>
#include <libraw/libraw.h>
#include <memory>
#include <string>

namespace lumigraf::raw {

namespace {

// Raw sensor data LibRaw may hold at once. The largest pictures we accept
// (kMaxPixels) at 16 bits per photosite stay well inside it.
constexpr unsigned kMaxRawMemoryMb = 1024;

// LibRaw allocates the whole sensor before it reads a byte of it, so a small file
// claiming a big sensor is refused first. Lossless raw compression stays far below
// this many photosites per byte of file; uncompressed data needs a byte or more each.
constexpr std::uint64_t kMaxPhotositesPerByte = 64;
const char* const kUncompressedDecoders[] = {"packed_dng_load_raw()", "unpacked_load_raw()",
                                             "eight_bit_load_raw()", "packed_load_raw()"};

bool storesUncompressed(LibRaw& raw) {
    libraw_decoder_info_t decoder{};
    if (raw.get_decoder_info(&decoder) != LIBRAW_SUCCESS) {
        return false;
    }
    if (decoder.decoder_flags & LIBRAW_DECODER_FLATDATA) {
        return true;
    }
    for (const char* name : kUncompressedDecoders) {
        if (decoder.decoder_name && std::strcmp(decoder.decoder_name, name) == 0) {
            return true;
        }
    }
    return false;
}

void checkDataSuffices(LibRaw& raw, std::size_t fileSize) {
    const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
    const std::uint64_t photosites = std::uint64_t(sizes.raw_width) * sizes.raw_height;
    const std::uint64_t perByte = storesUncompressed(raw) ? 1 : kMaxPhotositesPerByte;
    if (photosites > perByte * fileSize) {
        throw Error("truncated camera raw data");
    }
}

// What LibRaw reported through its callbacks, which would otherwise print.
struct Reports {
    bool endOfData = false;
};

void onDataError(void* user, const char*, const int offset) {
    if (offset < 0) {
        static_cast<Reports*>(user)->endOfData = true;
    }
}

void onMemoryError(void*, const char*, const char*) {}

// One LibRaw decoder with its messages silenced and our limits set.
struct Session {
    Reports reports;
    std::unique_ptr<LibRaw> raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);

    Session() {
        raw->set_dataerror_handler(onDataError, &reports);
        raw->set_memerror_handler(onMemoryError, nullptr);
        libraw_output_params_t& params = raw->imgdata.params;
        params.use_camera_wb = 1;
        params.output_color = 1; // sRGB
        params.output_bps = 8;
        params.half_size = 0;
        params.max_raw_memory_mb = kMaxRawMemoryMb;
    }

    // LibRaw reads the buffer only; its interface predates const.
    int open(ByteView data) {
        return raw->open_buffer(const_cast<std::uint8_t*>(data.data()), data.size());
    }
};

[[noreturn]] void fail(int code, const Reports& reports) {
    if (reports.endOfData || code == LIBRAW_IO_ERROR) {
        throw Error("truncated camera raw data");
    }
    switch (code) {
    case LIBRAW_FILE_UNSUPPORTED:
        throw Error("not a camera raw file this program can read");
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_TOO_BIG:
    case LIBRAW_MEMPOOL_OVERFLOW:
        throw Error("the camera raw picture is too large");
    case LIBRAW_DATA_ERROR:
        throw Error("damaged camera raw data");
    default:
        throw Error(std::string("cannot decode the camera raw data (") + libraw_strerror(code) +
                    ")");
    }
}

void check(int code, const Reports& reports) {
    if (code != LIBRAW_SUCCESS) {
        fail(code, reports);
    }
}

struct ImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

void copyPixels(const libraw_processed_image_t& image, FastBitmap& bitmap) {
    const std::uint8_t* in = image.data;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* out = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, out += 3) {
            if (image.colors == 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                in += 3;
            } else {
                out[0] = out[1] = out[2] = *in++;
            }
        }
    }
}

} // namespace

bool libRawIdentifies(ByteView data) {
    if (data.empty()) {
        return false;
    }
    Session session;
    return session.open(data) == LIBRAW_SUCCESS && session.raw->imgdata.idata.make[0] != '\0';
}

Picture readPicture(ByteView data) {
    if (data.empty() || tiffDirectoryIsCut(data)) {
        throw Error(data.empty() ? "not a camera raw file this program can read"
                                 : "truncated camera raw data");
    }
    Session session;
    LibRaw& raw = *session.raw;
    check(session.open(data), session.reports);
    // Both the sensor area and the picture it gives must be sizes we accept
    // before LibRaw allocates for them.
    const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
    checkDimensions(sizes.raw_width, sizes.raw_height);
    checkDimensions(sizes.width, sizes.height);
    checkDataSuffices(raw, data.size());
    check(raw.unpack(), session.reports);
    check(raw.dcraw_process(), session.reports);
    if (session.reports.endOfData) {
        fail(LIBRAW_IO_ERROR, session.reports);
    }

    int width = 0;
    int height = 0;
    int colors = 0;
    int bits = 0;
    raw.get_mem_image_format(&width, &height, &colors, &bits);
    checkDimensions(width, height);
    int code = LIBRAW_SUCCESS;
    const std::unique_ptr<libraw_processed_image_t, ImageDeleter> image(
        raw.dcraw_make_mem_image(&code));
    if (!image) {
        fail(code == LIBRAW_SUCCESS ? LIBRAW_UNSUFFICIENT_MEMORY : code, session.reports);
    }
    const std::size_t needed = std::size_t(image->width) * image->height * image->colors;
    if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 ||
        (image->colors != 1 && image->colors != 3) || image->data_size < needed) {
        throw Error("cannot decode the camera raw data (unexpected output format)");
    }
    checkDimensions(image->width, image->height);

    Picture picture;
    picture.color = FastBitmap(image->width, image->height, FastBitmap::Uninitialized{});
    copyPixels(*image, picture.color);
    picture.bitsPerPixel = 24;
    picture.format = "RAW";
    picture.exif = extractExifBlock(data);
    return picture;
}

} // namespace lumigraf::raw
