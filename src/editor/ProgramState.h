#pragma once

namespace lumigraf::editor {

// The flags the main window, the editor and the output dialog share. The program
// owns one and hands it by reference to each of them; the image list's selection
// (the current picture) lives in the list itself.
struct ProgramState {
    // The left mouse button is held anywhere in the program: layers draw in draft
    // quality meanwhile.
    bool LeftButtonDown = false;
    // A batch run is in progress: pictures are loaded at full size, crop layers cut
    // and no panel's uncommitted settings are drawn.
    bool BatchRunning = false;
    // The editor is shown: the main window refuses to close meanwhile.
    bool EditorOpen = false;
};

} // namespace lumigraf::editor
