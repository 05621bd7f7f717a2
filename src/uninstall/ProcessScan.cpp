/*
 * Goes through the numbered process folders and compares each executable link with the resolved
 * installation folder, stopping at the first match.
 */
#include "ProcessScan.h"

#include "InstallNames.h"

#include <algorithm>
#include <string>

namespace lumigraf::uninstall {

namespace fs = std::filesystem;

bool programRunning(const fs::path& folder, const fs::path& processes) {
    std::error_code error;
    const fs::path installed = fs::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    // The error code keeps a failure from throwing: if opening or advancing fails, the loop ends
    // and the answer is false.
    for (fs::directory_iterator it(processes, error), end; !error && it != end;
         it.increment(error)) {
        const std::string id = it->path().filename().string();
        // /proc also holds entries that are no processes, such as meminfo.
        if (id.empty() ||
            !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::error_code linkError;
        std::string executable = fs::read_symlink(it->path() / "exe", linkError).string();
        if (linkError) {
            continue;
        }
        // A program replaced or deleted while running still runs.
        constexpr std::string_view deleted = " (deleted)";
        if (executable.ends_with(deleted)) {
            executable.resize(executable.size() - deleted.size());
        }
        const fs::path path(executable);
        // The name need only contain the program's, so LumigrafSoftware.old counts too, but the
        // folder must be the same: a copy in a subfolder does not match.
        if (path.filename().string().find(kProgramFileName) != std::string::npos &&
            fs::weakly_canonical(path.parent_path(), linkError) == installed) {
            return true;
        }
    }
    return false;
}

} // namespace lumigraf::uninstall
