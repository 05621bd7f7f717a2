#pragma once

namespace lumigraf::editor::canvas {

enum class CropUnits { Percent, Pixels };

// The four edges as the crop panel's boxes hold them: percentages of the picture, or
// pixels of the full-size picture.
struct CropPanelValues {
    CropUnits units = CropUnits::Percent;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    friend bool operator==(const CropPanelValues&, const CropPanelValues&) = default;
};

// ResultBitmap pixels per full-size picture pixel: below 1 when a large picture was
// reduced for editing.
struct PreviewScale {
    double x = 1.0;
    double y = 1.0;
};

} // namespace lumigraf::editor::canvas
