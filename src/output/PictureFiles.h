#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumigraf {

// Whether the picture list takes a file by its name: isPictureFileName, the same test
// the desktop image list makes.
bool acceptedPictureName(std::string_view name);

// Name order as file managers show it: letters without regard to case, runs of
// digits by their value ("img2" before "img10"); names equal that way by their bytes.
bool naturalLess(std::string_view a, std::string_view b);

// The pictures Add Folder takes from a folder, as full paths in name order: regular
// files only (no sub-folders, FIFOs or devices, nothing whose name starts with "."),
// accepted names only.
// Throws Error when the folder cannot be read.
std::vector<std::string> folderPictures(const std::string& folder);

// Adds paths to a picture list unless the list holds them already (compared
// without regard to letter case); returns how many were added.
int addPictures(std::vector<std::string>& list, const std::vector<std::string>& paths);

} // namespace lumigraf
