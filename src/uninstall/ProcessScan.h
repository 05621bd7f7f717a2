#pragma once

#include <filesystem>

namespace lumigraf::uninstall {

// Whether a process runs this installation's program: a process whose executable lies
// in folder and whose file name contains the program's name. processes is the
// system's process folder (/proc), one numbered folder per process with its "exe"
// link; processes that may not be looked at are passed over.
bool programRunning(const std::filesystem::path& folder,
                    const std::filesystem::path& processes = "/proc");

} // namespace lumigraf::uninstall
