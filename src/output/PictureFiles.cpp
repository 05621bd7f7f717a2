#include "PictureFiles.h"

#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/PictureFolder.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace lumigraf {

namespace {

// Paths are compared exactly: here "Apple.jpg" and "apple.jpg" are two files.
std::string listKey(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

} // namespace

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

int addPictures(std::vector<std::string>& list, const std::vector<std::string>& paths) {
    std::unordered_set<std::string> present;
    for (const std::string& path : list) {
        present.insert(listKey(path));
    }
    int added = 0;
    for (const std::string& path : paths) {
        if (present.insert(listKey(path)).second) {
            list.push_back(path);
            ++added;
        }
    }
    return added;
}

} // namespace lumigraf
