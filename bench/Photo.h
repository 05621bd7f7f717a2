#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumigraf::bench {

// A folder for the run's files, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Writes a 4000 x 3000 camera-like JPEG (quality 90, EXIF with a maker, a date and a
// thumbnail) made from a photograph that a Debian wallpaper package installs.
// Throws lumigraf::Error when no such photograph is installed.
void makeCameraPhoto(const std::string& path);
// The same at another size (6000 x 4000 for a 24-megapixel camera).
void makeCameraPhoto(const std::string& path, int width, int height);
// The same made from the given photograph, and at another size.
void makeCameraPhoto(const std::string& path, const std::string& source);
void makeCameraPhoto(const std::string& path, const std::string& source, int width, int height);

// Up to count wallpaper photographs, the largest JPEG of each theme in the themes'
// name order. Throws lumigraf::Error when none is installed.
std::vector<std::string> wallpaperPhotographs(int count);
// The same from a given photograph.
void makeCameraPhotoFrom(const std::string& photograph, const std::string& path, int width,
                         int height);
// Every wallpaper photograph installed, largest files first.
std::vector<std::string> installedPhotographs();

} // namespace lumigraf::bench
