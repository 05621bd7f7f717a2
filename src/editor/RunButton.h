#pragma once

namespace lumigraf::editor {

// What pressing the editor's Run button leads to.
enum class RunAction {
    None,             // the list holds no picture: the button is disabled
    NoChangesMessage, // nothing committed: show kNoChangesMessage with OK only
    OpenOutputDialog, // centre the output dialog on the screen and show it modally
};

// Panel settings that were never committed with OK are no changes: only the layer
// stack counts.
RunAction runButtonAction(int entryCount, bool stackEmpty);

// The message dialog starts a new line at each carriage return; the leading spaces of
// the last line centre it by eye.
inline constexpr const char* kNoChangesMessage =
    "No changes on process images, please make some\r"
    "effects.\r"
    "\r"
    "Tips: After your edit, please click \"Ok\" button to apply\r"
    "         your settings.";

} // namespace lumigraf::editor
