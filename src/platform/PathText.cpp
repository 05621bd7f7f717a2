/*
 * Splits paths at the last "/" as plain text, without touching the file system; for "a/b.png"
 * folderOf gives "a/" and fileNameOf "b.png", which joined give the path back.
 */
#include "PathText.h"

namespace lumigraf {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace lumigraf
