#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace lumigraf {

// Makes a top-level window borderless, fixes its client size and gives it the
// rounded outline (WindowShape.h).
void makeBorderless(QWidget& window, QSize size);

// Top-left that centres a window of size `window` on a screen of size `screen`:
// screen / 2 - window / 2 in each direction, halves truncated.
QPoint centredOnScreen(QSize screen, QSize window);
// Top-left that centres a window over `caller` (the caller's frame on screen).
QPoint centredOver(QRect caller, QSize window);

// Moves window to the middle of the screen it is on (or the primary screen).
void centreOnScreen(QWidget& window);
void centreOver(QWidget& window, const QWidget& caller);

} // namespace lumigraf
