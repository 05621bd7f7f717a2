#pragma once

#include "app/widgets/SpriteSheet.h"

namespace lumigraf {

// Rows of the editor's 75 x 29 button sheet (main_button3 of the editor); the
// columns are normal, hover, pressed, disabled.
namespace EditorButtonRow {
inline constexpr int Reset = 0;   // the crop, resize and rename panels
inline constexpr int PanelOk = 1; // the crop, resize and rename panels
inline constexpr int Ok = 2;
inline constexpr int Cancel = 3;
inline constexpr int Close = 4;
inline constexpr int ViewerOk = 5;
inline constexpr int YesToAll = 6;
inline constexpr int No = 7;
} // namespace EditorButtonRow

SpriteSheet editorButtonSheet();

} // namespace lumigraf
