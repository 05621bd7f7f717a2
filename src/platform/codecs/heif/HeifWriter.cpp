/*
 * Encodes a Picture as AVIF through libheif and collects the file in memory. encodeAvif has
 * makeImage copy the pixels and colour profile into a libheif image, gets an AV1 encoder from
 * makeEncoder, encodes the one with the other, attaches the EXIF block and lets libheif write the
 * result through appendTo. A failure on the way throws Error, and the owning pointers release what
 * was made so far.
 */
#include "../../Error.h"
#include "HeifSupport.h"

#include <algorithm>

namespace lumigraf::heif {

namespace {

// aom's speed runs from 0 (slowest, smallest) to 9. On a 1600 x 1200 photograph at
// quality 80, 7 took a fifth less time than libheif's default of 6 for 0.1 dB less
// and a file of the same size; 8 saved half the time but lost 0.4 dB. A batch run
// writes many pictures, so the middle way.
constexpr int kAomSpeed = 7;

struct EncodingOptionsDeleter {
    void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};

ImagePtr makeImage(const Picture& picture) {
    const int width = picture.width();
    const int height = picture.height();
    const bool alpha = picture.hasAlpha();
    heif_image* created = nullptr;
    const heif_error error = heif_image_create(
        width, height, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &created);
    // Takes ownership before the error is checked, so that a throw from check still releases the
    // image; the encoder and the handle below follow the same order.
    ImagePtr image(created);
    check(error, "cannot make the AVIF picture");
    check(heif_image_add_plane(image.get(), heif_channel_interleaved, width, height, 8),
          "not enough memory to write the AVIF picture");
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    if (!plane) {
        throw Error("not enough memory to write the AVIF picture");
    }
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = picture.color.row(y);
        const std::uint8_t* a =
            alpha ? picture.alpha.data() + static_cast<std::size_t>(width) * y : nullptr;
        // libheif chooses the stride, which may be larger than width * channels, so each row is
        // addressed by it and not by running on from the last one.
        std::uint8_t* out = plane + static_cast<std::size_t>(stride) * y;
        for (int x = 0; x < width; ++x, in += 3, out += channels) {
            // The bitmap holds BGR and libheif wants RGB: the bytes 10 20 30 are written as 30 20
            // 10. Alpha comes from its own plane of one byte per pixel and goes in as the fourth
            // byte.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (a) {
                out[3] = a[x];
            }
        }
    }
    // The profile has to be on the image before it is encoded, since the encoder takes it from
    // there.
    if (!picture.icc.empty()) {
        check(heif_image_set_raw_color_profile(image.get(), "prof", picture.icc.data(),
                                               picture.icc.size()),
              "cannot store the colour profile");
    }
    return image;
}

EncoderPtr makeEncoder(heif_context* context, int quality) {
    heif_encoder* created = nullptr;
    const heif_error error =
        heif_context_get_encoder_for_format(context, heif_compression_AV1, &created);
    EncoderPtr encoder(created);
    check(error, "no AV1 encoder is available");
    // Qualities outside the range are pulled in, not refused: 0 becomes 1 and 150 becomes 100.
    check(heif_encoder_set_lossy_quality(encoder.get(), std::clamp(quality, 1, 100)),
          "cannot set the AVIF quality");
    check(heif_encoder_set_parameter_integer(encoder.get(), "speed", kAomSpeed),
          "cannot set the AV1 encoder's speed");
    return encoder;
}

// Called by libheif with the bytes of the finished file; userdata is the Bytes object that
// encodeAvif hands to heif_context_write. The data is copied because it belongs to libheif.
heif_error appendTo(heif_context*, const void* data, std::size_t size, void* userdata) {
    auto* out = static_cast<Bytes*>(userdata);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
    return heif_error{heif_error_Ok, heif_suberror_code{}, "Success"};
}

} // namespace

void encodeAvif(const Picture& picture, const WriteOptions& options, Bytes& out) {
    initialise();
    // Declared first and so destroyed last, after the encoder and the handle that were obtained
    // from it.
    const ContextPtr context(heif_context_alloc());
    if (!context) {
        throw Error("not enough memory to write the AVIF picture");
    }
    const ImagePtr image = makeImage(picture);
    const EncoderPtr encoder = makeEncoder(context.get(), options.quality);
    const std::unique_ptr<heif_encoding_options, EncodingOptionsDeleter> encoding(
        heif_encoding_options_alloc());
    if (!encoding) {
        throw Error("not enough memory to write the AVIF picture");
    }
    encoding->save_alpha_channel = picture.hasAlpha() ? 1 : 0;

    heif_image_handle* encoded = nullptr;
    const heif_error error = heif_context_encode_image(context.get(), image.get(), encoder.get(),
                                                       encoding.get(), &encoded);
    const HandlePtr handle(encoded);
    check(error, "cannot encode the AVIF picture");
    // EXIF is attached to an encoded image, so this needs the handle from the encoding step and
    // must come before the file is written.
    if (!picture.exif.empty()) {
        check(heif_context_add_exif_metadata(context.get(), handle.get(), picture.exif.data(),
                                             static_cast<int>(picture.exif.size())),
              "cannot store the EXIF data");
    }

    heif_writer writer{1, appendTo};
    // appendTo only adds to the end, so whatever the caller left in out has to go first. Failures
    // before this point leave out as it was.
    out.clear();
    check(heif_context_write(context.get(), &writer, &out), "cannot write the AVIF file");
}

} // namespace lumigraf::heif
