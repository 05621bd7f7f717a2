/*
 * Turns a picture file into a colour plane and a grey mask, and stamps that pair onto a working
 * bitmap. Loading and drawing meet in one shared pointer to constant planes: loading swaps in a
 * new pair, drawing only reads it. Drawing first settles the centre, then brings both planes to
 * the drawn size, by the context's scale and then by the settings, and leaves the compositing to
 * placeWatermark. Without planes to draw, the bitmap comes back unchanged.
 */
#include "ImageLayer.h"

#include "Placement.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/resample/Resample.h"

namespace lumigraf {

WatermarkPlanes loadWatermarkPlanes(const std::string& path) {
    Picture picture = loadPicture(path);
    WatermarkPlanes planes{std::move(picture.color), FastBitmap()};
    const int width = planes.picture.width();
    const int height = planes.picture.height();
    planes.mask = FastBitmap(width, height, FastBitmap::Uninitialized{});
    if (!picture.hasAlpha()) {
        planes.mask.fill(255, 255, 255);
        return planes;
    }
    // Colour over white: a logo's transparent parts are white where the mask lets
    // anything show, which keeps soft edges light rather than dark.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* colour = planes.picture.row(y);
        std::uint8_t* mask = planes.mask.row(y);
        const std::uint8_t* alpha = picture.alpha.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const int a = alpha[x];
            for (int c = 0; c < 3; ++c) {
                // Adding 127 rounds the division to the nearest value: black at alpha 128 gives (0
                // + 255 * 127 + 127) / 255 = 127. Alpha 255 returns the colour exactly and alpha 0
                // gives 255.
                colour[3 * x + c] = static_cast<std::uint8_t>(
                    (colour[3 * x + c] * a + 255 * (255 - a) + 127) / 255);
                // The same value goes into all three channels, so the mask has the colour plane's
                // layout and can go through the same resizing calls.
                mask[3 * x + c] = static_cast<std::uint8_t>(a);
            }
        }
    }
    return planes;
}

bool TImageLayer::Load() {
    if (FileName.empty()) {
        return false;
    }
    // Only Error turns into false; an exception of another type still reaches the caller.
    try {
        LoadChecked();
        return true;
    } catch (const Error&) {
        return false; // the layer keeps the planes it has
    }
}

void TImageLayer::LoadChecked() {
    if (FileName.empty()) {
        // A design read from a file has no picture of the editor's to fall back on.
        throw Error("the layer names no picture file (\"FileName\" is empty)");
    }
    try {
        // The new pair is complete before the pointer changes, so a throw leaves the old planes in
        // place. Copies of this layer keep the pair they already share.
        m_planes = std::make_shared<const WatermarkPlanes>(loadWatermarkPlanes(FileName));
    } catch (const std::bad_alloc&) {
        throw fileError(FileName, "not enough memory to load the picture");
    }
}

void TImageLayer::setPlanes(FastBitmap picture, FastBitmap mask) {
    m_planes = std::make_shared<const WatermarkPlanes>(
        WatermarkPlanes{std::move(picture), std::move(mask)});
}

