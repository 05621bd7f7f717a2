/*
 * Supplies the benchmarks with input: a temporary folder and camera-like JPEGs made from installed
 * wallpapers. The makeCameraPhoto overloads and makeCameraPhotoFrom end in the four-argument
 * overload at the bottom, which loads, resamples, adds EXIF and saves; those without a source ask
 * findPhotograph for one. The three searches walk the same theme folders but keep one file, the
 * largest of each theme, or all. With nothing found the first two throw, while
 * installedPhotographs returns an empty list.
 */
#include "Photo.h"

#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <algorithm>
#include <cstdlib>
#include <exiv2/exiv2.hpp>
#include <system_error>

namespace lumigraf::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A forest photograph from plasma-workspace-wallpapers; any other installed
// wallpaper photograph will do, the largest first.
std::string findPhotograph() {
    // While this file is installed, the choice does not depend on the other wallpapers present.
    const fs::path preferred = "/usr/share/wallpapers/Path/contents/images/2560x1600.jpg";
    if (fs::exists(preferred)) {
        return preferred.string();
    }
    std::error_code error;
    fs::path best;
    std::uintmax_t bestSize = 0;
    for (const auto& theme : fs::directory_iterator("/usr/share/wallpapers", error)) {
        const fs::path images = theme.path() / "contents" / "images";
        // With an error code the iterator does not throw on a theme that lacks this folder; it
        // starts at its end and the theme is skipped.
        for (const auto& entry : fs::directory_iterator(images, error)) {
            // The comparison is case-sensitive, so .JPG and .jpeg do not count. Starting from 0,
            // the strict > passes over empty files.
            if (entry.path().extension() == ".jpg" && entry.file_size() > bestSize) {
                bestSize = entry.file_size();
                best = entry.path();
            }
        }
    }
    if (best.empty()) {
        throw Error("no wallpaper photograph under /usr/share/wallpapers: install "
                    "plasma-workspace-wallpapers");
    }
    return best.string();
}

Bytes cameraExif() {
    Exiv2::ExifData data;
    data["Exif.Image.Make"] = "Canon";
    data["Exif.Image.Model"] = "Canon EOS 5D Mark II";
    data["Exif.Image.DateTime"] = "2008:05:01 10:20:30";
    data["Exif.Photo.DateTimeOriginal"] = "2008:05:01 10:20:30";
    data["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 60);
    data["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
    // The cast selects Exiv2's unsigned short type; a plain 400 would be stored as a signed long.
    data["Exif.Photo.ISOSpeedRatings"] = uint16_t(400);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
    return blob;
}

} // namespace

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "lumigraf-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer and
    // m_path is taken only afterwards.
    if (!::mkdtemp(pattern.data())) {
        throw Error("cannot create a temporary folder");
    }
    m_path = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_path, ignored);
}

std::vector<std::string> wallpaperPhotographs(int count) {
    std::error_code error;
    std::vector<fs::path> themes;
    for (const auto& theme : fs::directory_iterator("/usr/share/wallpapers", error)) {
        themes.push_back(theme.path());
    }
    // Directory order is unspecified; sorting makes the same count give the same themes on each
    // run.
    std::sort(themes.begin(), themes.end());
    std::vector<std::string> photographs;
    for (const fs::path& theme : themes) {
        fs::path best;
        std::uintmax_t bestSize = 0;
        for (const auto& entry : fs::directory_iterator(theme / "contents" / "images", error)) {
            if (entry.path().extension() == ".jpg" && entry.file_size() > bestSize) {
                bestSize = entry.file_size();
                best = entry.path();
            }
        }
        if (!best.empty() && static_cast<int>(photographs.size()) < count) {
            photographs.push_back(best.string());
        }
    }
    if (photographs.empty()) {
        throw Error("no wallpaper photograph under /usr/share/wallpapers: install "
                    "plasma-workspace-wallpapers");
    }
    return photographs;
}

void makeCameraPhoto(const std::string& path) {
    makeCameraPhoto(path, findPhotograph(), kWidth, kHeight);
}

void makeCameraPhoto(const std::string& path, const std::string& source) {
    makeCameraPhoto(path, source, kWidth, kHeight);
}

std::vector<std::string> installedPhotographs() {
    std::error_code error;
    std::vector<std::pair<std::uintmax_t, std::string>> found;
    for (const auto& theme : fs::directory_iterator("/usr/share/wallpapers", error)) {
        const fs::path images = theme.path() / "contents" / "images";
        for (const auto& entry : fs::directory_iterator(images, error)) {
            if (entry.path().extension() == ".jpg") {
                found.emplace_back(entry.file_size(), entry.path().string());
            }
        }
    }
    // Sorting through reverse iterators leaves the pairs in descending order: sizes 3, 9, 5 become
    // 9, 5, 3, and equal sizes fall back to the path, also descending.
    std::sort(found.rbegin(), found.rend());
    std::vector<std::string> paths;
    for (const auto& [size, path] : found) {
        paths.push_back(path);
    }
    return paths;
}

void makeCameraPhoto(const std::string& path, int width, int height) {
    makeCameraPhoto(path, findPhotograph(), width, height);
}

// The photograph comes first here and the output path second, the reverse of makeCameraPhoto. Both
// are strings, so the compiler will not notice a swap.
void makeCameraPhotoFrom(const std::string& photograph, const std::string& path, int width,
                         int height) {
    makeCameraPhoto(path, photograph, width, height);
}

void makeCameraPhoto(const std::string& path, const std::string& source, int width, int height) {
    const Picture wallpaper = loadPicture(source);
    Picture photo;
    // The pixels start uninitialised, so resampleTo has to fill the whole bitmap. Width and height
    // are used as given; the source's proportions are not looked at here.
    photo.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    wallpaper.color.resampleTo(photo.color);
    photo.exif = cameraExif();
    photo.xResolution = photo.yResolution = 72;
    WriteOptions options;
    options.quality = 90;
    options.regenerateThumbnail = true; // cameras embed one
    savePicture(photo, path, options);
}

} // namespace lumigraf::bench
