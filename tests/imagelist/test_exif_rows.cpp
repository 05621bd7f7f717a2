/*
 * Checks how an EXIF record becomes the 27 label and value rows of the viewer. A table of cases
 * sets one value in an otherwise default record, runs exifViewerRows and compares a single row,
 * which covers rounding, trailing spaces, named codes and the ranges outside which a row goes
 * blank. Separate tests fix the order of the labels, the rows of a default record and of the blank
 * set, and the decimal text that generalDecimal produces. The Row enum ties a case to its row, so
 * its order has to match the label list.
 */
#include "imagelist/ExifRows.h"
#include "platform/Error.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace lumigraf::imagelist {
namespace {

// Rows by their label's position, 1 to 27.
enum Row {
    // Counting starts at 1 and the rest follow on, so a row inserted in the middle shifts those
    // after it; the label list has to change in step. The enum is unscoped so that its values mix
    // with integers in index arithmetic.
    Make = 1,
    Model,
    ImageDesk,
    Copyright,
    LastModified,
    Original,
    Created,
    UserComments,
    Software,
    Artist,
    Orientation,
    Exposure,
    ExposureProgram,
    Fstops,
    ShutterSpeed,
    Aperture,
    MaxAperture,
    CompressedBpp,
    Iso,
    PixelX,
    PixelY,
    XResolution,
    YResolution,
    MeteringMode,
    MeteringMethod,
    LightSource,
    Flash,
};

// One formatting check: a change to a default record and the exact text one row must then show.
struct Case {
    const char* what;
    // Receives a default record to modify; cases for absent values leave it untouched.
    std::function<void(TMyExif&)> set;
    Row row;
    // Trailing blanks count, and they differ by row: the make ends in a space, the f-number does
    // not.
    const char* shown;
};

// Halves round to the even neighbour: 2.5 seconds shows as 2, 1.5 also as 2, and 0.4 seconds as
// 1/2 because 1 / 0.4 is 2.5. Milliseconds round the same way, so 0.0005 seconds gives 0. The
// shutter value is a power of two: 8 gives 1/256, and 0.5 gives 1.41, rounded to 1/1. A power of
// 100 fits no integer and leaves the row blank. Codes outside a row's range also give a blank,
// except for light and flash, which fall back to a fixed text.
const Case kCases[] = {
    {"make", [](TMyExif& r) { r.Make = "Canon"; }, Make, "Canon "},
    {"no make", [](TMyExif&) {}, Make, " "},
    {"description", [](TMyExif& r) { r.ImageDescription = "A rose"; }, ImageDesk, "A rose "},
    {"date", [](TMyExif& r) { r.DateTime = "2008-05-01 10:20:30"; }, LastModified,
     "2008-05-01 10:20:30 "},
    {"original date as stored", [](TMyExif& r) { r.DateTimeOriginal = "2008:04:30 09:08:07"; },
     Original, "2008:04:30 09:08:07 "},
    {"comment", [](TMyExif& r) { r.UserComment = "Grüße"; }, UserComments, "Grüße "},
    {"artist", [](TMyExif& r) { r.Artist = "Me"; }, Artist, "Me "},

    {"orientation 1", [](TMyExif& r) { r.Orientation = 1; }, Orientation, "1 (Normal) "},
    {"orientation 6", [](TMyExif& r) { r.Orientation = 6; }, Orientation, "6 (Rotated 90 right) "},
    {"orientation 9", [](TMyExif& r) { r.Orientation = 9; }, Orientation, "9 (Unknown) "},
    {"orientation 0", [](TMyExif& r) { r.Orientation = 0; }, Orientation, " "},
    {"orientation 10", [](TMyExif& r) { r.Orientation = 10; }, Orientation, " "},

    {"exposure 1/60", [](TMyExif& r) { r.ExposureTime = 1.0 / 60; }, Exposure,
     "1/60 seconds,  17 milliseconds"},
    {"exposure 1/250", [](TMyExif& r) { r.ExposureTime = 0.004; }, Exposure,
     "1/250 seconds,  4 milliseconds"},
    {"exposure 2 s", [](TMyExif& r) { r.ExposureTime = 2; }, Exposure,
     "2 seconds,  2000 milliseconds"},
    {"exposure 1 s", [](TMyExif& r) { r.ExposureTime = 1; }, Exposure,
     "1 seconds,  1000 milliseconds"},
    {"exposure 2.5 s ties to even", [](TMyExif& r) { r.ExposureTime = 2.5; }, Exposure,
     "2 seconds,  2500 milliseconds"},
    {"exposure 1.5 s ties to even", [](TMyExif& r) { r.ExposureTime = 1.5; }, Exposure,
     "2 seconds,  1500 milliseconds"},
    {"exposure 1/2.5 ties to even", [](TMyExif& r) { r.ExposureTime = 0.4; }, Exposure,
     "1/2 seconds,  400 milliseconds"},
    {"exposure 1/2000", [](TMyExif& r) { r.ExposureTime = 0.0005; }, Exposure,
     "1/2000 seconds,  0 milliseconds"},
    {"exposure none", [](TMyExif&) {}, Exposure, " "},
    {"exposure too long", [](TMyExif& r) { r.ExposureTime = 20000; }, Exposure, " "},
    {"exposure too short", [](TMyExif& r) { r.ExposureTime = 5e-8; }, Exposure, " "},
    {"exposure undefined", [](TMyExif& r) { r.ExposureTime = std::nan(""); }, Exposure, " "},

    {"program 2", [](TMyExif& r) { r.ExposureProgram = 2; }, ExposureProgram,
     "2 (Normal Program) "},
    {"program 8", [](TMyExif& r) { r.ExposureProgram = 8; }, ExposureProgram,
     "8 (Landscape Mode) "},
    {"program 0", [](TMyExif& r) { r.ExposureProgram = 0; }, ExposureProgram, " "},
    {"program 9", [](TMyExif& r) { r.ExposureProgram = 9; }, ExposureProgram, " "},

    {"f 5.6", [](TMyExif& r) { r.FNumber = 5.6; }, Fstops, "5.6"},
    {"f 4", [](TMyExif& r) { r.FNumber = 4; }, Fstops, "4"},
    {"f none", [](TMyExif&) {}, Fstops, " "},
    {"f absurd", [](TMyExif& r) { r.FNumber = 20000; }, Fstops, " "},
    {"f undefined", [](TMyExif& r) { r.FNumber = std::nan(""); }, Fstops, " "},

    {"shutter 8", [](TMyExif& r) { r.ShutterSpeedValue = 8; }, ShutterSpeed, "1/256 seconds"},
    {"shutter 1/60", [](TMyExif& r) { r.ShutterSpeedValue = std::log2(60.0); }, ShutterSpeed,
     "1/60 seconds"},
    {"shutter 0.5", [](TMyExif& r) { r.ShutterSpeedValue = 0.5; }, ShutterSpeed, "1/1 seconds"},
    {"shutter none", [](TMyExif&) {}, ShutterSpeed, " "},
    {"shutter long", [](TMyExif& r) { r.ShutterSpeedValue = -3; }, ShutterSpeed, " "},
    {"shutter 65535", [](TMyExif& r) { r.ShutterSpeedValue = 65535; }, ShutterSpeed, "1 seconds"},
    {"shutter beyond any integer", [](TMyExif& r) { r.ShutterSpeedValue = 100; }, ShutterSpeed,
     " "},

    {"aperture", [](TMyExif& r) { r.ApertureValue = 2.97; }, Aperture, "2.97"},
    {"aperture tiny", [](TMyExif& r) { r.ApertureValue = 1e-8; }, Aperture, " "},
    {"max aperture", [](TMyExif& r) { r.MaxApertureValue = 1.5; }, MaxAperture, "1.5"},
    {"compressed bpp", [](TMyExif& r) { r.CompressedBitsPerPixel = 4; }, CompressedBpp, "4"},
    {"compressed bpp infinite",
     [](TMyExif& r) { r.CompressedBitsPerPixel = std::numeric_limits<double>::infinity(); },
     CompressedBpp, " "},

    {"iso", [](TMyExif& r) { r.ISOSpeed = 400; }, Iso, "400"},
    {"iso none", [](TMyExif&) {}, Iso, " "},
    {"width", [](TMyExif& r) { r.Width = 4000; }, PixelX, "4000"},
    {"height", [](TMyExif& r) { r.Height = 3000; }, PixelY, "3000"},
    {"no height", [](TMyExif&) {}, PixelY, " "},

    {"x resolution",
     [](TMyExif& r) {
         // The resolution rows depend on the height: without one they stay blank even when a
         // resolution is set, so these cases set both.
         r.Height = 10;
         r.XResolution = 240;
     },
     XResolution, "240"},
    {"y resolution",
     [](TMyExif& r) {
         r.Height = 10;
         r.YResolution = 72.5;
     },
     YResolution, "72.5"},
    {"resolution none", [](TMyExif& r) { r.Height = 10; }, XResolution, "0"},
    {"resolution tiny",
     [](TMyExif& r) {
         r.Height = 10;
         // A tiny resolution shows as 0, whereas a tiny aperture leaves its row blank; the two
         // rows treat near-zero values differently.
         r.YResolution = 1e-9;
     },
     YResolution, "0"},
    {"resolution without height", [](TMyExif& r) { r.XResolution = 300; }, XResolution, " "},

    {"metering 5", [](TMyExif& r) { r.MeteringMode = 5; }, MeteringMode, "5 "},
    {"metering 5 named", [](TMyExif& r) { r.MeteringMode = 5; }, MeteringMethod, "Pattern "},
    {"metering 0", [](TMyExif&) {}, MeteringMode, "0 "},
    {"metering 0 named", [](TMyExif&) {}, MeteringMethod, "Unknown "},
    {"metering 2 named", [](TMyExif& r) { r.MeteringMode = 2; }, MeteringMethod,
     "Center Weighted Average "},
    {"metering 8", [](TMyExif& r) { r.MeteringMode = 8; }, MeteringMode, " "},
    {"metering 255 named", [](TMyExif& r) { r.MeteringMode = 255; }, MeteringMethod, " "},

    {"light 21", [](TMyExif& r) { r.LightSource = 21; }, LightSource, "21 (D65)"},
    {"light 2", [](TMyExif& r) { r.LightSource = 2; }, LightSource, "2 (Flourescent)"},
    {"light 255", [](TMyExif& r) { r.LightSource = 255; }, LightSource, "255 (Other)"},
    {"light 4", [](TMyExif& r) { r.LightSource = 4; }, LightSource, "Unknown"},
    {"light 0", [](TMyExif&) {}, LightSource, "Unknown"},

    {"flash 25", [](TMyExif& r) { r.Flash = 25; }, Flash, "25 (Flash (Auto))"},
    {"flash 1", [](TMyExif& r) { r.Flash = 1; }, Flash, "1 (Flash)"},
    {"flash 7", [](TMyExif& r) { r.Flash = 7; }, Flash, "7 (Flash Strobe)"},
    {"flash 16", [](TMyExif& r) { r.Flash = 16; }, Flash, "No Flash"},
    {"flash 0", [](TMyExif&) {}, Flash, "No Flash"},
};

TEST(ExifRows, EachRowFormatsItsValue) {
    for (const Case& c : kCases) {
        // A new record for each case keeps one case's values from leaking into the next.
        TMyExif record;
        c.set(record);
        const ExifRows rows = exifViewerRows(record);
        // Row values start at 1 and the array at 0, hence the subtraction. The case's description
        // is added to the failure message because all cases share this line.
        EXPECT_EQ(rows[static_cast<std::size_t>(c.row - 1)].value, c.shown) << c.what;
    }
}

TEST(ExifRows, LabelsInOrder) {
    const char* labels[] = {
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
    const ExifRows rows = exifViewerRows({});
    // The blank set must carry the same labels as a filled one, so the viewer's layout does not
    // change when there is no record to show.
    const ExifRows blank = blankExifViewerRows();
    for (int i = 0; i < kExifRowCount; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].label, labels[i]);
        EXPECT_EQ(blank[static_cast<std::size_t>(i)].label, labels[i]);
        EXPECT_EQ(blank[static_cast<std::size_t>(i)].value, " ");
    }
}

