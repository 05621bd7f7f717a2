/*
 * Turns an EXIF record into the viewer's fixed set of label and text pairs. exifViewerRows builds
 * the values in label order and joins the two by index. Numeric readings pass through a range
 * filter that maps implausible values to 0, then through a formatter that shows 0 as blank or, for
 * the resolutions, as "0". The formatters that can throw run inside guarded, so one bad number
 * blanks its own row and leaves the rest intact.
 */
#include "ExifRows.h"

#include "platform/Error.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace lumigraf::imagelist {

namespace {

constexpr const char* kBlank = " ";
// Smallest reading that still counts as present; anything below it, negatives included, is turned
// into 0 by the filters.
constexpr double kTiny = 1e-7;
constexpr double kLargeLimit = 10000;

// The order is tied to the values array in exifViewerRows: moving or inserting a label here
// without the same change there puts values beside the wrong labels.
constexpr const char* kLabels[kExifRowCount] = {
    "Make",
    "Model",
    "Image Desk",
    "Copyright",
    "Last Modified DateTime",
    "Original DateTime",
    "Created DateTime",
    "UserComments",
    "Software",
    "Artist",
    "Orientation",
    "Exposure",
    "Exposure Program",
    "Fstops",
    "ShutterSpeed",
    "Aperture",
    "MaxAperture",
    "Compressed BPP",
    "ISO speed",
    "PixelXDimension",
    "PixelYDimension",
    "XResolution",
    "YResolution",
    "MeteringMode",
    "MeteringMethod",
    "LightSource",
    "Flash",
};

// Indexed by value, 1 to 9.
constexpr const char* kOrientationNames[] = {
    "",
    "Normal",
    "Mirrored",
    "Rotated 180",
    "Rotated 180, mirrored",
    "Rotated 90 left, mirrored",
    "Rotated 90 right",
    "Rotated 90 right, mirrored",
    "Rotated 90 left",
    "Unknown",
};

// Indexed by value, 1 to 8.
constexpr const char* kExposurePrograms[] = {
    "",
    "Manual Control",
    "Normal Program",
    "Aperture Priority",
    "Shutter Priority",
    "Creative Program",
    "Action Program",
    "Portrait Mode",
    "Landscape Mode",
};

// Indexed by value, 0 to 7.
constexpr const char* kMeteringNames[] = {
    "Unknown", "Average", "Center Weighted Average", "Spot", "Multi Spot", "Pattern",
    "Partial", "Other",
};

// exifViewerRows compares the result with "Unknown" to decide whether to put the code number in
// front, so that text must stay the same in both places.
std::string lightSourceName(int value) {
    switch (value) {
    case 1:
        return "Daylight";
    case 2:
        return "Flourescent";
    case 3:
        return "Tungsten";
    case 10:
        return "Flash";
    case 17:
        return "Standard Light A";
    case 18:
        return "Standard Light B";
    case 19:
        return "Standard Light C";
    case 20:
        return "D55";
    case 21:
        return "D65";
    case 22:
        return "D75";
    case 255:
        return "Other";
    default:
        return "Unknown";
    }
}

// Codes without a case, 0 included, give "No Flash". exifViewerRows tests for exactly that text
// and then leaves the number out.
std::string flashName(int value) {
    switch (value) {
    case 1:
        return "Flash";
    case 5:
        return "Flash No Strobe";
    case 7:
        return "Flash Strobe";
    case 25:
        return "Flash (Auto)";
    default:
        return "No Flash";
    }
}

// Nearest integer, halves to the even neighbour; throws when there is none to give.
long long roundEven(double value) {
    // The limit lies just under the largest long long, about 9.22e18; casting a larger or
    // non-finite double would be undefined behaviour. In the default rounding mode nearbyint takes
    // 2.5 to 2 and 3.5 to 4.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        throw Error("the value has no integer to round to");
    }
    return static_cast<long long>(std::nearbyint(value));
}

// Values outside (1e-7 .. limit] of a meaningful reading count as absent.
double inRange(double value, double limit) {
    // NaN fails both comparisons and comes back unchanged; the formatters then reject it, since
    // roundEven and generalDecimal throw on non-finite values.
    return value > limit || value < kTiny ? 0.0 : value;
}

double aboveTiny(double value) {
    return value < kTiny ? 0.0 : value;
}

std::string exposureText(double exposure) {
    const double t = inRange(exposure, kLargeLimit);
    if (t == 0.0) {
        return kBlank;
    }
    const std::string milliseconds =
        " seconds,  " + std::to_string(roundEven(t * 1000)) + " milliseconds";
    if (1 / t > 1) {
        return "1/" + std::to_string(roundEven(1 / t)) + milliseconds;
    }
    return std::to_string(roundEven(t)) + milliseconds;
}

// The reading is a power of two: 7 gives 2^7 = 128 and so "1/128 seconds". From about 63 up to the
// 65535 cut-off the power is too large for roundEven, which throws.
std::string shutterText(double shutter) {
    const double s = aboveTiny(shutter);
    if (s == 0.0) {
        return kBlank;
    }
    if (s >= 65535) {
        return "1 seconds";
    }
    return "1/" + std::to_string(roundEven(std::pow(2.0, s))) + " seconds";
}

