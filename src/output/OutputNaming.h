#pragma once

#include "platform/PathText.h"

#include <optional>
#include <string>

namespace lumigraf {

enum class Destination { OriginalFolders, ToFolder };

// Where picture `source` is written. With a rename layer (newName given) the file is
// newName in the source's folder or in `folder`; without one it keeps its own name
// there (so with the source folders it is the source path itself). A target
// extension replaces the file name's own, or is added when the name has none.
std::string outputPathFor(const std::string& source, Destination destination,
                          const std::string& folder, const std::optional<std::string>& newName,
                          const std::string& targetExtension);

// The extension of a path's file name in lower case with its dot, "" when none.
std::string lowerDottedExtension(const std::string& path);

// The overwrite question: the file name, cut to its first 40 characters and "..."
// when longer, a line break, and "already exist,overwrite currently file?".
struct OverwriteText {
    std::string message;
    std::string hint; // the full name when it was cut, else empty
};
OverwriteText overwriteText(const std::string& outputPath);
// The question when the file is the source of a later picture of the run:
// "IMG_002.jpg, a picture of this run not yet marked, would be replaced by the result
// of IMG_001.jpg", each name cut as above.
OverwriteText laterSourceText(const std::string& outputPath, const std::string& sourcePath);

inline constexpr const char* kNoChangeMessage =
    "There is no change on images. Please make related \nsetting become effective.";
inline constexpr const char* kSelectFolderMessage = "          Please select output folder!";
inline constexpr const char* kPathDisabledMessage = "          Error! current path is disabled!";
inline constexpr const char* kFinishedMessage =
    "                 Generation process finish!\n         Do you want to open destination "
    "folder?";

} // namespace lumigraf
