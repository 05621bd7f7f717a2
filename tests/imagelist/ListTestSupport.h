/*
 * Fakes that let the list tests run without stored settings or image decoding. The write helpers
 * put short text files on disk, and fakeSummary, handed to ImageList as its loader, turns them
 * back into a PictureSummary or throws. The size in a file therefore reappears in the summary's
 * fields, its EXIF record and the colour of its view, so a test can tell which picture a row
 * holds. MemorySettings and RecordingProgress keep what they are told in public members, which
 * tests read or preset.
 */
#pragma once

#include "imagelist/ImageList.h"
#include "imagelist/ListSettings.h"
#include "imagelist/ProgressSink.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lumigraf::imagelist::test {

// Section "Setup" as a plain map.
class MemorySettings : public ListSettings {
public:
    std::string value(std::string_view key) const override {
        // The lookup goes through find because operator[] would insert an absent key and cannot be
        // called in a const method.
        const auto it = values.find(std::string(key));
        return it == values.end() ? std::string() : it->second;
    }
    void setValue(std::string_view key, const std::string& value) override {
        values[std::string(key)] = value;
    }
    std::map<std::string, std::string> values;
};

// Records what a long command reports; cancels once the gauge reaches cancelAt.
class RecordingProgress : public ProgressSink {
public:
    void start(const std::string& label, int maximum) override {
        labels.push_back(label);
        // The parameter hides the member of the same name, hence this->.
        this->maximum = maximum;
    }
    void step(int value) override {
        steps.push_back(value);
        // Zero, the default, switches cancelling off. Once raised, the flag is not lowered here by
        // smaller steps.
        if (cancelAt > 0 && value >= cancelAt) {
            cancelRequested = true;
        }
    }
    bool cancelled() const override { return cancelRequested; }
    void finish() override { labels.push_back(kIdleLabel); }

    std::vector<std::string> labels;
    int maximum = -1;
    std::vector<int> steps;
    int cancelAt = 0;
    bool cancelRequested = false;
};

// Stand-in pictures: a text file "width height [EXIF date]" summarised without any
// decoding; a file whose first word is not a number does not load.
inline void writeFakePicture(const std::string& path, int width, int height,
                             const std::string& exifDate = "2008:05:01 10:20:30") {
    std::ofstream(path) << width << ' ' << height << ' ' << exifDate;
}

inline void writeBrokenPicture(const std::string& path) {
    std::ofstream(path) << "broken";
}

inline PictureSummary fakeSummary(const std::string& path) {
    std::ifstream in(path);
    int width = 0;
    int height = 0;
    std::string day;
    std::string time;
    if (!(in >> width >> height)) {
        throw fileError(path, "not a picture");
    }
    in >> day >> time;
    PictureSummary summary;
    summary.width = width;
    summary.height = height;
    summary.view = FastBitmap(64, 48);
    // The casts keep the low eight bits: a width of 300 becomes 44, while sizes below 256 stay as
    // they are.
    summary.view.fill(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), 7);
    summary.exif.Width = width;
    summary.exif.Height = height;
    summary.exif.DateTime = normaliseExifDate(day + " " + time);
    return summary;
}

} // namespace lumigraf::imagelist::test
