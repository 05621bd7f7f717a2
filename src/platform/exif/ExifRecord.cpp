/*
 * Builds the record of a loaded picture and puts its date into one form. ReadExifRecord starts
 * from parseExif, overwrites the size with that of the picture and fills gaps in the resolution
 * from it. DateTime comes from the EXIF text through normaliseExifDate, or from the file's times
 * when the block has none.
 */
#include "Exif.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace lumigraf {

namespace {

std::string formatLocal(std::time_t when) {
    std::tm local{};
    if (!::localtime_r(&when, &local)) {
        return {};
    }
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The file's creation time. Where the file system records none, the time of its
// last change stands in, the nearest date it keeps; a missing file gives now.
std::time_t creationTime(const std::string& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_MTIME, &info) !=
        0) {
        return std::time(nullptr);
    }
    // The mask tells which fields were really filled in; a file system may leave out the creation
    // time even though it was asked for.
    if (info.stx_mask & STATX_BTIME) {
        return static_cast<std::time_t>(info.stx_btime.tv_sec);
    }
    return static_cast<std::time_t>(info.stx_mtime.tv_sec);
}

bool isLeapYear(int year) {
    // 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, as it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Reads `digits` decimal digits at text[at]; -1 when one of them is not a digit.
int readNumber(const std::string& text, std::size_t at, int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        // There is no length check here: the caller makes sure that at + digits stays within the
        // text.
        const unsigned char c = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if (!std::isdigit(c)) {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string normaliseExifDate(const std::string& exifDate) {
    // "yyyy:mm:dd hh:mm:ss"
    const std::string& t = exifDate;
    // The exact length is tested first, so the fixed positions here and in the reads below exist.
    if (t.size() != 19 || t[4] != ':' || t[7] != ':' || t[10] != ' ' || t[13] != ':' ||
        t[16] != ':') {
        return {};
    }
    const int year = readNumber(t, 0, 4);
    const int month = readNumber(t, 5, 2);
    const int day = readNumber(t, 8, 2);
    const int hour = readNumber(t, 11, 2);
    const int minute = readNumber(t, 14, 2);
    const int second = readNumber(t, 17, 2);
    // A -1 from readNumber fails the lower bounds, so non-digits are refused here. The month is
    // tested before daysInMonth uses it. 2023:02:29 is refused, 2024:02:29 passes.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return {};
    }
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

TMyExif ReadExifRecord(const std::string& path, const Picture& picture) {
    TMyExif record = parseExif(picture.exif);
    record.Width = picture.width();
    record.Height = picture.height();
    // Zero means that the block gave no usable resolution; each axis is filled in by itself.
    if (record.XResolution <= 0) {
        record.XResolution = picture.xResolution;
    }
    if (record.YResolution <= 0) {
        record.YResolution = picture.yResolution;
    }
    // A missing date takes the file's time, while one that is present but not valid takes the
    // current time. DateTimeOriginal and DateTimeDigitized stay as stored.
    if (record.DateTime.empty()) {
        record.DateTime = formatLocal(creationTime(path));
    } else {
        const std::string date = normaliseExifDate(record.DateTime);
        record.DateTime = date.empty() ? formatLocal(std::time(nullptr)) : date;
    }
    return record;
}

} // namespace lumigraf
