#pragma once

#include <string>

namespace lumigraf {

// The folder of the running program, with a trailing "/": the Example, Texture and
// pattern folders shipped with the program lie in it. Throws Error when the system
// does not say where the program is.
std::string appFolder();

} // namespace lumigraf
