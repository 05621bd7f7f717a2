/*
 * Collects picture paths from folders and merges new paths into a list without adding a file
 * twice. Names are filtered first; the merge then compares files by identity, not by spelling.
 */
#include "PictureFiles.h"

#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileIdentity.h"
#include "platform/PictureFolder.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace lumigraf {

namespace {} // namespace

bool acceptedPictureName(std::string_view name) {
    return isPictureFileName(name);
}

std::vector<std::string> folderPictures(const std::string& folder) {
    std::vector<std::string> paths;
    for (const std::string& name : folderFileNames(folder)) {
        if (acceptedPictureName(name)) {
            paths.push_back((std::filesystem::path(folder) / name).string());
        }
    }
    return paths;
}

int addPictures(std::vector<std::string>& list, const std::vector<std::string>& paths,
                std::vector<std::pair<std::string, std::string>>* repeated) {
    std::unordered_map<std::string, std::string> present;
    for (const std::string& path : list) {
        // If two listed paths share an identity, emplace keeps the first, and that is the name
        // reported.
        present.emplace(fileIdentity(path), path);
    }
    int added = 0;
    for (const std::string& path : paths) {
        // New paths join the map too, so a file repeated within paths is added once. A repeat with
        // the same spelling is not noted.
        const auto [at, isNew] = present.emplace(fileIdentity(path), path);
        if (isNew) {
            list.push_back(path);
            ++added;
        } else if (repeated && at->second != path) {
            repeated->emplace_back(path, at->second);
        }
    }
    return added;
}

} // namespace lumigraf
