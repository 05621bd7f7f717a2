#include "FolderScan.h"

#include "TextRules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lumigraf::imagelist {

std::vector<std::string> folderFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code kindError;
        if (name.empty() || name.front() == '.' || !it->is_regular_file(kindError)) {
            continue;
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    return names;
}

} // namespace lumigraf::imagelist
