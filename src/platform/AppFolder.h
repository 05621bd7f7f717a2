#pragma once

#include <string>

namespace lumigraf {

// Folder of the running executable, always ending in "/". Setup.ini, the help page
// and the program's picture folders are found from here.
std::string appFolder();

} // namespace lumigraf
