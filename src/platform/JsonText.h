#pragma once

#include <string>
#include <string_view>

namespace lumigraf {

// A JSON string literal. Invalid UTF-8 (EXIF texts are often Latin-1) becomes
// U+FFFD so that the output always parses.
std::string jsonString(std::string_view text);
// Shortest decimal text of a number that reads back to the same double.
std::string jsonNumber(double value);

} // namespace lumigraf
