#pragma once

#include <ctime>
#include <string>

namespace lumigraf {

// The one form in which the program writes a date and time when no other form is
// asked for: EXIF style, "2008:05:01 10:20:30".
inline constexpr const char* DateTimeFormatQt = "yyyy:MM:dd hh:mm:ss"; // QDateTime::toString
inline constexpr const char* DateTimeFormatC = "%Y:%m:%d %H:%M:%S";    // strftime

// time in local time, in that form.
std::string dateTimeText(std::time_t time);

} // namespace lumigraf
