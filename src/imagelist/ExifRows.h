#pragma once

#include "platform/exif/Exif.h"

#include <array>
#include <string>

namespace lumigraf::imagelist {

inline constexpr int kExifRowCount = 27;

// One line of the EXIF viewer.
struct ExifRow {
    std::string label;
    std::string value; // " " when the picture has nothing to show there
    friend bool operator==(const ExifRow&, const ExifRow&) = default;
};

using ExifRows = std::array<ExifRow, kExifRowCount>;

// The viewer's 27 lines for a record, formatted as the viewer shows them.
ExifRows exifViewerRows(const TMyExif& record);

// The 27 labels with every value blank, for when there is no current picture.
ExifRows blankExifViewerRows();

// A number as the viewer writes it: the shortest text of up to 15 significant digits,
// in fixed notation from 0.00001 up to 15 integer digits ("5.6", "240", "0.0001"),
// otherwise as mantissa and power of ten ("1E20", "1.5E-6"). Throws Error for an
// infinite or undefined value.
std::string generalDecimal(double value);

} // namespace lumigraf::imagelist
