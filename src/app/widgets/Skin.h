#pragma once

#include <QImage>
#include <QString>

class QApplication;
class QWidget;

namespace lumigraf {

// A picture of the program's artwork (resources/ui/<name>.png, built into the
// program). Throws Error when the program was built without it.
QImage artwork(const QString& name);

// Gives the standard controls that sit on the artwork (labels, track bars, radio
// buttons, check boxes, progress bars) colours and a font that match it.
void applySkin(QApplication& app);

// Text in the artwork's light colour on a transparent background, for labels laid
// over a background picture.
void makeOverlayLabel(QWidget& label, bool muted = false);

} // namespace lumigraf
