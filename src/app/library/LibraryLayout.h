#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the watermark library's controls sit; its artwork is drawn to the same places.
namespace lumigraf::LibraryLayout {

inline constexpr QSize Window(600, 204);
inline constexpr int TitleHeight = 26;
// KvoButton1 .. KvoButton10, left to right.
inline constexpr QSize CategoryButton(55, 22);
inline constexpr int CategoryTop = 32;
inline constexpr int CategoryLeft = 9;
inline constexpr int CategoryStep = 59;
inline constexpr QPoint categoryPlace(int index) {
    return QPoint(CategoryLeft + CategoryStep * index, CategoryTop);
}
// SCROLLBOX1: the strip's 591 x 75 window and the scroll bar under it.
inline constexpr int ScrollBarHeight = 16;
inline constexpr QRect StripBox(4, 60, 591, 75 + ScrollBarHeight);
// KvoButton11 and KvoButton12.
inline constexpr QSize ToolButton(92, 29);
inline constexpr QPoint AddPlace(9, 164);
inline constexpr QPoint DeletePlace(107, 164);
// OK_button and cancel_button take the confirmation dialog's 75 x 29 buttons.
inline constexpr QPoint OkPlace(430, 164);
inline constexpr QPoint CancelPlace(513, 164);
// The selection mark and its mask cover one picture's box.
inline constexpr int MarkSide = 66;

} // namespace lumigraf::LibraryLayout
