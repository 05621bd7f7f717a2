/*
 * Finds the program's folder through the kernel's link to its executable.
 */
#include "AppFolder.h"

#include <filesystem>
#include <system_error>

namespace lumigraf {

std::string appFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string folder =
        error ? std::filesystem::current_path(error).string() : executable.parent_path().string();
    // The root folder already ends in a slash; an empty path becomes "/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace lumigraf
