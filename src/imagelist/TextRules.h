#pragma once

#include <string>
#include <string_view>

namespace lumigraf::imagelist {

// A text in a form where two texts that differ only in letter case are equal.
std::string foldCase(std::string_view text);

// The count beside the list: "41 pictures, 3 selected", "1 picture, 1 selected",
// "No pictures".
std::string pictureCountText(int pictures, int selected);

// A name or path as a list row shows it: whole up to 60 characters, else its first
// 57 characters followed by "...". Characters, not bytes, are counted.
std::string shortenForRow(std::string_view text);

} // namespace lumigraf::imagelist
