#pragma once

#include <QAccessible>

class QWidget;

namespace lumigraf {

// The picture controls paint themselves and are plain widgets to assistive
// technology, which would announce them as nameless panes. A widget given a role here
// is presented with that role (picture buttons present themselves as push buttons,
// see PictureButtonAccessible). Names come from setAccessibleName, else the tooltip. Call it before anything names the widget: its accessible object is made
// once, on first use.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// Registers the presentation above with Qt's accessibility; calling it again does
// nothing.
void installAccessibleRoles();

} // namespace lumigraf
