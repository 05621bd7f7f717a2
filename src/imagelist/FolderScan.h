#pragma once

#include <string>
#include <vector>

namespace lumigraf::imagelist {

// folderFileNames for Add Folder: a folder that cannot be read gives no names.
std::vector<std::string> folderFiles(const std::string& folder);

} // namespace lumigraf::imagelist
