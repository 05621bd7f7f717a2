/*
 * Answers questions about pictures by file name alone and builds the dialog's filter list. Type
 * text comes from the last path component and is upper-cased, while acceptance is left to
 * isPictureFileName. The filters are parsed once from their own captions, so the text shown and
 * the patterns matched cannot drift apart.
 */
#include "PictureKinds.h"

#include "platform/Codec.h"

#include <algorithm>
#include <cctype>

namespace lumigraf::imagelist {

namespace {

// The extension with its dot; empty when there is none.
std::string_view dottedExtension(std::string_view fileName) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    const std::string_view name = fileName.substr(fileName.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    // A trailing dot, as in "photo.", counts as no extension.
    if (dot == std::string_view::npos || dot + 1 == name.size()) {
        return {};
    }
    return name.substr(dot);
}

std::string upper(std::string_view text) {
    std::string result(text);
    // toupper needs unsigned values; a negative char from a UTF-8 name would be undefined.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// caption must hold its list in the last pair of parentheses, patterns separated by semicolons.
FileFilter filter(std::string caption) {
    FileFilter result{std::move(caption), {}};
    const std::size_t open = result.caption.rfind('(');
    const std::size_t close = result.caption.rfind(')');
    std::string_view list(result.caption);
    list = list.substr(open + 1, close - open - 1);
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        result.patterns.emplace_back(list.substr(0, end));
        // The last pattern has no semicolon, so the step is capped at what is left: "*.tif;*.tiff"
        // removes 6 characters, then 6.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return result;
}

} // namespace

bool isPictureName(std::string_view fileName) {
    return isPictureFileName(fileName);
}

std::string typeOf(std::string_view fileName) {
    const std::string_view extension = dottedExtension(fileName);
    return extension.empty() ? std::string() : upper(extension.substr(1));
}

const std::vector<FileFilter>& addFilesFilters() {
    static const std::vector<FileFilter> filters = {
        filter("All Bitmap (*.bmp;*.jpg;*.jpeg;*.jp2;*.gif;*.tga;*.png;*.tif;*.tiff;*.psd;*.pcx;"
               "*.ico;*.cur;*.pxm;*.wbmp;*.crw;*.raw)"),
        filter("TIFF Bitmap (*.tif;*.tiff)"),
        filter("CompuServe Bitmap (*.gif)"),
        filter("JPEG Bitmap (*.jpg;*.jpeg)"),
        filter("PaintBrush (*.pcx)"),
        filter("Windows Bitmap (*.bmp)"),
        filter("Windows Icon (*.ico)"),
        filter("Windows Cursor (*.cur)"),
        filter("Portable Network Graphics (*.png)"),
        filter("Targa Bitmap (*.tga)"),
        filter("Wireless Bitmap (*.wbmp)"),
        filter("JPEG2000 (*.jp2)"),
        filter("Camera RAW (*.crw;*.raw)"),
        filter("Photoshop PSD (*.psd)"),
        filter("Portable Pixmap, GrayMap, BitMap (*.pxm)"),
        // Formats of today's phones and the web, after the program's own list.
        filter("WebP (*.webp)"),
        filter("HEIF and AVIF (*.heic;*.heif;*.avif)"),
    };
    return filters;
}

} // namespace lumigraf::imagelist
