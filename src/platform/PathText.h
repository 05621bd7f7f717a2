#pragma once

#include <string>
#include <string_view>

namespace lumigraf {

// Paths as text, "/" between their parts.

// The folder with a "/" at its end; an empty folder stays empty (it is no folder,
// and certainly not the root).
std::string withSlash(std::string folder);
// The folder part of a path with its "/", "" for a bare name.
std::string folderOf(std::string_view path);
// The name after the last "/".
std::string fileNameOf(std::string_view path);

} // namespace lumigraf