// Relies on the caller having run inRange or aboveTiny first, so that 0 stands for an absent
// reading.
std::string decimalOrBlank(double value) {
    return value == 0.0 ? std::string(kBlank) : generalDecimal(value);
}

std::string integerOrBlank(int value) {
    return value == 0 ? std::string(kBlank) : std::to_string(value);
}

std::string named(int value, const char* name) {
    return std::to_string(value) + " (" + name + ")";
}

// A row whose reading or formatting fails shows blank; the others still fill.
std::string guarded(const std::function<std::string()>& format) {
    try {
        return format();
    } catch (const std::exception&) {
        return kBlank;
    }
}

} // namespace

// Prints 15 significant digits in scientific form, splits that into digits and exponent, drops
// trailing zeros and places the decimal point by hand. For 5.6 the digits are "56" and the
// exponent 0, so the point goes after the first digit.
std::string generalDecimal(double value) {
    if (!std::isfinite(value)) {
        throw Error("the value is not a finite number");
    }
    if (value == 0.0) {
        return "0";
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value)); // d.dddddddddddddde+XX
    // Position 1 holds the decimal point and is skipped. Printing the absolute value keeps a minus
    // sign from shifting these positions; the sign is put back further down.
    std::string digits = std::string(1, text[0]) + std::string(text + 2, 14);
    // Read from the printed text, so it already includes any carry from rounding:
    // 0.9999999999999999 prints as 1.00000000000000e+00 and becomes "1".
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string result = value < 0 ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) {
            result += "." + digits.substr(1);
        }
        return result + "E" + std::to_string(exponent);
    }
    if (exponent < 0) {
        // 0.00025 has digits "25" and exponent -4, so three zeros follow the point.
        return result + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    // Restores zeros the trimming took from the integer part: 240 has digits "24" but needs three
    // integer digits, so one zero is appended.
    if (digits.size() <= integerDigits) {
        return result + digits + std::string(integerDigits - digits.size(), '0');
    }
    return result + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

ExifRows blankExifViewerRows() {
    ExifRows rows;
    for (int i = 0; i < kExifRowCount; ++i) {
        rows[static_cast<std::size_t>(i)] = {kLabels[i], kBlank};
    }
    return rows;
}

ExifRows exifViewerRows(const TMyExif& r) {
    // Each entry belongs to the label at the same index. The text rows append a space, so an empty
    // field comes out equal to kBlank. The range tests come before the table lookups because the
    // codes are used as array indexes and a value outside would read past the table. Initialising
    // with too few entries still compiles and leaves the last values empty.
    const std::string values[kExifRowCount] = {
        r.Make + " ",
        r.Model + " ",
        r.ImageDescription + " ",
        r.Copyright + " ",
        r.DateTime + " ",
        r.DateTimeOriginal + " ",
        r.DateTimeDigitized + " ",
        r.UserComment + " ",
        r.Software + " ",
        r.Artist + " ",
        r.Orientation >= 1 && r.Orientation <= 9
            ? named(r.Orientation, kOrientationNames[r.Orientation]) + " "
            : kBlank,
        guarded([&] { return exposureText(r.ExposureTime); }),
        r.ExposureProgram >= 1 && r.ExposureProgram <= 8
            ? named(r.ExposureProgram, kExposurePrograms[r.ExposureProgram]) + " "
            : kBlank,
        guarded([&] { return decimalOrBlank(inRange(r.FNumber, kLargeLimit)); }),
        guarded([&] { return shutterText(r.ShutterSpeedValue); }),
        guarded([&] { return decimalOrBlank(aboveTiny(r.ApertureValue)); }),
        guarded([&] { return decimalOrBlank(aboveTiny(r.MaxApertureValue)); }),
        guarded([&] { return decimalOrBlank(aboveTiny(r.CompressedBitsPerPixel)); }),
        integerOrBlank(r.ISOSpeed),
        integerOrBlank(r.Width),
        integerOrBlank(r.Height),
        guarded([&] { return r.Height != 0 ? generalDecimal(aboveTiny(r.XResolution)) : kBlank; }),
        guarded([&] { return r.Height != 0 ? generalDecimal(aboveTiny(r.YResolution)) : kBlank; }),
        r.MeteringMode >= 0 && r.MeteringMode <= 7 ? std::to_string(r.MeteringMode) + " " : kBlank,
        r.MeteringMode >= 0 && r.MeteringMode <= 7
            ? std::string(kMeteringNames[r.MeteringMode]) + " "
            : kBlank,
        lightSourceName(r.LightSource) == "Unknown"
            ? "Unknown"
            : named(r.LightSource, lightSourceName(r.LightSource).c_str()),
        flashName(r.Flash) == "No Flash" ? "No Flash" : named(r.Flash, flashName(r.Flash).c_str()),
    };
    ExifRows rows;
    for (int i = 0; i < kExifRowCount; ++i) {
        rows[static_cast<std::size_t>(i)] = {kLabels[i], values[i]};
    }
    return rows;
}

} // namespace lumigraf::imagelist
