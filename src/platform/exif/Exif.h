#pragma once

#include "../Codec.h"

#include <cstdint>
#include <string>

namespace lumigraf {

// The EXIF values the program keeps for every picture of the list. A value the
// picture does not carry is empty (strings) or 0 (numbers).
struct TMyExif {
    std::string Make;
    std::string Software;
    std::string Copyright;
    std::string Artist;
    std::string Model;
    std::string ImageDescription;
    std::string DateTime; // always "yyyy-mm-dd hh:mm:ss"
    std::string DateTimeOriginal;
    std::string DateTimeDigitized;
    double ShutterSpeedValue = 0;
    double FNumberCopy = 0;
    double FocalLength = 0;
    double ExposureTimeCopy = 0;
    std::string UserComment;
    std::int32_t Orientation = 0;
    double ExposureTime = 0;
    std::int32_t ExposureProgram = 0;
    double FNumber = 0;
    double ApertureValue = 0;
    double MaxApertureValue = 0;
    double CompressedBitsPerPixel = 0;
    std::int32_t ISOSpeed = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    double XResolution = 0;
    double YResolution = 0;
    std::int32_t MeteringMode = 0;
    std::int32_t LightSource = 0;
    std::int32_t Flash = 0;
};

// The fields of an EXIF block (TIFF-structured, without "Exif\0\0"); DateTime is
// left as stored. Throws nothing: a damaged block gives what could be read.
TMyExif parseExif(ByteView exifBlock);

// The record of a loaded picture: its EXIF fields, its size, its resolution, and
// the date rule (EXIF DateTime normalised, else the file's creation time).
TMyExif ReadExifRecord(const std::string& path, const Picture& picture);

// "2008:05:01 10:20:30" -> "2008-05-01 10:20:30"; empty when it is not such a date.
std::string normaliseExifDate(const std::string& exifDate);

// The EXIF block of a file of any format exiv2 reads (TIFF, PNG, ...); empty when
// there is none or the file cannot be parsed.
Bytes extractExifBlock(ByteView fileData);

// The EXIF block to write into a JPEG output: the source's block, with the three
// maker tags set when asked and the source names no maker, and with a new
// thumbnail 160 pixels wide made from image when asked. Empty when there is
// nothing to write.
Bytes exifForOutput(ByteView sourceExif, const FastBitmap& image, bool makerTags,
                    bool regenerateThumbnail);

// The EXIF block of a picture whose pixels were turned to be upright as image:
// Orientation 1, the pixel sizes of image where the block states them, and a new
// thumbnail made from image. Empty when the source block is empty or unreadable.
Bytes uprightExif(ByteView sourceExif, const FastBitmap& image);

} // namespace lumigraf
