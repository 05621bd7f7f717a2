/*
 * Draws the frame onto a picture in a fixed order: texture band, pattern shift and blend, then
 * outer line, each behind its own switch in Settings. The loaders decode a file first and then
 * swap in a new FrameResources, which carries over the planes they did not load. Apply takes its
 * own reference to that object, so a swap does not disturb a render under way. The plain loaders
 * turn an Error into a false result, while the checked ones let it through when a named file's
 * element is switched on.
 */
#include "FrameLayer.h"

#include "FrameDrawing.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lumigraf {

namespace {

// The error_code overload reports a failed lookup as false instead of throwing.
bool isFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The grey plane of a picture's alpha channel, 255 = opaque in all three channels.
FastBitmap alphaPlane(const Picture& picture) {
    const int width = picture.width();
    FastBitmap mask(width, picture.height(), FastBitmap::Uninitialized{});
    for (int y = 0; y < picture.height(); ++y) {
        // Alpha rows are packed at one byte per pixel, unlike the three-byte pixels of the mask;
        // the cast keeps the offset product out of int range limits.
        const std::uint8_t* alpha = picture.alpha.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = mask.row(y);
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = out[1] = out[2] = alpha[x];
        }
    }
    return mask;
}

// Running out of memory becomes a file error here, so that the loaders need to catch only Error.
FastBitmap readTexture(const std::string& path) {
    try {
        return loadPicture(path).color;
    } catch (const std::bad_alloc&) {
        throw fileError(path, "not enough memory to load the picture");
    }
}

// The pattern blends through its own alpha, so a picture without one cannot serve.
Picture readPattern(const std::string& path) {
    Picture picture;
    try {
        picture = loadPicture(path);
    } catch (const std::bad_alloc&) {
        throw fileError(path, "not enough memory to load the picture");
    }
    // takePattern copies the alpha plane without testing that there is one, so this check has to
    // come before it.
    if (picture.bitsPerPixel != 32 || !picture.hasAlpha() || picture.color.empty()) {
        throw fileError(path, "a frame pattern must be a 32-bit picture with alpha (this one: " +
                                  std::to_string(picture.bitsPerPixel) + " bits per pixel" +
                                  (picture.hasAlpha() ? ")" : ", no alpha)"));
    }
    return picture;
}

} // namespace

FastBitmap TFrameLayer::Apply(FastBitmap target, const RenderContext& context) const {
    if (target.empty()) {
        return target;
    }
    // Held for the whole render: the editor may load other files into the layer.
    const std::shared_ptr<const FrameResources> resources = m_resources;
    const double s = context.scaleX;
    // At scale 1 the held texture is used directly; a scaled copy is made only when either axis
    // differs.
    if (Settings.Texture && resources && !resources->texture.empty()) {
        if (context.scaleX != 1 || context.scaleY != 1) {
            const FastBitmap texture =
                frame::scaledTexture(resources->texture, context.scaleX, context.scaleY);
            frame::drawTextureBand(target, texture, Settings, s);
        } else {
            frame::drawTextureBand(target, resources->texture, Settings, s);
        }
    }
    // The shift runs even when no pattern picture is held: the photograph still moves and
    // PatternBackColor fills the gap.
    if (Settings.Pattern) {
        // Both offsets follow the horizontal scale.
        const auto scaled = [&](std::int32_t offset) {
            // The clamp keeps the product in a range that can be rounded to an integer. An offset
            // of 10 at scale 0.33 gives 3.3, so 3 pixels.
            return roundEven(std::clamp(offset * s, -1e9, 1e9));
        };
        frame::shiftPicture(target, scaled(Settings.PatternOffsetX),
                            scaled(Settings.PatternOffsetY), Settings.PatternBackColor);
        if (resources && !resources->patternPicture.empty()) {
            const int alpha = frame::patternAlpha(Settings.PatternOpacity);
            // The two quality flags are tested separately: with both set the plain blend goes over
            // the smooth result, with neither only the shift remains.
            if (Settings.HighQuality) {
                frame::blendPatternSmooth(target, resources->patternPicture, resources->patternMask,
                                          alpha);
            }
            if (Settings.LowQuality) {
                frame::blendPatternPlain(target, resources->patternPicture, resources->patternMask,
                                         alpha);
            }
        }
    }
    if (Settings.OuterLine) {
        // This comes last because a positive frame width returns a larger canvas, and the texture
        // and pattern must fit the picture without that border.
        target = frame::drawOuterLine(std::move(target), Settings, context.scaleX, context.scaleY);
    }
    return target;
}

