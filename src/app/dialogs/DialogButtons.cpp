/*
 * Cuts the editor's shared button artwork into cells of 75 by 29 pixels for the dialogs.
 */
#include "DialogButtons.h"

#include "app/widgets/Skin.h"

namespace lumigraf {

SpriteSheet editorButtonSheet() {
    return SpriteSheet(artwork("editor_button3"), {75, 29});
}

} // namespace lumigraf
