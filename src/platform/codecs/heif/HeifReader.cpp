#include "../../Error.h"
#include "../../Limits.h"
#include "HeifSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lumigraf::heif {

namespace {

// libheif refuses a side equal to its limit: this lets tiles of 4096 through.
constexpr int kSmallestSideLimit = 4097;

struct DecodingOptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// The "Exif" item of the image, TIFF-structured, with its orientation set upright;
// empty when there is none.
Bytes readExif(const heif_image_handle* handle) {
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, "Exif");
    if (count <= 0) {
        return {};
    }
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", ids.data(), count);
    const std::size_t size = heif_image_handle_get_metadata_size(handle, ids.front());
    if (size == 0) {
        return {};
    }
    Bytes item(size);
    if (heif_image_handle_get_metadata(handle, ids.front(), item.data()).code != heif_error_Ok) {
        return {}; // a damaged metadata item does not cost the picture
    }
    Bytes exif = exifFromItem(item);
    setOrientationUpright(exif);
    return exif;
}

Bytes readIcc(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) {
        return {};
    }
    const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0) {
        return {};
    }
    Bytes icc(size);
    if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) {
        return {};
    }
    return icc;
}

ImagePtr decode(const heif_image_handle* handle, bool alpha) {
    const std::unique_ptr<heif_decoding_options, DecodingOptionsDeleter> options(
        heif_decoding_options_alloc());
    if (!options) {
        throw Error("not enough memory to read the picture");
    }
    // 10- and 12-bit pictures come as 8 bits, the depth of all our rendering.
    options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    const heif_error error = heif_decode_image(
        handle, &image, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    ImagePtr owned(image);
    check(error, "damaged picture data");
    if (!owned) {
        throw Error("damaged picture data");
    }
    return owned;
}

// Interleaved RGB or RGBA rows into our BGR bitmap and alpha plane.
void copyPixels(const heif_image* image, bool alpha, Picture& picture) {
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane =
        heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int channels = alpha ? 4 : 3;
    if (!plane || width <= 0 || height <= 0 ||
        heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved) != 8 ||
        stride < width * channels) {
        throw Error("damaged picture data (no pixels decoded)");
    }
    checkDimensions(width, height);
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    if (alpha) {
        picture.alpha.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = plane + static_cast<std::size_t>(stride) * y;
        std::uint8_t* out = picture.color.row(y);
        std::uint8_t* a =
            alpha ? picture.alpha.data() + static_cast<std::size_t>(width) * y : nullptr;
        for (int x = 0; x < width; ++x, in += channels, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (a) {
                a[x] = in[3];
            }
        }
        std::memset(out, 0, static_cast<std::size_t>(picture.color.rowPadding()));
    }
}

// Refuses the picture before the decoder allocates anything when the size it is
// shown at, the size it is coded at or the size its grid gives is more than we take,
// and holds libheif to that size from here on.
void boundDecoding(heif_context* context, const heif_image_handle* handle, ByteView data) {
    if (!derivationsResolve(data)) {
        throw Error("damaged picture data (a derived picture refers to an item that is none)");
    }
    checkDimensions(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    const int codedWidth = heif_image_handle_get_ispe_width(handle);
    const int codedHeight = heif_image_handle_get_ispe_height(handle);
    if (codedWidth > 0 || codedHeight > 0) {
        checkDimensions(codedWidth, codedHeight);
    }
    // A grid or overlay is allocated at the size its descriptor gives, whatever the
    // ispe box says: a few hundred bytes could otherwise claim 100 megapixels.
    const Canvas canvas = primaryCanvas(data);
    if (canvas.kind == Canvas::Kind::Derived) {
        checkDimensions(canvas.width, canvas.height);
    }
    // From here on nothing decoded (grid, tile, coded frame) may be wider or taller
    // than the picture itself; small pictures keep some room for tiles larger than
    // they are. A descriptor we could not find gets no more than that room.
    const int side =
        canvas.kind == Canvas::Kind::Unreadable
            ? kSmallestSideLimit - 1
            : std::max({heif_image_handle_get_width(handle), heif_image_handle_get_height(handle),
                        codedWidth, codedHeight, kSmallestSideLimit - 1});
    heif_context_set_maximum_image_size_limit(context, std::min(side + 1, kItemSideLimit));
}

} // namespace

Picture readPicture(ByteView data) {
    const Family family = familyOf(data);
    if (family == Family::None) {
        throw Error("not a HEIF or AVIF file");
    }
    initialise();
    const ContextPtr context(heif_context_alloc());
    if (!context) {
        throw Error("not enough memory to read the picture");
    }
    // libheif holds every item of the file (tiles, alpha planes, thumbnails, which we
    // never see) to this side before anything is decoded. Its own default; ours,
    // kMaxDimension, would let larger items through.
    heif_context_set_maximum_image_size_limit(context.get(), kItemSideLimit);
    check(heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(),
                                                     nullptr),
          "damaged or truncated HEIF data");
    heif_image_handle* primary = nullptr;
    const heif_error error = heif_context_get_primary_image_handle(context.get(), &primary);
    const HandlePtr handle(primary);
    check(error, "no picture in the file");
    if (!handle) {
        throw Error("no picture in the file");
    }

    boundDecoding(context.get(), handle.get(), data);

    Picture picture;
    picture.format = family == Family::Av1 ? "AVIF" : "HEIF";
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const int bits = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    picture.bitsPerSample = bits > 0 ? bits : 8;
    picture.bitsPerPixel = picture.bitsPerSample * (alpha ? 4 : 3);
    picture.exif = readExif(handle.get());
    picture.icc = readIcc(handle.get());

    const ImagePtr image = decode(handle.get(), alpha);
    copyPixels(image.get(), alpha, picture);
    return picture;
}

} // namespace lumigraf::heif
