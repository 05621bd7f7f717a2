/*
 * Runs a turn over the selected files one at a time, each loaded and written back before the next
 * is opened. Loading and writing fail differently: a load failure is recorded and the loop goes
 * on, a write failure stops it. Cancellation and write errors leave the loop by break, so
 * progress.finish() still runs.
 */
#include "TurnSelected.h"

#include "PictureTurn.h"
#include "platform/Error.h"

#include <new>
#include <optional>

namespace lumigraf::imagelist {

TurnReport turnSelected(const ImageList& list, Turn turn, PaletteMethod gifMethod,
                        ProgressSink& progress,
                        const std::function<void(const std::string& path)>& unreadable) {
    TurnReport report;
    if (list.Selection().empty()) {
        return report;
    }
    // The paths are taken first: the list stays live while the command lets events
    // run, and a click then changes the selection, not what this command turns.
    std::vector<std::string> paths;
    for (const int index : list.Selection()) {
        paths.push_back(list.file_list_path(index));
    }
    progress.start(kIdleLabel, static_cast<int>(paths.size()));
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (progress.cancelled()) {
            report.cancelled = true;
            break;
        }
        progress.step(static_cast<int>(k) + 1);
        // Held outside the try block so that the picture outlives it and write errors are caught
        // separately from load errors.
        std::optional<PictureTurn> picture;
        try {
            picture.emplace(paths[k]);
        } catch (const Error&) {
            report.unreadable.push_back(paths[k]);
        } catch (const std::bad_alloc&) {
            report.unreadable.push_back(paths[k]);
        }
        if (!picture) {
            // The callback may be empty; the path is in the report either way.
            if (unreadable) {
                unreadable(paths[k]);
            }
            continue;
        }
        try {
            picture->write(turn, gifMethod);
            ++report.written;
        } catch (const Error& e) {
            report.writeError = e.what();
            break;
        }
    }
    progress.finish();
    return report;
}

} // namespace lumigraf::imagelist
