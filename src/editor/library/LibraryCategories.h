#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lumigraf::editor {

// One category of the watermark library: its button and its folder inside "Example".
struct LibraryCategory {
    std::string_view button; // KvoButton1 .. KvoButton10
    std::string_view folder;
};

inline constexpr int kCategoryCount = 10;
// The category of the user's own pictures, the only one the program writes.
inline constexpr int kUserCategory = 9;

inline constexpr std::array<LibraryCategory, kCategoryCount> kLibraryCategories{{
    {"KvoButton1", "Protection"},
    {"KvoButton2", "Business"},
    {"KvoButton3", "Love"},
    {"KvoButton4", "Festival"},
    {"KvoButton5", "Icon"},
    {"KvoButton6", "Feature"},
    {"KvoButton7", "Digital"},
    {"KvoButton8", "Cute"},
    {"KvoButton9", "Life"},
    {"KvoButton10", "User"},
}};

// The folder of a category: programFolder (a separator added when missing) +
// "Example/" + the category's folder, ending with a separator.
std::string categoryFolder(const std::string& programFolder, int category);

} // namespace lumigraf::editor
