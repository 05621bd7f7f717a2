#pragma once

#include <string>

namespace lumigraf {

// Folder of the running executable, always ending in "/". Setup.ini, the help page
// and the folders shipped with the program (Example, Texture, pattern) are found
// from here. Where the system does not say, the current folder.
std::string appFolder();

} // namespace lumigraf
