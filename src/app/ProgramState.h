#pragma once

namespace lumigraf {

// The flags several windows read and write. The program owns one and hands it to the
// windows that need it; the left button's state is the mouse watch's, the selection
// the image list's.
struct ProgramState {
    // While the editor is open the main window does not close.
    bool EditorOpen = false;
    // Set by the output dialog for the duration of a batch run.
    bool BatchRunning = false;
};

} // namespace lumigraf
