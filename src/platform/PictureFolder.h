#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumigraf {

// File names in the order a file manager lists them: without regard to letter case,
// runs of digits by their value ("img2" before "img10"); of names equal that way the
// one with fewer leading zeros comes first ("img1" before "img01"), and then the
// bytes decide, so that the order is total.
bool naturalLess(std::string_view a, std::string_view b);

// The names of the regular files directly inside `folder`, in natural order: no
// sub-folders, FIFOs or devices, nothing whose name starts with ".". Throws Error
// naming the folder when it cannot be read.
std::vector<std::string> folderFileNames(const std::string& folder);

} // namespace lumigraf
