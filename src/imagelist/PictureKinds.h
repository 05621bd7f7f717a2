#pragma once

#include "platform/PathText.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumigraf::imagelist {

// Whether the list accepts a file by its name: isPictureFileName, so the list takes
// whatever the command line's batch takes and every extension the readers know.
bool isPictureName(std::string_view fileName);

// The extension of a file name upper-cased, without the dot ("JPG"); empty when none.
std::string typeOf(std::string_view fileName);

// One filter of the Add Files dialog: its caption and the patterns it matches.
struct FileFilter {
    std::string caption;               // "All Bitmap (*.bmp;*.jpg;...)"
    std::vector<std::string> patterns; // "*.bmp", "*.jpg", ...
};

// The filters of the Add Files dialog, in the order it offers them.
const std::vector<FileFilter>& addFilesFilters();

} // namespace lumigraf::imagelist
