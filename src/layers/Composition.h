#pragma once

#include "Layer.h"
#include "platform/FastBitmap.h"
#include "platform/Picture.h"

#include <string>

namespace lumigraf {

// The 24-bit bitmap the layers are applied to, from a decoded picture. Pictures of
// the formats that carry transparency as an alpha channel are flattened onto black
// when named ".png", ".tga" (or ".kvo") or ".tif", not ".tiff"; `extension` is the
// file's, lower case, with the dot.
FastBitmap composingBitmap(const Picture& picture, const std::string& extension);

// Pictures above 800 x 600 pixels are edited at a size whose longer side is 800, so
// that every render during editing stays quick; lengths of the full-size picture are
// multiplied by the scales.
struct PreviewSize {
    int width = 0;
    int height = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool reduced() const { return scaleX != 1.0 || scaleY != 1.0; }
};
PreviewSize previewSize(int width, int height);

// The bitmap the editor shows and renders: composingBitmap, reduced by previewSize.
FastBitmap previewBitmap(const FastBitmap& full, const PreviewSize& size);

// A picture as the editor holds it: upright as the camera meant it, flattened, and
// reduced by previewSize when `reduce` is set and the picture is large.
struct EditingPicture {
    FastBitmap bitmap;
    PreviewSize size; // the scales; width and height are the bitmap's
};
EditingPicture editingPicture(Picture picture, const std::string& extension, bool reduce);

// What text placeholders show of a picture file: its name, its size as shown (after
// its EXIF orientation turned it) and its EXIF record, from the picture's metadata.
PictureFacts pictureFacts(const std::string& path, const Picture& metadata, int shownWidth,
                          int shownHeight);
// The same for a decoded picture, shown turned by an EXIF `orientation`.
PictureFacts pictureFacts(const std::string& path, const Picture& picture, int orientation);

// What a picture is composed for.
enum class ComposeFor {
    Output,  // a picture to be written: crop layers cut
    Preview, // the editor's canvas, which shows the whole picture: crop layers do not
};

// Everything besides the design and the source's pixels that decides a composed
// picture. What the editor's panels decide beyond the layers' records (the anchors of
// the text and image panels, the resize panel's size) is in the design it hands over,
// so a run and a saved design draw what its canvas shows.
struct ComposeSettings {
    ComposeFor purpose = ComposeFor::Output;
    // The source's EXIF Orientation (1 to 8): it is turned upright before any layer.
    int orientation = 1;
    // A picture reduced for editing: its size / the full size. Lengths the layers
    // hold in full-size pixels are multiplied by these.
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool draft = false; // quicker, rougher drawing while the mouse button is held
    PictureFacts picture;
    RenderObserver* observer = nullptr;
    AreaSource* areaSource = nullptr; // null: every pixel of the source is there
};

// The one composition every picture goes through: the editor's canvas (draft or
// full), a run from the window or the command line, `render`, and the JPEGs marked
// block by block. The source is turned upright, then the design's enabled layers are
// applied in order, crop last and only for output. A pure function of its inputs:
// several threads may compose with one design at once. Throws Error naming the
// layer that could not draw.
FastBitmap composePicture(const LayerStack& design, FastBitmap source,
                          const ComposeSettings& settings);

} // namespace lumigraf
