#pragma once

#include "platform/exif/Exif.h"

#include <functional>
#include <string>
#include <vector>

namespace lumigraf {

// The facts about the picture being rendered that text placeholders show.
struct PictureFacts {
    std::string fileName; // with extension, without folder
    std::string sizeText; // "1024 x 768"
    TMyExif exif;
};

// "yyyy:mm:dd hh:nn:ss" of the local time now, as "</%STIME*\>" shows it.
std::string currentTimeText();

// Replaces every placeholder in the lines by the picture's value: "</%NAME*\>",
// "</%SIZE*\>", "</%STIME*\>", "</%PTIME*\>", "</%OTIME*\>", "</%MRE*\>", "</%MND*\>",
// "</%CR*\>", "</%SW*\>", "</%A*\>", kind by kind in that order. A value is never
// searched again for its own kind, but later kinds search the whole text; a value
// holding a line break adds a line. Unknown codes stay as typed. `now` gives the
// current time once per "</%STIME*\>".
std::vector<std::string> ExpandMacros(const std::vector<std::string>& lines,
                                      const PictureFacts& picture,
                                      const std::function<std::string()>& now = currentTimeText);

} // namespace lumigraf
