#pragma once

#include <string>

namespace lumigraf {

// Templates hold absolute paths, often of pictures shipped with the program. These
// move a path that lies in one of the program's own folders into the program folder
// given (the running copy's, with a trailing "/"), so a template made by a copy
// installed elsewhere, even on Windows, finds them. "\" and "/" both separate folders;
// folder names compare case-sensitively; any other path comes back unchanged.

// .../Example/<category>/<file> -> <programFolder>Example/<category>/<file>
std::string relocateImagePath(const std::string& path, const std::string& programFolder);
// .../Texture/<file> -> <programFolder>Texture/<file>
std::string relocateTexturePath(const std::string& path, const std::string& programFolder);
// .../pattern/<file> -> <programFolder>pattern/<file>
std::string relocatePatternPath(const std::string& path, const std::string& programFolder);

} // namespace lumigraf