FastBitmap TImageLayer::Apply(FastBitmap target, const RenderContext& context) const {
    if (!m_planes || m_planes->picture.empty() || target.empty()) {
        return target;
    }
    const FastBitmap& original = m_planes->picture;
    const FastBitmap& originalMask = m_planes->mask;
    const int width = target.width();
    const double scaleX = context.scaleX;
    const double scaleY = context.scaleY;
    const TImageSettings& settings = Settings;

    // The size an anchor is worked out with.
    long long ew;
    long long eh;
    if (settings.AutoResize) {
        ew = roundEven(width * settings.AutoWidthRatio);
        eh = roundEven(ew * settings.AutoAspect);
    } else {
        // Percentage and scale are rounded once here but in two steps for the drawn planes, so the
        // sizes can differ by a pixel: 101 wide at 300 % and scale 0.25 gives 75.75, so 76, here,
        // but 25 and then 75 below.
        ew = roundEven(original.width() * settings.WidthPercent / 100.0 * scaleX);
        eh = roundEven(original.height() * settings.HeightPercent / 100.0 * scaleY);
    }
    std::optional<Centre> anchored;
    if (Anchor != anNone) {
        anchored = anchorCentre(Anchor, width, target.height(), static_cast<int>(ew),
                                static_cast<int>(eh), Margin);
    }
    const Centre centre = anchored.value_or(Centre{settings.CenterX, settings.CenterY});

    // A reduced preview gets the picture reduced alike, by the plain stretch.
    FastBitmap scaledPicture;
    FastBitmap scaledMask;
    const FastBitmap* picture = &original;
    const FastBitmap* mask = &originalMask;
    // At full size the pointers stay on the shared planes and nothing is copied. The reduced
    // bitmaps are declared outside this block because the pointers are used after it.
    if (scaleX != 1 || scaleY != 1) {
        const long long pw = roundEven(original.width() * scaleX);
        const long long ph = roundEven(original.height() * scaleY);
        // A side can round to nothing, as 3 pixels at scale 0.1 do; the layer then draws nothing
        // and the observer hears nothing.
        if (pw <= 0 || ph <= 0) {
            return target;
        }
        scaledPicture = resampled(original, static_cast<int>(pw), static_cast<int>(ph),
                                  ResampleFilter::Nearest);
        scaledMask = resampled(originalMask, static_cast<int>(pw), static_cast<int>(ph),
                               ResampleFilter::Nearest);
        picture = &scaledPicture;
        mask = &scaledMask;
    }

    const int pw = picture->width();
    const int ph = picture->height();
    FastBitmap resizedColour;
    FastBitmap resizedMask;
    const FastBitmap* colour = picture;
    const FastBitmap* colourMask = mask;
    if (settings.AutoResize) {
        const long long ww = roundEven(width * settings.AutoWidthRatio);
        // The cast keeps the fraction: a 300 x 200 picture drawn 150 wide gets 150 / 1.5 = 100
        // rows, where integer division would give 150.
        const long long wh = roundEven(ww / (double(pw) / ph)); // the picture's own aspect
        resizedColour = stretched(*picture, ww, wh);
        resizedMask = stretched(*mask, ww, wh);
        colour = &resizedColour;
        colourMask = &resizedMask;
    } else if (settings.WidthPercent != 100 || settings.HeightPercent != 100) {
        // The planes already carry the context's scale, so only the percentages apply here.
        const long long ww = roundEven(pw * settings.WidthPercent / 100.0);
        const long long wh = roundEven(ph * settings.HeightPercent / 100.0);
        resizedColour = stretched(*picture, ww, wh);
        resizedMask = stretched(*mask, ww, wh);
        colour = &resizedColour;
        colourMask = &resizedMask;
    }

    WatermarkDrawing drawing;
    drawing.centre = centre;
    drawing.alpha = settings.Alpha;
    drawing.angle = settings.Angle;
    drawing.tile = settings.Tile != 0;
    drawing.tileSpacing = static_cast<int>(roundEven(settings.TileSpacing * scaleX));
    drawing.draft = context.draft;
    drawing.areaSource = context.areaSource;
    const int drawnWidth = colour->width();
    const int drawnHeight = colour->height();
    auto [cw, ch] = placeWatermark(target, *picture, *mask, *colour, *colourMask, drawing);
    if (context.observer) {
        // A tiled watermark reports the size of one tile.
        const int reportedWidth = drawing.tile ? drawnWidth : cw;
        const int reportedHeight = drawing.tile ? drawnHeight : ch;
        // The first three sizes belong to text layers and stay 0. The measurements leave through
        // the observer because Apply is const and cannot write them into Settings.
        context.observer->watermarkDrawn(
            *this, WatermarkSize{0, 0, 0, reportedWidth, reportedHeight, anchored});
    }
    return target;
}

} // namespace lumigraf
