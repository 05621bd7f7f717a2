#pragma once

#include "imagelist/ProgressSink.h"
#include "platform/FastBitmap.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumigraf::editor {

inline constexpr const char* kPatternLoadingText = "Frame files loading, please wait...";
inline constexpr const char* kTextureLoadingText = "Texture files loading, please wait...";

// Thumbnails of the frame panel's pickers are this many pixels square.
inline constexpr int kFrameThumbnailSize = 40;

// Where a picture lands inside its thumbnail: columns x0 .. x1 - 1, rows y0 .. y1 - 1.
struct ThumbnailPlace {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    friend bool operator==(const ThumbnailPlace&, const ThumbnailPlace&) = default;
};

// The picture fitted into the thumbnail square with its proportions kept, centred
// across its short side.
ThumbnailPlace thumbnailPlace(int width, int height);
// The 40 x 40 thumbnail: light grey, the picture resampled bilinearly into its place.
FastBitmap frameThumbnail(const FastBitmap& picture);
// Height of a picker holding `count` entries: rows of three, at most five shown.
int pickerHeight(int count);
// Whether a file with this name is taken as a texture: its lower-cased extension,
// followed by ";", occurs in the watermark library's picture filter.
bool isTextureFile(std::string_view path);
// Whether a file with this name is offered as a pattern (".kvo" in any case).
bool isPatternFile(std::string_view path);

// One file of a collection. Entries left when the loading was cancelled have no
// thumbnail; the pickers show only the entries that have one.
struct CollectionEntry {
    std::string path;
    FastBitmap thumbnail;
    bool hasThumbnail() const { return !thumbnail.empty(); }
};

// The frame patterns and the textures shipped beside the program, read once per run.
class FrameCollections {
public:
    // Reads a list while it is empty: the patterns from patternFolder, the textures
    // from textureFolder, reporting each list's progress. A file that cannot be read
    // is dropped and named on stderr; Cancel stops the list being read, leaving the
    // rest of its entries without thumbnails.
    void load(const std::string& patternFolder, const std::string& textureFolder,
              imagelist::ProgressSink& progress);

    const std::vector<CollectionEntry>& patterns() const { return m_patterns; }
    const std::vector<CollectionEntry>& textures() const { return m_textures; }
    // The entries a picker shows (those with a thumbnail, which come first).
    static int shownCount(const std::vector<CollectionEntry>& entries);

private:
    enum class Kind { Pattern, Texture };
    static void loadList(std::vector<CollectionEntry>& entries, const std::string& folder,
                         Kind kind, imagelist::ProgressSink& progress);

    std::vector<CollectionEntry> m_patterns;
    std::vector<CollectionEntry> m_textures;
};

} // namespace lumigraf::editor
