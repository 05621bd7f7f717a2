#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumigraf {

// Whether the picture list takes a file by its name: isPictureFileName, the same test
// the desktop image list makes.
bool acceptedPictureName(std::string_view name);

// The pictures Add Folder takes from a folder, as full paths in name order: regular
// files only (no sub-folders, FIFOs or devices, nothing whose name starts with "."),
// accepted names only.
// Throws Error when the folder cannot be read.
std::vector<std::string> folderPictures(const std::string& folder);

// Adds paths to a picture list unless the list holds their files already (one file
// named two ways, relative and absolute or through a link, is one: fileIdentity;
// names that differ in letter case are different files); returns how many were
// added. With `repeated`, each path left out for naming a listed file under another
// name is noted with the name the list holds.
int addPictures(std::vector<std::string>& list, const std::vector<std::string>& paths,
                std::vector<std::pair<std::string, std::string>>* repeated = nullptr);

} // namespace lumigraf
