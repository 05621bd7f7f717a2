/*
 * Works out where a picture's result is written and words the questions asked before an existing
 * file is replaced. Paths are handled as text, with "/" as the separator and the last dot as the
 * start of the extension. The questions show only file names, cut by character rather than by
 * byte, and the full names go into the hint when something was cut.
 */
#include "OutputNaming.h"

#include <algorithm>

namespace lumigraf {

namespace {

constexpr std::size_t kShownNameLength = 40;

// Counts characters, not bytes, so that a cut never splits a UTF-8 sequence.
std::size_t characterCount(const std::string& text) {
    // A UTF-8 continuation byte has 10 as its top two bits, so the mask leaves 0x80 for it. The
    // two bytes C3 A9 therefore count as one character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) {
                // The cut lands on the start byte of the next character, so the last one kept has
                // all its bytes.
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

} // namespace

std::string lowerDottedExtension(const std::string& path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string ext = name.substr(dot);
    // The parameter is unsigned because tolower is undefined for negative values other than EOF,
    // which a plain char above 0x7F may be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::string outputPathFor(const std::string& source, Destination destination,
                          const std::string& folder, const std::optional<std::string>& newName,
                          const std::string& targetExtension) {
    const std::string outputFolder =
        destination == Destination::ToFolder ? withSlash(folder) : folderOf(source);
    std::string path;
    if (newName) {
        path = outputFolder + *newName;
    } else if (destination == Destination::OriginalFolders) {
        path = source;
    } else {
        path = outputFolder + fileNameOf(source);
    }
    if (!targetExtension.empty()) {
        // Only the file name's extension is replaced: a dot in a folder name is
        // not an extension.
        const std::size_t slash = path.rfind('/');
        const std::size_t dot = path.rfind('.');
        const bool hasExtension =
            dot != std::string::npos && (slash == std::string::npos || dot > slash);
        // With "jpg", both "a.b/pic.bmp" and "a.b/pic" become "a.b/pic.jpg".
        path = (hasExtension ? path.substr(0, dot) : path) + "." + targetExtension;
    }
    return path;
}

OverwriteText overwriteText(const std::string& outputPath) {
    const std::string name = fileNameOf(outputPath);
    OverwriteText text;
    std::string shown = name;
    // A name of exactly 40 characters stays whole; one of 41 shows 40 and "...".
    if (characterCount(name) > kShownNameLength) {
        shown = firstCharacters(name, kShownNameLength) + "...";
        text.hint = name;
    }
    text.message = shown + "\nalready exist,overwrite currently file?";
    return text;
}

OverwriteText laterSourceText(const std::string& outputPath, const std::string& sourcePath) {
    const auto shown = [](const std::string& name) {
        return characterCount(name) > kShownNameLength
                   ? firstCharacters(name, kShownNameLength) + "..."
                   : name;
    };
    const std::string target = fileNameOf(outputPath);
    const std::string source = fileNameOf(sourcePath);
    OverwriteText text;
    text.message = shown(target) + ", a picture of this run not yet marked, would be replaced " +
                   "by the result of " + shown(source);
    // One cut name is enough to put both full names in the hint.
    if (shown(target) != target || shown(source) != source) {
        text.hint = target + " <- " + source;
    }
    return text;
}

} // namespace lumigraf
