#include "PictureSummary.h"

#include "Thumbnail.h"
#include "platform/ImageIO.h"

namespace lumigraf::imagelist {

PictureSummary summarisePicture(const std::string& path) {
    const ReducedPicture loaded = loadReducedPicture(path, kViewWidth, kViewHeight);
    PictureSummary summary;
    summary.width = loaded.fullWidth;
    summary.height = loaded.fullHeight;
    // The fit follows the stored size, so a reduced decode places the picture exactly
    // where a whole one would.
    summary.view = fitOnBlack(overBlack(loaded.picture),
                              fitInto(loaded.fullWidth, loaded.fullHeight, kViewWidth, kViewHeight),
                              kViewWidth, kViewHeight);
    summary.exif = ReadExifRecord(path, loaded.picture);
    summary.exif.Width = loaded.fullWidth;
    summary.exif.Height = loaded.fullHeight;
    return summary;
}

} // namespace lumigraf::imagelist
