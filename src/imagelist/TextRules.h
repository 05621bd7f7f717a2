#pragma once

#include <string>
#include <string_view>

namespace lumigraf::imagelist {

// A path in a form where two paths that differ only in letter case are equal, so
// the list finds a picture it holds whatever the case it is named in.
std::string foldCase(std::string_view text);

// A name or path as a list row shows it: whole up to 60 characters, else its first
// 57 characters followed by "...". Characters, not bytes, are counted.
std::string shortenForRow(std::string_view text);

} // namespace lumigraf::imagelist
