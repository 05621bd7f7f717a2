/*
 * Rewrites a stored path when the folder at a fixed depth from its end has the expected name, and
 * returns it unchanged otherwise. The checks use only the text of the path and never look at the
 * disk. Textures and patterns share one helper, while images sit one folder deeper and have their
 * own.
 */
#include "TemplatePaths.h"

#include <algorithm>
#include <vector>

namespace lumigraf {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::size_t> separators(const std::string& path) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path[i])) {
            positions.push_back(i);
        }
    }
    return positions;
}

// A folder with a separator at its end, "/" or a Windows one.
std::string withSeparator(std::string folder) {
    if (folder.empty() || !isSeparator(folder.back())) {
        folder += '/';
    }
    return folder;
}

// The tail of a Windows path becomes a path of this system.
std::string slashed(std::string tail) {
    std::replace(tail.begin(), tail.end(), '\\', '/');
    return tail;
}

// The folder that directly holds the file, when it is `folder`.
std::string relocateFromFolder(const std::string& path, const std::string& programFolder,
                               const std::string& folder) {
    const std::vector<std::size_t> seps = separators(path);
    // The folder name needs a separator on both sides, so "Texture/wood.jpg" stays as it is.
    if (seps.size() < 2) {
        return path;
    }
    const std::size_t before = seps[seps.size() - 2];
    const std::size_t last = seps.back();
    // Compares the whole name between the last two separators, so "Textures" does not match. With
    // "/opt/app", "C:\Old\Texture\wood.jpg" becomes "/opt/app/Texture/wood.jpg".
    if (path.compare(before + 1, last - before - 1, folder) != 0) {
        return path;
    }
    return withSeparator(programFolder) + folder + "/" + path.substr(last + 1);
}

} // namespace

std::string relocateImagePath(const std::string& path, const std::string& programFolder) {
    const std::vector<std::size_t> seps = separators(path);
    if (seps.size() < 3) {
        return path;
    }
    const std::size_t third = seps[seps.size() - 3];
    const std::size_t second = seps[seps.size() - 2];
    if (path.compare(third + 1, second - third - 1, "Example") != 0) {
        return path;
    }
    // The tail kept here still has separators inside it, hence slashed: "D:\Wm\Example\Cats\a.png"
    // gives "Example/Cats/a.png" after the program folder.
    return withSeparator(programFolder) + slashed(path.substr(third + 1));
}

std::string relocateTexturePath(const std::string& path, const std::string& programFolder) {
    return relocateFromFolder(path, programFolder, "Texture");
}

std::string relocatePatternPath(const std::string& path, const std::string& programFolder) {
    return relocateFromFolder(path, programFolder, "pattern");
}

} // namespace lumigraf
