#pragma once

#include <string>
#include <vector>

namespace lumigraf::imagelist {

// The names of the files directly inside folder, in the order a file manager lists
// them (naturalLess): sub-folders are not entered and are left out, as are names
// starting with ".". A folder that cannot be read gives no names.
std::vector<std::string> folderFiles(const std::string& folder);

} // namespace lumigraf::imagelist
