#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumigraf::imagelist {

// The picture kinds the list accepts, decided by extension against this text.
inline constexpr std::string_view kPictureKinds =
    "*.BMP;*.JPG;*.JPEG;*.JP2;*.GIF;*.TGA;*.PNG;*.TIF;*.TIFF;*.PSD;*.PCX;*.ICO;*.CUR;*.PXM;"
    "*.WBMP;*.CRW;*.RAW";

// Whether the list accepts a file by its name: the upper-cased extension, dot included,
// occurs anywhere inside kPictureKinds, so shortened extensions such as ".jp" and ".ti"
// pass too. A name without an extension (nothing after its last dot) never does.
bool isPictureName(std::string_view fileName);

// The extension of a file name upper-cased, without the dot ("JPG"); empty when none.
std::string typeOf(std::string_view fileName);

// The file-name part of a path.
std::string fileNameOf(std::string_view path);

// One filter of the Add Files dialog: its caption and the patterns it matches.
struct FileFilter {
    std::string caption;               // "All Bitmap (*.bmp;*.jpg;...)"
    std::vector<std::string> patterns; // "*.bmp", "*.jpg", ...
};

// The filters of the Add Files dialog, in the order it offers them.
const std::vector<FileFilter>& addFilesFilters();

} // namespace lumigraf::imagelist
