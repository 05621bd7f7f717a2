#pragma once

#include "layers/LayerRecords.h"

namespace lumigraf::editor::canvas {

// The cursor kinds the canvas shows; the window maps them to the platform's shapes.
enum class CanvasCursor {
    Arrow,
    Move, // four-way
    Hand, // HandTool, panning
    ResizeNwSe,
    ResizeNeSw,
    SplitHorizontal, // left and right crop edges
    SplitVertical,   // top and bottom crop edges
};

// The text and image tabs drag their watermark anywhere on the canvas.
constexpr CanvasCursor tabCursor(TLayerKind tab) {
    return tab == lkText || tab == lkImage ? CanvasCursor::Move : CanvasCursor::Arrow;
}

} // namespace lumigraf::editor::canvas
