/*
 * Makes a path absolute, then resolves links in whatever leading part of it exists; if resolving
 * fails, normalises the text alone.
 */
#include "FileIdentity.h"

#include <filesystem>

namespace lumigraf {

std::string fileIdentity(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) {
        absolute = fs::path(path);
    }
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : resolved).string();
}

} // namespace lumigraf
