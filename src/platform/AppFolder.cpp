#include "AppFolder.h"

#include "Error.h"

#include <filesystem>
#include <system_error>

namespace lumigraf {

std::string appFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) {
        throw Error("cannot tell the program's folder: " + error.message());
    }
    std::string folder = program.parent_path().string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace lumigraf
