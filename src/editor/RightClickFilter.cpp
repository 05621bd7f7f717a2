/*
 * Decides from an event's type, button and control kind whether to drop it; left and middle clicks
 * pass.
 */
#include "RightClickFilter.h"

namespace lumigraf::editor {

bool swallowsRightClick(QEvent::Type type, Qt::MouseButton button, ControlKind target) {
    const bool pressOrRelease =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
    return pressOrRelease && button == Qt::RightButton && target != ControlKind::Other;
}

} // namespace lumigraf::editor
