#pragma once

#include "editor/EditorModel.h"
#include "layers/LayerRecords.h"

#include <string>

namespace lumigraf::editor {

// What a row of the layer list writes beside its icons: one line (text, frame,
// rename) or two (crop and resize: the size before, the size after). An image row
// shows its picture instead and has no caption.
struct LayerCaption {
    std::string first;
    std::string second;
};

// The resize panel's boxes as the resize row shows them.
struct ResizeBoxes {
    std::string originalWidth;
    std::string originalHeight;
    bool pixelMode = false;
    std::string newWidth;
    std::string newHeight;
};

// "Texture Pattern Outer Line", each word only while its element is on.
std::string frameCaption(const TFrameSettings& settings);
// "1000x500 -->" and "600x300": the composed picture in original pixels, then the
// rectangle the crop keeps. `work` is the composed picture in working pixels.
LayerCaption cropCaption(const TCropSettings& settings, BitmapSize work, double scaleX,
                         double scaleY);
// "4000x3000 -->" and the new size in pixel mode, "??? x ???" otherwise.
LayerCaption resizeCaption(const ResizeBoxes& boxes);

} // namespace lumigraf::editor
