/*
 * An event filter for sliders and number boxes. It asks swallowsRightClick() about each mouse
 * press and release, and stops context menu events on these controls.
 */
#include "RightClickGuard.h"

#include "editor/RightClickFilter.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMouseEvent>

namespace lumigraf {

namespace {

editor::ControlKind kindOf(QObject* object) {
    if (qobject_cast<QAbstractSlider*>(object)) {
        return editor::ControlKind::TrackBar;
    }
    // The text box inside a spin box gets its own mouse events, so it counts as part of the spin
    // box; a line edit with another parent is Other.
    if (qobject_cast<QAbstractSpinBox*>(object) ||
        (qobject_cast<QLineEdit*>(object) && qobject_cast<QAbstractSpinBox*>(object->parent()))) {
        return editor::ControlKind::SpinBox;
    }
    return editor::ControlKind::Other;
}

} // namespace

void RightClickGuard::watch(QWidget& control) {
    control.installEventFilter(this);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(&control)) {
        if (QLineEdit* edit = box->findChild<QLineEdit*>()) {
            edit->installEventFilter(this);
        }
    }
}

bool RightClickGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (editor::swallowsRightClick(event->type(), mouse->button(), kindOf(watched))) {
            return true;
        }
    }
    // The menu request is a separate event and can also come from the keyboard, so stopping clicks
    // would not be enough.
    if (event->type() == QEvent::ContextMenu && kindOf(watched) != editor::ControlKind::Other) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lumigraf
