/*
 * Builds a library category's folder path as text, without touching the disk.
 */
#include "LibraryCategories.h"

namespace lumigraf::editor {

std::string categoryFolder(const std::string& programFolder, int category) {
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    folder += "Example/";
    // at() throws std::out_of_range for an index outside the table.
    folder += kLibraryCategories.at(static_cast<std::size_t>(category)).folder;
    folder += '/';
    return folder;
}

} // namespace lumigraf::editor
