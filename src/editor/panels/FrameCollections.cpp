/*
 * Reads a folder of frame patterns and a folder of textures into two lists of paths with small
 * square thumbnails for the pickers. load fills a list that is still empty through loadList, which
 * first collects candidate names and then reads the files one by one, dropping those it cannot
 * use. A kept picture goes through frameThumbnail, which asks thumbnailPlace where to draw it.
 * Entries with a thumbnail form an unbroken run at the front of a list, so the result of
 * shownCount also serves as the upper bound for picker indices.
 */
#include "FrameCollections.h"

#include "editor/library/LibraryFilter.h"
#include "layers/Rounding.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/resample/Resample.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace lumigraf::editor {

namespace {

constexpr double kSide = kFrameThumbnailSize;

// One axis of the place: centred when the picture is narrower than the square.
void placeAxis(double extent, int& first, int& last) {
    if (extent < kSide) {
        // The halving is an integer division, so an odd margin puts the spare pixel after the
        // picture: an extent of 25 leaves 15, giving first 7 and last 32, with 8 pixels behind it.
        first = static_cast<int>(roundEven(kSide - extent)) / 2;
        last = first + static_cast<int>(roundEven(extent));
    } else {
        first = 0;
        last = static_cast<int>(roundEven(extent));
    }
}

std::string lowerExtension(std::string_view path) {
    const std::filesystem::path name{std::string(path)};
    std::string extension = name.extension().string();
    // The characters pass through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold in non-ASCII names.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The folder's entries in the order the file system gives them; none when the folder
// is missing or cannot be read.
std::vector<std::filesystem::directory_entry> folderEntries(const std::string& folder) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // The error_code overloads report a failure through error instead of throwing, so a folder
    // that fails halfway still yields the entries read before.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        entries.push_back(*it);
    }
    return entries;
}

} // namespace

ThumbnailPlace thumbnailPlace(int width, int height) {
    ThumbnailPlace place;
    // Keeps a zero height out of the division below; the all-zero place makes frameThumbnail skip
    // the drawing.
    if (width <= 0 || height <= 0) {
        return place;
    }
    const double ratio = double(width) / height;
    // Starts from full height and shrinks if the width overflows: 200 x 100 has ratio 2, so tw 80
    // becomes 40 and th 20, placed in columns 0 to 39 and rows 10 to 29.
    double tw = kSide * ratio;
    double th = tw / ratio;
    if (tw > kSide) {
        tw = kSide;
        th = kSide / ratio;
    }
    if (th > kSide) {
        th = kSide;
        tw = kSide * ratio;
    }
    placeAxis(tw, place.x0, place.x1);
    placeAxis(th, place.y0, place.y1);
    return place;
}

FastBitmap frameThumbnail(const FastBitmap& picture) {
    FastBitmap thumbnail(kFrameThumbnailSize, kFrameThumbnailSize);
    thumbnail.fill(225, 225, 225);
    const ThumbnailPlace place = thumbnailPlace(picture.width(), picture.height());
    const int width = place.x1 - place.x0;
    const int height = place.y1 - place.y0;
    // A picture thinner than half a pixel leaves the square empty.
    if (width > 0 && height > 0) {
        resampled(picture, width, height, ResampleFilter::Bilinear)
            .drawTo(thumbnail, place.x0, place.y0);
    }
    return thumbnail;
}

int pickerHeight(int count) {
    if (count <= 0) {
        return 0;
    }
    return count < 16 ? (count / 3) * 45 + 45 : 225;
}

bool isTextureFile(std::string_view path) {
    // The textures take the pictures the watermark library takes.
    return isLibraryPicture(path);
}

bool isPatternFile(std::string_view path) {
    return lowerExtension(path) == ".kvo";
}

void FrameCollections::load(const std::string& patternFolder, const std::string& textureFolder,
                            imagelist::ProgressSink& progress) {
    // A list cut short by Cancel still holds its unread entries, so it counts as filled and is not
    // resumed by a later call; a list that ended empty is read again.
    if (m_patterns.empty()) {
        loadList(m_patterns, patternFolder, Kind::Pattern, progress);
    }
    if (m_textures.empty()) {
        loadList(m_textures, textureFolder, Kind::Texture, progress);
    }
}

int FrameCollections::shownCount(const std::vector<CollectionEntry>& entries) {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(),
                      [](const CollectionEntry& entry) { return entry.hasThumbnail(); }));
}

void FrameCollections::loadList(std::vector<CollectionEntry>& entries, const std::string& folder,
                                Kind kind, imagelist::ProgressSink& progress) {
    for (const auto& entry : folderEntries(folder)) {
        std::error_code error;
        const std::string path = entry.path().string();
        // Textures take every non-directory here, whatever its extension; the loop below drops the
        // files that isTextureFile refuses.
        const bool listed =
            kind == Kind::Pattern ? isPatternFile(path) : !entry.is_directory(error);
        if (listed) {
            entries.push_back({path, {}});
        }
    }
    if (entries.empty()) {
        return;
    }
    progress.start(kind == Kind::Pattern ? kPatternLoadingText : kTextureLoadingText,
                   static_cast<int>(entries.size()));
    int gauge = 0;
    std::size_t i = 0;
    while (i < entries.size() && !progress.cancelled()) {
        progress.step(++gauge);
        // This refers into the entry itself, so it must not be used after the erase below.
        const std::string& path = entries[i].path;
        bool usable = false;
        bool failed = false;
        try {
            if (kind == Kind::Pattern) {
                const Picture picture = loadPicture(path);
                // A readable pattern without 32 bits and alpha is dropped without a line on
                // stderr, since nothing is thrown.
                usable = picture.bitsPerPixel == 32 && picture.hasAlpha();
                if (usable) {
                    entries[i].thumbnail = frameThumbnail(picture.color);
                }
            } else if (isTextureFile(path)) {
                entries[i].thumbnail = frameThumbnail(loadPicture(path).color);
                usable = true;
            }
        } catch (const Error& error) {
            failed = true;
            std::cerr << error.what() << '\n';
        } catch (const std::bad_alloc&) {
            failed = true;
            std::cerr << path << ": not enough memory to load the picture\n";
        }
        if (usable) {
            ++i;
            continue;
        }
        // The next entry slides into position i, so i stays put; everything before i has a
        // thumbnail and nothing from i on has one.
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        if (kind == Kind::Pattern || failed) {
            progress.step(++gauge);
        }
    }
    progress.finish();
}

} // namespace lumigraf::editor