bool TFrameLayer::LoadTexture() {
    FastBitmap texture;
    if (isFile(TextureFile)) {
        try {
            texture = readTexture(TextureFile);
        } catch (const Error&) {
            texture = FastBitmap();
        }
    }
    const bool loaded = !texture.empty();
    if (!loaded) {
        Settings.Texture = 0;
    }
    // Also reached after a failure, when the empty bitmap replaces any texture held before; the
    // pattern planes stay.
    setTexture(std::move(texture));
    return loaded;
}

void TFrameLayer::LoadTextureChecked() {
    if (TextureFile.empty() || !Settings.Texture) {
        LoadTexture();
        return;
    }
    // The file is decoded before setTexture is called, so an Error leaves the old texture and the
    // switch as they were.
    setTexture(readTexture(TextureFile));
}

// False does not always mean failure: it is also returned when the requested pattern is already
// held. Settings.Pattern is not touched either way.
bool TFrameLayer::LoadPattern() {
    if (!patternWanted() || !isFile(PatternFile)) {
        return false;
    }
    try {
        takePattern(readPattern(PatternFile));
        return true;
    } catch (const Error&) {
        return false;
    }
}

void TFrameLayer::LoadPatternChecked() {
    if (PatternFile.empty() || !Settings.Pattern) {
        LoadPattern();
        return;
    }
    // A pattern already held is not read again, so its file may be gone by now without an Error.
    if (patternWanted()) {
        takePattern(readPattern(PatternFile));
    }
}

bool TFrameLayer::patternWanted() const {
    // The numbers in the record can agree while no planes are held, so they cannot decide alone.
    const bool holdsPattern = m_resources && !m_resources->patternPicture.empty();
    return Settings.LoadedPattern != Settings.RequestedPattern || !holdsPattern;
}

void TFrameLayer::takePattern(Picture picture) {
    // The mask is built while the picture is still whole, before its colour plane is moved out.
    // LoadedPattern is set last, so that an exception on the way does not mark the pattern as
    // loaded.
    FastBitmap mask = alphaPlane(picture);
    setPatternPlanes(std::move(picture.color), std::move(mask));
    Settings.LoadedPattern = Settings.RequestedPattern;
}

void TFrameLayer::setTexture(FastBitmap texture) {
    // A new object is made because the current one may be shared with copies of the layer or with
    // a running Apply.
    auto resources = std::make_shared<FrameResources>();
    if (m_resources) {
        resources->patternPicture = m_resources->patternPicture;
        resources->patternMask = m_resources->patternMask;
    }
    resources->texture = std::move(texture);
    m_resources = std::move(resources);
}

void TFrameLayer::setPatternPlanes(FastBitmap picture, FastBitmap mask) {
    // The plain blend uses one row and column index, worked out from the picture's size, for both
    // planes; a smaller mask would be read past its end. Checking first also leaves the layer
    // unchanged on a throw.
    if (picture.width() != mask.width() || picture.height() != mask.height()) {
        throw Error("the frame pattern's colour and mask differ in size");
    }
    auto resources = std::make_shared<FrameResources>();
    if (m_resources) {
        resources->texture = m_resources->texture;
    }
    resources->patternPicture = std::move(picture);
    resources->patternMask = std::move(mask);
    m_resources = std::move(resources);
}

// Only the horizontal scale sets the inset. With FrameSize 10, scale 0.5 and a 100 x 80 picture
// the inset is 5 and the points are (50,5), (95,40), (50,75), (5,40) and (50,5) again, which
// closes the outline.
std::array<std::int32_t, 10> TFrameLayer::diamondPoints(int width, int height,
                                                        const RenderContext& context) const {
    return frame::diamondPoints(width, height, frame::shapeInset(Settings, context.scaleX));
}

} // namespace lumigraf
