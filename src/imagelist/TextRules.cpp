/*
 * Builds the texts of the list through Qt's Unicode conversions, taking and returning UTF-8.
 */
#include "TextRules.h"

#include <QString>
#include <algorithm>

namespace lumigraf::imagelist {

namespace {

constexpr qsizetype kRowTextLimit = 60;
constexpr qsizetype kRowTextKept = 57;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The selected count is ignored when there are no pictures.
std::string pictureCountText(int pictures, int selected) {
    if (pictures == 0) {
        return "No pictures";
    }
    return std::to_string(pictures) + (pictures == 1 ? " picture, " : " pictures, ") +
           std::to_string(selected) + " selected";
}

std::string foldCase(std::string_view text) {
    return fromUtf8(text).toCaseFolded().toStdString();
}

std::string shortenForRow(std::string_view text) {
    // UTF-32 has one element per code point, so the cut cannot split a multi-byte sequence. A text
    // of 61 becomes 57 plus three dots, 60 in all.
    const std::u32string characters = fromUtf8(text).toStdU32String();
    if (static_cast<qsizetype>(characters.size()) <= kRowTextLimit) {
        return std::string(text);
    }
    return QString::fromStdU32String(characters.substr(0, kRowTextKept)).toStdString() + "...";
}

} // namespace lumigraf::imagelist
