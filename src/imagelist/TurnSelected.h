#pragma once

#include "BitmapTurns.h"
#include "ImageList.h"
#include "ProgressSink.h"
#include "platform/WriteOptions.h"

#include <functional>
#include <string>
#include <vector>

namespace lumigraf::imagelist {

// What a turn of the selected pictures did.
struct TurnReport {
    int written = 0;
    // Pictures that did not load, left untouched on disk.
    std::vector<std::string> unreadable;
    // The failure that ended the command (a file that could not be written);
    // empty when none. Files written before it stay written.
    std::string writeError;
    bool cancelled = false;
};

// `RotateSelected` and `FlipSelected` without their windows: turns every selected
// picture of the list in selection order and writes each over its own file,
// reporting on progress with the label "Current Progress :" and stopping before the
// next picture when it is cancelled. A picture that does not load is handed to
// unreadable and skipped; a file that cannot be written ends the command. The list's
// entries are not re-read here (RefreshSelected does that). With nothing selected
// nothing happens, not even the progress.
TurnReport turnSelected(const ImageList& list, Turn turn, PaletteMethod gifMethod,
                        ProgressSink& progress,
                        const std::function<void(const std::string& path)>& unreadable = {});

} // namespace lumigraf::imagelist
