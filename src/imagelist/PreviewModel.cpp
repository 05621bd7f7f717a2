/*
 * Holds the one picture being previewed and advances its animation. load decodes the entry chosen
 * from the list's selection, turns it upright, derives the small view and the bit depth, and
 * prepares a FrameComposer when there are frames to show. tick then moves that composer along and
 * puts its canvas into m_previewOverride, which PreviewBitmap prefers over the picture's own
 * colours; letterboxedFrame and, while animated, fullView read it from there. hide drops the
 * picture and its composer.
 */
#include "PreviewModel.h"

#include "PreviewRules.h"
#include "Thumbnail.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/exif/ExifOrientation.h"
#include "platform/resample/Resample.h"

namespace lumigraf::imagelist {

namespace {

// Formats whose preview copy takes their transparency into account.
bool composedOverBlack(const std::string& extension) {
    return extension == "png" || extension == "tga" || extension == "tif";
}

FastBitmap shrunkForView(const FastBitmap& picture) {
    const FittedSize size =
        shrinkToFit(picture.width(), picture.height(), kPreviewWidth, kPreviewHeight);
    if (size.width == picture.width() && size.height == picture.height()) {
        return picture;
    }
    return resampled(picture, size.width, size.height, ResampleFilter::Bell);
}

} // namespace

PreviewModel::Outcome PreviewModel::load(ImageList& list, int k) {
    const std::vector<int>& selection = list.Selection();
    if (selection.empty() || k >= static_cast<int>(selection.size())) {
        return Outcome::NoPicture;
    }
    // A negative k asks for the current picture, the last selected; the anchor below goes there
    // whatever k was.
    const int index = k < 0 ? selection.back() : selection[static_cast<std::size_t>(k)];
    const std::string path = list.file_list_path(index);
    list.setSelectionAnchor(selection.back());
    const std::string extension = extensionOf(path);
    if (extension.empty()) {
        return Outcome::NoExtension;
    }
    m_visible = true;

    // Kept in a local until decoding is done, so m_picture and m_composer still belong together if
    // loading throws.
    auto picture = std::make_unique<Picture>(loadPicture(path));
    // Preview, full screen and the editor show the picture as the camera meant it.
    // The frames of an animated WebP are stored as its file holds them; one that the
    // camera's orientation would turn is shown still, upright.
    const bool framesShowable =
        extension == "gif" || (extension == "webp" && displayOrientation(*picture) == 1);
    orientPicture(*picture);
    std::unique_ptr<FrameComposer> composer;
    FrameControl firstControl;
    if (framesShowable && picture->frameCount() > 1) {
        try {
            composer = std::make_unique<FrameComposer>(*picture);
            // The first frame is consumed here, so the first tick yields the second, matching
            // m_frameIndex going from 0 to 1.
            if (composer->next()) {
                firstControl = composer->control();
            } else {
                composer.reset();
            }
        } catch (const Error&) {
            composer.reset(); // too large to animate: shown still
        }
    }
    const FastBitmap whole = overBlack(*picture);
    m_shown = shrunkForView(whole);
    if (composedOverBlack(extension) && picture->hasAlpha()) {
        m_previewOverride = whole;
    } else {
        m_previewOverride.reset();
    }
    m_bitDepth = bitDepthOf(*picture, extension);
    // A depth without a code leaves the previous code in place.
    if (const int code = bitDepthCode(m_bitDepth); code >= 0) {
        m_bitDepthCode = code;
    }
    // The old composer goes before the old picture it was built from; hide keeps the same order.
    m_composer = std::move(composer);
    m_picture = std::move(picture);
    m_path = path;
    m_animated = m_composer != nullptr;
    m_frameIndex = 0;
    m_frameDelay = frameDelayMs(firstControl);
    return Outcome::Loaded;
}

void PreviewModel::hide() {
    m_composer.reset();
    m_picture.reset();
    m_previewOverride.reset();
    m_shown = FastBitmap();
    m_path.clear();
    m_visible = false;
    m_animated = false;
    m_frameIndex = 0;
}

const FastBitmap& PreviewModel::PreviewBitmap() const {
    // Static, so the returned reference stays valid when no picture is loaded.
    static const FastBitmap none;
    if (m_previewOverride) {
        return *m_previewOverride;
    }
    return m_picture ? m_picture->color : none;
}

FastBitmap PreviewModel::fullView() const {
    if (!m_picture) {
        return {};
    }
    return m_animated ? PreviewBitmap() : overBlack(*m_picture);
}

void PreviewModel::tick() {
    if (!m_animated || !m_picture) {
        return;
    }
    // With 3 frames the index runs 0, 1, 2, 0.
    m_frameIndex = (m_frameIndex + 1) % m_picture->frameCount();
    if (!m_composer->next()) {
        // Past the last frame the animation starts again from a fresh canvas.
        m_composer = std::make_unique<FrameComposer>(*m_picture);
        if (!m_composer->next()) {
            // Even a fresh composer gives no frame: the animation stops and the last canvas stays
            // shown.
            m_animated = false;
            return;
        }
    }
    m_previewOverride = m_composer->canvas();
    m_frameDelay = frameDelayMs(m_composer->control());
}

FastBitmap PreviewModel::letterboxedFrame(int viewWidth, int viewHeight) const {
    return letterboxed(PreviewBitmap(), viewWidth, viewHeight);
}

} // namespace lumigraf::imagelist
