/*
 * Derives both the library's file test and the Qt dialog filter from kPictureFilter, the first by
 * searching its text, the second by splitting it into pairs.
 */
#include "LibraryFilter.h"

#include "editor/panels/PictureFilter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace lumigraf::editor {

namespace {

// Empty parts are kept, so captions and patterns stay paired. The views point into `text`, which
// must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t bar = text.find(separator); bar != std::string_view::npos;
         bar = text.find(separator, start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

bool isLibraryPicture(std::string_view path) {
    std::string extension = std::filesystem::path(std::string(path)).extension().string();
    // An empty extension would leave just ";" to search for, which any list of several patterns
    // contains.
    if (extension.empty()) {
        return false;
    }
    // std::tolower is undefined for negative char values, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The semicolon stops a partial match, such as ".jp" inside ".jpg".
    return kPictureFilter.find(extension + ";") != std::string_view::npos;
}

std::string libraryDialogFilter() {
    // The filter alternates captions and pattern lists: "Caption (*.a;*.b)|*.a;*.b|...".
    const std::vector<std::string_view> parts = split(kPictureFilter, '|');
    std::string filter;
    // A last caption without a pattern list is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string_view caption = parts[i];
        if (const std::size_t open = caption.rfind(" ("); open != std::string_view::npos) {
            caption = caption.substr(0, open);
        }
        std::string patterns(parts[i + 1]);
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        if (!filter.empty()) {
            filter += ";;";
        }
        filter += std::string(caption) + " (" + patterns + ")";
    }
    return filter;
}

} // namespace lumigraf::editor
