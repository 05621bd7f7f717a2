#pragma once

#include "ImageList.h"
#include "platform/FastBitmap.h"
#include "platform/Picture.h"
#include "platform/codecs/gif/GifAnimation.h"

#include <memory>
#include <optional>
#include <string>

namespace lumigraf::imagelist {

// The current picture of the main window as the preview holds it: the loaded
// picture, `PreviewBitmap` (the input of rotate and flip), the picture shrunk for the
// 297 x 234 view, its bit depth and, for an animated GIF, the frame shown.
class PreviewModel {
public:
    enum class Outcome {
        Loaded,
        NoPicture,   // the selection is empty
        NoExtension, // the path has none: nothing is loaded, nothing shown
    };

    // LoadPreview without its dialog: k = -1 takes the current picture, k >= 0
    // element k of the selection. Makes the last element of the selection the
    // anchor. Throws Error naming the file when it does not load; what was shown
    // before then stays.
    Outcome load(ImageList& list, int k = -1);
    // Forgets the picture and hides the view (the list was cleared).
    void hide();

    bool visible() const { return m_visible; }
    bool hasPicture() const { return m_picture != nullptr; }
    const std::string& path() const { return m_path; }
    const FastBitmap& PreviewBitmap() const;
    // The picture over black, shrunk into the view when larger (Bell filter).
    const FastBitmap& shown() const { return m_shown; }
    // The whole picture over black, for the full-screen view: the frame shown while
    // an animation runs.
    FastBitmap fullView() const;
    int CurrentBitDepth() const { return m_bitDepth; }
    int CurrentBitDepthCode() const { return m_bitDepthCode; }

    // --- Animated GIF -------------------------------------------------------------
    bool animated() const { return m_animated; }
    int GifFrameIndex() const { return m_frameIndex; }
    // How long the frame shown now stays, in milliseconds.
    int frameDelay() const { return m_frameDelay; }
    // The next frame: `GifFrameIndex` counts on modulo the frame count and
    // `PreviewBitmap` becomes the composed frame (on white).
    void tick();
    // The frame shown now letterboxed on black into the view.
    FastBitmap letterboxedFrame(int viewWidth, int viewHeight) const;

private:
    std::unique_ptr<Picture> m_picture; // stays put: the frame composer points into it
    std::optional<FastBitmap> m_previewOverride;
    FastBitmap m_shown;
    std::string m_path;
    bool m_visible = false;
    int m_bitDepth = 0;
    int m_bitDepthCode = 0;
    bool m_animated = false;
    int m_frameIndex = 0;
    int m_frameDelay = 100;
    std::unique_ptr<FrameComposer> m_composer;
};

} // namespace lumigraf::imagelist
