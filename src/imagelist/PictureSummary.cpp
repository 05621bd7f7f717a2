#include "PictureSummary.h"

#include "Thumbnail.h"
#include "platform/ImageIO.h"
#include "platform/exif/ExifOrientation.h"

namespace lumigraf::imagelist {

PictureSummary summarisePicture(const std::string& path) {
    const ReducedPicture loaded = loadReducedPicture(path, kViewWidth, kViewHeight);
    // Shown as the camera meant it, as the batch writes it: a portrait stored
    // sideways is a portrait here too, and its size is given as shown.
    const int orientation = displayOrientation(loaded.picture);
    const bool transposed = orientation >= 5 && orientation <= 8;
    PictureSummary summary;
    summary.width = transposed ? loaded.fullHeight : loaded.fullWidth;
    summary.height = transposed ? loaded.fullWidth : loaded.fullHeight;
    // The fit follows the full size, so a reduced decode places the picture exactly
    // where a whole one would.
    summary.view = fitOnBlack(orientedBitmap(overBlack(loaded.picture), orientation),
                              fitInto(summary.width, summary.height, kViewWidth, kViewHeight),
                              kViewWidth, kViewHeight);
    summary.exif = ReadExifRecord(path, loaded.picture);
    summary.exif.Width = summary.width;
    summary.exif.Height = summary.height;
    return summary;
}

} // namespace lumigraf::imagelist
