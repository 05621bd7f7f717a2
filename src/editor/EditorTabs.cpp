/*
 * Gives text and image tabs the move cursor, others the arrow.
 */
#include "EditorTabs.h"

namespace lumigraf::editor {

CanvasCursor tabCursor(TLayerKind tab) {
    return tab == lkText || tab == lkImage ? CanvasCursor::Move : CanvasCursor::Arrow;
}

} // namespace lumigraf::editor
