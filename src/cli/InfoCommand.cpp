/*
 * Prints one JSON object per line for each picture file that loads, with its size, format and EXIF
 * fields. runInfo loads a file, and JsonObject collects the text, once for the picture and once
 * for the nested EXIF object. A file that fails is reported on standard error and the rest still
 * follow.
 */
#include "Command.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/JsonText.h"
#include "platform/exif/Exif.h"

#include <algorithm>
#include <iostream>

namespace lumigraf::cli {

namespace {

// Builds the text as members are added; the closing brace is put on only in the copy text()
// returns, so members can still be added later.
class JsonObject {
public:
    // The value must already be JSON, as it is not quoted here. Adding width 640 and then height
    // 480 gives {"width":640,"height":480} from text().
    void add(const char* key, const std::string& jsonValue) {
        m_text += m_text.empty() ? "{" : ",";
        m_text += jsonString(key) + ":" + jsonValue;
    }
    void addText(const char* key, const std::string& value) {
        if (!value.empty()) {
            add(key, jsonString(value));
        }
    }
    // Zero is left out, so a reader can't tell a field that holds 0 from one that is absent.
    void addNumber(const char* key, double value) {
        if (value != 0) {
            add(key, jsonNumber(value));
        }
    }
    std::string text() const { return m_text.empty() ? "{}" : m_text + "}"; }

private:
    std::string m_text;
};

// A record with no filled field gives "{}", so the "exif" member is present either way.
std::string exifJson(const TMyExif& r) {
    JsonObject o;
    o.addText("Make", r.Make);
    o.addText("Model", r.Model);
    o.addText("Software", r.Software);
    o.addText("Copyright", r.Copyright);
    o.addText("Artist", r.Artist);
    o.addText("ImageDescription", r.ImageDescription);
    o.addText("DateTime", r.DateTime);
    o.addText("DateTimeOriginal", r.DateTimeOriginal);
    o.addText("DateTimeDigitized", r.DateTimeDigitized);
    o.addText("UserComment", r.UserComment);
    o.addNumber("Orientation", r.Orientation);
    o.addNumber("ExposureTime", r.ExposureTime);
    o.addNumber("ExposureProgram", r.ExposureProgram);
    o.addNumber("FNumber", r.FNumber);
    o.addNumber("ShutterSpeedValue", r.ShutterSpeedValue);
    o.addNumber("ApertureValue", r.ApertureValue);
    o.addNumber("MaxApertureValue", r.MaxApertureValue);
    o.addNumber("CompressedBitsPerPixel", r.CompressedBitsPerPixel);
    o.addNumber("ISOSpeedRatings", r.ISOSpeed);
    o.addNumber("XResolution", r.XResolution);
    o.addNumber("YResolution", r.YResolution);
    o.addNumber("MeteringMode", r.MeteringMode);
    o.addNumber("LightSource", r.LightSource);
    o.addNumber("Flash", r.Flash);
    o.addNumber("FocalLength", r.FocalLength);
    return o.text();
}

} // namespace

int runInfo(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw UsageError("info needs at least one file");
    }
    // All words are checked before the first file is loaded, so a mistyped option leaves no
    // partial output.
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option \"" + arg + "\"");
        }
    }
    int status = kSuccess;
    for (const std::string& path : args) {
        try {
            const Picture picture = loadPicture(path);
            // Loading and reading come before any printing, so a file that fails here puts nothing
            // on standard output.
            const TMyExif record = ReadExifRecord(path, picture);
            JsonObject o;
            o.add("path", jsonString(path));
            o.add("format", jsonString(picture.format));
            o.add("width", std::to_string(picture.width()));
            o.add("height", std::to_string(picture.height()));
            o.add("bits", std::to_string(picture.bitsPerPixel));
            // The larger count wins: 1 frame and 5 pages are given as 5.
            o.add("frames", std::to_string(std::max(picture.frameCount(), picture.pages)));
            o.add("exif", exifJson(record));
            std::cout << o.text() << '\n';
        } catch (const Error& e) {
            std::cerr << "lumigraf-cli: " << e.what() << '\n';
            // Stays set when later files succeed, so one failure decides the exit status.
            status = kWorkFailed;
        }
    }
    std::cout.flush();
    return status;
}

} // namespace lumigraf::cli
