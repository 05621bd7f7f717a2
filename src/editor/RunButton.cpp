/*
 * Maps the picture count and the stack's emptiness to an action, testing the count first.
 */
#include "RunButton.h"

namespace lumigraf::editor {

RunAction runButtonAction(int entryCount, bool stackEmpty) {
    if (entryCount < 1) {
        return RunAction::None;
    }
    return stackEmpty ? RunAction::NoChangesMessage : RunAction::OpenOutputDialog;
}

} // namespace lumigraf::editor
