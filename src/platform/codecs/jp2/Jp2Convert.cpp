/*
 * Converts a decoded OpenJPEG image to a picture with 8-bit blue, green, red pixels and an
 * optional alpha plane. Components are first split into colour and opacity, then a colour model is
 * chosen from their number, subsampling and declared colour space. Each component in use is
 * wrapped in a Plane, which hides its position, subsampling, sign and precision from the pixel
 * loops. An embedded ICC profile is copied along with the picture and is not applied to the
 * pixels.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "Jp2Support.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumigraf::jp2 {

namespace {

// One decoded component seen on the image's reference grid: a subsampled component
// (chroma at 4:2:0, say) repeats each sample over its dx x dy cell.
class Plane {
public:
    // The checks come first because the later steps depend on them: a zero step would divide by
    // zero, and a zero count would wrap when one is subtracted from it.
    Plane(const opj_image_t& image, const opj_image_comp_t& component, int width, int height)
        : m_component(component) {
        if (!component.data || component.w == 0 || component.h == 0 || component.dx == 0 ||
            component.dy == 0) {
            throw Error("damaged JPEG 2000 data (a component has no samples)");
        }
        if (component.prec == 0 || component.prec > 31) {
            throw Error("unsupported JPEG 2000 sample precision " + std::to_string(component.prec));
        }
        m_max = (std::int64_t(1) << component.prec) - 1;
        // Signed samples are shifted up by half the range: at 8 bits, -128..127 becomes 0..255.
        m_offset = component.sgnd ? std::int64_t(1) << (component.prec - 1) : 0;
        m_columns = samplePositions(image.x0, component.dx, component.x0, component.w, width);
        m_rows = samplePositions(image.y0, component.dy, component.y0, component.h, height);
    }

    // The sample as an unsigned value in 0..max.
    std::int64_t sample(int x, int y) const {
        const std::int64_t value =
            m_component.data[m_rows[y] * std::size_t(m_component.w) + m_columns[x]] + m_offset;
        // Lossy decoding can overshoot the nominal range, so the value is clamped before it is
        // scaled.
        return std::clamp<std::int64_t>(value, 0, m_max);
    }
    std::uint8_t byte(int x, int y) const {
        const std::int64_t value = sample(x, y);
        // Adding half of the maximum rounds to nearest: at 12 bits, 2048 gives (522240 + 2047) /
        // 4095 = 128.
        return static_cast<std::uint8_t>(m_max == 255 ? value : (value * 255 + m_max / 2) / m_max);
    }
    double unit(int x, int y) const { return double(sample(x, y)) / double(m_max); }
    // The centre of the range, where chroma is neutral, on the 0..1 scale.
    double midpoint() const { return double(std::int64_t(1) << (m_component.prec - 1)) / m_max; }

private:
    // For each output position, the index of the sample covering it, kept inside
    // the component whatever its header claimed.
    static std::vector<std::size_t> samplePositions(std::uint32_t origin, std::uint32_t step,
                                                    std::uint32_t first, std::uint32_t count,
                                                    int length) {
        std::vector<std::size_t> positions(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            // With step 2 and both origins 0, positions 0 to 3 give 0, 0, 1, 1. With image origin
            // 1 and a first sample at 1, position 0 gives 1 / 2 - 1 = -1, which the clamp turns
            // into 0.
            const std::int64_t index = (std::int64_t(origin) + i) / step - first;
            positions[i] = static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, count - 1));
        }
        return positions;
    }

    // A reference, so the image has to outlive its planes.
    const opj_image_comp_t& m_component;
    std::int64_t m_max = 1;
    std::int64_t m_offset = 0;
    std::vector<std::size_t> m_columns;
    std::vector<std::size_t> m_rows;
};

enum class Model { Grey, Rgb, Ycc, Cmyk };

// Picks a model that needs no more components than there are, provided the list is not empty;
// toPicture indexes the list on that assurance. The count therefore outranks the declared space:
// CMYK with three components is read as RGB, and sYCC with two as grey.
Model modelOf(const opj_image_t& image, const std::vector<int>& colourIndices) {
    const int colourComponents = static_cast<int>(colourIndices.size());
    const auto subsampled = [&](int i) {
        const opj_image_comp_t& c = image.comps[colourIndices[i]];
        return c.dx != 1 || c.dy != 1;
    };
    // Chroma stored at lower resolution than luma can only be YCC, whatever the
    // colour space says (bare codestreams say nothing).
    if (colourComponents >= 3 && !subsampled(0) && (subsampled(1) || subsampled(2))) {
        return Model::Ycc;
    }
    switch (image.color_space) {
    case OPJ_CLRSPC_GRAY:
        return Model::Grey;
    case OPJ_CLRSPC_SYCC:
    case OPJ_CLRSPC_EYCC:
        return colourComponents >= 3 ? Model::Ycc : Model::Grey;
    case OPJ_CLRSPC_CMYK:
        return colourComponents >= 4   ? Model::Cmyk
               : colourComponents >= 3 ? Model::Rgb
                                       : Model::Grey;
    default:
        return colourComponents >= 3 ? Model::Rgb : Model::Grey;
    }
}

// These counts must cover the plane numbers that fillPixels uses for each model.
int colourComponentsOf(Model model) {
    switch (model) {
    case Model::Grey:
        return 1;
    case Model::Cmyk:
        return 4;
    default:
        return 3;
    }
}

// The clamp is needed for YCC, where strong chroma can push a channel below 0 or above 1.
std::uint8_t toByte(double unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
}

// Output is in blue, green, red order, so component 0 of an RGB image goes to the third byte.
void fillPixels(Model model, const std::vector<Plane>& planes, FastBitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* out = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, out += 3) {
            switch (model) {
            case Model::Grey:
                out[0] = out[1] = out[2] = planes[0].byte(x, y);
                break;
            case Model::Rgb:
                out[0] = planes[2].byte(x, y);
                out[1] = planes[1].byte(x, y);
                out[2] = planes[0].byte(x, y);
                break;
            case Model::Ycc: {
                // Full-range BT.601, as sYCC defines it.
                const double luma = planes[0].unit(x, y);
                // Subtracting the midpoint makes neutral chroma exactly zero: an 8-bit sample of
                // 128 is 128/255, the same as the midpoint, so greys stay grey.
                const double cb = planes[1].unit(x, y) - planes[1].midpoint();
                const double cr = planes[2].unit(x, y) - planes[2].midpoint();
                out[0] = toByte(luma + 1.772 * cb);
                out[1] = toByte(luma - 0.344136 * cb - 0.714136 * cr);
                out[2] = toByte(luma + 1.402 * cr);
                break;
            }
            case Model::Cmyk: {
                // Black dims all three channels: with no cyan and a black of 51 out of 255, white
                // is 0.8 and red becomes 204.
                const double white = 1.0 - planes[3].unit(x, y);
                out[0] = toByte((1.0 - planes[2].unit(x, y)) * white);
                out[1] = toByte((1.0 - planes[1].unit(x, y)) * white);
                out[2] = toByte((1.0 - planes[0].unit(x, y)) * white);
                break;
            }
            }
        }
    }
}

} // namespace

// Expects the image as decodeImage returns it, with x1 above x0 and y1 above y0; the unsigned
// differences below would wrap otherwise.
Picture toPicture(const opj_image_t& image) {
    if (image.numcomps == 0 || !image.comps) {
        throw Error("damaged JPEG 2000 data (no components)");
    }
    // OpenJPEG hands a CIELab "colr" box over as an ICC profile of length 0.
    if (image.icc_profile_buf && image.icc_profile_len == 0) {
        throw Error("unsupported JPEG 2000 colour space (CIELab)");
    }
    const int width = static_cast<int>(image.x1 - image.x0);
    const int height = static_cast<int>(image.y1 - image.y0);
    checkDimensions(width, height);

    // The channel definition box marks opacity; without one, a component beyond
    // those the colour model needs is taken as alpha, as other readers do.
    std::vector<int> colourIndices;
    int alphaIndex = -1;
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        // The first component marked as opacity becomes alpha; further marked ones stay in the
        // colour list in file order.
        if (image.comps[i].alpha && alphaIndex < 0) {
            alphaIndex = static_cast<int>(i);
        } else {
            colourIndices.push_back(static_cast<int>(i));
        }
    }
    if (colourIndices.empty()) {
        // A lone component marked as opacity still has to be shown as something.
        colourIndices.push_back(alphaIndex);
        alphaIndex = -1;
    }
    const Model model = modelOf(image, colourIndices);
    const int colourCount = colourComponentsOf(model);
    // Four unmarked components read as RGB make the fourth one alpha; a fifth one does the same
    // for CMYK.
    if (alphaIndex < 0 && static_cast<int>(colourIndices.size()) > colourCount) {
        alphaIndex = colourIndices[colourCount];
    }

    std::vector<Plane> planes;
    planes.reserve(colourCount);
    for (int i = 0; i < colourCount; ++i) {
        planes.emplace_back(image, image.comps[colourIndices[i]], width, height);
    }

    Picture picture;
    // The pixels can start uninitialized because fillPixels writes every one of them.
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    fillPixels(model, planes, picture.color);
    if (alphaIndex >= 0) {
        // Going through a Plane gives alpha the same scaling and subsampling as the colours.
        const Plane alpha(image, image.comps[alphaIndex], width, height);
        picture.alpha.resize(static_cast<std::size_t>(width) * height);
        std::uint8_t* out = picture.alpha.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                *out++ = alpha.byte(x, y);
            }
        }
    }

    // The depth sums all components, alpha and unused ones included: RGB with alpha at 8 bits each
    // gives 32.
    picture.bitsPerPixel = 0;
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        picture.bitsPerPixel += static_cast<int>(image.comps[i].prec);
    }
    if (image.icc_profile_buf && image.icc_profile_len > 0) {
        // The bytes are copied, so the picture does not depend on the image, which the caller
        // frees.
        picture.icc.assign(image.icc_profile_buf, image.icc_profile_buf + image.icc_profile_len);
    }
    return picture;
}

} // namespace lumigraf::jp2