// Four rows are not blank for a default record, because a zero code still has a text there: the
// two metering rows, the light source and the flash.
TEST(ExifRows, ARecordWithoutExifShowsBlanksUnknownAndNoFlash) {
    const ExifRows rows = exifViewerRows({});
    for (int i = 0; i < kExifRowCount; ++i) {
        const std::string& value = rows[static_cast<std::size_t>(i)].value;
        // The index is raised by one to compare it with the Row values, which count from 1.
        const std::string expected = i + 1 == MeteringMode     ? "0 "
                                     : i + 1 == MeteringMethod ? "Unknown "
                                     : i + 1 == LightSource    ? "Unknown"
                                     : i + 1 == Flash          ? "No Flash"
                                                               : " ";
        EXPECT_EQ(value, expected) << rows[static_cast<std::size_t>(i)].label;
    }
}

// At most 15 significant digits are kept, so 2/3 ends in a rounded 7. Whole numbers of up to 15
// digits are written out, while 1e15 with its 16 digits switches to an exponent. Small values stay
// decimal down to 0.00001, and 0.0000015 becomes 1.5E-6. Exponents carry no plus sign or padding.
TEST(ExifRows, GeneralDecimalText) {
    const std::pair<double, const char*> cases[] = {
        {5.6, "5.6"},
        {240, "240"},
        {72.0, "72"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.000123, "0.000123"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.25e20, "1.25E20"},
        {0, "0"},
        {-2.5, "-2.5"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(generalDecimal(value), text) << value;
    }
    // Values that are not finite throw here, so a row has to rule them out before formatting; the
    // cases with an undefined f-number and an infinite compression value expect a blank.
    EXPECT_THROW(generalDecimal(std::nan("")), Error);
    EXPECT_THROW(generalDecimal(std::numeric_limits<double>::infinity()), Error);
}

} // namespace
} // namespace lumigraf::imagelist
