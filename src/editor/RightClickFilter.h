#pragma once

#include <QEvent>

namespace lumigraf::editor {

// The controls whose value a right click must never change.
enum class ControlKind { Other, SpinBox, TrackBar };

// Whether the program-wide event filter swallows a mouse event on a control of this
// kind: right-button presses and releases on number boxes and track bars, so that a
// right click never steps or drags a value.
bool swallowsRightClick(QEvent::Type type, Qt::MouseButton button, ControlKind target);

} // namespace lumigraf::editor
